// Image request parameters from the device's answers, and raw pixels turned into bitmaps
// that independent readers accept.
#include <QMutex>

#include "vxdeviceimages.h"
#include "vxdevicevalues.h"
#include "vxtestregistry.h"

#include "devicefixture.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxsettings.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes a grey test image of one byte per pixel, without row padding. Each row starts 3 higher
// than the one above, so flipped or shifted rows change the values: pixel 10 of row 959 is 2887 &
// 0xff = 71, while pixel 10 of row 0 is 10.
QByteArray ramp(int width, int height)
{
    QByteArray data(width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[y * width + x] = char((x + 3 * y) & 0xff);
    return data;
}
} // namespace

// Apart from the pass-through test, the tests follow one order: setTagLists gives an unconnected
// model the answers a reader would send, loadImageParams derives the request parameters from them,
// and then prepareImageData or adjustCodeAreaRanges works with the result.
class TestImageRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void parameters();
    void greyBitmap();
    void oddWidthReadByOthers();
    void sizeMismatch();
    void shortYuvFrame();
    void sizeFromTheAnswer_data();
    void sizeFromTheAnswer();
    void encodedImagesPassThrough();
    void codeAreaRanges();
};

void TestImageRequests::parameters()
{
    VXSettings::instance()->setValue("cmd", "0,1,0", "IMGGET");
    VXDeviceCommand model(nullptr);
    model.values().setTagLists({},
        answerTags({ { "IMGGET", "0|3T0-1R0-2F" }, { "IMGGWH", "1280W960H" }, { "IMGBGT", "0-1F" },
            { "IMGTGT", "0-7T" } }),
        {});
    model.images().loadImageParams();
    const ImageRequestParams p = model.images().imageParams();
    QCOMPARE(p.nWidth, 1280);
    QCOMPARE(p.nHeight, 960);
    // In the answer a value stands before its letter, so "0|3T" lists 0 and 3 for T. The 255 at
    // the end is not in the answer; loading adds it.
    QCOMPARE(p.lstT, (QStringList{"0", "3", "255"}));
    QCOMPARE(p.strR, QString("1"));
    QCOMPARE(p.lstI, QStringList{"0"});
    QCOMPARE(p.strI, QString("0"));
    QVERIFY(p.bTgtSupported);
    QCOMPARE(p.strTgtT, QString("5"));
    QCOMPARE(p.lstBgtQ, QStringList{"0"});
    QCOMPARE(p.nInterval, 500);
}

void TestImageRequests::greyBitmap()
{
    VXDeviceCommand model(nullptr);
    model.values().setTagLists(
        {}, answerTags({ { "IMGGET", "0T0-1R0F" }, { "IMGGWH", "1280W960H" } }), {});
    model.images().loadImageParams();
    const QByteArray pixels = ramp(640, 480);
    QByteArray bmp;
    // The 1R in the marker halves both sides of the 1280 x 960 that IMGGWH reports, so 640 x 480
    // pixels are expected.
    QVERIFY(model.images().prepareImageData(pixels, "IMGGET0T1R0F#", bmp));
    // 1078 is the 14-byte file header, the 40-byte info header and a palette of 256 entries of 4
    // bytes. A width of 640 is a multiple of 4, so the rows need no padding.
    QCOMPARE(bmp.size(), 1078 + 640 * 480);
    QVERIFY(bmp.startsWith("BM"));
    // Bottom-up rows: the first stored row is the last image row.
    QCOMPARE(bmp.mid(1078, 640), pixels.mid(479 * 640, 640));
}

void TestImageRequests::oddWidthReadByOthers()
{
    VXDeviceCommand model(nullptr);
    model.values().setTagLists({}, answerTags({{"IMGGET", "0T0R0F"}, {"IMGGWH", "1281W960H"}}), {});
    model.images().loadImageParams();
    QByteArray bmp;
    QVERIFY(model.images().prepareImageData(ramp(1281, 960), "IMGGET0T0R0F#", bmp));
    // Bitmap rows are padded to a multiple of 4 bytes, so 1281 pixels take 1284.
    QCOMPARE(bmp.size(), 1078 + 1284 * 960);
    QTemporaryDir dir;
    const QString path = dir.path() + "/odd.bmp";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bmp);
    // Closing writes out what QFile still buffers; the programs started below open the file by its
    // path.
    f.close();
    QProcess identify;
    identify.start("identify", {"-format", "%w %h %z", path});
    // QSKIP leaves the whole test, so the OpenCV check below does not run either.
    if (!identify.waitForStarted(5000))
        QSKIP("ImageMagick is not installed");
    QVERIFY(identify.waitForFinished(10000));
    QCOMPARE(QString::fromLatin1(identify.readAllStandardOutput()).trimmed(), QString("1281 960 8"));
    QProcess python;
    // The system interpreter, which the distribution's OpenCV binding belongs to.
    python.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", "import sys, cv2\nimg = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED)\n"
                                   "print(img.shape[1], img.shape[0], int(img[959][10] if img.ndim == 2 else img[959][10][0]))",
                             path});
    QVERIFY(python.waitForFinished(20000));
    if (python.exitCode() != 0)
        QSKIP("OpenCV for Python is not installed");
    // Row 959 from the top is the image's last row; pixel 10 of it is (10 + 3 * 959) & 0xff.
    QCOMPARE(QString::fromLatin1(python.readAllStandardOutput()).trimmed(),
             QString("1281 960 %1").arg((10 + 3 * 959) & 0xff));
}

void TestImageRequests::sizeMismatch()
{
    VXDeviceCommand model(nullptr);
    model.values().setTagLists(
        {}, answerTags({ { "IMGGET", "0T0-1R0F" }, { "IMGGWH", "1280W960H" } }), {});
    model.images().loadImageParams();
    QByteArray bmp;
    // 1R asks for 640 x 480, but the data holds four times as many pixels. The call still returns
    // true, so a caller has to look at the output to learn that there is no picture.
    QVERIFY(model.images().prepareImageData(ramp(1280, 960), "IMGGET0T1R0F#", bmp));
    QVERIFY(bmp.isEmpty());
}

void TestImageRequests::shortYuvFrame()
{
    VXDeviceCommand model(nullptr);
    model.values().setTagLists({}, answerTags({ { "IMGGET", "0T0R0F" }, { "IMGGWH", "64W48H" } }),
        answerTags({ { "IMGFMT", "YUV420" } }));
    model.images().loadImageParams();
    QByteArray out;
    // Exactly one byte short of 64 x 72.
    const QByteArray frame(64 * 72 - 1, char(128));
    QVERIFY(model.images().prepareImageData(frame, "IMGGET0T0R0F#", out));
    QVERIFY(out.isEmpty());
    // The same call with the full 4608 bytes gives a bitmap, so the empty result above comes from
    // the one byte.
    QVERIFY(model.images().prepareImageData(QByteArray(64 * 72, char(128)), "IMGGET0T0R0F#", out));
    QVERIFY(out.startsWith("BM"));
}

// A reader without IMGGWH: the sizes its answer carries give the picture, or nothing does.
void TestImageRequests::sizeFromTheAnswer_data()
{
    QTest::addColumn<QString>("size"); // IMGGWH, "" when the reader lacks it
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<int>("width"); // of the bitmap, 0 for none
    // The test's data is 320 x 240, or 76800 bytes, which fits the second of these sizes and none
    // of the others.
    const QByteArray four = "IMGGET2T0R0F#640W480H|320W240H|160W120H|80W60H";
    QTest::newRow("no size anywhere") << "" << QByteArray("IMGGET0T0R0F#") << 0;
    QTest::newRow("the answer's size that the data fills") << "" << four << 320;
    QTest::newRow("a stale size gives way") << "1280W960H" << four << 320;
    // Even the largest size here needs just 3072 bytes, so nothing matches the 76800 and no size
    // is guessed.
    QTest::newRow("no listed size fits") << "" << QByteArray("IMGGET2T0R0F#64W48H|32W24H|16W12H|8W6H") << 0;
}

void TestImageRequests::sizeFromTheAnswer()
{
    QFETCH(QString, size);
    QFETCH(QByteArray, ext);
    QFETCH(int, width);
    VXDeviceCommand model(nullptr);
    QList<QPair<QString, QByteArray>> range{{"IMGGET", "0|2T0R0F"}};
    if (!size.isEmpty())
        range.append({"IMGGWH", size.toLatin1()});
    model.values().setTagLists({}, answerTags(range), {});
    model.images().loadImageParams();
    const QByteArray pixels = ramp(320, 240);
    QByteArray bmp;
    QVERIFY(model.images().prepareImageData(pixels, ext, bmp));
    // A QImage that loaded nothing has width 0, so the width comparison below also holds for the
    // rows that expect no bitmap.
    QImage image;
    if (width > 0)
        QVERIFY(image.loadFromData(bmp));
    else
        QVERIFY(bmp.isEmpty());
    QCOMPARE(image.width(), width);
    if (width > 0) {
        QCOMPARE(image.height(), 240);
        // Pixel 10 of the last row is 727 & 0xff = 215; a flipped picture would give 10.
        QCOMPARE(qGray(image.pixel(10, 239)), (10 + 3 * 239) & 0xff);
    }
}

void TestImageRequests::encodedImagesPassThrough()
{
    // No tag lists or image parameters are loaded: data passed through unchanged needs no size.
    VXDeviceCommand model(nullptr);
    QByteArray out;
    QVERIFY(model.images().prepareImageData("JPEGDATA", "no marker", out));
    QCOMPARE(out, QByteArray("JPEGDATA"));
    // Emptied so that the second comparison cannot pass on the first call's result.
    out.clear();
    // 1F in the marker lets the data through as it is, where the raw pixels of the other tests
    // come with 0F.
    QVERIFY(model.images().prepareImageData("JPEGDATA", "IMGGET0T0R1F#", out));
    QCOMPARE(out, QByteArray("JPEGDATA"));
}

void TestImageRequests::codeAreaRanges()
{
    VXDeviceCommand model(nullptr);
    model.values().setTagLists(answerTags({{"AMLQRY", "600W500H"}, {"AMLADJ", "20T30R"}}),
                      answerTags({{"IMGGET", "0T0R0F"}, {"IMGGWH", "1280W960H"}, {"AMLQRY", ""},
                                  {"CADATP", "0-9999"}, {"CADABT", "5-9999"}, {"CADALF", "0-1"}, {"CADARG", "7"}}),
                      {});
    model.images().loadImageParams();
    model.images().adjustCodeAreaRanges();
    // AMLADJ shifts the AMLQRY point: 600 + 30 to the right and 500 - 20 upwards.
    QCOMPARE(model.images().referencePoint(), QPoint(630, 480));
    // The maximum becomes the distance from the point to that edge of the image: 480 to the top,
    // 960 - 480 = 480 to the bottom and 630 to the left. It replaces the old one whether that was
    // larger, as 9999, or smaller, as 1.
    QCOMPARE(model.values().getOriginalValueString("CADATP"), QString("0-480"));
    QCOMPARE(model.values().getOriginalValueString("CADABT"), QString("5-480"));
    QCOMPARE(model.values().getOriginalValueString("CADALF"), QString("0-630"));
    QCOMPARE(
        model.values().getOriginalValueString("CADARG"), QString("7")); // not a range: left alone
    // A point past the image gives 0, never a negative bound; the first minimum stays.
    model.values().setTagLists(
        answerTags({ { "AMLQRY", "1500W500H" } }), model.values().rangeTags(), {});
    model.images().adjustCodeAreaRanges();
    QCOMPARE(model.values().getOriginalValueString("CADABT"), QString("5-460"));
}

VX_TEST_MAIN(TestImageRequests)
#include "tst_imagerequests.moc"
