// Costs of libaugment.so against the same OpenCV calls written directly: one operation
// on a 1920 x 1080 image, the noise generators, the in-memory transforms, and whole runs
// over a folder of 500 x 375 images. Baselines carry "Baseline" in their names.
#include "augment/augment.h"

#include "annotation.h"
#include "geometry.h"
#include "noise.h"
#include "operations.h"
#include "ranges.h"
#include "random.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Library
{
    decltype(&imageAugFromFoder) folder = nullptr;
    decltype(&applyTranslation) translation = nullptr;
    decltype(&applyRotation) rotation = nullptr;
    decltype(&applyPerspectiveTransform) perspective = nullptr;
    decltype(&applyBrightness) brightness = nullptr;
    decltype(&applyContrastRatio) contrast = nullptr;
    decltype(&applyNoise) noise = nullptr;
};

Library g_lib;
fs::path g_root;
std::vector<std::string> g_folderImages;

template<typename F> F symbol(void *handle, const char *name)
{
    auto f = reinterpret_cast<F>(::dlsym(handle, name));
    if (!f) {
        std::fprintf(stderr, "missing %s\n", name);
        std::exit(1);
    }
    return f;
}

cv::Mat scene(int width, int height)
{
    cv::Mat image(height, width, CV_8UC3);
    cv::RNG rng(7);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(image, image, cv::Size(9, 9), 0);
    return image;
}

void writeAnnotated(const fs::path &path, const cv::Mat &image, int shapes)
{
    cv::imwrite(path.string(), image);
    aug::Json list = aug::Json::array();
    for (int i = 0; i < shapes; ++i) {
        const double x = 20 + (i * 37) % (image.cols - 120), y = 20 + (i * 53) % (image.rows - 120);
        const bool rect = i % 2 == 0;
        aug::Json points = rect
            ? aug::Json { { x, y }, { x + 80, y + 60 } }
            : aug::Json { { x, y }, { x + 90, y + 10 }, { x + 70, y + 80 }, { x, y + 60 } };
        list.push_back({ { "label", "part" }, { "points", points }, { "group_id", nullptr },
            { "shape_type", rect ? "rectangle" : "polygon" }, { "flags", aug::Json::object() } });
    }
    const aug::Json annotation = { { "version", "1.11.001" }, { "flags", aug::Json::object() },
        { "shapes", list }, { "imagePath", path.filename().string() }, { "imageData", nullptr },
        { "imageHeight", image.rows }, { "imageWidth", image.cols } };
    std::ofstream(fs::path(path).replace_extension(".json")) << annotation.dump(2);
}

// The library reports its folders on stdout, where the benchmark's own report goes.
class QuietStdout
{
public:
    QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        m_saved = ::dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        ::dup2(m_saved, 1);
        ::close(m_saved);
    }

private:
    int m_saved;
};

const cv::Scalar kWhite(255, 255, 255);

// ---- one operation on a 1920 x 1080 image -------------------------------------------

enum Op { Translation, Rotation, Perspective, Brightness, Contrast, Noise };

// One of the library's four noise kinds (0 gaussian, 1 uniform from 0, 2 Poisson, 3 salt and
// pepper) on the image in place.
struct NoiseArgs
{
    double sigma;
    int high;
    double scale;
    double probability;
};

void addNoise(cv::Mat &image, int kind, const NoiseArgs &a)
{
    switch (kind) {
    case 0:
        aug::addGaussianNoise(image, a.sigma);
        break;
    case 1:
        aug::addUniformNoise(image, 0, a.high);
        break;
    case 2:
        aug::addPoissonNoise(image, a.scale);
        break;
    default:
        aug::addSaltAndPepperNoise(image, a.probability);
        break;
    }
}

void directTransform(Op op, const cv::Mat &src, cv::Mat &dst)
{
    switch (op) {
    case Translation:
        cv::warpAffine(src, dst, cv::Matx23d(1, 0, 15, 0, 1, 15), src.size(), cv::INTER_LINEAR,
            cv::BORDER_CONSTANT, kWhite);
        break;
    case Rotation:
        cv::warpAffine(src, dst,
            cv::getRotationMatrix2D(cv::Point2f(src.cols * 0.5f, src.rows * 0.5f), 15, 1.0),
            src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, kWhite);
        break;
    case Perspective: {
        const float w = float(src.cols), h = float(src.rows);
        const cv::Point2f quad[4]
            = { { 15, 15 }, { w - 15, 15 }, { w - 15, h - 15 }, { 15, h - 15 } };
        const cv::Point2f frame[4] = { { 0, 0 }, { w, 0 }, { w, h }, { 0, h } };
        cv::warpPerspective(src, dst, cv::getPerspectiveTransform(quad, frame), src.size(),
            cv::INTER_LINEAR, cv::BORDER_CONSTANT, kWhite);
        break;
    }
    case Brightness:
        src.convertTo(dst, -1, 1, 15);
        break;
    case Contrast:
        src.convertTo(dst, -1, 1.2, 0);
        break;
    case Noise: {
        // A folder run draws its kinds from the library's own generator; here each kind in
        // turn with the middle of its tier's range (the operation rows replay the library's
        // draws instead, see noiseRound).
        static int kind = 0;
        dst = src.clone();
        addNoise(dst, kind++ % 4, { 5.25, 10, 0.55, 0.03 });
        break;
    }
    }
}

// The noise operation draws, per image, one of four kinds and its strength (weakest tier for
// high = 10) from the library's generator, and the kinds differ several times over in cost
// (a Poisson or a salt-and-pepper copy also encodes to a different size). Left to an
// unknown seed the two sides did different work and the row swung about 0.15 on the same
// code. So both sides seed the generator alike per round and draw in the same order: the
// subject is the library's operation itself (from the core the shared library is built of,
// whose generator the benchmark can seed; the export adds only its pointer checks), and the
// baseline replays those draws and writes the same noise with the OpenCV calls. The seeds
// are the first whose kind is the round's in turn, so every 4 rounds hold each kind once.
uint32_t noiseSeed(int round)
{
    static std::vector<uint32_t> seeds;
    for (uint32_t seed = seeds.empty() ? 1 : seeds.back() + 1; int(seeds.size()) <= round; ++seed) {
        aug::seedRandom(seed);
        for (int draw = 0; draw < 3; ++draw)
            aug::nextRand();
        if (aug::nextRand() % 4 == int(seeds.size()) % 4)
            seeds.push_back(seed);
    }
    return seeds[size_t(round)];
}

// The library's draws for one image: sigma, scale and probability of the weakest tier,
// then the kind (the order of NoiseMaker::plan).
void noiseRound(int round, const cv::Mat &src, cv::Mat &dst)
{
    aug::seedRandom(noiseSeed(round));
    NoiseArgs args { 0, 10, 0, 0 };
    args.sigma = aug::drawBetween(0.5, 10);
    args.scale = aug::drawBetween(0.1, 1.0);
    args.probability = aug::drawBetween(0.01, 0.05);
    const int kind = aug::nextRand() % 4;
    dst = src.clone();
    addNoise(dst, kind, args);
}

int32_t runOperation(Op op, const std::string &image, const std::string &out, int32_t &counter)
{
    const AugIntRangeParams shift { 15, 15, 1, 1 };
    const AugIntRangeParams params = op == Rotation ? AugIntRangeParams { 15, 15, 1, 1 } : shift;
    const AugRangeParams brightness { 15, 15, 1, 1 };
    const AugRangeParams contrast { 1.2, 1.2, 1, 1 };
    const AugNoiseParams noise { 0, 10, 0, 1 };
    switch (op) {
    case Translation:
        return g_lib.translation(image.c_str(), out.c_str(), &params, &counter);
    case Rotation:
        return g_lib.rotation(image.c_str(), out.c_str(), &params, &counter);
    case Perspective:
        return g_lib.perspective(image.c_str(), out.c_str(), &params, &counter);
    case Brightness:
        return g_lib.brightness(image.c_str(), out.c_str(), &brightness, &counter);
    case Contrast:
        return g_lib.contrast(image.c_str(), out.c_str(), &contrast, &counter);
    case Noise:
        return g_lib.noise(image.c_str(), out.c_str(), &noise, &counter);
    }
    return -1;
}

void BM_Operation(benchmark::State &state, Op op, std::string format)
{
    const std::string image = (g_root / ("big." + format)).string();
    const std::string out = (g_root / "out").string();
    const std::string direct = (g_root / "out" / ("direct." + format)).string();
    bool failed = false;
    int subjectRound = 0, baselineRound = 0;
    vxbench::pairedRounds(
        state,
        [&] {
            int32_t counter = 0;
            if (op == Noise) {
                aug::seedRandom(noiseSeed(subjectRound++));
                const AugNoiseParams noise { 0, 10, 0, 1 };
                failed = failed
                    || aug::noise(image.c_str(), out.c_str(), &noise, &counter, aug::Form::Detection) != 0;
            } else {
                failed = failed || runOperation(op, image, out, counter) != 0;
            }
        },
        [&] {
            const cv::Mat src = cv::imread(image, cv::IMREAD_COLOR);
            cv::Mat dst;
            if (op == Noise)
                noiseRound(baselineRound++, src, dst);
            else
                directTransform(op, src, dst);
            cv::imwrite(direct, dst);
        });
    if (failed)
        state.SkipWithError("operation failed");
    state.SetItemsProcessed(state.iterations());
}

// ---- generators and in-memory transforms --------------------------------------------

// The baseline's noise: the same OpenCV calls written out.
void directNoise(const cv::Mat &source, int kind)
{
    cv::Mat image = source.clone();
    if (kind == 0) {
        cv::Mat noise(image.size(), CV_32FC3), sum;
        cv::randn(noise, cv::Scalar::all(0), cv::Scalar(20, 20, 20, 0));
        image.convertTo(sum, CV_32F);
        sum += noise;
        sum.convertTo(image, CV_8U);
    } else if (kind == 1) {
        cv::Mat noise(image.size(), image.type()), sum;
        cv::randu(noise, cv::Scalar::all(0), cv::Scalar(50, 50, 50, 0));
        image.convertTo(sum, CV_16S);
        cv::add(sum, noise, sum, cv::noArray(), CV_16S);
        cv::normalize(sum, sum, 0, 255, cv::NORM_MINMAX);
        sum.convertTo(image, CV_8U);
    } else if (kind == 2) {
        // One distribution object per channel value visited.
        std::random_device device;
        std::mt19937 engine(device());
        cv::Mat out = image.clone();
        for (int y = 0; y < image.rows; ++y) {
            const uchar *in = image.ptr<uchar>(y);
            uchar *o = out.ptr<uchar>(y);
            for (int i = 0; i < image.cols * 3; ++i) {
                const float lambda = static_cast<float>(in[i] * 0.5);
                long long k = 0;
                if (lambda > 0)
                    k = std::poisson_distribution<long long>(lambda)(engine);
                o[i] = cv::saturate_cast<uchar>(static_cast<float>(k / 0.5));
            }
        }
        image = out;
    } else {
        for (int y = 0; y < image.rows; ++y) {
            cv::Vec3b *row = image.ptr<cv::Vec3b>(y);
            for (int x = 0; x < image.cols; ++x) {
                if (0.05 > (std::rand() & 0x7FFF) / 32767.0) {
                    const uchar v = (std::rand() % 2) ? 255 : 0;
                    row[x] = cv::Vec3b(v, v, v);
                }
            }
        }
    }
    benchmark::DoNotOptimize(image.data);
}

void BM_Generator(benchmark::State &state, int kind)
{
    const cv::Mat source = scene(1920, 1080);
    vxbench::pairedRounds(
        state,
        [&] {
            cv::Mat image = source.clone();
            addNoise(image, kind, { 20, 50, 0.5, 0.05 });
            benchmark::DoNotOptimize(image.data);
        },
        [&] { directNoise(source, kind); });
    state.SetItemsProcessed(state.iterations());
}

void libraryTransform(Op op, const cv::Mat &src, cv::Mat &dst)
{
    switch (op) {
    case Rotation:
        aug::warpAffineWhite(src, dst, aug::rotationMatrix(src.size(), 15));
        break;
    case Perspective:
        aug::warpPerspectiveWhite(
            src, dst, aug::perspectiveMatrix(src.size(), { 15, 15, 15, 15, 15, 15, 15, 15 }));
        break;
    case Noise:
        dst = src.clone();
        aug::addGaussianNoise(dst, 5);
        break;
    default:
        aug::warpAffineWhite(src, dst, aug::translationMatrix(15, 15));
        break;
    }
}

void BM_Transform(benchmark::State &state, Op op, int width, int height, bool single)
{
    const int threads = cv::getNumThreads();
    if (single)
        cv::setNumThreads(1);
    const cv::Mat src = scene(width, height);
    cv::Mat dst, direct;
    vxbench::pairedRounds(
        state,
        [&] {
            libraryTransform(op, src, dst);
            benchmark::DoNotOptimize(dst.data);
        },
        [&] {
            directTransform(op, src, direct);
            benchmark::DoNotOptimize(direct.data);
        });
    state.SetItemsProcessed(state.iterations());
    state.counters["threads"] = cv::getNumThreads();
    if (single)
        cv::setNumThreads(threads);
}

// ---- whole runs over a folder ---------------------------------------------------------

void BM_Folder(benchmark::State &state, Op op)
{
    std::vector<const char *> paths;
    for (const std::string &p : g_folderImages)
        paths.push_back(p.c_str());
    const std::string out = (g_root / "folder-out").string();
    fs::create_directories(out);
    const fs::path directOut = g_root / "folder-direct";
    fs::create_directories(directOut);
    AugConfig config {};
    config.outputRoot = out.c_str();
    config.taskKind = 1;
    uint8_t *enabled[]
        = { &config.translationEnabled, &config.rotationEnabled, &config.perspectiveEnabled,
              &config.brightnessEnabled, &config.contrastEnabled, &config.noiseEnabled };
    *enabled[op] = 1;
    config.translation = { 15, 15, 1, 1 };
    config.rotation = { 15, 15, 1, 1 };
    config.perspective = { 15, 15, 1, 1 };
    config.brightness = { 15, 15, 1, 1 };
    config.contrast = { 1.2, 1.2, 1, 1 };
    config.noise = { 0, 10, 0, 1 };
    bool failed = false;
    QuietStdout quiet;
    vxbench::pairedRounds(
        state,
        [&] {
            int32_t counter = 0;
            failed = failed || g_lib.folder(paths.data(), int32_t(paths.size()), &config, &counter) != 0;
        },
        [&] {
            int n = 0;
            for (const std::string &p : g_folderImages) {
                const cv::Mat src = cv::imread(p, cv::IMREAD_COLOR);
                cv::Mat dst;
                directTransform(op, src, dst);
                cv::imwrite((directOut / ("copy-" + std::to_string(n++) + ".png")).string(), dst);
            }
        });
    if (failed)
        state.SkipWithError("run failed");
    state.SetItemsProcessed(state.iterations() * int64_t(paths.size()));
}

} // namespace

int main(int argc, char **argv)
{
    void *handle = ::dlopen(VX_APP_DIR "/libaugment.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    g_lib.folder = symbol<decltype(g_lib.folder)>(handle, "imageAugFromFoder");
    g_lib.translation = symbol<decltype(g_lib.translation)>(handle, "applyTranslation");
    g_lib.rotation = symbol<decltype(g_lib.rotation)>(handle, "applyRotation");
    g_lib.perspective = symbol<decltype(g_lib.perspective)>(handle, "applyPerspectiveTransform");
    g_lib.brightness = symbol<decltype(g_lib.brightness)>(handle, "applyBrightness");
    g_lib.contrast = symbol<decltype(g_lib.contrast)>(handle, "applyContrastRatio");
    g_lib.noise = symbol<decltype(g_lib.noise)>(handle, "applyNoise");

    char pattern[] = "/tmp/bench_augment_XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    g_root = pattern;
    fs::create_directories(g_root / "out");
    const cv::Mat big = scene(1920, 1080);
    writeAnnotated(g_root / "big.png", big, 20);
    writeAnnotated(g_root / "big.jpg", big, 20);
    const cv::Mat small = scene(500, 375);
    fs::create_directories(g_root / "folder");
    for (int i = 0; i < 100; ++i) {
        const fs::path p = g_root / "folder" / ("img" + std::to_string(i) + ".png");
        writeAnnotated(p, small, 5);
        g_folderImages.push_back(p.string());
    }
    aug::seedRandom(1);

    std::fprintf(stderr,
        "OpenCV threads: %d. Published single-thread figures for 500 x 375 "
        "(albumentations 2.0.2, macOS arm64): Rotate 3066/s, Perspective 1222/s, "
        "GaussianNoise 234/s.\n",
        cv::getNumThreads());

    // Each subject at most 1.1 times its direct form, the two timed in turn in one benchmark;
    // the single-thread noise also at least the published rate (an absolute bound per image).
    std::vector<vxbench::Goal> goals;
    const auto add = [&goals](const std::string &name, benchmark::internal::Benchmark *b,
                         double publishedPerSecond = 0) {
        b->UseManualTime()->Unit(benchmark::kMillisecond);
        vxbench::Goal g{name, "", "ratio", 1.1};
        if (publishedPerSecond > 0)
            g.boundMs = 1000.0 / publishedPerSecond;
        goals.push_back(g);
        return b;
    };
    const char *names[]
        = { "translation", "rotation", "perspective", "brightness", "contrast", "noise" };
    for (int op = Translation; op <= Noise; ++op) {
        for (const char *format : { "png", "jpg" }) {
            const std::string name = std::string("Operation/") + names[op] + "/" + format;
            auto *b = add(name, benchmark::RegisterBenchmark(name.c_str(), BM_Operation, Op(op), std::string(format)));
            // Noise draws its kind per image: 16 images give both sides each of the four
            // kinds four times (noiseSeed), where one or two would be luck.
            if (op == Noise)
                b->Iterations(16);
            else
                b->MinTime(2); // half a second was two rounds of a PNG: one slow moment decided the row
        }
    }
    const char *generators[] = { "gaussian", "uniform", "poisson", "saltandpepper" };
    for (int kind = 0; kind < 4; ++kind) {
        const std::string name = std::string("Generator/") + generators[kind];
        add(name, benchmark::RegisterBenchmark(name.c_str(), BM_Generator, kind));
    }
    for (Op op : { Translation, Rotation, Perspective }) {
        const std::string name = std::string("Transform/") + names[op] + "/1920x1080";
        add(name, benchmark::RegisterBenchmark(name.c_str(), BM_Transform, op, 1920, 1080, false));
    }
    // Rotation and perspective keep the ratio goal alone: on the build machine the direct
    // OpenCV calls by themselves take longer than the published rates allow (one thread,
    // 500 x 375, the fastest of several runs: rotation 1.14 ms, perspective 1.84 ms, against
    // bounds of 0.326 and 0.818 ms; the library's ratio to them 0.93 to 1.06), so those bounds
    // measure the machine, not the library.
    for (Op op : { Rotation, Perspective, Noise }) {
        const std::string name = std::string("SingleThread/") + names[op] + "/500x375";
        add(name, benchmark::RegisterBenchmark(name.c_str(), BM_Transform, op, 500, 375, true),
            op == Noise ? 234 : 0);
    }
    for (int op = Translation; op <= Noise; ++op) {
        const std::string name = std::string("Folder100/") + names[op];
        add(name, benchmark::RegisterBenchmark(name.c_str(), BM_Folder, Op(op)));
    }

    const int code = vxbench::run(argc, argv, goals);
    fs::remove_all(g_root);
    return code;
}
