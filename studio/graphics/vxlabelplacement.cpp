#include "vxlabelplacement.h"

#include <QHash>

#include <algorithm>

namespace {
struct Pass
{
    QRectF bounds;
    QVector<QRectF> taken; // the labels and the areas kept clear
    QVector<QRectF> labels;
};

// The passes under way, by painter (GUI thread only).
QHash<const QPainter *, Pass> &passes()
{
    static QHash<const QPainter *, Pass> all;
    return all;
}

// box moved by as little as it takes into bounds; its left and top edges win when it is
// larger than them.
QRectF intoBounds(QRectF box, const QRectF &bounds)
{
    if (bounds.isNull())
        return box;
    if (box.right() > bounds.right())
        box.moveRight(bounds.right());
    if (box.left() < bounds.left())
        box.moveLeft(bounds.left());
    if (box.bottom() > bounds.bottom())
        box.moveBottom(bounds.bottom());
    if (box.top() < bounds.top())
        box.moveTop(bounds.top());
    return box;
}

// From box, a step at a time past whatever covers it (down, or up): the first place that is
// clear and within the bounds, or a null rectangle.
QRectF clearPlace(QRectF box, const Pass &pass, bool down)
{
    // Enough steps to pass a crowded corner, few enough that a label never wanders far.
    for (int tries = 0; tries < 12; ++tries) {
        if (!pass.bounds.isNull() && (box.top() < pass.bounds.top() || box.bottom() > pass.bounds.bottom()))
            return QRectF();
        const auto covered = std::find_if(pass.taken.cbegin(), pass.taken.cend(),
                                          [&](const QRectF &r) { return r.intersects(box); });
        if (covered == pass.taken.cend())
            return box;
        box.translate(0, down ? covered->bottom() - box.top() + 1 : covered->top() - box.bottom() - 1);
    }
    return QRectF();
}
} // namespace

VXLabelPass::VXLabelPass(const QPainter *painter, const QRectF &bounds) : m_painter(painter)
{
    passes().insert(painter, Pass{bounds, {}, {}});
}

VXLabelPass::~VXLabelPass() { passes().remove(m_painter); }

void VXLabelPass::keepClear(const QPainter *painter, const QRectF &area)
{
    const auto pass = passes().find(painter);
    if (pass != passes().end() && !area.isEmpty())
        pass->taken.append(area);
}

QRectF VXLabelPass::place(const QPainter *painter, const QRectF &box)
{
    const auto pass = passes().find(painter);
    if (pass == passes().end())
        return box;
    const QRectF wanted = intoBounds(box, pass->bounds);
    QRectF at = clearPlace(wanted, *pass, true);
    // Down a line at a time, as a list reads; up only where the image's foot stops it.
    if (at.isNull())
        at = clearPlace(wanted, *pass, false);
    // Crowded beyond help: where it asked, inside the image, rather than far from its mark.
    if (at.isNull())
        at = wanted;
    pass->taken.append(at);
    pass->labels.append(at);
    return at;
}

QVector<QRectF> VXLabelPass::labels(const QPainter *painter) { return passes().value(painter).labels; }
