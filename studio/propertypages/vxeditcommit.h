#pragma once

#include "studio_propertypages_global.h"

// Typed text reaches a control's value only when the edit is finished: Return, the focus
// leaving the editor, or a pause of idleMs() without a keystroke. Steps (arrows, slider,
// buttons) go at once. A reader would otherwise get every prefix of a typed number, and
// refuse some of them while the user is still typing.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <functional>

class QAbstractSpinBox;
class QLineEdit;
class QWidget;
class VXControlBase;

class STUDIO_PROPERTYPAGES_EXPORT VXEditCommit : public QObject
{
    Q_OBJECT
public:
    explicit VXEditCommit(VXControlBase *control);

    static int idleMs() { return 600; }

    // A spin box: keyboard tracking off, so its valueChanged comes only from steps and
    // finished edits; a SpinBoxEx or DoubleSpinBoxEx also refuses a typed number outside its
    // range with the range in a toast, in place of sending another one.
    void watch(QAbstractSpinBox *box);
    // Line edits that make up one editor (the four octets of an address): finish runs when
    // the edit of any of them is finished and the value differs from the one before the
    // first keystroke; moving between them is no finish. finish(idle) answers false while
    // the text is still incomplete after a pause, to wait for more keystrokes.
    using Finish = std::function<bool(bool idle)>;
    void watch(const QList<QLineEdit *> &edits, QWidget *editor, const Finish &finish);

    // True from a keystroke until that edit is finished.
    bool isTyping() const { return m_typing; }
    // Finishes every edit still being typed, now, as a click elsewhere would: whatever asks
    // about pending changes or leaves a page calls this first, so a typed value that has not
    // waited out its pause is sent, not lost.
    static void finishAll();
    // A device answer to an earlier value came while the user typed: it is not shown, and
    // the finished edit is sent even when it equals the value the control last sent.
    void holdAnswer() { m_resend = true; }
    // The control's value before the first keystroke of the running (or last) edit.
    QVariant startValue() const { return m_startValue; }
    // The last edit was a number outside the range, refused.
    bool isRefused() const { return m_refused; }
    // The control has sent its value.
    void clearResend()
    {
        m_resend = false;
        m_notified = true;
    }

private:
    void edited();
    void finishSpin(bool idle);
    void finishLines(bool idle);
    void refuseRange(QAbstractSpinBox *box, const QString &text);
    void finished();
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool isOwnEdit(const QObject *watched) const;

    VXControlBase *m_control;
    QTimer m_idle;
    QList<QPointer<QAbstractSpinBox>> m_boxes;
    QList<QPointer<QLineEdit>> m_edits;
    QPointer<QWidget> m_editor;
    QPointer<QAbstractSpinBox> m_typedBox;
    Finish m_finish;
    QVariant m_startValue;
    bool m_typing = false;
    bool m_resend = false;
    bool m_notified = false;
    bool m_watchingClicks = false;
    bool m_refused = false;
    QString m_startText;
};
