// Configuration libraries: the block format, header keys, edits that reach the history.
#include "configlib.h"
#include "devicecodec.h"
#include "devicefixture.h"
#include "vxdatastreamtags.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A block in canonical form: header fields and a payload of command text.
QByteArray block(int id, bool enabled, const QByteArray &name, const QByteArray &payload,
                 const QByteArray &groupAndTask = "9999", int retry = 3)
{
    QByteArray h;
    h += char(id & 0xff);
    h += char((id >> 8) & 0xff);
    h += char(retry);
    h += enabled ? '1' : '0';
    QByteArray n(32, '\0');
    n.replace(0, name.size(), name);
    h += n;
    const quint32 len = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        h += char((len >> (8 * i)) & 0xff);
    h += groupAndTask;
    h += "9999";
    return (h + payload).toHex().toUpper();
}
} // namespace

class TestConfigLib : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void roundTrip();
    void badBlocks_data();
    void badBlocks();
    void headerFields();
    void names();
    void libraryEditsReachTheHistory();
    void composedValuesRoundTrip();
};

void TestConfigLib::roundTrip()
{
    VXDeviceCommand model(nullptr);
    ConfigLib lib(&model);
    const QByteArray text = block(1, true, "Line A", "BEPVOL2;ILLENA0;");
    QVERIFY(lib.parseBlock(text));
    QCOMPARE(lib.id(), 1);
    QCOMPARE(lib.name(), QString("Line A"));
    QVERIFY(lib.isEnabled());
    QVERIFY(!lib.hasImageGroup() && !lib.hasTask());
    QCOMPARE(lib.toBlock(), text);
    QVERIFY(!lib.isModified());
    QVERIFY(!lib.differsFrom(QString::fromLatin1(text).toLower()));
    QVERIFY(lib.differsFrom(QString()));
    QVariant v;
    QVERIFY(lib.getValue("BEPVOL", v));
    QCOMPARE(v.toByteArray(), QByteArray("2"));
    QVERIFY(lib.setValue("BEPVOL", "1"));
    QVERIFY(lib.isModified());
    QVERIFY(lib.getLoadedValue("BEPVOL", v));
    QCOMPARE(v.toByteArray(), QByteArray("2"));
    // Lower-case hex, an id of -1.
    ConfigLib minus(&model);
    QVERIFY(minus.parseBlock(block(-1, false, "", "BEPVOL2;").toLower()));
    QCOMPARE(minus.id(), -1);
    // Reading the ids of the device's blocks: 0100 selects 1, FFFF selects -1.
    QVERIFY(block(1, true, "", "X").startsWith("0100"));
    QVERIFY(block(-1, true, "", "X").startsWith("FFFF"));
}

void TestConfigLib::badBlocks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("short") << block(1, true, "", "").left(94);
    QByteArray wrongLength = QByteArray::fromHex(block(1, true, "", "BEPVOL2"));
    wrongLength[36] = 9;
    QTest::newRow("length mismatch") << wrongLength.toHex();
    QByteArray negative = QByteArray::fromHex(block(1, true, "", "BEPVOL2"));
    negative[39] = char(0x80);
    QTest::newRow("negative length") << negative.toHex();
    QTest::newRow("not hex") << QByteArray("ZZZZ");
}

void TestConfigLib::badBlocks()
{
    QFETCH(QByteArray, text);
    VXDeviceCommand model(nullptr);
    ConfigLib lib(&model);
    QVERIFY(!lib.parseBlock(text));
}

void TestConfigLib::headerFields()
{
    VXDeviceCommand model(nullptr);
    ConfigLib lib(&model);
    QByteArray groupOnly;
    groupOnly += char(7);
    groupOnly += char(0);
    groupOnly += "99";
    QVERIFY(lib.parseBlock(block(2, false, "G", "BEPVOL1;", groupOnly, char(200))));
    QVERIFY(lib.hasImageGroup());
    QCOMPARE(lib.imageGroupNo(), 7);
    QVERIFY(!lib.hasTask());
    QCOMPARE(lib.retryCount(), -56);
    QSignalSpy changed(&lib, &ConfigLib::configChanged);
    QVERIFY(lib.setValue("_Enable", 2));
    QVERIFY(QByteArray::fromHex(lib.toBlock()).at(3) == '1');
    QVERIFY(QByteArray::fromHex(lib.toBlock()).mid(40, 4) == groupOnly);
    QVERIFY(!lib.setValue("NOSUCH", "1")); // still announced
    QCOMPARE(changed.count(), 2);
    QVERIFY(lib.isImageParam("FOCPOS"));
    QVERIFY(!lib.isImageParam("BEPVOL"));
}

void TestConfigLib::names()
{
    VXDeviceCommand model(nullptr);
    ConfigLib lib(&model);
    QVERIFY(lib.parseBlock(block(1, true, "old", "BEPVOL1;")));
    // 16 two-byte characters fill the field exactly and read back whole.
    const QString full = QString::fromUtf8("配置库配置库配置库配置库配置库配");
    QCOMPARE(toDeviceBytes(full).size(), 32);
    QVERIFY(lib.setValue("_Name", full));
    ConfigLib back(&model);
    QVERIFY(back.parseBlock(lib.toBlock()));
    QCOMPARE(back.name(), full);
    // One byte more is refused and the old name stays.
    QSignalSpy changed(&lib, &ConfigLib::configChanged);
    QVERIFY(!lib.setValue("_Name", full + "x"));
    QCOMPARE(lib.name(), full);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!lib.toBlock().isEmpty());
}

void TestConfigLib::libraryEditsReachTheHistory()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    const QByteArray a = block(1, true, "A", "BEPVOL2;ILLENA0;"), b = block(2, false, "B", "BEPVOL0;");
    QVERIFY(device.setAnswer("*", "MPCADD", QString::fromLatin1(a + "|" + b)));
    QCOMPARE(device.login(), 0);
    VXDeviceCommand *model = device.command();
    QCOMPARE(model->journal().configLibCount(), 2);
    QCOMPARE(model->journal().configLibName(2), QString("B"));
    QVERIFY(model->capabilities().isCmdInConfigLib("ILLENA"));
    QVERIFY(model->journal().hasEnabledConfigLib());
    QCOMPARE(model->journal().normalizeConfigLibValue(QString::fromLatin1(a.toLower() + "||" + b)),
             QString::fromLatin1(a + "|" + b));
    ConfigLib *lib = model->journal().configLib(1);
    device.clearFrames();
    QVERIFY(lib->setValue("BEPVOL", "1", true));
    QVERIFY(DeviceFixture::waitFor([&] { return !model->journal().changedCmds().isEmpty(); }));
    const ChangedCmdInfo entry = model->journal().changedCmds().first();
    QCOMPARE(entry.cmd, QString("MPCADD"));
    QCOMPARE(entry.value.toByteArray(), lib->toBlock()); // only the library that changed
    QCOMPARE(device.frames().first().commands, QStringList{"MPCADD"});
    QCOMPARE(model->journal().getEditedValue("MPCADD"), lib->toBlock() + "|" + b);
    QVariant v;
    QVERIFY(model->journal().getChangedValue("BEPVOL", lib).isValid());
}

// A library holding a composed value (its "," and "{}" are the value's own): read whole from
// the device's list, and written back whole when another command of the library is edited.
void TestConfigLib::composedValuesRoundTrip()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    const QByteArray payload = "RGXFLT[0-9]{1,3};BEPVOL2;";
    const QByteArray a = block(1, true, "A", payload);
    QVERIFY(device.setAnswer("*", "MPCADD", QString::fromLatin1(a)));
    device.connector()->registerComposedCommand(QStringLiteral("RGXFLT"));
    QCOMPARE(device.login(), 0);
    VXDeviceCommand *model = device.command();
    ConfigLib *lib = model->journal().configLib(1);
    QVERIFY(lib);
    QVariant v;
    QVERIFY(lib->getValue("RGXFLT", v));
    QCOMPARE(v.toByteArray(), QByteArray("[0-9]{1,3}"));
    QVERIFY(!lib->getValue("RGXFLT{1,3}", v));
    QCOMPARE(lib->toBlock(), a);

    QVERIFY(lib->setValue("BEPVOL", "1", true));
    QVERIFY(DeviceFixture::waitFor([&] { return !model->journal().changedCmds().isEmpty(); }));
    const QByteArray sent = block(1, true, "A", "RGXFLT[0-9]{1,3};BEPVOL1;");
    QVERIFY(DeviceFixture::waitFor([&] {
        return device.currentState({"MPCADD"}).value("MPCADD").toString().toLatin1() == sent;
    }));
    QCOMPARE(model->journal().changedCmds().first().value.toByteArray(), sent);
}

VX_TEST_MAIN(TestConfigLib)
#include "tst_configlib.moc"
