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

// Which bytes of each row the painting changed, and whether the row under it was one colour
// (a background fill): such a row is checked against a row of that colour kept in the cache,
// not against its copy, and only the changed bytes are written back.
void markRows(QVector<BCodePaintReplay::Row> &rows, const QByteArray &before, const QByteArray &after, int bpp,
              qsizetype row, int height)
{
    rows.resize(height);
    for (int y = 0; y < height; ++y) {
        const char *was = before.constData() + y * row;
        const char *now = after.constData() + y * row;
        BCodePaintReplay::Row &r = rows[y];
        // Blocks first, then bytes: most of a row either changed or did not.
        constexpr qsizetype block = 64;
        r.from = 0;
        while (r.from + block <= row && std::memcmp(was + r.from, now + r.from, block) == 0)
            r.from += block;
        while (r.from < row && was[r.from] == now[r.from])
            ++r.from;
        r.to = row;
        while (r.to - block >= r.from && std::memcmp(was + r.to - block, now + r.to - block, block) == 0)
            r.to -= block;
        while (r.to > r.from && was[r.to - 1] == now[r.to - 1])
            --r.to;
        // One colour when the row equals itself moved by a pixel.
        quint32 first = 0;
        r.uniform = bpp == 4 && row >= 4;
        if (r.uniform) {
            std::memcpy(&first, was, 4);
            r.uniform = std::memcmp(was, was + 4, size_t(row - 4)) == 0;
        }
        r.colour = first;
    }
}

} // namespace

// Writes the kept painting back row by row while each row's pixels equal those under the kept
// painting; a row still in the cache is compared and written at once. On the first row that
// differs the written rows are put back as they were and false is returned.
bool BCodePaintReplay::replayRows(QImage &img, const QRect &area)
{
    const int bpp = img.depth() / 8;
    const qsizetype row = qsizetype(area.width()) * bpp;
    if (m_before.size() != row * area.height() || m_after.size() != m_before.size() || m_rows.size() != area.height())
        return false;
    for (int i = 0; i < area.height(); ++i) {
        const Row &r = m_rows.at(i);
        uchar *line = img.scanLine(area.top() + i) + qsizetype(area.left()) * bpp;
        const char *was = m_before.constData() + i * row;
        if (r.uniform && (m_fillRow.size() != row || m_fillColour != r.colour)) {
            m_fillRow.resize(int(row));
            for (qsizetype x = 0; x < row; x += 4)
                std::memcpy(m_fillRow.data() + x, &r.colour, 4);
            m_fillColour = r.colour;
        }
        if (std::memcmp(r.uniform ? m_fillRow.constData() : was, line, size_t(row)) != 0) {
            for (int z = 0; z < i; ++z) {
                const Row &back = m_rows.at(z);
                std::memcpy(img.scanLine(area.top() + z) + qsizetype(area.left()) * bpp + back.from,
                            m_before.constData() + z * row + back.from, size_t(back.to - back.from));
            }
            return false;
        }
        std::memcpy(line + r.from, m_after.constData() + i * row + r.from, size_t(r.to - r.from));
    }
    return true;
}

void BCodePaintReplay::clear()
{
    m_valid = false;
    m_seen = false;
    m_lastReplay = false;
    m_before.clear();
    m_after.clear();
    m_rows.clear();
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
    if (m_valid && key == m_key && replayRows(*img, area)) {
        m_lastReplay = true;
        return;
    }
    // Keeping the bytes costs two copies of the area, so only once a state has held for a
    // frame: a stream of changing frames (the mouse moving over the picture) is drawn as before.
    const bool held = m_seen && key == m_key;
    m_key = key;
    m_seen = true;
    m_valid = false;
    if (!held) {
        draw(painter);
        return;
    }
    copyRows(m_before, *img, area);
    draw(painter);
    copyRows(m_after, *img, area);
    markRows(m_rows, m_before, m_after, img->depth() / 8, qsizetype(area.width()) * (img->depth() / 8), area.height());
    m_valid = true;
}
