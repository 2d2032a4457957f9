/*
 * Draws a growing series of values as a line chart with grid, labels and optional axis titles.
 * Values are held as whole hundredths, and the scales use the same unit. Painting runs through
 * paintChart(), which trims the area for the texts, then calls the subclass's drawGrid() and later
 * its drawSeries(). That order matters: drawGrid() sets the plot height, and for the time chart
 * the scale, that drawPolyline() works with. The percent chart has a fixed scale, while the time
 * chart fits its scale to the largest value.
 */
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
    // Dark enough for a contrast above 4.5 on the pane's light grey.
    m_textPen = QPen(QColor(0x44, 0x44, 0x44));
    const QFontMetrics fm(font());
    m_labelWidth = fm.horizontalAdvance(QStringLiteral("999.9"));
    m_textHeight = fm.height();
}

void VXLineSeriesWidget::setAxisTitles(const QString &xTitle, const QString &yTitle)
{
    m_xTitle = xTitle;
    m_yTitle = yTitle;
    update();
}

// Finds the smallest step of the form 1, 2 or 5 times a power of ten with which maxTicks steps
// reach the maximum. For 1234 and 5 ticks, 200 reaches just 1000, so the result is 500.
qint64 VXLineSeriesWidget::niceStep(qint64 maximum, int maxTicks)
{
    if (maximum <= 0 || maxTicks <= 0)
        return 1;
    for (qint64 magnitude = 1;; magnitude *= 10) {
        for (qint64 factor : {1, 2, 5}) {
            const qint64 step = factor * magnitude;
            if (step * maxTicks >= maximum)
                return step;
        }
    }
}

void VXLineSeriesWidget::addValue(double value)
{
    // Hundredths with the rest cut off: 12.348 is stored as 1234.
    const int stored = int(value * 100);
    // A full series is dropped and starts again with this value. The reset comes before the
    // append, which it would otherwise wipe out, and before the comparison, so the value is
    // measured against the fresh maximum.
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
    // 1000 hundredths, so the maximum never starts below 10.00 and small values do not fill the
    // whole height.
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
    const QFontMetrics fm(painter.font());
    const int yTitleBand = m_yTitle.isEmpty() ? 0 : m_textHeight + 2;
    QRect r = area;
    // Row labels sit centred on their lines: the top line's needs half a text height above it.
    r.setTop(r.top() + std::max(4, m_textHeight / 2 + 1));
    r.setBottom(r.bottom() - m_textHeight * (m_xTitle.isEmpty() ? 1 : 2));
    r.setLeft(r.left() + yTitleBand + m_labelWidth);
    painter.setPen(m_gridPen);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    drawGrid(painter, r);
    // The step between the five index labels, rounded up so that the fifth covers the last value:
    // 12 values give 3 and the labels 3 to 15. Up to 5 values give 1.
    const int k = (std::max<int>(m_values.size(), 5) + 4) / 5;
    painter.setPen(m_textPen);
    const int labelBaseline = r.bottom() + m_textHeight - fm.descent();
    for (int j = 1; j <= 5; ++j) {
        // Centred under its tick; the last one kept inside the right edge.
        const QString text = QString::number(j * k);
        const int w = fm.horizontalAdvance(text);
        const int x = std::min(r.left() + r.width() * j / 5 - w / 2, area.right() + 1 - w);
        painter.drawText(QPoint(x, labelBaseline), text);
    }
    if (!m_xTitle.isEmpty()) {
        const QRect band(r.left(), r.bottom() + m_textHeight + 1, area.right() + 1 - r.left(), m_textHeight);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter,
                         fm.elidedText(m_xTitle, Qt::ElideRight, band.width()));
    }
    if (!m_yTitle.isEmpty()) {
        // Upwards along the plot's left side, centred on its height.
        painter.save();
        // The origin moves to the plot's lower left corner first, because the rotation turns
        // around it; the band's width then runs up the plot.
        painter.translate(area.left(), r.bottom());
        painter.rotate(-90);
        const QRect band(0, 0, r.height(), m_textHeight);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter,
                         fm.elidedText(m_yTitle, Qt::ElideRight, band.width()));
        painter.restore();
    }
    r.setLeft(r.left() + m_labelWidth);
    drawSeries(painter, r);
}

void VXLineSeriesWidget::drawGridRows(QPainter &painter, const QRect &plot, int ticks,
                                      const std::function<QString(int)> &label)
{
    const QFontMetrics fm(painter.font());
    // Moves the baseline below the line so that the text is centred on it: an ascent of 12 and a
    // descent of 4 give 4 pixels.
    const int baseline = (fm.ascent() - fm.descent()) / 2;
    for (int t = 1; t <= ticks; ++t) {
        // Multiplying before dividing keeps rounding from adding up: a height of 103 with 5 ticks
        // gives 20, 41, 61, 82 and 103, so the top row meets the plot's top.
        const int y = plot.bottom() - m_plotHeight * t / ticks;
        painter.setPen(m_gridPen);
        painter.drawLine(QPoint(plot.left() + 2, y), QPoint(plot.right(), y));
        painter.setPen(m_textPen);
        painter.drawText(QPoint(plot.left() + 2 - m_labelWidth, y + baseline), label(t));
    }
}

// The scale is the stored value that reaches the full plot height, in hundredths.
void VXLineSeriesWidget::drawPolyline(QPainter &painter, const QRect &plot, qint64 scale)
{
    const int count = m_values.size();
    if (count == 0 || scale <= 0)
        return;
    painter.setPen(m_linePen);
    // The same rounding as for the index labels: 12 values are spread over 15 places, leaving room
    // at the right.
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
        // Rounds c * n / width up, less one for the zero-based index. With width 100, n = 1000 and
        // c = 3 this gives i = 29, whose x offset is 100 * 30 / 1000 = 3.
        qint64 i = (c * n + width - 1) / std::max<qint64>(width, 1) - 1;
        if (i < 0)
            i = 0;
        if (i >= count)
            break;
        const int x = xOf(i);
        // With fewer places than columns, many columns have no value of their own. For width 100
        // and n = 10, column 1 yields value 0, which belongs to column 10 and is added there.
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
    m_plotHeight = std::max(1, plot.height());
    drawGridRows(painter, plot, 5, [](int t) { return QString::number(t * 20); });
}

// 10000 hundredths are 100, the label of the top grid row.
void VXPercentLineSeries::drawSeries(QPainter &painter, const QRect &plot) { drawPolyline(painter, plot, 10000); }

void VXTimeLineSeries::drawGrid(QPainter &painter, const QRect &plot)
{
    m_tickStep = int(niceStep(std::max(m_maximum, 1), kMaxTicks));
    // Rounded up, so the top row lies at or above the largest value: a maximum of 1234 with a step
    // of 500 gives 3 ticks and a scale of 1500.
    m_ticks = std::max(1, (m_maximum + m_tickStep - 1) / m_tickStep);
    m_scaleMaximum = m_ticks * m_tickStep;
    m_plotHeight = std::max(1, plot.height());
    // Steps below 1 ms need their decimals, whole steps none.
    const int decimals = m_tickStep >= 100 ? 0 : (m_tickStep >= 10 ? 1 : 2);
    const int step = m_tickStep;
    drawGridRows(painter, plot, m_ticks,
                 [step, decimals](int t) { return QString::number(double(t) * step / 100, 'f', decimals); });
}

void VXTimeLineSeries::drawSeries(QPainter &painter, const QRect &plot) { drawPolyline(painter, plot, m_scaleMaximum); }
