// The image view as a user reaches it: home page -> the fake reader -> Quick settings, through
// the main window, with the reader's picture over TCP. Placeholder and code area, get image,
// the wall filing the images and saving one, an edited code area, play and stop, the trigger,
// leaving during a slow image; the offline reader shows no view.
#include "imageviewtest.h"
#include "../common/modalanswers.h"
#include "vxdeviceimages.h"

#include "bcodeeditframe.h"
#include "deviceeditclient.h"
#include "devicelistwidget.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "quicksettingswidget.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QImageReader>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

using namespace ivtest;

class TstImageViewStudio : public QObject
{
    Q_OBJECT
private slots:
    void quickPageDrivesTheReader();
    void wallFilesAndSavesImages();
    void leavingDuringASlowImage();
    void offlineReaderHasNoView();

private:
    BCodeEditFrame *openQuick(MainFrame &main, DeviceFixture &device);
    static int count(DeviceFixture &device, const QString &cmd)
    {
        int n = 0;
        for (const DeviceFrame &f : device.frames())
            n += f.commands.count(cmd);
        return n;
    }
};

BCodeEditFrame *TstImageViewStudio::openQuick(MainFrame &main, DeviceFixture &device)
{
    main.resize(1500, 900);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return nullptr;
    if (!device.connect(DeviceFixture::Tcp) || !device.fake().control("image " + demoPicture().toUtf8()))
        return nullptr;
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    if (!DeviceFixture::waitFor([&] { return !device.connector() || !device.connector()->isConnected(); }))
        return nullptr;
    MainPageClient *home = main.homePage();
    home->OnDeviceClicked(device.deviceId(), info);
    home->connectToEdit(DeviceEditMode_QuickSettings);
    if (!DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000))
        return nullptr;
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    return panel ? qobject_cast<BCodeEditFrame *>(panel->currentFrame()) : nullptr;
}

void TstImageViewStudio::quickPageDrivesTheReader()
{
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
    VXSettings::instance()->setValue("interval", 100, "IMGGET");
    DeviceFixture device;
    MainFrame main;
    BCodeEditFrame *frame = openQuick(main, device);
    QVERIFY(frame);
    QCOMPARE(frame->currentPage(), 0);
    BCodeImageView *view = frame->quickPage()->imageView();
    QVERIFY(!view->isHidden()); // the small offscreen screen folds the view area away; the view is there
    BCodeImageViewPrivate *p = view->privateView();

    // The placeholder of the reader's size, the code area of CADENA 1 (10..90 %).
    const QImage placeholder = view->imageWidget()->pixmap().toImage();
    QCOMPARE(placeholder.size(), QSize(1280, 960));
    QCOMPARE(qGray(placeholder.pixel(640, 480)), 0);
    QCOMPARE(view->imageWidget()->roiRects(), (QList<QRect>{QRect(QPoint(128, 96), QPoint(1152, 864))}));
    QVERIFY(!p->toolFrame()->isHidden());

    // Get image: the reader's picture, unscaled, rates 1.0.
    device.clearFrames();
    p->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(p->isFetchIdle());
    QCOMPARE(count(device, "IMGGET"), 1);
    const QImage picture = view->imageWidget()->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(1280, 960));
    QCOMPARE(qGray(picture.pixel(3, 2)), 7);
    QCOMPARE(qApp->property("penWidthRate").toDouble(), 1.0);
    QCOMPARE(qApp->property("penHeighRate").toDouble(), 1.0);

    // An edited code area reaches the reader as the mode's commands.
    device.clearFrames();
    view->imageWidget()->editRoiForTest(QRect(QPoint(256, 192), QPoint(1023, 767)));
    QTRY_COMPARE(device.currentState({"CADLEF"}).value("CADLEF").toString(), QString("20"));
    QJsonObject s = device.currentState({"CADTOP", "CADBOT", "CADRIG"});
    QCOMPARE(s.value("CADTOP").toString(), QString("20"));
    QCOMPARE(s.value("CADRIG").toString(), QString("80"));
    QCOMPARE(s.value("CADBOT").toString(), QString("80"));

    // Play: one image after another until stop, none after it. How fast they come is the
    // benchmarks' business: a loaded machine is slow.
    device.clearFrames();
    p->toolButton("#IDS_Play")->click();
    QTRY_VERIFY_WITH_TIMEOUT(count(device, "IMGGET") >= 3, 30000);
    p->toolButton("#IDS_Stop")->click();
    // a fetch under way when stop came is let finish
    QVERIFY(p->deviceCommandObject());
    QTRY_VERIFY_WITH_TIMEOUT(!p->deviceCommandObject()->images().isImageRequestRunning(), 20000);
    device.clearFrames();
    QTest::qWait(500);
    QCOMPARE(count(device, "IMGGET"), 0);

    // The software trigger.
    device.clearFrames();
    p->toolButton("#IDS_Trigger")->click();
    QTRY_COMPARE(count(device, "SCNTRG"), 1);

    VXSettings::instance()->setValue("interval", 500, "IMGGET");
    ModalAnswers answers({ModalAnswers::click("btnSave"), ModalAnswers::first(), ModalAnswers::first()});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

void TstImageViewStudio::wallFilesAndSavesImages()
{
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
    DeviceFixture device;
    MainFrame main;
    BCodeEditFrame *frame = openQuick(main, device);
    QVERIFY(frame);
    BCodeImageView *view = frame->quickPage()->imageView();
    BCodeImageViewPrivate *p = view->privateView();
    BCodeImageWall *wall = view->imageWall();
    QVERIFY(wall && !wall->isHidden());
    QCOMPARE(wall->count(), 0);

    // Three images from the reader: the wall holds 03, 02, 01 from the top, 03 checked.
    device.clearFrames();
    for (int i = 0; i < 3; ++i) {
        p->toolButton("#IDS_GetImage")->click();
        QTRY_VERIFY(p->isFetchIdle());
    }
    QCOMPARE(count(device, "IMGGET"), 3);
    QCOMPARE(wall->count(), 3);
    QList<int> slotNumbers;
    for (int i = 0; i < 3; ++i)
        slotNumbers << wall->items().at(i)->slot();
    QCOMPARE(slotNumbers, (QList<int>{3, 2, 1}));
    QCOMPARE(wall->checkedItem(), wall->items().first());

    // The toolbar's save writes the checked picture where the user says.
    QTemporaryDir dir;
    const QString chosen = dir.filePath("reader.png");
    BCodeImageWall::setSaveDialogHook([chosen](const QString &, const QString &, QString *) { return chosen; });
    QSignalSpy done(wall, &BCodeImageWall::saveDone);
    p->toolButton("#IDS_SaveImage")->click();
    BCodeImageWall::setSaveDialogHook({});
    QTRY_COMPARE(done.count(), 1);
    QVERIFY(done.first().at(0).toBool());
    QImageReader reader(chosen);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(1280, 960));
    QCOMPARE(qGray(saved.pixel(3, 2)), 7);
    QCOMPARE(saved, view->imageWidget()->pixmap().toImage().convertToFormat(saved.format()));

    ModalAnswers answers({ModalAnswers::first(), ModalAnswers::first()});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

void TstImageViewStudio::leavingDuringASlowImage()
{
    DeviceFixture device;
    MainFrame main;
    BCodeEditFrame *frame = openQuick(main, device);
    QVERIFY(frame);
    QVERIFY(device.script("IMGGET", {"delay:500"}));
    BCodeImageViewPrivate *p = frame->quickPage()->imageView()->privateView();
    p->toolButton("#IDS_GetImage")->click();
    ModalAnswers answers({ModalAnswers::first(), ModalAnswers::first()});
    frame->toolBarButton("Id_Btn_MainPage")->click(); // the page goes while the reader is slow
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(800); // the job ends into its own state, its completion finds no view
    QVERIFY(main.isVisible());
}

void TstImageViewStudio::offlineReaderHasNoView()
{
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    MainPageClient *home = main.homePage();
    const QString id = QStringLiteral("offLine_VXS-HR20");
    VXDeviceInfoMap info;
    for (WDeviceGroupItem *g : home->deviceList()->allDevicesList()->groups())
        if (WBaseDeviceListItem *row = g->findItem(id, true))
            info = row->deviceInfos();
    if (info.isEmpty())
        QSKIP("no offline VXS-HR20 in the device list");
    home->OnDeviceClicked(id, info);
    home->connectToEdit(DeviceEditMode_QuickSettings);
    QTRY_COMPARE_WITH_TIMEOUT(main.getCurPanelId(), MainFramePanel_DeviceEdit, 20000);
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    auto *frame = panel ? qobject_cast<BCodeEditFrame *>(panel->currentFrame()) : nullptr;
    QVERIFY(frame);
    QVERIFY(frame->quickPage()->imageView()->isHidden());
    ModalAnswers none({});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

VX_BARCODE_TEST_MAIN(TstImageViewStudio)
#include "tst_imageviewstudio.moc"
