/*
 * Draws the adaptive power result as a small table with two line charts below it, labels and reads
 * over power. setData splits the records into three parallel lists, so one index means the same
 * power point in every row and curve. Both setters only mark the picture stale and ask for a
 * repaint; paintEvent then renders it into a cached pixmap, which later paints copy until the data
 * or the size changes.
 */
#include "vxurfaupwidget.h"

#include "vxtr.h"

#include <QPainter>

using VXText::tr_;

VXURFAUPWidget::VXURFAUPWidget(QWidget *parent)
    : QWidget(parent), m_powerTitle(tr_("#ID_URFAUP_POWERPOINT")), m_labelsTitle(tr_("#ID_URFAUP_LABELS")),
      m_readsTitle(tr_("#ID_URFAUP_READCOUNT")), m_resultTitle(tr_("#ID_URFAUP_ADAPTIVERESULT"))
{
    setObjectName(QStringLiteral("VXURFAUPWidget"));
    m_font.setPixelSize(m_textHeight);
    setMinimumSize(400, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VXURFAUPWidget::setResultText(const QString &text)
{
    m_resultText = text;
    // Without this flag paintEvent would copy the old pixmap again, as the size has not changed.
    m_dirty = true;
    update();
}

void VXURFAUPWidget::setData(const QString &records)
{
    // The loop below only ever raises the maxima, so a smaller new report would keep the old scale
    // without this reset.
    m_maxLabels = 0;
    m_maxReads = 0;
    m_powers.clear();
    m_labels.clear();
    m_reads.clear();
    RfidAnswers::readPowerRecords(records, m_records);
    for (const RfidAnswers::PowerRecord &r : qAsConst(m_records)) {
        m_powers << r.power;
        m_labels << r.labels;
        m_reads << r.reads;
        m_maxLabels = qMax(m_maxLabels, r.labels);
        m_maxReads = qMax(m_maxReads, r.reads);
    }
    m_dirty = true;
    update();
}

void VXURFAUPWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_dirty || m_cache.size() != size()) {
        m_cache = QPixmap(size());
        m_cache.fill(Qt::transparent);
        // Lives only in this block: painting on the pixmap has to end before p copies it to the
        // widget.
        QPainter cp(&m_cache);
        cp.setRenderHint(QPainter::Antialiasing);
        drawContent(cp, QRect(0, 0, width(), height()));
        m_dirty = false;
    }
    p.drawPixmap(0, 0, m_cache);
}

void VXURFAUPWidget::drawBadge(QPainter &p, const QRect &rect, const QString &text)
{
    p.setPen(QPen(m_badgeText, 1));
    p.setBrush(QColor(12, 52, 132));
    p.drawRoundedRect(rect, 10, 10);
    p.setBrush(Qt::NoBrush);
    p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void VXURFAUPWidget::drawContent(QPainter &p, const QRect &rect)
{
    p.fillRect(rect, m_background);
    // The wide right margin leaves room for the last value of a spread row, which starts at the
    // right edge of its rectangle.
    const QRect inner = rect.adjusted(10, 20, -60, -20);
    p.setFont(m_font);
    const int h = m_textHeight + 10;
    // Measured on the first paint only, as the titles and the font are set once in the
    // constructor.
    if (m_labelColumnWidth == 0) {
        const QFontMetrics fm(m_font);
        for (const QString &t : {m_powerTitle, m_labelsTitle, m_readsTitle, m_resultTitle})
            m_labelColumnWidth = qMax(m_labelColumnWidth, fm.horizontalAdvance(t));
        m_labelColumnWidth += 20;
        m_valueCellWidth = fm.horizontalAdvance(QStringLiteral("999")) + 4;
    }
    const QPen line(m_lineColor, 1);
    auto hline = [&](int y) { p.drawLine(inner.left(), y, inner.right() + 40, y); };
    const int left = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    QRect header(inner.left(), inner.top(), m_labelColumnWidth, h);
    p.setPen(line);
    p.drawText(header, left, m_resultTitle);
    p.setPen(QPen(QColor(0, 255, 0), 1));
    p.drawText(QRect(header.right(), header.top(), inner.right() - header.right(), h), left, m_resultText);
    p.setPen(line);
    hline(header.top());
    hline(header.bottom());
    // QRect::bottom() is the last pixel row inside the rectangle, so each table row starts on the
    // line that closes the one above.
    int y = header.bottom();
    const QString titles[] = {m_powerTitle, m_labelsTitle, m_readsTitle};
    const QVector<int> *rows[] = {&m_powers, &m_labels, &m_reads};
    for (int i = 0; i < 3; ++i) {
        const QRect title(inner.left(), y, m_labelColumnWidth, h);
        p.setPen(line);
        p.drawText(title, left, titles[i]);
        drawValueRow(p, QRect(title.right(), y, inner.right() - title.right(), h), *rows[i], true);
        p.setPen(line);
        hline(title.bottom());
        y = title.bottom();
    }
    // The height left for one chart after the table, the badges, the power labels and the gaps.
    // With h 30 and an inner height of 760 it is (760 - 180) / 2 - 30 - 80 = 180; in a low widget
    // it goes negative, hence the floor of 10 below.
    const int ch = (inner.height() - 6 * h) / 2 - h - 80;
    QRect badge(inner.left(), y + 40, m_labelColumnWidth, h);
    drawBadge(p, badge, m_labelsTitle);
    QRect chart(inner.left(), badge.bottom() + 40, inner.width(), qMax(ch, 10));
    drawChart(p, chart, m_labels, m_maxLabels, QPen(QColor(94, 145, 249), 2));
    QRect xLabels(chart.left() + m_valueCellWidth, chart.bottom() + 4, inner.right() - chart.left() - m_valueCellWidth, h);
    drawValueRow(p, xLabels, m_powers, false);
    badge = QRect(inner.left(), xLabels.bottom() + 40, m_labelColumnWidth, h);
    drawBadge(p, badge, m_readsTitle);
    chart = QRect(inner.left(), badge.bottom() + 40, inner.width(), qMax(ch - 4, 10));
    drawChart(p, chart, m_reads, m_maxReads, QPen(QColor(255, 0, 0), 2));
    xLabels.moveTop(chart.bottom() + 4);
    drawValueRow(p, xLabels, m_powers, false);
}

void VXURFAUPWidget::drawChart(QPainter &p, const QRect &rect, const QVector<int> &values, int maximum, const QPen &pen)
{
    const int n = values.size();
    if (n == 0)
        return;
    const QRect plot = rect.adjusted(m_valueCellWidth, 0, 0, 0);
    const int s = plot.width() / n;
    const int top = RfidAnswers::scaleTop(maximum);
    const int tick = top / 5;
    const int g = plot.height() / 5;
    p.setPen(QPen(m_lineColor, 1));
    for (int i = 0; i <= 5; ++i)
        p.drawLine(plot.left(), plot.bottom() - i * g, plot.right(), plot.bottom() - i * g);
    for (int i : labelledLines(g, m_textHeight))
        p.drawText(QRect(rect.left(), plot.bottom() - i * g - m_textHeight / 2, m_valueCellWidth, m_textHeight),
                   Qt::AlignCenter | Qt::TextSingleLine, QString::number(i * tick));
    p.setPen(pen);
    QPoint previous;
    for (int k = 0; k < n; ++k) {
        // Multiplies before dividing, since values / top would truncate to 0: 30 of 40 on a height
        // of 180 lies 135 pixels up.
        const QPoint point(plot.left() + (k + 1) * s, plot.bottom() - values.at(k) * plot.height() / top);
        // The first point is joined to itself, so a single value still shows as a dot.
        p.drawLine(k == 0 ? point : previous, point);
        previous = point;
    }
}

QVector<int> VXURFAUPWidget::labelledLines(int gap, int textHeight)
{
    const int step = gap >= textHeight || gap <= 0 ? 1 : (textHeight + gap - 1) / gap;
    QVector<int> lines;
    for (int i = 5; i >= 1; i -= step)
        lines << i;
    return lines;
}

void VXURFAUPWidget::drawValueRow(QPainter &p, const QRect &rect, const QVector<int> &values, bool spread)
{
    const int n = values.size();
    if (n == 0)
        return;
    int w = 0;
    int start = rect.left();
    if (spread) {
        // Spread values run from edge to edge: five in 400 pixels stand 100 apart, the last at
        // 400. One value alone must not divide by n - 1.
        w = n > 1 ? rect.width() / (n - 1) : rect.width();
    } else {
        w = rect.width() / n;
        // Starts one step in because drawChart places its first point one step from the axis.
        start += w;
    }
    p.setPen(QPen(m_lineColor, 1));
    for (int i = 0; i < n; ++i)
        p.drawText(QRect(start + i * w, rect.top() + 2, qMax(w, m_valueCellWidth), rect.height() - 4),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(values.at(i)));
}
