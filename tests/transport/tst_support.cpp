// Support classes: events within and across processes, locks, threads, the elapse timer.
#include <QtTest>

#include "vxtestregistry.h"

#include <atomic>
#include <functional>
#include <memory>
#include <csignal>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>
#include <thread>

#include "../common/transporttest.h"
#include "vxdssupport.h"

using namespace vxtest;

namespace {

int runRegtool(const QStringList &args)
{
    return QProcess::execute(regtoolPath(), args);
}

std::atomic<int> g_ran { 0 };
void bump(void *arg)
{
    g_ran += *static_cast<int *>(arg);
}

// Runs the checks on a thread of their own, so that a hang fails the case (the thread is
// left behind) instead of blocking the run.
bool passesUnhung(std::function<bool()> checks)
{
    auto result = std::make_shared<std::atomic<int>>(-1);
    std::thread user([result, checks] { result->store(checks() ? 1 : 0); });
    QElapsedTimer t;
    t.start();
    while (result->load() < 0 && t.elapsed() < 5000)
        QThread::msleep(5);
    if (result->load() < 0) {
        user.detach();
        return false;
    }
    user.join();
    return result->load() == 1;
}

} // namespace

class TestSupport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_ipc = useOwnRegistry("sup"); }
    void cleanupTestCase();
    void unnamedEvents_data();
    void unnamedEvents();
    void namedEventAcrossProcesses();
    void foreignEventSegmentIsRefused();
    void namedEventSurvivesADeadHolder();
    void namedEventSegmentLivesWithItsUsers();
    void locks();
    void threads();
    void elapse();

private:
    QByteArray m_ipc;
    QStringList m_names;
    QString segmentFile(const QString &name) const
    {
        return "/dev/shm/" + m_ipc + "-" + QString::number(geteuid()) + "-ev-" + name.mid(6);
    }
    QString eventName(const char *tag)
    {
        const QString name = QString("vxtest-%1-%2").arg(tag).arg(getpid());
        m_names << name;
        return "Local\\" + name;
    }
};

void TestSupport::cleanupTestCase()
{
    for (const QString &name : m_names)
        shm_unlink(("/" + m_ipc + "-" + QByteArray::number(geteuid()) + "-ev-" + name.toLatin1())
                       .constData());
    dropRegistry(m_ipc);
}

void TestSupport::unnamedEvents_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("named");
    QTest::newRow("manual reset") << true << false;
    QTest::newRow("auto reset") << false << false;
    QTest::newRow("named manual reset") << true << true;
    QTest::newRow("named auto reset") << false << true;
}

void TestSupport::unnamedEvents()
{
    QFETCH(bool, manual);
    QFETCH(bool, named);
    const QString name = named ? eventName(manual ? "m" : "a") : QString();
    const std::u16string wide = u16(name);
    Event e(false, manual, named ? wide.c_str() : nullptr);
    QVERIFY(!e.is_set());
    QVERIFY(!e.wait(20)); // a finite wait runs out
    QVERIFY(e.set());
    QVERIFY(e.wait(0));
    QCOMPARE(e.wait(0), manual); // an auto-reset event is taken by the first wait
    QVERIFY(e.reset());
    QVERIFY(!e.is_set());
    // a waiter on another thread is released by set
    std::atomic<bool> released { false };
    std::thread waiter([&] { released = e.wait(5000); });
    QThread::msleep(20);
    QVERIFY(e.set());
    waiter.join();
    QVERIFY(released.load());
    Event initiallySet(true, true);
    QVERIFY(initiallySet.is_set());
}

void TestSupport::namedEventAcrossProcesses()
{
    const QString name = eventName("g");
    const std::u16string wide = u16(name);
    GlobalEvent mine(wide.c_str());
    Event view(false, true, wide.c_str()); // the same named object
    QVERIFY(!view.is_set());
    std::atomic<bool> woken { false };
    std::thread waiter([&] { woken = mine.wait(); });
    QCOMPARE(runRegtool({ "signal", name }), 0);
    waiter.join();
    QVERIFY(woken.load());
    QVERIFY(view.is_set());
    QVERIFY(view.is_set()); // manual reset: it stays set
    QCOMPARE(runRegtool({ "reset", name }), 0);
    QVERIFY(!view.is_set());
}

void TestSupport::foreignEventSegmentIsRefused()
{
    const QString name = eventName("f");
    const QByteArray path
        = "/" + m_ipc + "-" + QByteArray::number(geteuid()) + "-ev-" + name.mid(6).toLatin1();
    const int fd = shm_open(path.constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    fchmod(fd, 0644);
    QCOMPARE(ftruncate(fd, 4096), 0);
    ::close(fd);
    const std::u16string wide = u16(name);
    Event e(false, true, wide.c_str());
    QVERIFY(!e.set());
    QVERIFY(!e.wait(0));
    GlobalEvent g(wide.c_str());
    QVERIFY(!g.set());
    QVERIFY(!g.wait());
}

// A process that dies inside a named event's lock must not lock out every other user.
void TestSupport::namedEventSurvivesADeadHolder()
{
    const QString name = eventName("d");
    const QByteArray path
        = "/" + m_ipc + "-" + QByteArray::number(geteuid()) + "-ev-" + name.mid(6).toLatin1();
    const std::u16string wide = u16(name);
    Event ev(false, false, wide.c_str());
    QVERIFY(!ev.is_set());
    const pid_t child = fork();
    if (child == 0) {
        // The segment begins with the event's process-shared mutex: take it and die.
        const int fd = shm_open(path.constData(), O_RDWR, 0);
        void *p = fd >= 0 ? mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                          : MAP_FAILED;
        _exit(p != MAP_FAILED && pthread_mutex_lock(static_cast<pthread_mutex_t *>(p)) == 0 ? 0 : 1);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Without recovery the next lock would block for ever: bound it.
    QVERIFY2(passesUnhung([&] {
                 return ev.set() && ev.wait(100) // auto reset: consumed once
                     && !ev.wait(0);
             }),
             "the named event stayed locked after its holder died");
    Event other(false, false, wide.c_str()); // a later opener sees a working event too
    QVERIFY(other.set());
    QVERIFY(ev.wait(100));
}

// The segment goes with its last user, also when the others before it were killed, and a
// user killed in the middle of a wait leaves an event the next ones can use.
void TestSupport::namedEventSegmentLivesWithItsUsers()
{
    const QString name = eventName("u");
    const QString file = segmentFile(name);
    const std::u16string wide = u16(name);
    {
        Event first(false, true, wide.c_str());
        QVERIFY(QFile::exists(file));
        {
            GlobalEvent second(wide.c_str());
            QVERIFY(second.set());
        }
        QVERIFY(QFile::exists(file)); // the first is still on it
        QCOMPARE(runRegtool({ "reset", name }), 0); // another process reaches the same event
        QVERIFY(!first.is_set());
        QCOMPARE(runRegtool({ "signal", name }), 0);
        QVERIFY(first.is_set());
        QVERIFY(QFile::exists(file));
    }
    QVERIFY(!QFile::exists(file));
    QCOMPARE(runRegtool({ "reset", name }), 0); // a lone short-lived user cleans up after itself
    QVERIFY(!QFile::exists(file));

    QProcess holder;
    holder.start(regtoolPath(), { "wait", name });
    QVERIFY(holder.waitForReadyRead(5000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
    {
        Event mine(false, true, wide.c_str());
        QVERIFY(mine.set());
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("woken"));
    }
    QVERIFY(QFile::exists(file)); // the holder still uses it
    QThread::msleep(20);          // back inside its wait
    ::kill(pid_t(holder.processId()), SIGKILL);
    QVERIFY(holder.waitForFinished(5000));
    QVERIFY(QFile::exists(file)); // nobody closed it

    QVERIFY2(passesUnhung([&] {
                 Event next(false, true, wide.c_str());
                 return next.set() && next.wait(100) && next.reset() && !next.wait(0);
             }),
             "the named event hung or failed after a waiter was killed");
    QVERIFY(!QFile::exists(file)); // its last user took it away
}

void TestSupport::locks()
{
    // the stream code takes these again while holding them
    vxMTCMutex mtc;
    mtc.Lock();
    mtc.Lock();
    mtc.UnLock();
    mtc.UnLock();
    Mutex m;
    MyMutex my;
    QVERIFY(m.valid() && my.valid());
    m.lock();
    {
        ScopeLock hold(my);
        std::atomic<int> others { 0 };
        std::thread t([&] { others = int(m.try_lock()) + int(my.try_lock()); });
        t.join();
        QCOMPARE(others.load(), 0);
    }
    m.unlock();
    std::thread t([&] {
        QVERIFY(m.try_lock() && my.try_lock());
        my.unlock();
        m.unlock();
    });
    t.join();
    Mutex copy = m; // a copy is the same lock
    copy.lock();
    std::thread u([&] { QVERIFY(!m.try_lock()); });
    u.join();
    copy.unlock();
}

void TestSupport::threads()
{
    g_ran = 0;
    int step = 3;
    LThread t;
    QVERIFY(!t.can_wait());
    QVERIFY(t.start(bump, &step));
    QVERIFY(!t.start(bump, &step)); // one thread at a time
    QVERIFY(t.can_wait());
    t.wait();
    QVERIFY(!t.can_wait());
    QCOMPARE(g_ran.load(), 3);
    t.wait(); // nothing to wait for
    QVERIFY(t.start(bump, &step));
    LThread moved(std::move(t));
    QVERIFY(!t.can_wait());
    QVERIFY(moved.can_wait());
    moved.wait();
    QCOMPARE(g_ran.load(), 6);
}

void TestSupport::elapse()
{
    vxsElapse e("whole run");
    QThread::msleep(1000);
    const int lap = e.GetElapse();
    QVERIFY2(lap >= 1000 && lap < 10000, qPrintable(QString::number(lap)));
    QVERIFY(e.GetElapse() < 500); // a lap starts where the last one ended
    e.Start();
    QVERIFY(e.GetElapse() < 500);
}

VX_TEST_GUILESS_MAIN(TestSupport)
#include "tst_support.moc"
