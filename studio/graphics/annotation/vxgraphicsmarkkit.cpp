/*
 * Turns groups of mark records into mark objects and paints them in the order they were built. The
 * kit owns the marks: they are created without a parent and deleted on reload or destruction. The
 * graphics item is optional and is only asked to repaint.
 */
#include "vxgraphicsmarkkit.h"

#include "graphicslogging.h"
#include "vxtrainmarkcreator.h"

#include <QGraphicsItem>

VXGraphicsMarkKit::VXGraphicsMarkKit(QGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item) {}

VXGraphicsMarkKit::~VXGraphicsMarkKit()
{
    qCDebug(lcGraphics) << "VXGraphicsMarkKit::~VXGraphicsMarkKit()...";
    qDeleteAll(m_marks);
}

void VXGraphicsMarkKit::clear()
{
    ++m_generation;
    qDeleteAll(m_marks);
    m_marks.clear();
    if (m_item)
        m_item->update();
}

bool VXGraphicsMarkKit::setMarks(const QRectF &rect, const QMap<QString, QVector<MarkRecord>> &payload)
{
    clear();
    ++m_generation;
    for (const QVector<MarkRecord> &group : payload) {
        // The state is looked up in a pass of its own because the result record may sit behind
        // marks that need it. The first one wins; text that is no number gives 0.
        int state = 0;
        for (const MarkRecord &r : group) {
            if (r.id == QLatin1String("result")) {
                state = QString::fromUtf8(r.data).trimmed().toInt();
                break;
            }
        }
        for (const MarkRecord &r : group) {
            if (!r.valid)
                continue;
            VXMarkBase *mark = VXTrainMarkCreator::instance()->createMark(r.type, r.id, state, nullptr);
            if (!mark)
                continue;
            mark->parse(rect, QVariant(r.data));
            m_marks.append(mark);
        }
    }
    if (m_item)
        m_item->update();
    return true;
}

void VXGraphicsMarkKit::paint(QPainter *painter)
{
    for (VXMarkBase *m : qAsConst(m_marks))
        m->paint(painter);
}
