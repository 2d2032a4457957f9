// Whole paths through the kit and the fake reader over loopback TCP: an image from the
// command model read back by independent tools, a result stream cut into random chunks,
// a device that restarts after a permanent set, and one that restarts by itself while
// changes are pending.
#include "devicefixture.h"
#include "vxbarcodeconsumerthread.h"
#include "vxdatastreamframe.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdeviceimages.h"
#include "vxdevicekit.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxsettings.h"

#include "vxtestregistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

struct Run
{
    bool started = false;
    int exitCode = -1;
    QString output;
};

// A tool run with time-outs; started is false when it is not installed.
Run run(const QString &program, const QStringList &args, int timeoutMs = 20000)
{
    Run r;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    r.started = p.waitForStarted(5000);
    if (!r.started)
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return r;
}

// The system interpreter, which the distribution's OpenCV binding belongs to.
QString systemPython()
{
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ask(VXDeviceConnector *c, const QByteArray &body)
{
    QByteArray reply;
    if (!c->sendBinary(VXMakeDataStreamCmd(body, DataProtocolShort, true), reply, nullptr, 5000))
        return QByteArray();
    return reply;
}
} // namespace

class TestDeviceEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void imageReadByOthers();
    void resultFramesInRandomChunks();
    void rebootDropsTemporaryValues();
    void restartKeepsPendingItCannotLose_data();
    void restartKeepsPendingItCannotLose();
    void ownReconnectIsNoLinkLoss();
};

void TestDeviceEndToEnd::imageReadByOthers()
{
    VXSettings::instance()->setValue("cmd", "0,0,0", "IMGGET");
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    // 316 wide: the first row ends in 0x3B and the next starts with 0x03, so the reply's
    // data holds the frame's closing bytes and only its length tells where it ends.
    QVERIFY(device.setAnswer("*", "IMGGWH", "316W240H"));
    QCOMPARE(device.login(), 0);
    VXDeviceCommand *model = device.command();
    QCOMPARE(model->sync().syncImageSettings(), 0);
    model->images().loadImageParams();
    QCOMPARE(model->images().imageParams().nWidth, 316);
    QCOMPARE(model->images().imageParams().nHeight, 240);
    QByteArray bmp, ext;
    QVERIFY(model->images().getImage(bmp, ext, nullptr, false));
    const QList<DeviceFrame> frames = device.frames();
    QVERIFY(std::any_of(frames.cbegin(), frames.cend(),
                        [](const DeviceFrame &f) { return f.commands.value(0) == "IMGGET"; }));
    QCOMPARE(bmp.size(), 1078 + 316 * 240);
    QVERIFY(bmp.startsWith("BM"));

    QTemporaryDir dir;
    const QString path = dir.path() + "/image.bmp";
    QVERIFY(writeFile(path, bmp));
    const Run identify = run("identify", {"-format", "%w %h %z", path});
    if (!identify.started)
        QSKIP("ImageMagick is not installed");
    QCOMPARE(identify.exitCode, 0);
    QCOMPARE(identify.output, QString("316 240 8"));
    const Run cv = run(systemPython(), {"-c", "import sys, cv2\n"
                                              "img = cv2.imread(sys.argv[1], cv2.IMREAD_GRAYSCALE)\n"
                                              "print(img.shape[1], img.shape[0], int(img[0][315]), int(img[239][10]))",
                                        path});
    if (cv.exitCode != 0)
        QSKIP("OpenCV for Python is not installed");
    // The fake's ramp: pixel (x, y) is (x + 3y) & 0xff, top row first.
    QCOMPARE(cv.output, QString("316 240 59 %1").arg((10 + 3 * 239) & 0xff));
}

void TestDeviceEndToEnd::resultFramesInRandomChunks()
{
    QTemporaryDir dir;
    const QString stream = dir.path() + "/results.bin", wanted = dir.path() + "/results.json";
    const Run gen = run("python3", {VX_SOURCE_DIR "/tests/device/tools/resultgen.py", "--out", stream,
                                    "--json", wanted, "--count", "300", "--seed", "11"});
    QVERIFY(gen.started);
    QCOMPARE(gen.exitCode, 0);
    QFile json(wanted);
    QVERIFY(json.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const QJsonValue &v : QJsonDocument::fromJson(json.readAll()).array())
        expected << v.toString();
    QCOMPARE(expected.size(), 300);

    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QCOMPARE(device.login(), 0);
    VXDeviceConnector *c = device.connector();
    // A channel without a device type parses the raw stream in the consumer.
    c->connectCommandChannel("Usb 1");
    QVERIFY(c->consumerThread());
    QSignalSpy batches(c, &VXDeviceConnector::batBarcodeReceived);
    QVERIFY(device.fake().control("push-results " + stream.toUtf8() + " 5 48"));
    QStringList got;
    QVERIFY2(DeviceFixture::waitFor([&] {
                 got.clear();
                 for (const auto &b : qAsConst(batches))
                     for (const STRUCT_BARCODE_INFO &info : b.first().value<QList<STRUCT_BARCODE_INFO>>())
                         got << QString::fromLatin1(info.baData);
                 return got.size() >= expected.size();
             }, 15000),
             qPrintable(QString("%1 of %2 results").arg(got.size()).arg(expected.size())));
    QCOMPARE(got, expected);
    // Delivered in lists, not one signal per result.
    QVERIFY(batches.size() < expected.size());
}

void TestDeviceEndToEnd::rebootDropsTemporaryValues()
{
    // The sample table with its trigger mode made a command that restarts the device.
    QFile sample(FakeReaderProcess::sampleTable());
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray xml = sample.readAll();
    const QByteArray marked("<Command reboot=\"0\">\n        <CommandName>TRGMOD");
    QVERIFY(xml.contains(marked));
    xml.replace(marked, "<Command reboot=\"1\">\n        <CommandName>TRGMOD");
    QTemporaryDir dir;
    const QString table = dir.path() + "/reboot.xml";
    QVERIFY(writeFile(table, xml));

    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp, table));
    QCOMPARE(device.login(), 0);
    VXDeviceConnector *c = device.connector();
    QVERIFY(ask(c, "#BEPVOL2").contains("BEPVOL2\x06"));
    QVERIFY(ask(c, "#TRGMOD2").contains("TRGMOD2\x06")); // temporary: no restart
    QVERIFY(c->isConnected());
    QVERIFY(ask(c, "@TRGMOD1").contains("TRGMOD1\x06"));
    QVERIFY(DeviceFixture::waitFor([&] { return !c->isConnected(); }, 5000));
    QVERIFY(DeviceFixture::waitFor([&] { return c->isConnected(); }, 10000));
    QByteArray answer;
    QVERIFY(DeviceFixture::waitFor([&] {
        answer = ask(c, "#BEPVOL*;TRGMOD*");
        return !answer.isEmpty();
    }, 10000));
    QVERIFY2(answer.contains("BEPVOL1\x06;TRGMOD1\x06"), answer.toHex().constData());
    const QJsonObject stored = device.storedState();
    QCOMPARE(stored.value("TRGMOD").toString(), QString("1"));
    QCOMPARE(stored.value("BEPVOL").toString(), QString("1"));
}

void TestDeviceEndToEnd::restartKeepsPendingItCannotLose_data()
{
    QTest::addColumn<bool>("rfid");
    // A barcode reader applies edits at once, an RFID reader only records them for the save.
    QTest::newRow("barcode reader") << false;
    QTest::newRow("RFID reader") << true;
}

void TestDeviceEndToEnd::restartKeepsPendingItCannotLose()
{
    QFETCH(bool, rfid);
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(),
                         rfid ? VXDeviceInfoMap{{"rfid", "1"}} : VXDeviceInfoMap{}));
    VXDeviceCommand *model = device.command();
    QCOMPARE(model->values().getValueString("ILLENA"), QString("1"));
    _struResultUserDatas callbacks;
    QVERIFY(model->edits().setCmdValue({"ILLENA", "Light", "0", "Off", 0}, callbacks));
    // A setting that needs a restart is only recorded, never sent before the save.
    QVERIFY(model->edits().setCmdValue({"BEPVOL", "Beeper", "2", "2", 1}, callbacks));
    QVERIFY(DeviceFixture::waitFor([&] { return model->journal().changedCmds().size() == 2; }));
    QCOMPARE(device.currentState({"ILLENA"}).value("ILLENA").toString(), QString(rfid ? "1" : "0"));

    QSignalSpy reread(device.connector(), &VXDeviceConnector::settingsReread);
    QSignalSpy changed(model, &VXDeviceCommand::cmdChanged);
    QVERIFY(device.fake().control("reboot"));
    QVERIFY(reread.wait(20000));
    QCOMPARE(reread.first().at(0).toBool(), true);
    QStringList pending;
    for (const ChangedCmdInfo &e : model->journal().changedCmds())
        pending << e.cmd;
    pending.sort();
    const QStringList dropped = reread.first().at(1).toStringList();
    if (rfid) {
        QCOMPARE(pending, (QStringList{"BEPVOL", "ILLENA"}));
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(',')));
    } else {
        // The restarted reader forgot the temporary set: the entry goes, the pages are told.
        QCOMPARE(pending, QStringList{"BEPVOL"});
        QCOMPARE(dropped.size(), 1);
        QVERIFY2(dropped.first().contains("(ILLENA)"), qPrintable(dropped.first()));
        QVERIFY(!changed.isEmpty());
        QVERIFY(changed.last().first().toStringList().contains("ILLENA"));
    }
    QCOMPARE(model->values().getValueString("ILLENA"), QString("1"));
    QCOMPARE(model->journal().getEditedValueString("BEPVOL"), QString("2"));
}

// The studio closing a link and opening the next one (a frame changing modes) is no link
// loss: the closed link's last report arrives after the new one is filed and must not speak
// for the device, which would read every setting again.
void TestDeviceEndToEnd::ownReconnectIsNoLinkLoss()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceConnector *c = device.connector();
    QSignalSpy reread(c, &VXDeviceConnector::settingsReread);
    QSignalSpy kit(VXDeviceKit::Instance(), &VXDeviceKit::deviceConnectChanged);
    for (int i = 0; i < 3; ++i) {
        c->disconnectDevice(false);
        QVERIFY(c->connectDevice(false, false));
    }
    QTest::qWait(1000); // the closed links' reports come through the event loop
    QCOMPARE(reread.count(), 0);
    QVERIFY(!kit.isEmpty());
    QCOMPARE(kit.last().at(1).toBool(), true);
    QCOMPARE(c->state(), DeviceStateLoggedIn);
}

VX_TEST_MAIN(TestDeviceEndToEnd)
#include "tst_deviceendtoend.moc"
