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
    // Starts the studio again, whatever `startUpdate` gave.
    void startHostApp();

    UpdateExit exitCode() const { return m_exit; }

private:
    bool endStudio();
    bool fail(UpdateExit code);

    QString m_dataPath;
    VXUpdatePackage::Limits m_limits;
    UpdateExit m_exit = UpdateExit::Other;
};
