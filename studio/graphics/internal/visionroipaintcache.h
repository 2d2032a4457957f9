#pragma once
#include "studio_graphics_global.h"

// The drawing of each region shape, kept as a small picture of its own for as long as what
// the shape draws stays the same. A wide antialiased outline of a rotated shape costs the
// rasterizer far more than copying its pixels, and a repaint that moves nothing (a new
// result, a new frame) would otherwise draw every region again.

#include <QByteArray>
#include <QHash>
#include <QPixmap>
#include <QPoint>

#include <functional>

class QPainter;

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIPaintCache
{
public:
    // Draws what draw paints, as owner's picture: the commands are recorded first (cheap) and
    // compared with those of the kept picture; only a change rasterizes them anew. A painter
    // that is transformed, clipped or not painting source-over gets the drawing directly.
    void paint(QPainter *painter, const void *owner, const std::function<void(QPainter *)> &draw);
    // Forgets the owners not painted since the last call.
    void prune();
    void clear() { m_entries.clear(); }
    int size() const { return m_entries.size(); }

private:
    struct Entry
    {
        QByteArray commands;
        QPixmap pixels;
        QPoint at;
        bool used = false;
    };
    QHash<const void *, Entry> m_entries;
};
