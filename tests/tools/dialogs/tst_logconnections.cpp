// The log registry and one reader's log download: stored logs fetched from the fake reader's
// log port into 50 MiB files that add up to what the reader sent, names that stay inside the
// folder, write failures reported, and the batch dialog fetching seven readers three at a time.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTreeView>
#include <QStandardPaths>
#include <QtTest>

#include "logtest.h"
#include "toolstest.h"
#include "vxdevicelogconnect.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxdevicelogupdatedlg.h"
#include "vxdevicelogupdatingwidget.h"
#include "vxsettings.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"

using toolstest::text;

namespace {
using Sizes = QList<qint64>;

QStringList logFiles(const QString &folder)
{
    QStringList files = QDir(folder).entryList({ "*.VXlog" }, QDir::Files, QDir::Name);
    // Numbered files in their number's order.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.section('_', -1).section('.', 0, 0).toInt() < b.section('_', -1).section('.', 0, 0).toInt();
    });
    return files;
}

Sizes fileSizes(const QString &folder)
{
    Sizes out;
    for (const QString &f : logFiles(folder))
        out << QFileInfo(QDir(folder).filePath(f)).size();
    return out;
}

QByteArray sha256Of(const QString &folder)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString &f : logFiles(folder)) {
        QFile file(QDir(folder).filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        while (!file.atEnd())
            h.addData(file.read(1 << 20));
    }
    return h.result().toHex();
}

// Runs the download on a thread of its own, as the batch dialog does.
bool download(VXDeviceLogConnect *c, QSignalSpy &finished)
{
    c->setMode(VXDeviceLogConnect::DownloadMode);
    QThread *t = QThread::create([c] { c->downloadLog(); });
    t->start();
    const bool ok = finished.wait(60000) || finished.size() > 0;
    t->wait();
    delete t;
    return ok;
}
} // namespace

Q_DECLARE_METATYPE(Sizes)

class TstLogConnections : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { VXDeviceLogConnectManager::instance()->clear(); }

    // Pieces fill files to exactly 50 MiB; a piece larger than the room left is split in a
    // loop, so no file passes the limit.
    void fileSplitting_data()
    {
        const qint64 mb50 = VXDeviceLogConnect::FileLimit;
        QTest::addColumn<Sizes>("pieces");
        QTest::addColumn<Sizes>("files");
        QTest::newRow("exactly 50 MiB") << Sizes { mb50 - 10, 10 } << Sizes { mb50 };
        QTest::newRow("one byte more") << Sizes { mb50, 1 } << Sizes { mb50, 1 };
        QTest::newRow("crossing piece split at the byte") << Sizes { 10, mb50 } << Sizes { mb50, 10 };
        QTest::newRow("over 50 MiB plus the room left") << Sizes { 10, 2 * mb50 + 5 } << Sizes { mb50, mb50, 15 };
    }
    void fileSplitting()
    {
        QFETCH(Sizes, pieces);
        QFETCH(Sizes, files);
        QTemporaryDir dir;
        VXDeviceLogConnect c("id");
        c.setDeviceInfo({ { "Product Name", "P" }, { "Serial Number", "S" } });
        c.setTimeStamp("T");
        c.beginFiles(dir.path() + "/");
        for (qint64 n : pieces)
            c.logDataReceivedSlot(QByteArray(int(n), 'L'));
        QCOMPARE(fileSizes(dir.path()), files);
        QCOMPARE(logFiles(dir.path()).first(), QString("P_S_T_0.VXlog"));
        QCOMPARE(c.writeFailures(), 0);
    }

    // Names come from the reader's discovery answer: every part is made one safe name.
    void namesStayInside()
    {
        QTemporaryDir dir;
        VXDeviceLogConnect c("id");
        c.setDeviceInfo({ { "Product Name", "../x" }, { "Serial Number", "a/b" } });
        c.setTimeStamp("2024-01-01_10-00-00");
        c.beginFiles(dir.path());
        c.logDataReceivedSlot("abc");
        QVERIFY(c.fileStem().startsWith(dir.path() + "/"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { ".._x_a_b_2024-01-01_10-00-00_0.VXlog" });
        QVERIFY(!QFileInfo::exists(QFileInfo(dir.path()).path() + "/x_"));
    }

    // The stored log of the fake over its log port: 50 MiB plus one byte gives two files
    // that together are what the fake sent; the registry's mark is clear again afterwards.
    void downloadFromReader_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<Sizes>("files");
        QTest::newRow("50 MiB") << 52428800 << Sizes { 52428800 };
        QTest::newRow("50 MiB and a byte") << 52428801 << Sizes { 52428800, 1 };
    }
    void downloadFromReader()
    {
        QFETCH(int, bytes);
        QFETCH(Sizes, files);
        DeviceFixture device;
        QVERIFY(logtest::startReader(device));
        const QString line = device.fake().query("logqry-size " + QByteArray::number(bytes) + " 7", "LOGQRY");
        const QString sha = line.section(' ', 1, 1);
        QTemporaryDir dir;
        VXSettings::instance()->setValue("dir", dir.path(), "logUpdate");
        auto c = VXDeviceLogConnectManager::instance()->getConnect(device.deviceId());
        QVERIFY(c);
        c->setTimeStamp("now");
        QSignalSpy succ(c.data(), &VXDeviceLogConnect::connectSucc);
        QSignalSpy done(c.data(), &VXDeviceLogConnect::finishLogUpload);
        QSignalSpy finished(c.data(), &VXDeviceLogConnect::dLogUpdateFinish);
        QVERIFY(download(c.data(), finished));
        QCOMPARE(succ.size(), 1);
        QCOMPARE(done.size(), 1);
        QCOMPARE(fileSizes(dir.path()), files);
        QCOMPARE(QString(sha256Of(dir.path())), sha);
        QVERIFY(!VXDeviceLogConnectManager::instance()->isDeviceConnected(device.deviceId()));
    }

    // A folder that takes no file: the download ends as failed, not as fetched.
    void writeFailureReported()
    {
        DeviceFixture device;
        QVERIFY(logtest::startReader(device));
        device.fake().query("logqry-size 5000 3", "LOGQRY");
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        VXSettings::instance()->setValue("dir", dir.filePath("file/inside"), "logUpdate");
        auto c = VXDeviceLogConnectManager::instance()->getConnect(device.deviceId());
        QSignalSpy failed(c.data(), &VXDeviceLogConnect::logUploadFail);
        QSignalSpy done(c.data(), &VXDeviceLogConnect::finishLogUpload);
        QSignalSpy finished(c.data(), &VXDeviceLogConnect::dLogUpdateFinish);
        QVERIFY(download(c.data(), finished));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(done.size(), 0);
        QVERIFY(c->writeFailures() > 0);
    }

    // Unregistered ids: no connection, nothing sent.
    void unregistered()
    {
        VXDeviceLogConnectManager *m = VXDeviceLogConnectManager::instance();
        QVERIFY(!m->connectDevice("nobody"));
        QVERIFY(!m->disconnectDevice("nobody"));
        QVERIFY(!m->isDeviceConnected("nobody"));
        QVERIFY(m->getDeviceInfo("nobody").isEmpty());
        QByteArray reply;
        QCOMPARE(m->sendBinaryMessage("nobody", "x", reply), -3);
    }

    // Seven readers in batches of 3, 3 and 1 (two real, five that cannot be reached), rows by
    // address; the next batch starts only when the one before ended; a reader whose log runs
    // live says it is busy; both files of the real readers hold what they sent.
    void batchDownload()
    {
        DeviceFixture a, b;
        QVERIFY(logtest::startReader(a));
        QVERIFY(logtest::startReader(b));
        const QString shaA = a.fake().query("logqry-size 3000 1", "LOGQRY").section(' ', 1, 1);
        b.fake().query("logqry-size 4000 2", "LOGQRY");
        VXDeviceLogConnectManager *m = VXDeviceLogConnectManager::instance();
        // Rows by address, numerically (.8 before .10); the real readers (.1) first.
        const QStringList ghosts { "g1", "g2", "g3", "g4", "g5" };
        for (int i = 0; i < ghosts.size(); ++i)
            m->addDevice(ghosts[i], { { "Product Name", "G" }, { "Serial Number", ghosts[i] },
                                      { "Ip Address", QString("127.0.0.%1").arg(i == 0 ? 10 : 9 - i) } });
        QTemporaryDir dir;
        VXSettings::instance()->setValue("dir", dir.path(), "logUpdate");
        auto held = m->getConnect(ghosts[4]);
        QVERIFY(held->tryAcquire());

        auto *dlg = new VXDeviceLogUpdateDlg;
        QPointer<VXDeviceLogUpdateDlg> guard(dlg);
        QStringList order;
        for (VXDeviceLogUpdatingWidget *row : dlg->rows())
            order << row->objectName();
        QCOMPARE(order.mid(2), (QStringList { "g5", "g4", "g3", "g2", "g1" }));
        QCOMPARE(dlg->allItem()->rowCount(), 7);
        // Every row ticked by hand checks the top item; one less makes it partial.
        for (VXDeviceLogUpdatingWidget *row : dlg->rows())
            row->checkBox()->setChecked(true);
        QCOMPARE(dlg->allItem()->checkState(), Qt::Checked);
        dlg->rows().first()->checkBox()->setChecked(false);
        QCOMPARE(dlg->allItem()->checkState(), Qt::PartiallyChecked);
        dlg->allItem()->setCheckState(Qt::Checked);
        QVERIFY(dlg->rows().first()->isChecked());

        QSignalSpy batches(dlg, &VXDeviceLogUpdateDlg::batchStarted);
        dlg->findChild<QPushButton *>("btnStart")->click();
        QVERIFY(dlg->isRunning());
        QVERIFY(!dlg->close());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isRunning(), 30000);
        QCOMPARE(batches.size(), 3);
        QCOMPARE(batches.at(0).at(0).toStringList().size(), 3);
        QCOMPARE(batches.at(1).at(0).toStringList().size(), 3);
        QCOMPARE(batches.at(2).at(0).toStringList().size(), 1);
        QMap<QString, int> results;
        QMap<QString, QString> texts;
        for (VXDeviceLogUpdatingWidget *row : dlg->rows()) {
            results[row->objectName()] = row->result();
            texts[row->objectName()] = row->resultLabel()->text();
        }
        QCOMPARE(results.value(a.deviceId()), 1);
        QCOMPARE(results.value(b.deviceId()), 1);
        QCOMPARE(results.value("g1"), 0);
        QVERIFY(texts.value("g1").contains(text("#IDS_Log_Update_Fail")));
        QVERIFY(texts.value("g5").contains(text("#IDS_Log_Busy")));
        const QStringList files = logFiles(dir.path());
        QCOMPARE(files.size(), 2);
        // Each reader's own file holds exactly what it sent.
        for (const QString &f : files) {
            if (!f.contains(a.connector()->deviceInfo("Serial Number")))
                continue;
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QString(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()), shaA);
        }
        held->release();
        QVERIFY(dlg->close());
        QTRY_VERIFY(guard.isNull());
    }

    // The folder typed into the box is where the logs go (and is remembered); a relative one is
    // refused before anything is fetched. The rows' result icons are real pictures, and the
    // dialog with its results passes the audit.
    void typedFolderAndResults()
    {
        DeviceFixture a;
        QVERIFY(logtest::startReader(a));
        a.fake().query("logqry-size 2000 1", "LOGQRY");
        VXDeviceLogConnectManager *m = VXDeviceLogConnectManager::instance();
        m->addDevice("ghost", { { "Product Name", "G" }, { "Serial Number", "G1" }, { "Ip Address", "127.0.0.9" } });
        QTemporaryDir picked, typed;
        // Without a folder of its own the dialog offers the user's download folder.
        VXSettings::instance()->remove("logUpdate", "dir");
        {
            VXDeviceLogUpdateDlg fresh;
            QCOMPARE(fresh.findChild<QLineEdit *>("editFolder")->text(),
                     QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        }
        VXSettings::instance()->setValue("dir", picked.path(), "logUpdate");
        auto *dlg = new VXDeviceLogUpdateDlg;
        QPointer<VXDeviceLogUpdateDlg> guard(dlg);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        auto *edit = dlg->findChild<QLineEdit *>("editFolder");
        QCOMPARE(edit->text(), picked.path());
        QVERIFY(vxtest::shootScreen(dlg, "devicelog_download_unticked"));
        dlg->allItem()->setCheckState(Qt::Checked);

        // A relative folder asks for the whole path; one that cannot be made names it after ": ".
        QFile blocker(typed.filePath("plain-file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString unmakeable = typed.filePath("plain-file/logs");
        const QStringList refused { "logs/here", unmakeable };
        VXNotifier::clearToastCalls();
        for (const QString &folder : refused) {
            edit->selectAll();
            QTest::keyClicks(edit, folder);
            dlg->findChild<QPushButton *>("btnStart")->click();
            QVERIFY(!dlg->isRunning());
        }
        QCOMPARE(toolstest::toastTexts(),
                 (QStringList { text("#IDS_LogFolder_NotWhole").arg("logs/here"),
                                text("#IDS_Create_Dir_Error") + ": " + unmakeable }));

        const QString target = typed.filePath("new/folder");
        edit->selectAll();
        QTest::keyClicks(edit, target);
        dlg->findChild<QPushButton *>("btnStart")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isRunning(), 30000);
        QCOMPARE(logFiles(target).size(), 1);
        QVERIFY(logFiles(picked.path()).isEmpty());
        QCOMPARE(VXSettings::instance()->value("dir", "logUpdate").toString(), target);
        for (VXDeviceLogUpdatingWidget *row : dlg->rows()) {
            const QString html = row->resultLabel()->text();
            const QRegularExpressionMatch src = QRegularExpression("src='([^']+)'").match(html);
            QVERIFY2(src.hasMatch(), qPrintable(html));
            QVERIFY2(!QImage(src.captured(1)).isNull(), qPrintable(src.captured(1)));
        }
        QVERIFY(vxtest::shootScreen(dlg, "devicelog_download_results"));
        // A selected row is navy: its result stays readable on it.
        auto *tree = dlg->findChild<QTreeView *>();
        QVERIFY(tree);
        tree->selectionModel()->select(dlg->allItem()->child(0)->index(), QItemSelectionModel::ClearAndSelect);
        QVERIFY(vxtest::shootScreen(dlg, "devicelog_download_selected"));
        QVERIFY(dlg->close());
        QTRY_VERIFY(guard.isNull());
    }

    // Both log dialogs open hold the registry; a clear frees no connection a dialog uses.
    void registryHeldByBothDialogs()
    {
        DeviceFixture device;
        QVERIFY(logtest::startReader(device));
        auto *live = new VXDeviceLogDisplayDlg(device.deviceId());
        auto *batch = new VXDeviceLogUpdateDlg;
        QCOMPARE(qApp->property("LOG_CONN_NO_FRESH").toInt(), 2);
        QPointer<VXDeviceLogConnect> conn = VXDeviceLogConnectManager::instance()->getConnect(device.deviceId()).data();
        VXDeviceLogConnectManager::instance()->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(conn);
        batch->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(qApp->property("LOG_CONN_NO_FRESH").toBool());
        live->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!qApp->property("LOG_CONN_NO_FRESH").toBool());
        QTRY_VERIFY(!conn);
    }
};

TOOLS_TEST_MAIN(TstLogConnections)
#include "tst_logconnections.moc"
