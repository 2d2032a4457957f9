/*
 * Turns batches of test records into table rows and keeps running totals of reads, good reads and
 * decode time. addTestResults updates the totals, lets the virtual makeTestRows build the rows of
 * each record, and passes the finished batch to addRows. In mode 4 good records stay pending until
 * an end record or flushPendingReads closes the cycle, which then counts as one read. The extended
 * widget reuses this counting and replaces the header and the row building, whose column orders
 * have to match.
 */
#include "resultoutputtestwidget.h"

#include "resultoutputtableviewmodel.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxtr.h"

#include <cmath>

namespace {
using VXText::tr_;
} // namespace

ResultOutputTestWidget::ResultOutputTestWidget(QWidget *parent) : ResultOutputNetWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputTestWidget"));
    settingsGroup = QStringLiteral("TestOutputHead");
}

void ResultOutputTestWidget::clear()
{
    ResultOutputNetWidget::clear();
    resetCounters();
}

void ResultOutputTestWidget::initHeader()
{
    headers.clear();
    headers << tr_("#IDS_ReadResult") << tr_("#IDS_BarCode_Content") << tr_("#IDS_CodeSystem")
            << tr_("#IDS_CurrentReadRate") << tr_("#IDS_DecodeTime_ms")
            << (engravingQuality ? tr_("#IDS_EngravingQuality") : tr_("#IDS_BarCode_Quality"));
}

void ResultOutputTestWidget::counters(int &reads, int &goodReads, int &timeSum) const
{
    reads = readCount;
    goodReads = goodReadCount;
    // Rounds to the nearest millisecond: a sum of 12.6 gives 13, where the bare cast would give
    // 12.
    timeSum = int(std::lround(decodeTimeSum));
}

void ResultOutputTestWidget::resetCounters()
{
    readCount = 0;
    goodReadCount = 0;
    decodeTimeSum = 0.0;
}

// In mode 4 a cycle is one read, and a good one if at least one good record arrived. It adds the
// mean time of its good records: 10 ms and 20 ms add 15 ms, not 30. With nothing pending just
// readCount rises. In other modes the totals stay untouched, as addTestResults has already counted
// each record.
void ResultOutputTestWidget::closeTriggerCycle()
{
    if (testMode == 4) {
        ++readCount;
        triggerCycleEnded = true;
        if (pendingGoodCount > 0) {
            ++goodReadCount;
            decodeTimeSum += pendingTimeSum / pendingGoodCount;
        }
    }
    pendingGoodCount = 0;
    pendingTimeSum = 0.0;
}

void ResultOutputTestWidget::addTestResults(const QList<STRU_TEST_RESULT_INFO> &records)
{
    int expected = 0;
    // An upper bound for the reservation: a record yields at most one row per code, or one row
    // when it has no codes, and end records yield none.
    for (const STRU_TEST_RESULT_INFO &r : records)
        expected += qMax(1, r.lstBarcodes.size());
    QList<QVector<QVariant>> rows;
    rows.reserve(expected);
    for (const STRU_TEST_RESULT_INFO &r : records) {
        // An end record closes the cycle and gets no row of its own.
        if (r.bEndFlag) {
            closeTriggerCycle();
            continue;
        }
        triggerCycleEnded = false;
        // Nothing is counted yet in mode 4; good records are collected here and closeTriggerCycle
        // turns them into a single read.
        if (testMode == 4) {
            if (r.bResult) {
                pendingTimeSum += r.dTime;
                ++pendingGoodCount;
            }
        } else {
            ++readCount;
            if (r.bResult) {
                ++goodReadCount;
                decodeTimeSum += r.dTime;
            }
        }
        // Built after the counting, so outside mode 4 the rate in the row includes this read. In
        // mode 4 it covers the cycles closed so far, which is "/" during the first one.
        makeTestRows(r, rows);
    }
    addRows(rows);
}

void ResultOutputTestWidget::addRows(const QList<QVector<QVariant>> &rows)
{
    const int at = nextRowIndex();
    // The model is optional here; without one the rows still go to keepRows.
    if (model)
        model->insertRowsData(at, rows, QModelIndex());
    keepRows(rows);
    scheduleScroll();
}

void ResultOutputTestWidget::flushPendingReads() { closeTriggerCycle(); }

// Counts a read directly, without the pending sums, and leaves goodReadCount alone, so the rate
// drops: after 3 good reads of 3 the new row shows 75.00%.
void ResultOutputTestWidget::addEmptyResult()
{
    ++readCount;
    QList<QVector<QVariant>> rows;
    makeTestRows(STRU_TEST_RESULT_INFO(), rows);
    addRows(rows);
}

// "/" stands for no reads yet and avoids a division by zero. Otherwise two decimals are shown: 2
// good reads of 3 give 66.67%.
QString ResultOutputTestWidget::rateText() const
{
    if (readCount == 0)
        return QStringLiteral("/");
    return QStringLiteral("%1%").arg(goodReadCount * 100.0 / readCount, 0, 'f', 2);
}

void ResultOutputTestWidget::makeTestRows(const STRU_TEST_RESULT_INFO &r, QList<QVector<QVariant>> &rows)
{
    // Taken once per record, so all codes of a multi-code read show the same rate.
    const QString rate = rateText();
    if (r.bResult && !r.lstBarcodes.isEmpty()) {
        for (const STRU_TEST_MUL_BARCODE_INFO &c : r.lstBarcodes)
            rows.append({QStringLiteral("OK"), c.strData, symbologyText(c.strBarcodeTypeDes), rate,
                         c.strTime, c.strQuality});
    } else {
        // A failed record gets one NG row from its own texts, even if it carries a code list.
        rows.append({r.bResult ? QStringLiteral("OK") : QStringLiteral("NG"), r.strData,
                     symbologyText(r.strBarcodeTypeDes), rate,
                     r.strTime, r.strQuality});
    }
    lastResultOk = r.bValid;
}

ResultOutputTestExWidget::ResultOutputTestExWidget(QWidget *parent) : ResultOutputTestWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputTestExWidget"));
    // Assigned after the base constructor has run, so it replaces the plain test pane's group.
    settingsGroup = QStringLiteral("TestExOutputHead");
}

ResultOutputTestExWidget::~ResultOutputTestExWidget() { dataSource.clear(); }

// The flag shapes both the header and the rows, so set it before initHeader runs and before any
// row is built. The QPointer turns null once the device object is destroyed, which is why
// makeTestRows tests it before use.
void ResultOutputTestExWidget::setDataSource(QPointer<VXDeviceCommand> source, bool deviceColumns)
{
    dataSource = source;
    showDeviceColumns = deviceColumns;
}

// Nine columns, or twelve with the three device columns in the middle. Both row layouts in
// makeTestRows follow this order, so a column added here needs a cell in each of them.
void ResultOutputTestExWidget::initHeader()
{
    headers.clear();
    headers << tr_("#IDS_Type") << tr_("#IDS_Data") << tr_("#IDS_Length") << QStringLiteral("PPM")
            << tr_("#IDS_MatchingLevel");
    if (showDeviceColumns)
        headers << QStringLiteral("IP") << QStringLiteral("MAC") << tr_("#IDS_SerialNumber");
    headers << (engravingQuality ? tr_("#IDS_EngravingQuality") : tr_("#IDS_BarCode_Quality"))
            << tr_("#IDS_DecodeTime_ms") << tr_("#IDS_ConfigLib") << tr_("#IDS_AIPosition");
}

void ResultOutputTestExWidget::makeTestRows(const STRU_TEST_RESULT_INFO &r, QList<QVector<QVariant>> &rows)
{
    // Stays false unless a good row is added below. A failed record with an empty code list adds
    // no row at all.
    lastResultOk = false;
    if (r.bResult && r.lstBarcodes.isEmpty()) {
        // A good read that came as a plain decode (the plain test on this reader) carries no
        // code list: it still gets its row, from the record's own texts.
        QVector<QVariant> row;
        row << QVariant(symbologyText(r.strBarcodeTypeDes)) << QVariant(r.strData)
            << QVariant(QString::number(r.strData.size()))
            << QVariant(QString()) << QVariant(QString());
        if (showDeviceColumns)
            row << QVariant(r.strIP) << QVariant(r.strMAC) << QVariant(r.strSN);
        row << QVariant(r.strQuality) << QVariant(r.strTime) << QVariant(QString()) << QVariant(QString());
        rows.append(row);
        lastResultOk = true;
        return;
    }
    for (const STRU_TEST_MUL_BARCODE_INFO &c : r.lstBarcodes) {
        QVector<QVariant> row;
        row.reserve(12);
        // A failed code without data shows NG with a blank length; one that does have data keeps
        // its text and length. The type is blank in both cases.
        const bool failedEmpty = !r.bResult && c.strData.isEmpty();
        row << QVariant(r.bResult ? symbologyText(c.strBarcodeTypeDes) : QString())
            << QVariant(r.bResult ? c.strData : (c.strData.isEmpty() ? QStringLiteral("NG") : c.strData))
            << QVariant(failedEmpty ? QString() : QString::number(c.nLen)) << QVariant(c.strPPM) << QVariant(c.strIS);
        if (showDeviceColumns)
            row << QVariant(r.strIP) << QVariant(r.strMAC) << QVariant(r.strSN);
        QString lib;
        if (dataSource) {
            // The id counts from one and the journal index from zero: nLibId 1 asks for index 0.
            lib = dataSource->journal().configLibName(c.nLibId - 1);
            if (lib.isEmpty() && dataSource->capabilities().isSupportMPCQL0())
                lib = tr_("#IDS_CurrentConfigLib");
        }
        row << QVariant(r.strQuality) << QVariant((!c.strTime.isEmpty() && r.bResult) ? c.strTime : QString())
            << QVariant(lib) << QVariant(c.strAI);
        rows.append(row);
        if (r.bResult)
            lastResultOk = true;
    }
}
