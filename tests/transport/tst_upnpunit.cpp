// The library's own discovery unit: answer handling on its own, then the live unit
// against the fake network readers on loopback.
#include <QtTest>

#include "vxtestregistry.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../peers/fakedeviceudp.h"
#include "../common/transporttest.h"
#include "upnp.h"
#include "vxdsupnp.h"

namespace {
bool g_forkedChild = false;
}

// LeakSanitizer asks this at its exit check. The forked child below exits mid-test, holding
// the state it inherited from the test (Qt Test's logger, the event dispatcher's context) with
// its discovery thread still running, which the checker cannot stop to scan: a report there
// would be about that state, not the library's.
extern "C" int __lsan_is_turned_off() { return g_forkedChild ? 1 : 0; }

namespace up = vxds::upnp;

namespace {

QByteArray datagram(uint8_t command, const QByteArray &body, qint64 declared = -1)
{
    const uint32_t n = declared < 0 ? uint32_t(body.size()) : uint32_t(declared);
    QByteArray d("VXSCAN");
    d += char(0x10);
    d += char(command);
    d += char(n >> 24);
    d += char(n >> 16);
    d += char(n >> 8);
    d += char(n);
    return d + body;
}

uint32_t ip(const char *text)
{
    in_addr a {};
    inet_pton(AF_INET, text, &a);
    return a.s_addr;
}

QString q(const char16_t *field)
{
    return QString::fromUtf16(field);
}

struct List
{
    UPnPDeviceList list {};
    List() { vxds_upnp_list_init(&list); }
    ~List() { vxds_upnp_list_free(&list); }
    QList<strucUPnPDevice> items() const
    {
        QList<strucUPnPDevice> out;
        for (UPnPDeviceNode *n = list.head->next; n != list.head; n = n->next)
            out << n->device;
        return out;
    }
};

QList<strucUPnPDevice> liveDevices()
{
    QVector<strucUPnPDevice> all(64);
    const int n = vxds_UPnPGetDevices(all.data(), all.size());
    return QList<strucUPnPDevice>(all.begin(), all.begin() + std::min(n, 64));
}

bool waitDevices(int count, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (liveDevices().size() == count)
            return true;
        QThread::msleep(10);
    }
    return liveDevices().size() == count;
}

strucUPnPDevice bySerial(const QList<strucUPnPDevice> &list, const QString &serial)
{
    for (const strucUPnPDevice &d : list)
        if (q(d.serial_number) == serial)
            return d;
    return strucUPnPDevice {};
}

// Binds UDP ports the way another program would hold them.
struct PortHolder
{
    QVector<int> fds;
    void hold(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
            fds << fd;
        else
            ::close(fd);
    }
    ~PortHolder()
    {
        for (int fd : fds)
            ::close(fd);
    }
};

// A request port of the test's own, VX_DISCOVERY_PORT: one the kernel found free, with the
// answer ports the test holds or expects (one above it, and every second from three above)
// free as well, so that a socket another program already has there cannot spoil a count.
int ownDiscoveryPort()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        socklen_t size = sizeof a;
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) == 0;
        ::close(fd);
        const int port = bound ? ntohs(a.sin_port) : 0;
        if (port == 0 || port + 61 > 65535)
            continue;
        PortHolder probe;
        probe.hold(port);
        probe.hold(port + 1);
        for (int p = port + 3; p <= port + 61; p += 2)
            probe.hold(p);
        if (probe.fds.size() == 32)
            return port;
    }
    return 0;
}

// The discovery writes into the registered list: it is stopped before a list on the test's
// stack goes, also when a failed check leaves the test function early.
struct Unregister
{
    ~Unregister() { vxds_UnRegisterUPnPNotify(); }
};

using vxtest::u16;

} // namespace

class TestUPnPUnit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    vxtest::FakeDeviceUdp m_fake;
    int m_devicePort = 0;
    int m_answerPort = 0;

    int sendNetSettings(const QString &text)
    {
        return vxds_SendNetSettings(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    }

    QString networkRequest(const QString &serial, const QString &mac, const QString &address)
    {
        return QStringLiteral("Serial Number=%1;MAC Address=%2;Device Use DHCP=0;"
                              "Device IP Address=%3;Device SubNetmask=255.0.0.0;"
                              "Device Gateway Address=127.0.0.1;Answer Port=%4")
            .arg(serial, mac, address)
            .arg(m_answerPort);
    }

    // Asks for a scan and waits until the fake saw it; returns the answer port it named.
    int scanNow()
    {
        const int before = m_fake.events("request").size();
        vxds_UPnPControl(0, 1, 0);
        int port = 0;
        m_fake.waitFor([&](const QJsonObject &) {
            const auto requests = m_fake.events("request");
            if (requests.size() <= before)
                return false;
            const QJsonObject last = requests.last();
            if (last.value("cmd").toString() != "1030")
                return false;
            port = last.value("pairs").toObject().value("Answer Port").toString().toInt();
            return true;
        });
        return port;
    }

private slots:
    void initTestCase()
    {
        QFile ini(m_dir.filePath("VXDataStream.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[main]\nNetSettingsTimeout=1200\n");
        ini.close();
        qputenv("VX_DATASTREAM_INI", QFile::encodeName(ini.fileName()));
        m_devicePort = ownDiscoveryPort();
        QVERIFY(m_devicePort > 0);
        qputenv("VX_DISCOVERY_PORT", QByteArray::number(m_devicePort));
    }

    void acceptance_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        const QByteArray body12("Serial N=abc");
        QTest::newRow("11 bytes") << datagram(0x31, body12).left(11) << false;
        QTest::newRow("other magic") << ("VXSCAM" + datagram(0x31, body12).mid(6)) << false;
        QTest::newRow("body length 11") << datagram(0x31, body12.left(11)) << false;
        QTest::newRow("body length 12") << datagram(0x31, body12) << true;
        QTest::newRow("length past the end") << datagram(0x31, body12, 13) << false;
        QTest::newRow("length near 4 GiB") << datagram(0x31, body12, 0xFFFFFFF0) << false;
        QTest::newRow("small letters") << ("vxscan" + datagram(0x31, body12).mid(6)) << true;
        QTest::newRow("bytes after the body") << datagram(0x31, body12 + "trailing", 12) << true;
    }

    void acceptance()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        uint8_t command = 0;
        std::u16string body;
        QCOMPARE(up::accept(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()),
                     command, body),
            accepted);
        if (accepted)
            QCOMPARE(QString::fromStdU16String(body), QString("Serial N=abc"));
    }

    void splitting()
    {
        const up::Pairs p = up::split_pairs(u";k;a=b=c;=x;dup=1;dup=2;;e=;");
        const up::Pairs expected { { u"k", u"" }, { u"a", u"b" }, { u"x", u"" }, { u"dup", u"1" },
            { u"e", u"" } };
        QVERIFY(p == expected);
    }

    // One list fed answer after answer; each step names what it shows.
    void listUpdates()
    {
        List l;
        const up::Expected none;
        auto feed = [&](uint8_t cmd, const QByteArray &body, const char *from) {
            const QByteArray d = datagram(cmd, body);
            return up::handle_answer(reinterpret_cast<const uint8_t *>(d.constData()), size_t(d.size()),
                ip(from), l.list, none)
                .kind;
        };
        const QByteArray longName(80, 'N');
        QCOMPARE(feed(0x31,
                     "Product Name=" + longName
                         + ";Serial Number=S1;MAC Address=M1;"
                           "Ip Address=127.0.0.2;Tcp Port Number=6000;Use DHCP=257;",
                     "127.0.0.2"),
            up::Outcome::Listed);
        QCOMPARE(l.list.count, size_t(1));
        strucUPnPDevice d = l.items().first();
        QCOMPARE(q(d.product_name), QString(63, 'N'));
        QCOMPARE(q(d.subnet_mask), QString("255.255.255.0"));
        QCOMPARE(q(d.gateway_address), QString("0.0.0.0"));
        QCOMPARE(d.tcp_port, 6000);
        QCOMPARE(int(d.dhcp), 1); // low byte of 257

        // same MAC and serial number at a new address: one entry, updated
        QCOMPARE(feed(0x31, "Serial Number=S1;MAC Address=M1;Ip Address=127.0.0.12;", "127.0.0.12"),
            up::Outcome::Listed);
        QCOMPARE(l.list.count, size_t(1));
        QCOMPARE(q(l.items().first().ip_address), QString("127.0.0.12"));
        // same MAC, other serial number: a second entry
        QCOMPARE(feed(0x31, "Serial Number=S2;MAC Address=M1;Ip Address=127.0.0.12;", "127.0.0.12"),
            up::Outcome::Listed);
        QCOMPARE(l.list.count, size_t(2));
        // present but empty address: nothing
        QCOMPARE(feed(0x31, "Serial Number=S3;MAC Address=M3;Ip Address=;", "127.0.0.3"),
            up::Outcome::Dropped);
        // an answer claiming an address it was not sent from changes nothing
        QCOMPARE(
            feed(0x31, "Serial Number=S1;MAC Address=M1;Ip Address=127.0.0.12;Tcp Port Number=1;",
                "127.0.0.9"),
            up::Outcome::Spoofed);
        QCOMPARE(feed(0x31, "Serial Number=S9;MAC Address=M9;", "127.0.0.9"), up::Outcome::Spoofed);
        QCOMPARE(l.items().first().tcp_port, 0); // the update above carried no port, the spoof 1
        QCOMPARE(l.list.count, size_t(2));
        // the first of two values stays
        QCOMPARE(feed(0x31,
                     "Serial Number=S4;MAC Address=M4;Ip Address=127.0.0.4;"
                     "Product Name=first;Product Name=second;",
                     "127.0.0.4"),
            up::Outcome::Listed);
        QCOMPARE(q(bySerial(l.items(), "S4").product_name), QString("first"));

        // base station with its handheld reader's own port
        QCOMPARE(feed(0x32,
                     "Base Som=1;Base MAC Address=BM;Base Ip Address=127.0.0.5;"
                     "Base Tcp Port Number=1000;Gun Tcp Port Number=2000;"
                     "Gun Product Name=Gun;Gun Serial Number=G1;Base Serial Number=B1;",
                     "127.0.0.5"),
            up::Outcome::Listed);
        d = bySerial(l.items(), "G1");
        QCOMPARE(q(d.product_name), QString("Gun"));
        QCOMPARE(q(d.mac_address), QString("BM"));
        QCOMPARE(d.tcp_port, 2000);
        // base station alone: its own identity and port
        QCOMPARE(feed(0x32,
                     "Base Som=0;Base MAC Address=BN;Base Ip Address=127.0.0.6;"
                     "Base Tcp Port Number=1000;Gun Tcp Port Number=2000;"
                     "Base Product Name=Base;Base Serial Number=B2;",
                     "127.0.0.6"),
            up::Outcome::Listed);
        d = bySerial(l.items(), "B2");
        QCOMPARE(q(d.product_name), QString("Base"));
        QCOMPARE(d.tcp_port, 1000);
        QCOMPARE(q(d.ip_address), QString("127.0.0.6"));

        List copy;
        up::copy_list(copy.list, l.list);
        QCOMPARE(copy.list.count, l.list.count);
        QCOMPARE(q(copy.items().last().serial_number), QString("B2"));
    }

    void results_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("outstanding");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        const QByteArray who("Serial Number=S1;MAC Address=M1;");
        QTest::newRow("network 0")
            << 0x11 << who + "Setting Result=0;" << true << int(up::Outcome::Result) << 0;
        QTest::newRow("network, Ret only")
            << 0x11 << who + "Ret=5;" << true << int(up::Outcome::Result) << 1;
        QTest::newRow("alias 3") << 0x61 << who + "Setting Result=3;" << true
                                 << int(up::Outcome::Result) << 3;
        QTest::newRow("group 4") << 0x41 << who + "Ret=4;" << true << int(up::Outcome::Result) << 4;
        QTest::newRow("group, no Ret") << 0x41 << who + "x=1;" << true << int(up::Outcome::Result) << 1;
        QTest::newRow("other MAC")
            << 0x11 << QByteArray("Serial Number=S1;MAC Address=M2;Setting Result=0;") << true
            << int(up::Outcome::Stray) << 1;
        QTest::newRow("no MAC") << 0x11 << QByteArray("Serial Number=S1;Setting Result=0;") << true
                                << int(up::Outcome::Stray) << 1;
        QTest::newRow("nothing asked")
            << 0x11 << who + "Setting Result=0;" << false << int(up::Outcome::Stray) << 1;
        QTest::newRow("merge answer")
            << 0x3A << who + "Setting Result=0;" << true << int(up::Outcome::Dropped) << 1;
    }

    void results()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, body);
        QFETCH(bool, outstanding);
        QFETCH(int, kind);
        QFETCH(int, result);
        List l;
        up::Expected e;
        if (outstanding)
            e = { true, u"S1", u"M1" };
        const QByteArray d = datagram(uint8_t(command), body);
        const up::Outcome o = up::handle_answer(reinterpret_cast<const uint8_t *>(d.constData()),
            size_t(d.size()), ip("127.0.0.2"), l.list, e);
        QCOMPARE(int(o.kind), kind);
        QCOMPARE(o.result, result);
        QCOMPARE(l.list.count, size_t(0));
    }

    // Registration, scans, answers and network settings against the fake readers.
    void live()
    {
        QJsonArray devices {
            vxtest::fakeDevice("127.0.0.2", "S1", "00:00:00:00:00:01"),
            QJsonObject { { "Base Product Name", "Base" }, { "Base Serial Number", "B1" },
                { "Base MAC Address", "00:00:00:00:00:02" }, { "Base Ip Address", "127.0.0.3" },
                { "Base Som", "1" }, { "Base Tcp Port Number", "1000" },
                { "Gun Tcp Port Number", "2000" }, { "Gun Product Name", "Gun" },
                { "Gun Serial Number", "G1" }, { "_command", "0x32" } },
            vxtest::fakeDevice("127.0.0.4", "S3", "00:00:00:00:00:03", { { "_silent", true } }),
        };
        QVERIFY(m_fake.start(QJsonObject { { "devices", devices } }, m_devicePort));

        PortHolder held;
        held.hold(m_devicePort + 1);
        List mine, other;
        const Unregister stopFirst;
        QCOMPARE(vxds_RegisterUPnPNotify(&mine.list), 1);
        QCOMPARE(vxds_RegisterUPnPNotify(&other.list), 0);
        m_answerPort = scanNow();
        QCOMPARE(m_answerPort, m_devicePort + 3);
        const auto scans = m_fake.events("request");
        QCOMPARE(QByteArray::fromHex(scans.last().value("hex").toString().toLatin1()).mid(12),
            "Answer Port=" + QByteArray::number(m_devicePort + 3) + ";");
        QVERIFY(waitDevices(2));
        QCOMPARE(other.list.count, size_t(0)); // the first list is the one updated
        QCOMPARE(bySerial(liveDevices(), "G1").tcp_port, 2000);

        // a device that moved is updated in place
        QVERIFY(m_fake.control("set 127.0.0.2 Ip Address=127.0.0.22"));
        scanNow();
        QTRY_COMPARE(q(bySerial(liveDevices(), "S1").ip_address), QString("127.0.0.22"));
        QCOMPARE(liveDevices().size(), 2);

        // an answer from another address than the one it claims is dropped
        QVERIFY(m_fake.control("spoof 127.0.0.4 127.0.0.9"));
        QVERIFY(m_fake.control("speak 127.0.0.4"));
        scanNow();
        QVERIFY(m_fake.waitFor([](const QJsonObject &e) {
            return e.value("event") == "answer" && e.value("from") == "127.0.0.9";
        }));
        QTest::qWait(200);
        QCOMPARE(liveDevices().size(), 2);
        QVERIFY(m_fake.control("silent 127.0.0.4"));

        // periodic scans, then none
        m_fake.clearEvents();
        QElapsedTimer running;
        running.start();
        QCOMPARE(vxds_UPnPControl(150, 0, 0), 150);
        QTest::qWait(700);
        QCOMPARE(vxds_UPnPControl(0, 0, 0), 0);
        // A busy machine stretches the wait: the scans are counted against the time they ran.
        const qint64 ran = running.elapsed();
        // A request nobody answers, sent after the stop by the same thread on the same
        // socket: the fake sees every scan sent before it first, however late it reports.
        QCOMPARE(sendNetSettings(networkRequest("S9", "00:00:00:00:00:09", "127.0.0.29")), 1);
        auto scansAround = [this](bool afterMarker) {
            int n = 0;
            bool marked = false;
            for (const QJsonObject &e : m_fake.events("request")) {
                if (e.value("cmd") == "1010")
                    marked = true;
                else if (marked == afterMarker)
                    ++n;
            }
            return n;
        };
        QVERIFY(m_fake.waitFor([](const QJsonObject &e) {
            return e.value("event") == "request" && e.value("cmd") == "1010";
        }));
        const int periodic = scansAround(false);
        QVERIFY2(periodic >= 3 && periodic <= 6 + int((ran - 700) / 150),
            QByteArray::number(periodic) + " in " + QByteArray::number(ran) + " ms");
        QTest::qWait(400);
        QCOMPARE(scansAround(false), periodic);
        QCOMPARE(scansAround(true), 0);

        networkSettings();

        // The second list passed is the one remembered: the library's own list becomes
        // a copy of it (empty), and the caller's first list keeps what it found.
        QCOMPARE(vxds_UnRegisterUPnPNotify(), nullptr);
        QCOMPARE(vxds_GetDeviceNetLst()->count, size_t(0));
        QCOMPARE(mine.list.count, size_t(2));

        // the library's own list registered comes back
        QCOMPARE(vxds_RegisterUPnPNotify(vxds_GetDeviceNetLst()), 1);
        QCOMPARE(scanNow(), m_answerPort); // the port is kept
        QTRY_COMPARE(vxds_GetDeviceNetLst()->count, size_t(2));
        QCOMPARE(vxds_UnRegisterUPnPNotify(), vxds_GetDeviceNetLst());

        // a caller's list registered alone is copied into the library's own
        List third;
        const Unregister stopThird;
        QCOMPARE(vxds_RegisterUPnPNotify(&third.list), 1);
        QVERIFY(m_fake.control("silent 127.0.0.3"));
        scanNow();
        QTRY_COMPARE(third.list.count, size_t(1));
        QCOMPARE(vxds_UnRegisterUPnPNotify(), nullptr);
        QCOMPARE(vxds_GetDeviceNetLst()->count, size_t(1));
        QCOMPARE(q(vxds_GetDeviceNetLst()->head->next->device.serial_number), QString("S1"));
        QVERIFY(m_fake.control("speak"));

        noAnswerPort();
    }

    // A process that ends while its discovery runs ends normally.
    void exitWhileRegistered()
    {
        const pid_t child = fork();
        if (child == 0) {
            g_forkedChild = true;
            vxds_RegisterUPnPNotify(vxds_GetDeviceNetLst());
            vxds_UPnPControl(50, 1, 0);
            usleep(100 * 1000);
            exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, QByteArray::number(status));
    }

    void localAddresses()
    {
        // loopback dressed up as an Ethernet interface in a sysfs of the test's own
        QTemporaryDir sys;
        QDir(sys.path()).mkpath("class/net/lo/device");
        for (const auto &[file, text] : { std::pair { "type", "1" }, { "addr_len", "6" } }) {
            QFile f(sys.path() + "/class/net/lo/" + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(text) + "\n");
        }
        const QByteArray saved = qgetenv("VX_SYSFS_ROOT");
        qputenv("VX_SYSFS_ROOT", QFile::encodeName(sys.path()));
        char buffer[64];
        QCOMPARE(vxds_getLocalIP(buffer, sizeof buffer), 1);
        QCOMPARE(QByteArray(buffer), QByteArray("127.0.0.1"));
        std::memset(buffer, 'x', sizeof buffer);
        QCOMPARE(vxds_getLocalIP(buffer, 8), 0);
        QCOMPARE(QByteArray(buffer, 8), QByteArray(8, '\0'));
        QCOMPARE(vxds_getLocalIP(buffer, 10), 0); // 9 characters reach size - 1
        QCOMPARE(vxds_getLocalIP(buffer, 11), 1);
        qputenv("VX_SYSFS_ROOT", saved);
    }

private:
    void networkSettings()
    {
        struct Case
        {
            const char *name;
            QByteArray control;
            QString serial;
            int expected;
            bool waitsOut;
        } cases[] = {
            { "accepted", "", "S1", 0, false },
            { "refused with 7", "result 127.0.0.22 network 7", "S1", 7, false },
            { "no result key", "result 127.0.0.22 network none", "S1", 1, false },
            { "answer names another MAC", "result-mac 127.0.0.22 00:00:00:00:00:99", "S1", 1,
                true },
            { "nobody answers", "", "S9", 1, true },
        };
        for (const Case &c : cases) {
            if (!c.control.isEmpty())
                QVERIFY2(m_fake.control(c.control), c.name);
            m_fake.clearEvents();
            const QString text = networkRequest(c.serial, "00:00:00:00:00:01", "127.0.0.22");
            QElapsedTimer t;
            t.start();
            QCOMPARE(sendNetSettings(text), c.expected);
            QVERIFY2((t.elapsed() >= 1150) == c.waitsOut, c.name);
            QVERIFY2(m_fake.waitFor([&](const QJsonObject &e) {
                return e.value("event") == "request" && e.value("cmd") == "1010"
                    && QByteArray::fromHex(e.value("hex").toString().toLatin1()).mid(12)
                    == text.toLatin1();
            }),
                c.name);
        }
        // a text that does not fit the request is not sent at all
        m_fake.clearEvents();
        QElapsedTimer t;
        t.start();
        QCOMPARE(sendNetSettings(networkRequest(QString(1024, 'S'), "M", "127.0.0.22")), 1);
        QVERIFY(t.elapsed() < 1000);
        QTest::qWait(200);
        QCOMPARE(m_fake.events("request").size(), 0);
        QVERIFY(m_fake.control("result-mac 127.0.0.22 off"));
        QVERIFY(m_fake.control("result 127.0.0.22 network 0"));
    }

    // With every answer port the thread tries taken, it ends: nothing is scanned and a
    // network-settings request fails at once.
    void noAnswerPort()
    {
        PortHolder held;
        for (int p = m_answerPort; p <= m_answerPort + 58; p += 2)
            held.hold(p);
        QCOMPARE(held.fds.size(), 30);
        List l;
        const Unregister stop;
        QCOMPARE(vxds_RegisterUPnPNotify(&l.list), 1);
        m_fake.clearEvents();
        vxds_UPnPControl(0, 1, 0);
        QTest::qWait(300);
        QCOMPARE(m_fake.events("request").size(), 0);
        QElapsedTimer t;
        t.start();
        QCOMPARE(sendNetSettings(networkRequest("S1", "00:00:00:00:00:01", "127.0.0.22")), 1);
        QVERIFY(t.elapsed() < 1000);
        vxds_UnRegisterUPnPNotify();
    }
};

VX_TEST_GUILESS_MAIN(TestUPnPUnit)
#include "tst_upnpunit.moc"
