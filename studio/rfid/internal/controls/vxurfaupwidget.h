#pragma once

// The adaptive power report: the result, a table of power points with their label and read
// counts, and a line chart of each count, painted into a cached picture.

#include "rfidanswers.h"
#include "studio_rfid_global.h"

#include <QPixmap>
#include <QVector>
#include <QWidget>

class STUDIO_RFID_TEST_EXPORT VXURFAUPWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXURFAUPWidget(QWidget *parent = nullptr);

    void setResultText(const QString &text);
    void setData(const QString &records);
    const QVector<RfidAnswers::PowerRecord> &records() const { return m_records; }
    int maxLabelCount() const { return m_maxLabels; }
    int maxReadCount() const { return m_maxReads; }
    // The grid lines (1 to 5, from the bottom) that carry a value, top first: all five while
    // they are a text line apart, else every second or third, so that no two labels overlap.
    static QVector<int> labelledLines(int gap, int textHeight);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawContent(QPainter &p, const QRect &rect);
    void drawChart(QPainter &p, const QRect &rect, const QVector<int> &values, int maximum, const QPen &pen);
    void drawValueRow(QPainter &p, const QRect &rect, const QVector<int> &values, bool spread);
    void drawBadge(QPainter &p, const QRect &rect, const QString &text);

    QString m_powerTitle, m_labelsTitle, m_readsTitle, m_resultTitle;
    QString m_resultText;
    QVector<RfidAnswers::PowerRecord> m_records;
    QVector<int> m_powers, m_labels, m_reads;
    int m_maxLabels = 0;
    int m_maxReads = 0;
    int m_labelColumnWidth = 0;
    int m_valueCellWidth = 30;
    int m_textHeight = 18;
    QFont m_font;
    QColor m_lineColor{141, 141, 141};
    QColor m_background{240, 240, 240};
    QColor m_badgeText{255, 255, 255};
    QPixmap m_cache;
    bool m_dirty = true;
};
