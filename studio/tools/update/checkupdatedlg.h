#pragma once

// Checks for a newer studio, downloads it at once when there is one, and offers to hand it
// to the updater, which restarts the studio.

#include "studio_tools_global.h"
#include "wdialogex.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class VXUpdater;

class STUDIO_TOOLS_EXPORT CheckUpdateDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit CheckUpdateDlg(QWidget *parent = nullptr);
    ~CheckUpdateDlg() override;

    VXUpdater *updater() const { return m_updater; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *handOverButton() const { return m_handOver; }
    QPushButton *closeButtonOf() const { return m_close; }
    QProgressBar *progressBar() const { return m_bar; }
    // Test seam: the training run on the server that a restart now would leave, named for
    // the question asked before it; empty when none. The training window's run unless set.
    void setRunningWork(std::function<QString()> work) { m_runningWork = std::move(work); }

public slots:
    void OnCheckForUpdateResult(int result);
    void OnDownloadProgressChanged(int percentage);
    void OnDownloadFinished(int error);

private:
    VXUpdater *m_updater = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_handOver = nullptr;
    QPushButton *m_close = nullptr;
    QProgressBar *m_bar = nullptr;
    std::function<QString()> m_runningWork;
};
