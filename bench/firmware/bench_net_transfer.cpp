// The kit's own block transfer through the network adaptor to a boot loader on loopback
// TCP, against a raw socket sending the same data frames to the same peer and awaiting the
// same "*". Both count data frames per second.
#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "vxdsfirmware.h"
#include "vxnetworkadaptor.h"

namespace {

// Sends a 4 MiB image to a LoaderPeer thread on loopback TCP, once through
// VXNetworkAdaptor::updateFirmware and once through a bare socket. For the adaptor the peer goes
// through the command and parameter steps and then takes the announced number of data frames. For
// the bare socket startInData skips those steps, which works once per connection, so that
// benchmark reconnects for each block. Both sides depend on the same frame layout: a leading byte,
// the payload and a four-byte CRC.
constexpr int kFrame = 512;
constexpr int kImage = 4 << 20; // 8192 frames; below the size that doubles the frame

// Most significant byte first: 0x01020304 is appended as 01 02 03 04.
void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

// A boot loader: switch commands, "?", parameter frames answered "0", then the announced
// data frames each answered "*" and the block's end "^". Serves one client at a time.
class LoaderPeer
{
public:
    LoaderPeer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listen, 4);
        // The address was bound with port 0, so the system chose a free port; it is read back here
        // for the clients.
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        // Started last, when the listening socket and port are set, as the thread uses m_listen at
        // once.
        m_thread = std::thread([this] { run(); });
    }
    ~LoaderPeer()
    {
        // Both the accept loop and serve poll for at most 50 ms before they look at the flag
        // again, so the join is short even with a client connected.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port = 0;
    // Starts in the data phase of a block of `frames` frames (for the raw baseline).
    std::atomic<int> startInData { 0 };

private:
    void run()
    {
        while (!m_stop) {
            pollfd p { m_listen, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            serve(fd);
            ::close(fd);
        }
    }

    // Answers a parameter frame with nine bytes: four header bytes whose last two give the length
    // 1, the result character, and the CRC-32 of those five bytes.
    void reply(int fd, char result)
    {
        std::vector<uint8_t> r { 0x02, 0x05, 0x00, 0x01, uint8_t(result) };
        put32(r, uint32_t(crc32(0, r.data(), uInt(r.size()))));
        send(fd, r.data(), r.size());
    }
    // MSG_NOSIGNAL matters here: a client that has already closed would otherwise raise SIGPIPE
    // and end the whole benchmark.
    static void send(int fd, const void *data, size_t n)
    {
        (void)!::send(fd, data, n, MSG_NOSIGNAL);
    }

    // Handles one connection until the client closes or the peer stops. Bytes gather in buf, at
    // marks how far they are parsed, and an incomplete item is left there until more arrives.
    // While left is above zero all input counts as data frames; at zero it is read as commands
    // again.
    void serve(int fd)
    {
        std::vector<uint8_t> buf;
        // startInData is read once for a connection, so it must be set before the client connects.
        int frame = kFrame, frames = 0, left = startInData.load();
        std::vector<uint8_t> chunk(256 * 1024);
        while (!m_stop) {
            pollfd p { fd, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (n <= 0)
                return;
            buf.insert(buf.end(), chunk.begin(), chunk.begin() + n);
            size_t at = 0;
            for (;;) {
                const size_t have = buf.size() - at;
                if (left > 0) {
                    // A data frame is taken by length alone, 517 bytes at the default size;
                    // neither its leading byte nor its CRC is looked at.
                    if (have < size_t(frame) + 5)
                        break;
                    at += size_t(frame) + 5;
                    --left;
                    // The last frame's "*" and the block's "^" go out in one send, and the client
                    // reads them one after the other.
                    send(fd, left == 0 ? "*^" : "*", left == 0 ? 2 : 1);
                    continue;
                }
                if (have == 0)
                    break;
                const uint8_t c = buf[at];
                if (c == '~') {
                    // Two command lengths share the leading "~" and are told apart by the first
                    // four bytes. With fewer than nine bytes the size is taken as 14, which makes
                    // the code wait for more.
                    const size_t size
                        = have >= 9 && std::memcmp(&buf[at], "~\0\0\x08", 4) == 0 ? 13 : 14;
                    if (have < size)
                        break;
                    at += size;
                    send(fd, "\x06", 1);
                } else if (c == '?') {
                    at += 1;
                    send(fd, "<", 1);
                } else if (c == 0x02 && have >= 4) {
                    // Big-endian length of the text. "!FrameSize:512" has 14 characters, so the
                    // whole frame is 4 + 14 + 4 = 22 bytes.
                    const size_t length = size_t(buf[at + 2]) << 8 | buf[at + 3];
                    if (have < 8 + length)
                        break;
                    const std::string text(reinterpret_cast<const char *>(&buf[at + 4]), length);
                    at += 8 + length;
                    // The announced size and count are only stored here; they take effect when
                    // ">Start" sets left.
                    if (text.rfind("!FrameSize:", 0) == 0)
                        frame = std::stoi(text.substr(11));
                    else if (text.rfind("!Frames:", 0) == 0)
                        frames = std::stoi(text.substr(8));
                    reply(fd, '0');
                    // Set after the reply, so the bytes that follow ">Start" are taken as data
                    // frames.
                    if (text == ">Start")
                        left = frames;
                } else if (c == 0x02) {
                    // The length field has not arrived yet. Without this branch the leading 0x02
                    // would be skipped as a stray byte.
                    break;
                } else {
                    at += 1; // the switch command's leading bytes are 0x7E
                }
            }
            // Drops what was parsed and keeps the partial item at the front for the next read.
            buf.erase(buf.begin(), buf.begin() + long(at));
        }
    }

    int m_listen = -1;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// Has the Python script write a package with one image of kImage bytes. A non-zero exit code gives
// an empty path, on which NetTransfer skips.
QString makePackage(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("bench.bin");
    QProcess p;
    p.start("python3",
        { VX_SOURCE_DIR "/tests/peers/mkpackage.py",
            QString(R"({"kind":"bin","images":[{"code":"kern","size":%1}]})").arg(kImage), path });
    p.waitForFinished(120000);
    return p.exitCode() == 0 ? path : QString();
}

void NetTransfer(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = makePackage(dir);
    if (path.isEmpty()) {
        state.SkipWithError("mkpackage failed");
        return;
    }
    LoaderPeer peer;
    VXNetworkAdaptor adaptor;
    adaptor.connect_to_tcp("127.0.0.1", quint16(peer.port), false);
    QElapsedTimer t;
    t.start();
    // Gives the connection up to 5 s to open, outside the timed loop. If it does not open, the
    // transfer below is still tried and its failure is reported.
    while (!adaptor.isOpen() && t.elapsed() < 5000)
        QThread::msleep(5);
    for (auto _ : state) {
        UpdateStatus status {};
        // The whole call is timed, so the switch and parameter steps count towards the time of the
        // 8192 frames.
        if (!adaptor.updateFirmware(path, &status, 0, nullptr)) {
            state.SkipWithError("the transfer failed");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * (kImage / kFrame));
}

void NetTransferBaseline_RawSocket(benchmark::State &state)
{
    LoaderPeer peer;
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(peer.port));
    std::vector<uint8_t> image(kFrame * 64);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 131 + 7);
    // The 64 frames are built once with their CRCs and sent in turn, 128 rounds for a block, so
    // the timed part does no CRC work.
    std::vector<std::vector<uint8_t>> frames(64);
    for (int i = 0; i < 64; ++i) {
        frames[i].push_back(0x02);
        frames[i].insert(
            frames[i].end(), image.begin() + i * kFrame, image.begin() + (i + 1) * kFrame);
        put32(frames[i], uint32_t(crc32(0, frames[i].data(), uInt(frames[i].size()))));
    }
    const int total = kImage / kFrame;
    for (auto _ : state) {
        // one connection per block: the peer starts it in the data phase
        state.PauseTiming();
        // Must come before connect, because the peer reads it as soon as it accepts.
        peer.startInData = total;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(fd);
            state.SkipWithError("connect failed");
            break;
        }
        state.ResumeTiming();
        bool ok = true;
        for (int i = 0; i < total && ok; ++i) {
            const auto &f = frames[size_t(i % 64)];
            char c = 0;
            // Waits for the "*" before the next frame goes out, so one frame is in flight at a
            // time.
            ok = ::send(fd, f.data(), f.size(), MSG_NOSIGNAL) == ssize_t(f.size())
                && ::recv(fd, &c, 1, 0) == 1 && c == '*';
        }
        char end = 0;
        // The byte after the last "*" must be "^"; reading it shows that the peer counted the same
        // 8192 frames.
        ok = ok && ::recv(fd, &end, 1, 0) == 1 && end == '^';
        ::close(fd);
        if (!ok) {
            state.SkipWithError("a frame was not acknowledged");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * total);
}

BENCHMARK(NetTransfer)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NetTransferBaseline_RawSocket)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Created before any benchmark runs, since these use QProcess and the adaptor.
    QCoreApplication app(argc, argv);
    // Data frames per second, at least half the raw socket's.
    return vxbench::run(argc, argv,
                        {{"NetTransfer", "NetTransferBaseline_RawSocket", "items_per_second", 0.5, true}});
}
