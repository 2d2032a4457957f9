#pragma once

// Shared by the data-format and licence editor tests: the studio's start as the main
// window's tests make it, the controls registered as the studio's main does, and helpers
// to act as a user on the editors' widgets.

#include "../common/mainwindowtest.h"
#include "vxtr.h"
#include "mainframe.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxi18nutil.h"
#include "vxresources.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace dftest {

using VXText::tr_;

inline void registerControls()
{
    vxInitResources();
    VXControlsMnt::instance()->registerDefaultControls();
    registerDataFormatControls();
}

// Runs f on the next modal widget of class T that shows, from a timer, while the caller
// runs the call that opens it.
template<typename T>
void onModal(const std::function<void(T *)> &f, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    auto *elapsed = new int(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        *elapsed += 10;
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            if (w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                delete elapsed;
                f(w);
                return;
            }
        }
        if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        }
    });
    timer->start(10);
}

inline QString screenshotDir()
{
    const QString d = QStringLiteral(VX_BINARY_DIR "/screenshots");
    QDir().mkpath(d);
    return d;
}

} // namespace dftest

#define DF_TEST_MAIN(TestClass) MW_TEST_MAIN(TestClass)
