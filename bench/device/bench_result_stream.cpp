// The result stream: 100 MB (--size_mb) of mixed frames pushed by a producer thread in random
// chunks of 1 to 4096 bytes (fixed seed) and framed by the consumer with takeFrame, in each
// mode, against memcpy of the same chunk sequence into a 1 MiB ring in the same iteration.
// Goal: framing at least 0.1 times memcpy's rate. Then the parse rate, shown beside what
// 1 GbE carries (about 110 MB/s).
#include "devicefixture.h"
#include "vxbarcodeconsumerthread.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {
// Whole items are appended until at least `bytes` are there, so the result can end slightly past
// that size. About one draw in a hundred puts 1 to 64 copies of one byte between frames, which
// makes takeFrame find the next marker again. The same generator goes on to chunks, so an added
// draw here also changes the chunk sizes.
QByteArray stream(RingBuffer::FrameKind kind, qint64 bytes, std::mt19937 &rng)
{
    QByteArray out;
    out.reserve(int(bytes + 8192));
    // The explicit length of 5 keeps the zero byte; built from the bare literal, the array would
    // end in front of it.
    const QByteArray record = QByteArray("\x10\x21x\x00\x2b", 5) + "Barcode Symbology ID=1;Barcode Data=0123456789!";
    const QByteArray set = "Total Barcode Length=10;Total Barcode Data=0123456789!" + record;
    while (out.size() < bytes) {
        if (rng() % 100 == 0) {
            out += QByteArray(int(rng() % 64) + 1, char(rng() % 256));
            continue;
        }
        if (kind == RingBuffer::TagFrame) {
            // The last byte is the XOR of the 14 before it. For these constants it comes to 0x89,
            // so the frame is 15 bytes long; changing a byte here changes the checksum with it.
            QByteArray f("\xaa\x55\xbb\xcc\x00\x08\x04\x03\x01\x02\x03\x0e\x01\x01", 14);
            uchar x = 0;
            for (char c : f)
                x ^= uchar(c);
            out += f + char(x);
        } else if (kind == RingBuffer::TestFrame) {
            const QByteArray body = "xN12M16S31323334G";
            // The eight hex digits give the length of the whole frame: 2 lead bytes, 8 digits and
            // the body. With the 17-byte body that is 27, written as "0000001b".
            out += QByteArray("\x02\x02", 2) + QByteArray::number(10 + body.size(), 16).rightJustified(8, '0') + body;
        } else {
            static const quint16 types[] = {0x1020, 0x1021, 0x1025, 0xFF01};
            const quint16 t = types[rng() % 4];
            // Type 0x1021 gets the record set, 0xFF01 the JSON text, and the other two get 10 to
            // 209 filler bytes, so frame lengths vary within one stream.
            out += t == 0x1021 ? resultFrame(t, set)
                 : t == 0xFF01 ? resultFrame(t, "{\"result\":1,\"list\":[{\"len\":4,\"c_q\":90}],\"CodeQualitySt\":{}}")
                               : resultFrame(t, QByteArray(int(rng() % 200) + 10, 'd'));
        }
    }
    return out;
}

// The sizes add up to exactly `total`, because the last one is cut to what is left: with 1000
// bytes to go, a draw of 3000 becomes 1000. Both copying loops rely on this sum to stay inside the
// data.
std::vector<int> chunks(qint64 total, std::mt19937 &rng)
{
    std::vector<int> sizes;
    for (qint64 done = 0; done < total;) {
        const int n = int(qMin<qint64>(1 + rng() % 4096, total - done));
        sizes.push_back(n);
        done += n;
    }
    return sizes;
}
qint64 g_total = qint64(100) << 20;
// Indexed by the benchmark's mode, which is also cast to FrameKind, so the order here has to
// follow the values of that enum.
const QByteArray markers[] = {"VXSCAN", QByteArray("\x02\x02", 2), QByteArray("\xaa\x55\xbb\xcc", 4)};

void BM_Framing(benchmark::State &state)
{
    const int k = int(state.range(0));
    std::mt19937 rng(42);
    const auto kind = RingBuffer::FrameKind(k);
    const QByteArray data = stream(kind, g_total, rng);
    const std::vector<int> sizes = chunks(data.size(), rng);
    double base = 0, framing = 0;
    quint64 frames = 0;
    for (auto _ : state) {
        // Baseline: the same chunks copied into a 1 MiB ring.
        std::vector<char> ring(1 << 20);
        QElapsedTimer t;
        t.start();
        size_t w = 0;
        for (size_t i = 0, off = 0; i < sizes.size(); off += size_t(sizes[i]), ++i) {
            // A chunk that crosses the ring's end is copied in two parts. At w = 1048000 a chunk
            // of 1000 bytes puts 576 at the end and 424 at the start, and w becomes 424. Otherwise
            // the second copy has length zero.
            const size_t n = size_t(sizes[i]), first = qMin(n, ring.size() - w);
            std::memcpy(ring.data() + w, data.constData() + off, first);
            std::memcpy(ring.data(), data.constData() + off + first, n - first);
            w = (w + n) % ring.size();
        }
        benchmark::DoNotOptimize(ring.data());
        base += t.nsecsElapsed() / 1e9;

        RingBuffer buffer;
        std::atomic<bool> done{false};
        std::unique_ptr<char[]> frame(new char[VXBarcodeConsumerThread::FrameCapacity]);
        frames = 0;
        t.start();
        std::thread producer([&] {
            for (size_t i = 0, off = 0; i < sizes.size(); ++i) {
                // A refused chunk is offered again whole, and the offset moves on only after it
                // was accepted, so the bytes arrive complete and in order. Progress depends on the
                // consumer loop making room.
                while (!buffer.push(data.constData() + off, sizes[i]))
                    std::this_thread::yield();
                off += size_t(sizes[i]);
            }
            // Set after the last accepted push, so a consumer that reads true knows that no more
            // bytes will follow.
            done = true;
        });
        for (;;) {
            const quint32 n = buffer.takeFrame(markers[k], frame.get(), VXBarcodeConsumerThread::FrameCapacity, kind);
            // A zero from takeFrame does not end the loop by itself, since the producer may merely
            // be behind. The loop stops once the producer is done and fewer than 16 bytes are
            // left, as a short tail need not form a frame.
            if (n)
                ++frames;
            else if (done && buffer.pending() < 16)
                break;
            else
                std::this_thread::yield();
        }
        // The thread uses buffer, done and sizes by reference, so it has to be joined before this
        // iteration's locals go away.
        producer.join();
        const double s = t.nsecsElapsed() / 1e9;
        framing += s;
        // Only the framing time is reported as the iteration's time; the memcpy pass is kept in
        // `base` and enters through the counters alone.
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
    state.counters["frames"] = double(frames);
    state.counters["framing_MBps"] = framing > 0 ? data.size() / 1e6 * double(state.iterations()) / framing : 0;
    state.counters["memcpy_MBps"] = base > 0 ? data.size() / 1e6 * double(state.iterations()) / base : 0;
    // Rate over memcpy's rate.
    state.counters["ratio"] = framing > 0 ? base / framing : 0;
}
BENCHMARK(BM_Framing)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ParseFrame(benchmark::State &state)
{
    std::mt19937 rng(7);
    const QByteArray data = stream(RingBuffer::BarcodeFrame, qMin<qint64>(g_total, qint64(20) << 20), rng);
    std::unique_ptr<char[]> frame(new char[VXBarcodeConsumerThread::FrameCapacity]);
    quint64 frames = 0;
    QElapsedTimer t;
    // A clock of its own, because to_gbe is worked out from elapsed seconds inside this function.
    t.start();
    for (auto _ : state) {
        RingBuffer buffer;
        BarcodeParse parser;
        frames = 0;
        for (int off = 0; off < data.size();) {
            const int n = qMin(4096, data.size() - off);
            // One thread both pushes and takes. When a push is refused, `off` stays put, the loop
            // below takes out what it can, and the same bytes are offered again.
            if (buffer.push(data.constData() + off, n))
                off += n;
            while (const quint32 f = buffer.takeFrame(markers[0], frame.get(), VXBarcodeConsumerThread::FrameCapacity,
                                                      RingBuffer::BarcodeFrame)) {
                parser.parseFrame(frame.get(), int(f));
                ++frames;
                // The parser's lists are emptied as it goes, so that their growth over a long
                // stream does not weigh on the measured rate.
                if (parser.pendingBarcodes.size() > 1000)
                    parser.pendingBarcodes.clear();
                parser.pendingTests.clear();
            }
        }
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
    state.counters["to_gbe"] = seconds > 0 ? data.size() / 1e6 * double(state.iterations()) / seconds / 110.0 : 0;
    state.counters["frames_per_second"] =
        benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // --size_mb=N: megabytes of stream per mode.
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--size_mb=", 10) != 0)
            continue;
        // Text that is not a number converts to 0 and is turned away by the check below. A value
        // of 5 gives 5242880 bytes.
        g_total = QByteArray(argv[i] + 10).toLongLong() << 20;
        // The remaining arguments move down over this one, so the benchmark library does not meet
        // an option it does not know.
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    if (g_total <= 0) {
        std::fprintf(stderr, "--size_mb must be a positive number of megabytes\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    std::printf("threads: producer 1, consumer 1 (of %u hardware threads); %lld MB per mode\n",
                std::thread::hardware_concurrency(), static_cast<long long>(g_total >> 20));
    // Modes 0 barcode, 1 test text, 2 tag. The parse rate is shown against 1 GbE's 110 MB/s.
    std::vector<vxbench::Goal> goals;
    for (const char *mode : {"BM_Framing/mode:0", "BM_Framing/mode:1", "BM_Framing/mode:2"})
        goals.push_back({mode, "", "ratio", 0.1, true});
    goals.push_back({"BM_ParseFrame", "", "to_gbe"});
    return vxbench::run(argc, argv, goals);
}
