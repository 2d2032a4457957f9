/*
 * Builds the input form of one tag command, sends the command and reports the outcome. The
 * constructor creates just the inputs its kind needs; the other input pointers stay null and are
 * tested before use. onClicked() confirms, builds the parameter string and starts a job, whose
 * result goes through showReply() and replyText(). A command without an answer is owed to the
 * control, and a late reply comes back through showLateAnswer(). What was sent is kept in
 * m_sentFields, since the inputs can be edited during the wait.
 */
#include "vxtagaccessform.h"

#include "comboboxex.h"
#include "rfidcommandcontrol.h"
#include "rfideditframe.h"
#include "spinboxex.h"
#include "vxhexedit.h"
#include "vxhostwindow.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtagaccesscontrol.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QDateTime>
#include <QGridLayout>
#include <QProgressBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

using VXText::tr_;

namespace {

// Selects by stored number, not by text or position, and falls back to the first entry. The write
// form's areas are 0, 1 and 3, so a 2 selects area 0.
void selectByData(QComboBox *combo, const QVariant &data)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i) == data) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

// The number stored with an entry is what goes into the command, so the translated captions can
// change freely.
void fill(ComboBoxEx *combo, const QList<QPair<const char *, int>> &items)
{
    for (const auto &item : items)
        combo->addItem(tr_(item.first), item.second);
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

} // namespace

VXTagAccessForm::VXTagAccessForm(VXTagAccessControl *control, QWidget *parent)
    : QWidget(parent), m_kind(control->kind()), m_control(control)
{
    // The form works on the device of its control's page, wherever it is shown.
    VXPageDeviceLink::handTo(this, VXDeviceContext::of(control));
    using namespace TagAccess;
    static const char *names[] = {"VXURFTKLWidget", "VXURFTLKWidget", "VXURFTRDWidget", "VXURFTWRWidget"};
    setObjectName(QLatin1String(names[m_kind]));
    const QString prefix = keyPrefix(m_kind);
    // A control may have no page item; ranges() then works on an empty limit.
    const Ranges range = ranges(control->item() ? control->item()->limit : QString());

    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *v = new QVBoxLayout;
    v->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    v->addLayout(grid);
    outer->addLayout(v, 2);
    int row = 0;
    // Adds one labelled line and returns its text key, so that the hex fields can use the same
    // text as their title. For a read, tag V gives "#ID_READ_TAG_V". Without an extra widget the
    // input spans both remaining columns.
    auto addRow = [&](QChar tag, QWidget *input, QWidget *extra = nullptr) {
        // The kill form labels its password as the others do.
        const QString key = prefix + QLatin1Char('_') + (tag == QLatin1Char('K') ? QLatin1Char('W') : tag);
        auto *label = new QLabel(tr_(key) + QLatin1Char(':'), this);
        label->setObjectName(QStringLiteral("label_%1").arg(tag));
        grid->addWidget(label, row, 0);
        if (extra) {
            grid->addWidget(input, row, 1);
            grid->addWidget(extra, row, 2);
        } else {
            grid->addWidget(input, row, 1, 1, 2);
        }
        ++row;
        return key;
    };
    auto hexField = [this](const char *name) {
        auto *f = new VXHexEditWidget(this);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    auto combo = [this](const char *name) {
        auto *c = new ComboBoxEx(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto spin = [this](const char *name, int lo, int hi, bool clamp) {
        auto *s = new SpinBoxEx(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(lo, hi);
        s->m_clampToMaximum = clamp;
        return s;
    };

    m_password = hexField(m_kind == Kill ? "widget_K" : "widget_W");
    // Kill and access passwords of a tag are 32 bits long.
    m_password->setMaxBytes(4);
    m_password->setPasswordMode(true);
    m_password->setPlaceholderText(NoPassword);
    m_password->setTitle(tr_(addRow(passwordTag(m_kind), m_password)));
    m_bank = combo("comboBox_M");
    fill(m_bank, {{"#EPC", 1}, {"#TID", 2}});
    addRow(QLatin1Char('M'), m_bank);
    m_match = hexField("widget_V");
    m_match->setMaxBytes(32);
    m_match->setTitle(tr_(addRow(QLatin1Char('V'), m_match)));
    // EPC and TID bytes are no text: no character line beside them.
    m_match->previewEdit()->hide();
    if (m_kind == Lock) {
        m_area = combo("comboBox_X");
        // These numbers are lock areas, not memory banks: user memory is 1 here but 3 in the read
        // and write lists. memoryKey() translates between the two.
        fill(m_area, {{"#EPC", 0}, {"#User", 1}, {"#Access Password", 2}, {"#Kill Password", 3}});
        addRow(QLatin1Char('X'), m_area);
        m_action = combo("comboBox_Y");
        fill(m_action, {{"#ID_LOCK", 0}, {"#ID_UNLOCK", 1}, {"#ID_LOCK_FOREVER", 2}, {"#ID_UNLOCK_FOREVER", 3}});
        addRow(QLatin1Char('Y'), m_action);
    } else if (m_kind == Read || m_kind == Write) {
        m_area = combo("comboBox_X");
        if (m_kind == Read)
            fill(m_area, {{"#RFU", 0}, {"#EPC", 1}, {"#TID", 2}, {"#User", 3}});
        else
            fill(m_area, {{"#RFU", 0}, {"#EPC", 1}, {"#User", 3}});
        addRow(QLatin1Char('X'), m_area);
        m_start = spin("spinBox_Y", range.yLo, range.yHi, true);
        if (m_kind == Write) {
            m_tip = new QLabel(tr_("#ID_FRDTEXT_V_TIP"), this);
            m_tip->setObjectName(QStringLiteral("label_Y_TIP"));
            m_tip->setMinimumWidth(180);
            m_tip->setWordWrap(true);
        }
        // A read has no tip, so m_tip is null and the start field takes the full width.
        addRow(QLatin1Char('Y'), m_start, m_tip);
        if (m_kind == Read) {
            m_count = spin("spinBox_Z", range.zLo, range.zHi, false);
            addRow(QLatin1Char('Z'), m_count);
        } else {
            m_data = hexField("widget_Z");
            // The attribute name is compared without regard to case; if the item has no such
            // attribute, the field's own length limit stays.
            m_data->setReferenceText(QStringLiteral("00"), true);
            if (control->item())
                for (auto it = control->item()->attributes.cbegin(); it != control->item()->attributes.cend(); ++it)
                    if (it.key().compare(QLatin1String("MaxLength"), Qt::CaseInsensitive) == 0)
                        m_data->setMaxBytes(it.value().toInt());
            addRow(QLatin1Char('Z'), m_data);
        }
    }
    m_timeout = spin("spinBox_T", range.tLo, range.tHi, true);
    addRow(QLatin1Char('T'), m_timeout);
    m_antenna = combo("comboBox_N");
    // Antennas are counted from 1, and ranges() bounds their number.
    for (int i = 1; i <= range.antennas; ++i)
        m_antenna->addItem(QString::number(i), i);
    m_antenna->setCurrentIndex(0);
    addRow(QLatin1Char('N'), m_antenna);

    v->addStretch(1);
    // The wait for the tag, shown on the form: the main window's overlay would sit behind
    // this dialog.
    m_progressRow = new QWidget(this);
    m_progressRow->setObjectName(QStringLiteral("widgetProgress"));
    auto *progressLay = new QVBoxLayout(m_progressRow);
    progressLay->setContentsMargins(0, 0, 0, 0);
    progressLay->setSpacing(2);
    m_progressText = new QLabel(m_progressRow);
    m_progressText->setObjectName(QStringLiteral("labelProgress"));
    m_progressText->setTextFormat(Qt::PlainText);
    m_progressText->setWordWrap(true);
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    progressLay->addWidget(m_progressText);
    progressLay->addWidget(m_progress);
    m_progressRow->hide();
    v->addWidget(m_progressRow);
    m_late = new QLabel(this);
    m_late->setObjectName(QStringLiteral("labelLateAnswer"));
    m_late->setTextFormat(Qt::PlainText);
    m_late->setWordWrap(true);
    m_late->hide();
    v->addWidget(m_late);
    // Drives the display alone: the wait ends when the job reports its result, not when this timer
    // reaches the maximum.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_startedAt;
        // The bar's maximum is the wait in milliseconds. Capping the elapsed time keeps the bar
        // full if the job takes longer, and makes the cast to int fit.
        m_progress->setValue(int(qMin<qint64>(elapsed, m_progress->maximum())));
        // Elapsed time is rounded down and the limit up, so a wait of 3500 ms reads as 4 seconds.
        m_progressText->setText(tr_("#ID_TAG_OP_WAITING").arg(elapsed / 1000).arg((m_progress->maximum() + 999) / 1000));
    });
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch(1);
    m_send = new QPushButton(tr_(prefix), this);
    m_send->setObjectName(QStringLiteral("pushButton"));
    m_send->setStyleSheet(qssPrimaryButton + QStringLiteral(" QPushButton{padding:0px 12px;}"));
    m_send->setMinimumSize(100, 28);
    m_send->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(m_send);
    v->addLayout(buttons);
    if (m_kind == Read) {
        auto *right = new QVBoxLayout;
        right->setObjectName(QStringLiteral("verticalLayout_2"));
        auto *caption = new QLabel(tr_("#ID_READ_TAG_RESULT"), this);
        caption->setObjectName(QStringLiteral("label"));
        m_result = new QTextEdit(this);
        m_result->setObjectName(QStringLiteral("textEdit"));
        m_result->setAcceptRichText(false);
        m_result->setReadOnly(true);
        right->addWidget(caption);
        right->addWidget(m_result, 1);
        outer->addLayout(right, 1);
    }
    if (m_kind == Write) {
        // The area list was filled before this connection, so the first state of the tip has to be
        // set by the call that follows.
        connect(m_area, qOverload<int>(&QComboBox::currentIndexChanged), this, &VXTagAccessForm::updateEpcTip);
        updateEpcTip();
    }
    const RFIDEditFrame *frame = VXOpenFrames::frame<RFIDEditFrame>();
    // Runs after the inputs have been built, because it writes to them. A tag selected in the open
    // edit frame takes the place of the stored match.
    applyParamString(control->paramString(), frame ? frame->selectedTagKey() : QString());
    connect(m_send, &QPushButton::clicked, this, &VXTagAccessForm::onClicked);
    // The commands that got no answer are the control's: their answers outlive this form.
    control->setForm(this);
    // The control emits this while it has a form; otherwise it shows the toast itself.
    connect(control, &VXTagAccessControl::lateAnswer, this, &VXTagAccessForm::showLateAnswer);
}

void VXTagAccessForm::updateEpcTip()
{
    // Area 1 is the EPC. The constructor connects this for the write form, the one kind with a
    // tip.
    if (m_tip && m_area)
        m_tip->setVisible(m_area->currentData().toInt() == 1);
}

// Collects the inputs into Fields and lets build() write the string. It also changes the form, by
// padding the visible match and noting the lock action's text.
QString VXTagAccessForm::buildParamString()
{
    TagAccess::Fields f;
    f.password = m_password->hexText();
    f.bank = m_bank->currentData().toInt();
    const QString padded = TagAccess::padMatch(m_match->hexText());
    // The padded match is written back, so that the user sees the very bytes the command names.
    if (padded != m_match->hexText())
        m_match->setText(padded, true);
    f.match = padded;
    if (m_area)
        f.area = m_area->currentData().toInt();
    if (m_action)
        f.y = m_action->currentData().toInt();
    // y has two sources that never exist together: the lock form has an action, the read and write
    // forms a start address. In the same way z is a count for a read and data for a write.
    if (m_start)
        f.y = m_start->value();
    if (m_count)
        f.z = QString::number(m_count->value());
    if (m_data)
        f.z = m_data->hexText();
    f.timeout = m_timeout->value();
    f.antenna = m_antenna->count() ? m_antenna->currentData().toInt() : 0;
    // Noted at sending, because the user may pick another action before the answer comes.
    if (m_action)
        m_lockActionText = m_action->currentText();
    return TagAccess::build(m_kind, f);
}

// The counterpart of buildParamString(): parses a stored string and spreads it over the inputs
// that exist. A selected tag's key outranks the match in the string.
void VXTagAccessForm::applyParamString(const QString &text, const QString &selectedTag)
{
    const TagAccess::Fields f = TagAccess::parse(m_kind, text);
    m_password->setText(f.password, true);
    selectByData(m_bank, f.bank);
    m_timeout->setValue(f.timeout);
    if (m_start)
        m_start->setValue(f.y);
    m_match->setText(selectedTag.isEmpty() ? f.match : selectedTag, true);
    // A z that is not a number becomes 0 here, which the spin box then holds within its range.
    if (m_count)
        m_count->setValue(f.z.toInt());
    if (m_data)
        m_data->setText(f.z, true);
    if (m_area)
        selectByData(m_area, f.area);
    if (m_action)
        selectByData(m_action, f.y);
    selectByData(m_antenna, f.antenna);
}

int VXTagAccessForm::waitLimitMs() const { return m_timeout->value() + TagAccess::LinkMarginMs; }

// Names the tag for a late message. Without a match the command is not tied to a particular tag,
// so the text speaks of the first one on the antenna.
QString VXTagAccessForm::tagText() const
{
    const QString match = TagAccess::padMatch(m_match->hexText());
    return match.isEmpty() ? tr_("#ID_TAG_FIRST_ON_ANTENNA").arg(m_antenna->currentText())
                           : tr_("#ID_TAG_NAMED").arg(match);
}

// Returns whether the command may go out. Reversible commands pass without a question; a kill or a
// permanent lock must be confirmed by the user, with the tag named.
bool VXTagAccessForm::confirmSend()
{
    using namespace TagAccess;
    // A tag answers a kill with a zero password by refusing it: said here, nothing sent.
    if (m_kind == Kill && isZeroPassword(m_password->hexText())) {
        WMessageBox::showPlainMessage(tr_("#IDS_Tips"), tr_("#ID_KILL_TAG_ZERO_PASSWORD"), tr_("#IDS_MessageBox_OK"),
                                      400);
        return false;
    }
    // Kinds without an action list count as action 0, which is reversible.
    const int action = m_action ? m_action->currentData().toInt() : 0;
    if (!isIrreversible(m_kind, action))
        return true;
    const QString match = padMatch(m_match->hexText());
    const QString tag = match.isEmpty()
                            ? tr_("#ID_TAG_FIRST_ON_ANTENNA").arg(m_antenna->currentText())
                            : tr_("#ID_TAG_MATCHING").arg(m_bank->currentText(), match, m_antenna->currentText());
    const QString question = m_kind == Kill
                                 ? tr_("#ID_KILL_TAG_CONFIRM").arg(tag)
                                 : tr_("#ID_LOCK_TAG_CONFIRM").arg(m_action->currentText(), m_area->currentText(), tag);
    // Just the return value 1 counts as consent; closing the box in another way sends nothing.
    return WMessageBox::showPlainMessage(tr_("#IDS_Tips"), question, tr_("#IDS_OK|Cancel"), 420) == 1;
}

// Switches between waiting and idle. m_running blocks a second command, and m_startedAt, set here,
// serves as the sending time too.
void VXTagAccessForm::setRunning(bool on, int waitMs)
{
    m_running = on;
    m_send->setEnabled(!on);
    m_progressRow->setVisible(on);
    if (on) {
        m_startedAt = QDateTime::currentMSecsSinceEpoch();
        m_progress->setRange(0, waitMs);
        m_progress->setValue(0);
        m_progressText->setText(tr_("#ID_TAG_OP_WAITING").arg(0).arg((waitMs + 999) / 1000));
        m_progressTimer->start();
    } else {
        m_progressTimer->stop();
    }
}

void VXTagAccessForm::onClicked()
{
    // The running check keeps the form to one command at a time, even if a click gets past the
    // disabled button.
    if (m_running || !VXRfidCommandControl::hasReader(this))
        return;
    if (!confirmSend())
        return;
    const QString param = buildParamString();
    // The control removes the password before it stores the string; the local copy that is sent
    // still has it.
    if (m_control)
        m_control->setParamString(param);
    // Taken from the string that is sent, so the explanation of a refusal rests on the values used
    // and not on later edits.
    m_sentFields = TagAccess::parse(m_kind, param);
    const QString text = TagAccess::commandName(m_kind);
    const QByteArray payload = param.toUtf8();
    // The reader answers once the tag operation is over: the frame waits for the user's
    // time-out plus the link's own margin.
    const int waitMs = waitLimitMs();
    // The dialog can be closed during the wait. The completion checks this pointer before it
    // touches the form.
    const QPointer<VXTagAccessForm> self(this);
    setRunning(true, waitMs);
    // setRunning() has just set m_startedAt, so this must come after it.
    const qint64 sentAt = m_startedAt;
    // An earlier command's answer that is no longer owed has nothing more to say.
    if (!m_control || !m_control->isOwed(sentAt))
        m_late->hide();
    // The exchange as a whole gets at least a minute, and always a second more than the wait: 5000
    // ms gives 60000, 70000 ms gives 71000. The same span sets how long a late answer is accepted.
    const int exchangeMs = qMax(60000, waitMs + 1000);
    // Filled before the start and captured by value, because the inputs may have changed or gone
    // when the job ends.
    VXTagAccessControl::Owed owed;
    owed.sentAt = sentAt;
    owed.untilMs = sentAt + exchangeMs;
    owed.tag = tagText();
    owed.what = tr_(TagAccess::keyPrefix(m_kind));
    // A write names its data as well, so a late message says what was to be written.
    if (m_data)
        owed.what += QLatin1Char(' ') + m_data->hexText();
    owed.lockActionText = m_lockActionText;
    // The first function does the exchange and captures plain values, not the form. The second
    // receives the result and settles the account with the control before it looks at the form.
    const bool started = VXRfidCommandControl::run(
        this,
        [text, payload, waitMs, exchangeMs](VXDeviceCommandPtr command) {
            // An answer after the wait is still this command's: the studio shows it, and
            // the next command does not take it for its own.
            if (command && command->connector())
                command->connector()->watchLateReplies(text.mid(1));
            const VXRfidCommandControl::Reply reply =
                VXRfidCommandControl::exchange(command, text, payload, waitMs, exchangeMs);
            // The flags travel as the texts "1" and "0", and the completion compares them with
            // "1".
            return VXJobResult{{QStringLiteral("result"), reply.value},
                               {QStringLiteral("ack"), reply.ack ? "1" : "0"},
                               {QStringLiteral("answered"), reply.answered ? "1" : "0"}};
        },
        [self, waitMs, owed, control = m_control](const VXJobResult &result) {
            // Owed to the control: an answer after the dialog closed is still told. One that
            // was answered ends what earlier commands still owed.
            if (control && result.value(QStringLiteral("answered")) != "1")
                control->owe(owed);
            else if (control)
                control->answered(owed.sentAt);
            if (!self)
                return;
            // Must come before showReply(), whose box blocks until it is closed: the progress
            // would go on running behind it.
            self->setRunning(false);
            if (result.value(QStringLiteral("answered")) != "1") {
                self->m_late->setText(tr_("#ID_TAG_LATE_WAITING").arg((qMax(waitMs, 0) + 999) / 1000));
                self->m_late->show();
            }
            self->showReply(result.value(QStringLiteral("ack")) == "1",
                            QString::fromUtf8(result.value(QStringLiteral("result"))),
                            result.value(QStringLiteral("answered")) == "1", waitMs);
        },
        false);
    // If the job was not started, the waiting state set above has to be undone here.
    if (!started && self)
        setRunning(false);
}

// An answered command gets a simple message box. For an unanswered one the box is built here, so
// that showLateAnswer() can reach it while it is open.
void VXTagAccessForm::showReply(bool ack, const QString &reply, bool answered, int waitMs)
{
    const QString text = replyText(ack, reply, answered, waitMs);
    if (answered) {
        WMessageBox::showPlainMessage(tr_("#IDS_Tips"), text, tr_("#IDS_MessageBox_OK"), 350);
        return;
    }
    // Kept while open: an answer that comes meanwhile is added to it.
    WMessageBox box;
    box.setFixedWidth(350);
    box.setTitle(tr_("#IDS_Tips"));
    box.messageLabel()->setText(WMessageBox::messageMarkup(text, true));
    box.setButtons(tr_("#IDS_MessageBox_OK"));
    // Set before exec(), which does not return until the box closes; a late answer can arrive
    // during that time.
    m_noAnswerBox = &box;
    m_noAnswerText = text;
    box.exec();
}

// Does more than compose text: a successful read is added to the result list and a successful lock
// updates the noted locks. It must therefore run once per reply.
QString VXTagAccessForm::replyText(bool ack, const QString &reply, bool answered, int waitMs)
{
    const bool ok = ack && !reply.isEmpty() && TagAccess::succeeded(reply);
    if (ok && m_result)
        m_result->append(TagAccess::readData(reply));
    // Called for any successful lock action, since unlocking has to remove an earlier note.
    if (ok && m_kind == TagAccess::Lock)
        notePermanentLock();
    // A command without a memory key gives an empty one here. That never matches, because
    // notePermanentLock() does not store empty keys.
    const QString locked = TagAccess::lockedCauseKey(!TagAccess::isZeroPassword(m_sentFields.password),
                                                     permanentLocks().contains(TagAccess::memoryKey(m_kind, m_sentFields)));
    return resultText(m_kind, ack, reply, answered, waitMs, m_lockActionText, locked);
}

// Needs no form, so the control can use it after the dialog has closed. It tells three outcomes
// apart: success, silence and refusal. An acknowledged refusal with code 4 takes the caller's more
// exact cause if there is one; a positive code without a known cause is shown as a number.
QString VXTagAccessForm::resultText(TagAccess::Kind kind, bool ack, const QString &reply, bool answered, int waitMs,
                                    const QString &lockActionText, const QString &lockedCause)
{
    const QString prefix = TagAccess::keyPrefix(kind);
    const bool ok = ack && !reply.isEmpty() && TagAccess::succeeded(reply);
    QString text;
    if (ok) {
        text = tr_(prefix + QStringLiteral("_OK"));
        if (kind == TagAccess::Lock)
            text = lockActionText + text;
    } else if (!answered) {
        // Silence is not a refusal: the tag may have been changed all the same.
        text = tr_("#ID_TAG_NO_ANSWER").arg((qMax(waitMs, 0) + 999) / 1000);
    } else {
        text = tr_(prefix + QStringLiteral("_ERROR"));
        const int code = TagAccess::resultCode(reply);
        // Without an acknowledgement the code is not used for the cause; the command as a whole
        // counts as refused.
        QString cause = !ack ? QStringLiteral("#ID_TAG_CAUSE_REFUSED") : TagAccess::causeKey(code);
        if (ack && code == 4 && !lockedCause.isEmpty())
            cause = lockedCause;
        if (!cause.isEmpty())
            text += QLatin1Char('\n') + tr_(cause);
        else if (TagAccess::resultCode(reply) > 0)
            text += QLatin1Char('\n') + tr_("#ID_TAG_CAUSE_CODE").arg(TagAccess::resultCode(reply));
    }
    return text;
}

void VXTagAccessForm::showLateAnswer(qint64 seconds, bool ack, const QByteArray &value, const QString &lockActionText)
{
    // In place of the "no answer": what the reader did after all.
    const QString reply = QString::fromUtf8(value);
    // m_result exists in the read form alone, so late data is listed there and the other kinds
    // just get the text.
    if (ack && !reply.isEmpty() && TagAccess::succeeded(reply) && m_result)
        m_result->append(TagAccess::readData(reply));
    m_late->setText(tr_("#ID_TAG_LATE_ANSWER").arg(seconds).arg(resultText(m_kind, ack, reply, true, 0, lockActionText)));
    m_late->show();
    if (m_noAnswerBox) {
        // Starts again from the saved first text, so a second late answer replaces the earlier one
        // instead of piling up below it.
        m_noAnswerBox->messageLabel()->setText(
            WMessageBox::messageMarkup(m_noAnswerText + QStringLiteral("\n\n") + m_late->text(), true));
        // The box's own size hint is fixed: it grows by what the longer text needs.
        QLabel *label = m_noAnswerBox->messageLabel();
        // The missing height is what the text needs at the present width less what the label has.
        // A label of 40 that needs 70 makes the box 30 taller; the box never shrinks.
        const int more = label->heightForWidth(label->width()) - label->height();
        if (more > 0)
            m_noAnswerBox->resize(m_noAnswerBox->width(), m_noAnswerBox->height() + more);
    }
}

// The memories this studio locked for ever, kept on the reader's connector for as long as it is
// edited: a later refusal of that memory names the permanent lock.
static const char kPermanentLocks[] = "vxPermanentTagLocks";

// Without a connector the list is empty, which callers read as no known permanent lock.
QStringList VXTagAccessForm::permanentLocks() const
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    VXDeviceConnector *connector = command ? command->connector().data() : nullptr;
    return connector ? connector->property(kPermanentLocks).toStringList() : QStringList();
}

void VXTagAccessForm::notePermanentLock()
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    VXDeviceConnector *connector = command ? command->connector().data() : nullptr;
    // Uses the fields that were sent, not the present inputs, so the note belongs to the tag that
    // was locked.
    const QString key = TagAccess::memoryKey(m_kind, m_sentFields);
    if (!connector || key.isEmpty())
        return;
    QStringList locks = connector->property(kPermanentLocks).toStringList();
    // Removing the key first avoids duplicates and also clears the note when the new action is
    // something other than a permanent lock.
    locks.removeAll(key);
    // Action 2 is the permanent lock. Action 3, unlocking for ever, leaves no note because the
    // memory stays writable.
    if (m_sentFields.y == 2)
        locks.append(key);
    // The list is a copy of the property, so it has to be stored again for the change to last.
    connector->setProperty(kPermanentLocks, locks);
}
