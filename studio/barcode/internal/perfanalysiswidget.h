#pragma once

// The performance view of a test: running totals beside two charts over time (success rate,
// average decode time). Counters arrive cumulative; at most one chart point a second is made
// from the difference to the last point.

#include "studio_barcode_global.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QTableWidget;
class TabWidgetEx;
class ToolButtonEx;
class VXPercentLineSeries;
class VXTimeLineSeries;

class STUDIO_BARCODE_TEST_EXPORT PerfAnalysisWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PerfAnalysisWidget(QWidget *parent = nullptr);
    ~PerfAnalysisWidget() override;

    void updateStatistics(int total, int good, int timeSum);
    void resetStatistics();
    QWidget *toolButtonsWidget();

    QTableWidget *table() const { return m_table; }
    VXTimeLineSeries *timeChart() const { return m_time; }
    VXPercentLineSeries *rateChart() const { return m_rate; }
    TabWidgetEx *chartTabs() const { return m_tabs; }
    // The clock of the one-point-a-second limit; tests move it on.
    QElapsedTimer &pointTimer() { return m_timer; }

signals:
    void onSignalReset();
    void onSignalClear();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void refreshTable();
    void setCell(int row, const QString &text);

    QTableWidget *m_table = nullptr;
    TabWidgetEx *m_tabs = nullptr;
    VXTimeLineSeries *m_time = nullptr;
    VXPercentLineSeries *m_rate = nullptr;
    QPointer<QWidget> m_strip;
    int m_total = 0, m_good = 0, m_timeSum = 0;
    int m_snapTotal = 0, m_snapGood = 0, m_snapTime = 0;
    QElapsedTimer m_timer;
};
