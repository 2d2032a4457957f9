/*
 * Edits and draws the annotation shapes that lie over one graphics item. Live shapes sit in m_rois
 * under a type and a node id, and m_roiType with m_nodeId picks the list that the mouse, hover and
 * menu handlers work on. A press picks or creates the shape in m_activeROI, moves and the release
 * go to it, and complete() lists it. Finished edits are stored as full copies in m_history, and
 * undo and redo replace the live shapes with clones of an entry. The handlers stay idle until
 * setNode and then setROIAttributes, or loadImageROIs, have filled the type and shape name.
 */
#include "vxgraphicsroikit.h"

#include "graphicslogging.h"
#include "vxannotationlabels.h"
#include "vxannotationocr.h"
#include "vxannotationproject.h"
#include "vxannotationstore.h"
#include "vxgraphicsroiarc.h"
#include "vxgraphicsroicircle.h"
#include "vxgraphicsroiline.h"
#include "vxgraphicsroilines.h"
#include "vxgraphicsroipline.h"
#include "vxgraphicsroipoint.h"
#include "vxgraphicsroipolygon.h"
#include "vxgraphicsroirect.h"
#include "vxgraphicsroiring.h"
#include "vxnotifier.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QSet>

#include <cmath>

using VXText::tr_;

namespace {

// Under this node rectangles can't be rotated, new shapes show a start mark, the menu gains an Add
// entry, and a new text leaves the shape's colour alone.
const QString kOcrNode = QStringLiteral("OCR_ANNOTATION");

// The cast is unchecked, so the caller must have matched typeCode() to T first.
template<class T> VXGraphicsROIBase *copyOf(const VXGraphicsROIBase *shape)
{
    return new T(*static_cast<const T *>(shape));
}

// Overwrites the object in place, so pointers to it stay good. Both sides must really be of type
// T, which assignHistory makes sure of through sameShapes.
template<class T> void assignTo(VXGraphicsROIBase *to, const VXGraphicsROIBase *from)
{
    *static_cast<T *>(to) = *static_cast<const T *>(from);
}

// Must list the same codes as the switches in cloneROI and assignHistory. A code listed here but
// missing there would pass the check in sameShapes and then be left unassigned.
bool knownType(int code)
{
    switch (code) {
    case 1: case 2: case 4: case 5: case 10: case 11: case 12: case 20: case 30: return true;
    default: return false;
    }
}

// Both lists hold the same keys, and shapes of one known type at each place.
bool sameShapes(const VXRoiSnapshot &a, const VXRoiSnapshot &b)
{
    if (a.size() != b.size())
        return false;
    // Only ka is tested against its end; the equal sizes checked just before keep kb from running
    // past its own. The inner loop rests on the same check for the node maps.
    for (auto ka = a.cbegin(), kb = b.cbegin(); ka != a.cend(); ++ka, ++kb) {
        if (ka.key() != kb.key() || ka->size() != kb->size())
            return false;
        for (auto na = ka->cbegin(), nb = kb->cbegin(); na != ka->cend(); ++na, ++nb) {
            if (na.key() != nb.key() || na->size() != nb->size())
                return false;
            for (int i = 0; i < na->size(); ++i) {
                const VXGraphicsROIBase *x = na->at(i), *y = nb->at(i);
                // assignTo casts without a check, so a null, a mismatch or an unknown code has to
                // be refused here.
                if (!x || !y || x->typeCode() != y->typeCode() || !knownType(x->typeCode()))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

// For a new project the history starts with one empty entry, so that undoing the first edit has a
// state to go back to.
VXGraphicsROIKit::VXGraphicsROIKit(QGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item)
{
    if (VXAnnotationProject::currentIsNew()) {
        // m_rois is still empty, so it can go in without cloning. With shapes in it, history and
        // live set would share pointers and deleteSnapshot would free live shapes.
        m_history.append(m_rois);
        m_historyIndex = 0;
    }
}

// History shapes are kept without a parent, so nobody else frees them. Live clones have the kit as
// parent and go with it.
VXGraphicsROIKit::~VXGraphicsROIKit()
{
    qCDebug(lcGraphics) << "VXGraphicsROIKit::~VXGraphicsROIKit()...";
    for (VXRoiSnapshot &s : m_history)
        deleteSnapshot(s);
}

// The counter goes up even when there is no item to repaint.
void VXGraphicsROIKit::update()
{
    ++m_generation;
    if (m_item)
        m_item->update();
}

void VXGraphicsROIKit::dropActive()
{
    // A shape being created is the kit's alone; a listed one stays in its list.
    if (m_activeROI && !currentROIs().contains(m_activeROI))
        delete m_activeROI;
    m_activeROI = nullptr;
}

// Wipes the type, shape name and limits as well as the node, so setROIAttributes has to be called
// after it, not before. Until then the mouse handlers return false.
bool VXGraphicsROIKit::setNode(const QString &id)
{
    ++m_generation;
    resetEditState();
    m_nodeId = id;
    update();
    return true;
}

void VXGraphicsROIKit::resetEditState()
{
    ++m_generation;
    m_createType = 0;
    // Must run before m_nodeId and m_roiType are cleared: dropActive uses both to find out whether
    // the active shape is a listed one.
    dropActive();
    m_nodeId.clear();
    m_roiType.clear();
    m_roiShape.clear();
    m_roiText.clear();
    m_maxCount = 0;
    m_roiMutex = true;
    m_inheritROIs.clear();
    m_roiSelected.clear();
    m_inheritVisible = false;
    update();
}

// Old settings go first, so a call that returns false leaves editing switched off and not half on
// the previous type. The node is left as setNode put it.
bool VXGraphicsROIKit::setROIAttributes(const QVariant &attrs)
{
    ++m_generation;
    m_roiType.clear();
    m_roiShape.clear();
    m_roiText.clear();
    m_maxCount = 0;
    m_roiMutex = true;
    m_createType = 0;
    dropActive();
    update();
    const QVariantMap m = attrs.toMap();
    // Taken over before the type check below, so inherited shapes can be shown even when the call
    // returns false because no type or shape is given. Without this key the former inherit
    // settings stay.
    if (m.contains(QStringLiteral("roiInherit"))) {
        m_inheritROIs = m.value(QStringLiteral("roiInherit")).toMap();
        m_inheritVisible = m.value(QStringLiteral("inheritVisible")).toBool();
        m_roiSelected = m.contains(QStringLiteral("roiSelected")) ? m.value(QStringLiteral("roiSelected")).toStringList()
                                                                  : QStringList();
        update();
    }
    m_changedId = m.value(QStringLiteral("changedId")).toString();
    m_roiType = m.value(QStringLiteral("roiType")).toString();
    m_roiShape = m.value(QStringLiteral("roiShape")).toString();
    if (m_roiType.isEmpty() || m_roiShape.isEmpty())
        return false;
    // Without the key the limit stays 0, which addROI reads as no limit.
    if (m.contains(QStringLiteral("maxCount")))
        m_maxCount = m.value(QStringLiteral("maxCount")).toInt();
    if (m.contains(QStringLiteral("roiMutex")))
        m_roiMutex = m.value(QStringLiteral("roiMutex")).toBool();
    if (m.contains(QStringLiteral("roiText")))
        m_roiText = m.value(QStringLiteral("roiText")).toString();
    // An unknown name gives 0. The call still succeeds: existing shapes can be picked and moved,
    // but a press on an empty place creates nothing.
    m_createType = shapeTypeCode(m_roiShape);
    return true;
}

int VXGraphicsROIKit::shapeTypeCode(const QString &name)
{
    static const QHash<QString, int> codes{{QStringLiteral("circle"), 1}, {QStringLiteral("rect"), 2},
                                           {QStringLiteral("sector"), 3}, {QStringLiteral("ring"), 4},
                                           {QStringLiteral("polygon"), 5}, {QStringLiteral("line"), 10},
                                           {QStringLiteral("lines"), 11}, {QStringLiteral("pline"), 12},
                                           {QStringLiteral("point"), 20}, {QStringLiteral("arc"), 30}};
    return codes.value(name, 0);
}

// The new shape isn't in any list yet. It belongs to m_activeROI until complete() passes it to
// addROI, or dropActive deletes it.
VXGraphicsROIBase *VXGraphicsROIKit::createShape(int code)
{
    VXGraphicsROIBase *shape = nullptr;
    switch (code) {
    case 1: shape = new VXGraphicsROICircle(this); break;
    case 2: shape = new VXGraphicsROIRect(this); break;
    case 4: shape = new VXGraphicsROIRing(this); break;
    case 5: shape = new VXGraphicsROIPolygon(this); break;
    case 10: shape = new VXGraphicsROILine(this); break;
    case 11: shape = new VXGraphicsROILines(this); break;
    case 12: shape = new VXGraphicsROIPLine(this); break;
    case 20: shape = new VXGraphicsROIPoint(this); break;
    case 30: shape = new VXGraphicsROIArc(this); break;
    default: return nullptr;
    }
    // For the OCR node this fits ocrCrop, which reads the rectangle as upright and takes no angle
    // into account.
    if (code == 2 && (m_changedId == QLatin1String("CADMRI") || m_nodeId == kOcrNode))
        shape->setAttribute(QStringLiteral("rotatable"), false);
    return shape;
}

// Returns null for null or for a type code not listed, and the callers skip such shapes. The copy
// keeps the id of its source, which is how setROIGraphicsText finds the same shape in every
// snapshot.
VXGraphicsROIBase *VXGraphicsROIKit::cloneROI(const VXGraphicsROIBase *shape)
{
    if (!shape)
        return nullptr;
    switch (shape->typeCode()) {
    case 1: return copyOf<VXGraphicsROICircle>(shape);
    case 2: return copyOf<VXGraphicsROIRect>(shape);
    case 4: return copyOf<VXGraphicsROIRing>(shape);
    case 5: return copyOf<VXGraphicsROIPolygon>(shape);
    case 10: return copyOf<VXGraphicsROILine>(shape);
    case 11: return copyOf<VXGraphicsROILines>(shape);
    case 12: return copyOf<VXGraphicsROIPLine>(shape);
    case 20: return copyOf<VXGraphicsROIPoint>(shape);
    case 30: return copyOf<VXGraphicsROIArc>(shape);
    default: return nullptr;
    }
}

// Makes a deep copy that shares no shape with the source. The caller owns the result and frees it
// with releaseHistory.
VXRoiHistory VXGraphicsROIKit::cloneHistory(const VXRoiHistory &history)
{
    VXRoiHistory out;
    for (const VXRoiSnapshot &s : history) {
        VXRoiSnapshot copy;
        for (auto kind = s.cbegin(); kind != s.cend(); ++kind) {
            for (auto node = kind->cbegin(); node != kind->cend(); ++node) {
                // Fetching the list creates the node's key even if the node holds no shapes, and
                // sameShapes compares these keys.
                auto &list = copy[kind.key()][node.key()];
                for (const VXGraphicsROIBase *shape : *node) {
                    if (VXGraphicsROIBase *c = cloneROI(shape))
                        list.append(c);
                }
            }
        }
        out.append(copy);
    }
    return out;
}

// Copies values into the shapes that are already there instead of replacing them. It works only if
// both histories have the same layout, and returns false otherwise.
bool VXGraphicsROIKit::assignHistory(VXRoiHistory &to, const VXRoiHistory &from)
{
    if (to.size() != from.size())
        return false;
    // All snapshots are checked before the first one is written. If only the third of three
    // differs, the first two are still untouched when false is returned.
    for (int s = 0; s < to.size(); ++s) {
        if (!sameShapes(to.at(s), from.at(s)))
            return false;
    }
    for (int s = 0; s < to.size(); ++s) {
        const VXRoiSnapshot &source = from.at(s);
        VXRoiSnapshot &target = to[s];
        auto mine = target.begin();
        // The iterators mine and list step along with the source and have no end test of their
        // own; the equal keys and sizes found above make that right.
        for (auto kind = source.cbegin(); kind != source.cend(); ++kind, ++mine) {
            auto list = mine->begin();
            for (auto node = kind->cbegin(); node != kind->cend(); ++node, ++list) {
                for (int i = 0; i < node->size(); ++i) {
                    VXGraphicsROIBase *t = list->at(i);
                    const VXGraphicsROIBase *f = node->at(i);
                    // The same object on both sides needs no copy.
                    if (t == f)
                        continue;
                    switch (f->typeCode()) {
                    case 1: assignTo<VXGraphicsROICircle>(t, f); break;
                    case 2: assignTo<VXGraphicsROIRect>(t, f); break;
                    case 4: assignTo<VXGraphicsROIRing>(t, f); break;
                    case 5: assignTo<VXGraphicsROIPolygon>(t, f); break;
                    case 10: assignTo<VXGraphicsROILine>(t, f); break;
                    case 11: assignTo<VXGraphicsROILines>(t, f); break;
                    case 12: assignTo<VXGraphicsROIPLine>(t, f); break;
                    case 20: assignTo<VXGraphicsROIPoint>(t, f); break;
                    case 30: assignTo<VXGraphicsROIArc>(t, f); break;
                    }
                }
            }
        }
    }
    return true;
}

// Only for histories whose shapes nobody else holds, such as those from cloneHistory, because
// every shape in them is deleted.
void VXGraphicsROIKit::releaseHistory(VXRoiHistory &history)
{
    for (VXRoiSnapshot &s : history)
        deleteSnapshot(s);
    history.clear();
}

// Creates an empty list, with its keys, if the type and node have none yet. Code that must not add
// keys, such as dropActive and paintActive, uses currentROIs instead.
QList<VXGraphicsROIBase *> &VXGraphicsROIKit::currentList() { return m_rois[m_roiType][m_nodeId]; }

QList<VXGraphicsROIBase *> VXGraphicsROIKit::currentROIs() const
{
    return m_rois.value(m_roiType).value(m_nodeId);
}

QList<VXGraphicsROIBase *> VXGraphicsROIKit::selectedShapes()
{
    QList<VXGraphicsROIBase *> out;
    for (VXGraphicsROIBase *s : qAsConst(currentList())) {
        if (s->isSelected())
            out.append(s);
    }
    return out;
}

// Looks through every type and node, not just the current list.
VXGraphicsROIBase *VXGraphicsROIKit::findROI(const QString &uuid) const
{
    for (const auto &nodes : m_rois) {
        for (const auto &list : nodes) {
            for (VXGraphicsROIBase *s : list) {
                if (s->roiUUID() == uuid)
                    return s;
            }
        }
    }
    return nullptr;
}

// Counts the live shapes of all types and nodes, since m_lastCount and the mark icon stand for the
// whole picture.
int VXGraphicsROIKit::shapeCount() const
{
    int n = 0;
    for (const auto &nodes : m_rois) {
        for (const auto &list : nodes)
            n += list.size();
    }
    return n;
}

// Runs the given signal only when the number of shapes differs from m_lastCount. Undoing an added
// shape takes 3 to 2 and sends it; undoing a move leaves 3 at 3 and sends only showMarkIcon.
template<typename Signal> void VXGraphicsROIKit::countedEdit(Signal signal)
{
    const int count = shapeCount();
    emit showMarkIcon(count > 0);
    if (count != m_lastCount)
        signal();
    m_lastCount = count;
}

// Holds a point within the item's bounding rectangle, edges included: with x from 0 to 100, 120
// becomes 100 and -5 becomes 0. Without an item the point passes unchanged.
QPointF VXGraphicsROIKit::clampToItem(const QPointF &p) const
{
    if (!m_item)
        return p;
    const QRectF b = m_item->boundingRect();
    return QPointF(qBound(b.left(), p.x(), b.right()), qBound(b.top(), p.y(), b.bottom()));
}

// Codes of 0 and above give a cross. Negative codes that aren't listed give the arrow, so callers
// pass -100 to get the plain cursor.
void VXGraphicsROIKit::setCursorForHit(int hit)
{
    if (!m_item)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (hit) {
    case -50:
    case -48: shape = Qt::SizeFDiagCursor; break;
    case -49:
    case -47: shape = Qt::SizeBDiagCursor; break;
    case -46:
    case -45:
    case -41:
    case -40: shape = Qt::SizeHorCursor; break;
    case -44:
    case -43: shape = Qt::SizeVerCursor; break;
    case -42: shape = Qt::CrossCursor; break;
    case -33: shape = Qt::SizeAllCursor; break;
    default: shape = hit >= 0 ? Qt::CrossCursor : Qt::ArrowCursor; break;
    }
    m_item->setCursor(shape);
}

// Tries the cases in a fixed order: right button, toggling with Ctrl or multi-select, dragging a
// group, picking a shape, creating one. The first that applies takes the press.
bool VXGraphicsROIKit::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    ++m_generation;
    if (m_roiType.isEmpty() || m_roiShape.isEmpty())
        return false;
    if (e->button() == Qt::RightButton) {
        // A right click gives up a shape that is still being drawn. It isn't listed yet, so
        // nothing has to be taken out of the list or the history.
        if (m_activeROI && !m_activeROI->isValid()) {
            delete m_activeROI;
            m_activeROI = nullptr;
            return true;
        }
        return m_activeROI != nullptr;
    }
    if (e->button() != Qt::LeftButton)
        return false;
    m_pressed = true;
    m_dragged = false;
    m_pressPos = e->pos();
    QList<VXGraphicsROIBase *> &list = currentList();

    // Toggles the first shape whose body is hit and stops there. When the click deselects a shape,
    // picked stays empty and the label list is told so.
    if (m_multiSelect || (e->modifiers() & Qt::ControlModifier)) {
        QStringList picked;
        for (VXGraphicsROIBase *s : qAsConst(list)) {
            if (s->hitTest(m_pressPos) != VXGraphicsROIBase::HitBody)
                continue;
            if (s->isSelected()) {
                s->setSelected(false);
            } else {
                s->setSelected(true);
                s->mousePress(m_item, m_pressPos, m_activeHit);
                picked << s->roiUUID();
            }
            break;
        }
        update();
        emit scrollToROILabels(picked);
        return true;
    }

    const QList<VXGraphicsROIBase *> selection = selectedShapes();
    bool underPress = false;
    for (VXGraphicsROIBase *s : selection)
        underPress = underPress || s->hitTest(m_pressPos) == VXGraphicsROIBase::HitBody;
    // Has to come before the picking below, which would cut the selection down to one shape. A
    // press beside all selected bodies falls through and ends the group.
    if (selection.size() > 1 && underPress) {
        m_groupPos = m_groupLastPos = m_pressPos;
        // Each shape gets its own press, since mouseMoveEvent later starts from each shape's
        // lastPos().
        for (VXGraphicsROIBase *s : selection)
            s->mousePress(m_item, m_pressPos, VXGraphicsROIBase::HitBody);
        return true;
    }

    // An active shape left over from an earlier press is one still being built from several
    // clicks. It gets this press too, so nothing else is picked.
    if (!m_activeROI) {
        bool selectedPicked = false;
        for (VXGraphicsROIBase *s : qAsConst(list)) {
            const int hit = s->hitTest(m_pressPos);
            // Among unselected shapes the last hit wins, which is the one drawn on top; a selected
            // one takes precedence. With A, B and C all hit and none selected, C is picked. With B
            // selected, A is taken first, B replaces it and C is passed over.
            if (hit != VXGraphicsROIBase::HitNone && (!selectedPicked || s->isSelected())) {
                m_activeROI = s;
                m_activeHit = hit;
                selectedPicked = selectedPicked || s->isSelected();
            }
            update();
        }
        // Leaves exactly the picked shape selected, or none at all if the press hit nothing.
        for (VXGraphicsROIBase *s : qAsConst(list))
            s->setSelected(s == m_activeROI);
        if (!m_activeROI && m_createType != 0) {
            m_activeHit = -1;
            m_activeROI = createShape(m_createType);
            if (m_activeROI) {
                if (m_roiType == QLatin1String("SOI"))
                    m_activeROI->setShapeStyle(1);
                else if (m_roiType == QLatin1String("TOI"))
                    m_activeROI->setShapeStyle(2);
                // The text is set now, but paintActive draws no label until the shape is listed.
                m_activeROI->setROIText(m_roiText);
                if (m_nodeId == kOcrNode)
                    m_activeROI->setShowStartMark(true);
            }
        }
    }
    if (!m_activeROI) {
        emit scrollToROILabel(QString());
        return false;
    }
    qCDebug(lcGraphics) << "roitext=" << m_activeROI->roiText();
    setCursorForHit(m_activeHit);
    m_activeROI->mousePress(m_item, m_pressPos, m_activeHit);
    emit scrollToROILabel(m_activeROI->roiUUID());
    return true;
}

// Needs a press first: moves without a button go through hoverMoveEvent.
bool VXGraphicsROIKit::mouseMoveEvent(QGraphicsSceneMouseEvent *e)
{
    if (m_roiType.isEmpty() || m_roiShape.isEmpty() || !m_pressed)
        return false;
    const QList<VXGraphicsROIBase *> selection = selectedShapes();
    if (selection.size() > 1) {
        ++m_generation;
        m_groupPos = e->pos();
        for (VXGraphicsROIBase *s : selection) {
            // Each shape moves on from its own last position by the step since the previous event.
            // A mouse going from (10, 10) to (14, 12) gives every shape a step of (4, 2), so their
            // distances stay the same.
            const QPointF target = s->lastPos() + (m_groupPos - m_groupLastPos);
            qCDebug(lcGraphics) << "lastPos=" << s->lastPos() << "currPos=" << target;
            s->mouseMove(m_item, target);
        }
        m_dragged = m_dragged || m_groupPos != m_groupLastPos;
        // Set after the loop, as all shapes of the group must use the same step.
        m_groupLastPos = m_groupPos;
        return true;
    }
    if (m_activeROI) {
        m_activeROI->mouseMove(m_item, clampToItem(e->pos()));
        m_dragged = true;
        return true;
    }
    return false;
}

// Ends the gesture and turns it into one history entry: a group through addROI and takeSnapshot, a
// single shape through complete().
bool VXGraphicsROIKit::mouseReleaseEvent(QGraphicsSceneMouseEvent *e)
{
    ++m_generation;
    if (m_roiType.isEmpty() || m_roiShape.isEmpty() || e->button() != Qt::LeftButton)
        return false;
    const QList<VXGraphicsROIBase *> selection = selectedShapes();
    // A shape under the mouse ends its gesture as usual even when Ctrl came down meanwhile;
    // else it would stay stuck to the next press.
    if ((m_multiSelect || (e->modifiers() & Qt::ControlModifier)) && !m_activeROI) {
        m_groupPos = e->pos();
        for (VXGraphicsROIBase *s : selection)
            s->mouseRelease(m_item, s->lastPos() + (m_groupPos - m_groupLastPos));
        m_groupLastPos = m_groupPos;
        m_pressed = false;
        // A group moved with Ctrl still held is an edit like any other.
        if (m_dragged && !selection.isEmpty()) {
            // These shapes are already listed, so addROI adds nothing and only sends roiChanged
            // for each.
            for (VXGraphicsROIBase *s : selection)
                addROI(s);
            takeSnapshot();
            m_lastCount = shapeCount();
        }
        m_dragged = false;
        return false;
    }
    m_pressed = false;
    if (selection.size() > 1) {
        m_groupPos = e->pos();
        for (VXGraphicsROIBase *s : selection)
            addROI(s);
        takeSnapshot();
        m_lastCount = shapeCount();
        return true;
    }
    if (!m_activeROI)
        return false;
    m_activeROI->mouseRelease(m_item, clampToItem(e->pos()));
    // Covers a freshly drawn shape as well as a listed one that was moved or resized; complete()
    // handles both.
    if (m_activeROI->isValid()) {
        complete();
    } else {
        const int code = m_activeROI->typeCode();
        // A polygon, line, lines or pline that isn't valid yet stays in m_activeROI, and the next
        // press or double click carries on with it.
        if (code != 5 && code != 10 && code != 11 && code != 12) {
            delete m_activeROI;
            m_activeROI = nullptr;
        }
    }
    if (m_item)
        m_item->setCursor(Qt::ArrowCursor);
    return true;
}

// Needs a valid m_activeROI. The order counts: the shape is listed first, so that the snapshot
// contains it, and its id is read before the pointer is dropped.
void VXGraphicsROIKit::complete()
{
    // addROI writes m_evicted only when it pushes a shape out, so an id from an earlier edit would
    // look like a new eviction.
    m_evicted.clear();
    addROI(m_activeROI);
    const QString uuid = m_activeROI->roiUUID();
    const bool evicted = !m_evicted.isEmpty();
    m_activeROI = nullptr;
    m_activeHit = -100;
    takeSnapshot();
    const int count = shapeCount();
    emit showMarkIcon(count > 0);
    // With maxCount the count stays while the new shape replaces the oldest: the label list
    // must still learn of it.
    if (count != m_lastCount || evicted)
        emit addImageROILabel(uuid);
    m_lastCount = count;
}

bool VXGraphicsROIKit::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *e)
{
    ++m_generation;
    if (m_roiType.isEmpty() || m_roiShape.isEmpty())
        return false;
    // With no active shape the double click is taken and ignored.
    if (e->button() != Qt::LeftButton || !m_activeROI)
        return true;
    const QPointF p = clampToItem(e->pos());
    if (m_activeROI->isValid()) {
        m_activeROI->mouseDoubleClick(m_item, p);
    } else {
        m_activeROI->mouseDoubleClick(m_item, p);
        // This is how a shape built from several clicks gets finished: if the double click makes
        // it valid, it is listed here. A shape that was valid before isn't completed a second
        // time.
        if (m_activeROI->isValid())
            complete();
    }
    if (m_item)
        m_item->setCursor(Qt::ArrowCursor);
    return true;
}

bool VXGraphicsROIKit::hoverMoveEvent(QGraphicsSceneHoverEvent *e)
{
    if (m_roiType.isEmpty() || m_roiShape.isEmpty())
        return false;
    if (m_pressed) {
        setCursorForHit(-100);
        return false;
    }
    // Between two clicks no button is down and no move event is handled, so an unfinished shape
    // follows the mouse through here.
    if (m_activeROI && !m_activeROI->isValid()) {
        m_activeROI->hoverMove(m_item, e->pos());
        setCursorForHit(-100);
        return false;
    }
    int hit = VXGraphicsROIBase::HitNone;
    for (VXGraphicsROIBase *s : qAsConst(currentList())) {
        hit = s->hitTest(e->pos());
        if (hit != VXGraphicsROIBase::HitNone)
            break;
    }
    setCursorForHit(hit);
    return false;
}

void VXGraphicsROIKit::paint(QPainter *painter)
{
    paintShapes(painter);
    paintActive(painter);
}

// Shapes of the current node are drawn whatever their type, but only those of the current type get
// true as the second argument. Shapes of other nodes show only if they are listed as inherited.
void VXGraphicsROIKit::paintShapes(QPainter *painter)
{
    for (auto kind = m_rois.cbegin(); kind != m_rois.cend(); ++kind) {
        for (auto node = kind->cbegin(); node != kind->cend(); ++node) {
            for (VXGraphicsROIBase *s : *node) {
                if (node.key() == m_nodeId) {
                    // The shape under the mouse is drawn on top, label and all.
                    if (s == m_activeROI)
                        continue;
                    s->paint(painter, kind.key() == m_roiType);
                    s->paintLabel(painter, s->roiText());
                    continue;
                }
                // The key has the form node#uuid, so node n1 and shape ab12cd give n1#ab12cd. The
                // entries of roiInherit and roiSelected must be written the same way.
                const QString id = QStringLiteral("%1#%2").arg(node.key(), s->roiUUID());
                if (!m_inheritROIs.contains(id))
                    continue;
                // A shape named in roiSelected is drawn even when m_inheritVisible is off; the
                // others depend on that flag.
                if (m_roiSelected.contains(id))
                    s->setROIState(2);
                else if (m_inheritVisible)
                    s->setROIState(1);
                else
                    continue;
                s->paint(painter, false);
                s->paintLabel(painter, s->roiText());
                // The state is meant for this one drawing. Left set, it would stay on the live
                // shape and show up when its own node is opened.
                s->setROIState(0);
            }
        }
    }
}

void VXGraphicsROIKit::paintActive(QPainter *painter)
{
    if (!m_activeROI)
        return;
    m_activeROI->paint(painter, true);
    // A shape still being created isn't in the list and so gets no label.
    if (currentROIs().contains(m_activeROI))
        m_activeROI->paintLabel(painter, m_activeROI->roiText());
}

// Takes the shape into the current list. For one already there it just reports a change, which the
// callers use after a move.
bool VXGraphicsROIKit::addROI(VXGraphicsROIBase *shape)
{
    ++m_generation;
    QList<VXGraphicsROIBase *> &list = currentList();
    if (!list.contains(shape)) {
        list.append(shape);
        // With a limit of 3 and a, b, c in the list, adding d makes four and a is removed. The new
        // shape is at the end and can't be the one pushed out.
        if (m_maxCount > 0 && list.size() > m_maxCount) {
            VXGraphicsROIBase *oldest = list.takeFirst();
            // The id is read before the delete, and complete() looks at it to see that a shape was
            // replaced.
            m_evicted = oldest->roiUUID();
            emit removeImageROILabel(m_evicted);
            if (m_menuROI == oldest)
                m_menuROI = nullptr;
            delete oldest;
        }
    }
    if (list.contains(shape))
        emit roiChanged(m_nodeId, m_changedId);
    return true;
}

// Searches only the current list. It sends no removeImageROILabel, unlike the delete from the
// menu, so the caller has to see to the label entry itself.
void VXGraphicsROIKit::removeROI(const QString &uuid)
{
    ++m_generation;
    QList<VXGraphicsROIBase *> &list = currentList();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->roiUUID() == uuid) {
            VXGraphicsROIBase *s = list.takeAt(i);
            if (s == m_activeROI)
                m_activeROI = nullptr;
            delete s;
            break;
        }
    }
    m_menuROI = nullptr;
    takeSnapshot();
    const int count = shapeCount();
    emit showMarkIcon(count > 0);
    m_lastCount = count;
    emit roiChanged(m_nodeId, m_changedId);
    update();
}

void VXGraphicsROIKit::deleteSelectedROIs()
{
    ++m_generation;
    QList<VXGraphicsROIBase *> &list = currentList();
    QStringList uuids;
    QSet<QString> labels;
    // Goes backwards so that removeAt doesn't shift entries still to be visited, and prepend
    // restores the list order. With a and c selected in a, b, c, c goes first and then a, giving
    // the ids a, c.
    for (int i = list.size() - 1; i >= 0; --i) {
        VXGraphicsROIBase *s = list.at(i);
        if (!s->isSelected())
            continue;
        uuids.prepend(s->roiUUID());
        // A set, so a text shared by several deleted shapes is released once.
        labels.insert(s->roiText());
        list.removeAt(i);
        if (s == m_activeROI)
            m_activeROI = nullptr;
        if (s == m_menuROI)
            m_menuROI = nullptr;
        delete s;
    }
    VXAnnotationLabels::release(labels);
    takeSnapshot();
    const int count = shapeCount();
    emit showMarkIcon(count > 0);
    m_lastCount = count;
    update();
    emit removeImageROILabels(uuids);
}

// Changes only the highlight. The selected flag, by which shapes are copied, deleted and moved as
// a group, stays as it is.
void VXGraphicsROIKit::selectROI(const QString &uuid)
{
    ++m_generation;
    bool matched = false;
    for (VXGraphicsROIBase *s : qAsConst(currentList())) {
        const bool on = s->roiUUID() == uuid;
        s->setHighlighted(on);
        matched = matched || on;
    }
    if (matched)
        m_activeHit = -100;
    update();
}

// Frees the live shapes but leaves the history alone, and takes no snapshot: restoreSnapshot
// depends on that, and cleanAllROI takes its own. An active shape that isn't listed yet survives.
void VXGraphicsROIKit::clearROIs()
{
    ++m_generation;
    for (auto &nodes : m_rois) {
        for (auto &list : nodes) {
            for (VXGraphicsROIBase *s : qAsConst(list)) {
                if (s == m_activeROI)
                    m_activeROI = nullptr;
                delete s;
            }
        }
    }
    m_rois.clear();
    m_menuROI = nullptr;
    update();
}

void VXGraphicsROIKit::deleteSnapshot(VXRoiSnapshot &snapshot)
{
    for (auto &nodes : snapshot) {
        for (auto &list : nodes)
            qDeleteAll(list);
    }
    snapshot.clear();
}

// With live set, the clones get the kit as parent and are meant for m_rois. Without it they are
// for the history, which deletes them itself.
VXRoiSnapshot VXGraphicsROIKit::cloneSnapshot(const VXRoiSnapshot &from, bool live)
{
    VXRoiSnapshot out;
    for (auto kind = from.cbegin(); kind != from.cend(); ++kind) {
        auto &nodes = out[kind.key()];
        for (auto node = kind->cbegin(); node != kind->cend(); ++node) {
            auto &list = nodes[node.key()];
            for (const VXGraphicsROIBase *s : *node) {
                if (VXGraphicsROIBase *c = cloneROI(s)) {
                    if (live)
                        c->setParent(this);
                    list.append(c);
                }
            }
        }
    }
    return out;
}

// Call it after the edit: the entry at m_historyIndex then equals the live state, and undo goes to
// the one before.
void VXGraphicsROIKit::takeSnapshot()
{
    VXRoiSnapshot snapshot = cloneSnapshot(m_rois, false);
    // A new edit after an undo drops the steps that could have been redone. With 5 entries and
    // index 2, entries 4 and 3 go, the new one is appended and the index becomes 3.
    while (m_historyIndex < m_history.size() - 1)
        deleteSnapshot(m_history.last()), m_history.removeLast();
    // At the limit the oldest state is freed, so the list never grows past MaxHistory here.
    if (m_history.size() >= MaxHistory) {
        deleteSnapshot(m_history.first());
        m_history.removeFirst();
    }
    m_history.append(snapshot);
    m_historyIndex = m_history.size() - 1;
}

// Puts clones into m_rois, so later edits don't change the stored state. All former shape pointers
// are dead afterwards, while the ids still find the shapes. An index out of range leaves no
// shapes.
void VXGraphicsROIKit::restoreSnapshot()
{
    ++m_generation;
    clearROIs();
    if (m_historyIndex >= 0 && m_historyIndex < m_history.size())
        m_rois = cloneSnapshot(m_history.at(m_historyIndex), true);
    update();
}

void VXGraphicsROIKit::resetShapeSizes()
{
    ++m_generation;
    // The sizes are set on the base class and not on a shape, so the listed shapes must take their
    // pen widths from them again.
    VXGraphicsROIBase::resetSizes();
    for (VXGraphicsROIBase *s : qAsConst(currentList()))
        s->applyPenWidths();
}

void VXGraphicsROIKit::scaleShapeSizes(double factor)
{
    ++m_generation;
    VXGraphicsROIBase::scaleSizes(factor);
    for (VXGraphicsROIBase *s : qAsConst(currentList()))
        s->applyPenWidths();
}

// Does nothing at index 0, the oldest state kept. The later entries stay, so forwardOper can
// return to them until the next takeSnapshot.
void VXGraphicsROIKit::backwardOper()
{
    if (m_historyIndex <= 0)
        return;
    --m_historyIndex;
    restoreSnapshot();
    countedEdit([this] { emit backwardROILabel(); });
}

void VXGraphicsROIKit::forwardOper()
{
    if (m_historyIndex >= m_history.size() - 1)
        return;
    ++m_historyIndex;
    restoreSnapshot();
    countedEdit([this] { emit forwardROILabel(); });
}

void VXGraphicsROIKit::cleanAllROI()
{
    ++m_generation;
    // Cleaning an empty picture would only add an undo step that changes nothing.
    if (shapeCount() == 0)
        return;
    QSet<QString> labels;
    for (VXGraphicsROIBase *s : qAsConst(currentList()))
        labels.insert(s->roiText());
    VXAnnotationLabels::release(labels);
    clearROIs();
    // Stores the empty state as a step of its own, so the cleaning can be undone.
    takeSnapshot();
    m_lastCount = 0;
    emit showMarkIcon(false);
    emit cleanAllROILabel();
}

// Replaces shapes and history with those stored for the picture, and starts an empty history if
// there is nothing to load.
void VXGraphicsROIKit::loadImageROIs(const QString &imagePath)
{
    ++m_generation;
    clearROIs();
    // clearROIs has already nulled a listed active shape, so one found here is still being created
    // and has to be deleted.
    dropActive();
    for (VXRoiSnapshot &s : m_history)
        deleteSnapshot(s);
    m_history.clear();
    m_historyIndex = -1;
    if (VXAnnotationStore *store = VXAnnotationStore::instance()) {
        // The store's clones come without a parent, as the kit's own history is kept.
        store->readImageMarks(imagePath, m_historyIndex, m_history);
        // A stored index past the end is pulled back to the last entry: 7 with 3 snapshots becomes
        // 2. With no snapshots it becomes -1 and leads to the empty start below.
        if (m_historyIndex >= m_history.size())
            m_historyIndex = m_history.size() - 1;
    }
    if (m_historyIndex < 0) {
        for (VXRoiSnapshot &s : m_history)
            deleteSnapshot(s);
        m_history.clear();
        // m_rois was emptied above, so history and live set share no shape.
        m_history.append(m_rois);
        m_historyIndex = 0;
        m_lastCount = 0;
        update();
    } else {
        restoreSnapshot();
        m_lastCount = shapeCount();
    }
    m_changedId = QStringLiteral("zqROI");
    m_roiType = QStringLiteral("ROI");
    m_maxCount = 0;
    m_roiMutex = true;
    // Any text that isn't empty gets past the checks in the mouse handlers, so loaded shapes can
    // be picked and moved. This one names no shape in shapeTypeCode.
    m_roiShape = QStringLiteral("#");
    m_inheritVisible = false;
}

// Hands over the history and its index, not m_rois, so an edit reaches the store only if
// takeSnapshot has recorded it.
void VXGraphicsROIKit::saveImageROIs(const QString &imagePath)
{
    if (VXAnnotationStore *store = VXAnnotationStore::instance())
        store->writeImageMarks(imagePath, m_historyIndex, &m_history);
}

bool VXGraphicsROIKit::contextMenuEvent(QGraphicsSceneContextMenuEvent *e)
{
    ++m_generation;
    if (m_roiType.isEmpty() || m_roiShape.isEmpty())
        return false;
    m_menuROI = nullptr;
    for (VXGraphicsROIBase *s : qAsConst(currentList())) {
        const bool under = s->hitTest(e->pos()) == VXGraphicsROIBase::HitBody;
        s->setHighlighted(under);
        // If several bodies lie under the mouse, all of them are highlighted, but the first in the
        // list becomes the menu's target.
        if (under && !m_menuROI)
            m_menuROI = s;
    }
    if (!m_menuROI)
        return false;
    update();
    QMenu menu;
    menu.setObjectName(QStringLiteral("annotation_menu"));
    if (m_nodeId == kOcrNode) {
        QAction *add = menu.addAction(tr_("#IDS_Add"));
        add->setObjectName(QStringLiteral("annotation_add"));
        connect(add, &QAction::triggered, this, &VXGraphicsROIKit::OnMenuAddActionTriggered);
    }
    QAction *del = menu.addAction(tr_("#IDS_Delete"));
    del->setObjectName(QStringLiteral("annotation_delete"));
    connect(del, &QAction::triggered, this, &VXGraphicsROIKit::OnMenuActionTriggered);
    // exec runs its own event loop and the slots run before it returns, so m_menuROI has to hold
    // until then. That is why addROI, removeROI and clearROIs null it when they delete shapes.
    menu.exec(e->screenPos());
    return true;
}

void VXGraphicsROIKit::OnMenuActionTriggered(bool)
{
    ++m_generation;
    // sender() is set only in a call made by a signal, so calling the slot directly does nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_menuROI)
        return;
    qCDebug(lcGraphics) << "VXGraphicsROIKit::OnMenuActionTriggered..." << action->text();
    QList<VXGraphicsROIBase *> &list = currentList();
    QString uuid;
    if (list.contains(m_menuROI)) {
        // Read before the delete, as the label signal below still needs it.
        uuid = m_menuROI->roiUUID();
        list.removeOne(m_menuROI);
        if (m_activeROI == m_menuROI)
            m_activeROI = nullptr;
        delete m_menuROI;
        m_menuROI = nullptr;
    }
    takeSnapshot();
    const int count = shapeCount();
    emit showMarkIcon(count > 0);
    emit removeImageROILabel(uuid);
    m_lastCount = count;
    emit roiChanged(m_nodeId, m_changedId);
    update();
}

// The shape must have type code 2, because the cast is unchecked. The crop is written even when
// the result is false.
bool VXGraphicsROIKit::ocrCrop(const VXGraphicsROIBase *shape, QRect *crop) const
{
    const QRectF r = static_cast<const VXGraphicsROIRect *>(shape)->rect();
    // Half goes upward; both end pixels belong to the cut.
    auto round = [](double v) { return int(std::floor(v + 0.5)); };
    const int x0 = round(r.x());
    const int y0 = round(r.y());
    // The far edge is rounded by itself, not derived from a rounded width: x 10.4 and width 20.2
    // give 10 and 31, so the crop is 22 pixels wide.
    const int x1 = round(r.x() + r.width());
    const int y1 = round(r.y() + r.height());
    *crop = QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    // In a picture 100 pixels wide the last column is 99, so x1 = 100 is refused. An empty pixmap
    // refuses every crop.
    return QRect(QPoint(0, 0), m_pixmap.size()).contains(*crop);
}

// Gets the picture's bytes before asking for the text, so nobody types a text that can't be used.
// Each early return comes before the first change, so shape and templates stay as they were.
void VXGraphicsROIKit::OnMenuAddActionTriggered(bool)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_menuROI)
        return;
    const QString uuid = m_menuROI->roiUUID();
    const QImage image = m_pixmap.toImage();
    VXAnnotationOcr *ocr = VXAnnotationOcr::instance();
    QRect crop;
    QByteArray bytes;
    QByteArray bin;
    if (m_menuROI->typeCode() == 2) {
        if (!ocrCrop(m_menuROI, &crop)) {
            qCDebug(lcGraphics) << "Bounding rect is out of image bounds!";
            return;
        }
    }
    // A template without the picture's bytes is of no use to the OCR side: say so and stop.
    if (m_menuROI->typeCode() != 2 || !ocr || !ocr->cropPicture(m_imagePath, crop, &bytes, &bin)) {
        VXNotifier::toast(tr_("#IDS_OCRCropEmpty"));
        return;
    }
    QWidget *parent = nullptr;
    if (m_item && m_item->scene() && !m_item->scene()->views().isEmpty())
        parent = m_item->scene()->views().first();
    QString text;
    if (!ocr->askText(image.copy(crop), parent, &text))
        return;
    VXOcrTemplate item;
    item.label = text;
    item.imageData = bytes;
    item.imageBinData = bin;
    item.imageWidth = crop.width();
    item.imageHeight = crop.height();
    item.imageChannels = crop.width();
    item.imageFormat = 24;
    item.roiUuid = uuid;
    // Goes by id, since the text has to reach the copies in the history as well as the live shape.
    setROIGraphicsText(uuid, text);
    ocr->addTemplate(item);
    emit showOCRTemplet(item.uuid);
}

// Leaves the copies selected and the sources not, so copying again works on the new ones.
void VXGraphicsROIKit::copySelectedROIs()
{
    ++m_generation;
    QList<VXGraphicsROIBase *> copies;
    QStringList texts;
    QStringList uuids;
    for (VXGraphicsROIBase *s : qAsConst(currentList())) {
        if (!s->isSelected())
            continue;
        VXGraphicsROIBase *copy = cloneROI(s);
        if (!copy)
            continue;
        copy->setParent(this);
        // cloneROI keeps the id, and two live shapes with one id couldn't be told apart by findROI
        // or removeROI.
        copy->setROIUUID(VXUIHelper::getRandString(6));
        uuids << copy->roiUUID();
        texts << copy->roiText();
        copy->setSelected(true);
        // Shifted so that the copy doesn't hide its source: a shape at (100, 50) gets its copy at
        // (130, 80).
        copy->moveBy(m_item, QPointF(30.0, 30.0));
        s->setSelected(false);
        copies << copy;
    }
    if (copies.isEmpty())
        return;
    // Done after the loop above, because addROI appends to the very list being walked there and
    // may delete from it when maxCount is set.
    for (VXGraphicsROIBase *c : qAsConst(copies))
        addROI(c);
    takeSnapshot();
    // Keeps the count in step, so that the next undo or redo compares with the number after this
    // edit.
    m_lastCount = shapeCount();
    emit addImageROILabels(texts, uuids);
}

// Changes the text in all snapshots as well as in the live shapes. Otherwise an undo would bring
// the old text back. The change itself is no undo step.
void VXGraphicsROIKit::setROIGraphicsText(const QString &uuid, const QString &text)
{
    ++m_generation;
    auto apply = [&](VXRoiSnapshot &set) {
        for (auto &nodes : set) {
            for (auto &list : nodes) {
                for (VXGraphicsROIBase *s : qAsConst(list)) {
                    if (s->roiUUID() != uuid)
                        continue;
                    const QString old = s->roiText();
                    s->setROIText(text);
                    VXAnnotationLabels::add(old, text);
                    if (m_nodeId != kOcrNode)
                        s->setColorName(VXAnnotationLabels::colorFor(text));
                }
            }
        }
    };
    for (VXRoiSnapshot &snapshot : m_history)
        apply(snapshot);
    apply(m_rois);
    update();
}
