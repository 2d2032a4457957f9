#pragma once

#include "updateexitcode.h"
#include "updatepackage.h"

#include <QObject>
#include <QString>

// One update run: checks the package, ends the running studio, installs the package over
// the install folder and starts the studio again.
class VXApp : public QObject
{
    Q_OBJECT
public:
    explicit VXApp(const QString &dataPath, QObject *parent = nullptr);
    ~VXApp() override;

    // The update sequence on the program arguments; false when nothing was installed.
    bool startUpdate();
    // Starts the studio again, whatever `startUpdate` gave, unless a SIGTERM or SIGINT asked
    // the updater to stop. False when the studio should have started and did not.
    bool startHostApp();

    UpdateExit exitCode() const { return m_exit; }

private:
    bool endStudio();
    bool fail(UpdateExit code);
    // True (and the run's outcome set) when a signal asked to stop before `step`; nothing
    // has been installed at any of these points.
    bool stoppedBefore(const char *step);

    QString m_dataPath;
    VXUpdatePackage::Limits m_limits;
    UpdateExit m_exit = UpdateExit::Other;
};
