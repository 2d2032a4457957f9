// Device images in the view: the scale rates, the pixel format, the ROI switch of the
// extension header, the get-image request (one at a time, the picture as the reader sent it,
// a page closed while it runs) and the decode-image request behind "autoSaveImage".
#include "imageviewtest.h"
#include "vxdeviceimages.h"
#include "vxdevicequeue.h"

#include <QApplication>
#include <QSignalSpy>

using namespace ivtest;

namespace {
double rateW() { return qApp->property("penWidthRate").toDouble(); }
double rateH() { return qApp->property("penHeighRate").toDouble(); }
} // namespace

class TstImageData : public QObject
{
    Q_OBJECT
private slots:
    void scaleRates_data();
    void scaleRates();
    void pixelFormat_data();
    void pixelFormat();
    void roiSwitchByExtensionHeader_data();
    void roiSwitchByExtensionHeader();
    void getImageShowsThePictureOnceAtATime();
    void closingDuringAFetchIsSafe();
    void failedFetchShowsNothingAndFreesTheRequest();
    void decodeImageOnlyWithAutoSave();
};

void TstImageData::scaleRates_data()
{
    QTest::addColumn<QByteArray>("deviceSize"); // "-" for none
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<double>("rw");
    QTest::addColumn<double>("rh");
    QTest::newRow("half") << QByteArray("1280W960H") << QSize(640, 480) << 0.5 << 0.5;
    QTest::newRow("same size: exactly 1") << QByteArray("1280W960H") << QSize(1280, 960) << 1.0 << 1.0;
    QTest::newRow("0.3") << QByteArray("1280W960H") << QSize(384, 288) << 0.3 << 0.3;
    // No usable size from the reader: 1.0, never infinity.
    QTest::newRow("device size 0") << QByteArray("-") << QSize(640, 480) << 1.0 << 1.0;
    QTest::newRow("height missing") << QByteArray("1280W") << QSize(640, 480) << 0.5 << 1.0;
}

void TstImageData::scaleRates()
{
    QFETCH(QByteArray, deviceSize);
    QFETCH(QSize, shown);
    QFETCH(double, rw);
    QFETCH(double, rh);
    ViewRig rig;
    QVERIFY(rig.start({"set IMGGWH ^ " + deviceSize}));
    rig.p()->showImageEx(greyPixmap(shown.width(), shown.height(), 100), QByteArray());
    QCOMPARE(rateW(), rw);
    QCOMPARE(rateH(), rh);
}

void TstImageData::pixelFormat_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<int>("format");
    const auto row = [](const char *name, const QByteArray &value, int f) { QTest::newRow(name) << value.toHex() << f; };
    row("empty", "", 0);
    row("MONO", "MONO", 0);
    row("0", "0", 0);
    row("YUV420", "YUV420", 1);
    row("1", "1", 1);
    row("' 1 ' by number", " 1 ", 1);
    row("lower-case yuv420", "yuv420", 0);
    row("other number", "3", 3);
    row("not a number", "GRAY", 0);
}

void TstImageData::pixelFormat()
{
    QFETCH(QByteArray, hex);
    QFETCH(int, format);
    ViewRig rig;
    QVERIFY(rig.start({hex.isEmpty() ? QByteArray("set IMGFMT * -") : "sethex IMGFMT * " + hex}));
    QCOMPARE(rig.p()->imageFormat(), format);
}

void TstImageData::roiSwitchByExtensionHeader_data()
{
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("IMGBGT, F 0: off") << QByteArray("IMGBGT0F#1280W960H") << true << false;
    QTest::newRow("IMGGET, F 0: on") << QByteArray("IMGGET0T0R0F#") << false << true;
    QTest::newRow("F 1: unchanged") << QByteArray("IMGGET0T0R1F#") << false << false;
    QTest::newRow("no #: unchanged") << QByteArray("IMGGET0T0R0F") << false << false;
}

void TstImageData::roiSwitchByExtensionHeader()
{
    QFETCH(QByteArray, ext);
    QFETCH(bool, before);
    QFETCH(bool, after);
    ViewRig rig;
    QVERIFY(rig.start());
    rig.view->imageWidget()->setROIEditable(before);
    rig.p()->appendImageEx(greyPixmap(64, 48, 100), QByteArray("img"), ext);
    QCOMPARE(rig.view->imageWidget()->isROIEditable(), after);
    QCOMPARE(rig.view->imageWidget()->pixmap().size(), QSize(64, 48));
}

void TstImageData::getImageShowsThePictureOnceAtATime()
{
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8()}));
    QVERIFY(rig.device.script("IMGGET", {"delay:300"}));
    rig.device.clearFrames();
    ToolButtonEx *get = rig.p()->toolButton("#IDS_GetImage");
    get->click();
    QVERIFY(!rig.p()->isFetchIdle());
    get->click(); // while the first runs: nothing more
    QTRY_VERIFY(rig.p()->isFetchIdle());
    QTest::qWait(200);
    QCOMPARE(rig.requests("IMGGET"), 1);
    const QImage shown = rig.view->imageWidget()->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(1280, 960));
    // The picture's marker pixel, where the picture has it: not flipped, not scaled.
    QCOMPARE(qGray(shown.pixel(3, 2)), 7);
    QCOMPARE(qGray(shown.pixel(4, 2)), 230);
    QCOMPARE(rateW(), 1.0);
    QCOMPARE(rateH(), 1.0);
    // The reader's code area comes back over the picture.
    QCOMPARE(rig.view->imageWidget()->roiRects().size(), 1);
}

void TstImageData::closingDuringAFetchIsSafe()
{
    ViewRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.device.script("IMGGET", {"delay:500"}));
    rig.p()->toolButton("#IDS_GetImage")->click();
    rig.view.reset(); // the page goes while the command thread waits for the reader
    QTRY_VERIFY(rig.requests("IMGGET") >= 1);
    QTRY_VERIFY(!rig.cmd()->images().isImageRequestRunning());
    // The job has finished into its own state; the command model still works.
    rig.device.clearFrames();
    QVERIFY(rig.cmd());
    rig.cmd()->queue().queueCmds("SCNTRG", "1", '@', 0, VXRequestHandler());
    QTRY_COMPARE(rig.requests("SCNTRG"), 1);
}

void TstImageData::failedFetchShowsNothingAndFreesTheRequest()
{
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8()}));
    QVERIFY(rig.device.script("IMGGET", {"nak"})); // refused: no picture in the answer
    rig.p()->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(rig.p()->isFetchIdle());
    // Still the black placeholder: a failed answer is not shown.
    QCOMPARE(qGray(rig.view->imageWidget()->pixmap().toImage().pixel(3, 2)), 0);
    // The request is free again: the next press fetches.
    rig.device.clearFrames();
    rig.p()->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(rig.p()->isFetchIdle());
    QTRY_COMPARE(qGray(rig.view->imageWidget()->pixmap().toImage().pixel(3, 2)), 7);
}

void TstImageData::decodeImageOnlyWithAutoSave()
{
    ViewRig rig;
    QVERIFY(rig.start());
    VXSettings::publishLocalSetting("autoSaveImage", "0");
    rig.device.clearFrames();
    rig.view->fetchDecodeImage();
    QTest::qWait(300);
    QCOMPARE(rig.requests("IMGTGT"), 0);
    QVERIFY(rig.p()->isFetchIdle());
    VXSettings::publishLocalSetting("autoSaveImage", "1");
    rig.view->fetchDecodeImage();
    QTRY_COMPARE(rig.requests("IMGTGT"), 1);
    QTRY_VERIFY(rig.p()->isFetchIdle());
    VXSettings::publishLocalSetting("autoSaveImage", "0");
}

VX_BARCODE_TEST_MAIN(TstImageData)
#include "tst_imagedata.moc"
