/*
 * Offers a command field and a log for talking to a device directly. OnBtnSendClicked() tidies the
 * text, updates the history, builds the bytes, logs them and queues them; the reply comes back to
 * handleAnswer(), and barcodes arrive by signal. Records keep the raw bytes, and recordLine()
 * turns them into text, so rebuildView() can redraw the log whenever a display option changes. The
 * history is kept newest first, both in m_history and in the drop-down list, and the two must
 * change together. The masking functions serve both the log and the history.
 */
#include "sendcmddlg.h"

#include "lazyplaintextedit.h"
#include "mainframe.h"
#include "mainwindowlogging.h"
#include "vxconfig.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamparser.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxi18nutil.h"
#include "vxresultrecords.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
const QByteArray kLoginCmd = QByteArrayLiteral("USRLGI");
// The RFID tag commands: their parameter string starts with the tag's password (hex digits).
const char *const kTagCmds[] = {"URFTKL", "URFTLK", "URFTRD", "URFTWR"};
// Asterisks are not hex digits, so text already masked passes through maskTagPasswords()
// unchanged.
const QByteArray kMaskedPassword = QByteArrayLiteral("********");

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isFramed(const QByteArray &b)
{
    // Six bytes of head and the closing 0x03 make 7 the least size. recordLine() relies on this
    // when it cuts exactly these bytes off.
    if (b.size() < 7 || !b.endsWith('\x03'))
        return false;
    // The literals are split after \x01 because a hex escape takes every hex digit that follows;
    // written in one piece, the zeros would become part of the escape.
    const bool shortHead = (b.startsWith("\x7e\x01" "0000") || b.startsWith("\x02\x01" "0000"));
    const bool lengthHead = (b.startsWith("\x7e\x07") || b.startsWith("\x02\x07"));
    return shortHead || lengthHead;
}
} // namespace

// ---- command field ------------------------------------------------------------------

CmdHexLineEdit::CmdHexLineEdit(QWidget *parent)
    : LineEditEx(parent)
{
}

// Completes an odd number of digits so that they form whole bytes. "ABC" becomes "AB0C" and "1 2
// 3" becomes "1 2 03": the last digit is read as a byte of its own. Blanks are not counted.
QString CmdHexLineEdit::padOddHex(const QString &text)
{
    QString stripped = text;
    stripped.remove(QRegularExpression(QStringLiteral("\\s")));
    if (stripped.size() % 2 == 0 || text.isEmpty())
        return text;
    // The "0" goes before the last digit of the text as typed (blanks kept).
    int last = text.size() - 1;
    while (last >= 0 && text.at(last).isSpace())
        --last;
    if (last < 0)
        return text;
    QString out = text;
    out.insert(last, QLatin1Char('0'));
    return out;
}

void CmdHexLineEdit::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    // Qt's key codes from 0x20 to 0x7e match printable ASCII, and only these keys are inserted by
    // hand. Control combinations, paste and keys without text go to the base class.
    if (key >= 0x20 && key <= 0x7e && !(e->modifiers() & Qt::ControlModifier)
        && !e->matches(QKeySequence::Paste) && !e->text().isEmpty()) {
        QString all = text();
        int pos = cursorPosition();
        // The typed key replaces the selection. With "cd" selected in "abcdef" and the cursor
        // behind it at 4, the position goes back to 2; a cursor at the start of the selection
        // already stands right.
        if (hasSelectedText()) {
            const int start = selectionStart();
            const int len = selectedText().size();
            all.remove(start, len);
            if (start != pos)
                pos -= len;
        }
        const QString typed = e->text();
        if (m_mode == QLatin1String("0"))
            qCDebug(lcMainWindow) << "cursorPos=" << pos << "key len=" << typed.size();
        all.insert(pos, typed);
        // setText() does not refuse invalid text, so the validator is asked here and a rejected
        // key changes nothing. It works on a copy, as validate() may alter its arguments.
        if (const QValidator *v = validator()) {
            int p = pos + typed.size();
            QString probe = all;
            if (v->validate(probe, p) == QValidator::Invalid)
                return;
        }
        setText(all);
        // setText() leaves the cursor at the end, so it is moved back behind the typed text.
        // Signals are blocked for this move only, and the former state is put back afterwards.
        const bool blocked = blockSignals(true);
        setCursorPosition(pos + typed.size());
        blockSignals(blocked);
        return;
    }
    LineEditEx::keyPressEvent(e);
}

void CmdHexLineEdit::focusOutEvent(QFocusEvent *e)
{
    LineEditEx::focusOutEvent(e);
    // Pads only in hex mode, and only with the local setting "cmdInputType" at "0". The text is
    // set again only if padding changed it.
    if (m_mode == QLatin1String("1") && VXSettings::localSetting(QStringLiteral("cmdInputType")) == QLatin1String("0")) {
        const QString padded = padOddHex(text());
        if (padded != text())
            setText(padded);
    }
}

// ---- log lines ------------------------------------------------------------------------

QByteArray SendCmdDlg::maskCredentials(const QByteArray &bytes)
{
    return maskTagPasswords(maskLogins(bytes));
}

// Replaces what follows each login command with "***", up to a ";", 0x03, line break or the end:
// "USRLGIabc;X1" becomes "USRLGI***;X1". The mark has a fixed length, so it does not tell how long
// the value was.
QByteArray SendCmdDlg::maskLogins(const QByteArray &bytes)
{
    int at = bytes.indexOf(kLoginCmd);
    if (at < 0)
        return bytes;
    QByteArray out;
    int from = 0;
    while (at >= 0) {
        const int valueStart = at + kLoginCmd.size();
        int end = valueStart;
        while (end < bytes.size() && bytes.at(end) != ';' && bytes.at(end) != '\x03'
               && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        out += bytes.mid(from, valueStart - from);
        // A login command without a value gets no mark, which would suggest that one had been
        // sent.
        if (end > valueStart)
            out += "***";
        // The search goes on behind the value, so several logins in one message are all handled.
        from = end;
        at = bytes.indexOf(kLoginCmd, end);
    }
    out += bytes.mid(from);
    return out;
}

QByteArray SendCmdDlg::maskTagPasswords(const QByteArray &bytes)
{
    // Every tag command name (any case) followed by hex digits: the digits are its password.
    // A zero password is no secret and stays readable.
    QByteArray out;
    // Serves only for comparing names. Upper-casing keeps the byte count, so an index found here
    // fits the original bytes, which are what gets copied.
    const QByteArray upper = bytes.toUpper();
    int from = 0;
    int i = 0;
    while (i < bytes.size()) {
        int nameEnd = -1;
        for (const char *name : kTagCmds)
            if (upper.mid(i, 6) == name) {
                nameEnd = i + 6;
                break;
            }
        if (nameEnd < 0) {
            ++i;
            continue;
        }
        int end = nameEnd;
        while (end < bytes.size() && isHexDigit(bytes.at(end)))
            ++end;
        const QByteArray digits = bytes.mid(nameEnd, end - nameEnd);
        // "URFTRD0012AB34;" becomes "URFTRD********;", while "URFTRD00000000" stays as it is. The
        // whole run of hex digits is replaced, including any that follow the password without a
        // separator.
        if (!digits.isEmpty() && digits.count('0') != digits.size()) {
            out += bytes.mid(from, nameEnd - from);
            out += kMaskedPassword;
            from = end;
        }
        // Continues behind the digits. The end is at least six bytes past i, so the loop always
        // advances.
        i = end;
    }
    out += bytes.mid(from);
    return out;
}

// Detects by masking and comparing, so this test and the masking cannot disagree; a password of
// zeros therefore counts as none.
bool SendCmdDlg::holdsTagPassword(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return maskTagPasswords(bytes) != bytes;
}

// Looks for the login command alone, anywhere and in any case. Tag passwords are the business of
// holdsTagPassword().
bool SendCmdDlg::holdsCredentials(const QString &text)
{
    return text.contains(QLatin1String(kLoginCmd), Qt::CaseInsensitive);
}

// Turns a record into its line without changing the record. Type 1 is a request, 2 an answer and
// -1 a barcode; with tags shown, everything but a request is labelled a response.
QString SendCmdDlg::recordLine(const CmdLogRecord &record, const CmdLineOptions &options)
{
    QByteArray bytes = record.wire;
    // Cuts the six head bytes and the closing byte: a frame of 12 bytes leaves 5. Barcode data is
    // exempt, as it is not a frame even if it should look like one.
    if (!options.showHeadTail && record.type != -1 && isFramed(bytes)) {
        bytes = bytes.mid(6, bytes.size() - 7);
        if (bytes.startsWith('@'))
            bytes.remove(0, 1);
    }
    // Masked as bytes, before any conversion, so that the hex display shows the masked form too.
    if (record.type == 1)
        bytes = maskCredentials(bytes);
    QString text;
    // The hex display takes precedence over the other forms, for every type of record.
    if (options.hexDisplay)
        text = VXUIHelper::bytesToDisplayText(bytes, 3).toUpper();
    else if (record.type == -1)
        text = VXUIHelper::bytesToDecodedText(bytes, false);
    else if (options.hexInput)
        text = VXUIHelper::bytesToDecodedText(bytes, true);
    else
        text = VXUIHelper::bytesToEscapedText(bytes, true);
    if (options.showTags)
        text.prepend(record.type == 1 ? QStringLiteral("Request: ") : QStringLiteral("Response: "));
    return text;
}

// Leaves a mark on the application object, which outlasts the dialog. The word counts anywhere in
// the command and in any case.
void SendCmdDlg::noteSentCommand(const QString &command)
{
    if (command.toUpper().contains(QLatin1String("REBOOT")))
        qApp->setProperty("SendRebootCmd", 1);
}

// ---- dialog -----------------------------------------------------------------------------

SendCmdDlg::SendCmdDlg(QWidget *parent)
    : WDialogEx(parent), m_ownPort(true)
{
    // initUi() reads m_ownPort for the width and the port panel, which is why the flag is set in
    // the initializer list.
    initUi();
}

SendCmdDlg::SendCmdDlg(QPointer<VXDeviceConnector> connector, QWidget *parent)
    : WDialogEx(parent), m_connector(connector)
{
    // The dialog deletes itself on closing, so it must be created with new. Callbacks that may
    // come later hold it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    initUi();
    if (m_connector)
        connect(m_connector.data(), &VXDeviceConnector::batBarcodeReceived, this,
                &SendCmdDlg::onBarcodesReceived);
}

SendCmdDlg::~SendCmdDlg()
{
    qCDebug(lcMainWindow) << "SendCmdDlg::~SendCmdDlg()...";
    saveHistoryCmds();
    // Needs the connector, so it comes before dropPortConnector().
    restoreLearnTimeout();
    if (m_ownPort)
        dropPortConnector(true);
}

void SendCmdDlg::initUi()
{
    initLayout();
    setObjectName(QStringLiteral("SendCmdDlg"));
    setModal(true);
    setTitle(tr_("#IDS_CmdInteraction"));
    // The port panel takes 300 px of the width; the two check-box rows keep theirs.
    setMinimumSize(m_ownPort ? 1120 : 900, 600);
    resize(MainFrame::fitToScreen(QSize(1200, 720), 0, 0));
    setMinMaxButtonsEnabled(false, true);
    m_historyPath = QStringLiteral("%1/history.cache").arg(VXConfig::instance()->dataSubDir(QString()));
    // Read before the command box exists; the entries are put into the box further down.
    loadHistoryCmds();

    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("font-size:14px; color:#000000;"));
    auto *outer = new QHBoxLayout(main);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (m_ownPort)
        outer->addWidget(buildPortPanel());

    auto *right = new QWidget;
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    rightLay->setSpacing(0);
    outer->addWidget(right, 1);

    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("widgetTop"));
    top->setFixedHeight(80);
    top->setStyleSheet(QStringLiteral(".QWidget{background-color:rgba(240,240,240,230);}"));
    auto *topLay = new QVBoxLayout(top);
    topLay->setContentsMargins(12, 5, 12, 5);
    topLay->setSpacing(5);

    auto *row1 = new QHBoxLayout;
    row1->setSpacing(15);
    auto *cmdLabel = new QLabel(tr_("#IDS_Cmd") + QLatin1Char(':'));
    VXUIHelper::setFixedWidthByText(cmdLabel, cmdLabel->text(), cmdLabel->font(), 4, 0);
    m_cmdBox = new ComboBoxEx;
    m_cmdBox->setObjectName(QStringLiteral("comboCmd"));
    m_cmdBox->setEditable(true);
    m_cmdBox->setStyleSheet(QStringLiteral("padding-top:0px;"));
    m_cmdBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The box must not add typed text by itself: OnBtnSendClicked() decides what enters the
    // history and in which form.
    m_cmdBox->setInsertPolicy(QComboBox::NoInsert);
    m_cmdEdit = new CmdHexLineEdit;
    m_cmdEdit->setStyleSheet(QStringLiteral("border:none;"));
    m_cmdEdit->setFixedHeight(30);
    m_cmdEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Text from an input method would not arrive as key presses and would bypass keyPressEvent()
    // with its check.
    m_cmdEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_cmdEdit->setInputMode(QStringLiteral("0"));
    m_cmdBox->setLineEdit(m_cmdEdit);
    m_cmdBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (m_cmdBox->completer())
        m_cmdBox->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // Both the field and the box are watched, because either of them can be the one that receives
    // the key.
    m_cmdEdit->installEventFilter(this);
    m_cmdBox->installEventFilter(this);

    m_chkPacket = new QCheckBox(tr_("#IDS_DataPacket"));
    m_chkPacket->setChecked(true);
    m_chkHexSend = new QCheckBox(tr_("#IDS_HexSend"));
    m_btnSend = new QPushButton(tr_("#IDS_Send"));
    m_btnSend->setObjectName(QStringLiteral("btnSend"));
    m_btnSend->setFixedSize(65, 32);
    m_btnSend->setStyleSheet(VXStyle::qssPrimaryButton);
    row1->addWidget(cmdLabel);
    row1->addWidget(m_cmdBox, 1);
    row1->addWidget(m_chkPacket);
    row1->addWidget(m_chkHexSend);
    row1->addWidget(m_btnSend);

    auto *row2 = new QHBoxLayout;
    row2->setSpacing(MainFrame::isScreenLargerThan(1400, 900) ? 60 : 10);
    m_chkTags = new QCheckBox(tr_("#IDS_DisplayReqRspTags"));
    m_chkHeadTail = new QCheckBox(tr_("#IDS_DisplayHeadAndTail"));
    m_chkHexDisplay = new QCheckBox(tr_("#IDS_HexDisplay"));
    row2->addWidget(m_chkTags);
    row2->addWidget(m_chkHeadTail);
    row2->addWidget(m_chkHexDisplay);
    row2->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    m_btnClear = new QPushButton(tr_("#IDS_Clear"));
    m_btnSave = new QPushButton(tr_("#IDS_Save"));
    for (QPushButton *b : {m_btnClear, m_btnSave}) {
        b->setFixedSize(65, 28);
        b->setStyleSheet(VXStyle::qssHoverOutlineButton);
        buttons->addWidget(b);
    }
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    row2->addLayout(buttons);
    topLay->addLayout(row1);
    topLay->addLayout(row2);
    // Gathered in one list so that setCliMode() can hide them together. They take no focus, so a
    // click on one leaves the cursor in the command field.
    m_modeBoxes = {m_chkPacket, m_chkHexSend, m_chkTags, m_chkHeadTail, m_chkHexDisplay};
    for (QCheckBox *c : qAsConst(m_modeBoxes))
        c->setFocusPolicy(Qt::NoFocus);

    auto *logArea = new QWidget;
    logArea->setStyleSheet(QStringLiteral(".QWidget{background-color:rgba(240,240,240,230);}"));
    auto *logLay = new QVBoxLayout(logArea);
    logLay->setContentsMargins(12, 0, 12, 12);
    m_log = new LazyPlainTextEdit;
    m_log->setObjectName(QStringLiteral("textLog"));
    m_log->setFrameShape(QFrame::NoFrame);
    m_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_log->setWordWrapMode(QTextOption::WrapAnywhere);
    // The log is only ever written by the program, so an undo history would cost memory for
    // nothing.
    m_log->setUndoRedoEnabled(false);
    logLay->addWidget(m_log);

    rightLay->addWidget(top);
    rightLay->addWidget(logArea, 1);

    // The history is newest first, so index 0 of the box is the latest command, as recallHistory()
    // expects.
    for (const QString &h : qAsConst(m_history))
        m_cmdBox->addItem(h);
    m_cmdEdit->selectAll();
    m_cmdBox->setFocus();

    connect(m_btnSend, &QPushButton::clicked, this, &SendCmdDlg::OnBtnSendClicked);
    // The boxes are connected through clicked, which reports the user's clicks and not a
    // setChecked() from the program.
    connect(m_chkHexSend, &QCheckBox::clicked, this, &SendCmdDlg::changeInputType);
    connect(m_chkPacket, &QCheckBox::clicked, this, [this](bool on) { m_packetMode = on; });
    connect(m_chkTags, &QCheckBox::clicked, this, [this](bool on) {
        m_showTags = on;
        rebuildView();
    });
    connect(m_chkHeadTail, &QCheckBox::clicked, this, [this](bool on) {
        m_showHeadTail = on;
        rebuildView();
    });
    connect(m_chkHexDisplay, &QCheckBox::clicked, this, [this](bool on) {
        m_hexDisplay = on;
        // Hex output has blanks between the bytes, and wrapping at words keeps a pair of digits
        // together. Plain text may have no blank at all and is broken anywhere.
        m_log->setWordWrapMode(on ? QTextOption::WordWrap : QTextOption::WrapAnywhere);
        rebuildView();
    });
    connect(m_btnClear, &QPushButton::clicked, this, &SendCmdDlg::clearLog);
    connect(m_btnSave, &QPushButton::clicked, this, &SendCmdDlg::saveLog);

    if (m_ownPort)
        setPortControls(false);
}

bool SendCmdDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_cmdEdit || watched == m_cmdBox) {
                // Goes through the button, so a disabled Send button also stops the Return key.
                // The event ends here and does not reach the dialog.
                m_btnSend->click();
                return true;
            }
            if (qobject_cast<QComboBox *>(watched))
                return true;
        }
        // The box holds the focus the window gives; its own Up/Down would step the list the
        // other way round, from no entry to the newest on Down.
        if ((watched == m_cmdEdit || watched == m_cmdBox) && (key == Qt::Key_Up || key == Qt::Key_Down)
            && !(static_cast<QKeyEvent *>(event)->modifiers() & Qt::AltModifier)) {
            // Up means +1, towards older entries. With Alt held the key is passed on, so Alt+Down
            // still opens the drop-down list.
            recallHistory(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return WDialogEx::eventFilter(watched, event);
}

// Index -1 stands for the empty field. With three entries, Up goes from -1 to 0, 1, 2 and stays
// there, and Down from 0 returns to -1; with no entries the index stays at -1.
void SendCmdDlg::recallHistory(int step)
{
    // The drop-down lists the history newest first: Up goes to older entries, Down back
    // to newer ones and past the newest to an empty field.
    const int at = qBound(-1, m_cmdBox->currentIndex() + step, m_cmdBox->count() - 1);
    m_cmdBox->setCurrentIndex(at);
    // When the index was -1 already, setCurrentIndex() changes nothing, so typed text has to be
    // cleared explicitly.
    if (at < 0)
        m_cmdEdit->clear();
    else
        m_cmdEdit->end(false);
}

// Converts the field's content along with the mode: "AB" becomes the digits of 41 42, and
// switching back gives "AB" again.
void SendCmdDlg::changeInputType(bool hexSend)
{
    m_hexSend = hexSend;
    const QString current = m_cmdEdit->text();
    if (hexSend) {
        m_cmdEdit->setInputMode(QStringLiteral("1"));
        m_cmdEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("([0-9a-fA-F ])*")), m_cmdEdit));
        m_cmdEdit->setText(VXUIHelper::removeNonHexChars(QString::fromLatin1(current.toUtf8().toHex())));
    } else {
        m_cmdEdit->setInputMode(QStringLiteral("0"));
        // setValidator() does not delete the previous validator, so it is fetched first and
        // deleted once the field no longer uses it.
        const QValidator *old = m_cmdEdit->validator();
        m_cmdEdit->setValidator(nullptr);
        delete old;
        QString digits = current;
        // Zero bytes are dropped, as they would turn into null characters in the text: "41 00 42"
        // comes back as "AB".
        digits.remove(QStringLiteral("00 ")).remove(QStringLiteral(" 00")).remove(QLatin1Char(' '));
        // A lone last digit gets its zero behind it, unlike in padOddHex(): "414" is read as 41
        // 40, which gives "A@".
        if (digits.size() % 2)
            digits += QLatin1Char('0');
        m_cmdEdit->setText(QString::fromUtf8(QByteArray::fromHex(digits.toLatin1())));
    }
}

CmdLineOptions SendCmdDlg::lineOptions() const
{
    CmdLineOptions o;
    o.showTags = m_showTags;
    o.showHeadTail = m_showHeadTail;
    o.hexDisplay = m_hexDisplay;
    o.hexInput = m_hexSend;
    return o;
}

void SendCmdDlg::addRecord(const CmdLogRecord &record)
{
    // Drops the oldest records to keep the list bounded. Their lines stay visible until
    // rebuildView() next writes the log from the records.
    while (m_records.size() >= MaxRecords)
        m_records.removeFirst();
    m_records.append(record);
    // A burst of pushed records reaches the view as one insertion, which lays out only what
    // is shown instead of every line, and scrolls to its end once.
    m_pendingLines.append(recordLine(record, lineOptions()));
    // The flag allows one timer at a time: records added before it fires only join the pending
    // lines. The timer is bound to the dialog and does not fire once that is destroyed.
    if (!m_scrollPending) {
        m_scrollPending = true;
        QTimer::singleShot(0, this, [this] {
            m_scrollPending = false;
            showPendingLines();
            m_log->moveCursor(QTextCursor::End);
        });
    }
}

void SendCmdDlg::showPendingLines() const
{
    if (m_pendingLines.isEmpty())
        return;
    QStringList lines;
    // Swapped out first, so the pending list is already empty when the view is changed.
    lines.swap(m_pendingLines);
    m_log->appendLines(lines);
}

// Flushes the pending lines first, so that whoever reads the view finds the complete log.
LazyPlainTextEdit *SendCmdDlg::logView() const
{
    showPendingLines();
    return m_log;
}

void SendCmdDlg::rebuildView()
{
    // Every record is written again below, the ones not yet shown with them.
    m_pendingLines.clear();
    m_log->clearAll();
    // Read once, so all lines are written with the same options.
    const CmdLineOptions o = lineOptions();
    for (const CmdLogRecord &r : qAsConst(m_records))
        m_log->appendText(recordLine(r, o), -1);
    m_log->moveCursor(QTextCursor::End);
}

void SendCmdDlg::clearLog()
{
    m_records.clear();
    // Lines still waiting are dropped as well; otherwise the timer would put them into the log
    // just cleared.
    m_pendingLines.clear();
    m_log->clearAll();
}

// Sends what is in the command field. The history and the debug log get a masked form or none,
// while the device gets the text as typed.
void SendCmdDlg::OnBtnSendClicked()
{
    if (!m_connector)
        return;
    QString text = m_cmdBox->currentText().trimmed();
    // Brings the digits into pairs: "1 23" is joined to "123", completed to "1230" and written as
    // "12 30".
    if (m_hexSend) {
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        if (text.size() % 2)
            text += QLatin1Char('0');
        QStringList pairs;
        for (int i = 0; i < text.size(); i += 2)
            pairs.append(text.mid(i, 2));
        text = pairs.join(QLatin1Char(' '));
    }
    if (text.simplified().isEmpty()) {
        // The field holds nothing but blanks: they are selected, so that the next key replaces
        // them.
        if (!m_cmdBox->currentText().isEmpty()) {
            m_cmdEdit->selectAll();
            m_cmdEdit->setFocus();
        }
        return;
    }
    // Hex input is decoded for the check, because "55 53 52 4C 47 49" is the login command as
    // well. A tag password typed in hex makes the whole command secret, since masking looks for
    // the command name in plain letters.
    const QString sentText = m_hexSend ? QString::fromLatin1(VXUIHelper::textToBytesByMode(text, 3)) : QString();
    const bool secret = holdsCredentials(text) || (m_hexSend && (holdsCredentials(sentText) || holdsTagPassword(sentText)));
    // Login commands carry a password: they never enter the history or the debug log. A tag
    // command typed as text enters both with its password masked.
    const QString kept = QString::fromUtf8(maskTagPasswords(text.toUtf8()));
    if (!secret) {
        if (m_history.size() >= MaxHistory) {
            // The last entry is the oldest. It leaves the box as well, to keep list and box alike.
            const int dropped = m_cmdBox->findText(m_history.takeLast(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (dropped >= 0)
                m_cmdBox->removeItem(dropped);
        }
        // A repeated command moves to the top and is not listed twice: with C, B, A in the list,
        // sending A gives A, C, B.
        const int old = m_history.indexOf(kept);
        if (old >= 0)
            m_history.removeAt(old);
        const int item = m_cmdBox->findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            m_cmdBox->removeItem(item);
        m_history.prepend(kept);
        m_cmdBox->insertItem(0, kept);
        m_cmdBox->setCurrentIndex(0);
        qCDebug(lcMainWindow) << "text=" << kept << "lsHistoryCmds=" << m_history;
    } else {
        qCDebug(lcMainWindow) << "text=" << QString::fromLatin1(kLoginCmd) << "length"
                              << text.size();
    }
    // A sent command leaves the field: the next one is typed afresh, not appended to it;
    // Up and Down bring the history back.
    m_cmdBox->setCurrentIndex(-1);
    m_cmdEdit->clear();

    // A command line goes out without framing and without the time-out handling below.
    if (m_cliMode) {
        sendCliLine(text);
        return;
    }
    const bool learn = text == QLatin1String("ATLSTA");
    if (learn) {
        // Only the first raise keeps the value to go back to.
        const int previous = m_connector->setTimeOut7E01(LearnTimeoutMs);
        // A saved value of 0 means that there is nothing to go back to. On a second ATLSTA in a
        // row the previous value is LearnTimeoutMs itself, which must not replace the real one.
        if (m_savedTimeout7E01 == 0 && previous > 0 && previous != LearnTimeoutMs)
            m_savedTimeout7E01 = previous;
    } else {
        // Any command other than ATLSTA ends the raised time-out before it is sent.
        restoreLearnTimeout();
    }

    CmdLogRecord record;
    record.type = 1;
    record.typed = m_hexSend ? VXUIHelper::textToBytesByMode(text, 3) : text.toUtf8();
    record.wire = record.typed;
    if (m_packetMode) {
        // A payload starting with neither "@" nor "#" gets an "@": "ABC" is framed as "@ABC". With
        // packet mode off the bytes go out exactly as typed.
        QByteArray payload = record.typed;
        if (!payload.startsWith('@') && !payload.startsWith('#'))
            payload.prepend('@');
        record.wire = VXMakeDataStreamCmd(payload, DataProtocolShort, true);
    }
    // Logged before it is queued, so the request stands above its answer. It appears even if the
    // connector has no command to send it with.
    addRecord(record);
    noteSentCommand(text);

    QPointer<VXDeviceCommand> command = m_connector->command();
    if (!command)
        return;
    if (learn) {
        // The learning run answers late: the request waits as long as the raised time-out.
        const QByteArray frame = record.wire;
        QPointer<SendCmdDlg> self(this);
        // The first function works only on the copied frame and the model it is given. The second
        // one touches the dialog, and only if it still exists.
        command->queue().processAsync(
            [frame](VXDeviceCommandPtr model) {
                VXJobResult result;
                QPointer<VXDeviceConnector> c = model ? model->connector() : nullptr;
                QByteArray reply;
                const bool ok = c && c->sendBinary(frame, reply, nullptr, LearnTimeoutMs);
                // The result maps names to byte arrays, so success travels as "1" or "0".
                result.insert(QStringLiteral("ok"), ok ? "1" : "0");
                result.insert(QStringLiteral("reply"), reply);
                return result;
            },
            [self, text](VXDeviceCommandPtr, VXJobResult result) {
                if (self)
                    self->handleAnswer(result.value(QStringLiteral("ok")) == "1",
                                       result.value(QStringLiteral("reply")), text);
            });
        return;
    }
    // The dialog may be closed before the answer: then nothing is logged.
    QPointer<SendCmdDlg> self(this);
    // The typed text goes along because handleAnswer() must know which command the reply belongs
    // to.
    command->queue().queueQueryWithCallback(record.wire, 2, [self, text](bool ok, const QByteArray &reply) {
        if (self)
            self->handleAnswer(ok, reply, text);
    });
}

// Can be called at any time and repeatedly: after the first call the saved value is 0, and further
// calls do nothing.
void SendCmdDlg::restoreLearnTimeout()
{
    if (m_savedTimeout7E01 != 0 && m_connector)
        m_connector->setTimeOut7E01(m_savedTimeout7E01);
    m_savedTimeout7E01 = 0;
}

void SendCmdDlg::sendCliLine(const QString &text)
{
    const QString line = text + QLatin1Char('\r');
    // The mode ends here already, but the line itself is still sent below, with the carriage
    // return that closes each command line.
    if (text == QLatin1String("exit"))
        setCliMode(false);
    CmdLogRecord record;
    record.type = 1;
    record.wire = line.toUtf8();
    addRecord(record);
    // No handler is passed, so this call brings no answer to the log.
    if (QPointer<VXDeviceCommand> command = m_connector ? m_connector->command() : nullptr)
        command->queue().queueQuery(record.wire, _struResultUserDatas(), 0);
}

void SendCmdDlg::setCliMode(bool on)
{
    m_cliMode = on;
    // The boxes are only hidden. Their flags keep their values and are in force again when the
    // mode ends.
    for (QCheckBox *c : qAsConst(m_modeBoxes))
        c->setVisible(!on);
}

void SendCmdDlg::handleAnswer(bool ok, const QByteArray &reply, const QString &text)
{
    // The mode changes only when the text sent was exactly "CLIENA1" and the reply reports CLIENA
    // as "1"; a refusal leaves the dialog as it was.
    if (!m_cliMode && ok && text == QLatin1String("CLIENA1")) {
        const VXDataStreamParser parser(reply, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_connector.data()));
        const QMap<QString, QByteArray> tags = parser.getTagMap(true);
        if (tags.value(QStringLiteral("CLIENA")) == "1")
            setCliMode(true);
    }
    // A failed request or an empty reply adds no line, so the log then shows the request alone.
    if (ok && !reply.isEmpty()) {
        CmdLogRecord record;
        record.type = 2;
        record.wire = reply;
        addRecord(record);
    }
}

void SendCmdDlg::onBarcodesReceived(QList<STRUCT_BARCODE_INFO> list, bool)
{
    for (const STRUCT_BARCODE_INFO &info : qAsConst(list))
        OnBarcodeReceived(info.baData);
}

void SendCmdDlg::OnBarcodeReceived(QByteArray data)
{
    CmdLogRecord record;
    // Marks device data that answers no request; recordLine() neither cuts nor masks it.
    record.type = -1;
    record.wire = data;
    addRecord(record);
}

// ---- history and log files --------------------------------------------------------------

void SendCmdDlg::loadHistoryCmds()
{
    QFile file(m_historyPath);
    // A file that cannot be opened, as when none has been saved yet, simply means an empty
    // history.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCDebug(lcMainWindow) << "SendCmdDlg::loadHistoryCmds fail!" << file.errorString();
        return;
    }
    // The file is ours and small; anything far beyond eleven long lines is not read.
    const QByteArray bytes = file.read(qint64(MaxHistory + 1) * (MaxHistoryLine + 2) * 4);
    // The file is newest first like the list, so when there are too many lines it is the oldest
    // that are left out.
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (m_history.size() >= MaxHistory)
            break;
        QString entry = line;
        if (entry.endsWith(QLatin1Char('\r')))
            entry.chop(1);
        // Lines that are too long, blank or hold a login are passed over, and they do not count
        // towards the limit.
        if (entry.size() > MaxHistoryLine || entry.simplified().isEmpty() || holdsCredentials(entry))
            continue;
        // A file written before tag passwords were masked loses them at the next save.
        m_history.append(QString::fromUtf8(maskTagPasswords(entry.toUtf8())));
    }
}

void SendCmdDlg::saveHistoryCmds()
{
    // QSaveFile writes to a temporary file and replaces the old history only at commit(), so a
    // failed save leaves the former file intact.
    QSaveFile file(m_historyPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCDebug(lcMainWindow) << "SendCmdDlg::saveHistoryCmds fail!" << file.errorString();
        return;
    }
    // Restricted to the owner before the first line is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream out(&file);
    out.setCodec("UTF-8");
    for (const QString &h : qAsConst(m_history))
        if (!holdsCredentials(h))
            out << QString::fromUtf8(maskTagPasswords(h.toUtf8())) << '\n';
    // The stream has its own buffer, which must reach the file before commit().
    out.flush();
    if (!file.commit())
        qCDebug(lcMainWindow) << "SendCmdDlg::saveHistoryCmds fail!" << file.errorString();
}

void SendCmdDlg::saveLog()
{
    QString folder = VXSettings::instance()->value(QStringLiteral("dir"), QStringLiteral("send_cmd"),
                                                   QString()).toString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QStringList files = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_SaveFile"),
                                                         QStringLiteral("Text (*.txt)"), this, folder);
    // Anything but exactly one chosen file, such as a cancelled dialog, ends here without a
    // message.
    if (files.size() != 1)
        return;
    QString path = files.first();
    // "log" becomes "log.txt", while a name with a suffix of its own is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    MainFrame::showWaitting(tr_("#IDS_FileSaving"), QString());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The wait window has to be closed on this way out too, or it would stay open after the
        // failure.
        MainFrame::closeWaitting();
        MainFrame::toast(tr_("#IDS_SaveFile_Failed"), 3000);
        return;
    }
    // The UTF-8 byte order mark lets editors recognise the encoding.
    file.write("\xEF\xBB\xBF");
    // Taken through logView() so that lines still pending are included. The text is saved as
    // displayed, with the current options and masking.
    file.write(logView()->allText().toUtf8());
    file.close();
    // Asked for only now, because canonicalPath() returns an empty string for a file that does not
    // exist yet.
    VXSettings::instance()->setValue(QStringLiteral("dir"), QFileInfo(path).canonicalPath(),
                                     QStringLiteral("send_cmd"));
    MainFrame::closeWaitting();
    MainFrame::toast(tr_("#IDS_SaveFile_Success"), 3000);
}
