// Ring buffer bandwidth against memcpy, and a pty round trip through the stream against raw
// write/poll/read on the same pty. Goals: ring at least half
// memcpy's bandwidth, round trips at most 1.5 times raw.
#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <atomic>

#include "ringbuffer.h"
#include "vxds.h"

namespace {

// Context switches of the whole process (all its threads): what a round trip costs in
// wake-ups, which a loaded machine's timings hide.
long switches()
{
    // Adds voluntary switches (a thread blocks) and involuntary ones (it is preempted). The totals
    // run from process start, so just the difference between two readings is meaningful.
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}

void countSwitches(benchmark::State &state, long before)
{
    // kAvgIterations divides by the iteration count: 4000 switches over 1000 iterations are
    // reported as 4. The echo thread's switches are included.
    state.counters["switches"]
        = benchmark::Counter(double(switches() - before), benchmark::Counter::kAvgIterations);
}

constexpr size_t k_chunk = 64 * 1024;

void RingPutGet(benchmark::State &state)
{
    vxds::RingBuffer ring; // 16 MB: chunks wrap every 256 rounds
    std::vector<uint8_t> in(k_chunk, 0x5A), out(k_chunk);
    // Each chunk is taken out before the next goes in, so the ring holds one chunk at most and the
    // loop measures copying, not a full buffer.
    for (auto _ : state) {
        ring.PutBuffer(in.data(), uint32_t(in.size()));
        benchmark::DoNotOptimize(ring.GetBuffer(out.data(), uint32_t(out.size())));
    }
    // A chunk is counted once although it is copied twice; the baseline counts the same way, which
    // keeps the ratio fair.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(k_chunk));
}

void RingPutGetBaseline_Memcpy(benchmark::State &state)
{
    std::vector<uint8_t> in(k_chunk, 0x5A), mid(k_chunk), out(k_chunk);
    // The buffers escape, so the clobber below keeps both copies: without it the compiler
    // drops them and the baseline measures an empty loop.
    benchmark::DoNotOptimize(in.data());
    benchmark::DoNotOptimize(mid.data());
    benchmark::DoNotOptimize(out.data());
    for (auto _ : state) {
        std::memcpy(mid.data(), in.data(), k_chunk); // the same two copies the ring makes
        std::memcpy(out.data(), mid.data(), k_chunk);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(k_chunk));
}

// A pty whose master echoes everything back, on a thread of its own.
struct EchoPty
{
    int master = -1, slave = -1;
    char name[128] = {};
    // Written by the destructor's thread and read by the echo thread, hence atomic.
    std::atomic<bool> stop { false };
    std::thread echo;
    EchoPty()
    {
        // Besides the two descriptors this fills in the slave's path, by which the benchmarks open
        // the device a second time.
        openpty(&master, &slave, name, nullptr, nullptr);
        // Raw mode turns off line buffering, terminal echo and newline translation. Without it the
        // slave side would hold input until a newline, and its own echo would feed the master's
        // output back into the loop.
        termios t {};
        tcgetattr(master, &t);
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        // Started last, when the descriptors and the stop flag it uses are ready.
        echo = std::thread([this] {
            char buf[8192];
            while (!stop) {
                pollfd p { master, POLLIN, 0 };
                // The 50 ms timeout lets an idle thread look at the stop flag again, which bounds
                // how long the destructor's join waits.
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::read(master, buf, sizeof buf);
                // A write may accept fewer bytes than offered, so the rest is sent from where it
                // ended. A failed or empty read skips the loop.
                for (ssize_t done = 0; n > 0 && done < n;) {
                    const ssize_t w = ::write(master, buf + done, size_t(n - done));
                    if (w <= 0)
                        break;
                    done += w;
                }
            }
        });
    }
    ~EchoPty()
    {
        // The order matters: flag, join, then close, so that the thread never polls a descriptor
        // that is already closed.
        stop = true;
        echo.join();
        ::close(master);
        ::close(slave);
    }
};

void streamRoundTrip(benchmark::State &state, size_t size)
{
    // Declared before the handle is created and destroyed on return, so the pty outlives the
    // stream on both exits.
    EchoPty pty;
    vxds_handle h = vxds_create();
    DeviceEntry e {};
    // Widens the path to UTF-16 one character at a time, which suits an ASCII device path. The
    // entry starts zeroed, so the text is followed by a zero.
    for (size_t i = 0; pty.name[i] && i < 253; ++i)
        e.path[i] = char16_t(pty.name[i]);
    e.type = VXDS_TYPE_SERIAL_PATH;
    int err = 0;
    if (!vxds_open_usb(h, &e, 3, &err)) {
        state.SkipWithError("open failed");
        vxds_destory(h);
        return;
    }
    std::vector<char> out(size, 'r'), in(size);
    // Read after the device is open, so the switches spent on opening are not charged to the round
    // trips.
    const long before = switches();
    for (auto _ : state) {
        vxds_write(h, out.data(), int(size));
        benchmark::DoNotOptimize(vxds_read_ex(h, in.data(), int(size), 2000, 2000, &err));
    }
    countSwitches(state, before);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    vxds_destory(h);
}

void rawRoundTrip(benchmark::State &state, size_t size)
{
    EchoPty pty;
    // O_NOCTTY keeps the pty from becoming the controlling terminal of the benchmark.
    const int fd = ::open(pty.name, O_RDWR | O_NOCTTY);
    termios t {};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    std::vector<char> out(size, 'r'), in(size);
    const long before = switches();
    for (auto _ : state) {
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd, out.data() + done, size - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        // The echo can come back in pieces: 4096 bytes arriving as 3000 and 1096 take two passes.
        // Two seconds of silence end the wait instead of hanging the run.
        for (size_t got = 0; got < size;) {
            pollfd p { fd, POLLIN, 0 };
            if (::poll(&p, 1, 2000) <= 0)
                break;
            const ssize_t n = ::read(fd, in.data() + got, size - got);
            if (n <= 0)
                break;
            got += size_t(n);
        }
    }
    countSwitches(state, before);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    ::close(fd);
}

void PtyRoundTrip64_Stream(benchmark::State &s) { streamRoundTrip(s, 64); }
void PtyRoundTrip64Baseline_Raw(benchmark::State &s) { rawRoundTrip(s, 64); }
void PtyRoundTrip4096_Stream(benchmark::State &s) { streamRoundTrip(s, 4096); }
void PtyRoundTrip4096Baseline_Raw(benchmark::State &s) { rawRoundTrip(s, 4096); }

} // namespace

BENCHMARK(RingPutGet);
BENCHMARK(RingPutGetBaseline_Memcpy);
// Wall time is used because a round trip is mostly waiting for the other thread, which this
// thread's CPU time would not show.
BENCHMARK(PtyRoundTrip64_Stream)->UseRealTime();
BENCHMARK(PtyRoundTrip64Baseline_Raw)->UseRealTime();
BENCHMARK(PtyRoundTrip4096_Stream)->UseRealTime();
BENCHMARK(PtyRoundTrip4096Baseline_Raw)->UseRealTime();

int main(int argc, char **argv)
{
    // The ring is judged on throughput, where higher is better and half the baseline is the floor;
    // for the pty pairs 1.5 is a ceiling on time.
    return vxbench::run(argc, argv,
                        {{"RingPutGet", "RingPutGetBaseline_Memcpy", "bytes_per_second", 0.5, true},
                         {"PtyRoundTrip64_Stream", "PtyRoundTrip64Baseline_Raw", vxbench::Time, 1.5},
                         {"PtyRoundTrip4096_Stream", "PtyRoundTrip4096Baseline_Raw", vxbench::Time, 1.5}});
}
