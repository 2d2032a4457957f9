#pragma once

// Shared by the page, sending, advanced-page and tools-bar tests: the studio's controls
// registered as main does, a logged-in fake reader, and small helpers to act as the user.

#include "devicefixture.h"
#include "mainframe.h"
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxpropertywidget.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace bctest {

inline void registerControls()
{
    VXControlsMnt::instance()->registerDefaultControls();
    registerDataFormatControls();
}

// The user sets a control: the value changes and the control reports it.
inline bool userSets(VXPropertyWidget *page, const QString &id, const QVariant &value)
{
    VXControlBase *c = page->findControl(id);
    if (!c)
        return false;
    {
        VXNotifyBlocker block(c);
        c->setValue(value);
    }
    c->notifyValueChanged(true);
    return true;
}

inline QStringList toastTexts()
{
    QStringList texts;
    for (const MainFrame::ToastCall &t : MainFrame::toastCalls())
        texts << t.text;
    return texts;
}

// Answers every message box that comes up with OK (or Cancel) and keeps its text and the
// texts of its two buttons.
struct BoxAnswers
{
    explicit BoxAnswers(bool ok = true) : ok(ok)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<WMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts.append(box->messageLabel()->text());
            buttons.append(box->okButton()->text() + '|' + box->cancelButton()->text());
            if (this->ok)
                box->accept();
            else
                box->reject();
        });
        timer.start(20);
    }
    bool ok;
    QStringList texts;
    QStringList buttons; // "OK text|Cancel text" of each box
    QTimer timer;
};

// What the reader received, from the fake reader's command log: each command as prefix, name
// and value ("#SCNTMO7000"); with cmd given, only its sets (a bare name or "*" asks).
inline QStringList receivedCommands(const QString &logPath, const QString &cmd = QString())
{
    QFile f(logPath);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() < 5 || w.at(0) != "CMD")
            continue;
        const QString text = QString::fromLatin1(w.at(4));
        if (cmd.isEmpty())
            out << text;
        else if (text.size() > cmd.size() + 1 && text.mid(1, cmd.size()) == cmd
                 && text.at(cmd.size() + 1) != QLatin1Char('*'))
            out << text;
    }
    return out;
}

} // namespace bctest
