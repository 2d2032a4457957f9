#pragma once

#include "studio_imageview_global.h"
// The test result panes: one row per read (test pane) or per decoded code (extended test
// pane), and the read counters the page hands to its performance chart.

#include "resultoutputnetwidget.h"

#include <QPointer>

class VXDeviceCommand;

class STUDIO_IMAGEVIEW_EXPORT ResultOutputTestWidget : public ResultOutputNetWidget
{
    Q_OBJECT
public:
    explicit ResultOutputTestWidget(QWidget *parent = nullptr);

    void clear() override;
    void initHeader() override;
    virtual void addTestResults(const QList<STRU_TEST_RESULT_INFO> &records);

    // The summed decode time is rounded to whole milliseconds only here.
    void counters(int &reads, int &goodReads, int &decodeTimeSum) const;
    void resetCounters();
    // Closes a trigger cycle that ended without an end record.
    void flushPendingReads();
    // A read that produced nothing.
    void addEmptyResult();

    // 1 or 2 test, 3 extended test, 4 trigger test (one trigger is one read).
    int testMode = 1;

protected:
    virtual void makeTestRows(const STRU_TEST_RESULT_INFO &record, QList<QVector<QVariant>> &rows);
    QString rateText() const;
    void addRows(const QList<QVector<QVariant>> &rows);

    int readCount = 0;
    int goodReadCount = 0;
    // Sums of fractional milliseconds: rounding each read would make averages run low.
    double decodeTimeSum = 0.0;
    int pendingGoodCount = 0;
    double pendingTimeSum = 0.0;

private:
    void closeTriggerCycle();
};

class STUDIO_IMAGEVIEW_EXPORT ResultOutputTestExWidget : public ResultOutputTestWidget
{
    Q_OBJECT
public:
    explicit ResultOutputTestExWidget(QWidget *parent = nullptr);
    ~ResultOutputTestExWidget() override;

    void initHeader() override;
    void setDataSource(QPointer<VXDeviceCommand> source, bool showDeviceColumns);

protected:
    void makeTestRows(const STRU_TEST_RESULT_INFO &record, QList<QVector<QVariant>> &rows) override;

private:
    QPointer<VXDeviceCommand> dataSource;
    bool showDeviceColumns = false;
};
