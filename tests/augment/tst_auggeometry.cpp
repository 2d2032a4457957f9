// Translation, rotation and perspective: copies equal OpenCV's own warps with the
// expected matrices, and the shapes follow, are clamped or dropped.
#include "augtest.h"

#include "vxtestregistry.h"

#include "geometry.h"
#include "operations.h"
#include "random.h"

#include <functional>
#include <set>

using namespace augtest;

// Checks the geometric operations in two ways: the pixels of a copy against a warp computed here
// with OpenCV, and the shapes in its annotation against points worked out by hand. Some tests go
// through m_lib; the others use run(), which calls the core functions and shares m_counter between
// calls. init() resets the folder, the counter and the seed before each test. Where a test needs
// particular random draws it calls seedFor() just before run(), because any draw in between would
// shift the sequence.
class TestAugGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void copiesEqualOpenCvWarps_data();
    void copiesEqualOpenCvWarps();
    void translationSurvival_data();
    void translationSurvival();
    void translatedRectangle();
    void translatedOutOfFrame();
    void laterCopyWithoutShapesEndsOperation();
    void shortShapesDropped();
    void translationValues();
    void rotationBy90();
    void rotationBy0();
    void perspectiveIdentity();
    void perspectiveInsets50();
    void withoutShapes_data();
    void withoutShapes();
    void countZero();

private:
    QString sample(const Json &shapes, const cv::Mat &image, const QString &name = "img.png");
    int32_t run(const QString &op, const QString &image, AugIntRangeParams params,
        aug::Form form = aug::Form::Detection);
    Json copyShapes(const QString &name) { return readJson(m_out + "/" + name)["shapes"]; }
    // Seeds the library generator so that the next draws satisfy the predicate.
    static void seedFor(const std::function<bool()> &wanted);

    Library m_lib;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_out;
    int32_t m_counter = 0;
};

void TestAugGeometry::initTestCase()
{
    QVERIFY2(m_lib.open(), ::dlerror());
}

void TestAugGeometry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_out = m_dir->path() + "/out";
    QDir().mkpath(m_out);
    m_counter = 0;
    // A fixed seed makes the draws of every test repeatable, whatever ran before it.
    // translationValues() relies on this to meet all its offsets in each run.
    aug::seedRandom(1);
}

QString TestAugGeometry::sample(const Json &shapes, const cv::Mat &image, const QString &name)
{
    const QString path = m_dir->path() + "/" + name;
    writeSample(path, image, studioAnnotation(name.toStdString(), image.cols, image.rows, shapes));
    return path;
}

// The parameters come by value, so a test can pass a braced list of min, max, step and count. Any
// other operation name ends up in perspective.
int32_t TestAugGeometry::run(
    const QString &op, const QString &image, AugIntRangeParams params, aug::Form form)
{
    const QByteArray img = image.toUtf8();
    const QByteArray out = m_out.toUtf8();
    if (op == "translation")
        return aug::translation(img, out, &params, &m_counter, form);
    if (op == "rotation")
        return aug::rotation(img, out, &params, &m_counter, form);
    return aug::perspective(img, out, &params, &m_counter, form);
}

// Tries seeds in turn until the predicate accepts the draws that follow. The predicate uses up
// draws, so the seed is set a second time to rewind the generator for the operation under test.
void TestAugGeometry::seedFor(const std::function<bool()> &wanted)
{
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        aug::seedRandom(seed);
        if (wanted()) {
            aug::seedRandom(seed);
            return;
        }
    }
    // QFAIL marks the test as failed but returns from this helper alone; the calling test goes on
    // with unsuitable draws.
    QFAIL("no seed gives the wanted draws");
}

// A textured 640 x 480 picture, so that any difference in sampling shows.
static cv::Mat texture()
{
    cv::Mat image(480, 640, CV_8UC3);
    cv::RNG rng(1234);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(image, image, cv::Size(5, 5), 0);
    // Adds hard edges to the blurred noise. The colour is red in OpenCV's BGR order, so swapped
    // channels would show.
    cv::rectangle(image, cv::Rect(200, 150, 120, 90), cv::Scalar(0, 0, 255), cv::FILLED);
    return image;
}

void TestAugGeometry::copiesEqualOpenCvWarps_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("format");
    for (const char *op : { "translation", "rotation", "perspective" }) {
        for (const char *format : { "png", "jpg" })
            QTest::newRow(QByteArray(op) + " " + format) << op << format;
    }
}

// Min equals max, so the draw is certain: a shift of 15 both ways, a turn of 30 degrees or an
// inset of 20. The expected picture is then built with the same interpolation and white border and
// must match without tolerance.
void TestAugGeometry::copiesEqualOpenCvWarps()
{
    QFETCH(QString, op);
    QFETCH(QString, format);
    const Json shapes = Json::array(
        { shape("polygon", { { 100, 100 }, { 400, 100 }, { 400, 400 }, { 100, 400 } }) });
    const QString image = sample(shapes, texture(), "src." + format);
    const int value = op == "translation" ? 15 : op == "rotation" ? 30 : 20;
    int32_t counter = 0;
    const AugIntRangeParams params { value, value, 1, 1 };
    const QByteArray img = image.toUtf8();
    const QByteArray out = m_out.toUtf8();
    Capture capture;
    const int32_t result = op == "translation" ? m_lib.translation(img, out, &params, &counter)
        : op == "rotation"                     ? m_lib.rotation(img, out, &params, &counter)
                                               : m_lib.perspective(img, out, &params, &counter);
    QCOMPARE(result, AUG_OK);

    // Read back from the file and not taken from texture(), because saving as JPEG has already
    // changed the pixels.
    const cv::Mat source = cv::imread(image.toStdString(), cv::IMREAD_COLOR);
    cv::Mat expected;
    const cv::Scalar white(255, 255, 255);
    if (op == "perspective") {
        // An inset of 20 on a 640 by 480 picture gives a quad from (20, 20) to (620, 460), which
        // is stretched over the whole frame.
        const cv::Point2f quad[4] = { { 20, 20 }, { 620, 20 }, { 620, 460 }, { 20, 460 } };
        const cv::Point2f frame[4] = { { 0, 0 }, { 640, 0 }, { 640, 480 }, { 0, 480 } };
        cv::warpPerspective(source, expected, cv::getPerspectiveTransform(quad, frame),
            source.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, white);
    } else {
        const cv::Mat m = op == "translation"
            ? cv::Mat(cv::Matx23d(1, 0, 15, 0, 1, 15))
            : cv::getRotationMatrix2D(cv::Point2f(320.f, 240.f), 30, 1.0);
        cv::warpAffine(
            source, expected, m, source.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, white);
    }
    const QString prefix = op == "translation" ? "translation-"
        : op == "rotation"                     ? "rotation-"
                                               : "perspective-";
    const QString copy = m_out + "/" + prefix + "0." + format;
    // PNG is lossless, so the pixels can be compared. A JPEG copy is compared byte by byte with a
    // fresh encoding of the expected picture, which also pins the encoder's default settings.
    if (format == "png") {
        const cv::Mat written = cv::imread(copy.toStdString(), cv::IMREAD_UNCHANGED);
        QCOMPARE(written.size(), expected.size());
        QCOMPARE(cv::norm(written, expected, cv::NORM_INF), 0.0);
    } else {
        std::vector<uchar> bytes;
        QVERIFY(cv::imencode(".jpg", expected, bytes));
        QCOMPARE(readText(copy), std::string(bytes.begin(), bytes.end()));
    }
}

void TestAugGeometry::translationSurvival_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("survives");
    QTest::newRow("-40 keeps 6000 of 10000") << -40 << true;
    QTest::newRow("-60 keeps 4000 of 10000") << -60 << false;
}

// The square covers 10000 pixels. Shifted by -40 it is clamped to x from 0 to 60 and keeps 6000,
// which is enough; shifted by -60 it keeps 4000 and is dropped. The inner triangle stays in the
// frame, so the copy is written in both cases.
void TestAugGeometry::translationSurvival()
{
    QFETCH(int, dx);
    QFETCH(bool, survives);
    const Json square
        = shape("polygon", { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } }, "edge");
    const Json inner = shape("polygon", { { 300, 200 }, { 400, 200 }, { 400, 300 } }, "inner");
    const QString image = sample(Json::array({ square, inner }), greyImage(640, 480, 128));
    // Values dx or 0; the first draw must give dx, the second 0.
    seedFor([] { return aug::nextRand() % 2 == 0 && aug::nextRand() % 2 == 1; });
    Capture capture;
    // The range has two values: an even draw gives dx and an odd one gives 0. The horizontal
    // offset is drawn first, and the vertical one must be 0 or it would cut the square as well.
    QCOMPARE(run("translation", image, { dx, 0, -dx, 1 }), AUG_OK);
    const Json shapes = copyShapes("translation-0.json");
    if (survives) {
        QCOMPARE(shapes.size(), size_t(2));
        QCOMPARE(shapes[0]["label"], "edge");
        QCOMPARE(shapes[0]["shape_type"], "polygon");
        QCOMPARE(shapes[0]["points"],
            Json({ { 0.0, 0.0 }, { 60.0, 0.0 }, { 60.0, 100.0 }, { 0.0, 100.0 } }));
    } else {
        QCOMPARE(shapes.size(), size_t(1));
        QCOMPARE(shapes[0]["label"], "inner");
    }
    QCOMPARE(shapes.back()["points"][0], Json({ 300.0 + dx, 200.0 }));
}

// Two corners (x1, y1) and (x2, y2) become the four points (x1, y1), (x2, y1), (x2, y2), (x1, y2),
// here each moved by 5, and the type changes to polygon.
void TestAugGeometry::translatedRectangle()
{
    const QString image = sample(
        Json::array({ shape("rectangle", { { 10, 10 }, { 50, 50 } }) }), greyImage(640, 480, 128));
    int32_t counter = 0;
    const AugIntRangeParams params { 5, 5, 1, 1 };
    Capture capture;
    QCOMPARE(m_lib.translation(image.toUtf8(), m_out.toUtf8(), &params, &counter), AUG_OK);
    const Json s = copyShapes("translation-0.json")[0];
    QCOMPARE(s["shape_type"], "polygon");
    QCOMPARE(s["points"], Json({ { 15.0, 15.0 }, { 55.0, 15.0 }, { 55.0, 55.0 }, { 15.0, 55.0 } }));
}

// A shift of 700 exceeds the width of 640, so no shape is left. Two copies are asked for, but the
// message appears once: the first failure ends the operation, and no picture is left without an
// annotation.
void TestAugGeometry::translatedOutOfFrame()
{
    const QString image = sample(
        Json::array({ shape("rectangle", { { 10, 10 }, { 50, 50 } }) }), greyImage(640, 480, 128));
    int32_t counter = 0;
    const AugIntRangeParams params { 700, 700, 1, 2 };
    Capture capture;
    QCOMPARE(m_lib.translation(image.toUtf8(), m_out.toUtf8(), &params, &counter),
        AUG_ERR_ANNOTATION_WRITE);
    QCOMPARE(capture.err(), "No valid shapes remaining after translation.\n");
    QCOMPARE(counter, 0);
    QVERIFY(filesIn(m_out).isEmpty());
}

void TestAugGeometry::laterCopyWithoutShapesEndsOperation()
{
    const QString image = sample(
        Json::array({ shape("rectangle", { { 10, 10 }, { 50, 50 } }) }), greyImage(640, 480, 128));
    // Values 0 or 700: the first copy stays in the frame, the second leaves it.
    seedFor([] {
        // Each copy uses two draws, horizontal and then vertical: even, even gives (0, 0) and odd,
        // odd gives (700, 700).
        return aug::nextRand() % 2 == 0 && aug::nextRand() % 2 == 0 && aug::nextRand() % 2 == 1
            && aug::nextRand() % 2 == 1;
    });
    Capture capture;
    QCOMPARE(run("translation", image, { 0, 700, 700, 3 }), AUG_ERR_ANNOTATION_WRITE);
    QCOMPARE(capture.err(), "No valid shapes remaining after translation.\n");
    // The first copy stays and is counted; the third is not tried after the second has failed.
    QCOMPARE(m_counter, 1);
    QCOMPARE(filesIn(m_out), QStringList({ "translation-0.json", "translation-0.png" }));
}

void TestAugGeometry::shortShapesDropped()
{
    const QString image = sample(Json(), greyImage(64, 48, 128));
    // QFile::copy() does not overwrite, so the annotation written by sample() has to go first.
    QFile::remove(m_dir->path() + "/img.json");
    QFile::copy(VX_TEST_DATA_DIR "/data/short_shapes.json", m_dir->path() + "/img.json");
    Capture capture;
    for (const char *op : { "translation", "rotation" }) {
        // Both runs share m_counter, so translation takes number 0 and rotation number 1.
        QCOMPARE(run(op, image, { 0, 0, 1, 1 }), AUG_OK);
        const Json shapes = readJson(m_out + "/"
            + (QString(op) == "translation" ? "translation-0.json" : "rotation-1.json"))["shapes"];
        // The point and the line go; the open three-point chain encloses enough.
        QCOMPARE(shapes.size(), size_t(1));
        QCOMPARE(shapes[0]["shape_type"], "polygon");
        QCOMPARE(shapes[0]["points"].size(), size_t(3));
    }
}

// From -20 to 20 in steps of 10 there are five values, and both ends must occur. The triangle
// stays far from the edges, so no offset is changed by clamping. One copy with dx different from
// dy shows that the two are drawn separately.
void TestAugGeometry::translationValues()
{
    const QString image
        = sample(Json::array({ shape("polygon", { { 300, 200 }, { 340, 200 }, { 340, 240 } }) }),
            greyImage(640, 480, 128));
    Capture capture;
    QCOMPARE(run("translation", image, { -20, 20, 10, 40 }), AUG_OK);
    std::set<int> dxs, dys;
    bool independent = false;
    for (int n = 0; n < 40; ++n) {
        const Json p = copyShapes(QString("translation-%1.json").arg(n))[0]["points"][0];
        const int dx = int(p[0].get<double>()) - 300;
        const int dy = int(p[1].get<double>()) - 200;
        dxs.insert(dx);
        dys.insert(dy);
        independent |= dx != dy;
    }
    const std::set<int> all { -20, -10, 0, 10, 20 };
    QCOMPARE(dxs, all);
    QCOMPARE(dys, all);
    QVERIFY(independent);
}

// A turn of 90 degrees about the centre (320, 240) sends (x, y) to (y + 80, 560 - x): (320, 0)
// goes to (80, 240) and (420, 100) to (180, 140). The tolerance is needed because the cosine of 90
// degrees is not exactly 0 in floating point.
void TestAugGeometry::rotationBy90()
{
    const Json square = shape("polygon", { { 320, 0 }, { 420, 0 }, { 420, 100 }, { 320, 100 } });
    const QString image
        = sample(Json::array({ square, shape("rectangle", { { 320, 0 }, { 420, 100 } }) }),
            greyImage(640, 480, 100));
    int32_t counter = 0;
    const AugIntRangeParams params { 90, 90, 1, 1 };
    Capture capture;
    QCOMPARE(m_lib.rotation(image.toUtf8(), m_out.toUtf8(), &params, &counter), AUG_OK);
    const Json shapes = copyShapes("rotation-0.json");
    QCOMPARE(shapes.size(), size_t(2));
    const double expected[4][2] = { { 80, 240 }, { 80, 140 }, { 180, 140 }, { 180, 240 } };
    for (int i = 0; i < 4; ++i) {
        QVERIFY(std::abs(shapes[0]["points"][i][0].get<double>() - expected[i][0]) < 1e-3);
        QVERIFY(std::abs(shapes[0]["points"][i][1].get<double>() - expected[i][1]) < 1e-3);
        QVERIFY(std::abs(shapes[1]["points"][i][0].get<double>() - expected[i][0]) < 1e-3);
        QVERIFY(std::abs(shapes[1]["points"][i][1].get<double>() - expected[i][1]) < 1e-3);
    }
    // Rectangle corners go through single precision.
    const double x = shapes[1]["points"][1][1].get<double>();
    // A value that survives the round trip through float unchanged fits single precision.
    QCOMPARE(x, double(float(x)));
    const cv::Mat copy = cv::imread((m_out + "/rotation-0.png").toStdString());
    // The turned picture covers columns 80 to about 560, so columns 5 and 634 show the white fill.
    // at() takes the row before the column.
    QCOMPARE(copy.at<cv::Vec3b>(5, 5), cv::Vec3b(255, 255, 255));
    QCOMPARE(copy.at<cv::Vec3b>(474, 634), cv::Vec3b(255, 255, 255));
    QCOMPARE(copy.at<cv::Vec3b>(240, 320), cv::Vec3b(100, 100, 100));
}

void TestAugGeometry::rotationBy0()
{
    const QString image
        = sample(Json::array({ shape("polygon", { { 12, 30 }, { 100, 30 }, { 100, 90 } }),
                     shape("rectangle", { { 50, 60 }, { 20, 10 } }) }),
            greyImage(640, 480, 128));
    Capture capture;
    QCOMPARE(run("rotation", image, { 0, 0, 1, 1 }), AUG_OK);
    const std::string text = readText(m_out + "/rotation-0.json");
    // Checked in the raw text, because once parsed 12 and 12.0 compare equal.
    QVERIFY(contains(text, "12.0"));
    const Json shapes = Json::parse(text)["shapes"];
    QCOMPARE(shapes[0]["points"], Json({ { 12.0, 30.0 }, { 100.0, 30.0 }, { 100.0, 90.0 } }));
    // Bottom-right first keeps that corner order.
    QCOMPARE(shapes[1]["points"],
        Json({ { 50.0, 60.0 }, { 20.0, 60.0 }, { 20.0, 10.0 }, { 50.0, 10.0 } }));
    QCOMPARE(shapes[1]["shape_type"], "polygon");
}

// With no inset the warp changes nothing, so differences come from the shape rules alone. Points
// outside are clamped to the last pixel: (-10, 500) becomes (0, 479). Unlike translation,
// perspective keeps a rectangle with three points as it is and reports no error.
void TestAugGeometry::perspectiveIdentity()
{
    const QString image
        = sample(Json::array({ shape("rectangle", { { 10, 10 }, { 50, 50 } }),
                     shape("linestrip", { { -10, 500 }, { 700, -3 }, { 30.5, 40.25 } }),
                     shape("rectangle", { { 1, 1 }, { 2, 2 }, { 3, 3 } }) }),
            texture());
    Capture capture;
    QCOMPARE(run("perspective", image, { 0, 0, 1, 1 }), AUG_OK);
    QCOMPARE(capture.err(), std::string());
    const Json shapes = copyShapes("perspective-0.json");
    QCOMPARE(shapes.size(), size_t(3));
    QCOMPARE(shapes[0]["shape_type"], "polygon");
    QCOMPARE(shapes[0]["points"],
        Json({ { 10.0, 10.0 }, { 50.0, 10.0 }, { 50.0, 50.0 }, { 10.0, 50.0 } }));
    QCOMPARE(shapes[1]["shape_type"], "linestrip");
    QCOMPARE(shapes[1]["points"], Json({ { 0.0, 479.0 }, { 639.0, 0.0 }, { 30.5, 40.25 } }));
    QCOMPARE(shapes[2]["points"].size(), size_t(3));
    QCOMPARE(shapes[2]["shape_type"], "rectangle");
    const cv::Mat copy = cv::imread((m_out + "/perspective-0.png").toStdString());
    QCOMPARE(cv::norm(copy, cv::imread(image.toStdString()), cv::NORM_INF), 0.0);
}

// The quad from (50, 50) to (590, 430) is stretched over the frame, so x becomes (x - 50) * 640 /
// 540. That leaves 320 at 320, sends 0 to about -59, clamped to 0, and 590 to 640, clamped to 639.
void TestAugGeometry::perspectiveInsets50()
{
    const QString image = sample(
        Json::array({ shape("linestrip", { { 50, 50 }, { 320, 240 }, { 0, 0 }, { 590, 430 } }) }),
        greyImage(640, 480, 128));
    Capture capture;
    QCOMPARE(run("perspective", image, { 50, 50, 1, 1 }), AUG_OK);
    const Json p = copyShapes("perspective-0.json")[0]["points"];
    const double expected[4][2] = { { 0, 0 }, { 320, 240 }, { 0, 0 }, { 639, 479 } };
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(std::abs(p[i][0].get<double>() - expected[i][0]) < 1e-6, p.dump().c_str());
        QVERIFY2(std::abs(p[i][1].get<double>() - expected[i][1]) < 1e-6, p.dump().c_str());
    }
}

void TestAugGeometry::withoutShapes_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("shapes");
    QTest::addColumn<QString>("message");
    for (const char *op : { "translation", "rotation", "perspective" }) {
        const QString m = QString(op) == "translation"
            ? "No valid shapes remaining after translation.\n"
            : QString(op) == "rotation"
            ? "No valid shapes remaining after rotation.\n"
            : "No valid shapes remaining after perspective transform.\n";
        QTest::newRow(QByteArray(op) + " empty") << op << "empty" << m;
        QTest::newRow(QByteArray(op) + " missing") << op << "missing" << m;
        QTest::newRow(QByteArray(op) + " null") << op << "null" << m;
    }
    // The wrong rectangle is reported and skipped, and with nothing else in the list the usual
    // message follows.
    QTest::newRow("translation wrong rectangles only")
        << "translation"
        << "badrect"
        << "Error: Rectangle must have exactly two points (top-left and bottom-right).\n"
           "No valid shapes remaining after translation.\n";
}

// An empty list, a missing key and a null value must all end the same way in detection form.
// Classification form then accepts the same input: two copies of two files each, and a counter of
// 2 shows that the failed run used no number.
void TestAugGeometry::withoutShapes()
{
    QFETCH(QString, op);
    QFETCH(QString, shapes);
    QFETCH(QString, message);
    Json annotation
        = studioAnnotation("img.png", 64, 48, shapes == "null" ? Json() : Json::array());
    if (shapes == "missing")
        annotation.erase("shapes");
    if (shapes == "badrect")
        annotation["shapes"]
            = Json::array({ shape("rectangle", { { 1, 1 }, { 5, 5 }, { 9, 9 } }) });
    const QString image = m_dir->path() + "/img.png";
    writeSample(image, greyImage(64, 48, 128), annotation);
    {
        Capture capture;
        QCOMPARE(run(op, image, { 0, 0, 1, 2 }), AUG_ERR_ANNOTATION_WRITE);
        QCOMPARE(QString::fromStdString(capture.err()), message);
    }
    QVERIFY(filesIn(m_out).isEmpty());
    Capture capture;
    QCOMPARE(run(op, image, { 0, 0, 1, 2 }, aug::Form::Classification), AUG_OK);
    QCOMPARE(filesIn(m_out).size(), 4);
    QCOMPARE(m_counter, 2);
}

// With a count of 0 neither the step of 0 nor the empty shape list matters. The annotation is
// opened all the same, so a missing one is still an error.
void TestAugGeometry::countZero()
{
    const QString image = sample(Json::array(), greyImage(64, 48, 128));
    Capture capture;
    for (const char *op : { "translation", "rotation", "perspective" })
        QCOMPARE(run(op, image, { 0, 0, 0, 0 }), AUG_OK);
    QVERIFY(filesIn(m_out).isEmpty());
    QFile::remove(m_dir->path() + "/img.json");
    QCOMPARE(run("rotation", image, { 0, 0, 1, 0 }), AUG_ERR_ANNOTATION_OPEN);
}

VX_TEST_GUILESS_MAIN(TestAugGeometry)
#include "tst_auggeometry.moc"
