#pragma once

// "URFTKL", "URFTLK", "URFTRD", "URFTWR": a tag's kill, lock, read and write, each from a form
// in its dialog. The control keeps the last string sent, without its password, so the next
// dialog starts from it with an empty password field. It also keeps the commands that got no
// answer: an answer that still comes is shown on the open form, or in a toast naming the tag
// and the command once the dialog is closed.

#include "rfidcommandcontrol.h"
#include "tagaccessstring.h"

#include <QList>
#include <QPointer>

class VXDeviceConnector;

class STUDIO_RFID_TEST_EXPORT VXTagAccessControl : public VXRfidCommandControl
{
    Q_OBJECT
public:
    VXTagAccessControl(TagAccess::Kind kind, QObject *parent = nullptr);
    TagAccess::Kind kind() const { return m_kind; }
    QString paramString() const { return m_paramString; }
    void setParamString(const QString &text) { m_paramString = TagAccess::withoutPassword(m_kind, text); }

    // A command sent at sentAt (ms since the epoch) that got no answer; its answer is taken
    // until untilMs. tag names the tag worked on, what the command as the user sees it.
    struct Owed
    {
        qint64 sentAt = 0;
        qint64 untilMs = 0;
        QString tag;
        QString what;
        QString lockActionText;
    };
    void owe(const Owed &owed);
    // Whether an answer is still owed at now (ms since the epoch).
    bool isOwed(qint64 now);
    // A command sent at sentAt got its answer: the reader answers in order, so no command
    // sent before it is answered any more.
    void answered(qint64 sentAt);
    // The form that shows late answers while it is open.
    void setForm(QObject *form) { m_form = form; }

    template<TagAccess::Kind K>
    static VXControlBase *make(QObject *parent)
    {
        return new VXTagAccessControl(K, parent);
    }

signals:
    // A late answer, seconds after its command, while a form of the control is open.
    void lateAnswer(qint64 seconds, bool ack, const QByteArray &value, const QString &lockActionText);

protected slots:
    void onBtnQuery() override;

private:
    void onLateReply(const QString &command, bool ack, const QByteArray &value);
    void dropExpired(qint64 now);

    TagAccess::Kind m_kind;
    QString m_paramString;
    QList<Owed> m_owed; // oldest first
    QPointer<VXDeviceConnector> m_lateSource;
    QPointer<QObject> m_form;
};
