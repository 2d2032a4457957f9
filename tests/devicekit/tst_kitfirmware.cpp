// ".ifp" packages: unpacking by the kit's rules, the package's upgrade check in the sandbox,
// and unpack folders that belong to one process each.
#include <QLockFile>
#include <QStandardPaths>
#include <QtTest>

#include "vxtestregistry.h"

#include "../common/fakereaderfixture.h"
#include "ifppackage.h"
#include "vxdeviceconnectorprivate.h"
#include "vxds.h"

namespace {

const char *const kScripts[] = {
    "function CheckUpGrade() return 0 end",
    "function CheckUpGrade() return 7 end",
    "function CheckUpGrade() return '0' end",
    "function CheckUpGrade() return 2.5 end",
    "function CheckUpGrade() end",
    "function CheckUpGrade() error('no') end",
    "x = 1",
    "function (",
    "local cjson = require('cjson') function CheckUpGrade(sys, bas, chk, cfg) "
    "if sys == 'S1' and bas == '' and chk == 'C' and cjson.decode(cfg).model == 'X1' "
    "then return 0 end return 9 end",
    "function CheckUpGrade() return os.execute('true') end",
    "function CheckUpGrade() while true do end end",
};

class TestKitFirmware : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_foreign;
    QLockFile *m_foreignLock = nullptr;

    QStringList m_variants;

    // Every archive of the test in one run of the generator: Python starts slowly.
    void makeArchives(const QStringList &variants)
    {
        m_variants = variants;
        QProcess p;
        p.start("python3", QStringList { VX_SOURCE_DIR "/tests/peers/mkpackage.py", "--ifp-all", m_dir.path() } + variants);
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("mkpackage failed: %s", p.readAllStandardError().constData());
        for (int i = 0; i < variants.size(); ++i)
            QFile::rename(m_dir.filePath(QString("%1.zip").arg(i)), m_dir.filePath(QString("%1.ifp").arg(i)));
    }

    QString archive(const QString &variant)
    {
        const int i = m_variants.indexOf(variant);
        if (i < 0)
            qFatal("archive %s not made", qPrintable(variant));
        return m_dir.filePath(QString("%1.ifp").arg(i));
    }

private slots:
    void initTestCase()
    {
        QStringList variants { "good", "good_config", "good_nfp", "two_dots", "bad_cfg", "dotdot", "absolute",
                               "backslash", "symlink", "too_many", "duplicate", "big_script" };
        for (const char *script : kScripts)
            variants << QString("script:") + script;
        makeArchives(variants);
        QStandardPaths::setTestModeEnabled(true);
        // another process's folder, held by its lock, and a stale one nobody holds
        const QString base = IfpPackage::baseFolder();
        // named after this run, so a second run on the same machine keeps to its own folders
        m_foreign = base + "/foreign-" + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(m_foreign);
        QFile(m_foreign + "/firmware.bin").open(QIODevice::WriteOnly);
        m_foreignLock = new QLockFile(m_foreign + ".lock");
        QVERIFY(m_foreignLock->tryLock(0));
        const QString stale = base + "/stale-" + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(stale);
        QFile(stale + "/firmware.bin").open(QIODevice::WriteOnly);
        IfpPackage::instance();
        QVERIFY(QFile::exists(m_foreign + "/firmware.bin"));
        QVERIFY(!QFile::exists(stale));
    }

    void cleanupTestCase()
    {
        delete m_foreignLock;
        QDir(m_foreign).removeRecursively();
    }

    void suffix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ifp");
        QTest::newRow("capitals") << "/x/PKG.IFP" << true;
        QTest::newRow("ifp.bak") << "/x/pkg.ifp.bak" << false;
        QTest::newRow("no dot") << "/x/ifp" << false;
    }

    void suffix()
    {
        QFETCH(QString, path);
        QFETCH(bool, ifp);
        QCOMPARE(IfpPackage::isIfp(path), ifp);
    }

    void extract_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("good, entries at depth") << "good" << true << "bin";
        QTest::newRow("nfp firmware in capitals") << "good_nfp" << true << "NFP";
        QTest::newRow("firmware name with two dots") << "two_dots" << false << "";
        QTest::newRow("cfg.json is no JSON") << "bad_cfg" << false << "";
        QTest::newRow("dot-dot") << "dotdot" << false << "";
        QTest::newRow("absolute") << "absolute" << false << "";
        QTest::newRow("backslash") << "backslash" << false << "";
        QTest::newRow("symlink") << "symlink" << false << "";
        QTest::newRow("too many entries") << "too_many" << false << "";
        QTest::newRow("second firmware file") << "duplicate" << false << "";
        QTest::newRow("script over 1 MiB") << "big_script" << false << "";
    }

    void extract()
    {
        QFETCH(QString, variant);
        QFETCH(bool, ok);
        QFETCH(QString, suffix);
        IfpPackage &p = IfpPackage::instance();
        const QString path = archive(variant);
        QCOMPARE(p.extract(path), ok);
        if (ok) {
            QCOMPARE(p.packagePath(), path);
            QCOMPARE(p.firmwareSuffix(), suffix);
            QCOMPARE(p.configuration(), QByteArray(R"({"model":"X1"})"));
            QCOMPARE(p.configurationHex(), QByteArray(R"({"model":"X1"})").toHex());
            for (const QString &f : { p.scriptPath(), p.configurationPath(), p.firmwarePath() }) {
                QVERIFY(QFile::exists(f));
                QVERIFY(f.startsWith(p.folder() + '/'));
            }
        } else {
            QVERIFY(p.packagePath().isEmpty());
            QVERIFY(QDir(p.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        }
        QVERIFY(QFile::exists(m_foreign + "/firmware.bin"));
    }

    void checkUpgrade_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("code");
        const int codes[] = { 0, 7, 608, 608, 608, 607, 606, 606, 0, 607, 607 };
        const char *names[] = { "0 lets the update start", "the script's own code", "text 0",
                                "2.5", "nothing", "error", "no CheckUpGrade", "syntax error",
                                "arguments and cjson", "no way out", "endless" };
        for (int i = 0; i < int(sizeof codes / sizeof *codes); ++i)
            QTest::newRow(names[i]) << QString(kScripts[i]) << codes[i];
    }

    void checkUpgrade()
    {
        QFETCH(QString, script);
        QFETCH(int, code);
        IfpPackage &p = IfpPackage::instance();
        QVERIFY(p.extract(archive("script:" + script)));
        QCOMPARE(p.checkUpgrade("S1", "", "C"), code);
    }

    // The checks before an update, against the fake reader over TCP and over a pty.
    void checkAgainstReader_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("table"); // JSON commands of the reader
        QTest::addColumn<QString>("package"); // archive variant, or a plain file name
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("asked"); // commands the reader saw after the queries
        QTest::addColumn<int>("frameSize");
        const QString full = R"({"QRYSYS":{"value":"S1"},"IFPCHK":{"value":"C"},"BUFQRY":{"value":"4096"}})";
        const QString noChk = R"({"QRYSYS":{"value":"S1"},"BUFQRY":{"value":"2048"}})";
        QTest::newRow("network, accepted") << false << full << "good" << 0 << QStringList { "IFPCFG" } << 512;
        QTest::newRow("serial, accepted") << true << full << "good" << 0 << QStringList { "BUFQRY", "IFPCFG" } << 4096;
        QTest::newRow("serial, configuration with commas") << true << full << "good_config" << 0
                                                           << QStringList { "BUFQRY", "IFPCFG" } << 4096;
        QTest::newRow("serial, reader without IFPCHK") << true << noChk << "good" << 0 << QStringList { "BUFQRY" } << 2048;
        QTest::newRow("refused by the package script") << true << full
                                                       << "script:function CheckUpGrade() return 7 end" << 7
                                                       << QStringList() << 512;
        QTest::newRow("reader takes only .ifp") << true << full << "x.bin" << 610 << QStringList() << 512;
        QTest::newRow("plain package, reader without IFPCHK") << true << noChk << "x.bin" << 0 << QStringList() << 512;
    }

    void checkAgainstReader()
    {
        QFETCH(bool, serial);
        QFETCH(QString, table);
        QFETCH(QString, package);
        QFETCH(int, code);
        QFETCH(QStringList, asked);
        QFETCH(int, frameSize);
        if (serial && QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        QFile t(dir.filePath("table.json"));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(QByteArray(R"({"commands":)") + table.toUtf8() + "}");
        t.close();
        QProcess socat;
        FakeReader fake;
        VXDeviceConnectorPrivate connector;
        if (serial) {
            const QString dut = dir.filePath("dut"), peer = dir.filePath("peer");
            socat.start("socat", { "-d", "-d", "pty,raw,echo=0,link=" + dut, "pty,raw,echo=0,link=" + peer });
            QTRY_VERIFY(QFile::exists(dut) && QFile::exists(peer));
            QVERIFY(fake.start({ "--pty", peer }, t.fileName()));
            DeviceEntry entry {};
            const QString path = QFileInfo(dut).canonicalFilePath();
            std::copy(path.utf16(), path.utf16() + path.size(), entry.path);
            entry.type = VXDS_TYPE_SERIAL_PATH;
            int error = 0;
            QVERIFY(connector.openDevice(entry, 0, &error));
        } else {
            QVERIFY(fake.start({ "--tcp", "127.0.0.1:0" }, t.fileName()));
            QVERIFY(connector.connectToDevice("127.0.0.1", fake.tcpPort, false));
        }
        fake.clearRx();
        const QString path = package.endsWith(".bin") ? dir.filePath(package) : archive(package);
        QCOMPARE(connector.firmware().checkUpdateFirmwareInfo(path), code);
        QStringList seen;
        int configLength = 0;
        for (const FakeRx &rx : fake.rxSoFar()) {
            seen << rx.commands;
            if (rx.commands.value(0) == "IFPCFG")
                configLength = rx.length;
        }
        QCOMPARE(seen.mid(0, 3), QStringList({ "QRYSYS", "BASQSY", "IFPCHK" }));
        QCOMPARE(seen.mid(3), asked);
        QCOMPARE(connector.frameSize(), frameSize);
        IfpPackage &p = IfpPackage::instance();
        if (asked.contains("IFPCFG"))
            QVERIFY(configLength > p.configuration().size()); // the whole configuration went out
        if (code == 7)
            QVERIFY(p.packagePath().isEmpty());
        connector.closeDevice();
        socat.terminate();
        socat.waitForFinished(3000);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestKitFirmware)
#include "tst_kitfirmware.moc"
