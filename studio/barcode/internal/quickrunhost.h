#pragma once

// What the quick-settings page's runs (self-learning, focus, read tests) use of their page: the
// device, the controls a run reads and sets, and the run state its jobs share. The page
// implements it; everything here is for the GUI thread, a job reaches the page only through
// QuickRunState::toPage.

#include <QPointer>
#include <QString>

#include <memory>

class BCodeImageView;
class PerfAnalysisWidget;
class QProgressBar;
class ResultOutputTestWidget;
class ToolButtonIconAndArrow;
class VXDeviceCommand;
class VXDeviceConnector;
struct QuickRunState;
struct STRUCT_BQ;

class QuickRunHost
{
public:
    virtual ~QuickRunHost() = default;

    // The device's model and connection; null once the device is gone.
    virtual QPointer<VXDeviceCommand> command() const = 0;
    virtual QPointer<VXDeviceConnector> connector() const = 0;
    // The flags and counters a run's job shares with the page, for the page's life.
    virtual const std::shared_ptr<QuickRunState> &runState() const = 0;
    // The configuration library the chooser shows, and the id that stands for the reader's
    // current settings.
    virtual int currentConfigLibId() const = 0;
    virtual int currentSettingsId() const = 0;

    // A tool button by object name; null when the reader has no such tool.
    virtual ToolButtonIconAndArrow *toolButton(const QString &name) const = 0;
    // All tools but keep (and the property tabs) enabled or disabled.
    virtual void setToolsEnabled(const QString &keep, bool enabled, bool propertyEnabled) = 0;
    // Ends play or monitor: a run takes the reader's images over.
    virtual void stopPlay() = 0;
    // The live image; the point-focus dialog picks its point on it.
    virtual BCodeImageView *imageView() const = 0;
    virtual QProgressBar *learningProgress() const = 0;
    // The read tests' result pane (null on a page without one) and its statistics.
    virtual ResultOutputTestWidget *testPane() const = 0;
    virtual PerfAnalysisWidget *perfPane() const = 0;
    // Brings the test pane to the front of the result tabs.
    virtual void showTestPane() = 0;
    // The grading of the last read, for the grading panel.
    virtual void showBQ(const STRUCT_BQ &bq, const QString &text, const QString &type) = 0;
    // Asks the reader for fresh statistics when the page shows them.
    virtual void clearDeviceStatistics() = 0;
    // Self-learning wrote into the configuration libraries: the library controls follow.
    virtual void configLibsLearned() = 0;
    virtual void toast(const QString &message) = 0;
};
