#include "vxlineserieswidget.h"

#include <QPaintEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

VXLineSeriesWidget::VXLineSeriesWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(160, 40);
    m_gridPen = QPen(QColor(192, 192, 192));
    const QFontMetrics fm(font());
    m_labelWidth = fm.horizontalAdvance(QStringLiteral("999.9"));
    m_textHeight = fm.height();
}

void VXLineSeriesWidget::addValue(double value)
{
    const int stored = int(value * 100);
    if (m_values.size() >= kMaxValues)
        resetSeries();
    m_values.append(stored);
    if (stored > m_maximum) {
        m_maximum = stored;
        m_scaleMaximum = stored;
    }
    update();
}

void VXLineSeriesWidget::resetSeries()
{
    m_plotHeight = 10;
    m_maximum = 1000;
    m_scaleMaximum = 1000;
    m_values.clear();
    update();
}

void VXLineSeriesWidget::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter painter(this);
    paintChart(painter, rect());
}

void VXLineSeriesWidget::paintChart(QPainter &painter, const QRect &area)
{
    QRect r = area;
    // Row labels sit centred on their lines: the top line's needs half a text height above it.
    r.setTop(r.top() + std::max(4, m_textHeight / 2 + 1));
    r.setBottom(r.bottom() - m_textHeight);
    painter.setPen(m_gridPen);
    r.setLeft(r.left() + m_labelWidth);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    drawGrid(painter, r);
    const int k = (std::max<int>(m_values.size(), 5) + 4) / 5;
    const QFontMetrics fm(painter.font());
    for (int j = 1; j <= 5; ++j) {
        // Centred under its tick; the last one kept inside the right edge.
        const QString text = QString::number(j * k);
        const int w = fm.horizontalAdvance(text);
        const int x = std::min(r.left() + r.width() * j / 5 - w / 2, area.right() + 1 - w);
        painter.drawText(QPoint(x, r.bottom() + m_textHeight - fm.descent()), text);
    }
    r.setLeft(r.left() + m_labelWidth);
    drawSeries(painter, r);
}

void VXLineSeriesWidget::drawGridRows(QPainter &painter, const QRect &plot, int divisions, int step,
                                      const std::function<QString(int)> &label)
{
    painter.setPen(m_gridPen);
    const QFontMetrics fm(painter.font());
    const int baseline = (fm.ascent() - fm.descent()) / 2;
    for (int d = 4; d <= divisions; d += 4) {
        const int y = plot.bottom() - d * step;
        painter.drawLine(QPoint(plot.left() + 2, y), QPoint(plot.right(), y));
        painter.drawText(QPoint(plot.left() + 2 - m_labelWidth, y + baseline), label(d));
    }
}

void VXLineSeriesWidget::drawPolyline(QPainter &painter, const QRect &plot, qint64 scale)
{
    const int count = m_values.size();
    if (count == 0 || scale <= 0)
        return;
    painter.setPen(m_linePen);
    const qint64 n = 5 * ((std::max(count, 5) + 4) / 5);
    const qint64 width = plot.width();
    auto xOf = [&](qint64 i) { return int(plot.left() + width * (i + 1) / n); };
    auto yOf = [&](qint64 i) { return int(plot.bottom() - qint64(m_plotHeight) * m_values[int(i)] / scale); };
    if (count == 1) {
        const int x = xOf(0), y = yOf(0);
        painter.drawLine(QPoint(x, y), QPoint(x - 1, y - 1));
        return;
    }
    // Only the first value of each x column is drawn: for column offset c that is the smallest
    // i with width * (i + 1) / n >= c, found directly instead of walking every value.
    QVector<QPoint> points;
    points.reserve(int(std::min<qint64>(count, width + 1)));
    for (qint64 c = 0; c <= width; ++c) {
        qint64 i = (c * n + width - 1) / std::max<qint64>(width, 1) - 1;
        if (i < 0)
            i = 0;
        if (i >= count)
            break;
        const int x = xOf(i);
        if (x - plot.left() != c)
            continue;
        points.append(QPoint(x, yOf(i)));
    }
    if (points.size() == 1) {
        painter.drawLine(points.first(), points.first());
        return;
    }
    // Segments rather than one polyline: a wide pen strokes a polyline as one outline whose
    // cost grows with its self-crossings, which a jagged series of 800 columns has plenty of.
    QVector<QLine> segments;
    segments.reserve(points.size() - 1);
    for (int i = 1; i < points.size(); ++i)
        segments.append(QLine(points[i - 1], points[i]));
    painter.drawLines(segments);
}

void VXPercentLineSeries::drawGrid(QPainter &painter, const QRect &plot)
{
    const int divisions = 20;
    const int step = plot.height() / divisions;
    m_plotHeight = step * divisions;
    drawGridRows(painter, plot, divisions, step, [](int d) { return QString::number(d * 5); });
}

void VXPercentLineSeries::drawSeries(QPainter &painter, const QRect &plot) { drawPolyline(painter, plot, 10000); }

void VXTimeLineSeries::drawGrid(QPainter &painter, const QRect &plot)
{
    if (m_maximum % 20 == 0) {
        m_divisions = 20;
    } else {
        m_divisions = 21;
        m_scaleMaximum = int(double(m_maximum) / 20 * 21);
    }
    const int step = plot.height() / m_divisions;
    m_plotHeight = step * m_divisions;
    const double unit = double(m_maximum) / 20;
    drawGridRows(painter, plot, m_divisions, step,
                 [unit](int d) { return QString::number(d * unit / 100, 'f', 1); });
}

void VXTimeLineSeries::drawSeries(QPainter &painter, const QRect &plot) { drawPolyline(painter, plot, m_scaleMaximum); }

CustomHeaderView::CustomHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

void CustomHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->save();
    painter->drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    painter->setPen(QColor(204, 204, 204));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
