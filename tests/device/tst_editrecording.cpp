// Edits: applied at once and recorded when acknowledged, or recorded without traffic on
// an RFID reader; the history's rules and values that must never reach the device.
#include "devicecodec.h"
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestEditRecording : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void immediateEditRecordedOnAck();
    void refusedEditNotRecorded();
    void supersededAnswerNotAnnounced();
    void rfidEditRecordedWithoutTraffic();
    void historyRules();
    void dataFormatEditClearsFirst();
    void valuesThatWouldAddCommands_data();
    void valuesThatWouldAddCommands();
    void setCmdValuesLeavesFailuresOut();
    void composedValues_data();
    void composedValues();
    void composedCommandsBelongToTheirDevice();
    void updateCmdValue();
};

void TestEditRecording::immediateEditRecordedOnAck()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QSignalSpy history(model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    _struResultUserDatas callbacks;
    QVERIFY(model->edits().setCmdValue({"ILLENA", "Light", "0", "Off", 0}, callbacks));
    // Not before the device acknowledged it.
    QVERIFY(model->journal().changedCmds().isEmpty());
    QVERIFY(DeviceFixture::waitFor([&] { return model->journal().changedCmds().size() == 1; }));
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.first().first().toBool(), true);
    // Two edits of one command leave one entry, at the end.
    QVERIFY(model->edits().setCmdValue({"BEPVOL", "Beeper", "2", "2", 0}, callbacks));
    QVERIFY(model->edits().setCmdValue({"ILLENA", "Light", "1", "On", 0}, callbacks));
    QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
    // Back to the stored value cancels the ILLENA edit, once its answer is in.
    QVERIFY(DeviceFixture::waitFor([&] {
        return model->journal().changedCmds().size() == 1
            && model->journal().changedCmds().first().cmd == "BEPVOL";
    }));
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(model->journal().changedCmds().first().cmd, QString("BEPVOL"));
}

void TestEditRecording::supersededAnswerNotAnnounced()
{
    // Values changed faster than the device answers (keys typed into a spin box): each one
    // goes out, but only the last reaches the pages; an earlier answer would put its older
    // value back on them while the user's newer one is on its way.
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    for (const char *typed : {"0", "1", "2"}) {
        _struResultUserDatas callbacks;
        QVERIFY(model->edits().setCmdValue({"BEPVOL", "Beeper", typed, typed, 0}, callbacks));
    }
    QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
    QVERIFY(DeviceFixture::waitFor([&] { return values.count() > 0; }));
    QTest::qWait(100);
    QCOMPARE(sentCommands(device).count("BEPVOL"), 3);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().at(0).toMap(), (QVariantMap{{"BEPVOL", "2"}}));
    // A value sent again after its answer is announced again.
    _struResultUserDatas again;
    QVERIFY(model->edits().setCmdValue({"BEPVOL", "Beeper", "0", "0", 0}, again));
    QVERIFY(DeviceFixture::waitFor([&] { return values.count() == 2; }));
    QCOMPARE(values.last().at(0).toMap(), (QVariantMap{{"BEPVOL", "0"}}));
}

void TestEditRecording::refusedEditNotRecorded()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.script("BEPVOL", {"nak"}));
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    _struResultUserDatas callbacks;
    QVERIFY(model->edits().setCmdValue({"BEPVOL", "Beeper", "2", "2", 0}, callbacks));
    QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
    QTest::qWait(150);
    QVERIFY(model->journal().changedCmds().isEmpty());
    QCOMPARE(values.count(), 0);
}

void TestEditRecording::rfidEditRecordedWithoutTraffic()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"rfid", "1"}}));
    VXDeviceCommand *model = device.command();
    QVERIFY(!model->isImmediateMode());
    device.clearFrames();
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    QSignalSpy history(model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    _struResultUserDatas callbacks;
    QVERIFY(model->edits().setCmdValue({"BEPVOL", "Beeper", "2", "2", 0}, callbacks));
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().at(0).toMap(), (QVariantMap{{"BEPVOL", "2"}}));
    QCOMPARE(values.first().at(1).toBool(), true);
    // Back to the device's value: no entry, and the history reports empty.
    QVERIFY(model->edits().setCmdValue({"BEPVOL", "Beeper", "1", "1", 0}, callbacks));
    QVERIFY(model->journal().changedCmds().isEmpty());
    QCOMPARE(history.last().first().toBool(), false);
    QTest::qWait(100);
    QVERIFY(device.frames().isEmpty());
}

void TestEditRecording::historyRules()
{
    VXDeviceCommand model(nullptr);
    model.setRfidDevice(true);
    QSignalSpy history(&model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    model.journal().removeChangedCmd("NOTHER");
    QCOMPARE(history.count(), 0);
    _struResultUserDatas callbacks;
    model.edits().setCmdValue({"AAAAAA", "", "1", "1", 0}, callbacks);
    model.edits().setCmdValue({"BBBBBB", "", "2", "2", 0}, callbacks);
    model.edits().setCmdValue({"AAAAAA", "", "3", "3", 0}, callbacks);
    QCOMPARE(model.journal().changedCmds().size(), 2);
    QCOMPARE(model.journal().changedCmds().last().cmd, QString("AAAAAA"));
    QCOMPARE(model.journal().getChangedValue("AAAAAA").toString(), QString("3"));
    QCOMPARE(model.journal().getEditedValue("AAAAAA"), QByteArray("3"));
    model.journal().clearChangedCmds();
    QVERIFY(model.journal().changedCmds().isEmpty());
    QCOMPARE(history.last().first().toBool(), false);
    // A reboot-only edit is recorded at once even in immediate mode.
    model.setRfidDevice(false);
    QVERIFY(model.edits().setCmdValue({"INTERF", "", "2", "2", 1}, callbacks));
    QCOMPARE(model.journal().changedCmds().size(), 1);
}

void TestEditRecording::dataFormatEditClearsFirst()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    device.clearFrames();
    _struResultUserDatas callbacks;
    QVERIFY(device.command()->edits().setCmdValue(
        { "DFMADD", "", "069999999999F503", "", 0 }, callbacks));
    QVERIFY(DeviceFixture::waitFor([&] { return device.frames().size() == 2; }));
    QCOMPARE(device.frames().at(0).commands, QStringList{"DFMCAL"});
    QCOMPARE(device.frames().at(1).commands, QStringList{"DFMADD"});
}

void TestEditRecording::valuesThatWouldAddCommands_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("semicolon") << QByteArray("1;INTERF0");
    QTest::newRow("comma") << QByteArray("1,ENA0");
    QTest::newRow("control byte") << QByteArray("1\x03");
    QTest::newRow("line end") << QByteArray("1\r\n");
}

void TestEditRecording::valuesThatWouldAddCommands()
{
    QFETCH(QByteArray, value);
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    device.clearFrames();
    _struResultUserDatas callbacks;
    QVERIFY(!model->edits().setCmdValue({"BEPVOL", "", value, value, 0}, callbacks));
    QVERIFY(
        !model->edits().sendCmd({ "BEPVOL", "", value, value, 0 }, callbacks, false, false, false));
    QStringList failed;
    QVERIFY(!model->edits().setCmdValues({{"BEPVOL", "", value, value, 0}}, callbacks));
    QTest::qWait(100);
    QVERIFY(device.frames().isEmpty());
    QCOMPARE(device.storedState().value("INTERF").toString(), QString("3"));
}

void TestEditRecording::composedValues_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("grammar");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("sent");
    QTest::newRow("two ranges") << "COLRNG" << "ColorRange" << "2|0,10,50,255,50,255:170,180,50,255,50,255" << true;
    QTest::newRow("malformed part without comma") << "COLRNG" << "ColorRange" << "2|x:0,1,2,3,4,5" << true;
    QTest::newRow("part of three") << "COLRNG" << "ColorRange" << "1|1,2,3" << false;
    QTest::newRow("comma in the count") << "COLRNG" << "ColorRange" << "1,2|0,1,2,3,4,5" << false;
    QTest::newRow("range then command") << "COLRNG" << "ColorRange" << "1|0,1,2,3,4,5;INTERF0" << false;
    QTest::newRow("quantifier") << "RGXFLT" << "RegExpEdit" << "[0-9]{2,5}" << true;
    QTest::newRow("open quantifier") << "RGXFLT" << "RegExpEdit" << "A{2,}[0-9]" << true;
    QTest::newRow("comma as text") << "RGXFLT" << "RegExpEdit" << "a,b" << false;
    QTest::newRow("escaped brace") << "RGXFLT" << "RegExpEdit" << "a\\{2,5}" << false;
    QTest::newRow("not compiling") << "RGXFLT" << "RegExpEdit" << "([0-9]{2,5}" << false;
    QTest::newRow("control byte") << "RGXFLT" << "RegExpEdit" << "[0-9]{2,5}\x03" << false;
    QTest::newRow("no grammar") << "RGXFLT" << "" << "[0-9]{2,5}" << false;
}

// A value a control composed in its own grammar goes out whole, "," included, when the
// whole value passes that grammar; the fake reader takes it up to ";" as the table marks.
void TestEditRecording::composedValues()
{
    QFETCH(QString, cmd);
    QFETCH(QString, grammar);
    QFETCH(QString, value);
    QFETCH(bool, sent);
    QCOMPARE(isComposedCommandValue(grammar, value.toUtf8()), sent);
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    device.clearFrames();
    ChangedCmdInfo info{cmd, "", value, value, 0};
    info.composed = grammar;
    _struResultUserDatas callbacks;
    QCOMPARE(model->edits().setCmdValue(info, callbacks), sent);
    if (!sent) {
        QTest::qWait(100);
        QVERIFY(device.frames().isEmpty());
        return;
    }
    QTRY_COMPARE(device.currentState({cmd}).value(cmd).toString(), value);
    // The device's acknowledgement is read as one: the edit is recorded with its value.
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(model->journal().changedCmds().first().value.toString(), value);
    // The batch of a save carries it whole too, beside an ordinary entry of its tag.
    QList<QByteArray> frames;
    QVariantMap deferred;
    QVERIFY(model->saveSequence().buildChangedCmdStream(
        { info, { cmd.left(3) + "ABC", "", "1", "1", 0 } }, true, frames, deferred, nullptr));
    const QByteArray whole = cmd.toUtf8() + value.toUtf8() + ";" + cmd.left(3).toUtf8() + "ABC1;";
    QVERIFY2(frames.first().contains(whole), frames.first().constData());
}

// How a device's answer splits is its own model's: a composed value sent to one reader
// leaves the same answer of another model, where COLRNG is an ordinary command beside
// COLXYZ, split at "," before and after.
void TestEditRecording::composedCommandsBelongToTheirDevice()
{
    QFile sample(FakeReaderProcess::sampleTable());
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray table = sample.readAll();
    const QByteArray composedEntry = "<Command Composed=\"1\">\n        <CommandName>COLRNG</CommandName>\n"
                                     "        <SettingsList></SettingsList>\n        <Default></Default>";
    QVERIFY(table.contains(composedEntry));
    table.replace(composedEntry, "<Command>\n        <CommandName>COLRNG</CommandName>\n"
                                 "        <SettingsList></SettingsList>\n        <Default>1</Default>");
    table.replace("</DeviceConfiguration>", "    <Command>\n        <CommandName>COLXYZ</CommandName>\n"
                                            "        <Default>2</Default>\n    </Command>\n</DeviceConfiguration>");
    QTemporaryDir dir;
    QFile plainTable(dir.filePath("plain.xml"));
    QVERIFY(plainTable.open(QIODevice::WriteOnly) && plainTable.write(table) == table.size());
    plainTable.close();
    // The composing model's reader already holds a composed value when it is first read.
    QByteArray composingText = sample.seek(0) ? sample.readAll() : QByteArray();
    const QByteArray stored = "1|0,10,50,255,50,255";
    QVERIFY(composingText.contains(composedEntry));
    composingText.replace("<Command Composed=\"1\">\n        <CommandName>COLRNG</CommandName>",
                          "<Command Composed=\"1\" current=\"" + stored + "\">\n        <CommandName>COLRNG</CommandName>");
    QFile composingTable(dir.filePath("composing.xml"));
    QVERIFY(composingTable.open(QIODevice::WriteOnly) && composingTable.write(composingText) == composingText.size());
    composingTable.close();

    DeviceFixture composing, plain;
    QVERIFY(composing.start(DeviceFixture::Tcp, composingTable.fileName()));
    QVERIFY(plain.start(DeviceFixture::Tcp, plainTable.fileName(), {{"Product Name", "VXS-FR200"}}));
    const auto read = [](DeviceFixture &device, const QString &query) {
        QMap<QString, QByteArray> values;
        return device.connector()->sendCommandForTagMap(DataProtocolShort, query, values, nullptr, 5000)
            ? values : QMap<QString, QByteArray>();
    };
    // Before any edit: the model's composed commands are known from its login on, so
    // the first sync and the first read take the value whole on this model only.
    QString range, def, synced;
    QVERIFY(composing.command()->values().getCmdValues("COLRNG", range, def, synced));
    QCOMPARE(synced, QString(stored));
    QCOMPARE(read(composing, "@COLRNG*"), (QMap<QString, QByteArray>{{"COLRNG", stored}}));
    // An offline device is described by its own file.
    DeviceFixture offline;
    QVERIFY(offline.start(DeviceFixture::Offline, composingTable.fileName(), {{"Product Name", "VXS-FR200"}}));
    QVERIFY(offline.command()->values().getCmdValues("COLRNG", range, def, synced));
    QCOMPARE(synced, QString(stored));
    QCOMPARE(read(offline, "@COLRNG*"), (QMap<QString, QByteArray>{{"COLRNG", stored}}));
    const QMap<QString, QByteArray> split{{"COLRNG", "1"}, {"COLXYZ", "2"}};
    QCOMPARE(read(plain, "@COLRNG*,XYZ*"), split);

    const QString value = "2|0,10,50,255,50,255:170,180,50,255,50,255";
    ChangedCmdInfo info{"COLRNG", "", value, value, 0};
    info.composed = "ColorRange";
    _struResultUserDatas callbacks;
    QVERIFY(composing.command()->edits().setCmdValue(info, callbacks));
    QTRY_COMPARE(composing.command()->journal().changedCmds().size(), 1);
    QCOMPARE(composing.currentState({"COLRNG"}).value("COLRNG").toString(), value);
    // The composing reader's answer is read whole, the other model's still at ",".
    QCOMPARE(read(composing, "@COLRNG*"), (QMap<QString, QByteArray>{{"COLRNG", value.toUtf8()}}));
    QCOMPARE(read(plain, "@COLRNG*,XYZ*"), split);
    QVERIFY(plain.command()->journal().changedCmds().isEmpty());
}

void TestEditRecording::setCmdValuesLeavesFailuresOut()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.script("ILLENA", {"nak"}));
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    _struResultUserDatas callbacks;
    const bool result = model->edits().setCmdValues(
        {{"BEPVOL", "", "2", "2", 0}, {"ILLENA", "", "0", "0", 0}, {"BEPVOL", "", "0", "0", 0}},
        callbacks, nullptr, true);
    QVERIFY(!result);
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(model->journal().changedCmds().first().cmd, QString("BEPVOL"));
    QCOMPARE(values.count(), 1);
    // The earlier entry of a command listed twice is the one announced.
    QCOMPARE(values.first().at(0).toMap(), (QVariantMap{{"BEPVOL", "2"}}));
    QCOMPARE(values.first().at(1).toBool(), true);
}

void TestEditRecording::updateCmdValue()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Offline));
    VXDeviceCommand *model = device.command();
    QSignalSpy changed(model, &VXDeviceCommand::cmdChanged);
    QVERIFY(model->edits().updateCmdValue("BEPVOL", "1"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model->edits().updateCmdValue("BEPVOL", "2"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->values().getValueString("BEPVOL"), QString("2"));
}

VX_TEST_MAIN(TestEditRecording)
#include "tst_editrecording.moc"
