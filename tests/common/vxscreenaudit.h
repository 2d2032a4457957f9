#pragma once

// The screen audit: what a new user would see wrong on a frame or dialog, found from the live
// widgets and their rendered pixels. Every test that writes a screenshot calls it.
//
//     QVERIFY(vxtest::shootScreen(&dialog, "compare"));   // writes build/screenshots/compare.png
//     QVERIFY(vxtest::auditScreen(&frame));               // audits only
//
// Rules, each fault named by the widget's object path below the audited window:
//   untranslated  a visible text holding a "#IDS_"/"#ID_" key, or a button with neither
//                 caption nor icon
//   clipped       a text wider or taller than its widget's contents rect (unless the widget
//                 elides on purpose and its tool tip holds the whole text), or a child a
//                 layout placed outside its parent (by a single pixel even)
//   overlap       two visible siblings of one layout intersecting by more than 2 px
//   contrast      text against its rendered background below WCAG 4.5 (3 for large text),
//                 or a title-bar glyph ("btnMenu_*": minimise, maximise, close) below 3
//   reachability  an enabled button with neither visible text nor a tool tip
// Widgets meant to float over others (toasts, the image tool bar) carry the dynamic property
// "vxFloating" = true and are left out of the overlap rule.
// tests/common/screen_exceptions.txt may list faults a screen still has, with the reason.

#include <QList>
#include <QString>

class QWidget;

namespace vxtest {

struct ScreenFault
{
    QString rule;
    QString path;
    QString detail;
};

// The faults of the screen under top as it stands now (top shown and laid out).
QList<ScreenFault> screenFaults(QWidget *top);

// Audits top as the user sees it: a resizable full window at 1366x768 and at 1600x1000 (its
// size is restored afterwards), anything else as shown. Prints each fault not excepted and
// returns false when there is one.
bool auditScreen(QWidget *top);

// Audits top and writes its picture to build/screenshots/<name>.png (name with or without
// the ".png").
bool shootScreen(QWidget *top, const QString &name);

// The folder the screenshots go to (created on first use).
QString screenshotDir();

} // namespace vxtest
