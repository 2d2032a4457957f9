#include "imageviewstandins.h"

#include "toolbuttonex.h"
#include "vxdevicecommand.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }
QString dataText(const QByteArray &bytes) { return VXUIHelper::bytesToDecodedText(bytes, false); }
} // namespace

// ---- image view ------------------------------------------------------------------------

BCodeImageWidget::BCodeImageWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BCodeImageWidget"));
    setMinimumSize(160, 120);
}

void BCodeImageWidget::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void BCodeImageWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(32, 32, 32));
    if (m_pixmap.isNull())
        return;
    const QSize size = m_pixmap.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, m_pixmap);
}

BCodeImageView::BCodeImageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BCodeImageView"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 6, 2);
    m_play = new QToolButton(this);
    m_play->setObjectName(QStringLiteral("btnPlay"));
    m_play->setCheckable(true);
    m_play->setText(tr_("#IDS_StartPaly"));
    m_play->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(m_play);
    bar->addStretch(1);
    v->addLayout(bar);
    m_image = new BCodeImageWidget(this);
    v->addWidget(m_image, 1);
    connect(m_play, &QToolButton::clicked, this, [this](bool on) {
        m_play->setText(tr_(on ? "#IDS_StopPaly" : "#IDS_StartPaly"));
        emit OnSignalBarcodeImageViewPlay(on);
    });
}

void BCodeImageView::setDeviceCommand(QPointer<VXDeviceCommand> command)
{
    if (m_command)
        disconnect(m_command, nullptr, this, nullptr);
    m_command = command;
    if (m_command)
        connect(m_command.data(), &VXDeviceCommand::signal_ImageData, this, &BCodeImageView::onImageData);
}

void BCodeImageView::onImageData(bool ok, const QByteArray &, const QByteArray &, const QImage &image)
{
    if (ok && !image.isNull())
        m_image->setPixmap(QPixmap::fromImage(image));
}

void BCodeImageView::clearImage() { m_image->setPixmap(QPixmap()); }

void BCodeImageView::setViewEnabled(bool enabled) { m_play->setEnabled(enabled); }

void BCodeImageView::OnSlotBarcodeImageViewMonitor(bool bMonitor, bool bMonitorFlag)
{
    m_live = bMonitor;
    m_monitor = bMonitor && bMonitorFlag;
    m_play->setChecked(bMonitor && !bMonitorFlag);
    m_play->setText(tr_(m_play->isChecked() ? "#IDS_StopPaly" : "#IDS_StartPaly"));
}

// ---- result panes ------------------------------------------------------------------------

ResultOutputBaseWidget::ResultOutputBaseWidget(QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("textResults"));
    m_text->setReadOnly(true);
    m_text->setMaximumBlockCount(30000);
    // One read a line: the columns stay in place and the pane scrolls sideways.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabStopDistance(m_text->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    v->addWidget(m_text);
}

void ResultOutputBaseWidget::clear()
{
    m_lines.clear();
    m_text->clear();
}

void ResultOutputBaseWidget::addResults(const QList<STRUCT_BARCODE_INFO> &) {}

void ResultOutputBaseWidget::init()
{
    if (toolBar)
        return;
    toolBar = new QWidget;
    toolBar->setObjectName(QStringLiteral("resultToolBar"));
    auto *h = new QHBoxLayout(toolBar);
    h->setContentsMargins(3, 0, 3, 0);
    h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *clearButton = new ToolButtonEx(toolBar);
    clearButton->setObjectName(QStringLiteral("btnClear"));
    setupToolButton(clearButton, QStringLiteral(":/res/output/clear0.png"),
                    QStringLiteral(":/res/output/clear1.png"), QStringLiteral(":/res/output/clear1.png"),
                    QStringLiteral(":/res/output/clear0.png"), tr_("#IDS_Clear"));
    h->addWidget(clearButton);
    connect(clearButton, &QToolButton::clicked, this, [this] {
        clear();
        emit btnClearCliked();
    });
}

void ResultOutputBaseWidget::setupToolButton(QToolButton *button, const QString &normal,
                                             const QString &hover, const QString &checked,
                                             const QString &disabled, const QString &toolTip)
{
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral(
        "ToolButtonEx{background:transparent; border:0px solid #FFFFFF; border-radius:3px;}"));
    if (auto *ex = qobject_cast<ToolButtonEx *>(button)) {
        ex->setNormalIcon(normal);
        ex->setHoverIcon(hover);
        ex->setCheckedIcon(checked);
        ex->setDisabledIcon(disabled);
        ex->refreshIcon();
    } else {
        button->setIcon(QIcon(normal));
    }
    button->setToolTip(toolTip.toHtmlEscaped());
}

void ResultOutputBaseWidget::addLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    m_lines += lines;
    if (m_lines.size() > 30000)
        m_lines = m_lines.mid(m_lines.size() - 30000);
    for (const QString &line : lines)
        m_text->appendPlainText(line);
}

ResultOutputNetWidget::ResultOutputNetWidget(QWidget *parent) : ResultOutputBaseWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputNetWidget"));
}

void ResultOutputNetWidget::init() { ResultOutputBaseWidget::init(); }

void ResultOutputNetWidget::addResults(const QList<STRUCT_BARCODE_INFO> &records)
{
    QStringList rows;
    for (const STRUCT_BARCODE_INFO &r : records) {
        rows << (dataOnly ? dataText(r.baData)
                          : QStringList{r.strBarcodeTypeDes, dataText(r.baData), r.strLength, r.strTime}
                                .join(QLatin1Char('\t')));
        lastResultOk = r.bValid;
    }
    addLines(rows);
}

ResultOutputWidget::ResultOutputWidget(QWidget *parent) : ResultOutputBaseWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputWidget"));
}

void ResultOutputWidget::addResults(const QList<STRUCT_BARCODE_INFO> &records)
{
    QStringList rows;
    for (const STRUCT_BARCODE_INFO &r : records)
        rows << dataText(r.baData);
    addLines(rows);
}

ResultOutputTestWidget::ResultOutputTestWidget(QWidget *parent) : ResultOutputNetWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputTestWidget"));
}

void ResultOutputTestWidget::clear()
{
    ResultOutputNetWidget::clear();
    resetCounters();
}

void ResultOutputTestWidget::resetCounters()
{
    m_reads = 0;
    m_goodReads = 0;
    m_timeSum = 0.0;
}

void ResultOutputTestWidget::counters(int &reads, int &goodReads, int &decodeTimeSum) const
{
    reads = m_reads;
    goodReads = m_goodReads;
    decodeTimeSum = int(m_timeSum);
}

void ResultOutputTestWidget::closeTriggerCycle()
{
    if (testMode == 4) {
        ++m_reads;
        triggerCycleEnded = true;
        if (m_pendingGood > 0) {
            ++m_goodReads;
            m_timeSum += m_pendingTime / m_pendingGood;
        }
    }
    m_pendingGood = 0;
    m_pendingTime = 0.0;
}

void ResultOutputTestWidget::addTestResults(const QList<STRU_TEST_RESULT_INFO> &records)
{
    QStringList rows;
    for (const STRU_TEST_RESULT_INFO &r : records) {
        if (r.bEndFlag) {
            closeTriggerCycle();
            continue;
        }
        triggerCycleEnded = false;
        if (testMode == 4) {
            if (r.bResult) {
                m_pendingTime += r.dTime;
                ++m_pendingGood;
            }
        } else {
            ++m_reads;
            if (r.bResult) {
                ++m_goodReads;
                m_timeSum += r.dTime;
            }
        }
        makeTestRows(r, rows);
    }
    addLines(rows);
}

void ResultOutputTestWidget::flushPendingReads() { closeTriggerCycle(); }

void ResultOutputTestWidget::addEmptyResult()
{
    ++m_reads;
    QStringList rows;
    makeTestRows(STRU_TEST_RESULT_INFO(), rows);
    addLines(rows);
}

QString ResultOutputTestWidget::rateText() const
{
    if (m_reads == 0)
        return QStringLiteral("/");
    return QStringLiteral("%1%").arg(m_goodReads * 100.0 / m_reads, 0, 'f', 2);
}

void ResultOutputTestWidget::makeTestRows(const STRU_TEST_RESULT_INFO &r, QStringList &rows)
{
    lastResultOk = r.bResult;
    const QString rate = rateText();
    if (r.bResult && !r.lstBarcodes.isEmpty()) {
        for (const STRU_TEST_MUL_BARCODE_INFO &c : r.lstBarcodes)
            rows << QStringList{QStringLiteral("OK"), c.strData, c.strBarcodeTypeDes, rate, c.strTime,
                                c.strQuality}
                        .join(QLatin1Char('\t'));
        return;
    }
    rows << QStringList{r.bResult ? QStringLiteral("OK") : QStringLiteral("NG"), r.strData,
                        r.strBarcodeTypeDes, rate, r.strTime, r.strQuality}
                .join(QLatin1Char('\t'));
}

ResultOutputTestExWidget::ResultOutputTestExWidget(QWidget *parent) : ResultOutputTestWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputTestExWidget"));
}

void ResultOutputTestExWidget::setDataSource(QPointer<VXDeviceCommand> source, bool showDeviceColumns)
{
    m_source = source;
    m_deviceColumns = showDeviceColumns;
}

void ResultOutputTestExWidget::makeTestRows(const STRU_TEST_RESULT_INFO &r, QStringList &rows)
{
    lastResultOk = r.bResult;
    if (r.lstBarcodes.isEmpty()) {
        rows << QStringList{r.strBarcodeTypeDes, r.strData, QString(), QString(), QString(), r.strTime}
                    .join(QLatin1Char('\t'));
        return;
    }
    for (const STRU_TEST_MUL_BARCODE_INFO &c : r.lstBarcodes) {
        QStringList row{c.strBarcodeTypeDes, c.strData, QString::number(c.nLen), c.strPPM, c.strIS};
        if (m_deviceColumns)
            row << r.strIP << r.strMAC << r.strSN;
        const QString lib = (m_source && c.nLibId > 0) ? m_source->configLibName(c.nLibId - 1) : QString();
        row << c.strQuality << c.strTime << lib << c.strAI;
        rows << row.join(QLatin1Char('\t'));
    }
}
