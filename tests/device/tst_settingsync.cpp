// Loading the answer lists at login and reading them back after changes.
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicescripts.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The two forms differ at index 6, 1 against 0, and at index 11, B against A. A login that finds
// the first must leave the second in the model.
const char kIppOld[] = "0ZI8ZS1ZF0AB0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA";
const char kIppNew[] = "0ZI8ZS0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA";

QStringList sentFrames(DeviceFixture &device)
{
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        sent += f.commands.isEmpty() ? QStringList{"(whole)"} : f.commands;
    return sent;
}
} // namespace

// Each test creates its own device, because the stored answers are changed and the lists loaded
// from them. Answers set between connect() and login() are seen by the login; those set after
// start() are seen by the next read-back.
class TestSettingSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void loginLoadsTheLists();
    void emptyListEndsTheLoad();
    void ippSetNormalised_data();
    void ippSetNormalised();
    void yuvHeight_data();
    void yuvHeight();
    void readBackReportsChangedAndNew();
    void rfidLoginSendsOnlyTheLists();
    void imageSettings();
    void lengthsPerDevice();
};

void TestSettingSync::loginLoadsTheLists()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QCOMPARE(model->values().getValueString("INTERF"), QString("3"));
    // The model keeps several texts per command. The "*" list supplies the current value, and the
    // "^" list supplies the original value string, which for BEPVOL names the choices and their
    // labels.
    QCOMPARE(model->values().getOriginalValueString("BEPVOL"), QString("0:Off|1:Low|2:High"));
    QCOMPARE(model->values().getThirdValueString("IMGEXP"), QString("400"));
    // The rule file's queries: IMGGWH's allowed values, LUAQRY's script.
    QCOMPARE(model->values().getOriginalValueString("IMGGWH"), QString("1280W960H"));
    QCOMPARE(model->sync().luaSyncState(), 2);
    QCOMPARE(model->scripts().atlslpState(), 1);
    QCOMPARE(model->scripts().atlslpExportValue(), QString("60"));
}

// With the "^" list emptied the login must give up at once: it returns -2 after a single frame.
// Frames from connecting are cleared beforehand so that the count covers the login alone.
void TestSettingSync::emptyListEndsTheLoad()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QVERIFY(device.fake().control("empty-store ^"));
    device.clearFrames();
    QCOMPARE(device.login(), -2);
    QCOMPARE(device.frames().size(), 1); // neither "@&" nor "@*" follows
}

void TestSettingSync::ippSetNormalised_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("after");
    QTest::newRow("old form") << kIppOld << kIppNew;
    // Index 10 is an A, so the stored text changes from 0AB to 0CB at that place. It no longer
    // matches the old form exactly and must pass through the login unchanged.
    QTest::newRow("one character off") << QString(kIppOld).replace(10, 1, "C") << QString(kIppOld).replace(10, 1, "C");
}

void TestSettingSync::ippSetNormalised()
{
    QFETCH(QString, stored);
    QFETCH(QString, after);
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QVERIFY(device.setAnswer("*", "IPPSET", stored));
    QCOMPARE(device.login(), 0);
    QCOMPARE(device.command()->values().getValueString("IPPSET"), after);
}

// For a YUV image the reported height counts the colour data too, and two thirds of it is the
// picture: 1440 * 2 / 3 = 960. For 1441 the result is 960 with a remainder that is dropped. A mono
// image keeps its 1440.
void TestSettingSync::yuvHeight_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yuv") << "YUV420" << "1280W1440H" << "1280W960H";
    // The format may also be answered as a number; "1" is treated like YUV420.
    QTest::newRow("yuv by number") << "1" << "1280W1441H" << "1280W960H";
    QTest::newRow("mono") << "MONO" << "1280W1440H" << "1280W1440H";
}

void TestSettingSync::yuvHeight()
{
    QFETCH(QString, format);
    QFETCH(QString, reported);
    QFETCH(QString, stored);
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QVERIFY(device.setAnswer("*", "IMGFMT", format));
    // The format goes into the "*" list and the size into the "^" list, so the correction has to
    // combine answers from two different lists.
    QVERIFY(device.setAnswer("^", "IMGGWH", reported));
    QCOMPARE(device.login(), 0);
    QCOMPARE(device.command()->values().getOriginalValueString("IMGGWH"), stored);
}

// Three answers change behind the model's back. All three reach the model, but the signal names
// just BEPVOL, which changed, and NEWCMD, which is new; DFMSIN is updated without being reported.
void TestSettingSync::readBackReportsChangedAndNew()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.setAnswer("*", "BEPVOL", "2"));
    QVERIFY(device.setAnswer("*", "DFMSIN", "3"));
    QVERIFY(device.setAnswer("*", "NEWCMD", "5"));
    // The spy is created after start(), so signals from the login are not counted.
    QSignalSpy changed(model, &VXDeviceCommand::cmdChanged);
    QVERIFY(model->sync().syncSettingsEx(true, true));
    // One signal carries all the names together. The list is sorted before it is compared, so the
    // order of reporting does not matter.
    QCOMPARE(changed.count(), 1);
    QStringList cmds = changed.first().first().toStringList();
    cmds.sort();
    QCOMPARE(cmds, (QStringList{"BEPVOL", "NEWCMD"}));
    QCOMPARE(changed.first().at(1).toBool(), true);
    QCOMPARE(model->values().getValueString("NEWCMD"), QString("5"));
    QCOMPARE(model->values().getValueString("DFMSIN"), QString("3"));
}

void TestSettingSync::rfidLoginSendsOnlyTheLists()
{
    DeviceFixture device;
    // The extra option makes the fake reader present itself as an RFID device. Its login must
    // consist of four frames, so a further query added to the login would fail the count.
    QVERIFY(device.connect(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"rfid", "1"}}));
    device.clearFrames();
    QCOMPARE(device.login(), 0);
    // "@^", "@&", "@*" and the length frame.
    QCOMPARE(device.frames().size(), 4);
    QCOMPARE(device.frames().last().commands, QStringList{"TAGLEN"});
}

void TestSettingSync::imageSettings()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QCOMPARE(model->sync().syncImageSettings(), 0);
    // An answer that carries no commands is not a success.
    QVERIFY(device.script("IMGFMT", {"malformed"}));
    // The answer to IMGFMT is made malformed for this call, so the result has to be the specific
    // code for an empty answer, not the 0 of the first call.
    QCOMPARE(model->sync().syncImageSettings(), VXDeviceSync::ImageEmptyAnswer);
}

// Both devices are logged in before either is checked. If the lengths were shared, the login of b
// would replace the 32 of a with 64.
void TestSettingSync::lengthsPerDevice()
{
    DeviceFixture a, b;
    QVERIFY(a.connect(DeviceFixture::Tcp));
    QVERIFY(b.connect(DeviceFixture::Tcp));
    QVERIFY(a.setAnswer("*", "QRCURL", "32"));
    QVERIFY(b.setAnswer("*", "QRCURL", "64"));
    QCOMPARE(a.login(), 0);
    QCOMPARE(b.login(), 0);
    QCOMPARE(a.command()->sync().lenValues().value("QRCURL"), QString("32"));
    QCOMPARE(b.command()->sync().lenValues().value("QRCURL"), QString("64"));
    QString len;
    // The configuration object is shared by all devices, so the caller hands in the lengths of the
    // device it means. The limit for PRESTR is looked up in a's values and comes out as 32, the
    // value set for QRCURL.
    QVERIFY(VXDeviceConfigs::instance()->findLenValue(
        "PRESTR", a.command()->sync().lenValues(), len, false));
    QCOMPARE(len, QString("32"));
}

VX_TEST_MAIN(TestSettingSync)
#include "tst_settingsync.moc"
