// The registry of logged-in devices: adding, lookups, taking devices down.
#include "devicefixture.h"
#include "vxdeviceconnector.h"
#include "vxlogineddevicesmanage.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTest>

using Event = QPair<QString, QString>;

// Checks the registry through its signals, its lookups and the lifetime of the connectors given to
// it. init() records both registry signals in m_events, and tests clear that list just before the
// step whose events they compare. Connectors are held in QPointer, which turns null once the
// registry has had them deleted.
class TestLoginedRegistry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addTwiceRelaysOnce();
    void replaceConnector();
    void quickReLogin();
    void disconnectAll();
    void forcedCleanup();
    void shutDownIsSilent();

private:
    // Both signals go into one list, so the comparisons also cover the order between them.
    QList<Event> m_events;
    // The connector has no parent and is returned raw; it becomes the registry's to delete once it
    // is added.
    VXDeviceConnector *make(const QString &id)
    {
        auto *c = new VXDeviceConnector;
        c->updateDeviceInfo(id, {});
        return c;
    }
};

void TestLoginedRegistry::initTestCase()
{
    DeviceFixture::prepareEnvironment();
}

void TestLoginedRegistry::init()
{
    m_events.clear();
    // The registry is released after each test, so the connections have to be made anew on the
    // current instance.
    VXLoginedDevicesManage *r = VXLoginedDevicesManage::instance();
    connect(r, &VXLoginedDevicesManage::deviceConnectChanged, this,
            [this](const QString &id, bool on) { m_events.append({id, on ? "connected" : "disconnected"}); });
    connect(r, &VXLoginedDevicesManage::deviceStateChanged, this,
            [this](const QString &id, DeviceState s) { m_events.append({id, "state" + QString::number(s)}); });
}

void TestLoginedRegistry::cleanup()
{
    VXLoginedDevicesManage::release();
    // The timeout is set through a static call and is not tied to one instance, so the 50 ms of
    // forcedCleanup has to be put back here.
    VXLoginedDevicesManage::setDisconnectTimeoutForTest(120000);
    // Deferred deletions wait for an event loop, which a test function does not run by itself;
    // sending them here finishes them before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestLoginedRegistry::addTwiceRelaysOnce()
{
    VXLoginedDevicesManage *r = VXLoginedDevicesManage::instance();
    QPointer<VXDeviceConnector> c = make("a");
    QVERIFY(r->add("a", c));
    QVERIFY(r->add("a", c));
    // Adding announces the connector's present state at once, here not connected and state 0. The
    // second add of the same connector succeeds without a second pair.
    QCOMPARE(m_events, (QList<Event>{{"a", "disconnected"}, {"a", "state0"}}));
    QCOMPARE(r->getConnector("a"), c);
    // One connector may be registered under two ids.
    QVERIFY(r->add("b", c));
    QVERIFY(r->containsConnector(c));
    QVERIFY(!r->containsConnector(nullptr));
    QVERIFY(r->getConnector("nobody").isNull());
}

void TestLoginedRegistry::replaceConnector()
{
    VXLoginedDevicesManage *r = VXLoginedDevicesManage::instance();
    QPointer<VXDeviceConnector> old = make("a"), fresh = make("a");
    r->add("a", old);
    m_events.clear();
    r->add("a", fresh);
    QCOMPARE(r->getConnector("a"), fresh);
    // The replaced connector is removed with a deferred delete, so old turns null only after this
    // call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
    // No "disconnected" for the replaced connector, only the new one's relays.
    QCOMPARE(m_events, (QList<Event>{{"a", "disconnected"}, {"a", "state0"}}));
}

void TestLoginedRegistry::quickReLogin()
{
    VXLoginedDevicesManage *r = VXLoginedDevicesManage::instance();
    QPointer<VXDeviceConnector> old = make("a");
    r->add("a", old);
    // The old connector is told to log out but never reports it.
    old->blockSignals(true);
    r->disconnectAllDevices();
    // With its signals blocked the old connector cannot report the logout, so its entry stays
    // pending.
    QVERIFY(r->isPending("a"));
    QPointer<VXDeviceConnector> fresh = make("a");
    r->add("a", fresh);
    // A new login is found at once, not after the 120 s clean-up.
    QCOMPARE(r->getConnector("a"), fresh);
    // The new login also ends the clean-up wait of the old one under the same id.
    QVERIFY(!r->hasTimer("a"));
}

void TestLoginedRegistry::disconnectAll()
{
    VXLoginedDevicesManage *r = VXLoginedDevicesManage::instance();
    QPointer<VXDeviceConnector> a = make("a"), b = make("b");
    r->add("a", a);
    r->add("b", b);
    m_events.clear();
    r->disconnectAllDevices();
    // The first state0 of each device is relayed from its connector; the pair after it comes from
    // the registry's removal, as forcedCleanup shows with a blocked connector. Device a is
    // finished before b starts.
    QCOMPARE(m_events, (QList<Event>{{"a", "state0"}, {"a", "disconnected"}, {"a", "state0"},
                                     {"b", "state0"}, {"b", "disconnected"}, {"b", "state0"}}));
    QVERIFY(r->getConnector("a").isNull());
    QVERIFY(r->getConnector("b").isNull());
    QVERIFY(!r->hasTimer("a") && !r->hasTimer("b"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull() && b.isNull());
    m_events.clear();
    // A second call finds no devices and so emits nothing.
    r->disconnectAllDevices();
    QVERIFY(m_events.isEmpty());
}

void TestLoginedRegistry::forcedCleanup()
{
    // Set before the disconnect, so that the clean-up wait started there uses 50 ms and not 120 s.
    VXLoginedDevicesManage::setDisconnectTimeoutForTest(50);
    VXLoginedDevicesManage *r = VXLoginedDevicesManage::instance();
    QPointer<VXDeviceConnector> a = make("a");
    r->add("a", a);
    // A connector that never reports its logout.
    QSignalSpy spy(a.data(), &VXDeviceConnector::deviceStateChanged);
    a->blockSignals(true);
    r->disconnectAllDevices();
    QVERIFY(r->isPending("a"));
    // A pending device is already hidden from lookups, though its connector still exists.
    QVERIFY(r->getConnector("a").isNull());
    m_events.clear();
    // The 2000 ms limit is far above the 50 ms timeout, and leaves room on a slow machine.
    QVERIFY(DeviceFixture::waitFor([&] { return !r->isPending("a"); }, 2000));
    // The connector's signals are still blocked, so this pair is emitted by the registry itself
    // when the wait runs out.
    QCOMPARE(m_events, (QList<Event>{{"a", "disconnected"}, {"a", "state0"}}));
    QVERIFY(!r->hasTimer("a"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
}

void TestLoginedRegistry::shutDownIsSilent()
{
    VXLoginedDevicesManage *r = VXLoginedDevicesManage::instance();
    QPointer<VXDeviceConnector> a = make("a");
    r->add("a", a);
    m_events.clear();
    QVERIFY(r->disconnectAllDevicesEx());
    // disconnectAllDevices emits three events for a device in this state; this variant emits none,
    // yet still has the connector deleted.
    QVERIFY(m_events.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
}

VX_TEST_MAIN(TestLoginedRegistry)
#include "tst_loginedregistry.moc"
