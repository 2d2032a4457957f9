// AI images on the demo image reader, as the user reaches them: home page -> the reader (the
// demo picture and results, AI images announced) -> Quick settings -> the image view's Image
// settings: the Position row is there, On is chosen and OK stored; Get image then asks the
// reader for an AI image and its two codes and two boxes are drawn.
#include "imageviewtest.h"
#include "../common/modalanswers.h"

#include "bcodeeditframe.h"
#include "comboboxex.h"
#include "deviceeditclient.h"
#include "getimagesettingdlg.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "quicksettingswidget.h"

#include <QStackedWidget>

using namespace ivtest;

class TstAiImagePath : public QObject
{
    Q_OBJECT
private slots:
    void positionOnThenGetImage();
};

void TstAiImagePath::positionOnThenGetImage()
{
    registerBarcodeMarks();
    VXSettings *s = VXSettings::instance();
    s->setValue("cmd", "0,0,0,0,0", "IMGGET");
    s->setValue("ai", "0", "IMGGET");
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    // The demo image reader's form: its picture and the sample results.
    QVERIFY(device.fake().control("image " + demoPicture().toUtf8()));
    QVERIFY(device.fake().control("demo-results"));
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    QVERIFY(DeviceFixture::waitFor([&] { return !device.connector() || !device.connector()->isConnected(); }));

    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.homePage()->OnDeviceClicked(device.deviceId(), info);
    main.homePage()->connectToEdit(DeviceEditMode_QuickSettings);
    QVERIFY(DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000));
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    auto *frame = panel ? qobject_cast<BCodeEditFrame *>(panel->currentFrame()) : nullptr;
    QVERIFY(frame);
    BCodeImageView *view = frame->quickPage()->imageView();
    BCodeImageViewPrivate *p = view->privateView();

    bool rowShown = false;
    ModalAnswers answers({[&](QWidget *d) {
        auto *dlg = qobject_cast<GetImageSettingDlg *>(d);
        if (!dlg) {
            d->close();
            return;
        }
        rowShown = !dlg->positionRow()->isHidden();
        dlg->positionCombo()->setCurrentIndex(dlg->positionCombo()->findData("1"));
        dlg->okButton()->click();
    }});
    QAbstractButton *settings = p->toolButton("#IDS_ImageSettings");
    QVERIFY(settings);
    settings->click();
    QCOMPARE(answers.seen, QStringList{"GetImageSettingDlg"});
    QVERIFY(rowShown);
    QCOMPARE(s->value("ai", "IMGGET", "none").toString(), QString("1"));

    device.clearFrames();
    p->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(p->isFetchIdle());
    int asked = 0;
    for (const DeviceFrame &f : device.frames())
        for (const QString &c : f.commands)
            asked += c.startsWith("IMGGLI") ? 1 : 0;
    QCOMPARE(asked, 1);
    QTRY_COMPARE(view->imageWidget()->overlay().resultCount(), 2);
    QCOMPARE(view->imageWidget()->overlay().boxes().size(), 2);
    s->setValue("ai", "0", "IMGGET");
}

VX_BARCODE_TEST_MAIN(TstAiImagePath)
#include "tst_aiimagepath.moc"
