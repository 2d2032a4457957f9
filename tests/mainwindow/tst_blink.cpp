// Blinking a reader from the home page with reader commands, against the fake reader over
// TCP on loopback: the illumination is put back whenever it was changed, and a refusal shows.
#include "../common/mainwindowtest.h"
#include "windowchecks.h"
#include "devicefixture.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "usbdevicemanager.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"

#include <QApplication>

namespace {
using mwtest::toasted;

QString writeTable(QTemporaryDir &dir)
{
    const QString path = dir.path() + QStringLiteral("/table.json");
    coretest::writeFile(path, R"({"commands": {
        "ILLSCN": {"value": "1", "min": "0", "max": "2", "query": true},
        "SCNTRG": {"value": "0", "min": "0", "max": "1"}}})");
    return path;
}

QStringList sentCommands(FakeReaderProcess &fake)
{
    QStringList out;
    for (const DeviceFrame &f : fake.frames())
        for (const QString &c : f.commands)
            if (c.contains("ILLSCN") || c.contains("SCNTRG"))
                out << c;
    return out;
}
} // namespace

class TstBlink : public QObject
{
    Q_OBJECT
private slots:
    void blink_data();
    void blink();
    void blinkNotifyOnly();
};

void TstBlink::blink_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("failure");
    QTest::newRow("all acknowledged") << QByteArray()
                                      << QStringList{"ILLSCN", "ILLSCN", "ILLSCN", "ILLSCN", "SCNTRG", "SCNTRG"}
                                      << false;
    // A refused step in between: the previous illumination still comes back.
    QTest::newRow("ILLSCN2 refused") << QByteArray("script ILLSCN ack ack nak")
                                     << QStringList{"ILLSCN", "ILLSCN", "ILLSCN", "ILLSCN", "SCNTRG", "SCNTRG"}
                                     << true;
    QTest::newRow("query refused") << QByteArray("script ILLSCN nak") << QStringList{"ILLSCN", "SCNTRG", "SCNTRG"}
                                   << true;
}

void TstBlink::blink()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, commands);
    QFETCH(bool, failure);
    QTemporaryDir dir;
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp, writeTable(dir)));
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    QTRY_VERIFY(!device.connector()->isConnected());
    device.fake().clearFrames();
    if (!script.isEmpty())
        QVERIFY(device.fake().control(script));

    MainFrame frame;
    MainFrame::clearToastCalls();
    frame.homePage()->deviceBlink(device.deviceId(), info);
    QCOMPARE(sentCommands(device.fake()), commands);
    QCOMPARE(toasted("#IDS_Blink_Failed"), failure);
    QVERIFY(USBDeviceManager::instance()->isEnabled());
    // The blinking device is the home page's current device afterwards, disconnected.
    QVERIFY(frame.homePage()->currentConnector());
    QCOMPARE(frame.homePage()->currentConnector()->deviceId(), device.deviceId());
    QTRY_VERIFY(!frame.homePage()->currentConnector()->isConnected());
    // The illumination in use is the one before the blink.
    QVERIFY(device.connector()->connectDevice(true, false));
    QTRY_VERIFY(device.connector()->isConnected());
    QByteArray value;
    QCOMPARE(device.connector()->sendCommand(DataProtocolShort, "@ILLSCN", value, "*", nullptr, 5000), DataResultAck);
    QCOMPARE(value, QByteArray("1"));
    device.connector()->disconnectDevice(true);
}

void TstBlink::blinkNotifyOnly()
{
    MainFrame frame;
    MainFrame::clearToastCalls();
    // "Supp Blink Notify" other than "1": nothing is sent and nothing changes.
    frame.homePage()->deviceBlink("n1", {{"Supp Blink Notify", "0"}, {"Serial Number", "N1"}});
    QVERIFY(!frame.homePage()->currentConnector());
    QVERIFY(MainFrame::toastCalls().isEmpty());
}

MW_TEST_MAIN(TstBlink)
#include "tst_blink.moc"
