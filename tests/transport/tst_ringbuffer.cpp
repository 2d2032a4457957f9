#include <QtTest>

#include "vxtestregistry.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "ringbuffer.h"

using vxds::RingBuffer;

class TestRingBuffer : public QObject
{
    Q_OBJECT
private slots:
    void fillsExactlyAndRefusesOneMore();
    void keepsArrivalOrderAcrossTheWrap_data();
    void keepsArrivalOrderAcrossTheWrap();
    void emptyingResetsTheDataEvent();
    void wakeReleasesOnlyCurrentWaiters();
    void heldWakeEndsTheNextWaitOnly();
    void waitForAnAmount_data();
    void waitForAnAmount();
    void waitForAnAmountEndsOnWakeAndCycleEnd();
    void twoWaitersKeepTheirOwnGaps();
};

void TestRingBuffer::fillsExactlyAndRefusesOneMore()
{
    RingBuffer ring; // the real 16 MB ring
    QCOMPARE(ring.capacity(), 16u * 1024 * 1024);
    std::vector<uint8_t> chunk(ring.capacity() - 10, 0xAB);
    QVERIFY(ring.PutBuffer(chunk.data(), uint32_t(chunk.size())));
    const uint8_t tail[11] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    QVERIFY(!ring.PutBuffer(tail, 11)); // one byte too many: nothing of it is stored
    QCOMPARE(ring.count(), ring.capacity() - 10);
    QVERIFY(ring.PutBuffer(tail, 10)); // exactly full
    QCOMPARE(ring.count(), ring.capacity());
    QVERIFY(!ring.PutBuffer(tail, 1));
    QVERIFY(ring.PutBuffer(tail, 0)); // nothing to store always fits
    std::vector<uint8_t> out(ring.capacity());
    QCOMPARE(ring.GetBuffer(out.data(), uint32_t(out.size())), ring.capacity());
    QCOMPARE(out[chunk.size() - 1], uint8_t(0xAB));
    QCOMPARE(std::memcmp(out.data() + chunk.size(), tail, 10), 0);
}

void TestRingBuffer::keepsArrivalOrderAcrossTheWrap_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("take");
    QTest::newRow("small chunks") << 16 << 5 << 3;
    QTest::newRow("chunk equals capacity") << 16 << 16 << 16;
    QTest::newRow("odd sizes") << 97 << 41 << 13;
    QTest::newRow("take more than held") << 32 << 7 << 50;
}

void TestRingBuffer::keepsArrivalOrderAcrossTheWrap()
{
    QFETCH(int, capacity);
    QFETCH(int, chunk);
    QFETCH(int, take);
    RingBuffer ring { uint32_t(capacity) };
    uint8_t next_in = 0, next_out = 0;
    int held = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> in(static_cast<size_t>(chunk));
        for (auto &b : in)
            b = next_in++;
        const bool fits = held + chunk <= capacity;
        QCOMPARE(ring.PutBuffer(in.data(), uint32_t(chunk)), fits);
        if (fits)
            held += chunk;
        else
            next_in = uint8_t(next_in - chunk); // refused whole: those bytes never existed
        std::vector<uint8_t> out(static_cast<size_t>(take));
        const uint32_t n = ring.GetBuffer(out.data(), uint32_t(take));
        QCOMPARE(int(n), std::min(take, held));
        for (uint32_t i = 0; i < n; ++i)
            QCOMPARE(out[i], next_out++);
        held -= int(n);
    }
}

void TestRingBuffer::emptyingResetsTheDataEvent()
{
    RingBuffer ring(64);
    const uint8_t b[3] = { 1, 2, 3 };
    ring.PutBuffer(b, 3);
    QVERIFY(ring.Wait(0, ring.WakeGeneration()));
    QCOMPARE(ring.Clear(), 3u);
    QVERIFY(!ring.Wait(0, ring.WakeGeneration()));
    ring.SetEvent(); // the end of a read cycle wakes readers with nothing to give
    QVERIFY(ring.Wait(0, ring.WakeGeneration()));
    uint8_t out[3];
    QCOMPARE(ring.GetBuffer(out, 3), 0u);
}

void TestRingBuffer::wakeReleasesOnlyCurrentWaiters()
{
    RingBuffer ring(64);
    const uint64_t before = ring.WakeGeneration();
    std::atomic<bool> woke { false };
    std::thread waiter([&] { woke = ring.Wait(10000, before); });
    QTest::qWait(5);
    QElapsedTimer t;
    t.start();
    ring.Wake();
    waiter.join();
    QVERIFY(woke);
    // The waits are 10 s: a wake that worked ends them well before half of that.
    QVERIFY(t.elapsed() < 5000);
    // a waiter that starts after the wake waits its time
    QVERIFY(!ring.Wait(30, ring.WakeGeneration()));
}

// Held, a wake sent before the wait begins is kept for it, whichever wait it is, and for
// that one only; the release drops a wake still kept.
void TestRingBuffer::heldWakeEndsTheNextWaitOnly()
{
    RingBuffer ring(64);
    ring.HoldWake(true);
    ring.Wake();
    QElapsedTimer t;
    t.start();
    QVERIFY(ring.Wait(10000, ring.WakeGeneration()));
    QVERIFY(t.elapsed() < 5000);
    QVERIFY(!ring.Wait(30, ring.WakeGeneration()));
    ring.Wake();
    t.restart();
    QVERIFY(ring.WaitFor(8, 10000, 10000, ring.WakeGeneration(), ring.EventGeneration()));
    QVERIFY(t.elapsed() < 5000);
    ring.Wake();
    ring.HoldWake(false);
    QVERIFY(!ring.Wait(30, ring.WakeGeneration()));
    ring.Wake(); // not held: lost for a later wait
    QVERIFY(!ring.WaitFor(8, 30, 30, ring.WakeGeneration(), ring.EventGeneration()));
}

// A waiter for an amount sleeps through the chunks before it, yet its gap after each chunk
// still counts from that chunk, also when the first wait is much longer (or endless).
void TestRingBuffer::waitForAnAmount_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("chunks"); // of 4 bytes, 20 ms apart
    QTest::addColumn<bool>("inTime");
    QTest::newRow("enough comes") << 5000 << 5000 << 3 << true;
    QTest::newRow("a gap after the first chunk") << 5000 << 60 << 1 << false;
    QTest::newRow("endless first wait, a gap") << -1 << 60 << 1 << false;
    QTest::newRow("nothing comes") << 60 << 5000 << 0 << false;
}

void TestRingBuffer::waitForAnAmount()
{
    QFETCH(int, first);
    QFETCH(int, next);
    QFETCH(int, chunks);
    QFETCH(bool, inTime);
    RingBuffer ring(64);
    std::thread putter([&] {
        const uint8_t b[4] = { 1, 2, 3, 4 };
        for (int i = 0; i < chunks; ++i) {
            QThread::msleep(20);
            ring.PutBuffer(b, 4);
        }
    });
    QElapsedTimer t;
    t.start();
    const bool got = ring.WaitFor(10, first, next, ring.WakeGeneration(), ring.EventGeneration());
    const qint64 took = t.elapsed();
    const uint32_t held = ring.count();
    putter.join();
    QCOMPARE(got, inTime);
    if (inTime)
        QCOMPARE(held, 12u); // not before the amount was there
    else
        QVERIFY2(took >= 55 && took < 2500, qPrintable(QString::number(took)));
}

void TestRingBuffer::waitForAnAmountEndsOnWakeAndCycleEnd()
{
    RingBuffer ring(64);
    for (int how = 0; how < 2; ++how) {
        const uint64_t wakes = ring.WakeGeneration();
        const uint64_t events = ring.EventGeneration();
        std::atomic<int> result { -1 };
        std::thread waiter([&] { result = ring.WaitFor(10, -1, -1, wakes, events) ? 1 : 0; });
        QThread::msleep(20);
        QCOMPARE(result.load(), -1);
        if (how == 0)
            ring.Wake();
        else
            ring.SetEvent();
        QElapsedTimer t;
        t.start();
        while (result.load() < 0 && t.elapsed() < 5000)
            QThread::msleep(1);
        if (result.load() < 0) {
            waiter.detach();
            QFAIL("WaitFor did not end");
        }
        waiter.join();
        QCOMPARE(result.load(), 1);
    }
}

void TestRingBuffer::twoWaitersKeepTheirOwnGaps()
{
    RingBuffer ring(256);
    const uint64_t wakes = ring.WakeGeneration();
    const uint64_t events = ring.EventGeneration();
    std::atomic<qint64> shortTook { -1 };
    std::atomic<int> longResult { -1 };
    QElapsedTimer t;
    t.start();
    std::thread longWaiter([&] { longResult = ring.WaitFor(200, 8000, 8000, wakes, events); });
    std::thread shortWaiter([&] {
        ring.WaitFor(100, 8000, 60, wakes, events);
        shortTook = t.elapsed();
    });
    QThread::msleep(20);
    const uint8_t b[4] = { 1, 2, 3, 4 };
    ring.PutBuffer(b, 4);
    shortWaiter.join();
    QVERIFY2(shortTook.load() < 3000, qPrintable(QString::number(shortTook.load())));
    QCOMPARE(longResult.load(), -1); // its own gap has not ended
    ring.Wake();
    longWaiter.join();
    QCOMPARE(longResult.load(), 1);
}

VX_TEST_APPLESS_MAIN(TestRingBuffer)
#include "tst_ringbuffer.moc"
