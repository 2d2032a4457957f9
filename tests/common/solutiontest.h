#pragma once

// Helpers of the solution editor tests: answering the next modal dialog, and the
// toasts a widget shows.

#include "toastlabel.h"
#include "wmessagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace solutiontest {

// Runs fn on the next modal widget other than skip, once it opens (within timeoutMs).
inline void whenModal(const std::function<void(QWidget *)> &fn, QWidget *skip = nullptr, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if ((w && w != skip) || clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (w && w != skip)
                fn(w);
        }
    });
    timer->start(20);
}

// Answers the next message box other than skip with OK; the text is filled in once it came.
inline std::shared_ptr<QString> answerNextMessage(QWidget *skip = nullptr, int timeoutMs = 5000)
{
    auto text = std::make_shared<QString>();
    whenModal([text](QWidget *w) {
        if (auto *box = qobject_cast<WMessageBox *>(w)) {
            *text = box->messageLabel()->text();
            box->accept();
        }
    }, skip, timeoutMs);
    return text;
}

inline QStringList toasts(QWidget *widget)
{
    QStringList texts;
    for (ToastLabel *t : widget->findChildren<ToastLabel *>())
        texts << t->text();
    return texts;
}

} // namespace solutiontest

#include <QAbstractButton>
#include <QLabel>

namespace solutiontest {

// Not one colour: some pixel differs clearly from the first.
inline bool notOneColour(QWidget *w)
{
    const QImage img = w->grab().toImage();
    const QColor first = img.isNull() ? QColor() : img.pixelColor(0, 0);
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - first.red()) + qAbs(c.green() - first.green()) + qAbs(c.blue() - first.blue()) > 60)
                return true;
        }
    return false;
}

// Visible texts that are still text keys.
inline QStringList untranslated(QWidget *top)
{
    QStringList keys;
    for (QLabel *l : top->findChildren<QLabel *>())
        if (l->isVisible() && l->text().startsWith("#IDS_"))
            keys << l->text();
    for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().startsWith("#IDS_"))
            keys << b->text();
    return keys;
}

} // namespace solutiontest
