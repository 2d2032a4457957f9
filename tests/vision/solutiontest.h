#pragma once

// Helpers of the solution editor tests: answering the next modal dialog, and the
// toasts a widget shows.

#include "toastlabel.h"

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

inline QStringList toasts(QWidget *widget)
{
    QStringList texts;
    for (ToastLabel *t : widget->findChildren<ToastLabel *>())
        texts << t->text();
    return texts;
}

} // namespace solutiontest
