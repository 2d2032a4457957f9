// HID-POS streams over a fake node: a SOCK_SEQPACKET pair keeps report boundaries, the
// test plays the device on the far end.
#include <QtTest>

#include "vxtestregistry.h"

#include <QDir>

#include <atomic>
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "datastream.h"
#include "os.h"
#include "../common/transporttest.h"
#include "vxdsregistry.h"

using namespace vxtest;

namespace {

// Puts a HID stream between the public C API and a device played by the test. The opener installed
// in initTestCase answers each open of the fake path with a socket pair: the stream gets one end
// wrapped in a SocketNode, and the test reads and writes raw reports at the other end, kept here.
// Feature reports bypass the socket and are recorded in this struct, which also holds the switches
// that make calls fail. init() and cleanup() give each data row a new handle and clean state. The
// last test removes the opener and repeats the exchange over a device made by the kernel.
struct FakeDevice
{
    int far = -1;
    std::vector<QByteArray> features;
    // Guards features: set_feature() takes it to append and the tests take it to look. init() can
    // do without, as it runs before a handle exists.
    std::mutex lock;
    bool failFeature = false;
    bool failWrites = false;
};

// Owns its descriptor and closes it, but only borrows the FakeDevice, which must outlive it.
// cleanup() destroys the handle while the test object is still there.
class SocketNode : public vxos::HidNode
{
public:
    SocketNode(int fd, FakeDevice *dev) : m_fd(fd), m_dev(dev) { }
    ~SocketNode() override { ::close(m_fd); }
    int fd() const override { return m_fd; }
    ssize_t read_report(uint8_t *buffer, size_t size) override
    {
        // Does not block: with nothing queued it returns -1. A sequenced-packet socket hands over
        // one report per call and never joins two.
        return ::recv(m_fd, buffer, size, MSG_DONTWAIT);
    }
    ssize_t write_report(const uint8_t *report, size_t size, int) override
    {
        if (m_dev->failWrites)
            return -1;
        // With MSG_NOSIGNAL a closed far end gives an error return instead of a SIGPIPE that would
        // end the test process.
        return ::send(m_fd, report, size, MSG_NOSIGNAL);
    }
    bool set_feature(const uint8_t *report, size_t size) override
    {
        std::lock_guard<std::mutex> guard(m_dev->lock);
        // Recorded before the result is decided, so a refused request can still be seen by the
        // test.
        m_dev->features.emplace_back(reinterpret_cast<const char *>(report), int(size));
        return !m_dev->failFeature;
    }

private:
    int m_fd;
    FakeDevice *m_dev;
};

// Builds a 64-byte report: id, length byte, then up to 62 payload bytes. A negative lengthByte
// means the true payload size; other values let a test send a length that does not match.
QByteArray inputReport(const QByteArray &payload, int lengthByte = -1, int id = 2)
{
    QByteArray r(64, '\0');
    r[0] = char(id);
    r[1] = char(lengthByte < 0 ? payload.size() : lengthByte);
    r.replace(2, payload.size(), payload);
    // A payload of 62 bytes reaches index 63, so the marker is written only when that byte is
    // free.
    if (payload.size() < 62)
        r[63] = char(0x5A); // the extra byte the error line shows
    return r;
}

} // namespace

class TestHidPos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void writesSplitIntoReports_data();
    void writesSplitIntoReports();
    void inputReports_data();
    void inputReports();
    void switchedDeviceIsTurnedOffAfterAFailedWrite();
    void switchOnFailure();
    // Must stay the last slot: Qt Test runs slots in declaration order, and this one removes the
    // fake opener without putting it back.
    void kernelDeviceOverHidraw();

private:
    QByteArray m_ipc;
    FakeDevice m_dev;
    vxds_handle m_h = nullptr;
    bool open(uint8_t type, int *err);
    QByteArray receiveReport(int ms = 1000);
};

void TestHidPos::initTestCase()
{
    m_ipc = useOwnRegistry("hid");
    vxos::set_hid_node_opener([this](const std::string &path, bool, int &err)
                                  -> std::unique_ptr<vxos::HidNode> {
        // Other paths fail with 2, a code that switchOnFailure expects to get back from
        // vxds_open_usb.
        if (path != "/dev/hidraw-fake") {
            err = 2;
            return nullptr;
        }
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
            err = 1;
            return nullptr;
        }
        m_dev.far = pair[1];
        return std::make_unique<SocketNode>(pair[0], &m_dev);
    });
}

void TestHidPos::cleanupTestCase()
{
    // The opener captured this, so it is removed before the test object goes away.
    vxos::set_hid_node_opener({});
    dropRegistry(m_ipc);
}

void TestHidPos::init()
{
    m_dev.features.clear();
    m_dev.failFeature = m_dev.failWrites = false;
    m_h = vxds_create();
}

void TestHidPos::cleanup()
{
    // The handle goes before the far end is closed, so an open stream does not see its device
    // vanish during cleanup.
    vxds_destory(m_h);
    if (m_dev.far >= 0)
        ::close(m_dev.far);
    m_dev.far = -1;
}

bool TestHidPos::open(uint8_t type, int *err)
{
    const DeviceEntry e = entryFor("/dev/hidraw-fake", type);
    return vxds_open_usb(m_h, &e, 3, err) == 1;
}

// Returns one report, or an empty array if none arrives within ms. The buffer is larger than 64
// bytes, so a report that is too long shows up instead of being cut to the expected size.
QByteArray TestHidPos::receiveReport(int ms)
{
    pollfd p { m_dev.far, POLLIN, 0 };
    if (::poll(&p, 1, ms) <= 0)
        return {};
    char buf[128];
    const ssize_t n = ::recv(m_dev.far, buf, sizeof buf, 0);
    return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
}

void TestHidPos::writesSplitIntoReports_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("one byte") << 1 << QList<int> { 1 };
    QTest::newRow("56 bytes, one report") << 56 << QList<int> { 56 };
    QTest::newRow("57 bytes, two reports") << 57 << QList<int> { 56, 1 };
    // Each report carries at most 56 bytes: 3 * 56 = 168 leaves 32 for the fourth.
    QTest::newRow("200 bytes") << 200 << QList<int> { 56, 56, 56, 32 };
}

void TestHidPos::writesSplitIntoReports()
{
    QFETCH(int, length);
    QFETCH(QList<int>, pieces);
    int err = -1;
    QVERIFY(open(VXDS_TYPE_HIDPOS, &err));
    // The pattern repeats every 26 bytes, so the pieces start with different letters (a, e, i, m)
    // and a swapped order would show in the joined data.
    QByteArray data(length, '\0');
    for (int i = 0; i < length; ++i)
        data[i] = char('a' + i % 26);
    QCOMPARE(vxds_write(m_h, data.constData(), length), 1);
    QByteArray joined;
    for (int i = 0; i < pieces.size(); ++i) {
        const QByteArray r = receiveReport();
        QCOMPARE(r.size(), 64);
        QCOMPARE(int(r[0]), 4);
        QCOMPARE(int(uchar(r[1])), pieces[i]);
        // The last byte says whether more follows: 1 on each report but the last, which has 0.
        QCOMPARE(int(r[63]), i + 1 < pieces.size() ? 1 : 0);
        // The bytes between the data and that last byte must be zero. For a piece of 56 these are
        // the five at index 58 to 62.
        QVERIFY(r.mid(2 + pieces[i], 61 - pieces[i]).count('\0') == 61 - pieces[i]);
        joined += r.mid(2, pieces[i]);
    }
    QCOMPARE(joined, data);
    // A short wait shows that no further report comes, such as an empty one after exactly 56
    // bytes.
    QCOMPARE(receiveReport(20), QByteArray());
}

void TestHidPos::inputReports_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("delivered");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("short payload") << inputReport("scan") << QByteArray("scan") << true;
    QTest::newRow("62 bytes") << inputReport(QByteArray(62, 'x')) << QByteArray(62, 'x') << true;
    QTest::newRow("length 0 is skipped") << inputReport("", 0) << QByteArray() << true;
    // The length byte may be at most 62, the room left after id and length; 63 closes the stream
    // instead of being cut down.
    QTest::newRow("length 63 ends the cycle") << inputReport("abc", 63) << QByteArray() << false;
    QTest::newRow("report id 1 ends the cycle") << inputReport("abc", -1, 1) << QByteArray() << false;
    // Id and length byte agree with the payload here, so the total of 3 bytes instead of 64 is
    // what ends it.
    QTest::newRow("short read ends the cycle") << QByteArray("\x02\x01z", 3) << QByteArray() << false;
}

void TestHidPos::inputReports()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, delivered);
    QFETCH(bool, staysOpen);
    int err = -1;
    QVERIFY(open(VXDS_TYPE_HIDPOS, &err));
    QCOMPARE(::send(m_dev.far, report.constData(), size_t(report.size()), 0), ssize_t(report.size()));
    char buf[128];
    const int n = vxds_read_ex(m_h, buf, sizeof buf, 300, 30, &err);
    QCOMPARE(QByteArray(buf, n), delivered);
    if (staysOpen) {
        QCOMPARE(err, 0);
        // A second report must still arrive, which shows that the stream goes on reading after a
        // skipped one.
        const QByteArray next = inputReport("next");
        ::send(m_dev.far, next.constData(), 64, 0);
        QCOMPARE(vxds_read_ex(m_h, buf, 4, 1000, 30, &err), 4);
    } else {
        // Polled, because the stream may still be closing when the read returns. Reads after that
        // give 0 bytes and error 3.
        QTRY_COMPARE_WITH_TIMEOUT(vxds_is_open(m_h), 0, 2000);
        QCOMPARE(vxds_read_ex(m_h, buf, 4, 1000, 30, &err), 0);
        QCOMPARE(err, 3);
    }
}

void TestHidPos::switchedDeviceIsTurnedOffAfterAFailedWrite()
{
    int err = -1;
    QVERIFY(open(VXDS_TYPE_HIDPOS_SWITCHED, &err));
    {
        // The guard has its own scope because the failing write below sends another feature
        // report; set_feature() would wait forever for a mutex this thread still held.
        std::lock_guard<std::mutex> guard(m_dev.lock);
        QCOMPARE(m_dev.features.size(), size_t(1));
        // The length is given because the matching off report ends in a zero byte, which a plain C
        // string would lose.
        QCOMPARE(m_dev.features[0], QByteArray("\xFE\x01", 2));
    }
    m_dev.failWrites = true;
    QCOMPARE(vxds_write(m_h, "x", 1), 0);
    // Checked at once and not polled: the failed write itself has to close the stream before it
    // returns.
    QCOMPARE(vxds_is_open(m_h), 0);
    std::lock_guard<std::mutex> guard(m_dev.lock);
    QCOMPARE(m_dev.features.size(), size_t(2));
    QCOMPARE(m_dev.features[1], QByteArray("\xFE\x00", 2));
}

void TestHidPos::switchOnFailure()
{
    // Stays set for the whole test, so the plain entry opened later succeeds only if it does not
    // depend on a feature report.
    m_dev.failFeature = true;
    int err = -1;
    QVERIFY(!open(VXDS_TYPE_HIDPOS_SWITCHED, &err));
    QCOMPARE(err, 7);
    QCOMPARE(vxds_is_open(m_h), 0);
    CShareMemoryCtrl ctrl;
    QCOMPARE(ctrl.cmpShareMemory(u"/dev/hidraw-fake"), 0);
    // a plain HID-POS entry needs no switch
    QVERIFY(open(VXDS_TYPE_HIDPOS, &err));
    const DeviceEntry missing = entryFor("/dev/hidraw-none", VXDS_TYPE_HIDPOS);
    // A second handle is needed, since m_h is open by now.
    vxds_handle other = vxds_create();
    QCOMPARE(vxds_open_usb(other, &missing, 3, &err), 0);
    QCOMPARE(err, 2);
    vxds_destory(other);
}

namespace {

// A kernel HID device made through /dev/uhid: input report 2 and output report 4 of 63 bytes,
// feature report 0xFE of one byte; the test answers the kernel's feature requests itself.
class UhidDevice
{
public:
    ~UhidDevice()
    {
        // The thread is joined in here, so the descriptor is closed only when nobody reads it any
        // more.
        destroy();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool create(const QByteArray &name)
    {
        m_fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        static const uint8_t descriptor[] = {
            0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,                         // vendor collection
            0x85, 0x02, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F, 0x81, 0x02,
            0x85, 0x04, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F, 0x91, 0x02,
            0x85, 0xFE, 0x09, 0x04, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01, 0xB1, 0x02,
            0xC0};
        uhid_event ev {};
        ev.type = UHID_CREATE2;
        // At most 127 bytes are copied into the zeroed event, which leaves room for the terminator
        // in the 128-byte name field.
        std::memcpy(ev.u.create2.name, name.constData(), size_t(qMin(name.size(), 127)));
        ev.u.create2.rd_size = sizeof descriptor;
        ev.u.create2.bus = 0x03; // USB
        ev.u.create2.vendor = 0x1234;
        ev.u.create2.product = 0x5678;
        std::memcpy(ev.u.create2.rd_data, descriptor, sizeof descriptor);
        if (!send(ev))
            return false;
        // Started only once the device exists. From then on serve() has to answer the kernel, or
        // feature requests would hang until they time out.
        m_thread = std::thread([this] { serve(); });
        return true;
    }

    void input(const QByteArray &report)
    {
        uhid_event ev {};
        ev.type = UHID_INPUT2;
        ev.u.input2.size = uint16_t(report.size());
        std::memcpy(ev.u.input2.data, report.constData(), size_t(report.size()));
        send(ev);
    }

    void destroy()
    {
        // The exchange makes a second call do nothing; the test calls this itself and the
        // destructor calls it again.
        if (m_fd < 0 || m_destroyed.exchange(true))
            return;
        uhid_event ev {};
        ev.type = UHID_DESTROY;
        send(ev);
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // Returns a copy made under the lock, so the test can inspect it while serve() goes on
    // appending.
    QList<QByteArray> outputs() { std::lock_guard<std::mutex> g(m_lock); return m_outputs; }
    QList<QByteArray> features() { std::lock_guard<std::mutex> g(m_lock); return m_features; }

private:
    // The kernel takes one whole event per write, so a shorter count is treated as failure.
    bool send(const uhid_event &ev) { return ::write(m_fd, &ev, sizeof ev) == ssize_t(sizeof ev); }

    void serve()
    {
        while (!m_stop) {
            pollfd p {m_fd, POLLIN, 0};
            // The 50 ms limit lets the loop look at m_stop again even when no event comes, so the
            // join in destroy() is short.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            uhid_event ev {};
            if (::read(m_fd, &ev, sizeof ev) <= 0)
                continue;
            std::lock_guard<std::mutex> g(m_lock);
            if (ev.type == UHID_OUTPUT) {
                m_outputs << QByteArray(reinterpret_cast<const char *>(ev.u.output.data), ev.u.output.size);
            } else if (ev.type == UHID_SET_REPORT) {
                QByteArray f(1, char(ev.u.set_report.rnum));
                f += QByteArray(reinterpret_cast<const char *>(ev.u.set_report.data), ev.u.set_report.size);
                m_features << f;
                uhid_event reply {};
                reply.type = UHID_SET_REPORT_REPLY;
                // The kernel matches a reply to its request by this id; the error field stays
                // zero, which reports success.
                reply.u.set_report_reply.id = ev.u.set_report.id;
                send(reply);
            } else if (ev.type == UHID_GET_REPORT) {
                uhid_event reply {};
                reply.type = UHID_GET_REPORT_REPLY;
                reply.u.get_report_reply.id = ev.u.get_report.id;
                // This device has no feature report to read back, so such requests are answered
                // with an error and not left waiting.
                reply.u.get_report_reply.err = EIO;
                send(reply);
            }
        }
    }

    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_destroyed {false};
    std::mutex m_lock;
    QList<QByteArray> m_outputs;
    QList<QByteArray> m_features;
};

// The hidraw node the kernel made for a device of that name.
QString hidrawNodeFor(const QByteArray &name)
{
    const QDir sys("/sys/class/hidraw");
    for (const QString &node : sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile uevent(sys.filePath(node) + "/device/uevent");
        // The line end is part of the search, so a name ending in 12 does not match one ending in
        // 123.
        if (uevent.open(QIODevice::ReadOnly) && uevent.readAll().contains("HID_NAME=" + name + "\n"))
            return "/dev/" + node;
    }
    return QString();
}

} // namespace

void TestHidPos::kernelDeviceOverHidraw()
{
    if (!QFileInfo::exists("/dev/uhid"))
        QSKIP("no /dev/uhid here");
    UhidDevice dev;
    // The process id keeps the devices of test runs going on at the same time apart.
    const QByteArray name = "vxtest-hidpos-" + QByteArray::number(getpid());
    if (!dev.create(name))
        QSKIP("/dev/uhid cannot be opened");
    QString node;
    // The lookup is repeated inside the condition, because the sysfs entry and the node under /dev
    // may appear at different moments and both are needed.
    QTRY_VERIFY_WITH_TIMEOUT(!(node = hidrawNodeFor(name)).isEmpty() && QFileInfo::exists(node), 5000);
    vxos::set_hid_node_opener({}); // the real hidraw node from here on

    int err = -1;
    const DeviceEntry e = entryFor(node, VXDS_TYPE_HIDPOS_SWITCHED);
    QCOMPARE(vxds_open_usb(m_h, &e, 3, &err), 1);
    QTRY_COMPARE(dev.features().size(), 1);
    QCOMPARE(dev.features().first(), QByteArray("\xFE\x01", 2));

    QCOMPARE(vxds_write(m_h, "hello", 5), 1);
    // Outputs are recorded by the serving thread, so they may arrive a little after the write has
    // returned.
    QTRY_COMPARE(dev.outputs().size(), 1);
    const QByteArray out = dev.outputs().first();
    QCOMPARE(out.size(), 64);
    QCOMPARE(int(out[0]), 4);
    QCOMPARE(int(out[1]), 5);
    QCOMPARE(out.mid(2, 5), QByteArray("hello"));

    // The same report layout as on the socket pair, so the kernel path has to deliver the same
    // four bytes.
    dev.input(inputReport("scan"));
    char buf[64];
    QCOMPARE(vxds_read_ex(m_h, buf, sizeof buf, 1000, 30, &err), 4);
    QCOMPARE(QByteArray(buf, 4), QByteArray("scan"));

    // A device that goes away ends the cycle.
    dev.destroy();
    QTRY_COMPARE_WITH_TIMEOUT(vxds_is_open(m_h), 0, 3000);
    QCOMPARE(vxds_read_ex(m_h, buf, 4, 200, 30, &err), 0);
    QCOMPARE(err, 3);
}

VX_TEST_GUILESS_MAIN(TestHidPos)
#include "tst_hidpos.moc"
