/*
 * Shows the totals of a read run as a four-row table and two line charts. Callers pass running
 * totals, not increments, to updateStatistics(): the table follows every call, while the charts
 * get at most one point a second, computed from the difference to the previous snapshot.
 * resetStatistics() clears totals, snapshots and charts together. The reset and clear buttons sit
 * in a separate strip that toolButtonsWidget() builds on first use.
 */
#include "perfanalysiswidget.h"

#include "barcodelogging.h"
#include "resultoutputbasewidget.h"
#include "tabwidgetex.h"
#include "toolbuttonex.h"
#include "vxi18nutil.h"
#include "customheaderview.h"
#include "vxlineserieswidget.h"
#include "vxtr.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using VXText::tr_;

namespace {
}

PerfAnalysisWidget::PerfAnalysisWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PerfAnalysisWidget"));
    resize(616, 375);
    auto *v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout"));
    v->setContentsMargins(9, 9, 9, 9);
    auto *btns = new QWidget(this);
    btns->setObjectName(QStringLiteral("widget_btns"));
    auto *h = new QHBoxLayout(btns);
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->setContentsMargins(0, 0, 0, 0);
    h->addItem(new QSpacerItem(433, 21, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *reset = new ToolButtonEx(btns);
    reset->setObjectName(QStringLiteral("toolButton_reset"));
    auto *clear = new ToolButtonEx(btns);
    clear->setObjectName(QStringLiteral("toolButton_clear"));
    h->addWidget(reset);
    h->addWidget(clear);
    v->addWidget(btns);
    // The page shows the separate strip; the form's own row stays hidden.
    btns->hide();
    auto *views = new QWidget(this);
    views->setObjectName(QStringLiteral("widget_views"));
    auto *h2 = new QHBoxLayout(views);
    h2->setObjectName(QStringLiteral("horizontalLayout_2"));
    h2->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(views);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setDropIndicatorShown(false);
    m_tabs = new TabWidgetEx(views);
    m_tabs->setObjectName(QStringLiteral("tabWidget_charts"));
    h2->addWidget(m_table);
    // Only the tabs have a stretch factor; the table has a fixed width, so extra width goes to the
    // charts.
    h2->addWidget(m_tabs, 1);
    v->addWidget(views, 1);
    setStyleSheet(QStringLiteral("font-size:14px;"));

    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEnabled(false);
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setMinimumWidth(80);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The table is disabled only so it takes no clicks: its texts stay dark enough to read.
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget {background-color: #F0F0F0;gridline-color: #CCCCCC;border: 1px solid #CCCCCC;border-radius: 4px;}"
        "QHeaderView::section {background-color: #E3E3E3;color: #333333;padding: 4px;border: 1px solid #CCCCCC;min-height: 25px;}"
        "QTableWidget::item {color: #333333;}"
        "QTableWidget::item:selected {background-color: #F0F0F0;color: #333333;}"));
    m_table->setFixedWidth(250);
    m_table->setColumnCount(1);
    // The rows must exist before header texts and cells are set, because the table ignores items
    // for rows it does not have.
    m_table->setRowCount(4);
    // The order is tied to the row numbers refreshTable() writes: total, good reads, rate, average
    // time. Change both together.
    const char *titles[] = {"#IDS_Total", "#IDS_SuccessNumber", "#IDS_DecodeSuccessRate",
                            "#IDS_DecodeAverageTime_ms"};
    auto *header = new CustomHeaderView(Qt::Vertical, m_table);
    header->setFixedWidth(155);
    m_table->setVerticalHeader(header);
    for (int row = 0; row < 4; ++row)
        m_table->setVerticalHeaderItem(row, new QTableWidgetItem(QStringLiteral("%1:").arg(tr_(titles[row]))));

    m_time = new VXTimeLineSeries(this);
    m_time->setObjectName(QStringLiteral("chartTime"));
    m_time->setLinePen(QPen(Qt::red, 2));
    m_rate = new VXPercentLineSeries(this);
    m_rate->setObjectName(QStringLiteral("chartRate"));
    m_rate->setLinePen(QPen(Qt::blue, 2));
    m_rate->setAxisTitles(tr_("#IDS_PerfChartSamples"), tr_("#IDS_PerfChartRatePercent"));
    m_time->setAxisTitles(tr_("#IDS_PerfChartSamples"), tr_("#IDS_DecodeAverageTime_ms"));
    m_tabs->setMovable(true);
    m_tabs->setTabsClosable(false);
    m_tabs->addTab(m_rate, tr_("#IDS_DecodeSuccessRate"));
    m_tabs->addTab(m_time, tr_("#IDS_DecodeAverageTime_ms"));
    m_tabs->setCurrentIndex(0);
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabWidget:pane {background:#f0f0f0; margin:0px 0px 0px 0px;}QTabBar {font-size:14px;}"));
    // Fills the cells with zeros, so the table has values before the first update.
    refreshTable();
}

PerfAnalysisWidget::~PerfAnalysisWidget()
{
    qCDebug(lcBarcode) << "PerfAnalysisWidget::~PerfAnalysisWidget";
}

// Returns the same strip on each call while m_strip is set. It is created without a parent, so
// whoever places it in a layout gives it its owner.
QWidget *PerfAnalysisWidget::toolButtonsWidget()
{
    if (m_strip)
        return m_strip;
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("perfToolButtons"));
    auto *h = new QHBoxLayout(strip);
    h->setAlignment(Qt::Alignment(6));
    h->setContentsMargins(3, 0, 3, 0);
    h->setSpacing(10);
    auto *reset = new ToolButtonEx(strip);
    reset->setObjectName(QStringLiteral("btnPerfReset"));
    ResultOutputBaseWidget::setupToolButton(reset, QStringLiteral(":/res/output/reset0.png"),
                                            QStringLiteral(":/res/output/reset1.png"),
                                            QStringLiteral(":/res/output/reset1.png"),
                                            QStringLiteral(":/res/output/reset0.png"), tr_("#IDS_Reset"));
    auto *clear = new ToolButtonEx(strip);
    clear->setObjectName(QStringLiteral("btnPerfClear"));
    ResultOutputBaseWidget::setupToolButton(clear, QStringLiteral(":/res/output/clear0.png"),
                                            QStringLiteral(":/res/output/clear1.png"),
                                            QStringLiteral(":/res/output/clear1.png"),
                                            QStringLiteral(":/res/output/clear0.png"),
                                            tr_("#IDS_ClearImageAndBarcodeData"));
    h->addWidget(reset);
    h->addWidget(clear);
    connect(reset, &QToolButton::clicked, this, &PerfAnalysisWidget::onSignalReset);
    connect(clear, &QToolButton::clicked, this, &PerfAnalysisWidget::onSignalClear);
    m_strip = strip;
    return strip;
}

// The arguments are totals since the count began. With a snapshot of 100 reads, 90 good and 1800
// ms, a call with 150, 130 and 2600 charts 50 reads, 40 good and 800 ms: a rate of 80 % and an
// average of 20 ms.
void PerfAnalysisWidget::updateStatistics(int total, int good, int timeSum)
{
    m_total = total;
    m_good = good;
    m_timeSum = timeSum;
    refreshTable();
    // Returning before the snapshot moves loses nothing: the reads of the skipped calls are part
    // of the next point's difference.
    if (m_timer.isValid() && m_timer.elapsed() < 1000)
        return;
    // The first call does not wait a second; its point covers everything counted so far.
    if (!m_timer.isValid()) {
        m_snapTotal = m_snapGood = m_snapTime = 0;
        m_timer.start();
    }
    // Counters that went down belong to a new count: start the differences from zero.
    if (m_snapTotal > total || m_snapGood > good)
        m_snapTotal = m_snapGood = m_snapTime = 0;
    const int reads = total - m_snapTotal;
    const int goods = good - m_snapGood;
    const int time = timeSum - m_snapTime;
    // Stays 0 when no read was added, which also avoids a division by zero. The cap holds the rate
    // at 100 when the good reads grew by more than the total, for example 5 good for 4 reads.
    float rate = 0;
    if (reads > 0)
        rate = std::min(100.0f, float(goods) * 100 / float(reads));
    // Time is averaged over good reads only, so an interval of nothing but failed reads gives 0.
    float average = 0;
    if (goods > 0)
        average = float(time) / float(goods);
    if (total == m_snapTotal && good == m_snapGood) {
        rate = m_snapGood != 0 ? 100.0f : 0.0f;
        if (total >= 1)
            average = float(timeSum) / float(total);
    }
    // No point is drawn until something has been counted, so a run that has not read yet leaves
    // the charts empty.
    if (total >= 1) {
        m_time->addValue(average);
        m_rate->addValue(rate);
    }
    // All three snapshots move together, even when no point was added; otherwise the next rate and
    // average would cover different intervals.
    m_snapTotal = total;
    m_snapGood = good;
    m_snapTime = timeSum;
    m_timer.restart();
}

// The timer keeps running, so the first point after a reset may still wait for the rest of the
// current second.
void PerfAnalysisWidget::resetStatistics()
{
    m_total = m_good = m_timeSum = 0;
    // Without this, the next update would be measured against the counters of the old run.
    m_snapTotal = m_snapGood = m_snapTime = 0;
    refreshTable();
    m_time->resetSeries();
    m_rate->resetSeries();
}

// Creates the item on first use and afterwards changes only its text, which keeps the alignment.
// The table owns the item.
void PerfAnalysisWidget::setCell(int row, const QString &text)
{
    QTableWidgetItem *item = m_table->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, 0, item);
    } else {
        item->setText(text);
    }
}

void PerfAnalysisWidget::refreshTable()
{
    setCell(0, QString::number(m_total));
    setCell(1, QString::number(m_good));
    // Both divisions below need a good read, so a run with reads but no good ones shows zeros as
    // well. The factor 100.0 makes the calculation floating point: 2 good of 3 gives 66.67%. With
    // 99999 good of 100000 the text would round to 100.00%, and 99.99% is shown instead.
    if (m_good > 0 && m_total > 0) {
        QString rate = QStringLiteral("%1%").arg(m_good * 100.0 / m_total, 0, 'f', 2);
        // A rate that rounds up to 100 % while reads failed would claim a perfect run.
        if (rate == QLatin1String("100.00%") && m_good != m_total)
            rate = QStringLiteral("99.99%");
        setCell(2, rate);
        setCell(3, QString::number(double(m_timeSum) / m_good, 'f', 2));
    } else {
        setCell(2, QStringLiteral("0.00%"));
        setCell(3, QStringLiteral("0.00"));
    }
}

// Spreads the rows over the height of this widget, not of the table. The 13 pixels taken off each
// row leave room for margins and borders: at a height of 375, four rows get 375 / 4 - 13 = 80
// pixels each.
void PerfAnalysisWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int rows = m_table->rowCount();
    if (rows <= 0)
        return;
    for (int row = 0; row < rows; ++row)
        m_table->setRowHeight(row, height() / rows - 13);
}
