#pragma once

#include <QByteArray>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <functional>

class QImage;
class QPainter;

// Keeps the bytes one painting wrote into a raster image and writes them again when nothing the
// painting depends on has changed: the owner's generation, the painter's transform and state,
// the target image's layout and the pixels under the painting. A replayed frame is therefore the same
// bytes as a painted one; any other device or a changed background is painted as before.
class BCodePaintReplay
{
public:
    // Paints through draw, or writes the kept bytes back. generation counts the owner's changes.
    void paint(QPainter *painter, quint64 generation, const std::function<void(QPainter *)> &draw);
    void clear();
    bool lastWasReplay() const { return m_lastReplay; }

    // One row of the kept area: the bytes the painting changed, and the colour of the row under
    // it when that was one colour.
    struct Row
    {
        qsizetype from = 0;
        qsizetype to = 0;
        bool uniform = false;
        quint32 colour = 0;
    };

private:
    struct Key
    {
        quint64 generation = 0;
        QSize size;
        int format = 0;
        qsizetype stride = 0;
        QRect area;
        QTransform transform;
        int hints = 0;
        int mode = 0;
        qreal opacity = 1;
        QFont font;
        QPen pen;
        QBrush brush;
        QPointF brushOrigin;
        bool clipped = false;
        QPainterPath clip;
        QRegion systemClip;
        bool operator==(const Key &o) const;
    };

    bool replayRows(QImage &img, const QRect &area);

    // The key of the last painting; m_valid when its bytes are kept.
    Key m_key;
    bool m_seen = false;
    bool m_valid = false;
    bool m_lastReplay = false;
    // The rows of the area before and after the painting.
    QByteArray m_before;
    QByteArray m_after;
    QVector<Row> m_rows;
    // A row of the colour of the last one-colour row, to check such rows against.
    QByteArray m_fillRow;
    quint32 m_fillColour = 0;
};
