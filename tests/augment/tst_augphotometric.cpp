// Brightness, contrast and noise: drawn values, clamping, the rectangle rule, and the
// noise generators checked statistically under fixed seeds.
#include "augtest.h"

#include "vxtestregistry.h"

#include "noise.h"
#include "operations.h"
#include "random.h"

#include <cmath>
#include <map>
#include <set>

using namespace augtest;

// Random results are checked in two ways: against exact values where the draw can be pinned or
// replayed, and against statistical bounds under fixed seeds elsewhere. Copies are read back from
// disk, so naming and annotations are covered along with pixels.
class TestAugPhotometric : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void valueSets_data();
    void valueSets();
    void clampsEqualConvertTo_data();
    void clampsEqualConvertTo();
    void copyNaming();
    void countZeroStillReads();
    void rectangleRule();
    void classificationKeepsShapes();

    void gaussianStatistics();
    void gaussianOnWhite();
    void uniformStretchesToFullRange();
    void poissonStatistics_data();
    void poissonStatistics();
    void poissonBlackStaysBlack();
    void saltAndPepperStatistics();
    void saltAndPepperProbabilityOne();
    void rejectedArguments_data();
    void rejectedArguments();

    void noiseTiers();
    void noiseKindsEvenlyUsed();

private:
    QString sample(const cv::Mat &image, const Json &shapes, const QString &name = "img.png");

    std::unique_ptr<QTemporaryDir> m_dir;
    // A folder of its own for the copies, so that listing it doesn't return the source picture and
    // annotation, which lie one level up.
    QString m_out;
};

void TestAugPhotometric::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_out = m_dir->path() + "/out";
    QDir().mkpath(m_out);
    // Each test starts from the same library seed, whatever ran before it. OpenCV's generator is
    // separate and is set in the tests that rely on it.
    aug::seedRandom(2024);
}

// Writes the picture and a matching annotation into the temporary directory, outside m_out, and
// returns the picture's path. The annotation takes its size from the image, so the two agree.
QString TestAugPhotometric::sample(const cv::Mat &image, const Json &shapes, const QString &name)
{
    const QString path = m_dir->path() + "/" + name;
    writeSample(path, image, studioAnnotation(name.toStdString(), image.cols, image.rows, shapes));
    return path;
}

void TestAugPhotometric::valueSets_data()
{
    QTest::addColumn<bool>("contrast");
    QTest::addColumn<int>("grey");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<int>>("values");
    // Both ends belong to the set: 128 - 40 = 88 and 128 + 40 = 168.
    QTest::newRow("brightness -40..40 by 20")
        << false << 128 << -40.0 << 40.0 << 20.0 << QList<int> { 88, 108, 128, 148, 168 };
    QTest::newRow("brightness fixed") << false << 128 << 7.0 << 7.0 << 1.0 << QList<int> { 135 };
    // The upper limit is not on the grid: 0.5, 0.8, 1.1 and 1.4 are drawn, and the next step, 1.7,
    // lies past 1.5. On grey 100 that gives 50, 80, 110 and 140, with no 150.
    QTest::newRow("contrast 0.5..1.5 by 0.3")
        << true << 100 << 0.5 << 1.5 << 0.3 << QList<int> { 50, 80, 110, 140 };
}

void TestAugPhotometric::valueSets()
{
    QFETCH(bool, contrast);
    QFETCH(int, grey);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, step);
    QFETCH(QList<int>, values);
    const QString image = sample(greyImage(8, 8, grey), Json::array());
    // Sixty copies make a missed value very unlikely: with five equally likely values, a given one
    // is absent with a chance of 0.8 to the power 60, about 1.5 in a million.
    const AugRangeParams params { minValue, maxValue, step, 60 };
    int32_t counter = 0;
    const auto run = contrast ? aug::contrast : aug::brightness;
    QCOMPARE(run(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection), AUG_OK);
    std::set<int> seen;
    const QString prefix = contrast ? "contrast-" : "brightness-";
    for (int n = 0; n < 60; ++n) {
        const cv::Mat copy
            = cv::imread((m_out + "/" + prefix + QString::number(n) + ".png").toStdString());
        // The source is flat and PNG is lossless, so one channel of one pixel stands for the whole
        // copy.
        seen.insert(copy.at<cv::Vec3b>(3, 3)[1]);
    }
    // Comparing whole sets catches a value that was never drawn as well as one that should not
    // occur.
    QCOMPARE(seen, std::set<int>(values.begin(), values.end()));
}

void TestAugPhotometric::clampsEqualConvertTo_data()
{
    QTest::addColumn<bool>("contrast");
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<int>>("expected"); // for 250, 10, 200, 100
    // 250 + 20 = 270 is clamped to 255; in the next row 10 - 40 = -30 is clamped to 0.
    QTest::newRow("brightness +20") << false << 20.0 << QList<int> { 255, 30, 220, 120 };
    QTest::newRow("brightness -40") << false << -40.0 << QList<int> { 210, 0, 160, 60 };
    // All four greys are even, so each half falls back to the start value: 250.5 becomes 250 and
    // 10.5 becomes 10. Rounding halves up would give 251 and 11.
    QTest::newRow("brightness +0.5 rounds to even")
        << false << 0.5 << QList<int> { 250, 10, 200, 100 };
    // 250 and 200 become 375 and 300, both clamped to 255, while 10 and 100 stay in range as 15
    // and 150.
    QTest::newRow("contrast 1.5") << true << 1.5 << QList<int> { 255, 15, 255, 150 };
}

void TestAugPhotometric::clampsEqualConvertTo()
{
    QFETCH(bool, contrast);
    QFETCH(double, value);
    QFETCH(QList<int>, expected);
    cv::Mat source(4, 4, CV_8UC3);
    // Keep this order in step with the expected lists of the data rows, which are matched by
    // column.
    const int columns[4] = { 250, 10, 200, 100 };
    for (int x = 0; x < 4; ++x)
        source.col(x).setTo(cv::Scalar::all(columns[x]));
    const QString image = sample(source, Json::array());
    // Equal limits leave a single value to draw, so the copy can be compared exactly.
    const AugRangeParams params { value, value, 1, 1 };
    int32_t counter = 0;
    const auto run = contrast ? aug::contrast : aug::brightness;
    QCOMPARE(run(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection), AUG_OK);
    const cv::Mat copy
        = cv::imread((m_out + (contrast ? "/contrast-0.png" : "/brightness-0.png")).toStdString());
    cv::Mat direct;
    // Contrast is a pure factor and brightness a pure offset; the other term stays neutral at 1 or
    // 0.
    source.convertTo(direct, -1, contrast ? value : 1.0, contrast ? 0.0 : value);
    QCOMPARE(cv::norm(copy, direct, cv::NORM_INF), 0.0);
    for (int x = 0; x < 4; ++x)
        QCOMPARE(int(copy.at<cv::Vec3b>(0, x)[2]), expected[x]);
}

void TestAugPhotometric::copyNaming()
{
    // The name has two dots: only the last part counts as the extension, so the annotation
    // belonging to it is photo.day.json.
    const QString image = sample(greyImage(8, 8, 50), Json::array(), "photo.day.png");
    const AugRangeParams params { 1, 1, 1, 1 };
    // The copy is named with the counter's value on entry, 7, and the counter is then moved on to
    // 8 for the next call.
    int32_t counter = 7;
    QCOMPARE(
        aug::brightness(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection),
        AUG_OK);
    QCOMPARE(counter, 8);
    QCOMPARE(filesIn(m_out), QStringList({ "brightness-7.json", "brightness-7.png" }));
    QCOMPARE(readJson(m_out + "/brightness-7.json")["imagePath"], "brightness-7.png");
    QVERIFY(QFileInfo::exists(m_dir->path() + "/photo.day.json"));
}

void TestAugPhotometric::countZeroStillReads()
{
    const QString image = sample(greyImage(8, 8, 50), Json::array());
    // With a count of 0, a step of 0 is accepted too. The sources are still read, but no file is
    // written and the counter keeps its 3.
    const AugRangeParams params { 0, 0, 0, 0 };
    const AugNoiseParams noise { 0, 10, 0, 0 };
    int32_t counter = 3;
    QCOMPARE(aug::contrast(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection),
        AUG_OK);
    QCOMPARE(
        aug::noise(image.toUtf8(), m_out.toUtf8(), &noise, &counter, aug::Form::Detection), AUG_OK);
    QCOMPARE(counter, 3);
    QVERIFY(filesIn(m_out).isEmpty());
    Capture capture;
    // The annotation goes first, while the picture is still there, so that this error can be told
    // from the next one.
    QFile::remove(m_dir->path() + "/img.json");
    QCOMPARE(aug::noise(image.toUtf8(), m_out.toUtf8(), &noise, &counter, aug::Form::Detection),
        AUG_ERR_ANNOTATION_OPEN);
    // Now both files are gone and the picture's error is the one reported, which fixes the order:
    // picture first, then annotation.
    QFile::remove(image);
    QCOMPARE(
        aug::brightness(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection),
        AUG_ERR_IMAGE_READ);
}

void TestAugPhotometric::rectangleRule()
{
    // One shape for each case: corners outside the picture, corners in reverse order, a wrong
    // number of points, and a polygon, which the rule must leave alone even outside the picture.
    const Json shapes = Json::array({
        shape("rectangle", { { -5, 10 }, { 700, 480 } }, "clamped"),
        shape("rectangle", { { 600, 400 }, { 100, 50 } }, "reversed"),
        shape("rectangle", { { 1, 1 }, { 2, 2 }, { 3, 3 } }, "three"),
        shape("polygon", { { -20, -20 }, { 900, 10 }, { 30, 700 } }, "outside"),
    });
    const QString image = sample(greyImage(640, 480, 128), shapes);
    // A shift of 0 keeps the pixels out of it; the count of 2 shows whether the first copy's
    // changes leak into the second.
    const AugRangeParams params { 0, 0, 1, 2 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(
        aug::brightness(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection),
        AUG_OK);
    // Once per copy: every copy starts from the source shapes again.
    const std::string message
        = "Error: Rectangle must have exactly two points (top-left and bottom-right).\n";
    QCOMPARE(capture.err(), message + message);
    for (int n = 0; n < 2; ++n) {
        const std::string text = readText(m_out + QString("/brightness-%1.json").arg(n));
        const Json copy = Json::parse(text)["shapes"];
        QCOMPARE(copy[0]["shape_type"], "polygon");
        // Coordinates are clamped to the last pixel, not to the size: -5 becomes 0, 700 becomes
        // 639 and 480 becomes 479 for 640 x 480.
        QCOMPARE(copy[0]["points"],
            Json({ { 0.0, 10.0 }, { 639.0, 10.0 }, { 639.0, 479.0 }, { 0.0, 479.0 } }));
        // Checked on the raw text, where 639 and 639.0 differ; the parsed numbers compare equal.
        QVERIFY(contains(text, "639.0"));
        // Corners are not sorted. The walk starts at the first given point and changes x first:
        // (600, 400), (100, 400), (100, 50), (600, 50).
        QCOMPARE(copy[1]["points"],
            Json({ { 600.0, 400.0 }, { 100.0, 400.0 }, { 100.0, 50.0 }, { 600.0, 50.0 } }));
        // The malformed rectangle is reported but copied through unchanged, still as a rectangle.
        QCOMPARE(copy[2], shapes[2]);
        QCOMPARE(copy[3], shapes[3]);
    }
}

void TestAugPhotometric::classificationKeepsShapes()
{
    const QString image = sample(greyImage(64, 48, 128), Json());
    // QFile::copy refuses to overwrite, so the generated annotation has to go before the stored
    // one can take its place.
    QFile::remove(m_dir->path() + "/img.json");
    QFile::copy(VX_TEST_DATA_DIR "/data/rectangle_three_points.json", m_dir->path() + "/img.json");
    const AugNoiseParams params { 0, 10, 0, 3 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(aug::applyNoiseKeepShapes(image.toUtf8(), m_out.toUtf8(), &params, &counter), AUG_OK);
    // Keeping the shapes means not judging them either: the message that rectangleRule expects
    // must not appear.
    QVERIFY(!contains(capture.err(), "Rectangle"));
    Json expected = readJson(m_dir->path() + "/img.json");
    for (const QString &name : filesIn(m_out).filter(".json")) {
        Json copy = readJson(m_out + "/" + name);
        // Takes over the one field that may differ; everything else in the copy has to equal the
        // source annotation.
        expected["imagePath"] = copy["imagePath"];
        QCOMPARE(copy, expected);
    }
}

static void meanAndVariance(const cv::Mat &image, double &mean, double &variance)
{
    cv::Scalar m, s;
    // One channel per value, so the statistics pool blue, green and red: a 1000 x 1000 picture
    // gives three million samples.
    const cv::Mat flat = image.reshape(1);
    cv::meanStdDev(flat, m, s);
    mean = m[0];
    variance = s[0] * s[0];
}

void TestAugPhotometric::gaussianStatistics()
{
    // Sets OpenCV's default generator, which aug::seedRandom in init is not relied on to cover, so
    // that the run repeats.
    cv::theRNG().state = 0x5eed;
    cv::Mat image = greyImage(1000, 1000, 128);
    aug::addGaussianNoise(image, 20);
    double mean, variance;
    meanAndVariance(image, mean, variance);
    // The limits are wide against the sampling error: 20 / sqrt(3e6) is about 0.012 for the mean.
    // Grey 128 lies more than six deviations from both ends of the range, so clamping hardly
    // shifts the result.
    QVERIFY2(std::abs(mean - 128) < 0.1, qPrintable(QString::number(mean)));
    QVERIFY2(std::abs(std::sqrt(variance) - 20) < 0.2, qPrintable(QString::number(variance)));
}

void TestAugPhotometric::gaussianOnWhite()
{
    cv::theRNG().state = 77;
    cv::Mat image = greyImage(200, 200, 255);
    aug::addGaussianNoise(image, 10);
    double mean, variance;
    meanAndVariance(image, mean, variance);
    // Positive noise is cut off at 255 and negative noise stays, which puts the mean near 255 - 10
    // * 0.4 = 251. Sums that wrapped round to small values would pull it far below 245.
    QVERIFY(mean < 255 && mean > 245);
    double lo, hi;
    cv::minMaxLoc(image.reshape(1), &lo, &hi);
    QCOMPARE(hi, 255.0);
}

void TestAugPhotometric::uniformStretchesToFullRange()
{
    cv::theRNG().state = 99;
    cv::Mat image(300, 300, CV_8UC3);
    // Source and noise together stay between 40 and 140, so a 0 and a 255 in the result can come
    // only from the stretch.
    cv::randu(image, 40, 90);
    aug::addUniformNoise(image, 0, 50);
    double lo, hi;
    cv::minMaxLoc(image.reshape(1), &lo, &hi);
    QCOMPARE(lo, 0.0);
    QCOMPARE(hi, 255.0);

    // Noise saturated to 255 everywhere on a flat image: the sum is flat, all becomes 0.
    cv::Mat flat = greyImage(50, 50, 128);
    aug::addUniformNoise(flat, 300, 400);
    // countNonZero takes a single channel, hence the reshape.
    QCOMPARE(cv::countNonZero(flat.reshape(1)), 0);
}

// Exact moments of saturate(k / scale) for k ~ Poisson(float(value * scale)).
static void poissonMoments(int value, double scale, double &mean, double &variance, double &m4)
{
    // The detour through float repeats the rounding of the mean named above, so that the model
    // uses the same number.
    const double lambda = static_cast<float>(value * scale);
    std::vector<double> outcomes, weights;
    // Cuts the endless sum far out in the tail: for a mean of 128 the last k is 640. What lies
    // beyond has no visible weight, so the weights need no scaling to a sum of 1.
    const int last = int(lambda + 40 * std::sqrt(lambda) + 60);
    for (int k = 0; k <= last; ++k) {
        // Works in logarithms because k! no longer fits a double from k = 171 on; lgamma(k + 1) is
        // ln(k!). The mean must be above 0 for std::log.
        weights.push_back(std::exp(k * std::log(lambda) - lambda - std::lgamma(k + 1.0)));
        // Each outcome is clamped before it is weighted: at scale 0.1, k = 13 gives 130, but k =
        // 26 gives 260 and counts as 255.
        outcomes.push_back(cv::saturate_cast<uchar>(static_cast<float>(k / scale)));
    }
    mean = 0;
    for (size_t i = 0; i < outcomes.size(); ++i)
        mean += weights[i] * outcomes[i];
    // A second pass, since the deviations need the finished mean. The fourth central moment tells
    // poissonStatistics how much a measured variance may scatter.
    variance = m4 = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const double d = outcomes[i] - mean;
        variance += weights[i] * d * d;
        m4 += weights[i] * d * d * d * d;
    }
}

void TestAugPhotometric::poissonStatistics_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1.0") << 1.0;
    // The smaller scale means stronger noise: the variance is 128 / scale, so 128 above and 1280
    // here.
    QTest::newRow("scale 0.1") << 0.1;
}

void TestAugPhotometric::poissonStatistics()
{
    QFETCH(double, scale);
    // Passing its own engine makes this test independent of the library's seed.
    std::mt19937 engine(4242);
    cv::Mat image = greyImage(1000, 1000, 128);
    aug::addPoissonNoise(image, scale, engine);
    double mean, variance;
    meanAndVariance(image, mean, variance);
    double expectedMean, expectedVariance, m4;
    poissonMoments(128, scale, expectedMean, expectedVariance, m4);
    // One million pixels with three channels each, counted as separate samples.
    const double n = 3e6;
    // Checks the model itself first: clamping at 255 may move mean and variance only slightly from
    // the plain Poisson values of 128 and 128 / scale.
    QVERIFY(std::abs(expectedMean - 128) < 0.5);
    QVERIFY(std::abs(expectedVariance - 128 / scale) < 0.02 * 128 / scale);
    // Five standard errors of the mean; at scale 1.0 that is 5 * sqrt(128 / 3e6), about 0.033.
    QVERIFY2(std::abs(mean - expectedMean) < 5 * std::sqrt(expectedVariance / n),
        qPrintable(QString("%1 vs %2").arg(mean).arg(expectedMean)));
    // The variance of a measured variance is close to (m4 - variance squared) / n for large n, and
    // again five standard errors are allowed.
    const double varianceError = 5 * std::sqrt((m4 - expectedVariance * expectedVariance) / n);
    QVERIFY2(std::abs(variance - expectedVariance) < varianceError,
        qPrintable(QString("%1 vs %2").arg(variance).arg(expectedVariance)));
}

void TestAugPhotometric::poissonBlackStaysBlack()
{
    cv::Mat image = greyImage(100, 100, 0);
    // Value 0 means a Poisson mean of 0 at any scale, so 0 is the only possible outcome. At scale
    // 0.01 a single stray count would already show as 100.
    aug::addPoissonNoise(image, 0.01);
    QCOMPARE(cv::countNonZero(image.reshape(1)), 0);
}

void TestAugPhotometric::saltAndPepperStatistics()
{
    aug::seedRandom(31337);
    cv::Mat image = greyImage(1000, 1000, 128);
    aug::addSaltAndPepperNoise(image, 0.05);
    int black = 0, white = 0, other = 0;
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            // Whole pixels are compared: one whose channels were changed separately fits none of
            // the three colours, and the sum checked below falls short of a million.
            const cv::Vec3b p = image.at<cv::Vec3b>(y, x);
            if (p == cv::Vec3b(0, 0, 0))
                ++black;
            else if (p == cv::Vec3b(255, 255, 255))
                ++white;
            else if (p == cv::Vec3b(128, 128, 128))
                ++other;
        }
    }
    QCOMPARE(black + white + other, 1000000);
    // Hit when 0.05 > r / 32767, r uniform over 0 ... 32767: 1639 of 32768 values.
    const double p = 1639.0 / 32768.0;
    // 0.05 * 32767 is 1638.35, so the draws 0 to 1638 hit. The allowed error is five standard
    // errors, about 0.0011 on a share of 0.05.
    const double share = (black + white) / 1e6;
    QVERIFY2(
        std::abs(share - p) < 5 * std::sqrt(p * (1 - p) / 1e6), qPrintable(QString::number(share)));
    const double hits = black + white;
    // Black and white should share the hits evenly. With about 50000 hits the tolerance is near
    // 0.011.
    QVERIFY(std::abs(black / hits - 0.5) < 5 * std::sqrt(0.25 / hits));

    // Probability 0 changes nothing.
    cv::Mat untouched = greyImage(100, 100, 128);
    // The comparison is strict, so even a draw of 0 is no hit at probability 0.
    aug::addSaltAndPepperNoise(untouched, 0);
    QCOMPARE(cv::norm(untouched, greyImage(100, 100, 128), cv::NORM_INF), 0.0);
}

void TestAugPhotometric::saltAndPepperProbabilityOne()
{
    aug::seedRandom(5);
    cv::Mat image = greyImage(1000, 1000, 128);
    aug::addSaltAndPepperNoise(image, 1.0);
    // Replay the generator: only a first draw of exactly 32767 leaves a pixel alone.
    aug::seedRandom(5);
    int kept = 0;
    bool same = true;
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            cv::Vec3b expected(128, 128, 128);
            // The replay has to draw exactly as the generator does: row by row, one draw to decide
            // on a hit and a second one for the colour only after a hit. An extra or missing draw
            // shifts every later pixel.
            if (aug::nextRand() == aug::kRandMax)
                ++kept;
            else
                expected = aug::nextRand() % 2 ? cv::Vec3b(255, 255, 255) : cv::Vec3b(0, 0, 0);
            // Collects the result instead of checking a million times; a single wrong pixel leaves
            // it false.
            same &= image.at<cv::Vec3b>(y, x) == expected;
        }
    }
    QVERIFY(same);
    // One draw in 32768 misses, so about 30 of the million pixels are expected to stay. At least
    // one must, or the exception was not exercised.
    QVERIFY(kept > 0 && kept < 200);
}

void TestAugPhotometric::rejectedArguments_data()
{
    QTest::addColumn<QString>("generator");
    QTest::addColumn<double>("argument");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("sigma 0") << "gaussian" << 0.0 << CV_8UC3
                             << "Standard deviation must be greater than 0\n";
    QTest::newRow("sigma -1") << "gaussian" << -1.0 << CV_8UC3
                              << "Standard deviation must be greater than 0\n";
    QTest::newRow("probability -0.1")
        << "saltpepper" << -0.1 << CV_8UC3 << "Probability must be between 0 and 1\n";
    QTest::newRow("probability 1.5")
        << "saltpepper" << 1.5 << CV_8UC3 << "Probability must be between 0 and 1\n";
    // The argument is the upper limit here and the lower one is fixed at 0, so this row makes them
    // equal.
    QTest::newRow("uniform high = low")
        << "uniform" << 0.0 << CV_8UC3 << "Uniform noise needs high above low\n";
    QTest::newRow("poisson scale 0")
        << "poisson" << 0.0 << CV_8UC3 << "Poisson scale must be a finite number greater than 0\n";
    // From here on the argument is valid and the picture type alone is the reason for the refusal.
    QTest::newRow("grey image, gaussian")
        << "gaussian" << 5.0 << CV_8UC1 << "Noise needs an 8-bit three-channel image\n";
    QTest::newRow("grey image, uniform")
        << "uniform" << 10.0 << CV_8UC1 << "Noise needs an 8-bit three-channel image\n";
    QTest::newRow("float image, poisson")
        << "poisson" << 0.5 << CV_32FC3 << "Noise needs an 8-bit three-channel image\n";
    QTest::newRow("grey image, salt and pepper")
        << "saltpepper" << 0.5 << CV_8UC1 << "Noise needs an 8-bit three-channel image\n";
}

void TestAugPhotometric::rejectedArguments()
{
    QFETCH(QString, generator);
    QFETCH(double, argument);
    QFETCH(int, type);
    QFETCH(QString, message);
    cv::Mat image(20, 20, type, cv::Scalar::all(100));
    // A plain cv::Mat copy would share the pixels and change along with the image; clone keeps the
    // original values.
    const cv::Mat before = image.clone();
    Capture capture;
    if (generator == "gaussian")
        aug::addGaussianNoise(image, argument);
    else if (generator == "uniform")
        aug::addUniformNoise(image, 0, int(argument));
    else if (generator == "poisson")
        aug::addPoissonNoise(image, argument);
    else
        aug::addSaltAndPepperNoise(image, argument);
    // The whole captured text is compared, so the message must come once and with nothing else.
    QCOMPARE(QString::fromStdString(capture.err()), message);
    // The type comes first because cv::norm needs equal types; then the pixels must be untouched.
    QCOMPARE(image.type(), type);
    QCOMPARE(cv::norm(image, before, cv::NORM_INF), 0.0);
}

// Standard deviation of the copy around the flat source value.
static double spread(const QString &file)
{
    cv::Mat copy = cv::imread(file.toStdString());
    // Converting to double while subtracting keeps negative differences, which 8-bit pixels would
    // clamp to 0. The reference is a fixed 128, so this fits only copies of that grey.
    copy.convertTo(copy, CV_64F, 1, -128);
    const cv::Mat squares = copy.mul(copy);
    return std::sqrt(cv::mean(squares.reshape(1))[0]);
}

void TestAugPhotometric::noiseTiers()
{
    const QString image = sample(greyImage(100, 100, 128), Json::array());
    // The upper limits 10 and 11 lie on either side of the switch from weak to strong noise.
    for (int high : { 10, 11 }) {
        // Both rounds count from 0, so the folder is emptied first; otherwise weak copies of the
        // first round could be measured as strong ones.
        QDir(m_out).removeRecursively();
        QDir().mkpath(m_out);
        const AugNoiseParams params { 0, high, 0, 40 };
        int32_t counter = 0;
        QCOMPARE(
            aug::noise(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection),
            AUG_OK);
        int gaussian = 0, poisson = 0;
        for (const QString &name : filesIn(m_out).filter(".png")) {
            const double s = spread(m_out + "/" + name);
            if (name.startsWith("noise-gaussian-")) {
                ++gaussian;
                // The deviation 10 separates the tiers. With 30000 samples the measured value
                // scatters by about 0.4 percent, well inside the 3 percent margin.
                QVERIFY2(high == 10 ? s < 10 * 1.03 : s > 10 * 0.97, qPrintable(name));
            } else if (name.startsWith("noise-poisson-")) {
                ++poisson;
                // Standard deviation sqrt(128 / scale): scale 0.1 ... 1.0 against 0.05 ... 0.1.
                QVERIFY2(high == 10 ? s < 35.78 * 1.03 : s > 35.78 * 0.97, qPrintable(name));
            } else if (name.startsWith("noise-uniform-")) {
                // The stretch hides the strength of uniform noise, so both tiers must simply reach
                // the full range.
                double lo, hi;
                cv::minMaxLoc(cv::imread((m_out + "/" + name).toStdString()).reshape(1), &lo, &hi);
                QCOMPARE(lo, 0.0);
                QCOMPARE(hi, 255.0);
            }
        }
        // Without at least one copy of each kind the checks above would prove nothing. Forty
        // evenly spread draws miss a given kind with a chance of about 1 in 100000.
        QVERIFY(gaussian > 0 && poisson > 0);
    }
}

void TestAugPhotometric::noiseKindsEvenlyUsed()
{
    const QString image
        = sample(greyImage(8, 8, 128), Json::array({ shape("rectangle", { { 1, 1 }, { 5, 5 } }) }));
    const AugNoiseParams params { 0, 30, 0, 400 };
    int32_t counter = 0;
    QCOMPARE(aug::noise(image.toUtf8(), m_out.toUtf8(), &params, &counter, aug::Form::Detection),
        AUG_OK);
    QCOMPARE(counter, 400);
    std::map<QString, int> kinds;
    // Splits noise-gaussian-12.json into the prefix noise-gaussian- and the number 12. The prefix
    // may contain dashes itself, and pictures are passed over.
    const QRegularExpression name("^(noise-[a-z-]+-)(\\d+)\\.json$");
    for (const QString &file : filesIn(m_out)) {
        const auto match = name.match(file);
        if (match.hasMatch()) {
            ++kinds[match.captured(1)];
            const Json copy = readJson(m_out + "/" + file);
            // Each annotation must name the picture of its own kind and number.
            QCOMPARE(
                copy["imagePath"], (match.captured(1) + match.captured(2) + ".png").toStdString());
            QCOMPARE(copy["shapes"][0]["shape_type"], "polygon");
        }
    }
    QCOMPARE(kinds.size(), size_t(4));
    // Four kinds share 400 copies, so 100 each are expected with a standard deviation of about
    // 8.7. The limits lie more than four deviations away.
    for (const auto &kind : kinds)
        QVERIFY2(kind.second >= 60 && kind.second <= 140, qPrintable(kind.first));
}

VX_TEST_GUILESS_MAIN(TestAugPhotometric)
#include "tst_augphotometric.moc"
