// Saving pending edits permanently, the reboot rules and restoring stored values.
#include "devicefixture.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QString textOf(const char *key)
{
    return VXI18nUtil::translate(QLatin1String(key));
}
} // namespace

class TestSaveSequence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void emptySave();
    void saveAndReadBack();
    void refusedSaveKeepsImports();
    void interfaceOnlySave();
    void quietSave();
    void serialChangeReboots();
    void interfaceChange_data();
    void interfaceChange();
    void failText();
    void restoreOnRfidReader();
    void restoreValues();
    void restoreSingle();
};

void TestSaveSequence::emptySave()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    device.clearFrames();
    QSignalSpy history(device.command(), &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    QVERIFY(device.command()->saveSequence().saveChangedCmds(nullptr, false));
    QVERIFY(device.frames().isEmpty());
    QCOMPARE(history.count(), 0);
}

void TestSaveSequence::saveAndReadBack()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    model->journal().addChangedCmd({"BEPVOL", "", "2", "2", 0});
    model->journal().pendingImportCmds().append({"ILLENA", "", "0", "0", 0});
    QSignalSpy changed(model, &VXDeviceCommand::cmdChanged);
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    device.clearFrames();
    QVERIFY(model->saveSequence().saveChangedCmds(nullptr, false));
    QVERIFY(model->journal().changedCmds().isEmpty());
    QVERIFY(model->journal().pendingImportCmds().isEmpty());
    const QList<DeviceFrame> frames = device.frames();
    QCOMPARE(frames.first().commands, (QStringList{"BEPVOL", "ILLENA"}));
    QCOMPARE(device.storedState().value("ILLENA").toString(), QString("0"));
    QCOMPARE(model->values().getValueString("ILLENA"), QString("0"));
    // Read back, then announced.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(values.last().first().toMap().value("BEPVOL").toString(), QString("2"));
}

void TestSaveSequence::refusedSaveKeepsImports()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    model->journal().addChangedCmd({"BEPVOL", "", "2", "2", 0});
    model->journal().pendingImportCmds().append({"ILLENA", "", "0", "0", 0});
    QVERIFY(device.script("ILLENA", {"nak"}));
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    QVERIFY(!model->saveSequence().saveChangedCmds(nullptr, false));
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(model->journal().pendingImportCmds().size(), 1);
    QCOMPARE(values.count(), 0);
}

void TestSaveSequence::interfaceOnlySave()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    model->journal().addChangedCmd({"INTERF", "", "1", "1", 1});
    // The device switches its interface and never answers.
    QVERIFY(device.fake().control("mute INTERF"));
    VXDeviceKit::Instance()->setTimeOut_7E01(device.deviceId(), 300);
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    QVERIFY(model->saveSequence().saveChangedCmds(nullptr, false));
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(values.count(), 0);
}

void TestSaveSequence::quietSave()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    model->journal().addChangedCmd({"BEPVOL", "", "2", "2", 0});
    QSignalSpy changed(model, &VXDeviceCommand::cmdChanged);
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    QVERIFY(model->saveSequence().saveChangedCmds(nullptr, true));
    QVERIFY(model->journal().changedCmds().isEmpty());
    QCOMPARE(changed.count() + values.count(), 0);
}

void TestSaveSequence::serialChangeReboots()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Pty));
    VXDeviceCommand *model = device.command();
    model->journal().addChangedCmd({"232BAD", "", "9", "9", 1});
    QString message;
    QVERIFY(model->saveSequence().checkInterfaceChange(&message));
    QCOMPARE(message, textOf("#IDS_RS232Change_Reboot"));
    device.clearFrames();
    QVERIFY(model->saveSequence().saveChangedCmds(nullptr, false));
    // No read-back when the device restarts.
    QCOMPARE(device.frames().size(), 1);
    QCOMPARE(device.frames().first().commands, QStringList{"232BAD"});
}

void TestSaveSequence::interfaceChange_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<QString>("interf");
    QTest::addColumn<QVector<ChangedCmdInfo>>("edits");
    QTest::addColumn<QString>("message");
    const VXDeviceInfoMap none, typed{{"Device Type", "x"}}, com0{{"COM Type", "0"}}, com2{{"COM Type", "2"}},
        com1{{"COM Type", "1"}};
    using E = QVector<ChangedCmdInfo>;
    QTest::newRow("offline") << "d" << VXDeviceInfoMap{{"offLine", "1"}} << "3" << E{{"INTERF", "", "1", "", 1}} << "";
    QTest::newRow("interface") << "d" << none << "3" << E{{"INTERF", "", "1", "", 1}} << "#IDS_InterfChange_Reboot";
    QTest::newRow("serial on network") << "d" << none << "3" << E{{"232BAD", "", "1", "", 1}} << "";
    QTest::newRow("serial over COM") << "d:COM3" << none << "3" << E{{"232PAR", "", "1", "", 1}} << "#IDS_RS232Change_Reboot";
    QTest::newRow("no interface, untyped") << "d" << none << "" << E{{"CDCSPD", "", "1", "", 1}} << "";
    QTest::newRow("no interface, CDC speed") << "d" << typed << "" << E{{"CDCSPD", "", "1", "", 1}} << "#IDS_CDCSPD_Reboot";
    QTest::newRow("no interface, USB output") << "d" << typed << "" << E{{"BOCUSB", "", "1", "", 1}} << "#IDS_UsbOutputChange_Reboot";
    QTest::newRow("keyboard port") << "d" << none << "3" << E{{"KBWPOR", "", "1", "", 1}} << "#IDS_KbwChange_Reboot";
    QTest::newRow("keyboard code") << "d" << none << "19" << E{{"KBWCDM", "", "1", "", 1}} << "#IDS_InterfChange_Reboot";
    QTest::newRow("auto upload off, type 0") << "d" << com0 << "3" << E{{"AUTOUR", "", "0", "", 1}} << "#IDS_InterfChange_Reboot";
    QTest::newRow("not flagged reboot") << "d" << com0 << "3" << E{{"AUTOUR", "", "0", "", 0}} << "";
    QTest::newRow("interface 2, type 2") << "d" << com2 << "2" << E{{"AUTOUR", "", "0", "", 1}} << "#IDS_InterfChange_Reboot";
    QTest::newRow("interface 6, type 1") << "d" << com1 << "6" << E{{"AUTOUR", "", "0", "", 1}} << "";
    QTest::newRow("interface 0, type 1") << "d" << com1 << "0" << E{{"AUTOUR", "", "0", "", 1}} << "#IDS_InterfChange_Reboot";
    QTest::newRow("interface 0, auto upload on") << "d" << com1 << "0" << E{{"AUTOUR", "", "1", "", 1}} << "";
    QTest::newRow("other interface") << "d" << com1 << "7" << E{{"AUTOUR", "", "0", "", 1}} << "";
}

void TestSaveSequence::interfaceChange()
{
    QFETCH(QString, id);
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(QString, interf);
    QFETCH(QVector<ChangedCmdInfo>, edits);
    QFETCH(QString, message);
    VXDeviceConnector connector;
    connector.updateDeviceInfo(id, info);
    VXDeviceCommand *model = connector.command();
    model->values().setTagLists(
        interf.isEmpty() ? TagList() : answerTags({ { "INTERF", interf.toUtf8() } }), {}, {});
    for (const ChangedCmdInfo &e : edits)
        model->journal().addChangedCmd(e);
    QString text = "untouched";
    QCOMPARE(model->saveSequence().checkInterfaceChange(&text), !message.isEmpty());
    QCOMPARE(text, message.isEmpty() ? QString("untouched") : textOf(message.toLatin1()));
}

void TestSaveSequence::failText()
{
    VXDeviceCommand model(nullptr);
    QString text = "untouched";
    QVERIFY(!model.saveSequence().formatCmdFailText({}, true, &text));
    QCOMPARE(text, QString("untouched"));
    QVERIFY(model.saveSequence().formatCmdFailText({"BEPVOL", "ILLENA"}, true, &text));
    QCOMPARE(text, QString("%1 %2:[BEPVOL] %2:[ILLENA]").arg(textOf("#IDS_CmdSave_Fail"), textOf("#IDS_Cmd")));
    QVERIFY(model.saveSequence().formatCmdFailText({"BEPVOL"}, false, &text));
    QVERIFY(text.startsWith(textOf("#IDS_CmdRestore_Fail")));
}

void TestSaveSequence::restoreOnRfidReader()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"rfid", "1"}}));
    VXDeviceCommand *model = device.command();
    _struResultUserDatas callbacks;
    model->edits().setCmdValue({"BEPVOL", "", "2", "2", 0}, callbacks);
    device.clearFrames();
    QSignalSpy history(model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    QVERIFY(model->saveSequence().restoreChangedCmds(nullptr, false));
    QVERIFY(model->journal().changedCmds().isEmpty());
    QCOMPARE(history.last().first().toBool(), false);
    QCOMPARE(values.count(), 0);
    QVERIFY(device.frames().isEmpty());
}

void TestSaveSequence::restoreValues()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.setAnswer("*", "DLPSET", "0000"));
    QVERIFY(device.resync());
    model->journal().addChangedCmd({"BEPVOL", "", "2", "2", 0});
    model->journal().addChangedCmd({"DLPSET", "", "1234", "", 0});
    model->journal().addChangedCmd({"DFMADD", "", "069999999999F5", "", 0});
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    device.clearFrames();
    QVERIFY(model->saveSequence().restoreChangedCmds(nullptr, false));
    QVERIFY(model->journal().changedCmds().isEmpty());
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        sent += f.commands;
    QVERIFY(sent.contains("DLPCLR"));
    QVERIFY(!sent.contains("DLPSET"));
    QCOMPARE(values.count(), 1);
    const QVariantMap map = values.first().first().toMap();
    QCOMPARE(map.value("BEPVOL").toString(), QString("1"));
    QCOMPARE(map.value("DFMADD").toString(), QString("DFMQCU"));
    QVERIFY(!map.contains("DLPSET"));
}

void TestSaveSequence::restoreSingle()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QSignalSpy history(model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    QVERIFY(model->saveSequence().restoreChangedCmd("BEPVOL", nullptr, false));
    QCOMPARE(values.count(), 0);
    // A reboot-only edit never reached the device: its stored value is announced, even quietly.
    model->journal().addChangedCmd({"INTERF", "", "1", "1", 1});
    device.clearFrames();
    QVERIFY(model->saveSequence().restoreChangedCmd("INTERF", nullptr, true));
    QVERIFY(model->journal().changedCmds().isEmpty());
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().first().toMap().value("INTERF").toByteArray(), QByteArray("3"));
    QVERIFY(device.frames().isEmpty());
    Q_UNUSED(history)
}

VX_TEST_MAIN(TestSaveSequence)
#include "tst_savesequence.moc"
