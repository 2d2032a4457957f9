// One device from login to saved settings, on each of the three ways to reach it.
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxlogineddevicesmanage.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <memory>

#include <QSignalSpy>
#include <QTest>

// Takes one device through login, a temporary edit and a permanent save, and runs the same steps
// over TCP, a pseudo terminal and offline. The edit is followed from setCmdValue through the
// journal and the change signals to a rebuilt page, and the save from the journal to the values
// read back. With a device behind the connection, its frames and stored state are checked as well.
// The steps build on each other: the save needs the edit left in the journal.
Q_DECLARE_METATYPE(DeviceFixture::Backend)

class TestMainRoad : public QObject
{
    Q_OBJECT
private slots:
    void mainRoad_data();
    void mainRoad();
};

void TestMainRoad::mainRoad_data()
{
    // A column of this type works only because Backend is declared as a metatype above.
    QTest::addColumn<DeviceFixture::Backend>("backend");
    QTest::newRow("tcp") << DeviceFixture::Tcp;
    QTest::newRow("pty") << DeviceFixture::Pty;
    QTest::newRow("offline") << DeviceFixture::Offline;
}

void TestMainRoad::mainRoad()
{
    QFETCH(DeviceFixture::Backend, backend);
    DeviceFixture device;
    QVERIFY(device.start(backend));
    VXDeviceConnector *connector = device.connector();
    VXDeviceCommand *model = device.command();
    QCOMPARE(connector->state(), DeviceStateLoggedIn);
    // The login has put this very connector into the registry under the device's id.
    QCOMPARE(VXLoginedDevicesManage::instance()->getConnector(device.deviceId()).data(), connector);

    // The whole-device lists are loaded.
    QCOMPARE(model->values().getValueString("BEPVOL"), QString("1"));
    QVERIFY(!model->values().getOriginalValueString("BEPVOL").isEmpty());
    QVERIFY(model->values().isCmdSupported("INTERF"));

    // A page binds to the device's values.
    const auto boundBeeper = [model] {
        // Loads the page anew on each call, so the result shows the model's value at that moment.
        // The text "no page" keeps a failed load apart from an empty value.
        VXPropertyValue values;
        std::unique_ptr<_tagVXPropertyInfo> pages(
            model->pages().loadBarcodePages("Page Global Settings", &values));
        return pages ? values["GlobalSettings"]["Illumination"].value("BEPVOL").value.toString()
                     : QString("no page");
    };
    QCOMPARE(boundBeeper(), QString("1"));

    // A "#" edit is applied at once and recorded once the device acknowledged it.
    QSignalSpy history(model, &VXDeviceCommand::signal_ChangedCmdsHistoryChange);
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    // Drops the frames of the login, so that the count below covers the edit alone.
    device.clearFrames();
    _struResultUserDatas callbacks;
    QVERIFY(model->edits().setCmdValue(ChangedCmdInfo{"BEPVOL", "Beeper", "2", "2", 0}, callbacks));
    // setCmdValue only accepts the edit; the journal entry appears later, with the
    // acknowledgement, so it has to be waited for.
    QVERIFY(DeviceFixture::waitFor([&] { return !model->journal().changedCmds().isEmpty(); }));
    QCOMPARE(model->journal().changedCmds().first().cmd, QString("BEPVOL"));
    QVERIFY(DeviceFixture::waitFor([&] { return values.count() == 1; }));
    // The signal carries a map from command to new value.
    QCOMPARE(values.first().first().toMap().value("BEPVOL").toString(), QString("2"));
    QCOMPARE(history.last().first().toBool(), true);
    QCOMPARE(boundBeeper(), QString("2"));
    // Offline there is no device side whose frames or stored state could be looked at.
    if (backend != DeviceFixture::Offline) {
        const QList<DeviceFrame> frames = device.frames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().commands, QStringList{"BEPVOL"});
        // Applied, not yet stored.
        QCOMPARE(device.storedState().value("BEPVOL").toString(), QString("1"));
    }

    // "@" makes it permanent, then the settings are read back.
    device.clearFrames();
    QString failText;
    QVERIFY(model->saveSequence().saveChangedCmds(&failText, false));
    // A successful save empties the journal, so the edit no longer counts as unsaved.
    QVERIFY(model->journal().changedCmds().isEmpty());
    QVERIFY(failText.isEmpty());
    QCOMPARE(model->values().getValueString("BEPVOL"), QString("2"));
    if (backend != DeviceFixture::Offline) {
        const QList<DeviceFrame> frames = device.frames();
        // One frame writes the setting and at least one more reads the settings back; the number
        // of read frames is left open.
        QVERIFY(frames.size() >= 2);
        QCOMPARE(frames.first().commands, QStringList{"BEPVOL"});
        // The stored value was still 1 after the edit and becomes 2 only through the save.
        QCOMPARE(device.storedState().value("BEPVOL").toString(), QString("2"));
    }
    device.stop();
}

VX_TEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
