#pragma once

#include <QtGlobal>

// Warnings about bad input are expected by the thousand; keep the fuzzer's output readable.
inline void silenceQtMessages()
{
    static const bool done = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)done;
}
