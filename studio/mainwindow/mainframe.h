#pragma once

#include "studio_mainwindow_global.h"

// The studio's single top-level window: the title bar above a page stack holding the home
// page (panel 0) and, while a device is open, the device edit panel (panel 1). Pages and
// dialogs reach it through its static services, which do nothing without a live window.

#include "ipluginwidget.h"
#include "vxhostwindow.h"
#include "vxnotifier.h"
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

class STUDIO_MAINWINDOW_EXPORT MainFrame
    : public WMainWindow
    , public VXHostWindow
{
    Q_OBJECT
public:
    using ToastCall = VXNotifier::ToastCall;

    explicit MainFrame(QWidget *parent = nullptr);
    ~MainFrame() override;

    // The notifier's calls under their old names (vxnotifier.h): a toast over the live main
    // window, nothing shown without one.
    static void toast(const QString &text, int durationMs = 3000, int pointSize = 12,
        int minWidth = -1, int minHeight = -1)
    {
        VXNotifier::toast(text, durationMs, pointSize, minWidth, minHeight);
    }
    static QList<ToastCall> toastCalls() { return VXNotifier::toastCalls(); }
    static void clearToastCalls() { VXNotifier::clearToastCalls(); }
    static QSize fitToScreen(const QSize &size, int marginW, int marginH)
    {
        return VXNotifier::fitToScreen(size, marginW, marginH);
    }
    static bool isScreenLargerThan(int w, int h) { return VXNotifier::isScreenLargerThan(w, h); }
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
        const FunCancelClicked &onCancel = FunCancelClicked(), QObject *context = nullptr)
    {
        VXNotifier::showWaitting(message, cancelText, onCancel, context);
    }
    static void showWaittingSupportClose(const QString &message, const QString &cancelText,
        const FunCancelClicked &onCancel = FunCancelClicked(), QObject *context = nullptr)
    {
        VXNotifier::showWaittingSupportClose(message, cancelText, onCancel, context);
    }
    static void closeWaitting() { VXNotifier::closeWaitting(); }

    // The host window of the pages below (vxhostwindow.h).
    QWidget *hostWidget() override { return this; }
    void showWaitOverlay(const QString &message, const QString &cancelText,
        const FunCancelClicked &onCancel, QObject *context, bool supportClose) override;
    void closeWaitOverlay() override { closeWaittingDlg(); }
    // The application's verbs the pages below call (VXAppVerbs).
    void showHomePage() { showPanel(MainFramePanel_Home, QString(), DeviceEditMode_None, QVariant()); }

    bool isBusy() const;
    bool canClose() const;
    MainFrameTitle *title() const { return m_title; }
    // The home page is built once the first window has shown (queued from the constructor);
    // asked for sooner, it is built now.
    MainPageClient *homePage();

    WaittingWidget *waitingWidget() const { return m_waitingOverlay->widget(); }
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

    WaitingOverlay *m_waitingOverlay;
    QWidget *m_client = nullptr;
    QStackedWidget *m_pages = nullptr;
    MainFrameTitle *m_title = nullptr;
    MainPageClient *m_home = nullptr;
    QThread *m_ftpThread = nullptr;
    FtpServer *m_ftpServer = nullptr;
    bool m_ftpPending = false;
};
