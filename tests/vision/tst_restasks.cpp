// The resource task thread: tasks one after another, the idle end and restart (idle time
// injected), a task queued at the idle edge, and tasks dropped when the thread goes.
#include "restaskbase.h"
#include "restaskthread.h"
#include "../common/visiontest.h"

#include <atomic>
#include <random>
#include <thread>

namespace {

struct Counters
{
    std::atomic<int> ran{0};
    std::atomic<int> deleted{0};
    std::atomic<bool> release{true};
    QList<int> order;
    QMutex lock;
};

class CountingTask : public ResTaskBase
{
public:
    CountingTask(Counters *c, int n) : ResTaskBase(nullptr, QString::number(n)), m_c(c), m_n(n) {}
    ~CountingTask() override { ++m_c->deleted; }
    bool run() override
    {
        while (!m_c->release.load())
            QThread::msleep(1);
        QMutexLocker l(&m_c->lock);
        m_c->order << m_n;
        ++m_c->ran;
        return true;
    }

private:
    Counters *m_c;
    int m_n;
};

} // namespace

class TestResTasks : public QObject
{
    Q_OBJECT
private slots:
    void runsInOrderAndEndsWhenIdle()
    {
        Counters c;
        ResTaskThread thread(nullptr, 40);
        QCOMPARE(ResTaskThread(nullptr).idleMs(), ResTaskThread::DefaultIdleMs);
        QStringList added;
        for (int i = 0; i < 5; ++i) {
            auto *t = new CountingTask(&c, i);
            connect(t, &ResTaskBase::taskAdded, this, [&](const QString &id) { added << id; }, Qt::DirectConnection);
            thread.addTask(t);
        }
        thread.addTask(nullptr);
        QVERIFY(visiontest::waitUntil([&] { return c.ran == 5; }));
        QCOMPARE(c.order, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(added, (QStringList{"0", "1", "2", "3", "4"}));
        QVERIFY(visiontest::waitUntil([&] { return c.deleted == 5; }));
        // Idle for its wait: the thread ends, and the next task starts it again.
        QVERIFY(visiontest::waitUntil([&] { return !thread.isRunning(); }, 2000));
        thread.addTask(new CountingTask(&c, 5));
        QVERIFY(visiontest::waitUntil([&] { return c.ran == 6; }));
    }

    // Tasks queued just as the idle wait runs out: every one runs (the end is decided under
    // the queue's lock).
    void taskAtTheIdleEdgeRuns()
    {
        Counters c;
        int added = 0;
        {
            ResTaskThread thread(nullptr, 3);
            std::mt19937 random(41);
            std::uniform_int_distribution<int> jitter(0, 2000);
            for (int i = 0; i < 300; ++i) {
                thread.addTask(new CountingTask(&c, i));
                ++added;
                // Around the 3 ms idle edge.
                QThread::usleep(2000 + jitter(random));
            }
            QVERIFY(visiontest::waitUntil([&] { return c.ran == added; }, 10000));
        }
        QCOMPARE(c.deleted.load(), added);
    }

    void destroyWaitsForTheRunningTaskAndDropsTheQueue()
    {
        Counters c;
        c.release = false;
        auto *thread = new ResTaskThread(nullptr, 5000);
        for (int i = 0; i < 3; ++i)
            thread->addTask(new CountingTask(&c, i));
        QVERIFY(visiontest::waitUntil([&] { return thread->queuedCount() == 2; }));
        std::thread releaser([&] {
            QThread::msleep(100);
            c.release = true;
        });
        QElapsedTimer t;
        t.start();
        delete thread;
        releaser.join();
        // Waited for the running one; the two waiting ones never ran; no idle wait of 5 s.
        QVERIFY(t.elapsed() >= 90);
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(c.ran.load(), 1);
        QCOMPARE(c.deleted.load(), 3);
    }
};

VISION_TEST_MAIN(TestResTasks)
#include "tst_restasks.moc"
