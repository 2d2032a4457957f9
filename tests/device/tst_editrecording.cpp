// Edits: applied at once and recorded when acknowledged, or recorded without traffic on
// an RFID reader; the history's rules and values that must never reach the device.
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTest>

class TestEditRecording : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void immediateEditRecordedOnAck();
    void refusedEditNotRecorded();
    void rfidEditRecordedWithoutTraffic();
    void historyRules();
    void dataFormatEditClearsFirst();
    void valuesThatWouldAddCommands_data();
    void valuesThatWouldAddCommands();
    void setCmdValuesLeavesFailuresOut();
    void updateCmdValue();
};

void TestEditRecording::immediateEditRecordedOnAck()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QSignalSpy history(model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    _struResultUserDatas callbacks;
    QVERIFY(model->setCmdValue({"ILLENA", "Light", "0", "Off", 0}, callbacks));
    // Not before the device acknowledged it.
    QVERIFY(model->changedCmds().isEmpty());
    QVERIFY(DeviceFixture::waitFor([&] { return model->changedCmds().size() == 1; }));
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.first().first().toBool(), true);
    // Two edits of one command leave one entry, at the end.
    QVERIFY(model->setCmdValue({"BEPVOL", "Beeper", "2", "2", 0}, callbacks));
    QVERIFY(model->setCmdValue({"ILLENA", "Light", "1", "On", 0}, callbacks));
    QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
    QTest::qWait(100);
    // Back to the stored value cancels the ILLENA edit.
    QCOMPARE(model->changedCmds().size(), 1);
    QCOMPARE(model->changedCmds().first().cmd, QString("BEPVOL"));
}

void TestEditRecording::refusedEditNotRecorded()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.script("BEPVOL", {"nak"}));
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    _struResultUserDatas callbacks;
    QVERIFY(model->setCmdValue({"BEPVOL", "Beeper", "2", "2", 0}, callbacks));
    QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
    QTest::qWait(150);
    QVERIFY(model->changedCmds().isEmpty());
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
    QVERIFY(model->setCmdValue({"BEPVOL", "Beeper", "2", "2", 0}, callbacks));
    QCOMPARE(model->changedCmds().size(), 1);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().at(0).toMap(), (QVariantMap{{"BEPVOL", "2"}}));
    QCOMPARE(values.first().at(1).toBool(), true);
    // Back to the device's value: no entry, and the history reports empty.
    QVERIFY(model->setCmdValue({"BEPVOL", "Beeper", "1", "1", 0}, callbacks));
    QVERIFY(model->changedCmds().isEmpty());
    QCOMPARE(history.last().first().toBool(), false);
    QTest::qWait(100);
    QVERIFY(device.frames().isEmpty());
}

void TestEditRecording::historyRules()
{
    VXDeviceCommand model(nullptr);
    model.setRfidDevice(true);
    QSignalSpy history(&model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    model.removeChangedCmd("NOTHER");
    QCOMPARE(history.count(), 0);
    _struResultUserDatas callbacks;
    model.setCmdValue({"AAAAAA", "", "1", "1", 0}, callbacks);
    model.setCmdValue({"BBBBBB", "", "2", "2", 0}, callbacks);
    model.setCmdValue({"AAAAAA", "", "3", "3", 0}, callbacks);
    QCOMPARE(model.changedCmds().size(), 2);
    QCOMPARE(model.changedCmds().last().cmd, QString("AAAAAA"));
    QCOMPARE(model.getChangedValue("AAAAAA").toString(), QString("3"));
    QCOMPARE(model.getEditedValue("AAAAAA"), QByteArray("3"));
    model.clearChangedCmds();
    QVERIFY(model.changedCmds().isEmpty());
    QCOMPARE(history.last().first().toBool(), false);
    // A reboot-only edit is recorded at once even in immediate mode.
    model.setRfidDevice(false);
    QVERIFY(model.setCmdValue({"INTERF", "", "2", "2", 1}, callbacks));
    QCOMPARE(model.changedCmds().size(), 1);
}

void TestEditRecording::dataFormatEditClearsFirst()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    device.clearFrames();
    _struResultUserDatas callbacks;
    QVERIFY(device.command()->setCmdValue({"DFMADD", "", "069999999999F503", "", 0}, callbacks));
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
    QVERIFY(!model->setCmdValue({"BEPVOL", "", value, value, 0}, callbacks));
    QVERIFY(!model->sendCmd({"BEPVOL", "", value, value, 0}, callbacks, false, false, false));
    QStringList failed;
    QVERIFY(!model->setCmdValues({{"BEPVOL", "", value, value, 0}}, callbacks));
    QTest::qWait(100);
    QVERIFY(device.frames().isEmpty());
    QCOMPARE(device.storedState().value("INTERF").toString(), QString("3"));
}

void TestEditRecording::setCmdValuesLeavesFailuresOut()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.script("ILLENA", {"nak"}));
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    _struResultUserDatas callbacks;
    const bool result = model->setCmdValues(
        {{"BEPVOL", "", "2", "2", 0}, {"ILLENA", "", "0", "0", 0}, {"BEPVOL", "", "0", "0", 0}},
        callbacks, nullptr, true);
    QVERIFY(!result);
    QCOMPARE(model->changedCmds().size(), 1);
    QCOMPARE(model->changedCmds().first().cmd, QString("BEPVOL"));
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
    QVERIFY(model->updateCmdValue("BEPVOL", "1"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model->updateCmdValue("BEPVOL", "2"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->getValueString("BEPVOL"), QString("2"));
}

VX_TEST_MAIN(TestEditRecording)
#include "tst_editrecording.moc"
