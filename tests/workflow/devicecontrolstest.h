#pragma once

// Shared pieces of the tests of the focus, model and pre-processing controls: a property
// page of one item, the device those controls find, the visible-text check, the focus and
// template requests the camera saw, and answers to the focus dialog and its messages.

#include "../common/modalanswers.h"
#include "../common/visiontest.h"
#include "cameraservicestest.h"
#include "devicefixture.h"
#include "vxdeviceconnector.h"
#include "vxcontrolcreator.h"
#include "vxi18nutil.h"
#include "wmessagebox.h"
#include "workflowdevicecontrols.h"
#include "vxpropertyinfo.h"

#include <QAbstractButton>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace dctest {

// The page framework's controls and ours, as the studio's start registers them; true when
// the studio's English texts are there (the test home's language).
inline bool registerControls()
{
    VXControlsMnt::instance()->registerDefaultControls();
    registerWorkflowDeviceControls();
    return VXI18nUtil::translate(QStringLiteral("#IDS_AutoFocus")) != QLatin1String("#IDS_AutoFocus");
}

inline QString item(const QString &id, const QString &type, const QString &attributes,
                    const QString &params = QString())
{
    QString p;
    for (const QString &kv : params.split(';', Qt::SkipEmptyParts)) {
        const int eq = kv.indexOf('=');
        p += QString("<Param Id=\"%1\">%2</Param>").arg(kv.left(eq), kv.mid(eq + 1).toHtmlEscaped());
    }
    return QString("<Item Id=\"%1\" DisplayName=\"%1\" ControlType=\"%2\" %3><Params>%4</Params></Item>")
        .arg(id, type, attributes, p);
}

inline _tagVXPropertyInfo *page(const QString &items)
{
    QDomDocument doc;
    doc.setContent(QString("<r><Pages><Page Id=\"P\"><Group Id=\"G\" Layout=\"VLayout\">%1</Group></Page></Pages></r>")
                       .arg(items));
    return readPropertyDocument(doc);
}

// While alive, the controls of the pages it was handed to find this device as the one being
// edited.
using CurrentDevice = wftest::CameraServices;

// No visible text of the tree is a text key.
inline bool translated(QWidget *top)
{
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top))
            continue;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        for (const QString &t : {text, w->toolTip()})
            if (t.startsWith("#IDS_") || t.startsWith("IDS_") || t.startsWith("id_")) {
                qWarning() << "untranslated" << w << t;
                return false;
            }
    }
    return true;
}

// The focus and template requests the camera saw, as "CMD payload".
inline QStringList focusRequests(DeviceFixture &d)
{
    const QString line = d.fake().query("tool-state", "TOOLS");
    QStringList out;
    for (const QJsonValue &v : QJsonDocument::fromJson(line.toUtf8()).object().value("requests").toArray())
        out << v["cmd"].toString() + " " + v["payload"].toString();
    return out;
}

// Answers a message box with OK and keeps its text.
inline ModalAnswers::Answer okKeeping(QString *text)
{
    return [text](QWidget *d) {
        if (auto *box = qobject_cast<WMessageBox *>(d))
            *text = box->messageLabel()->text();
        ModalAnswers::first()(d);
    };
}

// Clicks a button of the dialog once the answering poll has returned (the click runs a
// focus run with message boxes of its own).
inline ModalAnswers::Answer clickLater(const QString &name)
{
    return [name](QWidget *d) {
        QTimer::singleShot(0, d, [d, name] {
            if (auto *b = d->findChild<QPushButton *>(name))
                b->click();
        });
    };
}

} // namespace dctest
