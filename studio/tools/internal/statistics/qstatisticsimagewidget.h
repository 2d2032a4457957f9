#pragma once

// The image area of a statistics card: the reader's latest image fitted in black, the decode
// results drawn over it, and the read counters (total, successes, rate, average time) in its
// lower left corner; "connecting" until the reader answered.

#include "bcoderesultoverlay.h"
#include "studio_tools_global.h"

#include <QPixmap>
#include <QWidget>

class STUDIO_TOOLS_TEST_EXPORT QStatisticsImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QStatisticsImageWidget(QWidget *parent = nullptr);

    // The texts of a counter reading: rate "96.00%" ("99.99%" while any read failed), average
    // "30.00" ms; both "0.00" without reads. line: "total,successes,rate,average".
    static void counterTexts(qint64 total, qint64 successes, qint64 timeSum, QString *rate, QString *average,
                             QString *line);
    void setStatistics(qint64 total, qint64 successes, qint64 timeSum, QString &line);
    void setImage(const QPixmap &image, bool overlayShown);
    void setConnecting(bool connecting);
    bool isConnecting() const { return m_connecting; }
    BCodeResultOverlay &overlay() { return m_overlay; }
    QStringList valueTexts() const { return { m_total, m_successes, m_average, m_rate }; }
    // Where the counters were last drawn: a dark backing under light text, readable whatever
    // the picture below it.
    QRect countersRect() const { return m_countersRect; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintStatistics(QPainter &p, const QRectF &imageRect);

    QString m_total, m_successes, m_average, m_rate;
    QStringList m_labels;
    int m_lineHeight = 16;
    int m_labelWidth = -1;
    QRect m_countersRect;
    QPixmap m_image;
    bool m_overlayShown = false;
    BCodeResultOverlay m_overlay;
    bool m_connecting = false;
    QString m_connectingText;
};
