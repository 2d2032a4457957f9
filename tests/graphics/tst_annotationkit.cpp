/*
 * Feeds hand-built scene mouse events to a picture item's ROI kit and checks the shapes, the undo
 * history and the signals that come out. A Rig owns the item, borrows its kit and arms a tool
 * through an attributes map; its drags and clicks are in picture pixels. Project, labels, store
 * and mark creator are process-wide instances: a test installs what it needs and cleanup() takes
 * it out again. One test leaves the Rig aside and drives the mark kit with records.
 */
#include "../common/annotationfixtures.h"
#include "annotationstorefixture.h"
#include "vxannotationlabels.h"
#include "vxannotationproject.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsmarkkit.h"
#include "vxgraphicsroilines.h"
#include "vxgraphicsroirect.h"
#include "vxmarkbase.h"
#include "vxmarkcreator.h"
#include "vxtrainmarkcreator.h"

#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include "vxtestregistry.h"

#include <QtTest>

namespace {

// Labels that remember what they were told.
class RecordingLabels : public VXAnnotationLabels
{
public:
    // An unlabelled shape gets green and a labelled one magenta, so a magenta border proves that
    // this object was asked: with no labels installed, a labelled shape stays green.
    QString colorOf(const QString &label) override { return label.isEmpty() ? "#00FF00" : "#FF00FF"; }
    void addLabel(const QString &oldLabel, const QString &newLabel) override { added << oldLabel + ">" + newLabel; }
    void updateLabels(const QSet<QString> &labels) override { released += labels; }
    QStringList added;
    QSet<QString> released;
};

// Says that it is not a new project, which makes a kit built while it is installed start at
// history index -1 instead of 0. For that it is installed before the Rig is built.
class OldProject : public VXAnnotationProject
{
public:
    QString trainType() const override { return QString(); }
    bool isNewProject() const override { return false; }
};

// A picture item with its kit, driven by scene mouse events in picture pixels.
struct Rig
{
    // Declared before kit, because members are initialised in this order and kit is taken from the
    // item. The kit pointer is borrowed and must not be used after the Rig is gone.
    VXGraphicsImageItem item;
    VXGraphicsROIKit *kit = item.roiKit();

    explicit Rig(const QString &tool = QStringLiteral("rect"), int w = 640, int h = 480)
    {
        QPixmap pixmap(w, h);
        pixmap.fill(Qt::darkGray);
        item.setPixmap(pixmap, QSize(w, h), {});
        arm(tool);
    }
    // Switches the tool on the same kit, keeping its shapes and history. A maxCount of 0 sets no
    // limit, as the 60 rectangles of historyKeepsFiftyOneSteps show.
    void arm(const QString &tool, int maxCount = 0)
    {
        kit->setROIAttributes(QVariantMap{{"changedId", "zqROI"}, {"inheritVisible", false}, {"maxCount", maxCount},
                                          {"roiMutex", true}, {"roiType", "ROI"}, {"roiShape", tool},
                                          {"roiText", ""}});
    }
    // Calls the kit's handler directly, without a scene or view, and returns its answer: true when
    // the kit took the event, false when it left it, as for a press on empty space. Only pos() is
    // set; the scene and screen positions keep their defaults.
    bool send(QEvent::Type type, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QGraphicsSceneMouseEvent e(type);
        e.setPos(pos);
        // Follows Qt's own events: a move has no button of its own but lists the held one in
        // buttons(), and a release names its button while buttons() is already empty.
        e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
        e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
        e.setModifiers(mods);
        switch (type) {
        case QEvent::GraphicsSceneMousePress: return kit->mousePressEvent(&e);
        case QEvent::GraphicsSceneMouseMove: return kit->mouseMoveEvent(&e);
        case QEvent::GraphicsSceneMouseRelease: return kit->mouseReleaseEvent(&e);
        default: return kit->mouseDoubleClickEvent(&e);
        }
    }
    // Goes through the midpoint, so a shape that follows the mouse by steps gets two of them: from
    // (20, 20) to (40, 30) the moves are at (30, 25) and (40, 30).
    void drag(const QPointF &a, const QPointF &b, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::GraphicsSceneMousePress, a, Qt::LeftButton, mods);
        send(QEvent::GraphicsSceneMouseMove, (a + b) / 2, Qt::LeftButton, mods);
        send(QEvent::GraphicsSceneMouseMove, b, Qt::LeftButton, mods);
        send(QEvent::GraphicsSceneMouseRelease, b, Qt::LeftButton, mods);
    }
    void click(const QPointF &a, Qt::KeyboardModifiers mods = Qt::NoModifier) { drag(a, a, mods); }
    // Draws a 40 x 30 rectangle at (x, y) with the select tool armed after.
    QString rect(double x, double y)
    {
        // The tool is set on each call because the previous one left the select tool armed. A
        // press on an existing shape would pick it instead of drawing, so callers keep (x, y)
        // clear of the others; the new shape is expected last in currentROIs().
        arm("rect");
        drag({x, y}, {x + 40, y + 30});
        arm("#");
        return kit->currentROIs().isEmpty() ? QString() : kit->currentROIs().last()->roiUUID();
    }
    QStringList uuids() const
    {
        QStringList out;
        for (auto *s : kit->currentROIs())
            out << s->roiUUID();
        return out;
    }
    static QStringList uuidsOf(const VXRoiSnapshot &s)
    {
        QStringList out;
        for (const auto &nodes : s)
            for (const auto &list : nodes)
                for (auto *shape : list)
                    out << shape->roiUUID();
        return out;
    }
};

} // namespace

class TestAnnotationKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { annotest::useTestFont(); }

    // Qt Test runs this after each test function, also after a failed one. Some tests install
    // objects that live on their own stack, so an instance left in place would hand the next test
    // a pointer to a dead object.
    void cleanup()
    {
        VXAnnotationProject::setInstance(nullptr);
        VXAnnotationLabels::setInstance(nullptr);
        VXAnnotationStore::setInstance(nullptr);
        VXTrainMarkCreator::setInstance(nullptr);
    }

    // History begins with one step for the empty picture. Three rectangles make steps 0 to 3, two
    // undos go back to step 1, and drawing there drops steps 2 and 3 before the new one is added:
    // three steps remain, holding nothing, first, and first with fourth.
    void undoAfterDrawingDropsRedo()
    {
        Rig rig;
        const QString first = rig.rect(10, 10);
        rig.rect(100, 10);
        rig.rect(200, 10);
        QSignalSpy back(rig.kit, &VXGraphicsROIKit::backwardROILabel);
        rig.kit->backwardOper();
        rig.kit->backwardOper();
        QCOMPARE(back.count(), 2);
        const QString fourth = rig.rect(300, 10);
        const VXRoiHistory &h = rig.kit->history();
        QCOMPARE(h.size(), 3);
        QCOMPARE(Rig::uuidsOf(h.at(0)), QStringList());
        QCOMPARE(Rig::uuidsOf(h.at(1)), QStringList{first});
        QCOMPARE(Rig::uuidsOf(h.at(2)), (QStringList{first, fourth}));
        QSignalSpy forward(rig.kit, &VXGraphicsROIKit::forwardROILabel);
        rig.kit->forwardOper();
        QCOMPARE(forward.count(), 0);
        QCOMPARE(rig.uuids(), (QStringList{first, fourth}));
        // The live shapes are clones: the snapshot's own are not handed out.
        QVERIFY(!h.at(2).value("ROI").value("").contains(rig.kit->currentROIs().first()));
    }

    // Sixty rectangles and the empty start make 61 snapshots, of which the newest 51 are kept: the
    // ten with 0 to 9 shapes fall out, and the oldest one left holds 10. Fifty undos reach it; the
    // other ten change nothing.
    void historyKeepsFiftyOneSteps()
    {
        Rig rig;
        // Ten to a row, 50 apart: a 40 x 30 rectangle leaves a gap of 10 in x and 20 in y, so no
        // press lands on an earlier shape. The last one ends at (500, 290), inside the picture.
        for (int i = 0; i < 60; ++i)
            rig.rect(10 + (i % 10) * 50, 10 + (i / 10) * 50);
        QCOMPARE(rig.kit->history().size(), VXGraphicsROIKit::MaxHistory);
        QCOMPARE(rig.kit->historyIndex(), VXGraphicsROIKit::MaxHistory - 1);
        for (int i = 0; i < 60; ++i)
            rig.kit->backwardOper();
        QCOMPARE(rig.kit->historyIndex(), 0);
        QCOMPARE(rig.kit->shapeCount(), 10);
    }

    // Clearing is a step of its own: a single undo brings both shapes back and is signalled once.
    // The labels of the cleared shapes are handed to updateLabels().
    void clearAllIsUndone()
    {
        auto *labels = new RecordingLabels;
        VXAnnotationLabels::setInstance(labels);
        Rig rig;
        rig.rect(10, 10);
        rig.rect(100, 10);
        rig.kit->setROIGraphicsText(rig.uuids().first(), "nut");
        QSignalSpy cleaned(rig.kit, &VXGraphicsROIKit::cleanAllROILabel);
        QSignalSpy back(rig.kit, &VXGraphicsROIKit::backwardROILabel);
        rig.kit->cleanAllROI();
        QCOMPARE(rig.kit->shapeCount(), 0);
        QCOMPARE(cleaned.count(), 1);
        QVERIFY(labels->released.contains("nut"));
        rig.kit->backwardOper();
        QCOMPARE(rig.kit->shapeCount(), 2);
        QCOMPARE(back.count(), 1);
        // Nothing left to clear does nothing.
        rig.kit->cleanAllROI();
        rig.kit->cleanAllROI();
        QCOMPARE(cleaned.count(), 2);
        delete labels;
    }

    // The history of a picture survives a picture switch and the view that made it.
    void pictureSwitchThroughStore()
    {
        annotest::MemoryStore store;
        VXAnnotationStore::setInstance(&store);
        QString kept;
        {
            Rig rig;
            rig.kit->loadImageROIs("a.png");
            kept = rig.rect(10, 10);
            rig.rect(100, 10);
            // Leaves the picture at the middle one of three steps, so the saved record has to
            // carry the later step and the position as well as the shapes on show.
            rig.kit->backwardOper();
            rig.kit->saveImageROIs("a.png");
            rig.kit->loadImageROIs("b.png");
            QCOMPARE(rig.kit->shapeCount(), 0);
            QCOMPARE(rig.kit->history().size(), 1);
            // b.png has just its empty first step; undo must not reach back into the history of
            // a.png.
            rig.kit->backwardOper();
            QCOMPARE(rig.kit->shapeCount(), 0);
        }
        // Without a parent, the kept shapes cannot be deleted along with the kit or item that made
        // them.
        for (VXGraphicsROIBase *s : store.held())
            QCOMPARE(s->parent(), nullptr);
        Rig again;
        again.kit->loadImageROIs("a.png");
        QCOMPARE(again.uuids(), QStringList{kept});
        QCOMPARE(again.kit->roiShape(), QStringLiteral("#"));
        again.kit->forwardOper();
        QCOMPARE(again.kit->shapeCount(), 2);
        again.kit->backwardOper();
        again.kit->backwardOper();
        QCOMPARE(again.kit->shapeCount(), 0);
    }

    // A group moved with Ctrl still held is one edit: recorded, and kept across a switch.
    void ctrlGroupMoveIsRecorded()
    {
        annotest::MemoryStore store;
        VXAnnotationStore::setInstance(&store);
        Rig rig;
        rig.kit->loadImageROIs("a.png");
        rig.arm("#");
        const QString a = rig.rect(10, 10);
        const QString b = rig.rect(100, 10);
        // Both clicks fall inside a rectangle, and Ctrl adds the second one to the selection; the
        // group is then moved by pressing on one member.
        rig.click({20, 20}, Qt::ControlModifier);
        rig.click({110, 20}, Qt::ControlModifier);
        QSignalSpy changed(rig.kit, &VXGraphicsROIKit::roiChanged);
        const int steps = rig.kit->history().size();
        // Pressed plain, Ctrl held down before the release.
        rig.send(QEvent::GraphicsSceneMousePress, {20, 20});
        rig.send(QEvent::GraphicsSceneMouseMove, {45, 40});
        rig.send(QEvent::GraphicsSceneMouseMove, {70, 60}, Qt::LeftButton, Qt::ControlModifier);
        rig.send(QEvent::GraphicsSceneMouseRelease, {70, 60}, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(rig.kit->history().size(), steps + 1);
        QCOMPARE(changed.count(), 2);
        auto *moved = static_cast<VXGraphicsROIRect *>(rig.kit->findROI(b));
        // Press at (20, 20) and release at (70, 60) move the group by (50, 40), so b goes from
        // (100, 10) to (150, 50) although the mouse was on a.
        QCOMPARE(moved->rect().topLeft(), QPointF(150, 50));
        rig.kit->saveImageROIs("a.png");
        rig.kit->loadImageROIs("b.png");
        rig.kit->loadImageROIs("a.png");
        QCOMPARE(static_cast<VXGraphicsROIRect *>(rig.kit->findROI(b))->rect().topLeft(), QPointF(150, 50));
        rig.kit->backwardOper();
        QCOMPARE(static_cast<VXGraphicsROIRect *>(rig.kit->findROI(a))->rect().topLeft(), QPointF(10, 10));
    }

    // A single shape dragged and released with Ctrl held is recorded and let go.
    void ctrlReleaseOfOneShape()
    {
        Rig rig;
        const QString id = rig.rect(10, 10);
        const int steps = rig.kit->history().size();
        rig.send(QEvent::GraphicsSceneMousePress, {30, 25});
        rig.send(QEvent::GraphicsSceneMouseMove, {50, 45}, Qt::LeftButton, Qt::ControlModifier);
        rig.send(QEvent::GraphicsSceneMouseRelease, {50, 45}, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(!rig.kit->activeROI());
        QCOMPARE(rig.kit->history().size(), steps + 1);
        QCOMPARE(static_cast<VXGraphicsROIRect *>(rig.kit->findROI(id))->rect().topLeft(), QPointF(30, 30));
    }

    // Setting a label is not an edit to be undone: the text is written into the copies in every
    // recorded step, so an undo moves the shape back and keeps the label.
    void labelTextReachesEverySnapshot()
    {
        auto *labels = new RecordingLabels;
        VXAnnotationLabels::setInstance(labels);
        Rig rig;
        const QString id = rig.rect(10, 10);
        rig.drag({20, 20}, {40, 30});
        rig.drag({40, 30}, {60, 50});
        rig.kit->setROIGraphicsText(id, "bolt");
        QVERIFY(!labels->added.isEmpty());
        for (const QString &told : labels->added)
            QCOMPARE(told, QStringLiteral(">bolt"));
        for (const VXRoiSnapshot &s : rig.kit->history())
            for (const auto &nodes : s)
                for (const auto &list : nodes)
                    for (auto *shape : list)
                        QCOMPARE(shape->roiText(), QStringLiteral("bolt"));
        rig.kit->backwardOper();
        QCOMPARE(rig.kit->findROI(id)->roiText(), QStringLiteral("bolt"));
        QCOMPARE(rig.kit->findROI(id)->borderColor(), QStringLiteral("#FF00FF"));
        delete labels;
    }

    // With no project, labels or store installed the kit works by itself: one empty step, a green
    // border even with a label, and pictures that are not kept.
    void defaultsWithoutTraining()
    {
        Rig rig;
        QCOMPARE(rig.kit->history().size(), 1);
        QVERIFY(!VXGraphicsROIBase::isOcrMode());
        const QString id = rig.rect(10, 10);
        rig.kit->setROIGraphicsText(id, "x");
        QCOMPARE(rig.kit->findROI(id)->borderColor(), QStringLiteral("#00FF00"));
        // Without a store there is nowhere to keep the shapes, so loading the same name gives an
        // empty picture with a new first step.
        rig.kit->saveImageROIs("a.png");
        rig.kit->loadImageROIs("a.png");
        QCOMPARE(rig.kit->shapeCount(), 0);
        QCOMPARE(rig.kit->historyIndex(), 0);
        // An opened project starts without a first step until a picture is loaded.
        OldProject old;
        VXAnnotationProject::setInstance(&old);
        Rig opened;
        QCOMPARE(opened.kit->historyIndex(), -1);
        opened.kit->backwardOper();
        QCOMPARE(opened.kit->shapeCount(), 0);
    }

    void maxCountKeepsLabelsInStep()
    {
        Rig rig;
        rig.arm("rect", 1);
        rig.drag({10, 10}, {60, 60});
        const QString old = rig.uuids().first();
        QSignalSpy removed(rig.kit, &VXGraphicsROIKit::removeImageROILabel);
        QSignalSpy added(rig.kit, &VXGraphicsROIKit::addImageROILabel);
        QList<QString> order;
        // Two spies would count the signals but not show which came first, so both slots write
        // into one list.
        connect(rig.kit, &VXGraphicsROIKit::removeImageROILabel, this, [&](const QString &u) { order << "-" + u; });
        connect(rig.kit, &VXGraphicsROIKit::addImageROILabel, this, [&](const QString &u) { order << "+" + u; });
        // With a limit of one the new shape takes the place of the old. The old uuid is taken off
        // before the new one is announced, so a list that follows the signals never holds two.
        rig.drag({100, 100}, {160, 160});
        QCOMPARE(rig.kit->shapeCount(), 1);
        const QString fresh = rig.uuids().first();
        QCOMPARE(order, (QList<QString>{"-" + old, "+" + fresh}));
    }

    void pickingAndSelection()
    {
        Rig rig;
        const QString a = rig.rect(10, 10);
        // Drawn from outside the first, so that the press does not pick it.
        rig.arm("rect");
        // Drawn from the lower right to the upper left: b covers (30, 20) to (70, 50) and shares
        // (30, 20) to (50, 40) with a.
        rig.drag({70, 50}, {30, 20});
        rig.arm("#");
        const QString b = rig.uuids().last();
        QCOMPARE(rig.uuids(), (QStringList{a, b}));
        QSignalSpy scrolled(rig.kit, &VXGraphicsROIKit::scrollToROILabel);
        // Both under the press: the later one.
        rig.click({40, 30});
        QCOMPARE(scrolled.last().first().toString(), b);
        QVERIFY(rig.kit->findROI(b)->isSelected() && !rig.kit->findROI(a)->isSelected());
        // Empty space clears the selection and lets the view pan.
        QVERIFY(!rig.send(QEvent::GraphicsSceneMousePress, {500, 400}));
        rig.send(QEvent::GraphicsSceneMouseRelease, {500, 400});
        QCOMPARE(scrolled.last().first().toString(), QString());
        QVERIFY(!rig.kit->findROI(b)->isSelected());
        // Ctrl+click toggles and names only the newly selected.
        QSignalSpy many(rig.kit, &VXGraphicsROIKit::scrollToROILabels);
        rig.click({25, 25}, Qt::ControlModifier);
        QCOMPARE(many.last().first().toStringList(), QStringList{a});
        rig.click({25, 25}, Qt::ControlModifier);
        QCOMPARE(many.last().first().toStringList(), QStringList());
        // An unknown uuid still records a step and tells the node.
        QSignalSpy changed(rig.kit, &VXGraphicsROIKit::roiChanged);
        const int steps = rig.kit->history().size();
        rig.kit->removeROI("nothere");
        QCOMPARE(rig.kit->history().size(), steps + 1);
        QCOMPARE(changed.count(), 1);
    }

    void creationRules()
    {
        Rig rig("rect");
        rig.click({10, 10});
        QCOMPARE(rig.kit->shapeCount(), 0);
        QVERIFY(!rig.kit->activeROI());
        rig.arm("polygon");
        // A polygon grows by clicks, so a release must not end it: after two vertices it is still
        // the active shape.
        rig.click({10, 10});
        rig.click({100, 10});
        QVERIFY(rig.kit->activeROI());
        // The right button drops the polygon being drawn.
        QVERIFY(rig.send(QEvent::GraphicsSceneMousePress, {50, 50}, Qt::RightButton));
        QVERIFY(!rig.kit->activeROI());
        // A type without a class makes nothing.
        rig.arm("sector");
        QVERIFY(!rig.send(QEvent::GraphicsSceneMousePress, {50, 50}));
        rig.send(QEvent::GraphicsSceneMouseRelease, {50, 50});
        QCOMPARE(rig.kit->shapeCount(), 0);
        // Attributes without a kind leave the kit inert.
        QVERIFY(!rig.kit->setROIAttributes(QVariantMap{{"roiShape", "rect"}}));
        QVERIFY(!rig.send(QEvent::GraphicsSceneMousePress, {50, 50}));
    }

    // Copies of a two-segment shape keep both segments, 30 units apart; so does a group move.
    void copiesAndGroupMovesKeepPolylines()
    {
        Rig rig("#");
        auto *lines = new VXGraphicsROILines(rig.kit);
        QVERIFY(lines->fromString(&rig.item, "2|100,100|200,100|25|100,200|200,200|25"));
        rig.kit->addROI(lines);
        rig.kit->takeSnapshot();
        const QString box = rig.rect(400, 300);
        rig.click({150, 100});
        QVERIFY(lines->isSelected());
        QSignalSpy copied(rig.kit, &VXGraphicsROIKit::addImageROILabels);
        rig.kit->copySelectedROIs();
        QCOMPARE(copied.count(), 1);
        auto *copy = static_cast<VXGraphicsROILines *>(rig.kit->currentROIs().last());
        QVERIFY(copy != lines && copy->roiUUID() != lines->roiUUID() && copy->isSelected() && !lines->isSelected());
        QCOMPARE(copy->segments().at(0).lineItem, QLineF(130, 130, 230, 130));
        QCOMPARE(copy->segments().at(1).lineItem, QLineF(130, 230, 230, 230));
        rig.click({410, 310}, Qt::ControlModifier);
        // The copy is still selected and Ctrl added the box, so a drag by (10, 20) on the copy's
        // first segment carries both segments and the box: y = 130 goes to 150, y = 230 to 250,
        // and the box from (400, 300) to (410, 320).
        rig.drag({150, 130}, {160, 150});
        QCOMPARE(copy->segments().at(0).lineItem, QLineF(140, 150, 240, 150));
        QCOMPARE(copy->segments().at(1).lineItem, QLineF(140, 250, 240, 250));
        QCOMPARE(static_cast<VXGraphicsROIRect *>(rig.kit->findROI(box))->rect().topLeft(), QPointF(410, 320));
    }

    // Records are grouped by key. In "a" the "result" record makes no mark but sets the group's
    // state to 1, shown green; "b" has none, so its mark has state 0 and is red. Of the four
    // records m1 and m3 become marks, as "nosuchtype" names no known type.
    void marksByGroup()
    {
        VXMarkCreator::registerDefaultMarks();
        QRectF rect(0, 0, 640, 480);
        VXGraphicsMarkKit kit(nullptr);
        const QByteArray text = R"({"info":"ok"})";
        const QMap<QString, QVector<MarkRecord>> payload{
            {"a", {{"result", "text", "1", false}, {"m1", "text", text, true}, {"m2", "nosuchtype", text, true}}},
            {"b", {{"m3", "text", text, true}}}};
        // The default registry makes nothing.
        QVERIFY(kit.setMarks(rect, payload));
        QVERIFY(kit.marks().isEmpty());
        annotest::StudioMarks marks;
        // The creator is looked up when marks are set, so installing it after the kit was built is
        // enough.
        VXTrainMarkCreator::setInstance(&marks);
        kit.setMarks(rect, payload);
        QCOMPARE(kit.marks().size(), 2);
        QCOMPARE(kit.marks().at(0)->state(), 1);
        QCOMPARE(kit.marks().at(0)->color(), QColor(Qt::green));
        QCOMPARE(kit.marks().at(1)->state(), 0);
        QCOMPARE(kit.marks().at(1)->color(), QColor(Qt::red));
        kit.setMarks(rect, {});
        QVERIFY(kit.marks().isEmpty());
    }
};

VX_TEST_MAIN(TestAnnotationKit)
#include "tst_annotationkit.moc"
