#pragma once

// Stand-in: the studio's main window as the application core and the UI kit reach it
// (the live window, its title bar, toast and waiting overlay). The main window replaces
// this file.

#include "waittingwidget.h"
#include "wmainwindow.h"

#include <QList>
#include <QPointer>
#include <QString>

class FtpServer;
class QAbstractButton;
class QStackedWidget;
class QThread;

class MainFrame : public WMainWindow
{
    Q_OBJECT
public:
    struct ToastCall {
        QString text;
        int durationMs;
        int pointSize;
        int minWidth;
        int minHeight;
        bool hadWindow;
    };

    explicit MainFrame(QWidget *parent = nullptr);
    ~MainFrame() override;

    static MainFrame *instance();
    // A toast over the live main window; nothing is shown without one. Every call is
    // also recorded for the start-up checks.
    static void toast(const QString &text, int durationMs = 3000, int pointSize = 12,
                      int minWidth = -1, int minHeight = -1);
    static QList<ToastCall> toastCalls();
    static void clearToastCalls();

    // The embedded FTP server, in a thread of its own, from the settings group "ftp".
    void startFtpServer();
    void stopFtpServer();
    // The FTP settings dialog; the server restarts only when its account, port or folder changed.
    void settingFtp();
    FtpServer *ftpServer() const { return m_ftpServer; }
    static void showWaitting(const QString &message, const QString &cancelText,
                             const FunCancelClicked &onCancel = FunCancelClicked(),
                             QObject *context = nullptr);
    static void showWaittingSupportClose(const QString &message, const QString &cancelText,
                                         const FunCancelClicked &onCancel = FunCancelClicked(),
                                         QObject *context = nullptr);
    static void closeWaitting();

    WaittingWidget *waittingWidget() const { return m_waitting->widget(); }
    QWidget *clientWidget() const { return m_client; }
    QStackedWidget *pages() const { return m_pages; }
    // The two title-bar controls a wait locks: the main menu and the tools menu.
    QAbstractButton *menuButton() const { return m_btnMenu; }
    QAbstractButton *toolsButton() const { return m_btnTools; }

public slots:
    void showWaittingDlg(const QString &message, const QString &cancelText,
                         const FunCancelClicked &onCancel = FunCancelClicked(),
                         QObject *context = nullptr);
    void showWaittingDlgSupportClose(const QString &message, const QString &cancelText,
                                     const FunCancelClicked &onCancel = FunCancelClicked(),
                                     QObject *context = nullptr);
    void closeWaittingDlg();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QWidget *buildTitleBar();
    void showOverlay(const QString &message, const QString &cancelText,
                     const FunCancelClicked &onCancel, QObject *context, bool toolsEnabled);
    // Whether the current page is the one that keeps the tools menu during a wait; no
    // page of the stand-in is.
    bool currentPageKeepsTools() const { return false; }

    static QPointer<MainFrame> s_instance;
    WaittingOverlay *m_waitting;
    QWidget *m_client = nullptr;
    QStackedWidget *m_pages = nullptr;
    QAbstractButton *m_btnMenu = nullptr;
    QAbstractButton *m_btnTools = nullptr;
    QThread *m_ftpThread = nullptr;
    FtpServer *m_ftpServer = nullptr;
};
