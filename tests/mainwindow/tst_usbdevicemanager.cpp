// USB change notices: the hold-back and replay table, and the manager's two signals.
#include "usbchangegate.h"
#include "usbdevicemanager.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Steps: "on", "off", or "<add><remove> <path>" such as "10 /dev/hidraw0". Out: "A" an
// arrival, "C" a change, each with its add/remove flags and path.
QStringList run(const QStringList &steps)
{
    // Each call gets a fresh gate, so no table row sees what an earlier one held back. Rows
    // without a leading "off" expect notices at once, which relies on a new gate being enabled.
    UsbChangeGate gate;
    QStringList out;
    for (const QString &s : steps) {
        // A step other than "on" or "off" is cut by position: for "10 /dev/hidraw0", character 0
        // gives add = true, character 1 gives remove = false, and mid(3) skips the blank. "10 "
        // therefore yields an empty path.
        UsbChangeGate::Notice n;
        if (s == QLatin1String("on"))
            n = gate.setEnable(true);
        else if (s == QLatin1String("off"))
            n = gate.setEnable(false);
        else
            n = gate.notify(s.at(0) == '1', s.at(1) == '1', s.mid(3));
        // The path is filled in last, so a percent sign in it can't be taken for one of the other
        // placeholders.
        const QString args = QStringLiteral("%1%2:%3").arg(int(n.add)).arg(int(n.remove)).arg(n.path);
        // One notice can carry both parts, so these are separate tests, and the arrival entry
        // comes before the change entry. Only a change shows the delay.
        if (n.arrival)
            out << QStringLiteral("A") + args;
        if (n.change)
            out << QStringLiteral("C") + args + QStringLiteral(" after ") + QString::number(n.delayMs);
    }
    return out;
}
} // namespace

// The gate is tested through a table, the manager through its shared instance. managerSignals
// leaves that instance alive, and singletonLifetime, which is declared after it and so runs after
// it, releases it.
class TstUsbDeviceManager : public QObject
{
    Q_OBJECT
private slots:
    void gate_data();
    void gate();
    void managerSignals();
    void singletonLifetime();
};

void TstUsbDeviceManager::gate_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    const QString reader = QStringLiteral("/dev/bus/usb/001/007");
    const QString after = QStringLiteral(" after 2000");
    QTest::newRow("arrival on the home page")
        << QStringList{"10 /DEV/Bus/USB/001/007"}
        << QStringList{"A10:" + reader, "C10:" + reader + after};
    QTest::newRow("removal") << QStringList{"01 /dev/hidraw3"}
                             << QStringList{"A01:/dev/hidraw3", "C01:/dev/hidraw3" + after};
    // Arrivals pass even while disabled; only changes wait. The two held changes become one replay
    // with flags 10 and no path, although the last notice was a removal, and the second "on" finds
    // nothing left to replay.
    QTest::newRow("held back while editing, one replay")
        << QStringList{"off", "10 " + reader, "01 /dev/hidraw1", "on", "on"}
        << QStringList{"A10:" + reader, "A01:/dev/hidraw1", "C10:" + after};
    QTest::newRow("enable with nothing held back") << QStringList{"off", "on"} << QStringList{};
    // A path that is not reported must not be remembered either, or the final "on" would produce a
    // change.
    QTest::newRow("neither hid nor usb")
        << QStringList{"10 /dev/ttyS0", "off", "10 /dev/sda1", "on"} << QStringList{};
    QTest::newRow("empty path") << QStringList{"10 "} << QStringList{};
    QTest::newRow("sys path of a hub")
        << QStringList{"10 /sys/devices/pci0000:00/0000:00:14.0/USB2/2-1"}
        << QStringList{"A10:/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1",
                       "C10:/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1" + after};
    // The second "off" must not reset the pending state.
    QTest::newRow("disabled twice keeps what was held back")
        << QStringList{"off", "10 /dev/hidraw0", "off", "on"}
        << QStringList{"A10:/dev/hidraw0", "C10:" + after};
}

void TstUsbDeviceManager::gate()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QCOMPARE(run(steps), expected);
}

void TstUsbDeviceManager::managerSignals()
{
    USBDeviceManager *m = USBDeviceManager::instance();
    QSignalSpy arrival(m, &USBDeviceManager::signal_DeviceArrival);
    QSignalSpy change(m, &USBDeviceManager::signal_DeviceChange);
    m->deviceNotified(true, false, QStringLiteral("/dev/HIDRAW2"));
    QCOMPARE(arrival.size(), 1);
    QCOMPARE(arrival.at(0), (QList<QVariant>{true, false, QStringLiteral("/dev/hidraw2")}));
    QCOMPARE(change.size(), 1);
    QCOMPARE(change.at(0), (QList<QVariant>{true, false, QStringLiteral("/dev/hidraw2"), 2000}));

    // The arrival count goes up while the change count stays, and isPending() tells that a replay
    // is due. Enabling sends the change and clears the pending state.
    m->setEnable(false);
    m->deviceNotified(false, true, QStringLiteral("/dev/hidraw2"));
    QCOMPARE(arrival.size(), 2);
    QCOMPARE(change.size(), 1);
    QVERIFY(m->isPending());
    m->setEnable(true);
    QCOMPARE(change.size(), 2);
    // The held notice was a removal, yet the replay says add and has an empty path: a receiver
    // can't learn from it which device changed.
    QCOMPARE(change.at(1), (QList<QVariant>{true, false, QString(), 2000}));
    QVERIFY(!m->isPending());
}

void TstUsbDeviceManager::singletonLifetime()
{
    // QPointer turns null when its object is destroyed, so it can show below that release() really
    // deletes the manager.
    QPointer<USBDeviceManager> first = USBDeviceManager::instance();
    QCOMPARE(USBDeviceManager::instance(), first.data());
    // Registering again replaces the monitor rather than adding a second one.
    first->registerNotification(0);
    first->registerNotification(0);
    // Only direct children are counted, so the one object found is the monitor of the latest
    // registration.
    QCOMPARE(first->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    USBDeviceManager::release();
    QVERIFY(first.isNull());
    // Releasing with no instance must do nothing, and instance() must then make a new one. The
    // last release leaves none behind.
    USBDeviceManager::release();
    QVERIFY(USBDeviceManager::instance() != nullptr);
    USBDeviceManager::release();
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TstUsbDeviceManager)
#include "tst_usbdevicemanager.moc"
