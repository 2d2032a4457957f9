/*
 * Paints a reader's latest picture with an optional overlay and four counters. The setters only
 * keep state and ask for a repaint. The painting shows the connecting text alone while that state
 * is set, plain black while there is no picture, and otherwise picture, overlay and counters in
 * that order. Counter texts are formatted when statistics arrive, and the same formatting yields
 * the comma-separated line handed back to the caller.
 */
#include "qstatisticsimagewidget.h"

#include "vxtr.h"

#include <QPainter>

using VXText::tr_;

QStatisticsImageWidget::QStatisticsImageWidget(QWidget *parent)
    : QWidget(parent)
    , m_labels { tr_("#IDS_Total") + QLatin1Char(':'), tr_("#IDS_SuccessNumber") + QLatin1Char(':'),
                 tr_("#IDS_DecodeAverageTime_ms") + QLatin1Char(':'), tr_("#IDS_DecodeSuccessRate") + QLatin1Char(':') }
    , m_connectingText(tr_("#IDS_DeviceConnecting"))
{
    setObjectName(QStringLiteral("widgetImage"));
}

void QStatisticsImageWidget::counterTexts(qint64 total, qint64 successes, qint64 timeSum, QString *rate,
                                          QString *average, QString *line)
{
    QString r = QStringLiteral("0.00%"), a = QStringLiteral("0.00");
    if (successes >= 1 && total >= 1) {
        r = QStringLiteral("%1%").arg(QString::number(successes * 100.0 / total, 'f', 2));
        // Two decimals would round 99999 of 100000 up to 100.00%; that text is kept for the case
        // where both counts are equal.
        if (r == QLatin1String("100.00%") && successes != total)
            r = QStringLiteral("99.99%");
        a = QString::number(double(timeSum) / successes, 'f', 2);
    }
    if (rate)
        *rate = r;
    if (average)
        *average = a;
    if (line)
        *line = QStringLiteral("%1,%2,%3,%4").arg(total).arg(successes).arg(r, a);
}

void QStatisticsImageWidget::setStatistics(qint64 total, qint64 successes, qint64 timeSum, QString &line)
{
    counterTexts(total, successes, timeSum, &m_rate, &m_average, &line);
    m_total = QString::number(total);
    m_successes = QString::number(successes);
    update();
}

void QStatisticsImageWidget::setImage(const QPixmap &image, bool overlayShown)
{
    m_image = image;
    m_overlayShown = overlayShown;
    update();
}

void QStatisticsImageWidget::setConnecting(bool connecting)
{
    m_connecting = connecting;
    update();
}

void QStatisticsImageWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QFont f = font();
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    m_lineHeight = p.fontMetrics().height();
    p.fillRect(rect(), Qt::black);
    if (m_connecting) {
        const int w = p.fontMetrics().horizontalAdvance(m_connectingText);
        p.drawText(qMax(0, (width() - w) / 2), height() / 2, m_connectingText);
        return;
    }
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    p.setRenderHint(QPainter::TextAntialiasing);
    // A 1280x800 picture in a 400x300 widget becomes 400x250 and starts 25 pixels down; the black
    // fill shows in the bars that remain.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0), fitted);
    p.drawPixmap(target, m_image, QRectF(m_image.rect()));
    if (m_overlayShown) {
        p.setPen(QPen(Qt::green, 2));
        m_overlay.paint(&p, target, m_image.width(), m_image.height());
        m_overlay.paintInfoText(&p, target, m_image.width(), m_image.height());
    }
    paintStatistics(p, target);
}

void QStatisticsImageWidget::paintStatistics(QPainter &p, const QRectF &imageRect)
{
    // A negative width means not measured yet. The widest label is measured with the painter's
    // bold font on the first paint and then reused.
    if (m_labelWidth < 0) {
        m_labelWidth = 0;
        for (const QString &l : qAsConst(m_labels))
            m_labelWidth = qMax(m_labelWidth, p.fontMetrics().horizontalAdvance(l));
    }
    const qreal x = imageRect.left() + 6;
    // Bottom up: average time, success rate, successes, total.
    const QString values[] = { m_average, m_rate, m_successes, m_total };
    const QString labels[] = { m_labels.at(2), m_labels.at(3), m_labels.at(1), m_labels.at(0) };
    int valueWidth = 0;
    for (const QString &v : values)
        valueWidth = qMax(valueWidth, p.fontMetrics().horizontalAdvance(v));
    // The pictures are the reader's own and often light: the counters sit on a dark backing.
    const QFontMetrics fm = p.fontMetrics();
    // The text baselines lie one to four line heights above the picture's bottom edge, so the box
    // reaches from 2 pixels above the top line's ascent to 4 below the lowest line's descent, with
    // 4 pixels at either side.
    const QRectF backing(x - 4, imageRect.bottom() - m_lineHeight * 4 - fm.ascent() - 2,
                         m_labelWidth + 8 + valueWidth + 8, m_lineHeight * 3 + fm.ascent() + fm.descent() + 6);
    m_countersRect = backing.toAlignedRect().intersected(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 200));
    p.drawRoundedRect(backing, 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(120, 255, 120));
    for (int i = 0; i < 4; ++i) {
        const qreal y = imageRect.bottom() - m_lineHeight * (i + 1);
        p.drawText(QPointF(x, y), labels[i]);
        p.drawText(QPointF(x + m_labelWidth + 8, y), values[i]);
    }
}
