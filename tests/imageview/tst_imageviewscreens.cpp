// Screenshots of the image view with the reader's picture, its code area, the decode results
// of the last image, the wall of three pictures and the toolbar, and of the image settings
// dialog, into <build>/screenshots.
#include "imageviewtest.h"
#include "vxscreenaudit.h"

#include "bcodemarkkit.h"
#include "comboboxex.h"
#include "getimagesettingdlg.h"

#include <QBuffer>
#include <QDir>

using namespace ivtest;

namespace {
// The reader's decode text for the demo picture: the QR code and the Code 128 with corners.
const char *const kScreenResults = "2N0C0X0D0A0Q0M0S0P4L5152G164W324H|415W324H|164W575H|415W575H"
                             "0C0X0D0A0Q0M0S0P4L3132G670W362H|1137W362H|670W650H|1137W650H";
} // namespace

class TstImageViewScreens : public QObject
{
    Q_OBJECT
private slots:
    void imageView();
    void imageSettings();
};

void TstImageViewScreens::imageView()
{
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8()}, QSize(1100, 760)));
    for (int i = 0; i < 2; ++i) {
        rig.p()->toolButton("#IDS_GetImage")->click();
        QTRY_VERIFY(rig.p()->isFetchIdle());
    }
    // The image of the last decode with its results, as the reader's result text carries
    // them: shown and filed as the third picture of the wall.
    const QPixmap picture = rig.view->imageWidget()->pixmap();
    QCOMPARE(picture.size(), QSize(1280, 960));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "BMP"));
    rig.p()->appendImageEx(picture, bytes, QByteArray("IMGTGT5T0R0F#") + kScreenResults);
    BCodeImageWall *wall = rig.view->imageWall();
    QCOMPARE(wall->count(), 3);
    QCOMPARE(wall->items().first()->slot(), 3);
    QVERIFY(wall->items().first()->isChecked());
    QCOMPARE(wall->entries().first()->overlay->resultCount(), 2);
    const QVector<VXMarkBase *> marks = rig.view->imageWidget()->item()->markKit()->marks();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first()->metaObject()->className(), "VXMarkDataStream");
    QCOMPARE(rig.view->imageWidget()->overlay().resultCount(), 2);
    QCOMPARE(rig.view->imageWidget()->overlay().code(1).points[1], QPoint(1137, 362));
    QCOMPARE(rig.view->imageWidget()->roiRects().size(), 1);
    QTest::qWait(100);
    QVERIFY(vxtest::auditScreen(rig.view.get()));
    const QImage shot = rig.view->grab().toImage();
    QVERIFY(shot.save(shotPath("imageview.png")));
    QCOMPARE(shot.size(), QSize(1100, 760));
}

void TstImageViewScreens::imageSettings()
{
    ViewRig rig;
    QVERIFY(rig.start());
    GetImageSettingDlg dlg(rig.cmd());
    dlg.init();
    dlg.typeCombo()->setCurrentIndex(dlg.typeCombo()->findData("3"));
    dlg.formatCombo()->setCurrentIndex(dlg.formatCombo()->findData("2"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::qWait(50);
    QVERIFY(vxtest::shootScreen(&dlg, "imagesettings"));
    dlg.reject();
    QVERIFY(!dlg.isVisible());
}

VX_BARCODE_TEST_MAIN(TstImageViewScreens)
#include "tst_imageviewscreens.moc"
