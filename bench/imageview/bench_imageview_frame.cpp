// One device frame through the image view, offscreen, against OpenCV doing the same work in
// the same run: raw bytes -> prepareImageData (grey to an 8-bit BMP, YUV420 to 24-bit) ->
// QImage (decodeImageFile, as the command thread reads it) -> OnImageReceived -> painted in a
// 1280 x 800 view, plus a 200 x 200 thumbnail;
// the baseline is cvtColor (GRAY->BGRA, YUV2BGR_NV12) and resize to the view and to 200 x 200.
#include "benchgoals.h"

#include "bcodeimageview.h"
#include "bcodeimageview_p.h"
#include "bcodeimagewall.h"
#include "bcodeimagewidget.h"
#include "vxdatastreamtags.h"
#include "vxdatastreamtypes.h"
#include "vxdevicecommand.h"
#include "vxdeviceimages.h"
#include "vxdevicevalues.h"
#include "vximage.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QApplication>
#include <QPainter>

#include <memory>

namespace {

struct Frame
{
    int width, height;
    bool yuv;
};
const Frame kFrames[] = {{1280, 960, false}, {1280, 960, true}, {2592, 1944, false}};

QByteArray rawFrame(const Frame &f)
{
    const int rows = f.yuv ? f.height / 2 * 3 : f.height;
    QByteArray raw(f.width * rows, Qt::Uninitialized);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < f.width; ++x)
            raw[y * f.width + x] = char((x * 3 + y * 5) & 0xFF);
    return raw;
}

// A device model that knows the frame's size and format, without a device.
std::unique_ptr<VXDeviceCommand> model(const Frame &f)
{
    auto cmd = std::make_unique<VXDeviceCommand>(QPointer<VXDeviceConnector>());
    const QByteArray size = QByteArray::number(f.width) + 'W' + QByteArray::number(f.height) + 'H' + char(0x06);
    const QByteArray format = QByteArray(f.yuv ? "YUV420" : "MONO") + char(0x06);
    TagList range, def;
    VXUpdateTags(range, QStringLiteral("IMGGWH"), size);
    VXUpdateTags(range, QStringLiteral("IMGGET"), QByteArray("0-3T0-1R0-2F") + char(0x06));
    const TagList current = range;
    VXUpdateTags(def, QStringLiteral("IMGFMT"), format);
    cmd->values().setTagLists(current, range, def);
    cmd->images().loadImageParams();
    return cmd;
}

void BM_ViewFrame(benchmark::State &state)
{
    const Frame f = kFrames[state.range(0)];
    std::unique_ptr<VXDeviceCommand> cmd = model(f);
    BCodeImageView view;
    view.resize(1280, 800);
    view.showImageWall(true, false); // each shown frame is filed there with its thumbnail
    view.show();
    view.setDeviceCommand(cmd.get());
    BCodeImageViewPrivate *p = view.privateView();
    const QByteArray raw = rawFrame(f);
    const QByteArray ext("IMGGET0T0R0F#");
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QByteArray file;
        cmd->images().prepareImageData(raw, ext, file);
        const QImage image = decodeImageFile(file); // as the command thread reads it
        p->OnImageReceived(true, file, ext, image);
        view.imageWidget()->render(&canvas);
        benchmark::DoNotOptimize(view.imageWall()->entries().first()->thumbnail.cacheKey());
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetLabel(QStringLiteral("%1x%2 %3").arg(f.width).arg(f.height).arg(f.yuv ? "YUV420" : "grey").toStdString());
}

void BM_OpenCvFrame(benchmark::State &state)
{
    const Frame f = kFrames[state.range(0)];
    const QByteArray raw = rawFrame(f);
    const int rows = f.yuv ? f.height / 2 * 3 : f.height;
    const cv::Mat in(rows, f.width, CV_8UC1, const_cast<char *>(raw.constData()));
    cv::Mat bgra, shown, thumb;
    const double s = std::min(1260.0 / f.width, 780.0 / f.height);
    for (auto _ : state) {
        if (f.yuv)
            cv::cvtColor(in, bgra, cv::COLOR_YUV2BGR_NV12);
        else
            cv::cvtColor(in, bgra, cv::COLOR_GRAY2BGRA);
        cv::resize(bgra, shown, cv::Size(), s, s, cv::INTER_LINEAR);
        cv::resize(bgra, thumb, cv::Size(200, 200 * f.height / f.width), 0, 0, cv::INTER_NEAREST);
        benchmark::DoNotOptimize(shown.data);
        benchmark::DoNotOptimize(thumb.data);
    }
}

} // namespace

BENCHMARK(BM_ViewFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_OpenCvFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    cv::setNumThreads(1);
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    const double bounds[] = {16, 20, 60};
    for (int i = 0; i < 3; ++i) {
        vxbench::Goal g{"BM_ViewFrame/" + std::to_string(i), "BM_OpenCvFrame/" + std::to_string(i), vxbench::Time, 4.0};
        g.boundMs = bounds[i];
        goals.push_back(g);
    }
    return vxbench::run(argc, argv, goals);
}
