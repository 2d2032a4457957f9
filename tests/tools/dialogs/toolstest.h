#pragma once

// Shared start of the tools' tests: the main window's private folders and settings, and small
// helpers for the toasts and the modal questions the dialogs show.

#include "mainwindowtest.h"
#include "vxnotifier.h"
#include "vxi18nutil.h"

#include <QStringList>

namespace toolstest {

// The texts of the toasts shown since the last clear.
inline QStringList toastTexts()
{
    QStringList out;
    for (const VXNotifier::ToastCall &c : VXNotifier::toastCalls())
        out.append(c.text);
    return out;
}

inline QString text(const char *key)
{
    return VXI18nUtil::translate(QLatin1String(key));
}

} // namespace toolstest

#define TOOLS_TEST_MAIN(TestClass) MW_TEST_MAIN(TestClass)
