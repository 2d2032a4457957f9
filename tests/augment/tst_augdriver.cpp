// The driver through libaugment.so: argument checks, the path test, folders, numbering,
// result codes, the library's own generator; the path rules also through the core.
#include "augtest.h"

#include "vxtestregistry.h"

#include "paths.h"

#include <QtCore/QProcess>

#include <cstdlib>
#include <set>

using namespace augtest;

// Exercises the augmentation library through its entry points and checks result codes, console
// text, copy numbers and files on disk. initTestCase() loads the library, and init() gives each
// test a new temporary folder with an empty output root. sample() writes pictures with annotations
// beside that root, and config() builds settings with the operations off, so a test switches on
// what it needs. The caller's counter numbers the copies across calls, so a test that calls twice
// resets it or relies on it going on. The path rules are called directly in the aug namespace, and
// the last test runs the command-line tool.
class TestAugDriver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Qt Test calls a slot ending in _data first, then the slot of the same name once per row,
    // with init() before each row.
    void imagePathTest_data();
    void imagePathTest();
    void subFolderSeparator_data();
    void subFolderSeparator();

    void badArguments_data();
    void badArguments();
    void pathTableAndResult();
    void numberingAcrossImagesAndOperations();
    void folderMessages();
    void backslashRootKeepsSlashForCopies();
    void rotateIsAPlainFile();
    void enableByteTwoIsOff();
    void unknownTaskKindWritesNothing();
    void operationResults_data();
    void operationResults();
    void invalidRanges_data();
    void invalidRanges();
    void drawsDifferAcrossImagesAndRuns();
    void hostRandIsUntouched();
    void augmentRunTool();

private:
    QString sample(const QString &name, int width = 64, int height = 48);
    AugConfig config(int taskKind = 1) const;

    Library m_lib;
    // Owns the folder on disk: when init() assigns a new object, the old one is destroyed and
    // removes its folder with everything the previous test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    // config() hands out a pointer into this string, so it must not change while an AugConfig
    // built from it is in use.
    std::string m_root;
};

void TestAugDriver::initTestCase()
{
    QVERIFY2(m_lib.open(), ::dlerror());
}

void TestAugDriver::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkpath("out");
    m_root = (m_dir->path() + "/out").toStdString();
}

// Writes a picture and its annotation, creating missing folders first. The annotation takes the
// picture's base name, so img.png and img.jpg in one folder would share img.json.
QString TestAugDriver::sample(const QString &name, int width, int height)
{
    const QString path = m_dir->path() + "/" + name;
    QDir().mkpath(QFileInfo(path).path());
    // The marker starts at (10, 10) and is 31 by 21 pixels, so its last pixel is (40, 30), the far
    // corner of the polygon.
    const Json shapes
        = Json::array({ shape("polygon", { { 10, 10 }, { 40, 10 }, { 40, 30 }, { 10, 30 } }),
            shape("rectangle", { { 5, 5 }, { 20, 20 } }) });
    writeSample(path, markerImage(width, height, cv::Rect(10, 10, 31, 21)),
        studioAnnotation(QFileInfo(path).fileName().toStdString(), width, height, shapes));
    return path;
}

// Value initialisation leaves the enable bytes at 0 and the counts are 0 too, so a test must set
// both for an operation it wants. Where min equals max a single value can be drawn, which keeps
// the copies predictable.
AugConfig TestAugDriver::config(int taskKind) const
{
    AugConfig c {};
    c.outputRoot = m_root.c_str();
    c.taskKind = taskKind;
    c.translation = { 0, 0, 1, 0 };
    c.rotation = { 0, 0, 1, 0 };
    c.perspective = { 0, 0, 1, 0 };
    c.brightness = { 0, 0, 1, 0 };
    c.contrast = { 1, 1, 1, 0 };
    c.noise = { 0, 10, 0, 0 };
    return c;
}

// The rows describe a test on the text after the last dot of the whole path, ignoring case. For
// "a/b.old/picture" that text is "old/picture" and for "x.png." it is empty, so both are refused;
// "png" has no dot and counts as a suffix as it stands. None of these files has to exist.
void TestAugDriver::imagePathTest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("image");
    QTest::newRow("upper-case JPG") << "a/b/IMG_1.JPG" << true;
    QTest::newRow("tiff") << "a/b/scan.tiff" << true;
    QTest::newRow("text") << "a/b/notes.txt" << false;
    QTest::newRow("tif is not listed") << "a/b/image.tif" << false;
    QTest::newRow("jpe is not listed") << "a/b/image.jpe" << false;
    QTest::newRow("dot in folder only") << "a/b.old/picture" << false;
    QTest::newRow("suffix alone") << "png" << true;
    QTest::newRow("every listed suffix") << "x.WebP" << true;
    QTest::newRow("ico") << "x.ico" << true;
    QTest::newRow("gif") << "x.gif" << true;
    QTest::newRow("bmp") << "x.Bmp" << true;
    QTest::newRow("jpeg") << "x.jpeg" << true;
    QTest::newRow("trailing dot") << "x.png." << false;
}

void TestAugDriver::imagePathTest()
{
    QFETCH(QString, path);
    QFETCH(bool, image);
    QCOMPARE(aug::isImagePath(path.toStdString()), image);
}

// One backslash anywhere in the root makes the separator a backslash; otherwise it is a slash. The
// end of the root is not looked at, so "/data/aug/" gets a double slash and an empty root gives
// "/translation".
void TestAugDriver::subFolderSeparator_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("backslashes") << "D:\\data\\aug"
                                 << "translation"
                                 << "D:\\data\\aug\\translation";
    QTest::newRow("slashes") << "/data/aug"
                             << "rotate"
                             << "/data/aug/rotate";
    QTest::newRow("mixed takes backslash") << "D:/data/aug\\x"
                                           << "noise"
                                           << "D:/data/aug\\x\\noise";
    QTest::newRow("empty root") << ""
                                << "translation"
                                << "/translation";
    QTest::newRow("trailing separator doubled") << "/data/aug/"
                                                << "contrast"
                                                << "/data/aug//contrast";
}

void TestAugDriver::subFolderSeparator()
{
    QFETCH(QString, root);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    const std::string n = name.toStdString();
    QCOMPARE(QString::fromStdString(aug::subFolderPath(root.toStdString(), n.c_str())), folder);
}

void TestAugDriver::badArguments_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("count 0") << 0;
    QTest::newRow("negative count") << 1;
    QTest::newRow("null paths") << 2;
    QTest::newRow("null config") << 3;
    QTest::newRow("null counter") << 4;
    QTest::newRow("null outputRoot") << 5;
    QTest::newRow("null path entry") << 6;
}

// Each row spoils one argument and must be refused without a message, a file or a change of the
// counter. Translation is switched on with a count of 1, so a missing check would show up as a
// copy.
void TestAugDriver::badArguments()
{
    QFETCH(int, which);
    const std::string image = sample("img.png").toStdString();
    // In row 6 the first entry is a good picture and the second is null. The output root must stay
    // empty even then, so the whole list has to be checked before the first picture is processed.
    const char *paths[] = { image.c_str(), which == 6 ? nullptr : image.c_str() };
    AugConfig c = config();
    c.translationEnabled = 1;
    c.translation.count = 1;
    if (which == 5)
        c.outputRoot = nullptr;
    int32_t counter = 0;
    Capture capture;
    const int32_t result = m_lib.augFromFolder(which == 2 ? nullptr : paths,
        which == 0       ? 0
            : which == 1 ? -3
                         : 2,
        which == 3 ? nullptr : &c, which == 4 ? nullptr : &counter);
    QCOMPARE(result, AUG_ERR_ARGUMENT);
    QCOMPARE(capture.out(), std::string());
    QCOMPARE(capture.err(), std::string());
    QCOMPARE(counter, 0);
    QVERIFY(filesIn(QString::fromStdString(m_root)).isEmpty());

    // imageAugmentation and the operations refuse null pointers the same way.
    Capture direct;
    QCOMPARE(m_lib.augmentation(nullptr, &c, &counter), AUG_ERR_ARGUMENT);
    QCOMPARE(m_lib.augmentation(image.c_str(), nullptr, &counter), AUG_ERR_ARGUMENT);
    QCOMPARE(m_lib.augmentation(image.c_str(), &c, nullptr), AUG_ERR_ARGUMENT);
    QCOMPARE(m_lib.translation(image.c_str(), m_root.c_str(), nullptr, &counter), AUG_ERR_ARGUMENT);
    QCOMPARE(m_lib.noise(image.c_str(), nullptr, &c.noise, &counter), AUG_ERR_ARGUMENT);
    QCOMPARE(m_lib.brightness(nullptr, m_root.c_str(), &c.brightness, &counter), AUG_ERR_ARGUMENT);
    QCOMPARE(m_lib.contrast(image.c_str(), m_root.c_str(), &c.contrast, nullptr), AUG_ERR_ARGUMENT);
    QCOMPARE(direct.err(), std::string());
}

// Mixes two accepted paths with two refused ones. A refused path turns the overall result into
// AUG_ERR_SOME_FAILED but takes no number, so the accepted pictures get 0 and 1.
void TestAugDriver::pathTableAndResult()
{
    const std::string jpg = sample("a/b/IMG_1.JPG").toStdString();
    const std::string tiff = sample("a/b/scan.tiff").toStdString();
    // This file is never created, whereas image.tif below is a real picture. Both are turned away
    // alike: the name decides, not the content.
    const std::string txt = (m_dir->path() + "/a/b/notes.txt").toStdString();
    const std::string tif = sample("a/b/image.tif").toStdString();
    const char *paths[] = { jpg.c_str(), tiff.c_str(), txt.c_str(), tif.c_str() };
    AugConfig c = config();
    c.brightnessEnabled = 1;
    c.brightness.count = 1;
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augFromFolder(paths, 4, &c, &counter), AUG_ERR_SOME_FAILED);
    const std::string err = capture.err();
    QVERIFY(contains(err, txt + " is not image path! \n"));
    QVERIFY(contains(err, tif + " is not image path! \n"));
    QVERIFY(!contains(err, "augment failed"));
    QCOMPARE(counter, 2);
    // A copy keeps the suffix as the source spells it, .JPG included. The upper-case J sorts
    // before the lower-case j, which explains the order of the list.
    QCOMPARE(filesIn(QString::fromStdString(m_root) + "/brightness"),
        QStringList(
            { "brightness-0.JPG", "brightness-0.json", "brightness-1.json", "brightness-1.tiff" }));
    // The annotation must name the copy beside it and no longer the source, scan.tiff.
    QCOMPARE(
        readJson(QString::fromStdString(m_root) + "/brightness/brightness-1.json")["imagePath"],
        "brightness-1.tiff");
}

// One counter numbers the copies of all operations and pictures. Each picture gets two
// translations and then one rotation, so the first takes 0 to 2, the second 3 to 5 and the third 6
// to 8, which leaves gaps within each folder.
void TestAugDriver::numberingAcrossImagesAndOperations()
{
    std::vector<std::string> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(sample(QString("img%1.png").arg(i)).toStdString());
    const char *paths[] = { images[0].c_str(), images[1].c_str(), images[2].c_str() };
    AugConfig c = config();
    c.translationEnabled = 1;
    c.translation = { 0, 0, 1, 2 };
    c.rotationEnabled = 1;
    c.rotation = { 0, 0, 1, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augFromFolder(paths, 3, &c, &counter), AUG_OK);
    QCOMPARE(counter, 9);
    const QString root = QString::fromStdString(m_root);
    QStringList translation, rotate;
    for (int n : { 0, 1, 3, 4, 6, 7 })
        translation << QString("translation-%1.json").arg(n)
                    << QString("translation-%1.png").arg(n);
    for (int n : { 2, 5, 8 })
        rotate << QString("rotation-%1.json").arg(n) << QString("rotation-%1.png").arg(n);
    translation.sort();
    rotate.sort();
    QCOMPARE(filesIn(root + "/translation"), translation);
    QCOMPARE(filesIn(root + "/rotate"), rotate);
    QCOMPARE(filesIn(root), QStringList({ "rotate", "translation" }));

    // A second, shorter run replaces the copies of the same numbers and leaves the rest.
    const QDateTime before = QFileInfo(root + "/translation/translation-7.png").lastModified();
    // With rotation off and the counter back at 0, the single picture takes just 0 and 1, so
    // translation-7.png must keep its time stamp.
    c.rotationEnabled = 0;
    counter = 0;
    QCOMPARE(m_lib.augFromFolder(paths, 1, &c, &counter), AUG_OK);
    QCOMPARE(counter, 2);
    QCOMPARE(filesIn(root + "/translation"), translation);
    QCOMPARE(QFileInfo(root + "/translation/translation-7.png").lastModified(), before);
}

// The folder is looked at once per picture: the first creates it and the second finds it. Both
// lines go to standard output, unlike in rotateIsAPlainFile(), where a plain file of that name is
// reported on the error stream.
void TestAugDriver::folderMessages()
{
    const std::string a = sample("a.png").toStdString();
    const std::string b = sample("b.png").toStdString();
    const char *paths[] = { a.c_str(), b.c_str() };
    AugConfig c = config();
    c.noiseEnabled = 1;
    c.noise.count = 1;
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augFromFolder(paths, 2, &c, &counter), AUG_OK);
    const std::string folder = m_root + "/noise";
    QCOMPARE(capture.out(),
        "Directory does not exist, creating: " + folder + "\n"
            + "Directory already exists: " + folder + "\n");
    QCOMPARE(counter, 2);
}

// The operation folder is joined to the root with a backslash because the root contains one, but
// the file name is joined to that folder with a slash. With a backslash there too, the copy would
// land in the temporary folder itself under one long name.
void TestAugDriver::backslashRootKeepsSlashForCopies()
{
    // On this file system a backslash is an ordinary name character: the root
    // "<tmp>/x\y" gives the single folder "x\y\translation" inside <tmp>.
    const std::string image = sample("img.png").toStdString();
    const std::string root = m_dir->path().toStdString() + "/x\\y";
    AugConfig c = config();
    c.outputRoot = root.c_str();
    c.translationEnabled = 1;
    c.translation.count = 1;
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augmentation(image.c_str(), &c, &counter), AUG_OK);
    const QString folder = m_dir->path() + "/x\\y\\translation";
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QFileInfo::exists(folder + "/translation-0.png"));
    QVERIFY(QFileInfo::exists(folder + "/translation-0.json"));
}

// A plain file stands where rotation needs its folder. Translation comes first and succeeds,
// rotation fails, and noise is then skipped for that picture; a folder run still goes on to the
// next picture.
void TestAugDriver::rotateIsAPlainFile()
{
    const std::string a = sample("a.png").toStdString();
    const std::string b = sample("b.png").toStdString();
    writeText(QString::fromStdString(m_root) + "/rotate", "not a folder");
    AugConfig c = config();
    c.translationEnabled = 1;
    c.translation.count = 1;
    c.rotationEnabled = 1;
    c.rotation.count = 1;
    c.noiseEnabled = 1;
    c.noise.count = 1;
    int32_t counter = 0;
    {
        Capture capture;
        QCOMPARE(m_lib.augmentation(a.c_str(), &c, &counter), AUG_ERR_OUTPUT_DIR);
        const std::string folder = m_root + "/rotate";
        QVERIFY(contains(capture.out(), "Directory does not exist, creating: " + folder + "\n"));
        // Compared in full: called directly, the failing picture prints nothing else here. The
        // "augment failed" line comes from the folder call below.
        QCOMPARE(capture.err(),
            "Directory already exists: " + folder + "\n" + "Failed to create directory: " + folder
                + "\n");
    }
    QCOMPARE(counter, 1);
    const char *paths[] = { a.c_str(), b.c_str() };
    Capture capture;
    QCOMPARE(m_lib.augFromFolder(paths, 2, &c, &counter), AUG_ERR_SOME_FAILED);
    QVERIFY(contains(capture.err(), a + " augment failed... \n"));
    QVERIFY(contains(capture.err(), b + " augment failed... \n"));
    // The counter was not reset. It stood at 1, and each of the two pictures adds one translation
    // before its rotation fails.
    QCOMPARE(counter, 3);
    QCOMPARE(filesIn(QString::fromStdString(m_root)), QStringList({ "rotate", "translation" }));
    QCOMPARE(filesIn(QString::fromStdString(m_root) + "/translation").size(), 6);
}

// A non-zero enable byte is not enough: 2 and 255 count as off, although both are true in a C
// condition. Perspective is on as the control, so a run that does nothing at all cannot pass.
void TestAugDriver::enableByteTwoIsOff()
{
    const std::string image = sample("img.png").toStdString();
    AugConfig c = config();
    c.translationEnabled = 2;
    c.translation.count = 1;
    c.contrastEnabled = 255;
    c.contrast.count = 1;
    c.perspectiveEnabled = 1;
    c.perspective.count = 1;
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augmentation(image.c_str(), &c, &counter), AUG_OK);
    QCOMPARE(filesIn(QString::fromStdString(m_root)), QStringList({ "perspective" }));
    QCOMPARE(counter, 1);
}

// The call for one picture returns AUG_ERR_ARGUMENT silently, while the folder call turns the same
// refusal into AUG_ERR_SOME_FAILED and a message. That is why one line is expected after two
// calls.
void TestAugDriver::unknownTaskKindWritesNothing()
{
    const std::string image = sample("img.png").toStdString();
    const char *paths[] = { image.c_str() };
    AugConfig c = config(2);
    c.translationEnabled = 1;
    c.translation.count = 1;
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augmentation(image.c_str(), &c, &counter), AUG_ERR_ARGUMENT);
    QCOMPARE(m_lib.augFromFolder(paths, 1, &c, &counter), AUG_ERR_SOME_FAILED);
    QCOMPARE(capture.err(), image + " augment failed... \n");
    QCOMPARE(capture.out(), std::string());
    QVERIFY(filesIn(QString::fromStdString(m_root)).isEmpty());
    QCOMPARE(counter, 0);
}

// In the message, %1 stands for the temporary folder. The last column counts the entries in the
// output root after the call, folders included.
void TestAugDriver::operationResults_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("files");
    QTest::newRow("missing image") << "missing" << int(AUG_ERR_IMAGE_READ)
                                   << "Error: Image not found or the path is incorrect\n"
                                   << 0;
    QTest::newRow("not an image") << "garbage" << int(AUG_ERR_IMAGE_READ)
                                  << "Error: Image not found or the path is incorrect\n"
                                  << 0;
    QTest::newRow("truncated png") << "truncated" << int(AUG_ERR_IMAGE_READ)
                                   << "Error: Image not found or the path is incorrect\n"
                                   << 0;
    QTest::newRow("no annotation") << "noannotation" << int(AUG_ERR_ANNOTATION_OPEN)
                                   << "Failed to open JSON file: %1/img.json\n"
                                   << 0;
    QTest::newRow("annotation is a folder") << "annotationfolder" << int(AUG_ERR_ANNOTATION_OPEN)
                                            << "Failed to open JSON file: %1/img.json\n"
                                            << 0;
    // An operation called directly does not create its output folder; the driver does that
    // beforehand. The first save therefore fails.
    QTest::newRow("missing output folder")
        << "nooutput" << int(AUG_ERR_IMAGE_WRITE)
        << "Failed to save brightness image: %1/gone/brightness-0.png\n"
        << 0;
    // The operations do no path test, so the PNG data loads despite the file's name. Saving fails
    // because OpenCV picks the encoder by suffix and has none for .txt.
    QTest::newRow("png named photo.txt")
        << "txt" << int(AUG_ERR_IMAGE_WRITE)
        << "Failed to save brightness image: %1/out/brightness-0.txt\n"
        << 0;
    // The picture is saved before the annotation, so brightness-0.png remains beside the folder
    // that blocks its json: two entries.
    QTest::newRow("copy's json is a folder")
        << "jsonfolder" << int(AUG_ERR_ANNOTATION_WRITE)
        << "Failed to save updated JSON file: %1/out/brightness-0.json\n"
        << 2;
}

// Each setup disturbs an otherwise good sample, then brightness is asked for two copies. The
// counter stays at 0 even where a picture was saved, because a copy counts once its annotation is
// written too.
void TestAugDriver::operationResults()
{
    QFETCH(QString, setup);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(int, files);
    const QString dir = m_dir->path();
    QString image = sample("img.png");
    std::string outDir = m_root;
    if (setup == "missing") {
        QFile::remove(image);
    } else if (setup == "garbage") {
        writeText(image, "this is no picture at all");
    } else if (setup == "truncated") {
        // Forty bytes hold the 8-byte PNG signature, the 25-byte header chunk and 7 bytes of what
        // follows, so the file is recognisable as PNG but has no complete picture data.
        writeText(image, readText(image).substr(0, 40));
    } else if (setup == "noannotation") {
        QFile::remove(dir + "/img.json");
    } else if (setup == "annotationfolder") {
        QFile::remove(dir + "/img.json");
        QDir(dir).mkdir("img.json");
    } else if (setup == "nooutput") {
        outDir = (dir + "/gone").toStdString();
    } else if (setup == "txt") {
        QFile::rename(image, dir + "/photo.txt");
        QFile::rename(dir + "/img.json", dir + "/photo.json");
        image = dir + "/photo.txt";
    } else if (setup == "jsonfolder") {
        QDir(QString::fromStdString(m_root)).mkdir("brightness-0.json");
    }
    const AugRangeParams params { 10, 10, 1, 2 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(
        m_lib.brightness(image.toUtf8().constData(), outDir.c_str(), &params, &counter), result);
    // Codecs may add their own complaint about a damaged file; ours must be there.
    QVERIFY2(contains(capture.err(), message.arg(dir).toStdString()), capture.err().c_str());
    QCOMPARE(counter, 0);
    // The folder named like the copy's annotation counts as one entry beside the image.
    QCOMPARE(filesIn(QString::fromStdString(m_root)).size(), files);
}

// A step of 0 is refused even when min equals max, as in the contrast row. With a count of 0 there
// is nothing to draw and the range is not judged, so the same step passes.
void TestAugDriver::invalidRanges_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    QTest::newRow("step 0") << "translation" << 0.0 << 10.0 << 0.0 << 5 << int(AUG_ERR_ARGUMENT);
    QTest::newRow("min above max")
        << "rotation" << 10.0 << 0.0 << 1.0 << 5 << int(AUG_ERR_ARGUMENT);
    QTest::newRow("negative step, rising range")
        << "perspective" << 0.0 << 10.0 << -1.0 << 1 << int(AUG_ERR_ARGUMENT);
    // The range divided by the step is 1e300, far more values than an integer can number.
    QTest::newRow("tiny brightness step")
        << "brightness" << 0.0 << 1.0 << 1e-300 << 1 << int(AUG_ERR_ARGUMENT);
    QTest::newRow("contrast step 0")
        << "contrast" << 1.0 << 1.0 << 0.0 << 1 << int(AUG_ERR_ARGUMENT);
    // In steps of 1 this range has 4294967296 values, one more than the largest unsigned 32-bit
    // number. A double holds both limits exactly.
    QTest::newRow("full int32 range") << "translation" << double(INT32_MIN) << double(INT32_MAX)
                                      << 1.0 << 1 << int(AUG_ERR_ARGUMENT);
    QTest::newRow("count 0 with step 0") << "translation" << 0.0 << 10.0 << 0.0 << 0 << int(AUG_OK);
    QTest::newRow("count 0, brightness step 0")
        << "brightness" << 0.0 << 1.0 << 0.0 << 0 << int(AUG_OK);
}

void TestAugDriver::invalidRanges()
{
    QFETCH(QString, operation);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, step);
    QFETCH(int, count);
    QFETCH(int, result);
    const std::string image = sample("img.png").toStdString();
    // Both parameter sets are filled in every row, and call() picks the one its operation takes.
    // The tiny step 1e-300 becomes 0 in this set, which the brightness row does not use.
    const AugIntRangeParams ints { int32_t(minValue), int32_t(maxValue), int32_t(step), count };
    const AugRangeParams doubles { minValue, maxValue, step, count };
    int32_t counter = 0;
    const char *out = m_root.c_str();
    const auto call = [&](const char *path) {
        if (operation == "translation")
            return m_lib.translation(path, out, &ints, &counter);
        if (operation == "rotation")
            return m_lib.rotation(path, out, &ints, &counter);
        if (operation == "perspective")
            return m_lib.perspective(path, out, &ints, &counter);
        if (operation == "brightness")
            return m_lib.brightness(path, out, &doubles, &counter);
        return m_lib.contrast(path, out, &doubles, &counter);
    };
    Capture capture;
    QCOMPARE(call(image.c_str()), result);
    if (result != AUG_OK)
        QVERIFY(contains(capture.err(), "Error: invalid range"));
    else
        QCOMPARE(capture.err(), std::string());
    QVERIFY(filesIn(QString::fromStdString(m_root)).isEmpty());
    QCOMPARE(counter, 0);

    // The range is refused before the image is read: no -2 for a missing image.
    if (result != AUG_OK) {
        Capture again;
        QCOMPARE(call("/nonexistent/x.png"), result);
        QVERIFY(!contains(again.err(), "Image not found"));
    }
}

// The x offset of the single translated polygon, read back from a copy's annotation.
static int offsetOf(const QString &json)
{
    // The polygon starts at x = 100 in the source, so a first point at 80 gives -20.
    return int(readJson(json)["shapes"][0]["points"][0][0].get<double>()) - 100;
}

// Twenty pictures get one copy each, with five possible offsets. A generator restarted for each
// picture would give equal offsets, and one restarted alike for each call would repeat the first
// run. With even draws, twenty equal offsets have a chance of 1 in 5^19, about 1 in 1.9e13.
void TestAugDriver::drawsDifferAcrossImagesAndRuns()
{
    std::vector<std::string> images;
    std::vector<const char *> paths;
    for (int i = 0; i < 20; ++i) {
        const QString path = m_dir->path() + QString("/img%1.png").arg(i);
        // The shape spans 100 to 140 in a 300 pixel picture, so a shift of 20 stays inside and
        // clamping cannot distort the offset read back.
        const Json shapes
            = Json::array({ shape("polygon", { { 100, 100 }, { 140, 100 }, { 140, 140 } }) });
        images.push_back(writeSample(
            path, greyImage(300, 300, 128), studioAnnotation("img.png", 300, 300, shapes)));
    }
    // The pointers are taken after the vector is complete, since a push_back that reallocates
    // would move the strings and leave earlier pointers dangling.
    for (const std::string &s : images)
        paths.push_back(s.c_str());
    AugConfig c = config();
    c.translationEnabled = 1;
    c.translation = { -20, 20, 10, 1 };
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augFromFolder(paths.data(), 20, &c, &counter), AUG_OK);
    const QString folder = QString::fromStdString(m_root) + "/translation";
    std::set<int> offsets;
    // Filled before the second run, which writes over the same twenty names.
    std::vector<int> firstRun;
    for (int n = 0; n < 20; ++n) {
        firstRun.push_back(offsetOf(folder + QString("/translation-%1.json").arg(n)));
        offsets.insert(firstRun.back());
    }
    QVERIFY2(offsets.size() >= 2, "every image of the run got the same offset");
    for (int o : offsets)
        QVERIFY(o == -20 || o == -10 || o == 0 || o == 10 || o == 20);

    // An immediate second run (same second) draws another sequence.
    counter = 0;
    QCOMPARE(m_lib.augFromFolder(paths.data(), 20, &c, &counter), AUG_OK);
    std::vector<int> secondRun;
    for (int n = 0; n < 20; ++n)
        secondRun.push_back(offsetOf(folder + QString("/translation-%1.json").arg(n)));
    QVERIFY(firstRun != secondRun);
}

// std::rand() has one state for the whole process. A single draw inside the run would make the
// first comparison meet expected[1], and a call to std::srand() would start another sequence.
void TestAugDriver::hostRandIsUntouched()
{
    const std::string image = sample("img.png").toStdString();
    const char *paths[] = { image.c_str() };
    AugConfig c = config();
    c.translationEnabled = c.rotationEnabled = c.noiseEnabled = 1;
    c.translation = { -5, 5, 1, 2 };
    c.rotation = { -5, 5, 1, 2 };
    c.noise = { 0, 10, 0, 8 };
    std::srand(42);
    // Elements in braces are evaluated from left to right, so the array holds the draws in order.
    const int expected[3] = { std::rand(), std::rand(), std::rand() };
    std::srand(42);
    int32_t counter = 0;
    Capture capture;
    QCOMPARE(m_lib.augFromFolder(paths, 1, &c, &counter), AUG_OK);
    QCOMPARE(std::rand(), expected[0]);
    QCOMPARE(std::rand(), expected[1]);
    QCOMPARE(std::rand(), expected[2]);
}

// Runs the command-line tool as a separate process. In its settings trainType drives translation
// and affine drives perspective, as the folder names of the first run show.
void TestAugDriver::augmentRunTool()
{
    const QString a = sample("a.png");
    const QString b = sample("b.jpg");
    const QString settings = m_dir->path() + "/dataenhance";
    // The studio's keys; a part that is not a number counts as 0 (here: rotation's step
    // "x" makes the range unusable, so rotation fails for both images).
    writeText(settings,
        Json { { "path", m_root }, { "trainTypeChecked", true }, { "trainType", "0,0,1,1" },
            { "rotationChecked", false }, { "rotation", "0,0,x,1" }, { "affineChecked", true },
            { "affine", "0, 0, 1, 1" }, { "brightnessChecked", true },
            { "brightness", "0.5,0.5,1,1" }, { "contrastChecked", true },
            { "contrast", "1.0,1.0,0.1,1" }, { "noiseChecked", true }, { "noise", "0,10,0,1" } }
            .dump());
    QProcess run;
    run.start(VX_APP_DIR "/augment-run", { settings, a, b });
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    // Five operations make one copy of each of two pictures, hence 10. Rotation is unchecked, so
    // its unusable step does no harm in this run.
    QVERIFY(run.readAllStandardOutput().contains("result 0 copies 10\n"));
    QCOMPARE(filesIn(QString::fromStdString(m_root)),
        QStringList({ "brightness", "contrast", "noise", "perspective", "translation" }));

    // Classification keeps the shapes as they were; rotation's bad step now fails the run.
    writeText(settings,
        Json { { "path", m_root }, { "rotationChecked", true }, { "rotation", "0,0,x,1" } }.dump());
    run.start(VX_APP_DIR "/augment-run", { "--train-type", "IMAGE_CLASSIFICATION", settings, a });
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 1);
    // Reading drains the process buffer, so the bytes are kept for both checks.
    const QByteArray err = run.readAllStandardError();
    QVERIFY(err.contains("Error: invalid range"));
    QVERIFY(err.contains(" augment failed... "));
}

VX_TEST_GUILESS_MAIN(TestAugDriver)
#include "tst_augdriver.moc"
