#include "bcodepaintreplay.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cstring>

bool BCodePaintReplay::Key::operator==(const Key &o) const
{
    return generation == o.generation && size == o.size && format == o.format && stride == o.stride
        && area == o.area && transform == o.transform && hints == o.hints && mode == o.mode && opacity == o.opacity
        && font == o.font && pen == o.pen && brush == o.brush
        && brushOrigin == o.brushOrigin && clipped == o.clipped && clip == o.clip && systemClip == o.systemClip;
}

namespace {

void copyRows(QByteArray &out, const QImage &img, const QRect &area)
{
    const int bpp = img.depth() / 8;
    const qsizetype row = qsizetype(area.width()) * bpp;
    out.resize(int(row * area.height()));
    char *dst = out.data();
    for (int y = area.top(); y <= area.bottom(); ++y, dst += row)
        std::memcpy(dst, img.constScanLine(y) + qsizetype(area.left()) * bpp, size_t(row));
}

// Writes the kept painting back row by row while each row's pixels equal those under the kept
// painting; a row still in the cache is compared and written at once. On the first row that
// differs the written rows are put back as they were and false is returned.
bool replayRows(const QByteArray &before, const QByteArray &after, QImage &img, const QRect &area)
{
    const int bpp = img.depth() / 8;
    const qsizetype row = qsizetype(area.width()) * bpp;
    if (before.size() != row * area.height() || after.size() != before.size())
        return false;
    const char *was = before.constData();
    const char *now = after.constData();
    for (int y = area.top(); y <= area.bottom(); ++y, was += row, now += row) {
        uchar *line = img.scanLine(y) + qsizetype(area.left()) * bpp;
        if (std::memcmp(was, line, size_t(row)) != 0) {
            const char *back = before.constData();
            for (int z = area.top(); z < y; ++z, back += row)
                std::memcpy(img.scanLine(z) + qsizetype(area.left()) * bpp, back, size_t(row));
            return false;
        }
        std::memcpy(line, now, size_t(row));
    }
    return true;
}

} // namespace

void BCodePaintReplay::clear()
{
    m_valid = false;
    m_lastReplay = false;
    m_before.clear();
    m_after.clear();
}

void BCodePaintReplay::paint(QPainter *painter, quint64 generation, const std::function<void(QPainter *)> &draw)
{
    m_lastReplay = false;
    QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    QImage *img = device && engine->type() == QPaintEngine::Raster && device->devType() == QInternal::Image
                      ? static_cast<QImage *>(device)
                      : nullptr;
    // Writing into a shared image would change its other copies.
    if (!img || img->isNull() || img->depth() % 8 != 0 || !img->isDetached()) {
        clear();
        draw(painter);
        return;
    }
    Key key;
    key.generation = generation;
    key.size = img->size();
    key.format = int(img->format());
    key.stride = img->bytesPerLine();
    key.transform = painter->deviceTransform();
    key.hints = int(painter->renderHints());
    key.mode = int(painter->compositionMode());
    key.opacity = painter->opacity();
    key.font = painter->font();
    key.pen = painter->pen();
    key.brush = painter->brush();
    key.brushOrigin = painter->brushOrigin();
    key.systemClip = engine->systemClip();
    // The painting writes nowhere outside the clips, so only their area is kept; a wider area
    // than the clip's is harmless (its pixels stay as they were).
    QRect area = img->rect();
    if (!key.systemClip.isEmpty())
        area &= key.systemClip.boundingRect();
    key.clipped = painter->hasClipping();
    if (key.clipped) {
        key.clip = painter->clipPath();
        area &= key.transform.mapRect(key.clip.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    key.area = area;
    if (area.isEmpty()) {
        clear();
        draw(painter);
        return;
    }
    if (m_valid && key == m_key && replayRows(m_before, m_after, *img, area)) {
        m_lastReplay = true;
        return;
    }
    copyRows(m_before, *img, area);
    draw(painter);
    copyRows(m_after, *img, area);
    m_key = key;
    m_valid = true;
}
