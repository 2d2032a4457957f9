// The update check against the HTTP peer as update server: the results 1/0/-1/-2 and what
// reaches the dialog, the request body, MD5 in either case or missing, an unsafe version, no
// server set, and the hand-over to the real updater, which installs the package and restarts
// the (stand-in) studio.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "../../common/modalanswers.h"
#include "checkupdatedlg.h"
#include "toolstest.h"
#include "updatepeer.h"
#include "vxconfig.h"
#include "vxsettings.h"
#include "vxtestregistry.h"
#include "vxupdater.h"
#include "vxscreenaudit.h"

#include <signal.h>

using toolstest::text;

namespace {
int checkResult(VXUpdater &u)
{
    QSignalSpy spy(&u, &VXUpdater::checkForUpdateResult);
    u.checkForUpdate();
    if (!spy.wait(5000) && spy.isEmpty())
        return 99;
    return spy.first().first().toInt();
}

int downloadResult(VXUpdater &u)
{
    QSignalSpy spy(&u, &VXUpdater::downloadFinished);
    u.downloadInstaller();
    if (!spy.wait(10000) && spy.isEmpty())
        return 99;
    return spy.first().first().toInt();
}
} // namespace

class TstUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        VXSettings::instance()->setValue("server", QString(), "update");
        VXConfig::setAppDirOverride(QString());
    }

    void results_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("download"); // 0: not tried
        QTest::newRow("offered, lower md5") << QJsonObject {} << 1 << 1;
        QTest::newRow("offered, upper md5") << QJsonObject { { "md5", "upper" } } << 1 << 1;
        QTest::newRow("md5 missing") << QJsonObject { { "md5", "missing" } } << 1 << -2;
        QTest::newRow("md5 wrong") << QJsonObject { { "md5", "wrong" } } << 1 << -2;
        QTest::newRow("other product case") << QJsonObject { { "AppName", "quorbix" } } << 0 << 0;
        QTest::newRow("code as a number") << QJsonObject { { "extra", QJsonObject { { "code", 0 } } } } << 0 << 0;
        QTest::newRow("no version") << QJsonObject { { "Version", "" } } << 0 << 0;
        // A reply that is no JSON object is "the latest": how a server says "nothing newer" is
        // its own; a failed request is not.
        QTest::newRow("not JSON") << QJsonObject { { "body", "<html>busy</html>" } } << 0 << 0;
        QTest::newRow("array") << QJsonObject { { "body", "[]" } } << 0 << 0;
        QTest::newRow("string") << QJsonObject { { "body", "\"x\"" } } << 0 << 0;
        QTest::newRow("cut off") << QJsonObject { { "body", "{" } } << 0 << 0;
        QTest::newRow("empty") << QJsonObject { { "body", "" } } << 0 << 0;
        QTest::newRow("null") << QJsonObject { { "body", "null" } } << 0 << 0;
        QTest::newRow("version without its V") << QJsonObject { { "Version", "9.99.000.2" } } << 1 << 1;
        QTest::newRow("HTTP 500") << QJsonObject { { "status", 500 } } << -2 << 0;
        QTest::newRow("silent server") << QJsonObject { { "delay_ms", 2000 } } << -2 << 0;
        QTest::newRow("version not a file name") << QJsonObject { { "Version", "../../x" } } << 1 << -2;
    }
    void results()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, check);
        QFETCH(int, download);
        UpdatePeer peer;
        QVERIFY(peer.start({ { "reply", reply } }));
        VXSettings::instance()->setValue("server", peer.host, "update");
        VXUpdater updater;
        updater.setCheckTimeoutMs(300);
        QCOMPARE(checkResult(updater), check);
        // The peer reports a request once it answered it.
        QTRY_VERIFY_WITH_TIMEOUT((peer.pump(), !peer.requests.isEmpty()), 5000);
        const QJsonObject body = peer.requests.first().value("body").toObject();
        QCOMPARE(body.value("AppName").toString(), QString("Quorbix"));
        QCOMPARE(body.value("Version").toString(), VXConfig::programVersion());
        // The region of userdefined.xml goes along when the file gives one.
        const VXSettings *settings = VXSettings::instance();
        if (settings->regionGiven() && !settings->region().isEmpty())
            QCOMPARE(body.value("region").toString(), settings->region());
        else
            QVERIFY(!body.contains("region"));
        if (download == 0)
            return;
        QCOMPARE(downloadResult(updater), download);
        // One "V" in the name whether or not the reply's version brings its own.
        QString version = updater.updateInfo().Version;
        if (version.startsWith('V'))
            version.remove(0, 1);
        const QString target = updater.downloadFolder() + "/Quorbix_V" + version + ".zip";
        QVERIFY(!target.contains("_VV"));
        if (download == 1) {
            QCOMPARE(updater.downloadedPackage().absoluteFilePath(), target);
            QProcess unzip;
            unzip.start("python3", { "-c", "import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).namelist())", target });
            QVERIFY(unzip.waitForFinished(10000));
            QVERIFY(unzip.readAllStandardOutput().contains("Quorbix/UPDATE-DEMO.txt"));
        } else {
            QVERIFY(!updater.startInstaller());
            // Nothing lands outside the folder whatever the version says.
            QVERIFY(!QFileInfo::exists(QFileInfo(updater.downloadFolder()).path() + "/x.zip"));
        }
    }

    // No server set: the check fails at once and sends nothing.
    void noServer()
    {
        VXUpdater updater;
        QCOMPARE(checkResult(updater), -2);
        QVERIFY(VXUpdater::checkUrl().isEmpty());
        VXSettings::instance()->setValue("server", "127.0.0.5", "update");
        QCOMPARE(VXUpdater::checkUrl().toString(), QString("http://127.0.0.5:9000/quorbix/v1.0.0/checkUpdate"));
        VXSettings::instance()->setValue("server", "127.0.0.5:81", "update");
        QCOMPARE(VXUpdater::checkUrl().port(), 81);
        VXSettings::instance()->setValue("server", "127.0.0.5/other", "update");
        QVERIFY(VXUpdater::checkUrl().isEmpty());
    }

    // The dialog walks through check, download and the hand-over offer; without an updater
    // program the hand-over says it failed and the studio keeps running.
    void dialog()
    {
        UpdatePeer peer;
        QVERIFY(peer.start({ { "reply", QJsonObject {} } }));
        VXSettings::instance()->setValue("server", peer.host, "update");
        QTemporaryDir inst;
        VXConfig::setAppDirOverride(inst.path());
        CheckUpdateDlg dlg;
        dlg.show();
        QTRY_VERIFY_WITH_TIMEOUT(dlg.handOverButton()->isVisible(), 10000);
        // The ready package is named by its version.
        QCOMPARE(dlg.statusLabel()->text(), text("#IDS_UpdatePkgDownload_Success_Version").arg("V9.99.000.1"));
        QVERIFY(vxtest::shootScreen(&dlg, "checkupdate_ready"));
        QCOMPARE(dlg.closeButtonOf()->text(), text("#IDS_Cancel"));
        bool quit = false;
        dlg.updater()->setQuit([&quit] { quit = true; });
        QString message;
        QTimer::singleShot(0, [&message] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            for (QLabel *l : QApplication::activeModalWidget()->findChildren<QLabel *>())
                message += l->text();
            QApplication::activeModalWidget()->close();
        });
        dlg.handOverButton()->click();
        QVERIFY2(message.contains(text("#IDS_AppUpgrade_Failed")), qPrintable(message));
        QVERIFY(!quit);

        // A training run in progress is named and asked about first: declined, nothing is
        // handed over; agreed, the hand-over goes on (and fails here as above).
        const QString run = QStringLiteral("\"cats\", task 1001");
        dlg.setRunningWork([run] { return run; });
        for (const char *answer : {"IDD_CANCEL", "IDD_OK"}) {
            QStringList texts;
            bool shot = false;
            ModalAnswers answers({[&](QWidget *d) {
                                      QString all;
                                      for (QLabel *l : d->findChildren<QLabel *>())
                                          all += l->text();
                                      texts << all;
                                      shot = vxtest::shootScreen(d, "checkupdate_training_running");
                                      ModalAnswers::click(answer)(d);
                                  },
                                  [&](QWidget *d) {
                                      QString all;
                                      for (QLabel *l : d->findChildren<QLabel *>())
                                          all += l->text();
                                      texts << all;
                                      d->close();
                                  }});
            dlg.handOverButton()->click();
            QTRY_COMPARE(texts.size(), qstrcmp(answer, "IDD_OK") == 0 ? 2 : 1);
            QVERIFY(shot);
            // The studio's one question before it ends, shown as plain text.
            const QString question = text("#IDS_Training_End_Question").arg(run, text("#IDS_Training_End_By_Update"));
            QVERIFY2(texts.first().contains(question.toHtmlEscaped()), qPrintable(texts.first()));
            if (texts.size() == 2)
                QVERIFY2(texts.last().contains(text("#IDS_AppUpgrade_Failed")), qPrintable(texts.last()));
            QVERIFY(!quit);
        }
    }

    // The hand-over to the real updater: it installs the package's tree into the install
    // folder and starts the studio again; the studio asked to quit only after the start.
    void handOver()
    {
        UpdatePeer peer;
        QVERIFY(peer.start({ { "reply", QJsonObject {} } }));
        VXSettings::instance()->setValue("server", peer.host, "update");
        QTemporaryDir root;
        const QString inst = root.filePath("inst");
        QVERIFY(QDir().mkpath(inst + "/update"));
        QVERIFY(QFile::copy(UPDATE_PROGRAM, inst + "/update/Update"));
        QVERIFY(QFile::copy(FAKESTUDIO, inst + "/Quorbix"));
        const QString markers = root.filePath("markers");
        qputenv("FAKESTUDIO_MARKERS", markers.toLocal8Bit());
        VXConfig::setAppDirOverride(inst);
        VXUpdater updater;
        QCOMPARE(checkResult(updater), 1);
        QCOMPARE(downloadResult(updater), 1);
        bool quit = false;
        updater.setQuit([&quit] { quit = true; });
        QVERIFY(updater.startInstaller());
        QVERIFY(quit);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(inst + "/UPDATE-DEMO.txt"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(markers), 20000);
        QFile m(markers);
        QVERIFY(m.open(QIODevice::ReadOnly));
        const QByteArray line = m.readAll();
        QVERIFY2(line.startsWith("started-"), line.constData());
        // The restarted stand-in ends with the test.
        const qint64 pid = line.mid(8).split(' ').first().toLongLong();
        if (pid > 1)
            ::kill(pid_t(pid), SIGTERM);
        qunsetenv("FAKESTUDIO_MARKERS");
    }
};

TOOLS_TEST_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
