/*
 * Opens the form for one kind of tag access and keeps account of commands that got no answer in
 * time. Such a command enters m_owed through owe(), which also listens to the device's connector
 * for late replies. onLateReply() gives a reply to the oldest entry and passes it to the open
 * form, or shows it as a toast when the form is gone. Entries leave the front of the list when
 * they expire or when a later command is answered.
 */
#include "vxtagaccesscontrol.h"

#include "rfidformdialog.h"
#include "rfidlogging.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxnotifier.h"
#include "vxtagaccessform.h"
#include "vxtr.h"

#include <QDateTime>

using VXText::tr_;

VXTagAccessControl::VXTagAccessControl(TagAccess::Kind kind, QObject *parent)
    : VXRfidCommandControl(parent, 100), m_kind(kind), m_paramString(TagAccess::defaultString(kind))
{}

void VXTagAccessControl::onBtnQuery()
{
    // Indexed by the kind: kill, lock, read, write.
    static const QSize sizes[] = {QSize(460, 360), QSize(500, 400), QSize(540, 400), QSize(540, 400)};
    VXRfidFormDialog dlg(VXDeviceContext::of(this), TagAccess::keyPrefix(m_kind), sizes[m_kind],
                         new VXTagAccessForm(this));
    // The read form's data column beside its fields: room for a whole EPC.
    if (m_kind == TagAccess::Read)
        dlg.resize(820, 440);
    // Blocks until the dialog closes; the dialog then goes out of scope and takes the form with
    // it.
    dlg.exec();
}

void VXTagAccessControl::dropExpired(qint64 now)
{
    while (!m_owed.isEmpty() && m_owed.first().untilMs < now)
        m_owed.removeFirst();
}

bool VXTagAccessControl::isOwed(qint64 now)
{
    dropExpired(now);
    return !m_owed.isEmpty();
}

void VXTagAccessControl::answered(qint64 sentAt)
{
    // The comparison is strict: with entries sent at 1000 and 5000, answered(5000) removes the
    // first and keeps the second.
    while (!m_owed.isEmpty() && m_owed.first().sentAt < sentAt)
        m_owed.removeFirst();
}

void VXTagAccessControl::owe(const Owed &owed)
{
    m_owed.append(owed);
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    VXDeviceConnector *source = command ? command->connector().data() : nullptr;
    // A connector already listened to is not connected again, or one reply would run the slot
    // twice and use up two entries.
    if (!source || source == m_lateSource)
        return;
    if (m_lateSource)
        disconnect(m_lateSource, &VXDeviceConnector::lateReplyReceived, this, nullptr);
    m_lateSource = source;
    connect(source, &VXDeviceConnector::lateReplyReceived, this, &VXTagAccessControl::onLateReply);
}

void VXTagAccessControl::onLateReply(const QString &command, bool ack, const QByteArray &value)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    dropExpired(now);
    // The reply names its command without the leading '@', so "@URFTRD" is compared as "URFTRD".
    if (m_owed.isEmpty() || command != TagAccess::commandName(m_kind).mid(1))
        return;
    const Owed owed = m_owed.takeFirst();
    // Rounded to the nearest second: 1499 ms gives 1 and 1500 ms gives 2.
    const qint64 seconds = (now - owed.sentAt + 500) / 1000;
    if (m_form) {
        emit lateAnswer(seconds, ack, value, owed.lockActionText);
        return;
    }
    // The dialog is closed: what the reader did is told all the same, naming the tag.
    QString result = VXTagAccessForm::resultText(m_kind, ack, QString::fromUtf8(value), true, 0, owed.lockActionText);
    const QString data = TagAccess::readData(QString::fromUtf8(value));
    // An open form lists the data itself; here the toast is the one place to show what was read.
    if (m_kind == TagAccess::Read && ack && TagAccess::succeeded(QString::fromUtf8(value)))
        result += QLatin1Char(' ') + tr_("#ID_TAG_LATE_DATA").arg(data);
    const QString text = tr_("#ID_TAG_LATE_CLOSED").arg(owed.what, owed.tag).arg(seconds).arg(result);
    qCInfo(lcRfid).noquote() << text;
    VXNotifier::toast(text, 10000, 12, -1, -1);
}
