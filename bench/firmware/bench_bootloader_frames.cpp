// The boot loader's data phase: 512-byte frames through the stream on a pty, each
// acknowledged with "*" by a peer thread, against raw write/read of the same frames to the
// same kind of peer.
#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bootloader.h"
#include "datastream.h"
#include "vxds.h"

namespace {

// Times the library's sendDataFrames against plain write and read, both sending a block of 64
// frames to an AckPeer on a pty. The peer counts bytes instead of parsing them, so both senders
// must keep to the same frame size and the same number of frames in a block. The sender gets one
// "*" for a frame and a second one after the 64th. Each benchmark has its own peer, whose thread
// runs until the peer is destroyed.
constexpr uint32_t kFrame = 512;
constexpr uint32_t kFrames = 64; // one block
// One leading byte, the payload and four trailing bytes: 517 bytes on the wire.
constexpr size_t kWire = 1 + kFrame + 4;

// Without raw mode the terminal layer would echo, translate or hold back bytes of the binary
// frames.
void makeRaw(int fd)
{
    termios t {};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
}

// The boot loader's side: "*" for every whole frame, one more after the block's last.
struct AckPeer
{
    // The peer keeps its own slave descriptor open: on Linux a master whose slave is closed
    // everywhere fails to read.
    int master = -1, slave = -1;
    char name[128] = {};
    std::atomic<bool> stop { false };
    std::thread thread;

    AckPeer()
    {
        openpty(&master, &slave, name, nullptr, nullptr);
        makeRaw(master);
        makeRaw(slave);
        thread = std::thread([this] { run(); });
    }
    ~AckPeer()
    {
        // The thread still uses master, so it is stopped and joined before the descriptors are
        // closed. It sees the flag within one 20 ms poll.
        stop = true;
        thread.join();
        ::close(master);
        ::close(slave);
    }
    void run()
    {
        std::vector<uint8_t> buffer(64 * 1024);
        size_t pending = 0;
        uint32_t frames = 0;
        while (!stop) {
            pollfd p { master, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(master, buffer.data(), buffer.size());
            if (n <= 0)
                continue;
            pending += size_t(n);
            // A read may end inside a frame or span several. After 1200 bytes, two frames are
            // acknowledged and 166 bytes stay pending.
            while (pending >= kWire) {
                pending -= kWire;
                // frames is never reset, so a block cut short would shift the double "*" for all
                // later blocks.
                const bool last = ++frames % kFrames == 0;
                (void)!::write(master, last ? "**" : "*", last ? 2 : 1);
            }
        }
    }
};

std::vector<uint8_t> image()
{
    std::vector<uint8_t> data(size_t(kFrame) * kFrames);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 131 + 7);
    return data;
}

void BootloaderDataPhase(benchmark::State &state)
{
    AckPeer peer;
    vxds_handle h = vxds_create();
    DeviceEntry entry {};
    // The entry starts zeroed and the copy stops early enough to leave a terminating zero.
    for (size_t i = 0; peer.name[i] && i < 253; ++i)
        entry.path[i] = char16_t(peer.name[i]);
    entry.type = VXDS_TYPE_SERIAL_PATH;
    int err = 0;
    if (!vxds_open_usb(h, &entry, 0, &err)) {
        state.SkipWithError("the stream does not open the pty");
        vxds_destory(h);
        return;
    }
    const std::vector<uint8_t> data = image();
    vxds::fw::UpdateBlock block;
    block.data = data.data();
    block.length = uint32_t(data.size());
    block.kind = VXDS_BLOCK_KERN;
    for (auto _ : state) {
        if (vxds::fw::sendDataFrames(static_cast<vxds::DataStream *>(h), block, kFrame, -1, nullptr)
            != 0) {
            state.SkipWithError("a frame was not acknowledged");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    vxds_close(h);
    vxds_destory(h);
}

// Takes one byte at a time, so the second "*" of a block's end stays queued for the next call.
bool readAck(int fd)
{
    char c = 0;
    for (;;) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 4000) <= 0)
            return false;
        if (::read(fd, &c, 1) == 1)
            return c == '*';
    }
}

void BootloaderDataPhaseBaseline_Raw(benchmark::State &state)
{
    AckPeer peer;
    const int fd = ::open(peer.name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    makeRaw(fd);
    const std::vector<uint8_t> data = image();
    std::vector<std::vector<uint8_t>> frames(kFrames);
    // Frames are built before the timed loop, so the baseline measures I/O alone.
    for (uint32_t i = 0; i < kFrames; ++i)
        vxds::fw::dataFrame(data.data() + size_t(i) * kFrame, kFrame, kFrame, frames[i]);
    for (auto _ : state) {
        bool ok = true;
        for (const auto &f : frames)
            ok = ok && ::write(fd, f.data(), f.size()) == ssize_t(f.size()) && readAck(fd);
        // The loop took 64 acknowledgements; this takes the block's extra one, which would
        // otherwise answer the next block's first frame.
        if (!ok || !readAck(fd)) {
            state.SkipWithError("a frame was not acknowledged");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    ::close(fd);
}

// Real time, because most of the exchange is spent waiting for the peer's thread.
BENCHMARK(BootloaderDataPhase)->UseRealTime();
BENCHMARK(BootloaderDataPhaseBaseline_Raw)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Per-frame time against raw I/O.
    return vxbench::run(argc, argv,
                        {{"BootloaderDataPhase", "BootloaderDataPhaseBaseline_Raw", vxbench::Time, 1.5}});
}
