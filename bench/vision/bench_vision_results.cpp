// The run view's result path:
// - the count message cut out of a 200 KB result by the brace scan, against parsing it all;
// - one pushed frame with a 1 MB BMP read to its fields, against copying the megabyte;
// - an image appended to the image view until shown, against decoding it and its thumbnail;
// - 60 pushes a second of 1 MB for 5 s into a real run view: how late a 1 ms GUI timer gets,
//   and results shown a second against the 12.5 the throttle allows.
#include "benchgoals.h"

#include "visioneditframe.h"
#include "visionimageview.h"
#include "visionimageviewprivate.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxjson.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <cstring>

namespace {

// The size test covers the items alone and runs before each append, so the text ends a little
// above the request: 2000 gives ids 0 to 53 in 2031 bytes, plus the wrapper. CountMsg follows the
// array, so a reader that starts at the front passes all the items first.
QByteArray resultJson(int bytes)
{
    QByteArray items;
    for (int i = 0; items.size() < bytes; ++i) {
        if (i)
            items += ',';
        items += QStringLiteral("{\"id\":%1,\"text\":\"VXS%1\",\"score\":0.98}").arg(i).toLatin1();
    }
    return "{\"Results\":[" + items + "],\"CountMsg\":{\"CurStat\":1,\"TotalOK\":5,\"TotalNG\":2,\"CurTime\":12.5}}";
}

// The colour varies with x, y and their xor, which gives the JPEG coder detail to work on; a flat
// picture would shrink to very little.
QByteArray encoded(const QSize &size, const char *format)
{
    QImage img(size, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 3) & 255, (y * 5) & 255, ((x ^ y) * 7) & 255));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format, 90);
    return bytes;
}

// The length is four bytes, lowest first, and counts the body from @ to the closing 0x03, ten
// bytes more than the payload. A payload of 1000 gives 1010, written F2 03 00 00. The two leading
// bytes and the length itself are not counted.
QByteArray pushFrame(const QByteArray &payload)
{
    QByteArray body = "@RUNDAT" + payload + char(0x06) + ";\x03";
    QByteArray f("\x02\x08", 2);
    const quint32 n = quint32(body.size());
    for (int i = 0; i < 4; ++i)
        f += char((n >> (8 * i)) & 0xff);
    return f + body;
}

QByteArray payload(const QByteArray &image)
{
    QByteArray p;
    VXUIHelper::appendLengthPrefixedField(p, "JsonResult", resultJson(2000));
    VXUIHelper::appendLengthPrefixedField(p, "OutputImg", image);
    VXUIHelper::appendLengthPrefixedField(p, "imgType", "bmp");
    return p;
}

// Encoded on the first call and kept. Callers fetch it before their timed loop, so the encoding is
// in no result. 592 x 592 x 3 is 1,051,392 bytes, and a row of 1776 is a multiple of four, so BMP
// adds no padding.
const QByteArray &bmp1M()
{
    static const QByteArray b = encoded(QSize(592, 592), "BMP"); // 3 bytes a pixel: about 1 MB
    return b;
}

void BM_CountMsgScan(benchmark::State &state)
{
    const QByteArray json = resultJson(int(state.range(0)) * 1000);
    for (auto _ : state) {
        const QJsonObject o = jsonObjectFromBytes(VisionEditFrame::countMessage(json));
        benchmark::DoNotOptimize(o);
    }
    // A scan that finds nothing could look very fast, so the counter is read once more outside the
    // timing and a wrong value fails the benchmark.
    if (jsonObjectFromBytes(VisionEditFrame::countMessage(json)).value(QStringLiteral("TotalOK")).toInt() != 5)
        state.SkipWithError("the counters were not found in the result");
}

void BM_CountMsgJson(benchmark::State &state)
{
    const QByteArray json = resultJson(int(state.range(0)) * 1000);
    for (auto _ : state) {
        const QJsonObject o = jsonObjectFromBytes(json).value(QStringLiteral("CountMsg")).toObject();
        benchmark::DoNotOptimize(o);
    }
    // A document that does not parse is read in a moment: the baseline must have read it all.
    const QJsonObject whole = jsonObjectFromBytes(json);
    if (whole.value(QStringLiteral("Results")).toArray().size() < 2
        || whole.value(QStringLiteral("CountMsg")).toObject().value(QStringLiteral("TotalOK")).toInt() != 5)
        state.SkipWithError("the result document did not parse");
}

void BM_RundatPush(benchmark::State &state)
{
    const QByteArray frame = pushFrame(payload(bmp1M()));
    for (auto _ : state) {
        // The parser is built anew in each pass, so its cost is part of the time. The RUNDAT value
        // has to be taken out of the tag list before it can be split into named fields.
        VXDataStreamParser parser(frame, DataTypeAnswer, nullptr);
        QByteArray value;
        VXGetDataStreamResult(parser.getTagList(), QStringLiteral("RUNDAT"), value, QString(), DataProtocolPush);
        const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(value);
        benchmark::DoNotOptimize(fields);
    }
}

void BM_RundatMemcpy(benchmark::State &state)
{
    const QByteArray frame = pushFrame(payload(bmp1M()));
    // Allocated once, outside the loop, so the baseline times the copy and no allocation.
    QByteArray copy(frame.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.constData(), size_t(frame.size()));
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read; otherwise it could drop the memcpy.
        benchmark::ClobberMemory();
    }
}

// Both pictures are encoded on the first call, whichever is asked for. Kind 0 is the BMP, any
// other value the JPEG, which has about four times the pixels: 5,038,848 against 1,228,800.
QByteArray imageOf(int kind)
{
    static const QByteArray bmp = encoded(QSize(1280, 960), "BMP");
    static const QByteArray jpeg = encoded(QSize(2592, 1944), "JPEG");
    return kind == 0 ? bmp : jpeg;
}

void BM_AppendImage(benchmark::State &state, int kind)
{
    const QByteArray bytes = imageOf(kind);
    VisionImageView view;
    view.initView(true, true);
    view.resize(1000, 700);
    int shown = 0;
    QObject::connect(view.viewPrivate(), &VisionImageViewPrivate::imageShown, [&] { ++shown; });
    for (auto _ : state) {
        // Taken before the append, so an imageShown emitted inside appendImage itself still counts
        // and ends the wait below.
        const int before = shown;
        view.appendImage(kind == 0 ? "bmp" : "jpeg", bytes, QByteArray(), 1);
        while (shown == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void BM_LoadThumb(benchmark::State &state, int kind)
{
    const QByteArray bytes = imageOf(kind);
    for (auto _ : state) {
        QImage image;
        image.loadFromData(bytes);
        // Both source sizes are 4:3, so each thumbnail comes out as 200 x 150.
        QImage thumb = image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(thumb);
    }
}

void BM_RunViewPushes(benchmark::State &state)
{
    const QByteArray frame = pushFrame(payload(bmp1M()));
    for (auto _ : state) {
        VisionEditFrame view;
        view.resize(1400, 900);
        view.show();
        QElapsedTimer clock;
        clock.start();
        qint64 lastProbe = 0;
        double maxLate = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            // The gap between two ticks less the 1 ms interval is the lateness: ticks at 100 and
            // 118 ms give 17. The first tick only sets the mark.
            const qint64 now = clock.elapsed();
            if (lastProbe > 0)
                maxLate = std::max(maxLate, double(now - lastProbe - 1));
            lastProbe = now;
        });
        int pushes = 0;
        QTimer pusher;
        pusher.setTimerType(Qt::PreciseTimer);
        // Integer division gives 16 ms, so pushes come at up to 62.5 a second, about 312 in the
        // five seconds.
        pusher.setInterval(1000 / 60);
        QObject::connect(&pusher, &QTimer::timeout, [&] {
            ++pushes;
            // A direct call runs the slot inside this timer's handler, on the GUI thread, so the
            // time it takes there holds up the probe too.
            QMetaObject::invokeMethod(&view, "OnMessageReceived", Qt::DirectConnection, Q_ARG(QByteArray, frame));
        });
        const quint64 before = view.shownResults();
        probe.start();
        pusher.start();
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        pusher.stop();
        probe.stop();
        // The divisor is the measured time, not the nominal 5 s, since a busy loop can quit late.
        // 12.5 a second is one result per 80 ms, roughly one push in five.
        const double seconds = clock.elapsed() / 1000.0;
        const double shownPerSecond = double(view.shownResults() - before) / seconds;
        state.counters["max_late_ms"] = maxLate;
        state.counters["shown_ratio"] = shownPerSecond / 12.5;
        state.counters["pushes"] = pushes;
    }
}

} // namespace

BENCHMARK(BM_CountMsgScan)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountMsgJson)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RundatPush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RundatMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AppendImage, bmp, 0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_LoadThumb, bmp, 0)->Unit(benchmark::kMillisecond)->Iterations(20);
// Thirty: over ten frames one slow moment of a shared machine moved the ratio by a tenth.
BENCHMARK_CAPTURE(BM_AppendImage, jpeg, 1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_LoadThumb, jpeg, 1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RunViewPushes)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is built, so the variable has to be set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    goals.push_back(vxbench::Goal{"BM_CountMsgScan/200", "BM_CountMsgJson/200", vxbench::Time, 0.2});
    goals.push_back(vxbench::Goal{"BM_RundatPush", "BM_RundatMemcpy", vxbench::Time, 5});
    goals.push_back(vxbench::Goal{"BM_AppendImage/bmp", "BM_LoadThumb/bmp", vxbench::Time, 1.3});
    goals.push_back(vxbench::Goal{"BM_AppendImage/jpeg", "BM_LoadThumb/jpeg", vxbench::Time, 1.3});
    vxbench::Goal late{"BM_RunViewPushes", "", "max_late_ms", 0};
    late.boundMs = 16;
    late.valueMs = "max_late_ms";
    late.row = "late";
    goals.push_back(late);
    // Two goals on one counter form a band: 0.92 and 1.08 times 12.5 are 11.5 and 13.5 results a
    // second.
    vxbench::Goal low{"BM_RunViewPushes", "", "shown_ratio", 0.92, true};
    low.row = "shown_min";
    goals.push_back(low);
    vxbench::Goal high{"BM_RunViewPushes", "", "shown_ratio", 1.08, false};
    high.row = "shown_max";
    goals.push_back(high);
    return vxbench::run(argc, argv, goals);
}
