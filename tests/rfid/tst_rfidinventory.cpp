// The tag inventory: records merged into rows and counts, the row limit, and both inventories
// run as jobs on the real command thread against the fake RFID reader.
#include "rfidtest.h"
#include "vxscreenaudit.h"

#include "rfideditframe.h"
#include "rfidpropertywidget.h"
#include "toolbuttonex.h"
#include "vxcontrolbase.h"
#include "vxdevicecontext.h"
#include "vxpropertywidget.h"
#include <QSignalSpy>
#include <QStackedWidget>

#include "resultoutputtableviewmodel.h"
#include "rfidsettingswidget.h"
#include "rfidtagtable.h"
#include "vxi18nutil.h"
#include "vxsettings.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using rfidtest::tagRecord;

namespace {

QString cell(RFIDSettingsWidget &page, int row, int column)
{
    QVariant v;
    page.tagModel()->cellData(row, column, v);
    return v.toString();
}

QString statistic(RFIDSettingsWidget &page, int row)
{
    QTableWidgetItem *item = page.statisticsTable()->item(row, 0);
    return item ? item->text() : QString();
}

void setRfid(const char *key, const QVariant &value)
{
    VXSettings::instance()->setValue(QLatin1String(key), value, QStringLiteral("rfid"));
}

void startEndless(RFIDSettingsWidget *page)
{
    page->findChild<QSpinBox *>("spinBox_Asyn")->setValue(0);
    page->findChild<QPushButton *>("pushButton_Asyn")->click();
}

// A run whose link is lost: as the toast says it stopped, the page has left it, though the
// reader is not back yet (nothing was read again): Start is offered, Stop is not, Elapsed stands.
void leftAtTheToast(RFIDSettingsWidget *page, const QSignalSpy &reread)
{
    QTRY_VERIFY_WITH_TIMEOUT(rfidtest::toastTexts().contains(VXI18nUtil::translate("#IDS_RfidLinkLost")), 10000);
    QVERIFY(reread.isEmpty());
    QVERIFY(!page->inventoryRunning());
    QVERIFY(!page->stopButton()->isEnabled());
    QVERIFY(page->findChild<QPushButton *>("pushButton_Asyn")->isEnabled());
    QVERIFY(page->findChild<QPushButton *>("pushButton_Syn")->isEnabled());
    QVERIFY(page->pageStack()->isEnabled());
    const QString elapsed = statistic(*page, 0);
    QTest::qWait(2100);
    QCOMPARE(statistic(*page, 0), elapsed);
}

} // namespace

class TstRfidInventory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { rfidtest::registerControls(); }
    void init() { VXNotifier::clearToastCalls(); }
    void fieldTexts();
    void elapsedText();
    void rowsAndCounts();
    void rowLimitKeepsEveryTag();
    void refusedSyncStart();
    void syncInventoryCountsEveryRead();
    void syncWithoutEndRecordEnds();
    void asyncStopWaitsForQuiet();
    void closingStopsTheReader();
    void pageGoneDuringJob();
    void linkLostAndBack();
    void linkDownMidInventory();
};

void TstRfidInventory::fieldTexts()
{
    // Each record field read into its cell; a later record without it keeps the text.
    struct Case
    {
        const char *name;
        std::function<void(STRUCT_TAG_INFO &)> fill;
        int column;
        QString text;
    };
    const QList<Case> cases = {
        {"signed RSSI", [](STRUCT_TAG_INFO &t) { t.value09 = qint8(-1); t.has09 = true; }, 2, "-1"},
        {"antenna", [](STRUCT_TAG_INFO &t) { t.value0A = 200; t.has0A = true; }, 3, "200"},
        {"three bytes", [](STRUCT_TAG_INFO &t) { t.bytes0B[0] = 1; t.has0B = true; }, 4, "65536"},
        {"signed 32 bits", [](STRUCT_TAG_INFO &t) { t.bytes0C[0] = 0x80; t.has0C = true; }, 5, "-2147483648"},
        // The PC word as users read it, its bytes in hex.
        {"PC word", [](STRUCT_TAG_INFO &t) { t.bytes0D[0] = 0x30; t.bytes0D[1] = 0x00; t.has0D = true; }, 6, "3000"},
        {"TID hex", [](STRUCT_TAG_INFO &t) { t.data05[0] = 0xE2; t.data05[1] = 0x0A; t.len05 = 2; t.has05 = true; }, 7, "E20A"},
        {"data hex", [](STRUCT_TAG_INFO &t) { t.data0F[0] = 0x0F; t.len0F = 1; t.has0F = true; }, 8, "0F"},
    };
    for (const Case &c : cases) {
        STRUCT_TAG_INFO t = tagRecord("ABCD");
        c.fill(t);
        RfidTagRow row;
        RfidTagTable::mergeFields(t, row);
        const QString shown = RfidTagTable::cellsOf(row).value(c.column).toString();
        QVERIFY2(shown == c.text, qPrintable(QStringLiteral("%1: %2").arg(c.name, shown)));
        RfidTagTable::mergeFields(tagRecord("ABCD"), row);
        QVERIFY2(RfidTagTable::cellsOf(row).value(c.column).toString() == c.text, c.name);
    }
    // A zero-length field is no field.
    STRUCT_TAG_INFO empty = tagRecord("ABCD");
    empty.has05 = true;
    empty.len05 = 0;
    RfidTagRow row;
    row.result2 = "KEPT";
    RfidTagTable::mergeFields(empty, row);
    QCOMPARE(row.result2, QString("KEPT"));
}

void TstRfidInventory::elapsedText()
{
    QCOMPARE(RfidTagTable::elapsedText(3725), QString("01:02:05"));
    QCOMPARE(RfidTagTable::elapsedText(0), QString("00:00:00"));
    QCOMPARE(RfidTagTable::elapsedText(360000), QString("100:00:00"));
}

void TstRfidInventory::rowsAndCounts()
{
    RFIDSettingsWidget page;
    page.slotTagsReceived({tagRecord("0A"), tagRecord("0A"), tagRecord("0A"), tagRecord("0B", 5), tagRecord(""),
                           tagRecord("")});
    QCOMPARE(page.tagModel()->rowCount(), 3);
    // New tags in the order first seen; the same tag three times is one row.
    QCOMPARE(cell(page, 0, 0), QString("0A"));
    QCOMPARE(cell(page, 0, 1), QString("3"));
    QCOMPARE(cell(page, 1, 0), QString("0B"));
    QCOMPARE(cell(page, 1, 1), QString("5"));
    QCOMPARE(cell(page, 2, 0), QString());
    QCOMPARE(cell(page, 2, 1), QString("2"));
    QCOMPARE(statistic(page, 1), QString("3"));
    QCOMPARE(statistic(page, 2), QString("10"));
    const QString firstSeen = cell(page, 0, 9);
    QVERIFY(!firstSeen.isEmpty());
    page.slotTagsReceived({tagRecord("0A")});
    QCOMPARE(cell(page, 0, 9), firstSeen);
    QCOMPARE(cell(page, 0, 1), QString("4"));
    // The end record counts nothing.
    page.slotTagsReceived({rfidtest::endRecord()});
    QCOMPARE(statistic(page, 2), QString("11"));
    QVERIFY(page.inventoryState()->endSeen);
    // Clear empties table and counts; the next records fill it again.
    page.onBtnClickedClear();
    QCOMPARE(page.tagModel()->rowCount(), 0);
    QCOMPARE(statistic(page, 1), QString("0"));
    QCOMPARE(statistic(page, 0), QString("00:00:00"));
    page.slotTagsReceived({tagRecord("0C")});
    QCOMPARE(page.tagModel()->rowCount(), 1);
    QCOMPARE(statistic(page, 1), QString("1"));
}

void TstRfidInventory::rowLimitKeepsEveryTag()
{
    RFIDSettingsWidget page;
    for (int batch = 0; batch < 300; ++batch) {
        QList<STRUCT_TAG_INFO> records;
        for (int i = 0; i < 40; ++i)
            records << tagRecord(QByteArray::number(batch * 40 + i, 16).rightJustified(6, '0'));
        page.slotTagsReceived(records);
    }
    QCOMPARE(page.tagModel()->rowCount(), RfidTagTable::RowLimit);
    QCOMPARE(page.tagTable().uniqueTagCount(), 12000);
    // A known tag still updates its row; the model neither empties nor moves rows.
    page.slotTagsReceived({tagRecord("000000")});
    QCOMPARE(cell(page, 0, 0), QString("000000"));
    QCOMPARE(cell(page, 0, 1), QString("2"));
    QCOMPARE(page.tagTable().exportCells().size(), 12000 * RfidTagTable::ColumnCount);
    QCOMPARE(page.tagTable().exportCells().at(11999 * RfidTagTable::ColumnCount), QString("002EDF"));
    // Told once.
    QCOMPARE(rfidtest::toastTexts().count(VXI18nUtil::translate("#IDS_TagTableFull")), 1);
}

void TstRfidInventory::refusedSyncStart()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    // The settings page alone, with the context its frame would hand it.
    VXDeviceContext context(VXDeviceContext::Editor::Rfid);
    context.setConnector(device.connector());
    RFIDSettingsWidget page;
    VXPageDeviceLink::handTo(&page, &context);
    QVERIFY(page.init(device.connector()));
    QVERIFY(device.script("URFISY", {"nak", "nak"}));
    page.findChild<QSpinBox *>("spinBox_Syn")->setValue(700);
    page.findChild<QPushButton *>("pushButton_Syn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page.inventoryRunning(), 10000);
    // Scripted answers leave the fake's own log: the names come from its request lines.
    QCOMPARE(sentCommands(device).filter(QRegularExpression("^URF")), QStringList({"URFISY", "URFIST", "URFISY"}));
    QCOMPARE(rfidtest::seen(device), QStringList({"URFIST0"}));
    // The reader's own words, not a camera's.
    QVERIFY(rfidtest::toastTexts().contains(VXI18nUtil::translate("#IDS_RfidInventory_Refused")));
    QVERIFY(!VXI18nUtil::translate("#IDS_RfidInventory_Refused").contains("camera", Qt::CaseInsensitive));
    QCOMPARE(page.tagModel()->rowCount(), 0);
}

void TstRfidInventory::syncInventoryCountsEveryRead()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    // The settings page alone, with the context its frame would hand it.
    VXDeviceContext context(VXDeviceContext::Editor::Rfid);
    context.setConnector(device.connector());
    RFIDSettingsWidget page;
    VXPageDeviceLink::handTo(&page, &context);
    QVERIFY(page.init(device.connector()));
    page.findChild<QSpinBox *>("spinBox_Syn")->setValue(1000);
    page.findChild<QPushButton *>("pushButton_Syn")->click();
    QVERIFY(page.inventoryRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!page.inventoryRunning(), 10000);
    QTRY_COMPARE(page.tagModel()->rowCount(), 20);
    const QJsonObject stats = rfidtest::tagStats(device);
    QCOMPARE(page.tagTable().readCount(), qint64(stats.value("reads").toInt()));
    QCOMPARE(stats.value("ends").toInt(), 1);
    QCOMPARE(rfidtest::seen(device), QStringList({"URFISY1000"}));
    QVERIFY(!rfidtest::toastTexts().contains(VXI18nUtil::translate("#IDS_ExecuteCmd_Failed")));
    QVERIFY(!rfidtest::toastTexts().contains(VXI18nUtil::translate("#IDS_RfidInventory_Refused")));
}

void TstRfidInventory::syncWithoutEndRecordEnds()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    QVERIFY(device.fake().control("no-end"));
    setRfid("syncEndWaitMs", 400);
    // The settings page alone, with the context its frame would hand it.
    VXDeviceContext context(VXDeviceContext::Editor::Rfid);
    context.setConnector(device.connector());
    RFIDSettingsWidget page;
    VXPageDeviceLink::handTo(&page, &context);
    QVERIFY(page.init(device.connector()));
    page.findChild<QSpinBox *>("spinBox_Syn")->setValue(500);
    QElapsedTimer clock;
    clock.start();
    page.findChild<QPushButton *>("pushButton_Syn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page.inventoryRunning(), 10000);
    // Tags came, the end record did not: the wait ends at the duration and the limit.
    QVERIFY(page.tagModel()->rowCount() > 0);
    QVERIFY2(clock.elapsed() >= 850, qPrintable(QString::number(clock.elapsed())));
    setRfid("syncEndWaitMs", 5000);
}

void TstRfidInventory::asyncStopWaitsForQuiet()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    setRfid("asyncQuietMs", 300);
    // The settings page alone, with the context its frame would hand it.
    VXDeviceContext context(VXDeviceContext::Editor::Rfid);
    context.setConnector(device.connector());
    RFIDSettingsWidget page;
    VXPageDeviceLink::handTo(&page, &context);
    QVERIFY(page.init(device.connector()));
    page.findChild<QSpinBox *>("spinBox_Asyn")->setValue(0);
    QVERIFY(!page.stopButton()->isEnabled());
    page.findChild<QPushButton *>("pushButton_Asyn")->click();
    // The table and its counters fill while the run goes on; what would send other commands
    // waits, the stop is at hand beside the table.
    QTRY_VERIFY_WITH_TIMEOUT(page.tagModel()->rowCount() >= 20, 10000);
    QVERIFY(page.inventoryRunning());
    QTRY_VERIFY(page.statisticsTable()->item(2, 0)->text().toInt() > 0);
    QVERIFY(page.stopButton()->isEnabled() && page.stopButton()->isVisibleTo(&page));
    QVERIFY(!page.tagView()->isAncestorOf(page.stopButton()));
    QVERIFY(!page.findChild<QPushButton *>("pushButton_Syn")->isEnabled());
    QVERIFY(!page.pageStack()->isEnabled());
    QVERIFY(page.tagView()->isEnabled());
    // The stop: the job sends it, then ends once the reader is quiet.
    page.stopButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page.inventoryRunning(), 10000);
    QVERIFY(!page.stopButton()->isEnabled() && page.findChild<QPushButton *>("pushButton_Syn")->isEnabled());
    QCOMPARE(rfidtest::seen(device), QStringList({"URFIST1", "URFIST0"}));
    const int reads = rfidtest::tagStats(device).value("reads").toInt();
    QTest::qWait(300);
    QCOMPARE(rfidtest::tagStats(device).value("reads").toInt(), reads);
    QTRY_COMPARE(page.tagTable().readCount(), qint64(reads));
    setRfid("asyncQuietMs", 10000);
}

void TstRfidInventory::closingStopsTheReader()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    // The settings page alone, with the context its frame would hand it.
    VXDeviceContext context(VXDeviceContext::Editor::Rfid);
    context.setConnector(device.connector());
    RFIDSettingsWidget page;
    VXPageDeviceLink::handTo(&page, &context);
    QVERIFY(page.init(device.connector()));
    page.findChild<QSpinBox *>("spinBox_Asyn")->setValue(0);
    page.findChild<QPushButton *>("pushButton_Asyn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(page.tagModel()->rowCount() > 0, 10000);
    page.close(QVariant());
    QTRY_VERIFY_WITH_TIMEOUT(!page.inventoryRunning(), 5000);
    QCOMPARE(rfidtest::seen(device), QStringList({"URFIST1", "URFIST0"}));
    // Reports already on their way when the stop came may still follow; then none.
    QTest::qWait(150);
    const int reads = rfidtest::tagStats(device).value("reads").toInt();
    QTest::qWait(300);
    QCOMPARE(rfidtest::tagStats(device).value("reads").toInt(), reads);
}

void TstRfidInventory::pageGoneDuringJob()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    QVERIFY(device.script("URFISY", {"delay:500"}));
    // The settings page alone, with the context its frame would hand it.
    VXDeviceContext context(VXDeviceContext::Editor::Rfid);
    context.setConnector(device.connector());
    auto *page = new RFIDSettingsWidget;
    VXPageDeviceLink::handTo(page, &context);
    QVERIFY(page->init(device.connector()));
    page->findChild<QSpinBox *>("spinBox_Syn")->setValue(300);
    page->findChild<QPushButton *>("pushButton_Syn")->click();
    delete page;
    // The job ends by itself and its answer finds no page; the thread takes the next job.
    QTest::qWait(900);
    VXDeviceContext nextContext(VXDeviceContext::Editor::Rfid);
    nextContext.setConnector(device.connector());
    RFIDSettingsWidget next;
    VXPageDeviceLink::handTo(&next, &nextContext);
    QVERIFY(next.init(device.connector()));
    next.findChild<QSpinBox *>("spinBox_Syn")->setValue(300);
    next.findChild<QPushButton *>("pushButton_Syn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!next.inventoryRunning(), 10000);
    QTRY_VERIFY(next.tagModel()->rowCount() > 0);
}

// The reader restarts during an endless inventory with another frequency list stored: the
// user is told the run stopped, and once the reader is back its pages are built again and
// show what it holds now.
void TstRfidInventory::linkLostAndBack()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    setRfid("asyncQuietMs", 300);
    RFIDEditFrame frame;
    QVERIFY(rfidtest::showFrame(frame, device.deviceId()));
    RFIDSettingsWidget *page = frame.settingsPage();
    QVERIFY(page);
    const QList<ToolButtonEx *> before = page->navButtons();
    QVERIFY(!before.isEmpty());
    QPointer<ToolButtonEx> firstBefore = before.first();
    startEndless(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->tagModel()->rowCount() > 0, 10000);
    QVERIFY(device.fake().control("set URFFHP * 920.625|921.125"));
    QSignalSpy reread(device.connector(), &VXDeviceConnector::settingsReread);
    QVERIFY(device.fake().control("reboot"));
    leftAtTheToast(page, reread);
    QVERIFY(reread.wait(20000) || !reread.isEmpty());
    QTRY_VERIFY(rfidtest::toastTexts().contains(VXI18nUtil::translate("#IDS_RfidPagesRebuilt")));
    QVERIFY(firstBefore.isNull());
    QCOMPARE(page->navButtons().size(), before.size());
    RfidPropertyWidget *frequency = nullptr;
    for (ToolButtonEx *b : page->navButtons())
        if (b->objectName() == "Frequency") {
            b->click();
            frequency = qobject_cast<RfidPropertyWidget *>(page->pageStack()->currentWidget());
        }
    QVERIFY(frequency && frequency->findControl("URFFHP"));
    QCOMPARE(frequency->findControl("URFFHP")->value().toString(), QString("920.625|921.125"));
    setRfid("asyncQuietMs", 10000);
}

// The network goes mid-run while the reader inventories on: the page leaves its run when it
// says so, not when the reader is reachable again; once it is, the reader is told to stop.
void TstRfidInventory::linkDownMidInventory()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    setRfid("asyncQuietMs", 300);
    RFIDEditFrame frame;
    QVERIFY(rfidtest::showFrame(frame, device.deviceId()));
    RFIDSettingsWidget *page = frame.settingsPage();
    QVERIFY(page);
    QVERIFY(device.fake().control("link-down-during-inventory 300 6"));
    QSignalSpy reread(device.connector(), &VXDeviceConnector::settingsReread);
    startEndless(page);
    leftAtTheToast(page, reread);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(vxtest::shootScreen(&frame, "rfid-inventory-link-down"));
    // Back on line: the job that outlived the run stops the reader.
    QTRY_VERIFY_WITH_TIMEOUT(rfidtest::seen(device).contains("URFIST0"), 30000);
    QVERIFY(!page->inventoryRunning());
    setRfid("asyncQuietMs", 10000);
}

VX_RFID_TEST_MAIN(TstRfidInventory)
#include "tst_rfidinventory.moc"
