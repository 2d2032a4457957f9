/*
 * Saves repeated rasterising by recording what a draw callback does and comparing the recorded
 * bytes, together with the painter's starting state, with those kept for the same owner. If they
 * match, the stored pixmap is drawn; if not, the callback runs again into a new image cut to the
 * area it needs. The callback therefore runs once or twice per paint and has to draw the same
 * thing both times. Entries live as long as their owner is painted between two calls of prune().
 */
#include "visionroipaintcache.h"

#include <QBuffer>
#include <QDataStream>
#include <QPaintDevice>
#include <QPainter>
#include <QPaintEngine>
#include <QPicture>
#include <QTextItem>

namespace {

// Replays a recording to find where its texts land: the recording's own bounds leave texts
// out. Metrics are the target's, so that point sizes measure as they will draw.
class TextBounds : public QPaintDevice
{
public:
    // The target is borrowed, and has to outlive this object because metric() reads from it.
    explicit TextBounds(const QPaintDevice *target)
        : m_target(target)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QRectF bounds() const { return m_engine.bounds; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_target->width();
        case PdmHeight: return m_target->height();
        case PdmWidthMM: return m_target->widthMM();
        case PdmHeightMM: return m_target->heightMM();
        case PdmNumColors: return m_target->colorCount();
        case PdmDepth: return m_target->depth();
        case PdmDpiX: return m_target->logicalDpiX();
        case PdmDpiY: return m_target->logicalDpiY();
        case PdmPhysicalDpiX: return m_target->physicalDpiX();
        case PdmPhysicalDpiY: return m_target->physicalDpiY();
        case PdmDevicePixelRatio: return m_target->devicePixelRatio();
        case PdmDevicePixelRatioScaled: return int(m_target->devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Has to succeed: a painter whose engine refuses to begin stays inactive, and the replay
        // would find no texts.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The point is the left end of the baseline, so the box starts one ascent above it. At
            // (10, 50) with ascent 12, descent 3 and width 40 it spans x 10 to 50 and y 38 to 53.
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            bounds |= state->transform().mapRect(box);
        }
        Type type() const override { return QPaintEngine::User; }
        QRectF bounds;
    };
    const QPaintDevice *m_target;
    // Mutable because paintEngine() is const but has to return a pointer to a non-const engine.
    mutable Engine m_engine;
};

// Transform, clip, opacity and composition mode are not copied; paint() uses the cache only when
// these have their default values.
void copyState(const QPainter *from, QPainter *to)
{
    to->setRenderHints(from->renderHints());
    to->setFont(from->font());
    to->setPen(from->pen());
    to->setBrush(from->brush());
    to->setBackground(from->background());
    to->setBackgroundMode(from->backgroundMode());
}

// What the recorded commands do not show of the painter they start from.
QByteArray stateKey(const QPainter *painter)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // These are the properties copyState() carries over. One added there belongs here too, or a
    // change in it alone could leave old pixels in use.
    out << int(painter->renderHints()) << painter->font() << painter->pen() << painter->brush()
        << painter->background() << int(painter->backgroundMode());
    return key;
}

} // namespace

// The owner serves just as a key and is never dereferenced.
void VisionROIPaintCache::paint(QPainter *painter, const void *owner, const std::function<void(QPainter *)> &draw)
{
    QPaintDevice *device = painter->device();
    // The stored pixels are made untransformed, unclipped, opaque and at one pixel per unit, so
    // under other conditions the callback draws directly. Such a call does not mark the entry as
    // used, so an existing one can be dropped by prune().
    if (!device || !painter->worldTransform().isIdentity() || painter->hasClipping() || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || device->devicePixelRatioF() != 1.0) {
        draw(painter);
        return;
    }
    QPicture picture;
    {
        // The inner block ends the recorder before the picture's data is read, as a recording is
        // complete only once its painter has ended.
        QPainter recorder(&picture);
        copyState(painter, &recorder);
        draw(&recorder);
    }
    const QByteArray commands = stateKey(painter) + QByteArray(picture.data(), int(picture.size()));
    Entry &entry = m_entries[owner];
    entry.used = true;
    if (entry.commands != commands) {
        entry.commands = commands;
        // Cleared up front, so that a drawing that now falls outside the device shows nothing
        // rather than its former pixels.
        entry.pixels = QPixmap();
        // The recorded bounds hold the geometry; the margin takes what wide pens, their caps
        // and joins and the antialiasing add around it.
        TextBounds texts(device);
        {
            QPainter replay(&texts);
            picture.play(&replay);
        }
        const QRect bounds = picture.boundingRect() | texts.bounds().toAlignedRect();
        // A pen 3 wide gives 4 + 6 + 16 = 26. Bounds starting at x 10 then grow to -16 and are cut
        // back to 0, so the image never exceeds the device.
        const int margin = 4 + int(2 * painter->pen().widthF()) + 16;
        const QRect area = bounds.isValid()
            ? bounds.adjusted(-margin, -margin, margin, margin) & QRect(0, 0, device->width(), device->height())
            : QRect();
        if (!area.isEmpty()) {
            QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter layer(&image);
            copyState(painter, &layer);
            // Shifts device coordinates into the image: with the area at (100, 40), a point at
            // (110, 45) lands on (10, 5), and drawing the pixmap at entry.at puts it back. The
            // callback must build on this transform, not replace it.
            layer.translate(-area.topLeft());
            draw(&layer);
            // The painter has to let go of the image before it is moved into the pixmap.
            layer.end();
            entry.pixels = QPixmap::fromImage(std::move(image));
            entry.at = area.topLeft();
        }
    }
    if (!entry.pixels.isNull())
        painter->drawPixmap(entry.at, entry.pixels);
}

// Meant to follow a round of paint() calls. An owner painted in the last round survives with its
// mark cleared; if the next round leaves it out, the following call erases it.
void VisionROIPaintCache::prune()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->used) {
            // Erasing invalidates the iterator, so the loop goes on from the one returned.
            it = m_entries.erase(it);
        } else {
            it->used = false;
            ++it;
        }
    }
}
