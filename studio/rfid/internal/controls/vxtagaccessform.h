#pragma once

// The form of a tag command: password (masked), match bank and data (the tag selected in the
// tag table, else the last one used), the command's own fields, time-out and antenna. Its
// button sends the command; the dialog stays open for the next tag.

#include "studio_rfid_global.h"
#include "tagaccessstring.h"

#include <QPointer>
#include <QWidget>

class ComboBoxEx;
class QLabel;
class QPushButton;
class QTextEdit;
class SpinBoxEx;
class VXHexEditWidget;
class VXTagAccessControl;

class STUDIO_RFID_TEST_EXPORT VXTagAccessForm : public QWidget
{
    Q_OBJECT
public:
    explicit VXTagAccessForm(VXTagAccessControl *control, QWidget *parent = nullptr);

    QString buildParamString();
    void applyParamString(const QString &text, const QString &selectedTag);
    // The reply of a sent command: the read data and the result box. answered is false when
    // the reader said nothing within waitMs.
    void showReply(bool ack, const QString &reply, bool answered = true, int waitMs = 0);
    // The longest a command of the form's current time-out is waited for.
    int waitLimitMs() const;
    // The result text of a reply of a kind's command (success, refusal with its cause, or no
    // answer); a lock's success names its action.
    // lockedCause: the cause a locked-memory refusal names, when the form knows more than the code.
    static QString resultText(TagAccess::Kind kind, bool ack, const QString &reply, bool answered, int waitMs,
                              const QString &lockActionText, const QString &lockedCause = QString());

    VXHexEditWidget *passwordField() const { return m_password; }
    VXHexEditWidget *matchField() const { return m_match; }
    ComboBoxEx *bankBox() const { return m_bank; }
    ComboBoxEx *areaBox() const { return m_area; }
    ComboBoxEx *actionBox() const { return m_action; }
    SpinBoxEx *startBox() const { return m_start; }
    SpinBoxEx *countBox() const { return m_count; }
    VXHexEditWidget *dataField() const { return m_data; }
    SpinBoxEx *timeoutBox() const { return m_timeout; }
    ComboBoxEx *antennaBox() const { return m_antenna; }
    QPushButton *sendButton() const { return m_send; }
    QTextEdit *resultEdit() const { return m_result; }
    QLabel *epcTip() const { return m_tip; }
    // While a command runs: its progress on the form, the button disabled.
    QWidget *progressRow() const { return m_progressRow; }
    class QProgressBar *progressBar() const { return m_progress; }
    bool isRunning() const { return m_running; }
    // After a command got no answer: that an answer may still come, then the answer that
    // came late.
    QLabel *lateRow() const { return m_late; }

private slots:
    void onClicked();
    void updateEpcTip();

private:
    bool confirmSend();
    void setRunning(bool on, int waitMs = 0);
    // The result text of a reply (success, refusal with its cause, or no answer).
    QString replyText(bool ack, const QString &reply, bool answered, int waitMs);
    void showLateAnswer(qint64 seconds, bool ack, const QByteArray &value, const QString &lockActionText);
    // The tag the form's command works on, as the user knows it.
    QString tagText() const;
    QStringList permanentLocks() const;
    // After a lock that succeeded: a lock for ever is remembered, any other lock forgets it.
    void notePermanentLock();

    TagAccess::Kind m_kind;
    QWidget *m_progressRow = nullptr;
    class QProgressBar *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    class QTimer *m_progressTimer = nullptr;
    qint64 m_startedAt = 0;
    bool m_running = false;
    QLabel *m_late = nullptr;
    // The "no answer" box while it is open, and its text.
    QPointer<class WMessageBox> m_noAnswerBox;
    QString m_noAnswerText;
    QPointer<VXTagAccessControl> m_control;
    QString m_lockActionText;
    TagAccess::Fields m_sentFields; // of the last command sent
    VXHexEditWidget *m_password = nullptr;
    ComboBoxEx *m_bank = nullptr;
    VXHexEditWidget *m_match = nullptr;
    ComboBoxEx *m_area = nullptr;
    ComboBoxEx *m_action = nullptr;
    SpinBoxEx *m_start = nullptr;
    SpinBoxEx *m_count = nullptr;
    VXHexEditWidget *m_data = nullptr;
    QLabel *m_tip = nullptr;
    SpinBoxEx *m_timeout = nullptr;
    ComboBoxEx *m_antenna = nullptr;
    QPushButton *m_send = nullptr;
    QTextEdit *m_result = nullptr;
};
