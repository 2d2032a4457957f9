// Screenshot of the barcode image with its decode results and four numbered code areas, as the
// quick-settings image view shows the fake reader's demo picture, into <build>/screenshots.
#include "imageviewtest.h"
#include "vxscreenaudit.h"

#include <QDir>
#include <QFile>

using namespace ivtest;

namespace {
// Four areas, 2 x 2 over the 1280 x 960 picture, as the reader keeps them.
const char *const kFourAreas = "4S0I40L40T620R460B1I660L40T1240R460B2I40L500T620R920B3I660L500T1240R920B";
} // namespace

class TstBCodeImageShots : public QObject
{
    Q_OBJECT
private slots:
    void resultsAndAreas();
    void toolBarKeepsPictureClear_data();
    void toolBarKeepsPictureClear();
};

void TstBCodeImageShots::resultsAndAreas()
{
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8(), "set CADENA * 3", QByteArray("set CADMRI * ") + kFourAreas},
                      QSize(1100, 800)));
    rig.p()->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(rig.p()->isFetchIdle());
    BCodeImageWidget *w = rig.view->imageWidget();
    const QPixmap picture = w->pixmap();
    QCOMPARE(picture.size(), QSize(1280, 960));
    // The reader's kind-5 decode result for the demo picture: its QR code and its Code 128.
    QFile results(sourcePath("data/samples/barcode-results/imgtgt-5.txt"));
    QVERIFY(results.open(QIODevice::ReadOnly));
    rig.p()->showImageEx(picture, QByteArray("IMGTGT5T0R0F#") + results.readAll().trimmed());
    QCOMPARE(w->overlay().resultCount(), 2);
    // The reader pads its list to the limit with empty areas; four are real.
    int real = 0;
    for (const QRect &r : w->roiRects())
        real += r.width() > 1 ? 1 : 0;
    QCOMPARE(real, 4);
    QTest::qWait(100);
    QVERIFY(vxtest::auditScreen(w));
    const QImage shot = w->grab().toImage();
    QVERIFY(shot.save(shotPath("bcode-image-results.png")));
    // The outline of the Code 128 is drawn where its top edge lies on screen.
    const QPoint edge = w->view()->mapFromScene(w->item()->mapToScene(QPointF(900, 362))) + w->view()->pos();
    const QColor c = shot.pixelColor(edge);
    QVERIFY2(c.green() > 150 && c.red() < 120, qPrintable(c.name()));
}

void TstBCodeImageShots::toolBarKeepsPictureClear_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("shot");
    // The image view's share of the barcode frame on the two screens, and a wide view where
    // the picture's width decides the fit.
    QTest::newRow("1366x768") << QSize(860, 560) << "bcode-image-toolbar-1366.png";
    QTest::newRow("1600x1000") << QSize(1100, 780) << "bcode-image-toolbar-1600.png";
    QTest::newRow("wide") << QSize(1300, 560) << QString();
}

void TstBCodeImageShots::toolBarKeepsPictureClear()
{
    QFETCH(QSize, size);
    QFETCH(QString, shot);
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8(), "set CADENA * 3", QByteArray("set CADMRI * ") + kFourAreas}, size));
    rig.p()->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(rig.p()->isFetchIdle());
    BCodeImageWidget *w = rig.view->imageWidget();
    QCOMPARE(w->pixmap().size(), QSize(1280, 960));
    auto *bar = rig.p()->findChild<QWidget *>(QStringLiteral("toolFrame"));
    QVERIFY(bar && bar->isVisible());
    // Picture and areas as the screen shows them, in the coordinates of the bar's parent.
    auto onScreen = [&](const QRectF &itemRect) {
        const QRect inView = w->view()->mapFromScene(w->item()->mapToScene(itemRect)).boundingRect();
        return QRect(w->view()->viewport()->mapTo(rig.p(), inView.topLeft()), inView.size());
    };
    const QRect picture = onScreen(w->item()->boundingRect());
    // The code-area tip floats at the bottom right in area mode 3: the picture keeps clear of it too.
    auto *tip = rig.p()->findChild<QWidget *>(QStringLiteral("codeAreaTip"));
    QVERIFY(tip && tip->isVisible());
    QVERIFY2(!picture.intersects(bar->geometry()),
             qPrintable(QString("picture top %1, bar bottom %2").arg(picture.top()).arg(bar->geometry().bottom())));
    QVERIFY(rig.p()->rect().contains(picture));
    QVERIFY(!picture.intersects(tip->geometry()));
    int areas = 0;
    for (const QRect &r : w->roiRects()) {
        if (r.width() <= 1)
            continue;
        ++areas;
        QVERIFY(!onScreen(r).intersects(bar->geometry()));
        QVERIFY(!onScreen(r).intersects(tip->geometry()));
    }
    QCOMPARE(areas, 4);
    // The picture still uses the room it has: it touches the sides or the bottom margin.
    QVERIFY(picture.width() >= rig.p()->width() - 20 || picture.bottom() >= tip->geometry().top() - 20);
    // Back to fit after a zoom keeps the band clear too.
    w->zoom(1);
    w->zoom(3);
    QVERIFY(!onScreen(w->item()->boundingRect()).intersects(bar->geometry()));
    if (!shot.isEmpty()) {
        QTest::qWait(100);
        QVERIFY(vxtest::shootScreen(rig.view.get(), shot));
    }
    // Closing the tip gives its band back to the picture (one pixel of rounding aside).
    const int before = onScreen(w->item()->boundingRect()).height();
    for (QAbstractButton *b : tip->findChildren<QAbstractButton *>())
        b->click();
    QVERIFY(tip->isHidden());
    QCOMPARE(w->bottomInset(), 0);
    QVERIFY2(onScreen(w->item()->boundingRect()).height() >= before - 1, qPrintable(QString("%1 -> %2").arg(before).arg(onScreen(w->item()->boundingRect()).height())));
}

VX_BARCODE_TEST_MAIN(TstBCodeImageShots)
#include "tst_bcodeimageshots.moc"
