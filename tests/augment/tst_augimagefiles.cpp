// The library's image files against OpenCV's own file calls: every picture read is the one
// cv::imread gives (formats, depths, alpha, EXIF orientation, damage, names that lie about the
// content, pictures of other sizes in between) and every file written has the bytes
// cv::imwrite writes; a whole operation writes the copy the plain OpenCV calls write.
#include "augtest.h"

#include "vxtestregistry.h"

#include "geometry.h"
#include "imagefiles.h"
#include "operations.h"

#include <QTemporaryDir>

#include <memory>

namespace augfilestest {

// The fixed seed makes two calls with the same size and type return identical pixels, so a test
// can build the same picture twice. The upper bound is exclusive: 65536 covers the full 16-bit
// range, 256 the 8-bit one. Width comes first here but cv::Mat takes rows first, so scene(61, 37,
// ...) has 37 rows.
cv::Mat scene(int width, int height, int type)
{
    cv::Mat image(height, width, type);
    cv::RNG rng(11);
    rng.fill(image, cv::RNG::UNIFORM, 0, type == CV_16UC3 ? 65536 : 256);
    cv::GaussianBlur(image, image, cv::Size(5, 5), 0);
    return image;
}

// A file that can't be opened gives a marker text, which keeps it apart from an empty file, whose
// bytes are empty.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool samePicture(const cv::Mat &a, const cv::Mat &b)
{
    // Two empty pictures count as equal, which is the expected outcome for missing or unreadable
    // files. One empty side alone is a difference.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    // Size and type must be compared first: cv::norm throws when they differ, and the short
    // circuit keeps it from being reached.
    return a.size == b.size && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

} // namespace augfilestest

using namespace augfilestest;

// Expected results are computed by OpenCV in the same run, so no reference pictures are stored and
// the checks follow whichever OpenCV is linked.
class TestAugImageFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Replacing the pointer deletes the previous
    // directory with its files, so no row sees another's output.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void readsWhatImreadReads()
    {
        const QString d = m_dir->path();
        const auto file = [&](const char *name) { return (d + "/" + name).toStdString(); };
        QVERIFY(cv::imwrite(file("colour.png"), scene(61, 37, CV_8UC3)));
        QVERIFY(cv::imwrite(file("grey.png"), scene(61, 37, CV_8UC1)));
        QVERIFY(cv::imwrite(file("deep.png"), scene(61, 37, CV_16UC3)));
        QVERIFY(cv::imwrite(file("alpha.png"), scene(61, 37, CV_8UC4)));
        QVERIFY(cv::imwrite(file("photo.jpg"), scene(64, 48, CV_8UC3)));
        QVERIFY(cv::imwrite(file("upper.JPEG"), scene(30, 20, CV_8UC3)));
        QVERIFY(cv::imwrite(file("plain.bmp"), scene(33, 17, CV_8UC3)));
        QVERIFY(cv::imwrite(file("tagged.tif"), scene(33, 17, CV_8UC3))); // OpenCV's own file path
        // PNG content under a JPEG name: the reader has to go by the bytes, not the extension.
        QFile::copy(d + "/colour.png", d + "/png-named.jpg");
        // An EXIF segment with orientation 6 (turned a quarter): the reader turns the picture upright.
        const QByteArray exif = QByteArray::fromHex("ffe10022" "457869660000" "49492a0008000000"
                                                    "0100" "120103000100000006000000" "00000000");
        QByteArray turned = bytesOf(d + "/photo.jpg");
        // Offset 2 is just behind the two-byte start marker of a JPEG, where a metadata segment
        // may stand.
        turned.insert(2, exif);
        QFile turnedFile(d + "/turned.jpg");
        QVERIFY(turnedFile.open(QIODevice::WriteOnly) && turnedFile.write(turned) == turned.size());
        // Closing flushes QFile's buffer; without it the readers below could see a short file.
        turnedFile.close();
        QByteArray damaged = bytesOf(d + "/photo.jpg");
        damaged.truncate(damaged.size() / 3);
        QFile cut(d + "/cut.jpg");
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(damaged) == damaged.size());
        cut.close();
        // Opening for writing creates the file and the temporary closes it at once, leaving zero
        // bytes.
        QFile(d + "/empty.png").open(QIODevice::WriteOnly);
        for (const char *name : {"colour.png", "plain.bmp"}) {
            QByteArray half = bytesOf(d + "/" + name);
            half.truncate(half.size() / 2);
            QFile f(d + "/cut-" + name);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(half) == half.size());
        }
        // Bytes after the end marker, as some cameras append.
        QFile tail(d + "/tail.jpg");
        QVERIFY(tail.open(QIODevice::WriteOnly) && tail.write(bytesOf(d + "/photo.jpg") + QByteArray(100, 'x')) > 0);
        tail.close();
        // A directory with a picture's name: the path exists but has no bytes to read.
        QDir().mkpath(d + "/folder.png");

        // The order matters. Index 9 must stay turned.jpg for the check after the loop, and
        // colour.png comes again at the end to show that the failed and differently sized reads in
        // between leave nothing behind.
        const char *names[] = {"colour.png", "grey.png", "deep.png", "alpha.png", "photo.jpg", "upper.JPEG",
                               "plain.bmp", "tagged.tif", "png-named.jpg", "turned.jpg", "cut.jpg", "empty.png",
                               "folder.png", "missing.jpg", "cut-colour.png", "cut-plain.bmp", "tail.jpg",
                               "colour.png"};
        std::vector<cv::Mat> kept;
        for (const char *name : names) {
            cv::Mat got;
            const bool ok = aug::readImage(file(name), got);
            const cv::Mat expected = cv::imread(file(name), cv::IMREAD_COLOR);
            // The return value has to agree with the picture: true exactly when imread gives
            // pixels. For damaged files imread decides what is expected.
            QVERIFY2(ok == !expected.empty(), name);
            QVERIFY2(samePicture(got, expected), name);
            kept.push_back(got.clone());
        }
        // photo.jpg is 64 wide and 48 high, so the upright picture has 64 rows and 48 columns.
        // This holds independently of imread.
        QVERIFY(kept[9].rows == 64 && kept[9].cols == 48); // turned upright
    }

    void writesWhatImwriteWrites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("png") << "copy.png" << CV_8UC3;
        QTest::newRow("png grey") << "copy.png" << CV_8UC1;
        QTest::newRow("jpg") << "copy.jpg" << CV_8UC3;
        QTest::newRow("JPEG upper case") << "copy.JPEG" << CV_8UC3;
        QTest::newRow("bmp") << "copy.bmp" << CV_8UC3;
        QTest::newRow("tif") << "copy.tif" << CV_8UC3;
    }
    void writesWhatImwriteWrites()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        const QString ours = m_dir->path() + "/ours-" + name;
        const QString theirs = m_dir->path() + "/theirs-" + name;
        // A larger picture first, so that the buffers hold more than this file.
        QVERIFY(aug::writeImage(ours.toStdString(), scene(300, 200, CV_8UC3)));
        const cv::Mat image = scene(97, 41, type);
        // Writes over the longer file from the first call, so leftover bytes on disk would show up
        // as well as leftovers in a buffer.
        QVERIFY(aug::writeImage(ours.toStdString(), image));
        QVERIFY(cv::imwrite(theirs.toStdString(), image));
        // Equal bytes mean equal encoder settings too, not just equal pixels.
        QCOMPARE(bytesOf(ours), bytesOf(theirs));
    }

    // A missing folder, an empty picture and an unknown extension each have to come back as false,
    // not as an exception.
    void refusedWrites()
    {
        const cv::Mat image = scene(10, 10, CV_8UC3);
        QVERIFY(!aug::writeImage((m_dir->path() + "/no/such/folder/a.png").toStdString(), image));
        QVERIFY(!aug::writeImage((m_dir->path() + "/a.png").toStdString(), cv::Mat()));
        QVERIFY(!aug::writeImage((m_dir->path() + "/a.unknown").toStdString(), image));
    }

    // A whole translation of a 1920 x 1080 picture: the copy is the file the plain OpenCV calls
    // write, twice in a row (the second through kept buffers).
    void operationWritesThePlainCallsFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        QTest::newRow("jpg") << "jpg";
    }
    void operationWritesThePlainCallsFile()
    {
        QFETCH(QString, format);
        const QString d = m_dir->path();
        const std::string source = (d + "/big." + format).toStdString();
        QVERIFY(cv::imwrite(source, scene(1920, 1080, CV_8UC3)));
        // The stream is a temporary, so the annotation is flushed and closed at the end of this
        // statement, before the operation reads it.
        std::ofstream(d.toStdString() + "/big.json")
            << R"({"shapes":[{"label":"part","points":[[100,100],[300,200]],"group_id":null,)"
            << R"("shape_type":"rectangle","flags":{}}],"imagePath":"big.png"})";
        cv::Mat direct;
        // Starts from the decoded file, not from scene(): JPEG is lossy, and the operation sees
        // the decoded pixels too.
        aug::warpAffineWhite(cv::imread(source, cv::IMREAD_COLOR), direct, aug::translationMatrix(15, 15));
        const QString plain = d + "/plain." + format;
        QVERIFY(cv::imwrite(plain.toStdString(), direct));
        const AugIntRangeParams shift{15, 15, 1, 1};
        for (int round = 0; round < 2; ++round) {
            // Starting from 0 in both rounds makes the second write translation-0 again, so both
            // are compared with the same plain file.
            int32_t counter = 0;
            Capture quiet;
            QCOMPARE(aug::translation(source.c_str(), d.toUtf8().constData(), &shift, &counter, aug::Form::Detection),
                     int32_t(AUG_OK));
            quiet.stop();
            QCOMPARE(bytesOf(d + "/translation-0." + format), bytesOf(plain));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

VX_TEST_GUILESS_MAIN(TestAugImageFiles)
#include "tst_augimagefiles.moc"
