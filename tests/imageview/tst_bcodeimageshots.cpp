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

VX_BARCODE_TEST_MAIN(TstBCodeImageShots)
#include "tst_bcodeimageshots.moc"
