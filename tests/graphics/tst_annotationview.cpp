/*
 * Drives an image view widget with synthetic mouse, wheel, key and menu events and checks the
 * shapes, signals, marks, pixels and saved files that result. Most cases build a Shown, which sets
 * up a visible widget at actual size so that mouse positions can be written in picture pixels. A
 * case then arms a tool, draws with drags or clicks, and reads the outcome from the shape kit or
 * from signal spies. Menu cases must schedule onNextMenu before they call contextMenuAt. Pen and
 * handle sizes are static members of VXGraphicsROIBase, so all views in the process share them.
 */
#include "../common/annotationfixtures.h"
#include "annotationviewerwindow.h"
#include "vxannotationlabels.h"
#include "vxconfig.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsimageview.h"
#include "vxgraphicsroiarc.h"
#include "vxgraphicsroicircle.h"
#include "vxgraphicsroilines.h"
#include "vxgraphicsroirect.h"
#include "vxi18nutil.h"
#include "vximageviewwidget.h"
#include "vxmarkbase.h"
#include "vxmarkcreator.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxtrainmarkcreator.h"
#include "vxuihelper.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include "vxtestregistry.h"

#include <QtTest>

#include <cmath>

namespace {

// Builds the attribute map that arms a drawing tool; only roiShape differs between calls. With
// maxCount 0 one arming draws several shapes in a row, as multiSelectDeleteAndCopy does with three
// rectangles, and with roiMutex true shapes of different kinds still collect in one kit.
QVariantMap tool(const QString &name)
{
    return {{"changedId", "zqROI"}, {"inheritVisible", false}, {"maxCount", 0}, {"roiMutex", true},
            {"roiType", "ROI"},     {"roiShape", name},        {"roiText", ""}};
}

// Grey ground with a red 40 x 40 square at the top left. hoverReportsColour reads both colours
// back, and saveWithResults relies on neither of them being green.
QImage picture(int w = 640, int h = 480)
{
    // A new QImage holds undefined pixels, so the fill has to come before the square is drawn over
    // it.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, QColor(200, 30, 40));
    return image;
}

// Triggers the action of the next menu that pops up, by object name (or closes it).
void onNextMenu(const QString &action, QStringList *seen = nullptr)
{
    // The timer fires while the menu is open, so this must be called before the event that opens
    // it. The lambda keeps only a copy of the pointer, so the list behind seen has to outlive
    // those 50 ms. If no menu is up by then, nothing is triggered and seen stays as it was.
    QTimer::singleShot(50, [action, seen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            if (seen)
                *seen << a->text();
            // When no action has this object name, chosen stays null and the menu is merely
            // closed. Texts are collected for every action, so seen also shows what else the menu
            // offered.
            if (a->objectName() == action)
                chosen = a;
        }
        // Closing comes first, so that the triggered handler does its work, such as asking for a
        // file name, after the popup has gone.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
}

// Converts a picture position to viewport coordinates and delivers the event directly. sendEvent
// returns only when the handler has finished, so callers can check the result on the next line.
void contextMenuAt(const annotest::Mouse &m, const QPointF &pixel)
{
    const QPoint p = m.at(pixel);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, m.view->viewport()->mapToGlobal(p));
    QApplication::sendEvent(m.view->viewport(), &e);
}

// Asks ImageMagick's identify tool how a file is stored: width, height, class with colour space,
// and depth. If the tool cannot start or the file cannot be read, the result does not match what
// the callers expect and the case fails. The class text ends in a space of its own, hence the two
// spaces before the depth in "PseudoClass Gray  8".
QString identify(const QString &path)
{
    QProcess p;
    p.start("identify", {"-format", "%w %h %r %z", path});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A visible widget with a picture loaded and mapped one to one to the viewport. The mouse helper
// and kit point into the widget and are valid only as long as this object lives; mouse starts with
// null pointers and is filled at the end of the constructor.
struct Shown
{
    VXImageViewWidget widget;
    annotest::Mouse mouse{nullptr, nullptr};
    VXGraphicsROIKit *kit = nullptr;

    explicit Shown(const QImage &image = picture(), const QSize &size = QSize(660, 500))
    {
        widget.resize(size);
        widget.show();
        QTest::qWaitForWindowExposed(&widget);
        // The path is set before the shapes are loaded because operations for one picture report
        // no change without a path, as perPictureOperationsNeedAPath checks. It is also the name
        // the icon signal carries.
        widget.setImagePath("pic.png");
        widget.setImage(image);
        widget.loadImageROIs();
        // At actual size a viewport pixel is a picture pixel.
        widget.zoom(4);
        // Lets pending resize and layout events run before any position is mapped; a later refit
        // would move the picture under the mouse coordinates.
        QApplication::processEvents();
        mouse = {widget.view(), widget.item()};
        kit = widget.item()->roiKit();
    }
    // The name "#" ends drawing: presses after it select, move, resize or turn the shapes already
    // there.
    void arm(const QString &name) { widget.setROIAttributes(tool(name)); }
    // The shape added last, or null when the kit is empty. Callers that dereference the result
    // directly must have drawn a shape first.
    VXGraphicsROIBase *last() const { return kit->currentROIs().isEmpty() ? nullptr : kit->currentROIs().last(); }
};

} // namespace

// QtTest runs initTestCase once and cleanup after each case. Each case builds its own widget, so
// shapes and history do not carry over from one to the next.
class TestAnnotationView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screens as the studio shows them: with its style sheet (its tick boxes among others).
        // The test font after it: label positions are pinned against its metrics.
        VXSettings::applyLook();
        annotest::useTestFont();
        // Set before the first toast is raised, because saveWithResults reads the recorded calls
        // back through toastCalls.
        qputenv("VX_RECORD_TOASTS", "1");
        // The data folder is set before the language is loaded. The menu texts compared in
        // contextMenus, such as "Delete" and "Save image", are the English ones.
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
    }

    // The hooks capture local variables of a case by reference. They are removed after each case,
    // also after one that failed early, so that no later dialog calls into a scope that has ended.
    void cleanup() { VXUIHelper::setDialogHook({}); }

    // zoom(3) fits the picture, zoom(4) shows it at actual size and zoom(1) enlarges it by one
    // step. Fitting 1000 x 500 into 500 x 500 takes the smaller ratio, min(0.5, 1.0) = 0.5.
    void fitZoomAndSizes()
    {
        Shown s(picture(1000, 500), QSize(500, 500));
        VXGraphicsImageItem *item = s.widget.item();
        QCOMPARE(item->fitScale(), 0.5);
        s.widget.zoom(3);
        QCOMPARE(item->scale(), 0.5);
        // The fitted picture measures 500 x 250, and half of that to the left and above puts its
        // centre on the scene's origin.
        QCOMPARE(item->pos(), QPointF(-250, -125));
        QSignalSpy scaled(&s.widget, &VXImageViewWidget::scaleChanged);
        s.widget.zoom(4);
        QCOMPARE(item->curScale(), 1.0);
        for (int i = 0; i < 10; ++i)
            s.widget.zoom(1);
        // Ten steps give 1.1^10, about 2.594, while the pens shrink by 0.9 a step: the cross pen
        // from 3 to about 1.046 and the shape pen from 5 to about 1.743. The two factors are not
        // reciprocal, so the pen width cannot be derived as 1 / scale.
        QVERIFY(std::abs(item->curScale() - std::pow(1.1, 10)) < 1e-9);
        QVERIFY(std::abs(item->crossPenWidth() - 3.0 * std::pow(0.9, 10)) < 1e-9);
        QVERIFY(std::abs(VXGraphicsROIBase::shapePenWidth - 5.0 * std::pow(0.9, 10)) < 1e-9);
        QCOMPARE(scaled.last().first().toDouble(), item->curScale());
        // Back by the same factors the sizes land on their defaults exactly.
        for (int i = 0; i < 10; ++i)
            VXGraphicsROIBase::scaleSizes(1 / 0.9);
        QCOMPARE(VXGraphicsROIBase::shapePenWidth, 5.0);
        QCOMPARE(VXGraphicsROIBase::handleSize, 12.0);
        QCOMPARE(VXGraphicsROIBase::handleTolerance, 6.0);
        // Fitting resets them, and a resize refits and recentres.
        s.widget.zoom(1);
        s.widget.resize(600, 600);
        QApplication::processEvents();
        // The resize refits the picture although it had just been zoomed: 600 / 1000 = 0.6, and
        // the 600 x 300 result is centred at (-300, -150).
        QCOMPARE(item->curScale(), 0.6);
        QCOMPARE(VXGraphicsROIBase::shapePenWidth, 5.0);
        QCOMPARE(item->pos(), QPointF(-300, -150));
    }

    void wheelStopsAtFifty()
    {
        Shown s;
        VXGraphicsImageItem *item = s.widget.item();
        const QPoint at = s.mouse.at({320, 240});
        // One notch of a mouse wheel is an angle delta of 120. The pixel delta stays empty, as
        // with a plain wheel.
        auto wheel = [&](int delta) {
            QWheelEvent e(at, s.widget.view()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(s.widget.view()->viewport(), &e);
        };
        const double s0 = item->curScale();
        wheel(120);
        QVERIFY(std::abs(item->curScale() - s0 * 1.1) < 1e-9);
        // The limit looks at the scale before a step, so the last step may pass 50. From 1.0, 41
        // steps give about 49.8 and the 42nd gives about 54.8; there a further notch inwards
        // changes nothing, while a notch outwards still works.
        while (item->curScale() < 50.0)
            item->zoom(1, false);
        const double top = item->curScale();
        wheel(120);
        QCOMPARE(item->curScale(), top);
        wheel(-120);
        QVERIFY(std::abs(item->curScale() - top * 0.9) < 1e-9);
    }

    void hoverReportsColour()
    {
        Shown s;
        QSignalSpy hover(&s.widget, &VXImageViewWidget::hoverMoveEvent);
        s.mouse.move({20, 20}, false);
        s.mouse.move({300, 300}, false);
        // One move may report more than once, so the entries are read from the end of the list.
        // The check for two entries also keeps the index count() - 2 from going negative.
        QVERIFY(hover.count() >= 2);
        QCOMPARE(hover.at(hover.count() - 2).at(1).value<QColor>(), QColor(200, 30, 40));
        QCOMPARE(hover.last().at(1).value<QColor>(), QColor(90, 90, 90));
        // A grey picture gives its grey value.
        QImage grey(64, 64, QImage::Format_Grayscale8);
        grey.fill(77);
        // The same position is read before and after the picture is replaced, which shows that the
        // colour comes from the current picture and not from a kept copy.
        QCOMPARE(s.widget.item()->colorAt({5, 5}), QColor(200, 30, 40));
        s.widget.setImage(grey);
        QCOMPARE(s.widget.item()->colorAt({5, 5}), QColor(77, 77, 77));
    }

    // Each kind has its own gesture: rect, circle, ring and arc are dragged, a point takes one
    // click, a line two and lines four, and a polygon ends with a double click.
    void drawEveryKind()
    {
        Shown s;
        QStringList order;
        connect(&s.widget, &VXImageViewWidget::scrollToROILabel, this, [&](const QString &u) { order << "scroll:" + u; });
        connect(&s.widget, &VXImageViewWidget::roiChanged, this, [&](const QString &, const QString &c) { order << "changed:" + c; });
        connect(&s.widget, &VXImageViewWidget::addImageROILabel, this, [&](const QString &u) { order << "add:" + u; });
        connect(&s.widget, &VXImageViewWidget::showMarkIconSignal, this, [&](const QString &p, bool on) {
            order << QStringLiteral("icon:%1:%2").arg(p).arg(on);
        });
        s.arm("rect");
        s.mouse.drag({20, 20}, {120, 80});
        QCOMPARE(s.kit->shapeCount(), 1);
        const QString id = s.last()->roiUUID();
        // Pins the order as well as the set of signals: the list scrolls, the change is announced,
        // the picture gets its icon, and only then is the label added.
        QCOMPARE(order, (QStringList{"scroll:" + id, "changed:zqROI", "icon:pic.png:1", "add:" + id}));

        s.arm("circle");
        s.mouse.drag({300, 100}, {340, 100});
        s.arm("ring");
        s.mouse.drag({450, 100}, {500, 100});
        s.arm("arc");
        s.mouse.drag({100, 300}, {160, 300});
        s.arm("point");
        s.mouse.click({600, 20});
        s.arm("polygon");
        s.mouse.click({250, 250});
        s.mouse.click({350, 250});
        s.mouse.click({300, 330});
        // The five are rect, circle, ring, arc and point. The polygon has three corners by now but
        // does not count until the double click closes it.
        QCOMPARE(s.kit->shapeCount(), 5);
        s.mouse.doubleClick({300, 330});
        s.arm("line");
        s.mouse.click({400, 300});
        // The finished polygon makes six; the line has only its first end and is not counted yet.
        QCOMPARE(s.kit->shapeCount(), 6);
        s.mouse.click({600, 300});
        s.arm("lines");
        for (const QPointF &p : {QPointF(400, 400), QPointF(600, 400), QPointF(400, 440), QPointF(600, 440)})
            s.mouse.click(p);
        s.arm("pline");
        // No double click follows. Three points already leave a valid pline, with one segment
        // between each pair of neighbours, so two in all.
        for (const QPointF &p : {QPointF(60, 420), QPointF(150, 400), QPointF(250, 460)})
            s.mouse.click(p);
        QStringList kinds;
        for (auto *shape : s.kit->currentROIs()) {
            QVERIFY(shape->isValid());
            kinds << shape->typeName();
        }
        // currentROIs keeps the drawing order. This check must pass before the casts below, which
        // choose their shapes by position.
        QCOMPARE(kinds, (QStringList{"rect", "circle", "ring", "arc", "point", "polygon", "line", "lines", "pline"}));
        auto *circle = static_cast<VXGraphicsROICircle *>(s.kit->currentROIs().at(1));
        // The drag runs from the centre to the rim, from x = 300 to x = 340, so the radius is 40.
        // The tolerance allows for rounding to whole viewport pixels.
        QVERIFY(std::abs(circle->radius() - 40) < 1.0);
        auto *pline = static_cast<VXGraphicsROILines *>(s.kit->currentROIs().last());
        QCOMPARE(pline->segments().size(), 2);
    }

    void editWithMouse()
    {
        Shown s;
        s.arm("rect");
        s.mouse.drag({100, 100}, {200, 160});
        auto *rect = static_cast<VXGraphicsROIRect *>(s.last());
        s.arm("#");
        // Move by the body, resize by a corner, turn by the handle above.
        s.mouse.drag({150, 130}, {170, 150});
        // The body was dragged by (20, 20), so the corner moves from (100, 100) to (120, 120) and
        // the size stays 100 x 60. Its bottom right corner is then (220, 180), where the next drag
        // takes hold.
        QCOMPARE(rect->rect(), QRectF(120, 120, 100, 60));
        s.mouse.drag({220, 180}, {260, 200});
        QCOMPARE(rect->rect().bottomRight(), QPointF(260, 200));
        const QPointF anchor = rect->rotateAnchor();
        // The handle goes from straight above the centre to straight right of it, a quarter turn
        // clockwise.
        s.mouse.drag(anchor, rect->rect().center() + QPointF(100, 0));
        QCOMPARE(rect->angle(), 90.0);
        // Draw, move, resize and turn are four gestures, and the history holds one entry more than
        // that. A gesture of many mouse moves must therefore leave a single entry.
        QCOMPARE(s.kit->history().size(), 5);
    }

    void multiSelectDeleteAndCopy()
    {
        Shown s;
        s.arm("rect");
        s.mouse.drag({10, 10}, {60, 60});
        s.mouse.drag({100, 10}, {150, 60});
        s.mouse.drag({200, 10}, {250, 60});
        s.arm("#");
        s.widget.setFocus();
        const QList<VXGraphicsROIBase *> shapes = s.kit->currentROIs();
        // Ctrl held alone turns multi-selection on (sent as a keyboard sends it: the key's own
        // modifier appears on the press and goes on the release).
        QTest::keyPress(&s.widget, Qt::Key_Control, Qt::NoModifier);
        s.mouse.click({30, 30});
        s.mouse.click({120, 30});
        QTest::keyRelease(&s.widget, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(shapes.at(0)->isSelected() && shapes.at(1)->isSelected() && !shapes.at(2)->isSelected());
        s.mouse.drag({30, 30}, {40, 50});
        // The drag took hold of the first rectangle, yet the second one, at (100, 10), moved by
        // the same (10, 20). A drag moves the whole selection.
        QCOMPARE(static_cast<VXGraphicsROIRect *>(shapes.at(1))->rect().topLeft(), QPointF(110, 30));
        // Ctrl+C copies the selection 30 further on.
        QSignalSpy copied(&s.widget, &VXImageViewWidget::addImageROILabels);
        QTest::keyClick(&s.widget, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copied.count(), 1);
        QCOMPARE(s.kit->shapeCount(), 5);
        // The copy's source stood at (110, 30), and 30 more in both directions gives (140, 60).
        // The copies come last in the list, after the three originals.
        QCOMPARE(static_cast<VXGraphicsROIRect *>(s.last())->rect().topLeft(), QPointF(140, 60));
        // Ctrl+V pastes nothing; Shift+Delete deletes nothing; Delete deletes the copies.
        QTest::keyClick(&s.widget, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(s.kit->shapeCount(), 5);
        QTest::keyClick(&s.widget, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(s.kit->shapeCount(), 5);
        QSignalSpy removed(&s.widget, &VXImageViewWidget::removeImageROILabels);
        QTest::keyClick(&s.widget, Qt::Key_Delete);
        QCOMPARE(s.kit->shapeCount(), 3);
        // One signal carries both ids. Nothing was clicked after copying, so the copies must have
        // become the selection in place of their originals.
        QCOMPARE(removed.last().first().toStringList().size(), 2);
        // Ctrl+A and Ctrl+D only ask for the other picture.
        QSignalSpy prev(&s.widget, &VXImageViewWidget::prevImage);
        QSignalSpy next(&s.widget, &VXImageViewWidget::nextImage);
        QTest::keyClick(&s.widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&s.widget, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(prev.count(), 1);
        QCOMPARE(next.count(), 1);
        QCOMPARE(s.kit->shapeCount(), 3);
    }

    void rightPressCancelsDrawing()
    {
        Shown s;
        s.arm("polygon");
        s.mouse.click({10, 10});
        s.mouse.click({100, 10});
        // Checked first, so that the null further down proves that the right press dropped an
        // unfinished polygon.
        QVERIFY(s.kit->activeROI());
        s.mouse.press({50, 50}, Qt::NoModifier, Qt::RightButton);
        s.mouse.release({50, 50}, Qt::NoModifier, Qt::RightButton);
        QVERIFY(!s.kit->activeROI());
        QCOMPARE(s.kit->shapeCount(), 0);
    }

    void contextMenus()
    {
        Shown s;
        s.arm("rect");
        s.mouse.drag({100, 100}, {200, 160});
        // The id is kept now because the shape is gone by the time the signal is compared.
        const QString id = s.last()->roiUUID();
        QSignalSpy removed(&s.widget, &VXImageViewWidget::removeImageROILabel);
        QStringList seen;
        onNextMenu("annotation_delete", &seen);
        contextMenuAt(s.mouse, {150, 130});
        QCOMPARE(seen, QStringList{"Delete"});
        QCOMPARE(s.kit->shapeCount(), 0);
        QCOMPARE(removed.last().first().toString(), id);
        // Outside every shape, the picture's own menu saves it.
        QTemporaryDir dir;
        QString asked;
        // Stands in for the file dialog. The name it returns has no extension, and the file is
        // found as plain.bmp, so saving adds the extension.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            asked = kind;
            return QStringList{dir.filePath("plain")};
        });
        seen.clear();
        onNextMenu("save_image", &seen);
        contextMenuAt(s.mouse, {400, 400});
        QCOMPARE(seen, (QStringList{"Save image", "Save with results"}));
        QCOMPARE(asked, QStringLiteral("savefile"));
        // The picture is 32-bit colour with a red square, yet the plain save stores it as 8-bit
        // grey. Saving with results keeps full colour, as the next case checks.
        QCOMPARE(identify(dir.filePath("plain.bmp")), QStringLiteral("640 480 PseudoClass Gray  8"));
    }

    void saveWithResults()
    {
        VXMarkCreator::registerDefaultMarks();
        annotest::StudioMarks marks;
        // The creator lives on the stack while the registry keeps a bare pointer to it, so the
        // pointer is set back to null before the case ends.
        VXTrainMarkCreator::setInstance(&marks);
        Shown s;
        const QMap<QString, QVector<MarkRecord>> payload{
            {"a", {{"result", "text", "1", false}, {"m", "text", R"({"info":"PASS PASS PASS"})", true}}}};
        s.widget.item()->setPixmap(QPixmap::fromImage(picture()), s.widget.size(), payload);
        // Two records go in under "a" and a single mark comes out.
        QCOMPARE(s.widget.item()->markKit()->marks().size(), 1);
        QTemporaryDir dir;
        VXUIHelper::setDialogHook([&](const QString &, const QString &) { return QStringList{dir.filePath("r.bmp")}; });
        onNextMenu("save_result");
        contextMenuAt(s.mouse, {400, 400});
        VXTrainMarkCreator::setInstance(nullptr);
        const QString kind = identify(dir.filePath("r.bmp"));
        QVERIFY2(kind.startsWith("640 480 DirectClass sRGB"), qPrintable(kind));
        // The mark's green text is in the picture, where the plain picture is grey or red.
        const QImage saved(dir.filePath("r.bmp"));
        int green = 0;
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x) {
                const QColor c = saved.pixelColor(x, y);
                // The comparison adds 0 or 1. Antialiased text has few pure pixels, so a range is
                // counted: the grey (90, 90, 90) fails on green and the red (200, 30, 40) fails on
                // both tests.
                green += c.green() > 150 && c.red() < 100;
            }
        QVERIFY(green > 20);
        // A folder that cannot be written says so and claims nothing.
        VXNotifier::clearToastCalls();
        // No ordinary file can be created under /proc, not even by root, so this save fails on
        // whichever account runs the test.
        VXUIHelper::setDialogHook([](const QString &, const QString &) { return QStringList{"/proc/none/x.bmp"}; });
        onNextMenu("save_image");
        contextMenuAt(s.mouse, {400, 400});
        QCOMPARE(VXNotifier::toastCalls().size(), 1);
        QCOMPARE(VXNotifier::toastCalls().first().text, VXI18nUtil::translate("#IDS_SaveImage_Failed"));
    }

    // The view repaints from its kept layer while hovering, and draws again after an edit.
    void repaintFollowsEdits()
    {
        Shown s;
        s.arm("rect");
        s.mouse.drag({100, 100}, {200, 160});
        s.arm("#");
        const QImage drawn = s.widget.view()->grab().toImage();
        // The generation number stands for the drawn content. Hovering, even over the shape, must
        // leave it alone, or every mouse move would cause a full redraw.
        const quint64 generation = s.kit->generation();
        s.mouse.move({300, 300}, false);
        s.mouse.move({150, 130}, false);
        QCOMPARE(s.kit->generation(), generation);
        QCOMPARE(s.widget.view()->grab().toImage(), drawn);
        s.widget.removeROI(s.last()->roiUUID());
        QVERIFY(s.widget.view()->grab().toImage() != drawn);
        // Undo brings the shape back pixel for pixel, so its place and look are restored as well
        // as its entry.
        s.kit->backwardOper();
        QCOMPARE(s.widget.view()->grab().toImage(), drawn);
        // While one shape is dragged it leaves its old place at once and shows where it goes.
        const QPoint oldCentre = s.mouse.at({150, 130});
        const QPoint newCentre = s.mouse.at({350, 330});
        // The plain ground at the target, taken before the drag, serves as the reference for both
        // ends: the old place must return to it and the new place must differ from it.
        const QRgb empty = drawn.pixel(newCentre);
        s.mouse.press({150, 130});
        s.mouse.move({250, 230});
        s.mouse.move({350, 330});
        const QImage dragging = s.widget.view()->grab().toImage();
        QCOMPARE(dragging.pixel(oldCentre), empty);
        QVERIFY(dragging.pixel(newCentre) != empty);
        s.mouse.release({350, 330});
        // Releasing switches from the drag's painting back to the kept layer, and the shape must
        // look the same in both.
        QCOMPARE(s.widget.view()->grab().toImage().pixel(newCentre), dragging.pixel(newCentre));
    }

    // Where the kit takes no press (no tool chosen) a left drag pans with a closed hand.
    void dragPansWithoutTool()
    {
        Shown s;
        s.widget.setROIAttributes(QVariantMap());
        VXGraphicsImageItem *item = s.widget.item();
        const QPointF before = item->pos();
        s.mouse.press({100, 100});
        // The cursor is changed on the item itself and lasts only from press to release.
        QCOMPARE(item->cursor().shape(), Qt::ClosedHandCursor);
        s.mouse.move({140, 120});
        QVERIFY(item->pos() != before);
        s.mouse.release({140, 120});
        QCOMPARE(item->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(s.kit->shapeCount(), 0);
    }

    void perPictureOperationsNeedAPath()
    {
        VXImageViewWidget w;
        w.setImage(picture());
        w.setROIAttributes(tool("rect"));
        QSignalSpy changed(&w, &VXImageViewWidget::roiChanged);
        w.removeROI("x");
        w.loadImageROIs();
        // Without a path, neither removing nor loading shapes announces a change.
        QCOMPARE(changed.count(), 0);
        // The file does not exist. The path is taken over all the same, while the picture loaded
        // before, 640 wide, stays on show.
        w.loadImageFile("/nonexistent/pic.png");
        QCOMPARE(w.imagePath(), QStringLiteral("/nonexistent/pic.png"));
        QCOMPARE(w.item()->pixmap().width(), 640);
        w.removeROI("x");
        // With a path set, removing an id that no shape has is still announced. The count covers
        // the whole case, so the failed load itself announced nothing.
        QCOMPARE(changed.count(), 1);
    }

    // One shape of every kind, one selected, labels; in the viewer window as a user sees it.
    void screenshot()
    {
        AnnotationViewerWindow window({QStringLiteral(VX_SOURCE_DIR "/data/samples/training/part_01.png")});
        window.show();
        QTest::qWaitForWindowExposed(&window);
        VXImageViewWidget *view = window.view();
        annotest::Mouse m{view->view(), view->item()};
        // A null dragTo marks a kind that is drawn with clicks. QPointF(0, 0) counts as null, so
        // no shape in this table can be dragged to the picture's origin.
        const struct
        {
            const char *tool;
            QList<QPointF> clicks;
            QPointF dragTo;
        } shapes[] = {{"rect", {{60, 60}}, {230, 150}},   {"circle", {{320, 80}}, {360, 80}},
                      {"ring", {{450, 90}}, {500, 90}},   {"arc", {{560, 260}}, {610, 260}},
                      {"point", {{600, 30}}, {}},         {"polygon", {{80, 250}, {200, 230}, {160, 330}}, {}},
                      {"line", {{260, 220}, {420, 240}}, {}}, {"lines", {{60, 400}, {200, 380}, {60, 450}, {200, 440}}, {}},
                      {"pline", {{300, 400}, {380, 330}, {460, 420}}, {}}};
        for (const auto &sh : shapes) {
            window.selectTool(sh.tool);
            if (!sh.dragTo.isNull()) {
                m.drag(sh.clicks.first(), sh.dragTo);
                continue;
            }
            for (const QPointF &p : sh.clicks)
                m.click(p);
            // The text is compared through QLatin1String because == on two char pointers would
            // compare addresses. The extra double click closes the polygon; the other clicked
            // kinds finish by themselves.
            if (QLatin1String(sh.tool) == QLatin1String("polygon"))
                m.doubleClick(sh.clicks.last());
        }
        VXGraphicsROIKit *kit = view->item()->roiKit();
        QCOMPARE(kit->shapeCount(), 9);
        int n = 0;
        for (VXGraphicsROIBase *s : kit->currentROIs())
            emit view->setROIGraphicsText(s->roiUUID(), QStringLiteral("%1-%2").arg(s->typeName()).arg(++n));
        window.selectTool("#");
        m.click({150, 100});
        QVERIFY(kit->currentROIs().first()->isSelected());
        QApplication::processEvents();
        QCOMPARE(window.labelList()->topLevelItemCount(), 9);
        const QList<QWidget *> parts{view, window.labelList(), window.findChild<QWidget *>("tool_rect")};
        for (QWidget *part : parts) {
            const QImage shot = part->grab().toImage();
            // A widget that painted nothing gives a single colour. Every third pixel in both
            // directions is sampled, and the search stops at the second colour found.
            QSet<QRgb> colours;
            for (int y = 0; y < shot.height() && colours.size() < 2; y += 3)
                for (int x = 0; x < shot.width() && colours.size() < 2; x += 3)
                    colours.insert(shot.pixel(x, y));
            QVERIFY2(colours.size() > 1, qPrintable(part->objectName()));
        }
        QVERIFY(vxtest::shootScreen(&window, "annotation"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
VX_TEST_MAIN(TestAnnotationView)
#include "tst_annotationview.moc"
