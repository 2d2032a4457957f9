#pragma once

// Line charts of the performance view: values over time, one point per chart entry, drawn at
// most once per pixel column so a chart of a million values paints as fast as a short one.

#include "studio_barcode_global.h"

#include <QHeaderView>
#include <QPen>
#include <QVector>
#include <QWidget>

#include <functional>

class STUDIO_BARCODE_TEST_EXPORT VXLineSeriesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXLineSeriesWidget(QWidget *parent = nullptr);

    // Appends value x 100 (truncated) and repaints; a full chart starts over.
    void addValue(double value);
    void resetSeries();
    void setLinePen(const QPen &pen) { m_linePen = pen; }
    // Axis titles, already translated; the y title is drawn upwards beside the row labels.
    void setAxisTitles(const QString &xTitle, const QString &yTitle);
    QString xTitle() const { return m_xTitle; }
    QString yTitle() const { return m_yTitle; }
    // The text colour of labels and titles (the grid's light grey is too faint for text).
    QColor textColor() const { return m_textPen.color(); }

    // Tick step for a scale from 0 to maximum with at most maxTicks rows: the smallest of
    // 1, 2, 5 x 10^n (in the caller's integer unit) that reaches the maximum; at least 1.
    static qint64 niceStep(qint64 maximum, int maxTicks);

    const QVector<int> &values() const { return m_values; }
    int maximum() const { return m_maximum; }
    int scaleMaximum() const { return m_scaleMaximum; }
    int plotHeight() const { return m_plotHeight; }

    static constexpr int kMaxValues = 1000000;

    // Paints onto any device (the widget's paint event and off-screen images use it).
    void paintChart(QPainter &painter, const QRect &area);

protected:
    void paintEvent(QPaintEvent *e) override;
    virtual void drawGrid(QPainter &painter, const QRect &plot) = 0;
    virtual void drawSeries(QPainter &painter, const QRect &plot) = 0;

    // Shared by both series: the points of the values, one per x column.
    void drawPolyline(QPainter &painter, const QRect &plot, qint64 scale);
    // Rows 1..ticks evenly over the plot height, each with its label; row 0 is the x axis.
    void drawGridRows(QPainter &painter, const QRect &plot, int ticks, const std::function<QString(int)> &label);

    QPen m_linePen;
    QPen m_gridPen;
    QPen m_textPen;
    QString m_xTitle;
    QString m_yTitle;
    int m_labelWidth = 0;
    int m_textHeight = 0;
    int m_plotHeight = 10;
    QVector<int> m_values;
    int m_maximum = 1000;
    int m_scaleMaximum = 1000;
};

// Success rate in percent: a grid row every 20 %.
class STUDIO_BARCODE_TEST_EXPORT VXPercentLineSeries : public VXLineSeriesWidget
{
    Q_OBJECT
public:
    using VXLineSeriesWidget::VXLineSeriesWidget;

protected:
    void drawGrid(QPainter &painter, const QRect &plot) override;
    void drawSeries(QPainter &painter, const QRect &plot) override;
};

// Average decode time in ms: the scale grows with the largest value, in steps of 1, 2 or 5
// x 10^n ms so the row labels are round numbers.
class STUDIO_BARCODE_TEST_EXPORT VXTimeLineSeries : public VXLineSeriesWidget
{
    Q_OBJECT
public:
    using VXLineSeriesWidget::VXLineSeriesWidget;
    int tickCount() const { return m_ticks; }
    int tickStep() const { return m_tickStep; } // in the stored unit (0.01 ms)
    static constexpr int kMaxTicks = 5;

protected:
    void drawGrid(QPainter &painter, const QRect &plot) override;
    void drawSeries(QPainter &painter, const QRect &plot) override;

private:
    int m_ticks = 5;
    int m_tickStep = 200;
};
