#pragma once

// The quick-settings page's self-learning run: its parameters and their limits, the settings
// dialog, the job on the command thread that drives the reader's learning and reads its
// counts, and the outcome told to the user. It shares the page's run state, and reaches the
// page's tools and progress bar only on the GUI thread.

#include "studio_barcode_global.h"
#include "vxdevicecommandtypes.h"

#include <QObject>
#include <QString>

#include <memory>

class QuickRunHost;
struct QuickRunState;
class VXDeviceCommand;

class STUDIO_BARCODE_TEST_EXPORT QuickSelfLearning : public QObject
{
    Q_OBJECT
public:
    explicit QuickSelfLearning(QuickRunHost *host, QObject *parent = nullptr);

    // Takes the device's learning parameters, their limits and whether they can be set.
    void load(VXDeviceCommand *cmd);
    // An imported settings file brought learning parameters of its own (ATLPAS).
    void takeImportedParams(VXDeviceCommand *cmd);

    QString params() const { return m_params; }
    void setParams(const QString &params) { m_params = params; }
    QString ranges() const { return m_ranges; }
    bool isIdle() const;
    // The parameter text with the chosen library written into its "AM" entry.
    static QString withConfigLib(const QString &params, int chooserId);
    void applyConfigLib();

    // The settings dialog; true when the user asked to start.
    bool showSettings();
    // Starts a run, or asks the running one to stop.
    void toggle();
    void showProgress(int progress);

private:
    void onFinished(VXDeviceCommandPtr command, const VXJobResult &result);

    QuickRunHost *const m_host;
    QString m_params, m_initialParams, m_ranges;
    bool m_settable = false;
    bool m_unchecked = true;
};
