#pragma once

// The test buttons the node page and the output page share: the bar of single and
// continuous test buttons, and what a continuous test's answer does to the bar.

#include <QStringList>

#include <functional>

class QPushButton;
class QWidget;

class WFTestButtons
{
public:
    WFTestButtons() = delete;

    // Rebuilds the bar: "ID_TEST" a checkable continuous-test button, "ID_TEST_ONCE" (or
    // "ID_TEST_ONE") a single-test button; other ids give nothing.
    static void create(QWidget *bar, const QStringList &ids, const std::function<void()> &onOnce,
                       const std::function<void(bool)> &onTest);
    // A continuous test's start (checked) or stop answered: refused, the button goes back;
    // accepted, the edit area and the bar's other buttons are usable only while stopped.
    static void applyResult(QWidget *bar, QPushButton *button, QWidget *editArea, bool checked, bool ok);
};
