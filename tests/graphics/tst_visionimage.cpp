// The vision image item behind the widget: fitting, the zoom modes, the wheel, panning, and
// the colour read-out over pictures that ImageMagick draws.

#include "visionmarkkit.h"
#include "visiontest.h"
#include "vxconfig.h"
#include "vxmarkcreator.h"
#include "vxscreenaudit.h"
#include "vxvisionmarks.h"
#include "vxtestregistry.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace visiontest;

namespace {

// Waits for the program to finish. A program that can't be started or that crashes gives a
// negative result, so it counts as a failure just like a non-zero exit code.
bool magick(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("convert"), args) == 0;
}

// Scales are products of factors such as 1.1 and 0.9, which doubles can't hold exactly, so they
// are compared with a tolerance.
bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

} // namespace

// Each test builds its own widget, so zoom and pan don't carry over from one to the next. Only the
// temporary directory and the two drawn pictures are shared.
class TestVisionImage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Paths of the pictures drawn in initTestCase() and read by hoverColour(). They lie in the
    // temporary directory, which is deleted with this object.
    QString m_gray, m_rgb;

    // The studio's settings and mark types, as the run view has them.
    void useStudioMarks()
    {
        // The directory override and the environment variable are both set before init(), so they
        // are in place for whatever it looks up.
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        qputenv("VX_DATA_PATH", m_dir.path().toUtf8());
        VXConfig::instance()->init();
        VXMarkCreator::registerDefaultMarks();
        registerVisionMarks();
    }

private slots:
    void initTestCase()
    {
        m_gray = m_dir.filePath("gray.png");
        m_rgb = m_dir.filePath("rgb.png");
        // One bright point on an even ground lets a colour read one pixel off be noticed. If
        // drawing fails here, QtTest doesn't run the tests that depend on it.
        QVERIFY(magick({"-size", "64x48", "xc:gray(77)", "-fill", "gray(200)", "-draw", "point 5,5", "-colorspace",
                        "Gray", "-depth", "8", m_gray}));
        QVERIFY(magick({"-size", "64x48", "xc:rgb(10,20,30)", "-fill", "rgb(200,100,50)", "-draw", "point 5,5",
                        "-depth", "8", m_rgb}));
    }

    void fitZoomModes()
    {
        VisionImageWidget w;
        w.resize(800, 600);
        w.show();
        // The fit depends on the size of the view, so the window has to be on screen before a
        // picture is set.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy scales(&w, &VisionImageWidget::scaleChanged);
        QImage picture(1600, 1200, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        w.setImage(picture);
        VisionGraphicsItem *item = w.item();
        // 800 / 1600 and 600 / 1200 both give 0.5. The scaled picture is 800 x 600, and half of
        // that to the left and up puts its centre on the scene's origin.
        QCOMPARE(item->currentScale(), 0.5);
        QCOMPARE(item->fitScale(), 0.5);
        QCOMPARE(item->pos(), QPointF(-400, -300));
        QVERIFY(!scales.isEmpty());
        QCOMPARE(scales.last().first().toDouble(), 0.5);

        // In then out: 0.99 of the scale, the centre where it was.
        w.zoom(1);
        // One step in multiplies by 1.1 and one step out by 0.9, so the pair doesn't cancel: 0.5
        // becomes 0.55 and then 0.495.
        w.zoom(2);
        QVERIFY(near(item->currentScale(), 0.5 * 0.99));
        QVERIFY(near(item->scale(), 0.495));
        const QPointF centre = item->mapToScene(QPointF(800, 600));
        QVERIFY(std::abs(centre.x()) < 1e-6 && std::abs(centre.y()) < 1e-6);

        w.zoom(4);
        // Mode 4 shows the picture at its own size, again centred: half of 1600 x 1200 gives the
        // offset below.
        QCOMPARE(item->currentScale(), 1.0);
        QCOMPARE(item->pos(), QPointF(-800, -600));
        const QPointF before = item->pos();
        w.zoom(7); // not a mode: the scale again, nothing moves
        QCOMPARE(item->currentScale(), 1.0);
        QCOMPARE(item->pos(), before);
        w.zoom(0);
        QCOMPARE(item->currentScale(), 0.5);
        QCOMPARE(item->pos(), QPointF(-400, -300));

        // A picture of the same size keeps the user's zoom and pan; another size is fitted.
        w.zoom(1);
        item->moveBy(13, 7);
        const QPointF kept = item->pos();
        w.setImage(picture);
        // The one step in from 0.5 is still there, so setting the picture again did not refit it.
        QVERIFY(near(item->currentScale(), 0.55));
        QCOMPARE(item->pos(), kept);
        QImage smaller(400, 150, QImage::Format_RGB32);
        smaller.fill(Qt::gray);
        w.setImage(smaller);
        // The width allows 800 / 400 = 2 and the height 600 / 150 = 4. The smaller one wins, so
        // the whole picture stays visible.
        QCOMPARE(item->currentScale(), 2.0);
        QCOMPARE(item->pos(), QPointF(-400, -150));

        // No picture: the fit scale stays, the item goes to the origin.
        w.clearImage();
        QCOMPARE(item->fitScale(), 2.0);
        QCOMPARE(item->pos(), QPointF(0, 0));
        QVERIFY(item->boundingRect().isEmpty());
    }

    void wheelAndPan()
    {
        VisionImageWidget w;
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        w.setImage(picture);
        VisionGraphicsItem *item = w.item();
        QCOMPARE(item->currentScale(), 2.0);

        // The point under the pointer stays under it.
        const QPointF p(100, 80);
        const QPointF scenePoint = item->mapToScene(p);
        wheel(&w, p, 120);
        QVERIFY(near(item->currentScale(), 2.2));
        QVERIFY(QLineF(item->mapToScene(p), scenePoint).length() < 1e-6);
        wheel(&w, p, -120);
        // A notch up and a notch down end at 1.98, not at the starting scale of 2.
        QVERIFY(near(item->currentScale(), 2.2 * 0.9));
        QVERIFY(QLineF(item->mapToScene(p), scenePoint).length() < 1e-6);

        // Brings the scale to the upper limit. At 1.1 a step, 34 steps lead from 1.98 to about
        // 50.6.
        while (item->currentScale() < 50)
            item->zoom(VisionGraphicsItem::ZoomIn, false);
        const double top = item->currentScale();
        // From 50 upwards the wheel no longer enlarges, but the notch back below must still work.
        wheel(&w, QPointF(1, 1), 120);
        QCOMPARE(item->currentScale(), top);
        wheel(&w, QPointF(1, 1), -120);
        QVERIFY(near(item->currentScale(), top * 0.9));

        // A drag without a region to edit pans the picture; the press reports its point.
        w.zoom(0);
        QSignalSpy clicks(&w, &VisionImageWidget::mouseClickEvent);
        const QPointF start = item->pos();
        // Both ends are converted before the drag starts, while the picture hasn't moved yet. At
        // the fit scale of 2, the 50 x 20 picture pixels between them become a pan of 100 x 40.
        dragViewport(&w, toViewport(&w, QPointF(100, 100)), toViewport(&w, QPointF(150, 120)));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(QLineF(clicks.first().first().toPointF(), QPointF(100, 100)).length() < 1);
        // The tolerance leaves room for mouse positions being rounded to whole pixels.
        QVERIFY2(QLineF(item->pos() - start, QPointF(100, 40)).length() < 2.5, qPrintable(QString("%1 %2").arg(item->pos().x() - start.x()).arg(item->pos().y() - start.y())));
        QVERIFY(!item->isPanning());
    }

    void hoverColour_data()
    {
        QTest::addColumn<bool>("gray");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QPointF>("reported");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("gray pixel") << true << QPointF(5, 5) << QPointF(5, 5) << QColor(200, 200, 200);
        QTest::newRow("gray ground") << true << QPointF(30, 20.4) << QPointF(30, 20) << QColor(77, 77, 77);
        // The position is rounded before the pixel is looked up: 63.7 becomes 64, one past the
        // last column, 63. There is no pixel there, so black is reported.
        QTest::newRow("gray far edge") << true << QPointF(63.7, 10) << QPointF(64, 10) << QColor(Qt::black);
        QTest::newRow("rgb pixel") << false << QPointF(5, 5) << QPointF(5, 5) << QColor(200, 100, 50);
        QTest::newRow("rgb ground") << false << QPointF(40, 3) << QPointF(40, 3) << QColor(10, 20, 30);
        QTest::newRow("rgb bottom edge") << false << QPointF(2, 47.6) << QPointF(2, 48) << QColor(Qt::black);
    }
    void hoverColour()
    {
        QFETCH(bool, gray);
        QFETCH(QPointF, at);
        QFETCH(QPointF, reported);
        QFETCH(QColor, colour);
        VisionImageWidget w;
        // Ten times the picture's size, so one screen pixel is about a tenth of a picture pixel
        // and fractions such as 20.4 can be aimed at.
        w.resize(640, 480);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QFile f(gray ? m_gray : m_rgb);
        QVERIFY(f.open(QIODevice::ReadOnly));
        w.setImageData(f.readAll());
        QCOMPARE(w.item()->boundingRect().size(), QSizeF(64, 48));
        QSignalSpy hovers(&w, &VisionImageWidget::hoverMoveEvent);
        hover(&w, at);
        QVERIFY(!hovers.isEmpty());
        // Looks at the last signal, as earlier mouse movement may have sent others.
        QCOMPARE(hovers.last().at(0).toPointF(), reported);
        QCOMPARE(hovers.last().at(1).value<QColor>(), colour);
        // Far beyond the picture: clamped to its size, black.
        QCOMPARE(w.item()->colorAt(QPointF(500, 500)), QColor(Qt::black));
    }

    // Every mark type of the sample result over the sample picture, with the OK badge.
    void screenshot()
    {
        // The mark types are registered before the result is parsed and drawn.
        useStudioMarks();
        VisionImageWidget w;
        w.setObjectName("vision_image");
        w.resize(960, 720);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QFile result(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/result.json"));
        QVERIFY(result.open(QIODevice::ReadOnly));
        VXMarkInfoMap marks;
        VisionMarkKit::parseResultElements(result.readAll(), marks);
        // The badge is added by hand under a key of its own, next to the parsed marks. Here its
        // value is "1"; the crowded picture uses "0".
        marks.insert("9999", {VXMarkInfo{"judgment", "judgment", "1", true}});
        // A set, so a type that occurs several times counts once.
        QSet<QString> types;
        for (const QVector<VXMarkInfo> &list : qAsConst(marks))
            for (const VXMarkInfo &info : list)
                types << info.type;
        QCOMPARE(types.size(), 9); // every vision mark type
        w.setImage(QImage(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/picture.png")), marks);
        QCoreApplication::processEvents();
        const QImage shot = w.grab().toImage();
        // The point is converted twice, from picture to viewport and from there to the widget,
        // because the grabbed image covers the whole widget.
        QVERIFY(shot.pixelColor(w.view()->mapTo(&w, toViewport(&w, QPointF(170, 20)))).green() > 120); // badge
        QVERIFY(vxtest::shootScreen(&w, "vision_image"));
    }

    // A crowded result at the camera's 640 x 480: rectangles side by side, a text in the
    // badge's corner, points and a text inside a rectangle, labels at the edges, all apart.
    void crowdedScreenshot()
    {
        useStudioMarks();
        VisionImageWidget w;
        w.setObjectName("vision_image");
        w.resize(642, 482); // the picture and the view's frame
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The coordinates are pixels of the 640 x 480 picture. The first two rectangles are only
        // 10 pixels apart, and the point "low" is 4 pixels above the bottom edge, so the labels
        // have to compete for room.
        const QByteArray result = R"({"position":[{"elements":[
            {"type":"rect","id":"left_roi","points":[[100,200],[160,230]],"style":{"color":"#00c0ff"}},
            {"type":"rect","id":"right_roi","points":[[170,200],[260,230]],"style":{"color":"#00c0ff"}},
            {"type":"rect","id":"inspection area","points":[[300,100],[600,200]],"style":{"color":"#ff8000"}},
            {"type":"text","id":"count 12","points":[[310,140]],"style":{"color":"#ffffff"}},
            {"type":"text","id":"lot 7","points":[[20,60]],"style":{"color":"#ffffff"}},
            {"type":"circle","id":"hole","points":[[90,90]],"radius":20,"style":{"color":"#00ff00"}},
            {"type":"point","id":"pin","points":[[400,330]],"style":{"color":"red"}},
            {"type":"rect","id":"socket","points":[[390,300],[600,400]],"style":{"color":"#00c0ff"}},
            {"type":"point","id":"edge_label","points":[[600,240]],"style":{"color":"magenta"}},
            {"type":"point","id":"low","points":[[300,476]],"style":{"color":"#ffff00"}}]}]})";
        VXMarkInfoMap marks;
        VisionMarkKit::parseResultElements(result, marks);
        marks.insert("9999", {VXMarkInfo{"judgment", "judgment", "0", true}});
        // Scaled to exactly the size the coordinates above were written for; keeping the aspect
        // ratio could give another one.
        const QImage picture = QImage(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/picture.png"))
                                   .scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(!picture.isNull());
        w.setImage(picture, marks);
        // Polls until the labels are there instead of expecting them right after setImage(). Ten
        // is the number of elements in the JSON; the added judgment isn't among them.
        QTRY_COMPARE(w.item()->markKit()->labelRects().size(), 10);
        const QVector<QRectF> labels = w.item()->markKit()->labelRects();
        // Starting at i + 1 compares each pair once, 45 pairs for ten labels. Rectangles that
        // merely touch at an edge don't count as intersecting.
        for (int i = 0; i < labels.size(); ++i)
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels.at(i).intersects(labels.at(j)), qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));
        QVERIFY(vxtest::shootScreen(&w, "vision_marks_crowded_640"));
    }
};

VX_TEST_MAIN(TestVisionImage)
#include "tst_visionimage.moc"
