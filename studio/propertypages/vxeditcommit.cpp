#include "vxeditcommit.h"

#include "spinboxex.h"
#include "toastlabel.h"
#include "vxcontrolbase.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>

using VXText::tr_;

Q_LOGGING_CATEGORY(lcEditCommit, "vx.propertypages.edit")

namespace {

bool isOutOfRange(const QAbstractSpinBox *box, const QString &text)
{
    if (auto *ib = qobject_cast<const SpinBoxEx *>(box))
        return ib->m_refuseOutOfRange && ib->isOutOfRange(text);
    if (auto *db = qobject_cast<const DoubleSpinBoxEx *>(box))
        return db->m_refuseOutOfRange && db->isOutOfRange(text);
    return false;
}

QString rangeOf(const QAbstractSpinBox *box)
{
    if (auto *ib = qobject_cast<const QSpinBox *>(box))
        return QStringLiteral("%1|%2").arg(ib->minimum()).arg(ib->maximum());
    if (auto *db = qobject_cast<const QDoubleSpinBox *>(box)) {
        // A box of whole numbers names its range in full, however long ("0" to "4000000000").
        if (db->decimals() == 0)
            return QStringLiteral("%1|%2").arg(QString::number(db->minimum(), 'f', 0), QString::number(db->maximum(), 'f', 0));
        return QStringLiteral("%1|%2").arg(QString::number(db->minimum(), 'g', 10), QString::number(db->maximum(), 'g', 10));
    }
    return QString();
}

// The edits being typed now, in every window.
QList<QPointer<VXEditCommit>> &typingNow()
{
    static QList<QPointer<VXEditCommit>> list;
    return list;
}

} // namespace

void VXEditCommit::finishAll()
{
    const QList<QPointer<VXEditCommit>> running = typingNow();
    for (const QPointer<VXEditCommit> &commit : running) {
        if (!commit || !commit->m_typing)
            continue;
        if (commit->m_typedBox)
            commit->finishSpin(false);
        else
            commit->finishLines(false);
    }
    typingNow().removeAll(nullptr);
    // A finished edit may tell its page by a posted event: it is delivered now, so the value
    // is on its way before anything counts what is pending.
    QCoreApplication::sendPostedEvents(nullptr, VXControlEvents::valueChanged());
    QCoreApplication::sendPostedEvents(nullptr, VXControlEvents::customChanged());
}

VXEditCommit::VXEditCommit(VXControlBase *control)
    : QObject(control), m_control(control)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs());
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_typedBox)
            finishSpin(true);
        else if (!m_edits.isEmpty())
            finishLines(true);
    });
}

void VXEditCommit::watch(QAbstractSpinBox *box)
{
    if (!box)
        return;
    m_boxes.append(box);
    box->setKeyboardTracking(false);
    box->installEventFilter(this);
    if (auto *line = box->findChild<QLineEdit *>()) {
        connect(line, &QLineEdit::textEdited, this, [this, box] {
            m_typedBox = box;
            edited();
        });
    }
    // Return and the focus leaving: the box has interpreted the text (valueChanged, if it
    // changed, has gone out) by the time it says the edit is finished.
    connect(box, &QAbstractSpinBox::editingFinished, this, [this, box] {
        if (m_typing && m_typedBox == box)
            finished();
    });
    auto refuse = [this, box](const QString &text) { refuseRange(box, text); };
    if (auto *ib = qobject_cast<SpinBoxEx *>(box)) {
        ib->m_clampToMaximum = false;
        ib->m_refuseOutOfRange = true;
        connect(ib, &SpinBoxEx::outOfRange, this, refuse);
    } else if (auto *db = qobject_cast<DoubleSpinBoxEx *>(box)) {
        db->m_refuseOutOfRange = true;
        connect(db, &DoubleSpinBoxEx::outOfRange, this, refuse);
    }
}

void VXEditCommit::watch(const QList<QLineEdit *> &edits, QWidget *editor, const Finish &finish)
{
    m_editor = editor;
    m_finish = finish;
    for (QLineEdit *edit : edits) {
        m_edits.append(edit);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &VXEditCommit::edited);
    }
}

void VXEditCommit::edited()
{
    if (!m_typing) {
        m_startValue = m_control->value();
        m_notified = m_refused = false;
    }
    if (!m_typing)
        typingNow().append(this);
    m_typing = true;
    m_idle.start();
    // A click elsewhere (a tool button that takes no focus, Save) finishes the edit first.
    if (!m_watchingClicks) {
        m_watchingClicks = true;
        qApp->installEventFilter(this);
    }
}

void VXEditCommit::finishSpin(bool idle)
{
    QAbstractSpinBox *box = m_typedBox;
    if (!box || !m_typing)
        return;
    QString text = box->text();
    int pos = text.size();
    // A pause on a text that more keystrokes could still complete ("", "-") is no finish.
    if (idle && box->validate(text, pos) != QValidator::Acceptable && !isOutOfRange(box, box->text()))
        return;
    box->interpretText();
    // As Return would: what follows a finished edit (a parity correction) runs, then finished().
    emit box->editingFinished();
}

void VXEditCommit::finishLines(bool idle)
{
    if (!m_typing)
        return;
    const bool resend = m_resend;
    if (m_control->value() == m_startValue && !resend) {
        finished();
        return;
    }
    if (m_finish && !m_finish(idle))
        return;
    finished();
}

void VXEditCommit::finished()
{
    m_typing = false;
    typingNow().removeAll(this);
    m_idle.stop();
    if (m_watchingClicks) {
        m_watchingClicks = false;
        qApp->removeEventFilter(this);
    }
    // A number typed into an empty box that equals the box's unseen value is still a change.
    if (m_typedBox && !m_notified && !m_refused && m_typedBox->text() != m_startText)
        m_resend = true;
    if (m_resend) {
        // The reader answered an older value while this one was typed; it has not seen this one.
        m_resend = false;
        m_control->notifyValueChanged(true);
    }
}

void VXEditCommit::refuseRange(QAbstractSpinBox *box, const QString &text)
{
    m_refused = true;
    const QStringList range = rangeOf(box).split(QLatin1Char('|'));
    if (range.size() != 2)
        return;
    const QString name = tr_(m_control->item() ? m_control->item()->displayName : m_control->id());
    qCDebug(lcEditCommit) << m_control->id() << "refused" << m_control->maskedText(text) << "outside" << range;
    const QString message = tr_("#IDS_Value_OutOfRange")
                                .arg(name, m_control->maskedText(text), range.at(0), range.at(1));
    ToastLabel::toast(box->window(), message, 3000, 12);
}

bool VXEditCommit::isOwnEdit(const QObject *watched) const
{
    for (const QPointer<QLineEdit> &edit : m_edits)
        if (edit && edit.data() == watched)
            return true;
    return false;
}

bool VXEditCommit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && m_typing) {
        auto *target = qobject_cast<QWidget *>(watched);
        QWidget *editor = m_typedBox ? static_cast<QWidget *>(m_typedBox.data()) : m_editor.data();
        if (target && editor && target != editor && !editor->isAncestorOf(target)) {
            if (m_typedBox)
                finishSpin(false);
            else
                finishLines(false);
        }
        return false;
    }
    // Keys are this helper's only on its own editors. While typing it also filters the whole
    // application (for clicks), and there a key reaches the window before the editor: a
    // Return taken there would finish the edit before the spin box has read the typed text,
    // and report the value from before the typing.
    auto *box = qobject_cast<QAbstractSpinBox *>(watched);
    if (event->type() == QEvent::KeyPress && box && m_boxes.contains(box)) {
        if (!m_typing)
            m_startText = box->text();
    } else if (event->type() == QEvent::KeyPress && isOwnEdit(watched)) {
        // Some edits rewrite their text themselves on a key (no textEdited): the key is the
        // sign of typing, seen before the edit changes its text.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return finishes even a text the edit itself would not accept as finished.
            finishLines(false);
        } else if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape) {
            edited();
        }
    }
    if (event->type() == QEvent::FocusOut && m_typing && m_editor) {
        QWidget *next = QApplication::focusWidget();
        if (!next || (next != m_editor && !m_editor->isAncestorOf(next))) {
            // After the edit's own focus-out handling (a reference text put back).
            QTimer::singleShot(0, this, [this] { finishLines(false); });
        }
    }
    return QObject::eventFilter(watched, event);
}
