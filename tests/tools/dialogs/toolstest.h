#pragma once

// Shared start of the tools' tests: the main window's private folders and settings, and small
// helpers for the toasts and the modal questions the dialogs show.

#include "mainwindowtest.h"
#include "vxnotifier.h"
#include "vxi18nutil.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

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

// A child of the dialog by object name; warns when there is none.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning() << "no child" << name;
    return c;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample reader table with a record separator of CR LF and the reader in batch mode 1,
// written into dir; empty when the sample has changed shape.
inline QString syncReaderTable(const QString &dir, const QString &sample)
{
    QByteArray xml = readFile(sample);
    const QByteArray tsu("<Command>\n        <CommandName>TSUSET");
    const QByteArray bat("<Command>\n        <CommandName>WLSBAT");
    if (!xml.contains(tsu) || !xml.contains(bat))
        return QString();
    xml.replace(tsu, "<Command current=\"0D0A\">\n        <CommandName>TSUSET");
    xml.replace(bat, "<Command current=\"1\">\n        <CommandName>WLSBAT");
    const QString path = dir + QStringLiteral("/sync.xml");
    return writeFile(path, xml) ? path : QString();
}

} // namespace toolstest

#define TOOLS_TEST_MAIN(TestClass) MW_TEST_MAIN(TestClass)
