#pragma once

// Asks the update server whether a newer studio package exists, downloads it into the data
// folder's "upgrade" folder, checks its MD5 and hands it to the updater program. The server is
// the setting "update/server" ("host" or "host:port", port 9000); with none set, a check fails
// at once and nothing is sent.

#include "studio_tools_global.h"
#include "vxupdateinfo.h"

#include <QFileInfo>
#include <QObject>

#include <functional>

class VXHttpRequest;

class STUDIO_TOOLS_EXPORT VXUpdater : public QObject
{
    Q_OBJECT
public:
    explicit VXUpdater(QObject *parent = nullptr);
    ~VXUpdater() override;

    void checkForUpdate();
    void downloadInstaller();
    // Starts the updater with the package and its MD5, then quits the studio; false when
    // nothing was started (and the studio keeps running).
    bool startInstaller();

    // The check's endpoint, empty without a server setting.
    static QUrl checkUrl();
    VXUpdateInfo updateInfo() const { return m_info; }
    QString downloadFolder() const { return m_folder; }
    QFileInfo downloadedPackage() const { return m_package; }
    // Why the last download could not be written (the file and the error), or empty.
    QString writeError() const { return m_writeError; }
    // What ends the studio after a successful start; tests replace it.
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }
    // The check's transfer time-out (30000 ms).
    void setCheckTimeoutMs(int ms) { m_checkTimeoutMs = ms; }

signals:
    void checkForUpdateResult(int result);
    void downloadProgressChanged(int percentage);
    void downloadFinished(int error);

private:
    VXHttpRequest *m_http = nullptr;
    VXUpdateInfo m_info;
    QFileInfo m_package;
    QString m_writeError;
    QString m_folder;
    std::function<void()> m_quit;
    int m_checkTimeoutMs = 30000;
};
