// Boot-loader transfer against bootloader_sim.py on a socat pty pair and on loopback TCP.
#include <QtTest>

#include "vxtestregistry.h"

#include <atomic>
#include <set>
#include <thread>

#include "bootloader.h"
#include "datastream.h"
#include "../common/firmwaretest.h"
#include "package.h"

using vxds::fw::UpdateBlock;

namespace {

UpdateBlock blockOf(const QByteArray &image, uint32_t kind, uint32_t number = 0)
{
    UpdateBlock b;
    b.data = reinterpret_cast<const uint8_t *>(image.constData());
    b.length = uint32_t(image.size());
    b.kind = kind;
    b.number = number;
    return b;
}

UpdateOptions fastOptions()
{
    UpdateOptions o {};
    o.size = sizeof o;
    o.boot_wait_ms = 4000;
    return o;
}

class TestBootloader : public QObject
{
    Q_OBJECT
    QByteArray m_registry; // dropped at the end, or its tables stay in /dev/shm

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        m_registry = vxtest::useOwnRegistry("bl");
        vxtest::useFastSettings(m_dir);
    }

    void cleanupTestCase() { vxtest::dropRegistry(m_registry); }

    void transfer_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<bool>("useUpgrade");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("expectParams"); // in order, a subset of what was sent
        // every case on a pty; the main ones again over TCP
        for (bool tcp : { false, true }) {
            const char *on = tcp ? "tcp" : "pty";
            QTest::addRow("%s: application switched with upDate", on)
                << tcp << QByteArray("{}") << false << 0
                << QStringList { "!DataLens:1025", "!FileType:kern", "!FrameSize:512", "!Frames:3", ">Start" };
            QTest::addRow("%s: already in the boot loader", on)
                << tcp << QByteArray(R"({"mode":"boot"})") << false << 0
                << QStringList { "!DataLens:1025", ">Start" };
            QTest::addRow("%s: file type refused", on)
                << tcp << QByteArray(R"({"refuse":["!FileType"]})") << false << 11
                << QStringList { "!FileType:kern", "@Exit" };
            QTest::addRow("%s: error while writing", on)
                << tcp << QByteArray(R"({"finish":"!"})") << true << 13 << QStringList { "@Exit" };
            QTest::addRow("%s: probe answers trail in after the drain", on)
                << tcp << QByteArray(R"({"late_probe_answers":3})") << false << 0
                << QStringList { "!DataLens:1025", "!FileType:kern", ">Start" };
            if (tcp)
                break;
            QTest::addRow("%s: erase asked, frames fall to 256", on)
                << tcp << QByteArray(R"({"start":["4"]})") << false << 0
                << QStringList { "!FrameSize:512", ">Start", "!FrameSize:256", "!Frames:5", ">Erase" };
            QTest::addRow("%s: long erase", on)
                << tcp << QByteArray(R"({"start":["3"]})") << false << 0
                << QStringList { ">Start", "!FrameSize:256", ">Erase" };
            QTest::addRow("%s: upgrade ends with @Exit", on)
                << tcp << QByteArray("{}") << true << 0 << QStringList { ">Start", "@Exit" };
            QTest::addRow("%s: bad reply CRC", on)
                << tcp << QByteArray(R"({"bad_reply_crc":["!FrameSize"]})") << false << 11
                << QStringList { "!FrameSize:512", "@Exit" };
            QTest::addRow("%s: frame refused", on)
                << tcp << QByteArray(R"({"bang_at_frame":1})") << false << 11 << QStringList { "@Exit" };
            QTest::addRow("%s: start refused", on)
                << tcp << QByteArray(R"({"start":["7"]})") << false << 11 << QStringList { ">Start", "@Exit" };
            QTest::addRow("%s: never back from the switch", on)
                << tcp << QByteArray(R"({"never_back":true})") << false << 11 << QStringList { "@Exit" };
        }
        QTest::newRow("pty: peer gone after the last block")
            << false << QByteArray(R"({"mode":"boot","exit_after_finish":true})") << false << 11
            << QStringList { ">Start" };
    }

    void transfer()
    {
        QFETCH(bool, tcp);
        QFETCH(QByteArray, scenario);
        QFETCH(bool, useUpgrade);
        QFETCH(int, result);
        QFETCH(QStringList, expectParams);
        vxtest::BootSim sim;
        QVERIFY(sim.start(tcp, scenario));
        vxds_handle h = vxds_create();
        QVERIFY(sim.open(h));
        const QByteArray image = vxtest::pattern(1025, 3);
        UpdateBlock b = blockOf(image, VXDS_BLOCK_KERN);
        UpdateStatus status {};
        const UpdateOptions options = fastOptions();
        auto *ds = static_cast<vxds::DataStream *>(h);
        const int r = vxds::fw::upgrade_kernel(ds, &b, 1, &status, nullptr, useUpgrade, &options, 0);
        QCOMPARE(r, result);
        // the parameters arrive in this order, with nothing refused in between mattering
        const QStringList sent = sim.params();
        int at = 0;
        for (const QString &want : expectParams) {
            while (at < sent.size() && sent[at] != "RX param " + want)
                ++at;
            QVERIFY2(at < sent.size(), qPrintable(want + " missing in:\n" + sent.join('\n')));
            ++at;
        }
        const QStringList switches = sim.lines().filter("RX switch");
        if (scenario.contains("\"boot\""))
            QVERIFY2(switches.isEmpty(), qPrintable(switches.join(',')));
        if (result == 0) {
            QCOMPARE(sim.image(0), image);
            QCOMPARE(status.phase, 3);
            QCOMPARE(status.finish_progress, 100);
            QCOMPARE(int(status.block_kinds[0]), VXDS_BLOCK_KERN);
        } else if (!scenario.contains("exit_after_finish")) {
            QVERIFY2(sent.last() == "RX param @Exit", qPrintable(sent.join('\n')));
        }
        vxds_destory(h);
    }

    // Several blocks: "@NextDown" between upgrade blocks, each image byte-equal, and the
    // status record read from another thread walking through every phase of each block.
    void blocksAndPhases_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }

    void blocksAndPhases()
    {
        QFETCH(bool, tcp);
        vxtest::BootSim sim;
        // the loader holds the short phases until the poller has seen them
        QTemporaryDir gate;
        const QJsonObject scenario { { "delay_ms", 5 }, { "gate", gate.path() } };
        QVERIFY(sim.start(tcp, QJsonDocument(scenario).toJson(QJsonDocument::Compact)));
        vxds_handle h = vxds_create();
        QVERIFY(sim.open(h));
        const QByteArray kern = vxtest::pattern(3000, 1), flash = vxtest::pattern(700, 2);
        UpdateBlock blocks[2] = { blockOf(kern, VXDS_BLOCK_KERN), blockOf(flash, VXDS_BLOCK_FLAH, 9998) };
        UpdateStatus status {};
        std::atomic<bool> done { false };
        std::set<std::pair<int, int>> seen; // (block index, phase)
        std::thread poller([&] {
            while (!done) {
                const std::pair<int, int> now { __atomic_load_n(&status.block_index, __ATOMIC_RELAXED),
                                                __atomic_load_n(&status.phase, __ATOMIC_RELAXED) };
                if (seen.insert(now).second)
                    QFile(gate.filePath(QString("seen-%1-%2").arg(now.first).arg(now.second)))
                        .open(QIODevice::WriteOnly);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const UpdateOptions options = fastOptions();
        const int r = vxds::fw::upgrade_kernel(static_cast<vxds::DataStream *>(h), blocks, 2,
                                               &status, nullptr, true, &options, 0);
        done = true;
        poller.join();
        QVERIFY2(r == 0,
                 qPrintable(QString("result %1, the loader saw:\n%2").arg(r).arg(sim.lines().join('\n'))));
        QCOMPARE(sim.image(0), kern);
        QCOMPARE(sim.image(1), flash);
        const QStringList sent = sim.params();
        QVERIFY(sent.contains("RX param @NextDown"));
        QVERIFY(sent.contains("RX param !FileType:flah:9998"));
        QCOMPARE(sent.last(), QString("RX param @Exit"));
        for (int block = 0; block < 2; ++block)
            for (int phase = 1; phase <= 3; ++phase)
                QVERIFY2(seen.count({ block, phase }), qPrintable(QString("block %1 phase %2").arg(block).arg(phase)));
        vxds_destory(h);
    }

    void entryChecks_data()
    {
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("ext");
        QTest::addColumn<int>("extKind");
        QTest::addColumn<bool>("withProgress");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("result");
        QTest::newRow("no blocks") << 0 << 0 << 3 << false << true << 8;
        QTest::newRow("five blocks") << 3 << 2 << 3 << false << true << 8;
        QTest::newRow("extension not flah") << 1 << 1 << 2 << false << true << 8;
        QTest::newRow("progress with two blocks") << 2 << 0 << 3 << true << true << 8;
        QTest::newRow("stream closed") << 1 << 0 << 3 << false << false << 3;
    }

    void entryChecks()
    {
        QFETCH(int, main);
        QFETCH(int, ext);
        QFETCH(int, extKind);
        QFETCH(bool, withProgress);
        QFETCH(bool, open);
        QFETCH(int, result);
        const QByteArray image(100, 'x');
        UpdateBlock blocks[6];
        for (int i = 0; i < 6; ++i)
            blocks[i] = blockOf(image, i >= main ? uint32_t(extKind) : VXDS_BLOCK_KERN);
        vxtest::PtyPair pty;
        QVERIFY(pty.open());
        vxds_handle h = vxds_create();
        if (open) {
            const DeviceEntry e = vxtest::entryFor(QString::fromLatin1(pty.slavePath), 0);
            int err = 0;
            QVERIFY(vxds_open_usb(h, &e, 0, &err));
        }
        UpdateProgress progress {};
        QCOMPARE(vxds::fw::upgrade_kernel(static_cast<vxds::DataStream *>(h), blocks, main, nullptr,
                                          withProgress ? &progress : nullptr, false, nullptr, ext),
                 result);
        QCOMPARE(vxds::fw::upgrade_kernel(nullptr, blocks, 1, nullptr, nullptr, false, nullptr, 0), 8);
        vxds_destory(h);
    }

    void frames()
    {
        // 0x02 0x05, length, text, CRC over all before, big-endian
        const std::vector<uint8_t> f = vxds::fw::paramFrame(">Start");
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(f.data()), int(f.size())).toHex(),
                 QByteArray("020500063e5374617274") + QByteArray::number(
                     uint(vxds::fw::crc32(0, f.data(), 10)), 16).rightJustified(8, '0'));
        // the last frame is zero-filled to the frame size
        const QByteArray tail("\x11\x22", 2);
        std::vector<uint8_t> d;
        vxds::fw::dataFrame(reinterpret_cast<const uint8_t *>(tail.constData()), 2, 16, d);
        QCOMPARE(int(d.size()), 1 + 16 + 4);
        QCOMPARE(d[0], uint8_t(2));
        QCOMPARE(d[1], uint8_t(0x11));
        QCOMPARE(d[3], uint8_t(0));
        QCOMPARE(d[16], uint8_t(0));
        char code = 0;
        std::vector<uint8_t> reply = vxds::fw::paramFrame("4");
        QCOMPARE(vxds::fw::parseParamReply(reply.data(), reply.size(), &code), 0);
        QCOMPARE(code, '4');
        reply.back() ^= 1;
        QCOMPARE(vxds::fw::parseParamReply(reply.data(), reply.size(), &code), -1);
        const std::vector<uint8_t> empty = vxds::fw::paramFrame("");
        QCOMPARE(vxds::fw::parseParamReply(empty.data(), empty.size(), &code), -1);
        const std::vector<uint8_t> big = vxds::fw::paramFrame(std::string(250, '0'));
        QCOMPARE(vxds::fw::parseParamReply(big.data(), big.size(), &code), -1);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestBootloader)
#include "tst_bootloader.moc"
