#include "vxwlsclpbutton.h"

#include "vxdefaultbutton.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicequeue.h"
#include "vxhostwindow.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QPushButton>

using VXText::tr_;

bool VXWLSCLPButton::init(QWidget *parent)
{
    m_button = makeCommandButton(this, parent, m_container);
    connect(m_button, &QPushButton::clicked, this, &VXWLSCLPButton::onClicked);
    return VXControlBase::init(parent);
}

QVariant VXWLSCLPButton::text() const { return m_button ? QVariant(m_button->text()) : QVariant(); }

void VXWLSCLPButton::onClicked()
{
    // The device restarts with what it has saved: unsaved changes are asked about first.
    if (VXPropertyWidget *page = propertyWidget(); page && !page->settlePendingChanges())
        return;
    if (WMessageBox::showMessage(tr_("#IDS_Tips"),
                                 tr_("#IDS_WLSCLP_Reboot"),
                                 tr_("#IDS_OK|Cancel"), 350)
        != 1)
        return;
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    if (!command || !m_item)
        return;
    VXNotifier::showWaitting(QString(), QString());
    const QPointer<VXWLSCLPButton> self(this);
    command->queue().processAsync(
        [id = m_item->id](QPointer<VXDeviceCommand> cmd) { return runCommand(cmd, id); },
        [self](QPointer<VXDeviceCommand> cmd, const QMap<QString, QByteArray> &result) {
            if (self)
                self->onCommandDone(cmd, result);
            else
                VXNotifier::closeWaitting();
        });
}

QMap<QString, QByteArray> VXWLSCLPButton::runCommand(QPointer<VXDeviceCommand> command, const QString &id)
{
    QMap<QString, QByteArray> result{{QStringLiteral("result"), QByteArray("0")}};
    if (!command)
        return result;
    QByteArray answer;
    // A connector already gone counts as a lost connection, not as a refusal.
    int error = command->connector() ? 0 : -1;
    const EDataResult r = command->queue().sendCommand(
        DataProtocolShort, QLatin1Char('@') + id, answer, QByteArray(), &error, 60000);
    result.insert(QStringLiteral("result"), QByteArray::number(int(r)));
    result.insert(QStringLiteral("error"), QByteArray::number(error));
    return result;
}

void VXWLSCLPButton::onCommandDone(QPointer<VXDeviceCommand>, const QMap<QString, QByteArray> &result)
{
    VXNotifier::closeWaitting();
    // Only a refusal the device itself sent keeps the studio here; a connection lost while
    // the device restarts counts as done.
    const bool refused = result.value(QStringLiteral("result")).toInt() == DataResultNak
                         && result.value(QStringLiteral("error")).toInt() == 0;
    if (refused) {
        VXDeviceContext::notify(this, QStringLiteral("#IDS_CmdSave_Fail"));
        return;
    }
    VXAppVerbs::verbs().showHomePage();
}
