/*
 * Turns the bytes of a camera result into marks and paints them over the picture. Parsing fills a
 * map from result id to descriptions, addResultMarks builds and owns the mark objects made from
 * it, and paint draws those whose id passes the visible filter. Changes to the marks or the filter
 * end in a refresh request to the item.
 */
#include "visionmarkkit.h"

#include "graphicslogging.h"
#include "visiongraphicsitem.h"
#include "visionresultreader.h"
#include "vxmarkcreator.h"
#include "vxmarkjudgment.h"
#include "vxlabelplacement.h"
#include "vxvisionmarkbase.h"

VisionMarkKit::VisionMarkKit(VisionGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item) {}

VisionMarkKit::~VisionMarkKit()
{
    qCDebug(lcGraphics) << "VisionMarkKit::~VisionMarkKit()...";
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        qDeleteAll(list);
}

void VisionMarkKit::parseResultElements(const QByteArray &data, VXMarkInfoMap &out)
{
    if (data.isEmpty())
        return;
    // Logs just the first 80 and last 40 bytes, so a large result doesn't flood the log.
    qCInfo(lcGraphics).noquote() << "VXVisionResultParser..." << QString::fromUtf8(data.left(80))
                                 << QString::fromUtf8(data.right(40))
                                 << QStringLiteral("(total %1 bytes)").arg(data.size());
    // The fast reader settles the camera's results; any text it leaves goes to Qt's reader,
    // so odd or broken text reads as it always did.
    VXMarkInfoMap marks;
    int total = 0;
    if (!VisionResultReader::readFast(data, marks, total)) {
        marks.clear();
        VisionResultReader::readWithQt(data, marks, total, kMaxElements);
    }
    // The total covers all positions and includes elements that gave no description. Exactly
    // 100000 pass; at 100001 the method returns with out untouched.
    if (total > kMaxElements) {
        qCWarning(lcGraphics) << "VXVisionResultParser: result with" << total << "elements refused, at most"
                              << kMaxElements;
        return;
    }
    // Ids already in out are replaced, and its other entries stay.
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        out.insert(it.key(), it.value());
}

bool VisionMarkKit::addResultMarks(const QRectF &rect, const VXMarkInfoMap &marks)
{
    clear();
    m_area = rect;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        QList<VXMarkBase *> list;
        for (const VXMarkInfo &info : it.value()) {
            if (!info.valid)
                continue;
            VXMarksMnt::instance();
            VXMarkBase *mark = VXMarkCreator::createMark(info.type, info.id, -1, nullptr);
            if (!mark)
                continue;
            // An element read during parsing is used directly, so its bytes aren't parsed again;
            // other marks parse the raw data.
            if (info.element && qobject_cast<VXVisionMarkBase *>(mark))
                static_cast<VXVisionMarkBase *>(mark)->parseElement(rect, *info.element);
            else
                mark->parse(rect, QVariant(info.data));
            list.append(mark);
        }
        // An id whose descriptions were all invalid or of unknown type gets no entry.
        if (!list.isEmpty())
            m_marks.insert(it.key(), list);
    }
    refresh();
    return true;
}

void VisionMarkKit::clear()
{
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        qDeleteAll(list);
    // The lists hold dangling pointers until this line, so it must come before the refresh.
    m_marks.clear();
    refresh();
}

void VisionMarkKit::paint(QPainter *painter)
{
    const double scale = m_item ? m_item->scale() : 1.0;
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        for (VXMarkBase *mark : list)
            mark->setViewScale(scale);
    // The verdict badge first: a mark in the picture's corner is drawn over it, not hidden
    // under it, and every label after it keeps off the badge, off the others and within the
    // picture.
    const VXLabelPass labels(painter, m_area);
    // Two passes over all ids: with a text and a badge under "a" and a text under "b", the order
    // is badge, text of "a", text of "b".
    for (const bool badges : {true, false})
        for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
            if (!m_visibleIds.isEmpty() && !m_visibleIds.contains(it.key()))
                continue;
            for (VXMarkBase *mark : it.value())
                if ((qobject_cast<VXMarkJudgment *>(mark) != nullptr) == badges)
                    mark->paint(painter);
        }
    m_labelRects = VXLabelPass::labels(painter);
}

void VisionMarkKit::setVisibleMarkIds(const QStringList &ids)
{
    // The filter outlives clear(), so it also applies to the next result; an empty list shows
    // everything.
    m_visibleIds = ids;
    refresh();
}

void VisionMarkKit::refresh()
{
    if (m_item)
        m_item->refreshMarks();
}
