/*
 * Collects result lines, shows them in a read-only text view in batches and, when a log directory
 * is configured, also writes them to a file. addResult queues a line and starts a one-shot timer;
 * flushPending, run by that timer, moves the whole queue into the view, trims old text and reports
 * the number of lines. The log is written straight away in addResult and so does not wait for the
 * timer. The options bar is built on request and its hex box sets the display mode that addResult
 * reads for later lines.
 */
#include "visionresultoutput.h"

#include "pushbuttonex.h"
#include "visionlogging.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextStream>
#include <QVBoxLayout>

using VXText::tr_;

VisionResultOutput::VisionResultOutput(QWidget *parent)
    : QWidget(parent)
{
    initProperty();
}

VisionResultOutput::~VisionResultOutput()
{
    qCDebug(lcVision) << "VisionResultOutput::~VisionResultOutput()...";
    if (m_logFile && m_logFile->isOpen())
        m_logFile->close();
}

void VisionResultOutput::initProperty()
{
    const QString dir = VXSettings::instance()
                            ->value(QStringLiteral("resultoutput_dir"), QStringLiteral("DEBUG"), QString())
                            .toString();
    // With no directory configured m_logFile stays null, and results go to the view alone.
    if (!dir.isEmpty()) {
        m_outputDir = dir;
        if (!VXUIHelper::resourcePath(m_outputDir)) {
            qCDebug(lcVision) << "VisionResultOutput::initProperty...create dirResultOuput fail!" << dir;
            // An empty m_outputDir makes openLogFile return at once.
            m_outputDir.clear();
        } else {
            m_logFile = new QFile(this);
            openLogFile();
        }
    }
    setStyleSheet(QStringLiteral("font-size:14px; color:#000000;"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_textView = new QPlainTextEdit(holder);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setReadOnly(true);
    // Undo history would otherwise hold on to text that has been trimmed away.
    m_textView->setUndoRedoEnabled(false);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFrameShadow(QFrame::Sunken);
    m_textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textView->setWordWrapMode(QTextOption::WrapAnywhere);
    // The document drops its oldest lines past 20000; flushPending limits the characters as well,
    // since a few very long lines would never reach this count.
    m_textView->setMaximumBlockCount(20000);
    m_textView->setStyleSheet(QStringLiteral(
        "QPlainTextEdit{background:#FFFFFF; border-radius:0px; margin: 0px 0px 0px 0px; border:1px solid "
        "rgb(217, 217, 217); font-size:14px; color:#1e1e1e;}"
        "QScrollBar:vertical{background:#FFFFFF; width:6px; border-radius:0px; margin:0px;}"
        "QScrollBar:horizontal{background:#FFFFFF; height:6px; border-radius:0px; margin:0px;}"));
    row->addWidget(m_textView);
    layout->addWidget(holder);
    // One shot per batch: the timer rests until addResult queues the next line.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(FlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &VisionResultOutput::flushPending);
}

void VisionResultOutput::openLogFile()
{
    if (m_outputDir.isEmpty() || !m_logFile)
        return;
    if (m_logFile->isOpen())
        m_logFile->close();
    // A copy is resolved, so m_outputDir keeps the configured value for the next opening.
    QString folder = m_outputDir;
    VXUIHelper::resourcePath(folder, &folder);
    m_logFile->setFileName(QStringLiteral("%1/%2_%3.log")
                               .arg(folder, QStringLiteral("output"),
                                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HH.mm.ss"))));
    // The name is exact to the second; with Append, opening again within that second continues the
    // file instead of emptying it.
    m_logFile->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void VisionResultOutput::addResult(const QByteArray &result)
{
    // The text is formatted on arrival, so a later change of display mode leaves queued and shown
    // lines as they are.
    const QString line = VXUIHelper::bytesToDisplayText(result, m_displayMode);
    QString prefix;
    if (m_showTime)
        prefix = QStringLiteral("[%1] ").arg(VXUIHelper::currentDateTimeText(true, true, true).trimmed());
    m_pending.append({prefix, line});
    // A running timer is not restarted. Otherwise a steady stream of results would keep pushing
    // the flush back and the view would never update.
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
    if (m_logFile && m_logFile->isOpen()) {
        // The stream lives for this one line, and its destructor flushes the line to the file. The
        // log gets the bytes read as UTF-8, whatever the display mode.
        QTextStream stream(m_logFile.data());
        stream.setCodec("UTF-8");
        stream << prefix << QString::fromUtf8(result) << "\n";
    }
}

void VisionResultOutput::flushPending()
{
    if (m_pending.isEmpty())
        return;
    QScrollBar *bar = m_textView->verticalScrollBar();
    // Measured before inserting, because new lines raise the maximum. With a maximum of 100, a
    // value of 96 or more follows the output; a user who has scrolled further up is left there.
    const bool atEnd = bar->value() >= bar->maximum() - 4;
    QTextDocument *doc = m_textView->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // One edit block for the batch lets the view lay out once instead of after each insertion.
    cursor.beginEditBlock();
    QTextCharFormat bold, normal;
    bold.setFontWeight(75);
    normal.setFontWeight(50);
    for (const auto &entry : qAsConst(m_pending)) {
        // The separator goes before a line, not after it, so the view neither starts nor ends with
        // a blank line.
        if (!doc->isEmpty())
            cursor.insertBlock();
        if (!entry.first.isEmpty())
            cursor.insertText(entry.first, bold);
        cursor.insertText(entry.second, normal);
    }
    cursor.endEditBlock();
    const int lines = m_pending.size();
    m_pending.clear();
    // Two limits are used so that a full view is cut back in one go rather than a little at each
    // flush. Keeping at least one block ends the loop even when the last line alone exceeds
    // TrimToChars.
    if (doc->characterCount() > TrimAboveChars) {
        QTextCursor trim(doc);
        trim.beginEditBlock();
        while (doc->characterCount() > TrimToChars && doc->blockCount() > 1) {
            trim.movePosition(QTextCursor::Start);
            // Selecting up to the start of the second block takes in the line break too, so the
            // first line vanishes completely.
            trim.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            trim.removeSelectedText();
        }
        trim.endEditBlock();
    }
    // Done after trimming, which changes the maximum again.
    if (atEnd)
        bar->setValue(bar->maximum());
    emit flushed(lines);
}

void VisionResultOutput::clear()
{
    // Queued lines go as well, or they would appear after the clearing. A timer still running then
    // finds nothing and flushPending returns without emitting flushed.
    m_pending.clear();
    m_textView->clear();
}

void VisionResultOutput::setOptionsVisible(bool hexVisible, bool wrapVisible)
{
    // The boxes exist once optionsBar has been called; before that the call has no effect.
    if (m_hexCheck)
        m_hexCheck->setVisible(hexVisible);
    if (m_wrapCheck)
        m_wrapCheck->setVisible(wrapVisible);
}

QWidget *VisionResultOutput::optionsBar()
{
    if (m_optionsBar)
        return m_optionsBar;
    // Created without a parent: the caller places it in its own layout. Later calls return the
    // same widget.
    m_optionsBar = new QWidget;
    auto *layout = new QHBoxLayout(m_optionsBar);
    layout->setAlignment(Qt::AlignRight | Qt::AlignHCenter);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(10);
    m_hexCheck = new QCheckBox(tr_("#IDS_HexDisplay"), m_optionsBar);
    m_hexCheck->setObjectName(QStringLiteral("chkHex"));
    connect(m_hexCheck, &QCheckBox::clicked, this, [this](bool on) { m_displayMode = on ? 3 : 5; });
    m_wrapCheck = new QCheckBox(tr_("#IDS_AutoWrap"), m_optionsBar);
    m_wrapCheck->setObjectName(QStringLiteral("chkWrap"));
    // Checked matches the WidgetWidth wrapping set in initProperty. The box stays hidden until
    // setOptionsVisible shows it.
    m_wrapCheck->setChecked(true);
    m_wrapCheck->hide();
    connect(m_wrapCheck, &QCheckBox::clicked, this, [this](bool on) {
        m_textView->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // Unwrapped lines can run past the right edge, so the scroll bar is allowed only in that
        // mode.
        m_textView->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    });
    auto *clearButton = new PushButtonEx(m_optionsBar);
    clearButton->setObjectName(QStringLiteral("btnClear"));
    VXUIHelper::setupImageButton(clearButton, VXStyle::qssIconButton, QStringLiteral(":/res/images/clear.svg"),
                                 QStringLiteral(":/res/images/clear_hover.svg"),
                                 tr_("#IDS_Clear"));
    // The signal marks a clearing by the user; calling clear() directly does not emit it.
    connect(clearButton, &QAbstractButton::clicked, this, [this] {
        clear();
        emit clearRequested();
    });
    layout->addWidget(m_hexCheck);
    layout->addWidget(m_wrapCheck);
    layout->addWidget(clearButton);
    return m_optionsBar;
}
