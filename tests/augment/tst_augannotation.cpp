// Annotation files of the copies: where the source is found, what is kept, the exact
// serialised form (compared with Python's json module) and malformed sources.
#include "augtest.h"

#include "vxtestregistry.h"

#include "annotation.h"
#include "operations.h"
#include "paths.h"
#include "random.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

using namespace augtest;

// Each test gets a fresh folder from init(), places a picture and its annotation there, runs an
// operation into m_out and examines the copies. Some calls go straight to the aug functions linked
// into the test, others through m_lib as a caller of the shared library would make them.
class TestAugAnnotation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void annotationPath_data();
    void annotationPath();
    void extension_data();
    void extension();

    void sameBytesAsPython_data();
    void sameBytesAsPython();
    void membersSortedAndKept();
    void imagePathOfCopy();
    void streamRule_data();
    void streamRule();
    void shapeMembersSurviveTranslation();
    void rectangleWithThreePointsInTranslation();

    void malformed_data();
    void malformed();
    void classificationDoesNotReadShapes();
    void nestingLimit();

private:
    QString fixture(const QString &name, const QString &imageName = "img.png");
    std::string pythonDump(const QString &file);

    Library m_lib;
    // Replaced before each test function and each data row, which deletes the previous folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_out;
};

void TestAugAnnotation::initTestCase()
{
    // A failure here keeps the tests from running, so they can use the pointers of m_lib without
    // checking them.
    QVERIFY2(m_lib.open(), ::dlerror());
    aug::seedRandom(7);
}

void TestAugAnnotation::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_out = m_dir->path() + "/out";
    QDir().mkpath(m_out);
}

// A 64 x 48 image beside a copy of the named fixture of tests/augment/data.
QString TestAugAnnotation::fixture(const QString &name, const QString &imageName)
{
    const QString image = m_dir->path() + "/" + imageName;
    cv::imwrite(image.toStdString(), markerImage(64, 48, cv::Rect(10, 10, 20, 20)));
    // The place of the annotation comes from the code under test, so the fixtures depend on the
    // rule that annotationPath() checks.
    const QString json = QString::fromStdString(aug::annotationPathFor(image.toStdString()));
    // QFile::copy does not overwrite, so an older file has to go first. With an empty name no
    // annotation is left, and the test writes its own.
    QFile::remove(json);
    if (!name.isEmpty())
        QFile::copy(QStringLiteral(VX_TEST_DATA_DIR "/data/") + name, json);
    return image;
}

// Loads the file with Python and serialises it again with sorted keys, an indent of four and
// unescaped non-ASCII text. A file already in that form comes back byte for byte.
std::string TestAugAnnotation::pythonDump(const QString &file)
{
    QProcess python;
    python.start("python3",
        { "-c",
            "import json, sys\n"
            "obj = json.load(open(sys.argv[1], encoding='utf-8'))\n"
            "sys.stdout.buffer.write(json.dumps(obj, indent=4, sort_keys=True, "
            "ensure_ascii=False).encode('utf-8'))\n",
            file });
    // The error text is returned in place of JSON, so the caller's comparison fails and shows the
    // reason.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return "python failed: " + python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().toStdString();
}

void TestAugAnnotation::annotationPath_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("annotation");
    QTest::newRow("two dots") << "photos/cat.01.jpg"
                              << "photos/cat.01.json";
    QTest::newRow("no extension") << "photos/raw"
                                  << "photos/raw.json";
    // The last dot of the whole path counts, even inside a folder name, so everything from ".old"
    // on is replaced.
    QTest::newRow("dot in folder") << "photos.old/raw"
                                   << "photos.json";
    QTest::newRow("upper case") << "a/IMG.PNG"
                                << "a/IMG.json";
}

void TestAugAnnotation::annotationPath()
{
    QFETCH(QString, image);
    QFETCH(QString, annotation);
    QCOMPARE(QString::fromStdString(aug::annotationPathFor(image.toStdString())), annotation);
}

void TestAugAnnotation::extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("last dot") << "photo.day.png"
                              << "png";
    QTest::newRow("case kept") << "x/IMG_1.JPG"
                               << "JPG";
    QTest::newRow("none") << "photos/raw"
                          << "";
    // A dot at index 0 does not start an extension. In "a/.png" further down the dot is at index
    // 2, so that path does yield "png".
    QTest::newRow("only dot first") << ".png"
                                    << "";
    // Separators play no part: whatever follows the last dot is returned, the slash included.
    QTest::newRow("dot in folder") << "a.b/raw"
                                   << "b/raw";
    QTest::newRow("hidden file in folder") << "a/.png"
                                           << "png";
}

void TestAugAnnotation::extension()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(QString::fromStdString(aug::fileExtension(path.toStdString())), extension);
}

void TestAugAnnotation::sameBytesAsPython_data()
{
    QTest::addColumn<bool>("detection");
    QTest::newRow("classification") << false;
    QTest::newRow("detection") << true;
}

// Checks the serialised form twice: byte for byte against Python, then as parsed data against the
// source with the expected changes applied.
void TestAugAnnotation::sameBytesAsPython()
{
    QFETCH(bool, detection);
    const QString image = fixture("");
    // The rectangle reaches past both sides of the 64 pixel wide picture to exercise clamping. The
    // polygon also has a negative coordinate, but its points are expected back unchanged.
    Json source = studioAnnotation("img.png", 64, 48,
        Json::array({ shape("rectangle", { { -5, 10 }, { 700, 40 } }),
            shape("polygon", { { 1.5, 2.25 }, { 30, 0.1 }, { -3, 7 } },
                "Größe \"quoted\" \\ tab\t 標籤 😀") }));
    source["imageLabel"] = "ok";
    // Covers values on which JSON writers can differ: empty containers, large integers, control
    // characters and key order. Sorting goes by character code, so "Zeta" comes before "alpha" and
    // "é" comes last.
    source["nested"] = { { "empty_object", Json::object() }, { "empty_array", Json::array() },
        { "big", 1234567890123LL }, { "negative", -42 }, { "half", 0.5 },
        { "bools", { true, false, nullptr } }, { "control", std::string("a\x01z") }, { "Zeta", 1 },
        { "alpha", 2 }, { "é", 3 } };
    // The source is written compactly without indentation, so the expected layout cannot come from
    // copying its bytes.
    writeText(m_dir->path() + "/img.json", source.dump(-1, ' ', false));
    // Lower and upper limit are both 0 and one copy is asked for, so the brightness offset is not
    // left to chance.
    const AugRangeParams params { 0, 0, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    const int32_t result = aug::brightness(image.toUtf8().constData(), m_out.toUtf8().constData(),
        &params, &counter, detection ? aug::Form::Detection : aug::Form::Classification);
    QCOMPARE(result, AUG_OK);
    const QString copy = m_out + "/brightness-0.json";
    const std::string written = readText(copy);
    QCOMPARE(written, pythonDump(copy));
    // The file ends with the closing brace, without a newline after it.
    QVERIFY(written.back() == '}');
    QVERIFY(contains(written, "Größe \\\"quoted\\\" \\\\ tab\\t 標籤 😀"));

    Json expected = source;
    // In the detection form the rectangle becomes a polygon with x limited to 0..63: -5 turns into
    // 0 and 700 into 63, while y stays at 10 and 40. Classification changes imagePath alone.
    expected["imagePath"] = "brightness-0.png";
    if (detection)
        expected["shapes"][0]
            = shape("polygon", { { 0.0, 10.0 }, { 63.0, 10.0 }, { 63.0, 40.0 }, { 0.0, 40.0 } });
    QCOMPARE(Json::parse(written), expected);
    // Json comparison treats 63 and 63.0 as equal, so only the text can show that coordinates are
    // written as floating-point numbers.
    if (detection)
        QVERIFY(contains(written, "63.0"));
}

// Key order has to be read from the text, because parsing into Json sorts the members and would
// hide a wrong order.
void TestAugAnnotation::membersSortedAndKept()
{
    const QString image = fixture("");
    writeText(m_dir->path() + "/img.json",
        R"({"version": "1.11.001", "flags": {"b": 1, "a": 2}, "shapes": [],
                  "imagePath": "img.png", "imageData": "aGVsbG8=", "imageHeight": 48,
                  "imageWidth": 64, "imageLabel": "cat"})");
    const AugIntRangeParams params { 3, 3, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(aug::applyTranslationKeepShapes(
                 image.toUtf8().constData(), m_out.toUtf8().constData(), &params, &counter),
        AUG_OK);
    const std::string written = readText(m_out + "/translation-0.json");
    QStringList keys;
    // Exactly four spaces before the quote select the members of the top level; nested ones are
    // indented further and do not match.
    const QRegularExpression top("^    \"([^\"]+)\":", QRegularExpression::MultilineOption);
    auto it = top.globalMatch(QString::fromStdString(written));
    while (it.hasNext())
        keys << it.next().captured(1);
    QCOMPARE(keys,
        QStringList({ "flags", "imageData", "imageHeight", "imageLabel", "imagePath", "imageWidth",
            "shapes", "version" }));
    const Json copy = Json::parse(written);
    QCOMPARE(copy["imageData"], "aGVsbG8=");
    QCOMPARE(copy["flags"], Json({ { "a", 2 }, { "b", 1 } }));
    // An empty array stays on one line and is not spread over two.
    QVERIFY(contains(written, "\"shapes\": [],"));
}

void TestAugAnnotation::imagePathOfCopy()
{
    const QString image = fixture("polygon.json", "cat.01.jpg");
    const AugIntRangeParams params { 0, 0, 1, 1 };
    // The counter supplies the number in the file name and is advanced per copy: starting at 12,
    // the copy is rotation-12 and 13 comes back.
    int32_t counter = 12;
    Capture capture;
    QCOMPARE(aug::applyRotationKeepShapes(
                 image.toUtf8().constData(), m_out.toUtf8().constData(), &params, &counter),
        AUG_OK);
    QCOMPARE(counter, 13);
    QCOMPARE(readJson(m_out + "/rotation-12.json")["imagePath"], "rotation-12.jpg");
    QVERIFY(QFileInfo::exists(m_out + "/rotation-12.jpg"));

    // A source without "imagePath" gets it in every copy.
    const QString bare = fixture("shapes_missing.json");
    Json source = readJson(m_dir->path() + "/img.json");
    source.erase("imagePath");
    writeText(m_dir->path() + "/img.json", source.dump());
    // Counting also works from below zero: two copies take -2 and -1, and the minus sign follows
    // the dash of the name, giving "contrast--2".
    counter = -2;
    const AugRangeParams flat { 1, 1, 1, 2 };
    QCOMPARE(m_lib.contrast(bare.toUtf8().constData(), m_out.toUtf8().constData(), &flat, &counter),
        AUG_OK);
    QCOMPARE(readJson(m_out + "/contrast--2.json")["imagePath"], "contrast--2.png");
    QCOMPARE(readJson(m_out + "/contrast--1.json")["imagePath"], "contrast--1.png");
    // Without "shapes" in the source the photometric copies have none either.
    QVERIFY(!readJson(m_out + "/contrast--1.json").contains("shapes"));
}

void TestAugAnnotation::streamRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("trailing text") << "trailing_text.json";
    QTest::newRow("byte-order mark") << "bom.json";
}

// Text after the JSON object and a leading byte-order mark are both accepted in a source, and
// neither may reach the copy.
void TestAugAnnotation::streamRule()
{
    QFETCH(QString, file);
    const QString image = fixture(file);
    const AugRangeParams params { 0, 0, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(
        m_lib.brightness(image.toUtf8().constData(), m_out.toUtf8().constData(), &params, &counter),
        AUG_OK);
    const std::string written = readText(m_out + "/brightness-0.json");
    QVERIFY(!contains(written, "not json"));
    // Finding the brace at position 0 proves that nothing, such as a byte-order mark, precedes it.
    QVERIFY(written.rfind("{\n", 0) == 0);
    QCOMPARE(Json::parse(written)["shapes"][0]["shape_type"], "polygon");
}

// Translation may change only the points; label, group_id, flags and description must come through
// as they were.
void TestAugAnnotation::shapeMembersSurviveTranslation()
{
    const QString image = fixture("");
    Json s = shape("polygon", { { 5, 5 }, { 30, 5 }, { 30, 30 }, { 5, 30 } }, "bolt");
    s["group_id"] = 3;
    s["flags"] = { { "occluded", true } };
    s["description"] = "kept";
    writeText(m_dir->path() + "/img.json", studioAnnotation("img.png", 64, 48, Json::array({ s })).dump());
    // With both limits at 2 the shift is exactly 2 on each axis, so (5, 5) becomes (7, 7) and (30,
    // 30) becomes (32, 32), well inside the picture.
    const AugIntRangeParams params { 2, 2, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.translation(
                 image.toUtf8().constData(), m_out.toUtf8().constData(), &params, &counter),
        AUG_OK);
    Json expected = s;
    expected["points"] = { { 7.0, 7.0 }, { 32.0, 7.0 }, { 32.0, 32.0 }, { 7.0, 32.0 } };
    QCOMPARE(readJson(m_out + "/translation-0.json")["shapes"], Json::array({ expected }));
}

// A rectangle without exactly two points does not stop the run: the call still succeeds, the shape
// is copied unchanged, and the shape after it is kept.
void TestAugAnnotation::rectangleWithThreePointsInTranslation()
{
    const QString image = fixture("rectangle_three_points.json");
    const Json source = readJson(m_dir->path() + "/img.json");
    const AugIntRangeParams params { 4, 4, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.translation(
                 image.toUtf8().constData(), m_out.toUtf8().constData(), &params, &counter),
        AUG_OK);
    // The whole error stream is compared, so the message must appear exactly once. err() also
    // gives the test its normal output back.
    QCOMPARE(capture.err(), std::string(aug::kRectangleMessage) + "\n");
    const Json shapes = readJson(m_out + "/translation-0.json")["shapes"];
    QCOMPARE(shapes.size(), size_t(2));
    QCOMPARE(shapes[0], source["shapes"][0]);
    QCOMPARE(shapes[1]["shape_type"], "polygon");
}

void TestAugAnnotation::malformed_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("not JSON") << "invalid_json.json";
    QTest::newRow("empty file") << "empty.json";
    QTest::newRow("not an object") << "top_level_array.json";
    QTest::newRow("shapes a string") << "shapes_string.json";
    QTest::newRow("shape not an object") << "shape_not_object.json";
    QTest::newRow("no shape_type") << "shape_type_missing.json";
    QTest::newRow("shape_type a number") << "shape_type_number.json";
    QTest::newRow("no points") << "points_missing.json";
    QTest::newRow("points of one number") << "points_single_numbers.json";
    QTest::newRow("points of strings") << "points_strings.json";
    QTest::newRow("points an object") << "points_object.json";
    QTest::newRow("invalid UTF-8") << "invalid_utf8.json";
    QTest::newRow("lone surrogate") << "lone_surrogate.json";
    QTest::newRow("number out of range") << "huge_number.json";
    QTest::newRow("nesting over 64 levels") << "deep_nesting.json";
}

// For each broken file all six operations must return the same code, print one message with the
// annotation's path, leave the counter alone and write no files.
void TestAugAnnotation::malformed()
{
    QFETCH(QString, file);
    const QString image = fixture(file);
    // The lambdas below capture these arrays by reference and pass their data as C strings, so
    // both must live until the loop ends.
    const QByteArray img = image.toUtf8();
    const QByteArray out = m_out.toUtf8();
    const std::string message
        = "Invalid annotation file: " + m_dir->path().toStdString() + "/img.json\n";
    // Starting at 5 and not at 0 means that a counter reset by a failing call would be noticed
    // too.
    int32_t counter = 5;
    // Three copies are requested per operation, so a failure after a partial run would show up as
    // files or as a moved counter.
    const AugIntRangeParams ints { 0, 0, 1, 3 };
    const AugRangeParams doubles { 0, 0, 1, 3 };
    const AugNoiseParams noise { 0, 10, 0, 3 };
    // Every detection form, through the library as the studio calls it.
    const std::vector<std::function<int32_t()>> calls = {
        [&] { return m_lib.translation(img, out, &ints, &counter); },
        [&] { return m_lib.rotation(img, out, &ints, &counter); },
        [&] { return m_lib.perspective(img, out, &ints, &counter); },
        [&] { return m_lib.brightness(img, out, &doubles, &counter); },
        [&] { return m_lib.contrast(img, out, &doubles, &counter); },
        [&] { return m_lib.noise(img, out, &noise, &counter); },
    };
    // Each call needs its own capture, since err() ends it and the message is compared per
    // operation.
    for (const auto &call : calls) {
        Capture capture;
        QCOMPARE(call(), AUG_ERR_ANNOTATION_INVALID);
        QCOMPARE(capture.err(), message);
    }
    QCOMPARE(counter, 5);
    QVERIFY(filesIn(m_out).isEmpty());
}

// In classification a "shapes" member that is a string is carried over untouched, while detection
// has to interpret it and refuses the file.
void TestAugAnnotation::classificationDoesNotReadShapes()
{
    const QString image = fixture("shapes_string.json");
    // outputRoot is a raw pointer, so the string is held in a variable that lasts for both calls.
    const std::string root = m_out.toStdString();
    AugConfig c {};
    c.outputRoot = root.c_str();
    c.taskKind = 0;
    c.brightnessEnabled = c.rotationEnabled = 1;
    c.brightness = { 0, 0, 1, 1 };
    c.rotation = { 0, 0, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augmentation(image.toUtf8().constData(), &c, &counter), AUG_OK);
    // err() also ends this capture, so the second one starts from the real descriptors and the two
    // do not overlap.
    QCOMPARE(capture.err(), std::string());
    // Called through the driver, rotation writes into the subfolder "rotate" of the output root,
    // not into the root itself.
    QCOMPARE(readJson(m_out + "/rotate/rotation-0.json")["shapes"], "polygon");

    // The same file is refused by the detection forms, and the driver reports -1.
    Capture detection;
    c.taskKind = 1;
    // A single operation reports this file as AUG_ERR_ANNOTATION_INVALID, but the driver returns
    // AUG_ERR_ARGUMENT.
    QCOMPARE(m_lib.augmentation(image.toUtf8().constData(), &c, &counter), AUG_ERR_ARGUMENT);
    // Still the two copies of the first call, one per enabled operation; the refused call added
    // nothing.
    QCOMPARE(counter, 2);
}

// Tests both sides of the depth limit: the fixture at the limit is processed normally, while
// extreme nesting is reported as invalid without exhausting the stack.
void TestAugAnnotation::nestingLimit()
{
    const QString image = fixture("nesting_64.json");
    const AugRangeParams params { 0, 0, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(
        m_lib.brightness(image.toUtf8().constData(), m_out.toUtf8().constData(), &params, &counter),
        AUG_OK);

    // Far deeper than any stack would survive when copied or dumped recursively.
    std::string deep = R"({"shapes": [], "flags": )";
    // Brackets and braces are balanced, so the text is well-formed JSON and can be refused only
    // for its depth.
    deep += std::string(200000, '[') + std::string(200000, ']') + "}";
    std::istringstream in(deep);
    Json parsed;
    QCOMPARE(int(aug::parseAnnotation(in, parsed)), int(aug::LoadResult::Invalid));
}

VX_TEST_GUILESS_MAIN(TestAugAnnotation)
#include "tst_augannotation.moc"
