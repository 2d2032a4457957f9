/*
 * Checks OCR mode: the smaller sizes, where labels are painted, and the way from a rectangle's
 * context menu to a template record. OcrView shows a real view with a 64 x 48 grey picture;
 * triggering the menu's add action rounds the rectangle to a cut, asks the OCR side for its bytes,
 * prompts for a text, stores the template and signals its uuid. RecordingOcr plays that OCR side
 * and notes what it was asked. Project, language and sizes are set once for the run, while the
 * recorder is renewed before each test.
 */
#include "../common/annotationfixtures.h"
#include "annotationviewerwindow.h"
#include "vxannotationocr.h"
#include "vxannotationproject.h"
#include "vxconfig.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsroirect.h"
#include "vxi18nutil.h"
#include "vximageviewwidget.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include "vxtestregistry.h"

#include <QtTest>

namespace {

const QString kOcr = QStringLiteral("OCR_ANNOTATION");

class OcrProject : public VXAnnotationProject
{
public:
    QString trainType() const override { return kOcr; }
    bool isNewProject() const override { return true; }
};

// The OCR side as a test sees it: the picture's bytes are x + y, the binarised ones their
// low bit; the prompt answers with a fixed text.
class RecordingOcr : public VXAnnotationOcr
{
public:
    // Goes row by row with no padding. QRect's right() and bottom() still belong to the rectangle,
    // so width x height bytes come out. Pixel (10, 21) gives 31 with low bit 1; the largest sum in
    // the 64 x 48 picture is 63 + 47 = 110, which fits a char.
    bool cropPicture(const QString &path, const QRect &r, QByteArray *image, QByteArray *bin) override
    {
        asked << r;
        if (path != havePath)
            return false;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                image->append(char(x + y));
                bin->append(char((x + y) & 1));
            }
        return true;
    }
    void addTemplate(const VXOcrTemplate &item) override { templates << item; }
    // The cut is noted before the answer is looked at, so a cancelled prompt (empty answer, false)
    // still shows up in cuts.
    bool askText(const QImage &cut, QWidget *, QString *text) override
    {
        cuts << cut;
        *text = answer;
        return !answer.isEmpty();
    }
    QString havePath = QStringLiteral("label.png");
    QString answer = QStringLiteral("A1");
    QList<QRect> asked;
    QList<QImage> cuts;
    QList<VXOcrTemplate> templates;
};

struct OcrView
{
    VXImageViewWidget widget;
    VXGraphicsROIKit *kit = widget.item()->roiKit();
    annotest::Mouse mouse{widget.view(), widget.item()};

    OcrView()
    {
        widget.resize(400, 300);
        widget.show();
        QTest::qWaitForWindowExposed(&widget);
        widget.setImagePath("label.png");
        QImage image(64, 48, QImage::Format_Grayscale8);
        image.fill(200);
        widget.setImage(image);
        widget.setNode(kOcr);
        widget.setROIAttributes(QVariantMap{{"roiType", "ROI"}, {"roiShape", "#"}, {"changedId", "zqROI"}});
        // Four screen pixels to a picture pixel, so that the mouse can hit cuts of a few pixels.
        widget.zoom(4);
        QApplication::processEvents();
    }
    // Puts a shape in without the mouse, so that its coordinates can be fractional or lie off the
    // picture.
    VXGraphicsROIRect *place(const QString &text)
    {
        auto *r = new VXGraphicsROIRect(kit);
        r->fromString(widget.item(), text);
        kit->addROI(r);
        return r;
    }
    // Opens the shape menu over pos and triggers "#IDS_Add"; the texts the menu showed.
    QStringList add(const QPointF &pos)
    {
        QStringList seen;
        // The menu keeps sendEvent() below from returning until it is closed, so the timer that
        // works it is started first and fires inside the menu's own event loop. For the same
        // reason the local list it writes to is still alive.
        QTimer::singleShot(50, [&seen] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *add = nullptr;
            for (QAction *a : menu->actions()) {
                seen << a->text();
                if (a->objectName() == QLatin1String("annotation_add"))
                    add = a;
            }
            // Closed before the action is triggered, so that the prompt does not run under an open
            // popup.
            menu->close();
            if (add)
                add->trigger();
        });
        const QPoint p = mouse.at(pos);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, widget.view()->viewport()->mapToGlobal(p));
        QApplication::sendEvent(widget.view()->viewport(), &e);
        return seen;
    }
};

} // namespace

class TestAnnotationOcr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        annotest::useTestFont();
        qputenv("VX_RECORD_TOASTS", "1");
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
        // The order matters: refreshMode() takes the mode from the project installed here, and
        // resetSizes() then sets the pen and handle sizes for that mode.
        VXAnnotationProject::setInstance(&m_project);
        VXGraphicsROIBase::refreshMode();
        VXGraphicsROIBase::resetSizes();
    }

    // Runs before each test and each data row, so one that changed the path or the answer, or took
    // the instance out, does not affect the next.
    void init()
    {
        m_ocr = RecordingOcr();
        VXAnnotationOcr::setInstance(&m_ocr);
        VXNotifier::clearToastCalls();
    }

    void cleanupTestCase()
    {
        VXAnnotationOcr::setInstance(nullptr);
        VXAnnotationProject::setInstance(nullptr);
    }

    void ocrSizes()
    {
        QVERIFY(VXGraphicsROIBase::isOcrMode());
        QCOMPARE(VXGraphicsROIBase::shapePenWidth, 1.5);
        QCOMPARE(VXGraphicsROIBase::handleSize, 3.0);
        QCOMPARE(VXGraphicsROIBase::minResizeSize, 3.0);
        OcrView v;
        // Rectangles drawn here do not turn and carry their start mark.
        v.widget.setROIAttributes(QVariantMap{{"roiType", "ROI"}, {"roiShape", "rect"}, {"changedId", "zqROI"}});
        v.mouse.drag({5, 5}, {30, 20});
        auto *r = static_cast<VXGraphicsROIRect *>(v.kit->currentROIs().last());
        QVERIFY(!r->isRotatable());
        QVERIFY(r->showStartMark());
        QCOMPARE(r->startPos(), QPointF(5, 5));
    }

    // The label sits centred over the top edge, 2 above it.
    void labelCentred()
    {
        VXGraphicsROIRect r;
        r.fromString(nullptr, "100,60|220,100");
        QImage image(320, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        r.paintLabel(&painter, "WWWW");
        painter.end();
        // These start values make right > left fail when no text was drawn at all. A grey below
        // 200 counts as text: white is 255, plain green 127, and the soft edges of letters lie in
        // between.
        int left = image.width(), right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    bottom = qMax(bottom, y);
                }
        // The box runs from x = 100 to 220, so its middle is 160, and the text has to end at or
        // just above its top edge at y = 60.
        QVERIFY(right > left);
        QVERIFY2(qAbs((left + right) / 2 - 160) <= 3, qPrintable(QString::number((left + right) / 2)));
        QVERIFY(bottom <= 60 && bottom >= 50);
    }

    // A box at the picture's top edge: above it the label would be cut off, so it shows
    // whole just inside the box's top.
    void labelAtTopEdge()
    {
        VXGraphicsROIRect r;
        r.fromString(nullptr, "100,4|220,60");
        QImage image(320, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        r.paintLabel(&painter, "WWWW");
        painter.end();
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        QVERIFY(bottom > top);
        // The box's top is at y = 4, too little room for a line of text above it. Ink in row 0
        // would mean a label cut off by the picture.
        QVERIFY2(top >= 1, qPrintable(QString::number(top)));
        QVERIFY(bottom <= 60);
    }

    void cropTable_data()
    {
        QTest::addColumn<QString>("rect");
        QTest::addColumn<QRect>("crop");
        // Each edge is rounded by itself and both end pixels belong to the cut: 10.4 to 15.6
        // becomes 10 to 16, 7 wide, and 20.6 to 23.6 becomes 21 to 24, 4 high.
        QTest::newRow("rounded both ways") << "10.4,20.6|15.6,23.6" << QRect(10, 21, 7, 4);
        QTest::newRow("whole numbers") << "0,0|9,9" << QRect(0, 0, 10, 10);
        QTest::newRow("touching the last pixel") << "50,10|63,20" << QRect(50, 10, 14, 11);
        // Pixel 63 is the last of 64, so an edge at 64 is already outside, and the cut is refused
        // instead of clipped. A null QRect stands for a refusal.
        QTest::newRow("right edge at the width") << "50,10|64,20" << QRect();
        QTest::newRow("bottom edge at the height") << "0,30|10,48" << QRect();
        // -0.6 rounds to -1, one pixel off the picture.
        QTest::newRow("left of the picture") << "-0.6,5|10,10" << QRect();
    }

    void cropTable()
    {
        QFETCH(QString, rect);
        QFETCH(QRect, crop);
        OcrView v;
        VXGraphicsROIRect *r = v.place(rect);
        QSignalSpy shown(&v.widget, &VXImageViewWidget::showOCRTemplet);
        // Handles as small as after zooming in, so that the body of a tiny cut is reachable.
        VXGraphicsROIBase::scaleSizes(0.3);
        const QStringList seen = v.add(r->rect().center());
        // The sizes are static and shared by all shapes, so they are put back before the first
        // check, which leaves the function if it fails.
        VXGraphicsROIBase::resetSizes();
        QCOMPARE(seen, (QStringList{"Add", "Delete"}));
        if (crop.isNull()) {
            QVERIFY(m_ocr.cuts.isEmpty());
            QVERIFY(m_ocr.templates.isEmpty());
            QCOMPARE(shown.count(), 0);
            return;
        }
        QCOMPARE(m_ocr.asked, QList<QRect>{crop});
        QCOMPARE(m_ocr.cuts.first().size(), crop.size());
        QCOMPARE(m_ocr.templates.size(), 1);
        const VXOcrTemplate &t = m_ocr.templates.first();
        QCOMPARE(t.imageWidth, double(crop.width()));
        QCOMPARE(t.imageHeight, double(crop.height()));
        QCOMPARE(t.imageData.size(), crop.width() * crop.height());
        QCOMPARE(t.imageData.at(0), char(crop.left() + crop.top()));
        // The byte at index width is the first pixel of the second row and must be one more than
        // the first byte: 32 after 31 for the cut at (10, 21). A padded row would put another
        // value there.
        QCOMPARE(t.imageData.at(crop.width()), char(crop.left() + crop.top() + 1));
        QCOMPARE(t.imageBinData.size(), crop.width() * crop.height());
    }

    void templateRecord()
    {
        OcrView v;
        VXGraphicsROIRect *r = v.place("10,10|30,20");
        QSignalSpy shown(&v.widget, &VXImageViewWidget::showOCRTemplet);
        v.add({20, 15});
        QCOMPARE(m_ocr.templates.size(), 1);
        const VXOcrTemplate &t = m_ocr.templates.first();
        QCOMPARE(t.imageFormat, 24);
        QCOMPARE(t.roiUuid, r->roiUUID());
        QCOMPARE(t.label, QStringLiteral("A1"));
        QCOMPARE(t.imageChannels, 21);
        QVERIFY(!t.uuid.isEmpty() && t.uuid != t.roiUuid);
        // The signal names the template by its own uuid, not by that of the shape.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().toString(), t.uuid);
        // The shape takes the label, in this and every past step, without OCR colours.
        QCOMPARE(r->roiText(), QStringLiteral("A1"));
        QCOMPARE(r->borderColor(), QStringLiteral("#00FF00"));
        // A second template from another rectangle gets its own uuid.
        v.place("40,10|60,20");
        v.add({50, 15});
        QCOMPARE(m_ocr.templates.size(), 2);
        QVERIFY(m_ocr.templates.at(1).uuid != t.uuid);
    }

    void refusals()
    {
        // A picture without a record: a toast, no prompt, no record, no label.
        m_ocr.havePath = QStringLiteral("other.png");
        OcrView v;
        VXGraphicsROIRect *r = v.place("10,10|30,20");
        QSignalSpy shown(&v.widget, &VXImageViewWidget::showOCRTemplet);
        v.add({20, 15});
        QVERIFY(m_ocr.cuts.isEmpty());
        QVERIFY(m_ocr.templates.isEmpty());
        QCOMPARE(shown.count(), 0);
        QCOMPARE(r->roiText(), QString());
        QCOMPARE(VXNotifier::toastCalls().size(), 1);
        QCOMPARE(VXNotifier::toastCalls().first().text, VXI18nUtil::translate("#IDS_OCRCropEmpty"));
        // No OCR side at all is the same.
        VXAnnotationOcr::setInstance(nullptr);
        v.add({20, 15});
        QCOMPARE(VXNotifier::toastCalls().size(), 2);
        // A prompt that is cancelled makes no record.
        VXAnnotationOcr::setInstance(&m_ocr);
        m_ocr.havePath = QStringLiteral("label.png");
        m_ocr.answer.clear();
        v.add({20, 15});
        // Of the three attempts this one alone reached the prompt; the two before it stopped at
        // the crop.
        QCOMPARE(m_ocr.cuts.size(), 1);
        QVERIFY(m_ocr.templates.isEmpty());
    }

    // OCR mode in the viewer: small pens, start marks, centred labels.
    void screenshot()
    {
        AnnotationViewerWindow window({QStringLiteral(VX_SOURCE_DIR "/data/samples/training/label_03.png")});
        window.show();
        QTest::qWaitForWindowExposed(&window);
        window.setOcrMode(true);
        window.selectTool("rect");
        VXImageViewWidget *view = window.view();
        annotest::Mouse m{view->view(), view->item()};
        m.drag({70, 80}, {180, 180});
        m.drag({200, 80}, {320, 180});
        m.drag({70, 240}, {400, 330});
        VXGraphicsROIKit *kit = view->item()->roiKit();
        QCOMPARE(kit->shapeCount(), 3);
        const QStringList texts{"A1", "B7", "LOT 2041"};
        for (int i = 0; i < 3; ++i)
            emit view->setROIGraphicsText(kit->currentROIs().at(i)->roiUUID(), texts.at(i));
        window.selectTool("#");
        m.click({120, 130});
        QApplication::processEvents();
        QCOMPARE(window.labelList()->topLevelItemCount(), 3);
        const QList<QWidget *> parts{view, window.labelList(), window.findChild<QWidget *>("tool_rect")};
        for (QWidget *part : parts) {
            const QImage shot = part->grab().toImage();
            QSet<QRgb> colours;
            // Looks at every third pixel until two colours have been seen; a part that was not
            // painted would show just one.
            for (int y = 0; y < shot.height() && colours.size() < 2; y += 3)
                for (int x = 0; x < shot.width() && colours.size() < 2; x += 3)
                    colours.insert(shot.pixel(x, y));
            QVERIFY(colours.size() > 1);
        }
        QVERIFY(vxtest::shootScreen(&window, "annotation_ocr"));
    }

private:
    OcrProject m_project;
    RecordingOcr m_ocr;
};

VX_TEST_MAIN(TestAnnotationOcr)
#include "tst_annotationocr.moc"
