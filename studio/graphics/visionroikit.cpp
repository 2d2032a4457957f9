/*
 * Keeps the regions of one group, sorted by region type and node, and turns mouse events on the
 * picture into drawing, editing and removing them. A group is opened with loadROIs, a node chosen
 * with setNode and a region type armed with setROIAttributes, in that order, because each step
 * clears the state of the later ones. A press makes a stored or new shape active, moves go to that
 * shape, and a release or double click that leaves it complete passes it to addShape. Regions
 * travel as text entries, which serve both the XML and the snapshot used to restore a node.
 */
#include "visionroikit.h"

#include "graphicslogging.h"
#include "visiongraphicsitem.h"
#include "visionroicircle.h"
#include "visionroiline.h"
#include "visionroipoint.h"
#include "visionroipointline.h"
#include "visionroipolygon.h"
#include "visionroirectex.h"
#include "visionroiring.h"
#include "vxroistrings.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAction>
#include <QDomDocument>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QSet>

#include <algorithm>

using VXText::tr_;

namespace {

Qt::CursorShape cursorFor(int code)
{
    switch (code) {
    case VisionROIBase::HitBody: return Qt::SizeAllCursor;
    case VisionROIBase::HitRotate: return Qt::CrossCursor;
    case VisionROIBase::HitTopLeft:
    case VisionROIBase::HitBottomRight: return Qt::SizeFDiagCursor;
    case VisionROIBase::HitTopRight:
    case VisionROIBase::HitBottomLeft: return Qt::SizeBDiagCursor;
    case VisionROIBase::HitTop:
    case VisionROIBase::HitBottom: return Qt::SizeVerCursor;
    case VisionROIBase::HitLeft:
    case VisionROIBase::HitRight:
    case VisionROIBase::HitOuter:
    case VisionROIBase::HitInner: return Qt::SizeHorCursor;
    // Codes not named above are split by sign: 0 and up show a cross, negative ones such as -100
    // for no hit show the plain arrow.
    default: return code >= 0 ? Qt::CrossCursor : Qt::ArrowCursor;
    }
}

// Search regions are yellow, template regions blue, the rest keep red.
void colourForType(VisionROIBase *shape, const QString &roiType)
{
    if (roiType == QLatin1String("SOI"))
        shape->setColorState(1);
    else if (roiType == QLatin1String("TOI"))
        shape->setColorState(2);
}

} // namespace

VisionROIKit::VisionROIKit(VisionGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item) {}

VisionROIKit::~VisionROIKit()
{
    // The shapes are children of the kit and go with it; nothing repaints here.
    m_item = nullptr;
}

int VisionROIKit::shapeTypeCode(const QString &name)
{
    static const QMap<QString, int> codes = {
        {QStringLiteral("circle"), 1},  {QStringLiteral("rect"), 2},        {QStringLiteral("sector"), 3},
        {QStringLiteral("ring"), 4},    {QStringLiteral("polygon"), 5},     {QStringLiteral("line"), 10},
        {QStringLiteral("line_line"), 11}, {QStringLiteral("lines"), 12}, {QStringLiteral("point_line"), 13},
        {QStringLiteral("point"), 20},
    };
    // An unknown name gives 0, which setROIAttributes takes as nothing to draw and createShape
    // answers with null.
    return codes.value(name, 0);
}

bool VisionROIKit::idTaken(const QString &id) const
{
    for (const NodeMap &nodes : m_rois)
        for (const ShapeList &list : nodes)
            for (const VisionROIBase *s : list)
                if (s->id() == id)
                    return true;
    // A shape still being drawn is not in m_rois until addShape, so it has to be checked
    // separately.
    return m_active && m_active->id() == id;
}

QString VisionROIKit::freshId() const
{
    QString id = VXUIHelper::getRandString(6);
    while (idTaken(id))
        id = VXUIHelper::getRandString(6);
    return id;
}

// Returns null for a code without a case. The new shape is a child of the kit but in no list yet,
// so the caller has to store it or destroy it.
VisionROIBase *VisionROIKit::createShape(int code)
{
    VisionROIBase *shape = nullptr;
    switch (code) {
    case 1: shape = new VisionROICircle(1, QStringLiteral("circle"), 1, this); break;
    case 2: shape = new VisionROIRectEx(2, QStringLiteral("rect"), 1, this); break;
    case 4: shape = new VisionROIRing(this); break;
    case 5: shape = new VisionROIPolygon(this); break;
    case 6: shape = new VisionROICircle(6, QStringLiteral("circle_circle"), 2, this); break;
    case 10: shape = new VisionROILine(10, QStringLiteral("line"), 1, this); break;
    case 11: shape = new VisionROILine(11, QStringLiteral("line_line"), 2, this); break;
    case 13: shape = new VisionROIPointLine(this); break;
    case 20: shape = new VisionROIPoint(20, QStringLiteral("point"), 1, this); break;
    default: return nullptr;
    }
    // The constructor draws its random id without knowing the other shapes; a clash is settled
    // here.
    if (idTaken(shape->id()))
        shape->setId(freshId());
    return shape;
}

void VisionROIKit::refresh()
{
    if (m_item)
        m_item->refresh();
}

void VisionROIKit::destroyShape(VisionROIBase *shape)
{
    // QPointer members let go by themselves; the shape goes now so that nothing paints it.
    delete shape;
}

void VisionROIKit::destroyActive()
{
    // Meant for a shape that is not in m_rois, since the lists there hold plain pointers that
    // deletion does not clear.
    if (m_active)
        destroyShape(m_active);
    m_active = nullptr;
}

bool VisionROIKit::editable() const
{
    // m_roiShape may hold a name that can't be drawn, such as "#": stored shapes can then still be
    // moved, but no new ones are started.
    return !m_groupId.isEmpty() && !m_nodeId.isEmpty() && !m_roiType.isEmpty() && !m_roiShape.isEmpty();
}

QPointF VisionROIKit::clamped(const QPointF &pos) const
{
    // Without an item the rectangle is empty and every position becomes (0,0).
    const QRectF r = m_item ? m_item->boundingRect() : QRectF();
    return QPointF(std::min(std::max(pos.x(), r.left()), r.right()), std::min(std::max(pos.y(), r.top()), r.bottom()));
}

void VisionROIKit::setItemCursor(int hitCode)
{
    if (m_item)
        m_item->setCursor(cursorFor(hitCode));
}

QString VisionROIKit::nodeText(const QString &roiType, const QString &nodeId) const
{
    QStringList entries;
    // Shapes that are not complete have no usable parameters and are left out of saved text and
    // snapshots.
    for (const VisionROIBase *s : m_rois.value(roiType).value(nodeId))
        if (s->isValid())
            entries << s->entryString();
    return roiJoinEntries(entries);
}

VisionROIKit::ShapeList VisionROIKit::shapes(const QString &roiType, const QString &nodeId) const
{
    return m_rois.value(roiType).value(nodeId);
}

bool VisionROIKit::setNode(const QString &nodeId)
{
    qCDebug(lcGraphics) << "VisionROIKit::setNode..." << nodeId;
    if (m_groupId.isEmpty())
        return false;
    // This also clears m_nodeId and the region type, so it must come before the new id is set, and
    // setROIAttributes has to be called again before anything can be edited.
    resetEditState();
    m_nodeId = nodeId;
    qCDebug(lcGraphics) << "VisionROIKit::saveNodeState..." << nodeId;
    // The node is kept as text for each region type, so restoreNodeState can rebuild it however
    // much is drawn or removed in between.
    m_snapshot.clear();
    for (auto it = m_rois.cbegin(); it != m_rois.cend(); ++it)
        m_snapshot.insert(it.key(), nodeText(it.key(), nodeId));
    refresh();
    return true;
}

bool VisionROIKit::setROIAttributes(const QVariant &attributes)
{
    if (m_groupId.isEmpty() || m_nodeId.isEmpty())
        return false;
    const QVariantMap map = attributes.toMap();
    // Everything from the previous call is dropped before the map is read. A call without type or
    // shape therefore ends editing, although it returns false.
    m_roiType.clear();
    m_roiShape.clear();
    m_roiText.clear();
    m_maxCount = 0;
    m_mutex = true;
    m_shapeAttrs.clear();
    m_armed = 0;
    destroyActive();
    refresh();
    // Inherited regions change only when the map names them; otherwise the earlier ones stay until
    // resetEditState.
    if (map.contains(QStringLiteral("roiInherit"))) {
        m_inherit = map.value(QStringLiteral("roiInherit")).toMap();
        m_inheritVisible = map.value(QStringLiteral("inheritVisible")).toBool();
        m_selected = map.contains(QStringLiteral("roiSelected")) ? map.value(QStringLiteral("roiSelected")).toStringList()
                                                               : QStringList();
        refresh();
    }
    m_changedId = map.value(QStringLiteral("changedId")).toString();
    m_roiType = map.value(QStringLiteral("roiType")).toString();
    m_roiShape = map.value(QStringLiteral("roiShape")).toString();
    // Inherited regions have already been taken over at this point, so a caller can use the map
    // just to show them.
    if (m_roiType.isEmpty() || m_roiShape.isEmpty())
        return false;
    if (map.contains(QStringLiteral("maxCount")))
        m_maxCount = map.value(QStringLiteral("maxCount")).toInt();
    if (map.contains(QStringLiteral("roiMutex")))
        m_mutex = map.value(QStringLiteral("roiMutex")).toBool();
    if (map.contains(QStringLiteral("roiText")))
        m_roiText = map.value(QStringLiteral("roiText")).toString();
    if (map.contains(QStringLiteral("roiAttrs")))
        m_shapeAttrs = map.value(QStringLiteral("roiAttrs")).toMap();
    m_armed = shapeTypeCode(m_roiShape);
    // The shape name "#" stands for clearing: it removes the node's regions of this type and arms
    // nothing. The type can't be empty here, which matters because removeNodeROIs would then clear
    // every type.
    if (m_roiShape == QLatin1String("#"))
        removeNodeROIs(m_nodeId, m_roiType);
    emit msgNotified(2, m_armed != 0 ? tr_("#IDS_MoveViewPortTips") : QString());
    return true;
}

// Builds one shape from an entry, or returns null after logging why it was skipped, so that one
// bad entry doesn't cost the others. The shape is not stored; that is left to readEntries and its
// callers.
VisionROIBase *VisionROIKit::readEntry(const QString &roiType, const QString &entry)
{
    QString id;
    QString type;
    QString params;
    if (!roiSplitEntry(entry, id, type, params)) {
        qCDebug(lcGraphics) << "VisionROIKit: entry skipped" << entry.left(80);
        return nullptr;
    }
    VisionROIBase *shape = createShape(shapeTypeCode(type));
    if (!shape) {
        qCDebug(lcGraphics) << "VisionROIKit: entry of unknown type skipped" << type.left(40);
        return nullptr;
    }
    // Replaces the random id with the stored one, which may repeat another; readEntries sorts that
    // out. An empty id leaves the random one.
    shape->setId(id);
    colourForType(shape, roiType);
    if (!shape->fromString(m_item, params)) {
        qCDebug(lcGraphics) << "VisionROIKit: unreadable entry skipped" << entry.left(80);
        destroyShape(shape);
        return nullptr;
    }
    return shape;
}

VisionROIKit::ShapeList VisionROIKit::readEntries(const QString &roiType, const QStringList &entries)
{
    ShapeList list;
    // Too many entries refuse the whole node instead of loading the first part, so the result is
    // an empty list.
    if (entries.size() > kMaxEntriesPerNode) {
        qCWarning(lcGraphics) << "VisionROIKit: node with" << entries.size() << "entries refused, at most"
                              << kMaxEntriesPerNode;
        return list;
    }
    QSet<QString> seen;
    for (const QString &entry : entries) {
        VisionROIBase *shape = readEntry(roiType, entry);
        if (!shape)
            continue;
        // A repeated id would make two regions one; the later one gets an id of its own.
        if (seen.contains(shape->id())) {
            // Only ids within this list are compared, because its shapes are not in m_rois yet and
            // idTaken can't see them. For two entries with the same id, the first keeps it and the
            // second is renamed.
            const QString old = shape->id();
            shape->setId(freshId());
            qCInfo(lcGraphics) << "VisionROIKit: repeated ROI id" << old << "renamed" << shape->id();
        }
        seen.insert(shape->id());
        list.append(shape);
    }
    return list;
}

bool VisionROIKit::loadROIs(const QString &groupId, const QVariant &xml)
{
    // The old regions go before the new text is looked at, so a failed load leaves the group open
    // but empty.
    resetEditState();
    removeNodesExcept(QStringList());
    m_groupId.clear();
    refresh();
    m_groupId = groupId;
    // No XML at all is a new group without regions and counts as success.
    if (!xml.isValid())
        return true;
    QDomDocument doc;
    if (!doc.setContent(xml.toString()) || doc.documentElement().tagName() != QLatin1String("ROIs")) {
        qCInfo(lcGraphics) << "VisionROIKit::loadROIs: not an ROIs document";
        return false;
    }
    // Type -> node -> entries, in document order.
    QMap<QString, QMap<QString, QStringList>> read;
    for (QDomElement type = doc.documentElement().firstChildElement(); !type.isNull();
         type = type.nextSiblingElement()) {
        if (!type.hasChildNodes())
            continue;
        const QDomNodeList nodes = type.elementsByTagName(QStringLiteral("Node"));
        for (int i = 0; i < nodes.size(); ++i) {
            const QDomElement node = nodes.at(i).toElement();
            const QString uuid = node.attribute(QStringLiteral("Uuid"));
            const QString text = node.text();
            if (uuid.isEmpty() || text.isEmpty())
                continue;
            // Node elements with the same Uuid under one type share a list, so the entry limit and
            // the check for repeated ids apply to them together. The maps sort types and nodes by
            // key; only the entries keep their order.
            QStringList &entries = read[type.tagName()][uuid];
            for (const QString &part : text.split(QLatin1Char(';'))) {
                QString id, shapeType, params;
                // Pieces that can't be split are dropped before the entries are counted, so they
                // don't use up the limit.
                if (roiSplitEntry(part, id, shapeType, params))
                    entries << part;
            }
        }
    }
    // This is empty only when no Node had both a Uuid and text. If text was there but none of it
    // was readable, the load still returns true with nothing stored.
    if (read.isEmpty())
        return false;
    for (auto t = read.cbegin(); t != read.cend(); ++t)
        for (auto n = t.value().cbegin(); n != t.value().cend(); ++n) {
            const ShapeList list = readEntries(t.key(), n.value());
            if (!list.isEmpty())
                m_rois[t.key()][n.key()] = list;
        }
    refresh();
    return true;
}

bool VisionROIKit::roisXml(QString &out) const
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("ROIs"));
    doc.appendChild(root);
    for (auto t = m_rois.cbegin(); t != m_rois.cend(); ++t) {
        // Regions filed under the type "-" are kept for this session but not written out.
        if (t.key() == QLatin1String("-"))
            continue;
        QDomElement type = doc.createElement(t.key());
        root.appendChild(type);
        for (auto n = t.value().cbegin(); n != t.value().cend(); ++n) {
            QDomElement node = doc.createElement(QStringLiteral("Node"));
            const QString text = nodeText(t.key(), n.key());
            // A node without complete shapes becomes an element without Uuid, which loadROIs
            // passes over. A type whose nodes are all gone is written without children and is
            // skipped there as well.
            if (!text.isEmpty()) {
                node.setAttribute(QStringLiteral("Uuid"), n.key());
                node.appendChild(doc.createTextNode(text));
            }
            type.appendChild(node);
        }
    }
    out = root.hasChildNodes() ? doc.toString(1) : QString();
    return !out.isEmpty();
}

// Maps the id of each region of type "ROI" in the node to its position, counted from 1 like the
// "#Index#" label in paint. Entries are added to info; what it held before is not cleared.
bool VisionROIKit::roiInfo(const QString &nodeId, QMap<QString, QString> &info) const
{
    const NodeMap nodes = m_rois.value(QStringLiteral("ROI"));
    if (!nodes.contains(nodeId))
        return false;
    const ShapeList list = nodes.value(nodeId);
    for (int i = 0; i < list.size(); ++i)
        info.insert(list.at(i)->id(), QString::number(i + 1));
    return !info.isEmpty();
}

bool VisionROIKit::restoreNodeState(const QString &nodeId)
{
    qCDebug(lcGraphics) << "VisionROIKit::restoreNodeState..." << nodeId;
    // The snapshot belongs to the node chosen last in setNode, so no other node can be restored
    // from it.
    if (m_groupId.isEmpty() || nodeId != m_nodeId)
        return false;
    destroyActive();
    // The node is emptied in all types, including those that got their first shape after the
    // snapshot and have no entry in it.
    for (auto t = m_rois.begin(); t != m_rois.end(); ++t)
        qDeleteAll(t.value().take(nodeId));
    for (auto it = m_snapshot.cbegin(); it != m_snapshot.cend(); ++it) {
        // The shapes are new objects that take their ids from the text, so keys built from ids
        // still match while pointers to the old shapes do not. The snapshot stays and can be used
        // again.
        const ShapeList list = readEntries(it.key(), it.value().split(QLatin1Char(';')));
        if (!list.isEmpty())
            m_rois[it.key()][nodeId] = list;
    }
    refresh();
    return true;
}

bool VisionROIKit::removeNodeROIs(const QString &nodeId, const QString &roiType)
{
    if (m_groupId.isEmpty())
        return false;
    // An empty type means all types. take on a type without this node returns an empty list, so
    // nothing needs to be checked first.
    for (auto t = m_rois.begin(); t != m_rois.end(); ++t)
        if (roiType.isEmpty() || t.key() == roiType)
            qDeleteAll(t.value().take(nodeId));
    refresh();
    return true;
}

// Deletes the shapes of all nodes not listed; an empty list clears everything, which is how
// loadROIs and clearAll use it.
void VisionROIKit::removeNodesExcept(const QStringList &nodeIds)
{
    for (auto t = m_rois.begin(); t != m_rois.end();) {
        NodeMap &nodes = t.value();
        for (auto n = nodes.begin(); n != nodes.end();) {
            if (nodeIds.contains(n.key())) {
                ++n;
                continue;
            }
            qDeleteAll(n.value());
            // erase returns the next position; stepping on from the erased one would be invalid.
            n = nodes.erase(n);
        }
        t = nodes.isEmpty() ? m_rois.erase(t) : std::next(t);
    }
    refresh();
}

// Ends editing and returns the settings to their defaults: no limit on the count, one shape type
// per node, nothing inherited. The group, the stored regions and the snapshot stay.
void VisionROIKit::resetEditState()
{
    m_armed = 0;
    destroyActive();
    m_nodeId.clear();
    m_roiType.clear();
    m_roiShape.clear();
    m_roiText.clear();
    m_maxCount = 0;
    m_mutex = true;
    m_shapeAttrs.clear();
    m_inherit.clear();
    m_selected.clear();
    m_inheritVisible = false;
    m_pressed = false;
    m_hitCode = -100;
    refresh();
    emit msgNotified(1, QString());
}

void VisionROIKit::clearAll()
{
    resetEditState();
    removeNodesExcept(QStringList());
    m_groupId.clear();
    refresh();
}

// Draws all regions of the current node, then those of other nodes that m_inherit names, and the
// active shape last so that it lies on top.
void VisionROIKit::paint(QPainter *painter)
{
    for (auto t = m_rois.cbegin(); t != m_rois.cend(); ++t) {
        const bool ownType = t.key() == m_roiType;
        for (auto n = t.value().cbegin(); n != t.value().cend(); ++n) {
            const ShapeList &list = n.value();
            for (int i = 0; i < list.size(); ++i) {
                VisionROIBase *shape = list.at(i);
                if (n.key() == m_nodeId) {
                    // Skipped here because it is drawn at the end, outside the cache; otherwise it
                    // would appear twice while being edited.
                    if (shape == m_active)
                        continue;
                    QString label;
                    if (ownType && !m_roiText.isEmpty()) {
                        if (m_roiText == QLatin1String("#Uuid#"))
                            label = shape->id();
                        else if (m_roiText == QLatin1String("#Index#"))
                            label = QString::number(i + 1);
                        else
                            label = m_roiText;
                    }
                    const bool hovered = ownType && shape == m_hovered;
                    // The label is captured by reference, so this function must not be run after
                    // the current loop pass.
                    m_paintCache.paint(painter, shape, [shape, hovered, &label](QPainter *p) {
                        shape->paint(p, hovered);
                        shape->paintLabel(p, label);
                    });
                    continue;
                }
                // Inherited regions are looked up by node and shape id, for example "n1#ab12cd"
                // for shape ab12cd of node n1.
                const QString key = n.key() + QLatin1Char('#') + shape->id();
                if (!m_inherit.contains(key))
                    continue;
                // A selected region is shown in its normal colour even when inheritVisible is off;
                // the others appear in grey only when it is on.
                const int mode = m_selected.contains(key) ? 2 : m_inheritVisible ? 1 : 0;
                if (mode == 0)
                    continue;
                shape->setDisplayState(mode);
                const QString label = m_inherit.value(key).toString();
                m_paintCache.paint(painter, shape, [shape, &label](QPainter *p) {
                    shape->paint(p, false);
                    shape->paintLabel(p, label);
                });
                // The grey state is only for this pass; the same shape has to look normal once its
                // own node is chosen.
                shape->setDisplayState(0);
            }
        }
    }
    m_paintCache.prune();
    // The shape being drawn or edited changes with every move: drawn as it is.
    if (m_active)
        m_active->paint(painter, true);
}

// Finds the shape under the pointer and returns true only when it differs from the one before. The
// hit code and cursor are updated on every call, since the pointer may pass from the body to a
// handle of the same shape.
bool VisionROIKit::hoverMove(QGraphicsSceneHoverEvent *event)
{
    if (!editable())
        return false;
    m_hitCode = -100;
    VisionROIBase *hit = nullptr;
    if (m_pressed) {
        // nothing is tested while a button is held
    } else if (m_active && !m_active->isValid()) {
        // An unfinished shape gets the pointer position for its rubber band, and stored shapes
        // can't be picked until it is done.
        m_active->hoverMove(m_item, event->pos());
    } else {
        for (VisionROIBase *s : m_rois.value(m_roiType).value(m_nodeId)) {
            const int code = s->hitTest(clamped(event->pos()));
            if (code != -100) {
                hit = s;
                m_hitCode = code;
                break;
            }
        }
    }
    setItemCursor(m_hitCode);
    if (hit == m_hovered)
        return false;
    m_hovered = hit;
    // An empty text is sent when the pointer leaves a shape, so the receiver can clear the old
    // information.
    emit msgNotified(12, hit ? hit->infoText() : QString());
    return true;
}

bool VisionROIKit::mousePress(QGraphicsSceneMouseEvent *event)
{
    if (!editable())
        return false;
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = clamped(event->pos());
        // An unfinished shape from an earlier press stays active and receives this press as its
        // next step. Otherwise a stored shape under the pointer comes before starting a new one.
        if (!m_active) {
            for (VisionROIBase *s : m_rois.value(m_roiType).value(m_nodeId)) {
                const int code = s->hitTest(m_pressPos);
                if (code != -100) {
                    m_active = s;
                    m_hitCode = code;
                    break;
                }
            }
        }
        if (!m_active && m_armed != 0) {
            VisionROIBase *shape = createShape(m_armed);
            if (shape) {
                m_hitCode = -1;
                colourForType(shape, m_roiType);
                // The attributes are set before the first press reaches the shape, so they already
                // hold while it is being drawn.
                for (auto it = m_shapeAttrs.cbegin(); it != m_shapeAttrs.cend(); ++it)
                    shape->setAttribute(it.key(), it.value());
                m_active = shape;
            }
        }
        // Nothing was hit and no shape could be started, so the event is left to others.
        if (!m_active)
            return false;
        setItemCursor(m_hitCode);
        m_active->mousePress(m_item, m_pressPos, m_hitCode);
        return true;
    }
    if (event->button() == Qt::RightButton && m_active) {
        // A right click cancels a shape that is still being drawn. A complete one was picked from
        // m_rois, whose list still holds its pointer, so it is not deleted here.
        if (!m_active->isValid())
            destroyActive();
        refresh();
        return true;
    }
    return false;
}

bool VisionROIKit::mouseMove(QGraphicsSceneMouseEvent *event)
{
    if (!editable() || !m_pressed || !m_active)
        return false;
    // Clamping keeps the drag going at the picture's edge when the pointer runs outside.
    m_active->mouseMove(m_item, clamped(event->pos()));
    emit msgNotified(11, m_active->infoText());
    return true;
}

bool VisionROIKit::mouseRelease(QGraphicsSceneMouseEvent *event)
{
    if (!editable() || event->button() != Qt::LeftButton)
        return false;
    // Cleared before the check for an active shape, because hoverMove tests nothing as long as
    // this is set.
    m_pressed = false;
    if (!m_active)
        return false;
    VisionROIBase *shape = m_active;
    shape->mouseRelease(m_item, clamped(event->pos()));
    if (shape->isValid()) {
        // From here on the shape counts as an ordinary stored one, so it is released before
        // addShape changes the lists and triggers a repaint.
        m_active = nullptr;
        m_hitCode = -100;
        addShape(shape);
    } else if (shape->createdByDrag()) {
        // A shape drawn in a single drag has failed if it is incomplete now, for instance when it
        // is too small. Other kinds stay active and wait for the next press.
        destroyActive();
    }
    setItemCursor(-100);
    return true;
}

bool VisionROIKit::mouseDoubleClick(QGraphicsSceneMouseEvent *event)
{
    if (!editable())
        return false;
    if (event->button() == Qt::LeftButton && m_active) {
        VisionROIBase *shape = m_active;
        // Only a shape completed by this very double click is added; one that was complete before
        // must not be stored a second time.
        const bool wasComplete = shape->isValid();
        shape->finishCreate(m_item, clamped(event->pos()));
        if (!wasComplete && shape->isValid()) {
            m_active = nullptr;
            m_hitCode = -100;
            addShape(shape);
        }
        setItemCursor(-100);
    }
    return true;
}

// Stores a finished shape under the current type and node, or confirms one that is already there
// after an edit. roiChanged is sent in both cases, even if a click moved nothing.
bool VisionROIKit::addShape(VisionROIBase *shape)
{
    ShapeList list = m_rois[m_roiType].take(m_nodeId);
    // With m_mutex set, a node holds one shape type at a time: a first circle drawn over stored
    // rectangles deletes them. Only the first entry is compared.
    if (m_mutex && !list.isEmpty() && list.first()->typeCode() != shape->typeCode()) {
        qDeleteAll(list);
        list.clear();
    }
    if (!list.contains(shape)) {
        list.append(shape);
        // The oldest shape makes room for the new one: with a limit of 3, a fourth makes the size
        // 4 and the first is deleted. A limit of 0 means no limit.
        if (m_maxCount > 0 && list.size() > m_maxCount)
            destroyShape(list.takeFirst());
    }
    m_rois[m_roiType][m_nodeId] = list;
    // Sent after the list is back in m_rois, so a receiver that asks for the XML sees the new
    // state.
    emit roiChanged(m_nodeId, m_changedId);
    refresh();
    return true;
}

bool VisionROIKit::contextMenu(QGraphicsSceneContextMenuEvent *event)
{
    if (!editable())
        return false;
    m_menuTarget = nullptr;
    // Only the body opens the menu; a right click on a handle gives a different code and is passed
    // over.
    for (VisionROIBase *s : m_rois.value(m_roiType).value(m_nodeId))
        if (s->hitTest(clamped(event->pos())) == VisionROIBase::HitBody) {
            m_menuTarget = s;
            break;
        }
    if (!m_menuTarget)
        return false;
    QMenu menu;
    menu.setObjectName(QStringLiteral("vx_vision_roimenu"));
    QAction *remove = menu.addAction(tr_("#IDS_Remove"));
    connect(remove, &QAction::triggered, this, &VisionROIKit::OnMenuActionTriggered);
    // exec blocks until the menu closes, and the slot runs within it. m_menuTarget lets go by
    // itself if its shape is deleted meanwhile, so the slot checks it again. True is returned even
    // when nothing was chosen.
    menu.exec(event->screenPos());
    return true;
}

void VisionROIKit::OnMenuActionTriggered(bool)
{
    const QAction *action = qobject_cast<QAction *>(sender());
    if (!action || !m_menuTarget)
        return;
    qCDebug(lcGraphics) << "VisionROIKit::OnMenuActionTriggered..." << action->text();
    // The list holds plain pointers, so the shape is taken out before it is destroyed; a repaint
    // would otherwise reach a deleted object.
    ShapeList list = m_rois[m_roiType].take(m_nodeId);
    list.removeAll(m_menuTarget.data());
    destroyShape(m_menuTarget);
    m_menuTarget = nullptr;
    m_rois[m_roiType][m_nodeId] = list;
    emit roiChanged(m_nodeId, m_changedId);
    refresh();
}
