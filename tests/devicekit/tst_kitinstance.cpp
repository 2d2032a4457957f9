// The kit's singleton when many threads ask for it at once.
#include "vxdevicekit.h"
#include "vxdevicekitprivate.h"

#include "vxtestregistry.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

class TestKitInstance : public QObject
{
    Q_OBJECT
private slots:
    void oneKitForAllThreads();
};

void TestKitInstance::oneKitForAllThreads()
{
    constexpr int kThreads = 8;
    std::atomic<int> ready { 0 };
    std::atomic<bool> go { false };
    std::vector<VXDeviceKit *> got(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            got[size_t(i)] = VXDeviceKit::Instance();
        });
    }
    while (ready.load() < kThreads)
        std::this_thread::yield();
    go.store(true);
    for (std::thread &t : threads)
        t.join();
    for (VXDeviceKit *kit : got) {
        QVERIFY(kit);
        QCOMPARE(kit, got.front());
    }
    QCOMPARE(VXDeviceKit::Instance(), got.front());
    QCOMPARE(got.front()->findChildren<VXDeviceKitPrivate *>().size(), 1);
    QCOMPARE(got.front()->getKitVersion(), 1u);
}

VX_TEST_GUILESS_MAIN(TestKitInstance)
#include "tst_kitinstance.moc"
