// The view's frame and live controls on the fake reader: which toolbar buttons a reader's
// state gives, where the floating parts sit, the placeholder, a new command object, play and
// stop, the trigger, the exposure slider and full screen.
#include "imageviewtest.h"

#include "fullscreenwidget.h"
#include "bcodeimagewall.h"
#include "sliderex.h"
#include "vxdeviceimages.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxsettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

using namespace ivtest;

namespace {
const QString kSave = "#IDS_SaveImage", kAuto = "#IDS_Auto_Save", kActual = "#IDS_ShowImage_Original",
              kFull = "#IDS_ShowImage_Fullscreen", kExit = "#IDS_Exit_Fullscreen", kSettings = "#IDS_ImageSettings",
              kPlay = "#IDS_Play", kStop = "#IDS_Stop", kGet = "#IDS_GetImage", kTrigger = "#IDS_Trigger";
}

class TstImageViewToolbar : public QObject
{
    Q_OBJECT
private slots:
    void toolbarByReaderState_data();
    void toolbarByReaderState();
    void floatingPartsPlacement();
    void placeholderByStoredRatio_data();
    void placeholderByStoredRatio();
    void sameCommandAgainRebuildsWithoutReconnecting();
    void playStopAndTrigger();
    void exposurePanelFollowsMonitorAndExplen();
    void fullScreenHostAndLeavingThroughIt();
};

void TstImageViewToolbar::toolbarByReaderState_data()
{
    QTest::addColumn<QByteArray>("scnmodHex"); // the value in use, hex so blanks survive the control line
    QTest::addColumn<bool>("monitorList");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QStringList>("expected");
    const QByteArray four = QByteArray("4").toHex(), two = QByteArray("2").toHex(), padded = QByteArray(" 4 ").toHex();
    QTest::newRow("scan mode 4: trigger") << four << true << false << false
                                         << QStringList{kSave, kAuto, kActual, kFull, kSettings, kPlay, kGet, kTrigger};
    QTest::newRow("scan mode 2: no trigger") << two << true << false << false
                                            << QStringList{kSave, kAuto, kActual, kFull, kSettings, kPlay, kGet};
    QTest::newRow("' 4 ' is not 4") << padded << true << false << false
                                    << QStringList{kSave, kAuto, kActual, kFull, kSettings, kPlay, kGet};
    QTest::newRow("no SCNMTR range: no play") << four << false << false << false
                                              << QStringList{kSave, kAuto, kActual, kFull, kSettings, kGet, kTrigger};
    QTest::newRow("playing: stop, no save/settings/get") << four << true << true << false
                                                          << QStringList{kAuto, kActual, kFull, kStop, kTrigger};
    QTest::newRow("full screen: exit button") << two << true << false << true
                                              << QStringList{kSave, kAuto, kActual, kExit, kSettings, kPlay, kGet};
}

void TstImageViewToolbar::toolbarByReaderState()
{
    QFETCH(QByteArray, scnmodHex);
    QFETCH(bool, monitorList);
    QFETCH(bool, playing);
    QFETCH(bool, fullScreen);
    QFETCH(QStringList, expected);
    QList<QByteArray> controls{"sethex SCNMOD * " + scnmodHex};
    if (!monitorList)
        controls.append("set SCNMTR ^ -");
    ViewRig rig;
    QVERIFY(rig.start(controls));
    if (playing)
        rig.view->OnSlotBarcodeImageViewMonitor(true, false);
    if (fullScreen) {
        rig.p()->toolButton(kFull)->click();
        QVERIFY(rig.view->fullScreenHost());
    }
    QCOMPARE(rig.strip(), expected);
    QCOMPARE(rig.p()->playButton() != nullptr, monitorList && !playing);
    QCOMPARE(rig.p()->stopButton() != nullptr, monitorList && playing);
    if (fullScreen)
        rig.p()->toolButton(kExit)->click();
}

void TstImageViewToolbar::floatingPartsPlacement()
{
    // Sample reader, scan mode 0: seven buttons in the strip.
    ViewRig rig;
    QVERIFY(rig.start({}, QSize(1000, 700)));
    QWidget *frame = rig.p()->toolFrame();
    QCOMPARE(rig.strip().size(), 8); // with the trigger of scan mode 0
    rig.view->OnSlotBarcodeImageViewMonitor(true, false); // playing: five buttons
    QCOMPARE(rig.strip().size(), 5);
    QCOMPARE(frame->width(), 46 * 5 + 58);
    rig.view->OnSlotBarcodeImageViewMonitor(false, false);
    QVERIFY(rig.device.fake().control("set SCNMOD * 2"));
    QVERIFY(rig.device.resync());
    rig.p()->refreshToolBar(true);
    QCOMPARE(rig.strip().size(), 7);
    QCOMPARE(frame->width(), 380);
    const int w = rig.p()->width();
    QCOMPARE(frame->pos(), QPoint((w - 380) / 2, 10));

    rig.p()->findChild<ToolButtonEx *>("btn_contract")->click();
    QCOMPARE(frame->width(), 50);
    QCOMPARE(frame->pos(), QPoint(w - 1 - 10 - 50, 10));
    QVERIFY(rig.p()->toolBar()->isHidden());
    rig.view->resize(900, 600); // placement follows the size
    QTRY_COMPARE(frame->pos(), QPoint(rig.p()->width() - 1 - 10 - 50, 10));
    rig.p()->findChild<ToolButtonEx *>("btn_expand")->click();
    QCOMPARE(frame->width(), 380);
    QVERIFY(!rig.p()->toolBar()->isHidden());

    // Code-area mode 3 shows the tip at the bottom right until its close button.
    QWidget *tip = rig.p()->codeAreaTip();
    QVERIFY(tip->isHidden());
    rig.cmd()->edits().updateCmdValue("CADENA", "3");
    rig.p()->OnCmdValueChanged({{"CADENA", 3}}, false);
    QVERIFY(tip->isVisible());
    const QRect r = rig.p()->rect();
    QCOMPARE(tip->pos(), QPoint(r.right() - 10 - tip->width(), r.bottom() - 10 - tip->height()));
    tip->findChild<ToolButtonEx *>("btnCloseTip")->click();
    QVERIFY(tip->isHidden());
    rig.view->resize(1000, 700);
    rig.p()->refreshToolBar(true);
    QVERIFY(tip->isHidden());
    // The page places its pop-ups past the wall; a hidden wall takes no room.
    QCOMPARE(rig.view->wallWidth(), 206);
    rig.view->imageWall()->hide();
    QCOMPARE(rig.view->wallWidth(), 0);
}

void TstImageViewToolbar::placeholderByStoredRatio_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSize>("size");
    QTest::newRow("default") << "0,0,0,0,0" << QSize(1280, 960);
    QTest::newRow("ratio 1 halves") << "0,1,0,0,0" << QSize(640, 480);
    QTest::newRow("ratio 2 quarters") << "0,2,0,0,0" << QSize(320, 240);
    QTest::newRow("ratio 3 keeps") << "0,3,0,0,0" << QSize(1280, 960);
    QTest::newRow("one field: no ratio") << "0" << QSize(1280, 960);
}

void TstImageViewToolbar::placeholderByStoredRatio()
{
    QFETCH(QString, stored);
    QFETCH(QSize, size);
    ViewRig rig;
    QVERIFY(rig.start());
    VXSettings::instance()->setValue("cmd", stored, "IMGGET");
    rig.view->loadDeviceImageSettings();
    const QImage shown = rig.view->imageWidget()->pixmap().toImage();
    QCOMPARE(shown.size(), size);
    QCOMPARE(qGray(shown.pixel(size.width() / 2, size.height() / 2)), 0);
    // The sample's code area (CADENA 1, 10..90 %) in shown pixels.
    const QList<QRect> areas = rig.view->imageWidget()->roiRects();
    QCOMPARE(areas.size(), 1);
    const double rate = double(size.width()) / 1280;
    QCOMPARE(areas.first().left(), int(128 * rate));
    QCOMPARE(areas.first().right(), int(1152 * rate));
    QCOMPARE(qApp->property("penWidthRate").toDouble(), rate);
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
}

void TstImageViewToolbar::sameCommandAgainRebuildsWithoutReconnecting()
{
    ViewRig rig;
    QVERIFY(rig.start());
    QPointer<ToolButtonEx> oldGet = rig.p()->toolButton(kGet);
    QVERIFY(oldGet);
    QVERIFY(rig.view->setDeviceCommand(rig.cmd()));
    QVERIFY(rig.p()->toolButton(kGet) != oldGet.data()); // rebuilt
    // Still one connection: one delivered image is shown once.
    // (The widget reports a new size's scale twice, fitted and applied: the wall counts images.)
    QVERIFY(rig.p()->imageWall());
    const int filed = rig.p()->imageWall()->count();
    QImage image(64, 48, QImage::Format_Grayscale8);
    image.fill(90);
    emit rig.cmd()->signal_ImageData(true, QByteArray("bytes"), QByteArray(), image);
    QCOMPARE(rig.p()->imageWall()->count(), filed + 1);
    QCOMPARE(rig.view->imageWidget()->pixmap().size(), QSize(64, 48));
    QVERIFY(!rig.view->setDeviceCommand(QPointer<VXDeviceCommand>()));
    QVERIFY(rig.p()->deviceCommandObject() == rig.cmd());
}

void TstImageViewToolbar::playStopAndTrigger()
{
    ViewRig rig;
    QVERIFY(rig.start());
    QSignalSpy played(rig.view.get(), &BCodeImageView::OnSignalBarcodeImageViewPlay);
    rig.device.clearFrames();
    rig.p()->toolButton(kTrigger)->click();
    QTRY_COMPARE(rig.requests("SCNTRG"), 1);

    VXSettings::instance()->setValue("interval", 100, "IMGGET");
    rig.cmd()->images().loadImageParams();
    rig.device.clearFrames();
    rig.p()->toolButton(kPlay)->click();
    QCOMPARE(played.size(), 1);
    QCOMPARE(played.last().first().toBool(), true);
    QVERIFY(rig.p()->isPlaying());
    // Every answered image asks for the next: at interval 100 three come within a second on
    // a quiet machine; the limit is generous because a loaded one answers more slowly.
    QElapsedTimer streaming;
    streaming.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.requests("IMGGET") >= 3, 10000);
    qDebug("three image requests in %lld ms", streaming.elapsed());
    QVERIFY(!rig.view->imageWidget()->pixmap().isNull());
    rig.p()->toolButton(kStop)->click();
    QCOMPARE(played.last().first().toBool(), false);
    QTRY_VERIFY(rig.p()->isFetchIdle()); // a request on its way lands first
    rig.device.clearFrames();
    QTest::qWait(400);
    QCOMPARE(rig.requests("IMGGET"), 0);
    VXSettings::instance()->setValue("interval", 500, "IMGGET");
}

void TstImageViewToolbar::exposurePanelFollowsMonitorAndExplen()
{
    // Sample: EXPLUM range "1-100", in use 50; EXPLEN 1. A second range joins with "|".
    ViewRig rig;
    QVERIFY(rig.start({"set EXPLUM ^ 5-20|30-90"}));
    SliderEx *slider = rig.p()->exposureSlider();
    QCOMPARE(slider->minimum(), 5);
    QCOMPARE(slider->maximum(), 90);
    QWidget *panel = rig.p()->exposurePanel();
    QVERIFY(panel->isHidden());
    rig.view->OnSlotBarcodeImageViewMonitor(true, false); // live, not monitoring: no panel
    QVERIFY(panel->isHidden());
    rig.view->OnSlotBarcodeImageViewMonitor(true, true);
    QVERIFY(panel->isVisible());
    QCOMPARE(slider->value(), 50);
    QCOMPARE(panel->height(), rig.p()->height() - 60);
    QCOMPARE(panel->x(), rig.p()->rect().right() - panel->width());

    // Moving does not send; the release sends "EXPLUM".
    rig.device.clearFrames();
    slider->setValue(70);
    QTest::qWait(100);
    QCOMPARE(rig.requests("EXPLUM"), 0);
    emit slider->sliderReleased();
    QTRY_COMPARE(rig.device.currentState({"EXPLUM"}).value("EXPLUM").toString(), QString("70"));

    // A device change moves the slider silently while monitoring (after the model has
    // announced the 70 it sent).
    QTRY_COMPARE(rig.cmd()->journal().getEditedValueString("EXPLUM"), QString("70"));
    rig.device.clearFrames();
    rig.p()->OnCmdValueChanged({{"EXPLUM", 33}}, false);
    QCOMPARE(slider->value(), 33);
    QTest::qWait(100);
    QCOMPARE(rig.requests("EXPLUM"), 0);
    rig.p()->OnCmdValueChanged({{"EXPLEN", 0}}, false);
    QVERIFY(panel->isHidden());
    rig.p()->OnCmdValueChanged({{"EXPLEN", 1}}, false);
    QVERIFY(panel->isVisible());
    QCOMPARE(slider->value(), 70); // shown again with the model's value
    // Not monitoring: neither moves.
    rig.view->OnSlotBarcodeImageViewMonitor(false, false);
    QVERIFY(panel->isHidden());
    rig.p()->OnCmdValueChanged({{"EXPLUM", 12}}, false);
    QCOMPARE(slider->value(), 70);

    // EXPLEN 0 on the reader: monitoring keeps the panel hidden until EXPLEN becomes 1.
    rig.cmd()->edits().updateCmdValue("EXPLEN", "0");
    rig.view->OnSlotBarcodeImageViewMonitor(true, true);
    QVERIFY(panel->isHidden());
    rig.p()->OnCmdValueChanged({{"EXPLEN", 1}}, false);
    QVERIFY(panel->isVisible());
}

void TstImageViewToolbar::fullScreenHostAndLeavingThroughIt()
{
    ViewRig rig;
    QVERIFY(rig.start());
    rig.p()->toolButton(kFull)->click();
    FullScreenWidget *host = rig.view->fullScreenHost();
    QVERIFY(host);
    QCOMPARE(rig.p()->parentWidget(), host);
    rig.view->OnFullScreenRequested(true); // a second request makes no second host
    QCOMPARE(rig.view->fullScreenHost(), host);
    QVERIFY(rig.p()->toolButton(kExit));
    // The host's own way out (Escape) brings the view back and switches the buttons.
    emit host->stateChanged(false);
    QVERIFY(!rig.view->fullScreenHost());
    QCOMPARE(rig.p()->parentWidget(), rig.view.get());
    QVERIFY(rig.p()->isVisible());
    QVERIFY(rig.p()->toolButton(kFull));
    QVERIFY(!rig.p()->isFullScreen());
    // Through the toolbar both ways.
    rig.p()->toolButton(kFull)->click();
    QVERIFY(rig.view->fullScreenHost());
    rig.p()->toolButton(kExit)->click();
    QVERIFY(!rig.view->fullScreenHost());
    QCOMPARE(rig.p()->parentWidget(), rig.view.get());
}

VX_BARCODE_TEST_MAIN(TstImageViewToolbar)
#include "tst_imageviewtoolbar.moc"
