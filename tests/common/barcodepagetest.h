#pragma once

// Shared by the page, sending, advanced-page and tools-bar tests: the studio's controls
// registered as main does, a logged-in fake reader, and small helpers to act as the user.

#include "devicefixture.h"
#include "mainframe.h"
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxdevicecommand.h"
#include "vxpropertywidget.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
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

} // namespace bctest
