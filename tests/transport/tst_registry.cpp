// The cross-process registry: both tables, their edge cases, and several real processes.
#include <QProcess>
#include <QtTest>

#include "vxtestregistry.h"

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <thread>

#include "../common/transporttest.h"
#include "vxdsregistry.h"
#include "vxdssupport.h"

using namespace vxtest;

namespace {

strucCorvathCmd record(const char16_t *path, const char16_t *name = nullptr,
                       const char *sn = nullptr, int ids = -1)
{
    strucCorvathCmd r {};
    if (path) {
        std::memcpy(r.path, path, std::char_traits<char16_t>::length(path) * 2);
        r.mask |= VXDS_CMD_PATH;
    }
    if (name) {
        std::memcpy(r.name, name, std::char_traits<char16_t>::length(name) * 2);
        r.mask |= VXDS_CMD_NAME;
    }
    if (sn) {
        std::strcpy(r.sn, sn);
        r.mask |= VXDS_CMD_SN;
    }
    if (ids >= 0) {
        r.id_a = uint16_t(ids);
        r.id_b = uint16_t(ids + 1);
        r.mask |= VXDS_CMD_IDS;
    }
    return r;
}

int openRecords()
{
    CShareMemoryCmd cmd;
    int n = 0;
    for (int i = 0; i < 64; ++i) {
        strucCorvathCmd r {};
        cmd.showShareMemoryCmd(i, &r);
        n += (r.mask && !r.closed) ? 1 : 0;
    }
    return n;
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_ipc = useOwnRegistry("reg"); }
    void cleanupTestCase() { dropRegistry(m_ipc); }
    void init()
    {
        CShareMemoryCtrl().cleanShareMemoryAll();
        CShareMemoryCmd().cleanShareMemoryCmdAll();
    }

    void fullPathTableRefuses();
    void equalKeysAndLongKeys();
    void showOnlyDevicePaths();
    void pruneKeepsHeldSlots();
    void recordsReopenInsteadOfDuplicating();
    void queriesNeverWrite();
    void matching_data();
    void matching();
    void buffersRoundTrip();
    void processesSeeEachOther();
    void killedLockHolderReleasesTheLock();
    void tablesStartFreshAfterTheLastUser();
    void foreignSegmentsAreRefused_data();
    void foreignSegmentsAreRefused();

private:
    QByteArray m_ipc;
};

void TestRegistry::fullPathTableRefuses()
{
    CShareMemoryCtrl ctrl;
    for (int i = 0; i < 64; ++i)
        QVERIFY(ctrl.writeShareMemory(u16(QString("key%1").arg(i)).c_str()));
    QCOMPARE(ctrl.writeShareMemory(u"one too many"), 0);
    QCOMPARE(ctrl.cmpShareMemory(u"one too many"), 0);
    int count = 0;
    QVERIFY(ctrl.updateShareMemory(&count, 1));
    QCOMPARE(count, 64);
    QCOMPARE(ctrl.writeShareMemory(nullptr), 0);
    QCOMPARE(ctrl.writeShareMemory(u""), 0);
}

void TestRegistry::equalKeysAndLongKeys()
{
    CShareMemoryCtrl ctrl;
    QVERIFY(ctrl.writeShareMemory(u"/dev/twice"));
    QVERIFY(ctrl.writeShareMemory(u"/dev/twice"));
    QVERIFY(ctrl.deleteShareMemory(u"/dev/twice"));
    QCOMPARE(ctrl.cmpShareMemory(u"/dev/twice"), 1);
    QVERIFY(ctrl.deleteShareMemory(u"/dev/twice"));
    QCOMPARE(ctrl.cmpShareMemory(u"/dev/twice"), 0);
    QCOMPARE(ctrl.deleteShareMemory(u"/dev/twice"), 0);

    const std::u16string longKey = u"\\\\.\\" + std::u16string(300, u'x');
    QVERIFY(ctrl.writeShareMemory(longKey.c_str()));
    char16_t text[260] = {};
    QVERIFY(ctrl.showShareMemory(0, text));
    QCOMPARE(std::char_traits<char16_t>::length(text), size_t(259));
    QVERIFY(std::u16string(text) == longKey.substr(0, 259));
}

void TestRegistry::showOnlyDevicePaths()
{
    CShareMemoryCtrl ctrl;
    QVERIFY(ctrl.writeShareMemory(u"\\\\?\\hid#vid_1234"));
    QVERIFY(ctrl.writeShareMemory(u"\\\\.\\COM7"));
    char16_t text[260] = { u'z' };
    QCOMPARE(ctrl.showShareMemory(0, text), 1);
    QCOMPARE(text[0], char16_t(0));
    QCOMPARE(ctrl.showShareMemory(1, text), 1);
    QVERIFY(std::u16string(text) == u"\\\\.\\COM7");
    QCOMPARE(ctrl.showShareMemory(64, text), 0);
    QCOMPARE(ctrl.showShareMemory(-1, text), 0);
}

void TestRegistry::pruneKeepsHeldSlots()
{
    CShareMemoryCtrl writer;
    for (const char16_t *k : { u"a", u"b", u"c" })
        QVERIFY(writer.writeShareMemory(k));
    int count = 0;
    {
        CShareMemoryCtrl lister;
        QVERIFY(lister.updateShareMemory(&count, 1));
        QCOMPARE(count, 3);
    }
    {
        CShareMemoryCtrl pruner(true); // prunes what it did not see when it goes
        QCOMPARE(pruner.cmpShareMemory(u"b"), 1);
    }
    QCOMPARE(writer.cmpShareMemory(u"a"), 0);
    QCOMPARE(writer.cmpShareMemory(u"b"), 1);
    QCOMPARE(writer.cmpShareMemory(u"c"), 0);
    CShareMemoryCtrl fresh;
    QVERIFY(fresh.updateShareMemory(&count, 0));
    QCOMPARE(count, 1); // counted, then removed
    QVERIFY(fresh.updateShareMemory(&count, 1));
    QCOMPARE(count, 0);
}

void TestRegistry::recordsReopenInsteadOfDuplicating()
{
    CShareMemoryCmd cmd;
    const strucCorvathCmd dev = record(u"/dev/ttyACM0");
    QVERIFY(cmd.writeShareMemoryCmd(&dev));
    QVERIFY(cmd.writeShareMemoryCmd(&dev)); // a second open of the same device
    QCOMPARE(openRecords(), 1);
    QVERIFY(cmd.deleteShareMemoryCmd(&dev));
    QCOMPARE(openRecords(), 0);
    QVERIFY(cmd.findShareMemoryCmd(&dev)); // closed records are still known
    const strucCorvathCmd again = record(u"/dev/ttyACM0", u"reader");
    QVERIFY(cmd.writeShareMemoryCmd(&again));
    QCOMPARE(openRecords(), 1);
    strucCorvathCmd got = record(u"/dev/ttyACM0");
    QVERIFY(cmd.getShareMemoryCmd(&got));
    QVERIFY(std::u16string(got.name) == u"reader");
    // appending adds fields to the open record only
    const strucCorvathCmd more = record(u"/dev/ttyACM0", nullptr, "SN42");
    QVERIFY(cmd.appendShareMemoryCmd(&more));
    got = record(u"/dev/ttyACM0");
    QVERIFY(cmd.getShareMemoryCmd(&got));
    QCOMPARE(QByteArray(got.sn), QByteArray("SN42"));
    QCOMPARE(got.mask, uint32_t(VXDS_CMD_PATH | VXDS_CMD_NAME | VXDS_CMD_SN));
    const strucCorvathCmd stranger = record(u"/dev/other", nullptr, "SN1");
    QCOMPARE(cmd.appendShareMemoryCmd(&stranger), 0);
    QCOMPARE(cmd.writeShareMemoryCmd(nullptr), 0);
}

void TestRegistry::queriesNeverWrite()
{
    CShareMemoryCmd cmd;
    const strucCorvathCmd dev = record(u"/dev/never", u"n");
    QCOMPARE(cmd.findShareMemoryCmd(&dev), 0);
    QCOMPARE(cmd.findShareMemoryCmd(&dev), 0);
    QCOMPARE(cmd.appendShareMemoryCmd(&dev), 0);
    strucCorvathCmd got = dev;
    QCOMPARE(cmd.getShareMemoryCmd(&got), 0);
    strucCorvathCmd first {};
    QVERIFY(cmd.showShareMemoryCmd(0, &first));
    QCOMPARE(first.mask, 0u);
}

void TestRegistry::matching_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("loose");
    QTest::addColumn<bool>("strict");
    // 0: path P; 1: name N; 2: path P + name N; 3: path P + name M; 4: path Q + name N; 5: ids
    QTest::newRow("no common field") << 0 << 1 << false << true;
    QTest::newRow("same path") << 0 << 2 << true << true;
    QTest::newRow("one of two equal") << 2 << 3 << true << false;
    QTest::newRow("none equal") << 3 << 4 << false << false;
    QTest::newRow("all equal") << 2 << 2 << true << true;
    QTest::newRow("ids only") << 5 << 5 << true << true;
}

void TestRegistry::matching()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, loose);
    QFETCH(bool, strict);
    const strucCorvathCmd r[] = { record(u"P"), record(nullptr, u"N"), record(u"P", u"N"),
                                  record(u"P", u"M"), record(u"Q", u"N"),
                                  record(nullptr, nullptr, nullptr, 7) };
    CShareMemoryCmd cmd;
    QCOMPARE(cmd.findDevice(&r[a], &r[b]), loose ? 1 : 0);
    QCOMPARE(cmd.matchDevice(&r[a], &r[b]), strict ? 1 : 0);
    strucCorvathCmd to = record(u"X");
    QCOMPARE(cmd.updateDevice(&r[a], &to), 1);
    QCOMPARE(to.mask, r[a].mask | VXDS_CMD_PATH);
}

void TestRegistry::buffersRoundTrip()
{
    CShareMemoryCmd cmd;
    strucCorvathCmd dev = record(u"/dev/buf");
    QVERIFY(cmd.writeShareMemoryCmd(&dev));
    for (int which : { 0, 1 }) {
        strucCorvathCmd in = record(u"/dev/buf");
        uint8_t *data = which ? in.data1 : in.data0;
        for (int i = 0; i < 4096; ++i)
            data[i] = uint8_t(i * (which + 3));
        (which ? in.data1_len : in.data0_len) = 17;
        QVERIFY(cmd.writeBuffer(&in, which));
        strucCorvathCmd out = record(u"/dev/buf");
        QVERIFY(cmd.readBuffer(&out, which));
        QCOMPARE(std::memcmp(which ? out.data1 : out.data0, data, 4096), 0);
        QCOMPARE(which ? out.data1_len : out.data0_len, 17);
    }
    strucCorvathCmd none = record(u"/dev/nobody");
    QCOMPARE(cmd.readBuffer(&none, 0), 0);
}

void TestRegistry::processesSeeEachOther()
{
    CShareMemoryCtrl ctrl;
    QVERIFY(ctrl.writeShareMemory(u"/dev/mine"));
    QCOMPARE(QProcess::execute(regtoolPath(), { "register", "/dev/theirs" }), 0);
    QCOMPARE(ctrl.cmpShareMemory(u"/dev/theirs"), 1);
    QCOMPARE(QProcess::execute(regtoolPath(), { "has", "/dev/mine" }), 0);
    QCOMPARE(QProcess::execute(regtoolPath(), { "has", "/dev/nobody" }), 1);
}

void TestRegistry::killedLockHolderReleasesTheLock()
{
    CShareMemoryCtrl ctrl;
    QProcess holder;
    holder.start(regtoolPath(), { "hold" });
    QVERIFY(holder.waitForReadyRead(5000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    std::atomic<bool> done { false };
    std::atomic<qint64> finishedAt { 0 };
    QElapsedTimer clock;
    clock.start();
    std::thread op([&] {
        CShareMemoryCtrl blocked;
        blocked.writeShareMemory(u"/dev/after-the-kill");
        finishedAt = clock.elapsed();
        done = true;
    });
    QTest::qWait(100);
    QVERIFY(!done); // the other process really holds it
    const qint64 killedAt = clock.elapsed();
    ::kill(pid_t(holder.processId()), SIGKILL);
    holder.waitForFinished(2000);
    op.join();
    QVERIFY2(finishedAt - killedAt < 5000, qPrintable(QString::number(finishedAt - killedAt)));
    QCOMPARE(ctrl.cmpShareMemory(u"/dev/after-the-kill"), 1);
}

void TestRegistry::tablesStartFreshAfterTheLastUser()
{
    // a registry of its own that only child processes use
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QByteArray name = m_ipc + "fresh";
    env.insert("VX_IPC_NAME", QString::fromLatin1(name));
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(regtoolPath(), args);
        p.waitForFinished(5000);
        return p.exitCode();
    };
    QCOMPARE(run({ "register", "/dev/crashed" }), 0); // leaves its key behind and ends
    QCOMPARE(run({ "has", "/dev/crashed" }), 1);      // the next first user starts fresh
    QProcess stay;
    stay.setProcessEnvironment(env);
    stay.start(regtoolPath(), { "stay", "/dev/alive" });
    QVERIFY(stay.waitForReadyRead(5000));
    QCOMPARE(run({ "has", "/dev/alive" }), 0); // while a user lives its keys stay
    ::kill(pid_t(stay.processId()), SIGKILL);
    stay.waitForFinished(2000);
    QCOMPARE(run({ "has", "/dev/alive" }), 1);
    dropRegistry(name);
}

void TestRegistry::foreignSegmentsAreRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    QTest::newRow("others may write") << 0666 << 33280;
    QTest::newRow("wrong size") << 0600 << 4096;
}

void TestRegistry::foreignSegmentsAreRefused()
{
    QFETCH(int, mode);
    QFETCH(int, size);
    const QByteArray name = m_ipc + "bad";
    const QByteArray old = qgetenv("VX_IPC_NAME");
    qputenv("VX_IPC_NAME", name);
    const QByteArray shm = "/" + name + "-" + QByteArray::number(geteuid()) + "-ShareMemory";
    shm_unlink(shm);
    const int fd = shm_open(shm, O_CREAT | O_RDWR, 0600);
    QVERIFY(fd >= 0);
    fchmod(fd, mode_t(mode));
    QCOMPARE(ftruncate(fd, size), 0);
    ::close(fd);
    {
        CShareMemoryCtrl ctrl;
        QCOMPARE(ctrl.writeShareMemory(u"/dev/x"), 0);
        QCOMPARE(ctrl.cmpShareMemory(u"/dev/x"), 0);
    }
    qputenv("VX_IPC_NAME", old);
    dropRegistry(name);
}

VX_TEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
