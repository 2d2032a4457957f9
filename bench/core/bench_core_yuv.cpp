// yuv420ToRgb24 at 1920 x 1080 against OpenCV's NV12 conversion, both on one thread.
// Goal: at most 3 times OpenCV's time.
#include "vximage.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace {
constexpr int kW = 1920;
constexpr int kH = 1080;

std::vector<uchar> frame()
{
    // A full-size luma plane plus two quarter-size chroma planes: 1920 x 1080 x 3 / 2 = 3,110,400
    // bytes.
    std::vector<uchar> f(size_t(kW * kH * 3 / 2));
    // Spreads the index over the byte range by multiplying and keeping bits 24 to 31: i = 1 gives
    // 158, i = 2 gives 60. With no random source, both rows get the same bytes in each run.
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = uchar((i * 2654435761u) >> 24);
    return f;
}

void Subject_Yuv420ToRgb24(benchmark::State &state)
{
    const std::vector<uchar> yuv = frame();
    std::vector<uchar> out(size_t(kW * kH * 3));
    // The lookup tables are built once per process, before the first frame.
    yuv420ToRgb24(kW, kH, yuv.data(), qint64(yuv.size()), out.data(), qint64(out.size()));
    for (auto _ : state) {
        yuv420ToRgb24(kW, kH, yuv.data(), qint64(yuv.size()), out.data(), qint64(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

void Baseline_OpenCvNv12(benchmark::State &state)
{
    // OpenCV may otherwise split the conversion over several threads. The setting holds for the
    // whole process.
    cv::setNumThreads(1);
    std::vector<uchar> yuv = frame();
    // The Mat only wraps the vector's memory, so yuv must outlive src. NV12 is one channel of 1080
    // luma rows followed by 540 rows of interleaved chroma, 1620 in all.
    cv::Mat src(kH * 3 / 2, kW, CV_8UC1, yuv.data());
    cv::Mat bgr;
    for (auto _ : state) {
        // The first pass allocates bgr; later passes reuse it, because size and type stay the
        // same.
        cv::cvtColor(src, bgr, cv::COLOR_YUV2BGR_NV12);
        benchmark::DoNotOptimize(bgr.data);
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
} // namespace

BENCHMARK(Subject_Yuv420ToRgb24)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_OpenCvNv12)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv, {{"Subject_Yuv420ToRgb24", "Baseline_OpenCvNv12", vxbench::Time, 3.0}});
}
