// The camera's run view at 20 results a second, offscreen, with the in-run baseline of the
// bare decode of the same result.
// A loopback stand-in for the camera pushes "RUNDAT" frames (a 640 x 480 BMP, a result text
// with its count message and 200 marks) from its own thread every 50 ms for 5 s on a TCP
// socket; the view takes each frame off the socket as its connector hands it on and shows it.
// The display interval is the push period (setting "ResultIntervalMs" 50): the throttle
// passes every result, so what is measured is whether the view keeps up, not the throttle
// (at the default 80 ms it shows 12.5 a second by design).
// - taken: frames taken off the socket a second, against the 20 pushed;
// - shown: results shown against those taken (a view that falls behind queues, then drops);
// - latency: push to the end of the view's own paint after the result's image is shown,
//   99th percentile, against the same percentile of the bare decode. Bound: the push period,
//   50 ms; a result that is not on the screen before the next one arrives makes the work
//   pile up, and at 20 a second that is what the eye takes for keeping up.
#include "benchgoals.h"

#include "visioneditframe.h"
#include "visiongraphicsitem.h"
#include "visiongraphicsview.h"
#include "visionimageview.h"
#include "visionimageviewprivate.h"
#include "visionimagewidget.h"
#include "visionmarkkit.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxmarkcreator.h"
#include "vxsettings.h"
#include "vxuihelper.h"
#include "vxvisionmarks.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QHostAddress>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPeriodMs = 50;
constexpr int kSeconds = 5;
constexpr int kPushes = kSeconds * 1000 / kPeriodMs;

qint64 nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

const QByteArray &bmp()
{
    static const QByteArray bytes = [] {
        QImage img(640, 480, QImage::Format_RGB888);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb((x * 3) & 255, (y * 5) & 255, ((x ^ y) * 7) & 255));
        QByteArray out;
        QBuffer b(&out);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "BMP");
        return out;
    }();
    return bytes;
}

// 200 marks of the result numbered seq: their ids carry the number, so the painted view
// tells which result it shows.
QByteArray marks(int seq)
{
    QByteArray elements;
    for (int i = 0; i < 200; ++i) {
        const int x = 20 + (i * 37) % 600, y = 20 + (i * 53) % 440;
        elements += (i ? "," : "") + QStringLiteral("{\"type\":\"%1\",\"id\":\"s%2-%3\",\"points\":[[%4,%5],[%6,%7]],"
                                                     "\"style\":{\"color\":\"#00ff00\"}}")
                                         .arg(i % 2 ? "rect" : "line")
                                         .arg(seq)
                                         .arg(i)
                                         .arg(x)
                                         .arg(y)
                                         .arg(x + 15)
                                         .arg(y + 10)
                                         .toLatin1();
    }
    return "{\"position\":[{\"elements\":[" + elements + "]}]}";
}

QByteArray pushFrame(int seq)
{
    QByteArray p;
    VXUIHelper::appendLengthPrefixedField(
        p, "JsonResult",
        QStringLiteral("{\"Results\":[{\"id\":%1,\"text\":\"VXS%1\"}],\"CountMsg\":{\"CurStat\":1,\"TotalOK\":%1,"
                       "\"TotalNG\":0,\"CurTime\":12.5}}")
            .arg(seq)
            .toLatin1());
    VXUIHelper::appendLengthPrefixedField(p, "OutputImg", bmp());
    VXUIHelper::appendLengthPrefixedField(p, "imgType", "bmp");
    VXUIHelper::appendLengthPrefixedField(p, "OutputPos", marks(seq));
    QByteArray body = "@RUNDAT" + p + char(0x06) + ";\x03";
    QByteArray f("\x02\x08", 2);
    const quint32 n = quint32(body.size());
    for (int i = 0; i < 4; ++i)
        f += char((n >> (8 * i)) & 0xff);
    return f + body;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1))];
}

// The camera's side: one connection, a frame every period from its own thread.
class Pusher
{
public:
    Pusher(quint16 port, std::vector<std::atomic<qint64>> &sent) : m_port(port), m_sent(sent) {}
    ~Pusher()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    void start()
    {
        std::vector<QByteArray> frames;
        for (int i = 0; i < kPushes; ++i)
            frames.push_back(pushFrame(i));
        m_thread = std::thread([this, frames = std::move(frames)] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(m_port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            auto next = Clock::now() + std::chrono::milliseconds(200);
            for (int i = 0; i < kPushes; ++i) {
                std::this_thread::sleep_until(next);
                next += std::chrono::milliseconds(kPeriodMs);
                m_sent[size_t(i)] = nowNs();
                const QByteArray &f = frames[size_t(i)];
                for (qint64 off = 0; off < f.size();) {
                    const ssize_t n = ::send(fd, f.constData() + off, size_t(f.size() - off), MSG_NOSIGNAL);
                    if (n <= 0) {
                        ::close(fd);
                        return;
                    }
                    off += n;
                }
            }
            // The reader sees the end once everything is in.
            ::shutdown(fd, SHUT_WR);
            char c;
            while (::recv(fd, &c, 1, 0) > 0) {
            }
            ::close(fd);
        });
    }

private:
    const quint16 m_port;
    std::vector<std::atomic<qint64>> &m_sent;
    std::thread m_thread;
};

// Calls back at each paint of the widget it watches.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> onPaint) : m_onPaint(std::move(onPaint)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_onPaint();
        return false;
    }

private:
    std::function<void()> m_onPaint;
};

void BM_RunView20(benchmark::State &state)
{
    VXSettings::instance()->setValue(QStringLiteral("ResultIntervalMs"), kPeriodMs, QStringLiteral("VISION"));
    for (auto _ : state) {
        VisionEditFrame view;
        view.resize(1400, 900);
        view.show();
        QCoreApplication::processEvents();
        if (view.resultIntervalMs() != kPeriodMs) {
            state.SkipWithError("the display interval setting was not read");
            return;
        }
        QWidget *viewport = view.imageView()->imageWidget()->view()->viewport();
        VisionMarkKit *kit = view.imageView()->imageWidget()->item()->markKit();

        std::vector<std::atomic<qint64>> sent(kPushes);
        for (auto &s : sent)
            s = 0;
        std::vector<double> latencies, socketMs, paintMs, viewMs;
        std::vector<qint64> arrived(kPushes, 0);
        int taken = 0;
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            state.SkipWithError("no loopback listener");
            return;
        }
        std::unique_ptr<QTcpSocket> socket;
        QByteArray pending;
        QEventLoop loop;
        qint64 firstTaken = 0, lastTaken = 0;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            socket.reset(server.nextPendingConnection());
            socket->setParent(nullptr);
            QObject::connect(socket.get(), &QTcpSocket::readyRead, [&] {
                pending += socket->readAll();
                // Frames as the connector cuts them: kind, length, body.
                while (pending.size() >= 6) {
                    quint32 n = 0;
                    for (int i = 0; i < 4; ++i)
                        n |= quint32(uchar(pending.at(2 + i))) << (8 * i);
                    if (pending.size() < int(6 + n))
                        break;
                    const QByteArray frame = pending.left(int(6 + n));
                    pending.remove(0, int(6 + n));
                    lastTaken = nowNs();
                    if (taken < kPushes && sent[size_t(taken)] != 0) {
                        arrived[size_t(taken)] = lastTaken;
                        socketMs.push_back((lastTaken - sent[size_t(taken)]) / 1e6);
                    }
                    if (!taken++)
                        firstTaken = lastTaken;
                    QMetaObject::invokeMethod(&view, "OnMessageReceived", Qt::DirectConnection, Q_ARG(QByteArray, frame));
                }
            });
            QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        });
        // A shown result counts as on the screen when the view's own paint after it is done
        // (the call queued from the paint runs once the paint returns).
        int waiting = -1;
        qint64 shownAt = 0;
        QObject::connect(view.imageView()->viewPrivate(), &VisionImageViewPrivate::imageShown, [&] {
            const QList<VXMarkBase *> shown = kit->marks().value(QStringLiteral("0"));
            if (shown.isEmpty())
                return;
            bool ok = false;
            const int seq = shown.first()->objectName().section('-', 0, 0).mid(1).toInt(&ok);
            if (ok && seq >= 0 && seq < kPushes && sent[size_t(seq)] != 0) {
                waiting = seq;
                shownAt = nowNs();
            }
        });
        PaintWatch watch([&] {
            if (waiting < 0)
                return;
            const int seq = waiting;
            const qint64 paintStart = nowNs();
            waiting = -1;
            QMetaObject::invokeMethod(
                &view,
                [&, seq, paintStart, shownAt] {
                    const qint64 painted = nowNs();
                    paintMs.push_back((painted - paintStart) / 1e6);
                    if (arrived[size_t(seq)])
                        viewMs.push_back((shownAt - arrived[size_t(seq)]) / 1e6);
                    latencies.push_back((painted - sent[size_t(seq)]) / 1e6);
                },
                Qt::QueuedConnection);
        });
        viewport->installEventFilter(&watch);
        Pusher pusher(server.serverPort(), sent);
        pusher.start();
        QTimer::singleShot(kSeconds * 1000 + 3000, &loop, &QEventLoop::quit);
        loop.exec();
        // What was taken in last is shown before the count.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const double seconds = std::max(1e-3, (lastTaken - firstTaken) / 1e9 + kPeriodMs / 1000.0);
        state.counters["taken_ratio"] = taken / seconds / (1000.0 / kPeriodMs);
        state.counters["shown_ratio"] = taken ? double(view.shownResults()) / taken : 0;
        state.counters["p99_ms"] = percentile(latencies, 0.99);
        state.counters["median_ms"] = percentile(latencies, 0.5);
        // Of which the socket's part: push to the frame taken off it.
        state.counters["socket_p99_ms"] = percentile(socketMs, 0.99);
        // Taken off the socket to the image shown (throttle, decode, marks), and the paint.
        state.counters["view_p99_ms"] = percentile(viewMs, 0.99);
        state.counters["paint_p99_ms"] = percentile(paintMs, 0.99);
        state.counters["taken"] = taken;
        state.counters["shown"] = double(view.shownResults());
        state.counters["painted"] = double(latencies.size());
        if (socket)
            socket->close();
    }
}

// The same result taken apart, decoded and read into marks with nothing else around.
void BM_RunViewDecode(benchmark::State &state)
{
    std::vector<QByteArray> frames;
    for (int i = 0; i < 20; ++i)
        frames.push_back(pushFrame(i));
    std::vector<double> times;
    size_t i = 0;
    for (auto _ : state) {
        const qint64 start = nowNs();
        VXDataStreamParser parser(frames[i++ % frames.size()], DataTypeAnswer, nullptr);
        QByteArray value;
        VXGetDataStreamResult(parser.getTagList(), QStringLiteral("RUNDAT"), value, QString(), DataProtocolPush);
        const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(value);
        QImage image;
        image.loadFromData(fields.value(QStringLiteral("OutputImg")));
        VXMarkInfoMap marks;
        VisionMarkKit::parseResultElements(fields.value(QStringLiteral("OutputPos")), marks);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(marks.size());
        times.push_back((nowNs() - start) / 1e6);
    }
    state.counters["p99_ms"] = percentile(times, 0.99);
}

} // namespace

BENCHMARK(BM_RunView20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RunViewDecode)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;vx.*.info=false");
    QApplication app(argc, argv);
    VXMarkCreator::registerDefaultMarks();
    registerVisionMarks();
    std::vector<vxbench::Goal> goals;
    vxbench::Goal taken{"BM_RunView20", "", "taken_ratio", 0.98, true};
    taken.row = "taken";
    goals.push_back(taken);
    vxbench::Goal shown{"BM_RunView20", "", "shown_ratio", 0.98, true};
    shown.row = "shown";
    goals.push_back(shown);
    vxbench::Goal latency{"BM_RunView20", "BM_RunViewDecode", "p99_ms", 0};
    latency.boundMs = kPeriodMs;
    latency.valueMs = "p99_ms";
    latency.row = "latency";
    goals.push_back(latency);
    return vxbench::run(argc, argv, goals);
}
