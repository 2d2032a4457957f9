// The live device log: "LOGACT" on the wire, frames from the fake reader's log port (also in
// seeded pieces) in the table, the table's trimming, level names and the filter, Save, and the
// log port dropped and opened again while the dialog stays.
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QtTest>

#include "comboboxex.h"
#include "devicelogtablemodel.h"
#include "logactsender.h"
#include "logtest.h"
#include "toolstest.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxtestregistry.h"
#include "vxuihelper.h"

using toolstest::text;

namespace {
QList<stLogData> makeRecords(int n, int level = 2, const QString &prefix = "r")
{
    QList<stLogData> out;
    for (int i = 0; i < n; ++i)
        out.append({ "2024-01-01_00:00:00", level, prefix + QString::number(i) });
    return out;
}

QStringList column(QAbstractItemModel *m, int col)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}
} // namespace

class TstLiveLog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        VXUIHelper::setDialogHook({});
        // A reader's log port stays open until it is disconnected, and would go on being
        // reconnected after its fake has gone.
        VXDeviceLogConnectManager *m = VXDeviceLogConnectManager::instance();
        for (const QString &id : m->deviceIds())
            m->disconnectDevice(id);
        m->clear();
    }

    // The table keeps at most 1100 rows, dropping at least 200 at a time.
    void trimming_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");
        QTest::newRow("999 + 102") << 999 << 102 << 901 << "a200";
        QTest::newRow("1000 + 150") << 1000 << 150 << 950 << "a200";
        QTest::newRow("1000 + 100") << 1000 << 100 << 1100 << "a0";
        QTest::newRow("100 + 1050") << 100 << 1050 << 1000 << "b50";
    }
    void trimming()
    {
        QFETCH(int, shown);
        QFETCH(int, added);
        QFETCH(int, rows);
        QFETCH(QString, first);
        const QMap<int, QString> names { { -1, "All" }, { 2, "Info" } };
        DeviceLogTableModel model(names);
        model.appendLogData(makeRecords(shown, 2, "a"));
        model.appendLogData(makeRecords(added, 2, "b"));
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(model.index(0, 2).data().toString(), first);
        QCOMPARE(model.index(rows - 1, 2).data().toString(), QString("b%1").arg(added - 1));
    }

    // Level names from the text key; a level without a name shows its number in the table and
    // nothing in the saved file; the filter matches contained names; Save writes every record.
    void levelsFilterAndSave()
    {
        const QMap<int, QString> names = VXDeviceLogDisplayDlg::parseLevelNames("0:Error|1:Warning:x|bad|3:Debug|13:Debugging|1:Warn");
        QCOMPARE(names.value(-1), text("#IDS_All"));
        QCOMPARE(names.value(1), QString("Warn"));
        QCOMPARE(names.value(0), QString("Error"));
        QVERIFY(!names.contains(2));

        auto *dlg = new VXDeviceLogDisplayDlg("none"); // not registered: nothing is received
        QPointer<VXDeviceLogDisplayDlg> guard(dlg);
        dlg->setLevelOptions({ "0", "1", "2", "3", "7" });
        QStringList entries;
        for (int i = 0; i < dlg->levelBox()->count(); ++i)
            entries << dlg->levelBox()->itemText(i);
        QCOMPARE(entries, (QStringList { text("#IDS_All"), "Error", "Warning", "Info", "Debug", "Trace" }));
        dlg->onLogDataParsed({ { "t1", 3, "debug line" }, { "t2", 0, "error line" }, { "t3", 5, "five" } });
        QCOMPARE(column(dlg->proxyModel(), 1), (QStringList { "Debug", "Error", "5" }));
        dlg->levelBox()->setCurrentText("Error");
        QCOMPARE(column(dlg->proxyModel(), 2), QStringList { "error line" });
        dlg->levelBox()->setCurrentIndex(0);
        QCOMPARE(dlg->proxyModel()->rowCount(), 3);

        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            return kind == "savefile" ? QStringList { path } : QStringList();
        });
        dlg->levelBox()->setCurrentText("Error");
        dlg->findChild<QPushButton *>("btnSave")->click();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QString("t1\tDebug\tdebug line\nt2\tError\terror line\nt3\t\tfive\n"));
        f.close();
        dlg->findChild<QPushButton *>("btnClear")->click();
        QVERIFY(dlg->allRecords().isEmpty());
        QCOMPARE(dlg->tableModel()->rowCount(), 0);
        dlg->findChild<QPushButton *>("btnSave")->click();
        QCOMPARE(QFileInfo(path).size(), 0);
        dlg->close();
        QTRY_VERIFY(guard.isNull());
    }

    // From the fake's log port: "LOGACT1" on opening, the frames (Chinese ones and seeded
    // split ones too) in the table; the port dropped (the data link up, then down as well)
    // and opened again with "LOGACT0", "LOGACT1"; closing sends "LOGACT0".
    void liveFromReader()
    {
        DeviceFixture device;
        QVERIFY(logtest::startReader(device));
        VXDeviceLogConnectManager *m = VXDeviceLogConnectManager::instance();
        QVERIFY(m->connectDevice(device.deviceId()));
        auto *dlg = new VXDeviceLogDisplayDlg(device.deviceId());
        QPointer<VXDeviceLogDisplayDlg> guard(dlg);
        dlg->show();
        QTRY_COMPARE_WITH_TIMEOUT(logtest::acts(device), QStringList { "1" }, 10000);
        // The reader sends its lines to the log links open at the time: wait for ours.
        QTRY_VERIFY_WITH_TIMEOUT(dlg->isReceiving(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(logtest::logState(device).value("clients").toInt() >= 1, 5000);
        QVERIFY(device.fake().control("log-frames 3 2 日志行 {n}"));
        QTRY_COMPARE_WITH_TIMEOUT(dlg->tableModel()->rowCount(), 3, 10000);
        QCOMPARE(column(dlg->tableModel(), 2), (QStringList { "日志行 1", "日志行 2", "日志行 3" }));
        QCOMPARE(column(dlg->tableModel(), 1).first(), QString("Info"));

        QVERIFY(device.fake().control("log-split 11 9"));
        QVERIFY(device.fake().control("log-frames 40 1 piece {n}"));
        QTRY_COMPARE_WITH_TIMEOUT(dlg->tableModel()->rowCount(), 43, 10000);
        QCOMPARE(dlg->tableModel()->index(42, 2).data().toString(), QString("piece 40"));
        QVERIFY(device.fake().control("log-split off"));

        for (const char *drop : { "log-drop", "drop" }) {
            const int before = logtest::acts(device).size();
            QVERIFY(device.fake().control(drop));
            QTRY_VERIFY_WITH_TIMEOUT(logtest::acts(device).size() >= before + 2, 15000);
            QCOMPARE(logtest::acts(device).mid(before, 2), (QStringList { "0", "1" }));
            QTRY_VERIFY_WITH_TIMEOUT(dlg->isReceiving(), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(logtest::logState(device).value("clients").toInt() >= 1, 5000);
            const int rows = dlg->tableModel()->rowCount();
            QVERIFY(device.fake().control("log-frames 2 3 after {n}"));
            QTRY_COMPARE_WITH_TIMEOUT(dlg->tableModel()->rowCount(), rows + 2, 10000);
        }

        const int before = logtest::acts(device).size();
        dlg->close();
        QTRY_VERIFY(guard.isNull());
        QVERIFY(LogActSender::waitForSent(5000));
        QTRY_COMPARE_WITH_TIMEOUT(logtest::acts(device).mid(before), QStringList { "0" }, 5000);
    }

    // Lines the reader held while its log was off go out right behind its answer to
    // "LOGACT1", often in the same segment as the answer: every one reaches the table.
    void linesBehindTheSwitchAnswer()
    {
        DeviceFixture device;
        QVERIFY(logtest::startReader(device));
        QVERIFY(VXDeviceLogConnectManager::instance()->connectDevice(device.deviceId()));
        QVERIFY(device.fake().control("log-frames 30 2 held {n}"));
        auto *dlg = new VXDeviceLogDisplayDlg(device.deviceId());
        QPointer<VXDeviceLogDisplayDlg> guard(dlg);
        dlg->show();
        QTRY_COMPARE_WITH_TIMEOUT(logtest::acts(device), QStringList { "1" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(dlg->tableModel()->rowCount(), 30, 10000);
        const QStringList lines = column(dlg->tableModel(), 2);
        QCOMPARE(lines.first(), QString("held 1"));
        QCOMPARE(lines.last(), QString("held 30"));
        // The answer itself went to its request, not into the log.
        QVERIFY(LogActSender::waitForSent(5000));
        dlg->close();
        QTRY_VERIFY(guard.isNull());
    }

    // The reader streams steadily: scrolled up, the user keeps the lines they read in view
    // while more arrive; back at the end, the view follows the newest line again.
    void scrolledUpKeepsItsPlace()
    {
        DeviceFixture device;
        QVERIFY(logtest::startReader(device));
        QVERIFY(VXDeviceLogConnectManager::instance()->connectDevice(device.deviceId()));
        auto *dlg = new VXDeviceLogDisplayDlg(device.deviceId());
        QPointer<VXDeviceLogDisplayDlg> guard(dlg);
        dlg->resize(900, 500);
        dlg->show();
        QTRY_VERIFY_WITH_TIMEOUT(dlg->isReceiving(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(logtest::logState(device).value("clients").toInt() >= 1, 5000);
        QVERIFY(device.fake().control("log-frames 60 2 older {n}"));
        QTRY_COMPARE_WITH_TIMEOUT(dlg->tableModel()->rowCount(), 60, 10000);
        auto *table = dlg->findChild<QTableView *>("tableLog");
        QScrollBar *bar = table->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
        QTest::qWait(50);
        bar->setValue(5);
        const QString top = table->indexAt(QPoint(4, 4)).siblingAtColumn(2).data().toString();
        QVERIFY(device.fake().control("log-stream 20 30"));
        QTRY_VERIFY_WITH_TIMEOUT(dlg->tableModel()->rowCount() >= 80, 10000);
        QCOMPARE(bar->value(), 5);
        QCOMPARE(table->indexAt(QPoint(4, 4)).siblingAtColumn(2).data().toString(), top);
        bar->setValue(bar->maximum());
        QTRY_COMPARE_WITH_TIMEOUT(dlg->tableModel()->rowCount(), 90, 10000);
        QTest::qWait(50);
        QCOMPARE(bar->value(), bar->maximum());
        dlg->close();
        QTRY_VERIFY(guard.isNull());
    }

    // The final stop while the port is away ends the wait without a restart; a second stop
    // does nothing.
    void stopWhileWaiting()
    {
        DeviceFixture device;
        QVERIFY(logtest::startReader(device));
        QVERIFY(VXDeviceLogConnectManager::instance()->connectDevice(device.deviceId()));
        VXDeviceLogDisplayDlg dlg(device.deviceId());
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        QTRY_COMPARE_WITH_TIMEOUT(logtest::acts(device), QStringList { "1" }, 10000);
        device.fake().stop();
        QTRY_VERIFY_WITH_TIMEOUT(dlg.isWaitingForPort(), 10000);
        dlg.stopReceive();
        QVERIFY(!dlg.isWaitingForPort());
        QVERIFY(!dlg.isReceiving());
        dlg.stopReceive();
        QVERIFY(dlg.receiveStopped());
    }
};

TOOLS_TEST_MAIN(TstLiveLog)
#include "tst_livelog.moc"
