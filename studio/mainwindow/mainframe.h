#pragma once

// The studio's single top-level window: the title bar above a page stack holding the home
// page (panel 0) and, while a device is open, the device edit panel (panel 1). Pages and
// dialogs reach it through its static services, which do nothing without a live window.

#include "ipluginwidget.h"
#include "waittingwidget.h"
#include "wmainwindow.h"

#include <QList>
#include <QPointer>
#include <QString>

class FtpServer;
class MainFrameTitle;
class MainPageClient;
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
    // A size shrunk to the available area of the screen under the cursor.
    static QSize fitToScreen(const QSize &size, int marginW, int marginH);
    static bool isScreenLargerThan(int w, int h);
    static bool isScreenLargerThan(const QSize &size) { return isScreenLargerThan(size.width(), size.height()); }
    // A restart (a new language) asked for: main starts the new studio once this one is down.
    static void requestRestart();
    static bool restartRequested();

    // The embedded FTP server, in a thread of its own, from the settings group "ftp". The
    // window starts it once it has shown (queued from the constructor); ftpServer() asked
    // sooner starts it now.
    void startFtpServer();
    void stopFtpServer();
    // The FTP settings dialog; the server restarts only when its account, port or folder changed.
    void settingFtp();
    FtpServer *ftpServer();
    static void showWaitting(const QString &message, const QString &cancelText,
                             const FunCancelClicked &onCancel = FunCancelClicked(),
                             QObject *context = nullptr);
    static void showWaittingSupportClose(const QString &message, const QString &cancelText,
                                         const FunCancelClicked &onCancel = FunCancelClicked(),
                                         QObject *context = nullptr);
    static void closeWaitting();

    bool isBusy() const;
    bool canClose() const;
    MainFrameTitle *title() const { return m_title; }
    // The home page is built once the first window has shown (queued from the constructor);
    // asked for sooner, it is built now.
    MainPageClient *homePage();

    WaittingWidget *waittingWidget() const { return m_waitting->widget(); }
    QWidget *clientWidget() const { return m_client; }
    // The page stack, with the home page in it as panel 0.
    QStackedWidget *pages();
    // The two title-bar controls a wait locks: the "More" menu and the close button.
    QAbstractButton *menuButton() const;
    QAbstractButton *toolsButton() const;

public slots:
    void showPanel(MainFramePanel panelId, QString device_id, DeviceEditMode mode, QVariant param);
    void showPanel(MainFramePanel panelId, QString device_id, DeviceEditMode mode)
    {
        showPanel(panelId, device_id, mode, QVariant());
    }
    void showPanel(MainFramePanel panelId, QString device_id) { showPanel(panelId, device_id, DeviceEditMode_None); }
    void showPanel(MainFramePanel panelId) { showPanel(panelId, QString()); }
    MainFramePanel getCurPanelId() const;
    void localSetting();
    void logUpdate();

    void showWaittingDlg(const QString &message, const QString &cancelText,
                         const FunCancelClicked &onCancel = FunCancelClicked(),
                         QObject *context = nullptr);
    void showWaittingDlgSupportClose(const QString &message, const QString &cancelText,
                                     const FunCancelClicked &onCancel = FunCancelClicked(),
                                     QObject *context = nullptr);
    void closeWaittingDlg();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void setupWindow();
    void buildHomePage();
    void startPendingFtpServer();
    IMainFramePanel *currentPanel() const;
    void showOverlay(const QString &message, const QString &cancelText,
                     const FunCancelClicked &onCancel, QObject *context, bool toolsEnabled);
    // A vision frame keeps the close button usable during a wait.
    bool currentPageKeepsTools() const;

    static QPointer<MainFrame> s_instance;
    WaittingOverlay *m_waitting;
    QWidget *m_client = nullptr;
    QStackedWidget *m_pages = nullptr;
    MainFrameTitle *m_title = nullptr;
    MainPageClient *m_home = nullptr;
    QThread *m_ftpThread = nullptr;
    FtpServer *m_ftpServer = nullptr;
    bool m_ftpPending = false;
};
