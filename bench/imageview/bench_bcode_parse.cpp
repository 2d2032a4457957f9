// Reading the decode results of one reader image into the result overlay, against cJSON
// alone parsing the same decode JSON:
// - a kind-5 result text of 100 codes;
// - a decode JSON document of 100 codes and 100 AI boxes.
#include "benchgoals.h"

#include "bcoderesultoverlay.h"

#include <QGuiApplication>

#include <cjson/cJSON.h>

namespace {

// Builds the same kind of decode result twice, as text and as JSON, and times
// BCodeResultOverlay::parseExtData on each. Both are held against one baseline, cJSON parsing and
// freeing that JSON without its header. The inputs are made before the timed loops, so only the
// reading is measured. Each subject checks its counts after the loop, which matters because main
// drops Qt's messages.
constexpr int kCodes = 100;

QByteArray kind5Text()
{
    QByteArray t = QByteArray::number(kCodes) + "N";
    for (int i = 0; i < kCodes; ++i) {
        const int x = 10 + (i % 10) * 120, y = 10 + (i / 10) * 90;
        // The 38 before L is the number of hex digits that follow it, so the two must change
        // together. Corners go top left, top right, bottom left, bottom right: code 37 starts at x
        // = 10 + 7 * 120 = 850, y = 10 + 3 * 90 = 280 and ends at 950, 360.
        t += QStringLiteral("3C4X3D4A%1Q%2M20S96P38L51554F524249582044454D4F20524541444552G"
                            "%3W%4H|%5W%4H|%3W%6H|%5W%6H")
                 .arg(50 + i % 50)
                 .arg(800 + i)
                 .arg(x)
                 .arg(y)
                 .arg(x + 100)
                 .arg(y + 80)
                 .toLatin1();
    }
    return "IMGTGT5T0R0F#" + t;
}

QByteArray decodeJson()
{
    // Unlike the text form, the corners here run round the outline.
    const auto points = [](int x, int y) {
        return QStringLiteral(R"([{"x":%1,"y":%2},{"x":%3,"y":%2},{"x":%3,"y":%4},{"x":%1,"y":%4}])")
            .arg(x)
            .arg(y)
            .arg(x + 100)
            .arg(y + 80)
            .toLatin1();
    };
    QByteArray codes, boxes;
    for (int i = 0; i < kCodes; ++i) {
        const int x = 10 + (i % 10) * 120, y = 10 + (i / 10) * 90;
        codes += (i ? "," : "") + QStringLiteral(R"({"type":20,"decode_time":%1,"ppm":96,"data":"51554F52424958","points":)")
                                      .arg(800 + i)
                                      .toLatin1()
                 + points(x, y) + "}";
        // QByteArray() is needed: without it the + would try to add two char pointers.
        boxes += (i ? "," : "") + QByteArray(R"({"points":)") + points(x - 5, y - 5) + "}";
    }
    return R"({"decode_info":{"decode_list":[)" + codes + R"(]},"box_info":{"box_list":[)" + boxes + "]}}";
}

QByteArray gliExt(const QByteArray &json)
{
    // The zero bytes need the (count, char) constructor, as a literal would end at the first one.
    // The length is eight hex digits: 20000 bytes give 00004e20.
    return "IMGGLI1T#" + QByteArray(8, '\0') + QByteArray::number(json.size(), 16).rightJustified(8, '0') + json;
}

void BM_ParseKind5Text(benchmark::State &state)
{
    const QVariant ext(kind5Text());
    BCodeResultOverlay o;
    for (auto _ : state) {
        o.parseExtData(ext);
        benchmark::DoNotOptimize(o.resultCount());
    }
    // One overlay takes every pass, so results piling up from pass to pass would fail this too.
    if (o.resultCount() != kCodes)
        state.SkipWithError("kind-5 text not read");
}

void BM_ParseDecodeJson(benchmark::State &state)
{
    const QVariant ext(gliExt(decodeJson()));
    BCodeResultOverlay o;
    for (auto _ : state) {
        o.parseExtData(ext);
        benchmark::DoNotOptimize(o.boxes().size());
    }
    if (o.resultCount() != kCodes || o.boxes().size() != kCodes)
        state.SkipWithError("decode JSON not read");
}

void BM_CJsonParseOnly(benchmark::State &state)
{
    const QByteArray json = decodeJson();
    for (auto _ : state) {
        cJSON *root = cJSON_ParseWithLength(json.constData(), size_t(json.size()));
        benchmark::DoNotOptimize(root);
        // Freeing the tree is part of the baseline's time.
        cJSON_Delete(root);
    }
}

} // namespace

BENCHMARK(BM_ParseKind5Text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseDecodeJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CJsonParseOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    app.setProperty("penWidthRate", 1.0);
    app.setProperty("penHeighRate", 1.0);
    // Overlays are made per image: keep their farewell lines out of the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    std::vector<vxbench::Goal> goals;
    for (const char *subject : {"BM_ParseKind5Text", "BM_ParseDecodeJson"}) {
        vxbench::Goal g{subject, "BM_CJsonParseOnly", vxbench::Time, 3.0};
        g.boundMs = 1;
        goals.push_back(g);
    }
    return vxbench::run(argc, argv, goals);
}
