// Data formats in their two forms, Lua scripts in pieces with their check sum, and the
// sleep-time value read at every synchronisation.
#include "dataformatcmdconfig.h"
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxdevicescripts.h"
#include "vxdevicesync.h"
#include "vxeditsender.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <QProcess>
#include <QTest>

using Pieces = QList<QPair<QString, QByteArray>>;

// The conversion and piece tests call VXDeviceScripts and DataFormatCmdConfig directly or through
// a VXDeviceCommand built on nullptr, so they need no reader. emptyScriptEdit and
// sleepTimeReadAgainAfterFailure run against a DeviceFixture and check the frames it received or
// the state the model reached.
class TestDeviceScripts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void dataFormatText();
    void dataFormatConvert_data();
    void dataFormatConvert();
    void luaPieces();
    void luaCheckSumMatchesZlib();
    void luaEdgeCases();
    void emptyScriptEdit();
    void sleepTimeReadAgainAfterFailure();
};

void TestDeviceScripts::dataFormatText()
{
    QCOMPARE(VXDeviceScripts::dataFormatsToText(""),
             QString("Data Format 0:;\r\nData Format 1:;\r\nData Format 2:;\r\nData Format 3:;\r\n"));
    QCOMPARE(VXDeviceScripts::dataFormatsToText("069999999999F5|269999990012B8||069999990001C1"),
             QString("Data Format 0:069999999999F5|069999990001C1;\r\nData Format 1:;\r\n"
                     "Data Format 2:269999990012B8;\r\nData Format 3:;\r\n"));
}

void TestDeviceScripts::dataFormatConvert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("deviceForm");
    QTest::newRow("worked example")
        << "Data Format 0:069999999999F503F141B3;\r\nData Format 1:169999990012B8;\r\nData Format 2:;\r\nData Format 3:;\r\n"
        << "069999999999F503F141B3|169999990012B8";
    QTest::newRow("empty lines") << "Data Format 0:;\r\nData Format 1:;\r\nData Format 2:;\r\nData Format 3:;\r\n" << "";
    // A list without "Data Format" lines is accepted as it stands; the lone "1" is dropped from
    // it.
    QTest::newRow("bare list") << "069999999999F5|1" << "069999999999F5";
    // "0" is a marker here, not a device form: dataFormatConvert turns it into a check for empty
    // output.
    QTest::newRow("filler and length rewritten") << "0123499912AB" << "0";
    // The four characters after 06999999 cannot be read as a number and come out as 0000; the
    // entry itself is kept.
    QTest::newRow("unreadable length") << "06999999XXXXF5" << "069999990000F5";
}

void TestDeviceScripts::dataFormatConvert()
{
    QFETCH(QString, text);
    QFETCH(QString, deviceForm);
    // Starts non-empty, so an empty result shows that convert really overwrote it.
    QString out = "untouched";
    QVERIFY(DataFormatCmdConfig::convert(text, out));
    if (deviceForm == "0")
        QVERIFY(out.isEmpty());
    else
        QCOMPARE(out, deviceForm);
    // The text form of a device form converts back to it.
    if (!deviceForm.isEmpty() && deviceForm != "0") {
        QString again;
        DataFormatCmdConfig::convert(VXDeviceScripts::dataFormatsToText(deviceForm), again);
        QCOMPARE(again, deviceForm);
    }
}

void TestDeviceScripts::luaPieces()
{
    VXDeviceCommand model(nullptr);
    const QByteArray script(300, 'a');
    Pieces pieces;
    QVERIFY(model.scripts().makeLuaScriptCmds(
        { "LUAQRY", "", QString::fromLatin1(script), "", 0 }, pieces, true, 128));
    // 300 bytes at 128 a piece give 128, 128 and 44; the true argument adds a closing LUAQRY
    // without data.
    QCOMPARE(pieces.size(), 4);
    const QString crc = QString("%1").arg(VXDeviceScripts::crc32(script), 8, 16, QLatin1Char('0'));
    // The numbers before A, S, O and L are the total size, the piece's index, its offset and its
    // length. The check sum before C covers the whole script, so it is the same in all three
    // pieces.
    QCOMPARE(pieces[0].second, ("300A0S0O128L" + crc + "C").toLatin1() + script.left(128));
    QCOMPARE(pieces[1].second, ("300A1S128O128L" + crc + "C").toLatin1() + script.mid(128, 128));
    QCOMPARE(pieces[2].second, ("300A2S256O44L" + crc + "C").toLatin1() + script.mid(256));
    QCOMPARE(pieces[3], (QPair<QString, QByteArray>("LUAQRY", QByteArray())));
    // The export form is one piece holding the whole script: total 3, index 0, offset 0, length 3.
    QCOMPARE(VXDeviceScripts::luaScriptExportText("x=1"),
             QString("3A0S0O3L%1Cx=1").arg(VXDeviceScripts::crc32("x=1"), 8, 16, QLatin1Char('0')));
    QVERIFY(VXDeviceScripts::luaScriptExportText("").isEmpty());
}

void TestDeviceScripts::luaCheckSumMatchesZlib()
{
    // The é takes two bytes in UTF-8, so the sums agree only if both sides work on the encoded
    // bytes.
    const QByteArray script = QString::fromUtf8("print('héllo')\nreturn 42\n").toUtf8();
    QProcess python;
    python.start("python3", {"-c", "import sys,zlib;print('%08x' % zlib.crc32(sys.stdin.buffer.read()))"});
    QVERIFY(python.waitForStarted(5000));
    python.write(script);
    // Python's read() returns at the end of its input; with the channel left open it would wait on
    // and waitForFinished would time out.
    python.closeWriteChannel();
    QVERIFY(python.waitForFinished(5000));
    QCOMPARE(QString("%1").arg(VXDeviceScripts::crc32(script), 8, 16, QLatin1Char('0')),
             QString::fromLatin1(python.readAllStandardOutput()).trimmed());
}

void TestDeviceScripts::luaEdgeCases()
{
    VXDeviceCommand model(nullptr);
    Pieces pieces;
    model.scripts().makeLuaScriptCmds({"LUAQRY", "", QString(256, 'b'), "", 0}, pieces, false, 128);
    QCOMPARE(pieces.size(), 2); // an exact multiple ends with a full piece
    pieces.clear();
    model.scripts().makeLuaScriptCmds({"LUAQRY", "", QString(), "", 0}, pieces, true, 128);
    // With nothing to cut up, one clear command is the whole result, and the closing query is left
    // out although true asks for it.
    QCOMPARE(pieces, (Pieces{{"LUACLR", QByteArray()}}));
    pieces.clear();
    // The automatic size is the device's buffer, at least 128 bytes.
    model.scripts().makeLuaScriptCmds({"LUAQRY", "", QString(600, 'c'), "", 0}, pieces, false, -1);
    // Pieces of 128 bytes would number five here, so two means that the size chosen was at least
    // 300.
    QCOMPARE(pieces.size(), 2);
}

void TestDeviceScripts::emptyScriptEdit()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    // Drops the frames from starting up, so the count below covers this edit alone.
    device.clearFrames();
    _struResultUserDatas callbacks;
    QVERIFY(device.command()->edits().setCmdValue({"LUAQRY", "", QString(), "", 0}, callbacks));
    QVERIFY(DeviceFixture::waitFor([&] { return device.frames().size() == 2; }));
    QCOMPARE(device.frames().at(0).commands, QStringList{"LUACLR"});
    QCOMPARE(device.frames().at(1).commands, QStringList{"LUAQRY"});
    // A permanent save of the same edit sends only the clear.
    QList<QByteArray> frames;
    QVariantMap deferred;
    QVERIFY(device.command()->saveSequence().buildChangedCmdStream(
        { { "LUAQRY", "", QString(), "", 0 } }, true, frames, deferred));
    // The length is 2 + 12 + 1 bytes. The literal is split after \x01 because a hex escape would
    // otherwise take in the zeros that follow.
    QCOMPARE(frames, QList<QByteArray>{QByteArray("\x7e\x01" "0000@LUACLR;\x03", 15)});
}

void TestDeviceScripts::sleepTimeReadAgainAfterFailure()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    // Set between connect and login, so that the read made during login meets the refusal. Login
    // still returns 0; the failure shows only in atlslpState.
    QVERIFY(device.script("ATLSLP", {"nak"}));
    QCOMPARE(device.login(), 0);
    VXDeviceCommand *model = device.command();
    QCOMPARE(model->scripts().atlslpState(), 0);
    // A state of 0 does not stop later attempts: this synchronisation asks again, gets an answer
    // and moves the state to 1.
    QVERIFY(model->sync().syncSettingsEx(false, false));
    QCOMPARE(model->scripts().atlslpState(), 1);
    QCOMPARE(model->scripts().atlslpExportValue(), QString("60"));
}

VX_TEST_MAIN(TestDeviceScripts)
#include "tst_devicescripts.moc"
