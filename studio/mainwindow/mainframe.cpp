#include "mainframe.h"

#include "deviceeditclient.h"
#include "mainframetitle.h"
#include "mainpageclient.h"
#include "mainwindowlogging.h"
#include "pixmapseed.h"
#include "studioregistration.h"
#include "usbdevicemanager.h"
#include "vxapplibrary.h"
#include "vxdeviceconfigs.h"
#include "vxdevicekit.h"
#include "vxdevicelogupdatedlg.h"
#include "vxloaclsettingdlg.h"
#include "vxlogineddevicesmanage.h"
#include "vxtrainingentry.h"
#include "vxuihelper.h"
#include "wdialogex.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {
bool g_restartRequested = false;

QString windowStyleSheet()
{
    // The drop-down gets no border of its own and our arrow: with only its width set, the
    // style would draw the platform's bevel (a black edge) around its own arrow.
    return QStringLiteral("QComboBox::drop-down,QDateEdit::drop-down,QTimeEdit::drop-down,QDateTimeEdit::drop-down{width:%1px;"
                          "border:none;background:transparent;}")
               .arg(20)
        + QStringLiteral("QComboBox::down-arrow,QDateEdit[calendarPopup=\"true\"]::down-arrow,QTimeEdit[calendarPopup=\"true\"]"
                         "::down-arrow,QDateTimeEdit[calendarPopup=\"true\"]::down-arrow{width:%1px;height:%1px;right:2px;"
                         "image:url(:/res/images/combo_arrow.svg);}")
              .arg(10)
        + QStringLiteral("QRadioButton::indicator{width:%1px;height:%1px;}").arg(18)
        + QStringLiteral("QCheckBox::indicator,QGroupBox::indicator,QTreeWidget::indicator,QListWidget::indicator{width:%1px;"
                         "height:%1px;}")
              .arg(18)
        + QStringLiteral("QScrollBar:horizontal{min-height:%1px;border-radius:%2px;}QScrollBar::handle:horizontal{border-radius:"
                         "%2px;}QScrollBar:vertical{min-width:%1px;border-radius:%2px;}QScrollBar::handle:vertical{border-"
                         "radius:%2px;}")
              .arg(12)
              .arg(6);
}
} // namespace

MainFrame::MainFrame(QWidget *parent)
    : WMainWindow(parent)
    , m_waitingOverlay(new WaitingOverlay(QStringLiteral("MainFrame"), this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainFrame"));
    // The title bar's frameless flag, set before any child exists: set once they do, it
    // restyles every one of them.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Likewise the window's own style sheet.
    setStyleSheet(windowStyleSheet());
    VXOpenFrames::opened(this);
    VXHostWindow::setCurrent(this);
    VXAppVerbs::setVerbs(this, {[this] { showHomePage(); }, [this] { localSetting(); }, [this] { settingFtp(); }});
    registerStudioPanels();
    qRegisterMetaType<FunCancelClicked>("FunCancelClicked");
    qRegisterMetaType<MainFramePanel>("MainFramePanel");
    qRegisterMetaType<DeviceEditMode>("DeviceEditMode");
    // Dialogs built without a parent belong to the live main window.
    WDialogEx::setDefaultParentProvider([] { return static_cast<QWidget *>(VXOpenFrames::frame<MainFrame>()); });

    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("widgetClient"));
    auto *lay = new QHBoxLayout(m_client);
    lay->setObjectName(QStringLiteral("horizontalLayout_2"));
    lay->setSpacing(0);
    lay->setContentsMargins(2, 0, 2, 2);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("stackClient"));
    lay->addWidget(m_pages);
    setCentralWidget(m_client);
    setWindowTitle(QStringLiteral("Quorbix"));

    initAppLibrary();
    setupWindow();
    // The server's TLS identity and its thread wait for the first window.
    m_ftpPending = true;
    QTimer::singleShot(0, this, &MainFrame::startPendingFtpServer);
}

void MainFrame::setupWindow()
{
    qCDebug(lcMainWindow) << "Main thread ID [Thread]:" << QThread::currentThreadId();
    qApp->setProperty("LOG_CONN_NO_FRESH", false);
    // The title bar's images, decoded before its style sheets ask for them: the first one
    // Qt decodes itself would load every image plugin before the window shows.
    for (const char *image : {":/res/images/infos.png", ":/res/images/minimized.png", ":/res/images/maximized.png",
                              ":/res/images/close.png"})
        seedPixmapCache(QLatin1String(image));
    m_title = new MainFrameTitle(this);
    setupTitleBar(m_title);
    setMinimumSize(qMin(VXUIHelper::availableScreenWidth(), 1380), qMin(VXUIHelper::availableScreenHeight(), 680));
    const QRect area = VXUIHelper::availableGeometry(true);
    resize(qMin(area.width(), 1400), qMin(area.height(), 900));
    setIconPixmap(QPixmap(QStringLiteral(":/res/icon/logo.svg")));
    setWindowTitle(QStringLiteral("Quorbix"));
    if (titleLabel())
        titleLabel()->setText(QStringLiteral("Quorbix"));
    // The home page is most of the window's widgets: the first window shows without it and
    // the first pass of the event loop builds it.
    QTimer::singleShot(0, this, &MainFrame::buildHomePage);
    QTimer::singleShot(2000, this, [this] {
        qCDebug(lcMainWindow) << "MainFrame::setWindowIcon...";
        setWindowIcon(QIcon(QStringLiteral(":/res/icon/logo.svg")));
    });
}

void MainFrame::buildHomePage()
{
    if (m_home || !m_pages)
        return;
    // The device catalogue's files are read for the pages that show devices, not for the
    // first window: every path to a page builds the home page first.
    VXDeviceConfigs::initInstance();
    // Built inside the stack it lives in: a page reparented after it is built restyles every
    // widget it holds.
    m_home = new MainPageClient(m_pages);
    m_home->init(QString(), QVariant());
    // Panel 0 whatever was pushed before it; the current page only when there is none.
    m_pages->insertWidget(0, m_home);
}

MainPageClient *MainFrame::homePage()
{
    buildHomePage();
    return m_home;
}

QStackedWidget *MainFrame::pages()
{
    buildHomePage();
    return m_pages;
}

MainFrame::~MainFrame()
{
    qCDebug(lcMainWindow) << "MainFrame::~MainFrame()...";
    VXOpenFrames::closed(this);
    VXHostWindow::release(this);
    VXAppVerbs::release(this);
    stopFtpServer();
    qCInfo(lcMainWindow) << "shut-down: FTP server stopped";
    VXLoginedDevicesManage::release();
    qCInfo(lcMainWindow) << "shut-down: logged-in devices disconnected";
    m_waitingOverlay->close();
    // The pages go before the libraries they were built from.
    delete m_pages;
    m_pages = nullptr;
    releaseAppLibrary();
    VXDeviceConfigs::release();
    qCInfo(lcMainWindow) << "shut-down: main window released its libraries";
}

QAbstractButton *MainFrame::menuButton() const { return m_title ? m_title->moreButton() : nullptr; }

QAbstractButton *MainFrame::toolsButton() const { return m_title ? m_title->closeButton() : nullptr; }

IMainFramePanel *MainFrame::currentPanel() const
{
    return m_pages ? qobject_cast<IMainFramePanel *>(m_pages->currentWidget()) : nullptr;
}

bool MainFrame::currentPageKeepsTools() const
{
    auto *edit = m_pages ? qobject_cast<DeviceEditClient *>(m_pages->currentWidget()) : nullptr;
    return edit && edit->isVisionFrame();
}

MainFramePanel MainFrame::getCurPanelId() const
{
    IMainFramePanel *p = currentPanel();
    return p ? p->panelId() : MainFramePanel_Home;
}

bool MainFrame::isBusy() const
{
    IMainFramePanel *p = currentPanel();
    return p && p->isBusy();
}

bool MainFrame::canClose() const
{
    IMainFramePanel *p = currentPanel();
    return !p || p->canClose();
}

void MainFrame::showPanel(MainFramePanel panelId, QString device_id, DeviceEditMode mode, QVariant param)
{
    USBDeviceManager::instance()->setEnable(panelId == MainFramePanel_Home);
    VXDeviceKit::Instance()->pauseBroadcastDeviceEnum(panelId != MainFramePanel_Home);
    qCDebug(lcMainWindow) << "MainFrame::showPanel..." << panelId << device_id << mode << " "
                          << param;
    buildHomePage();
    if (IMainFramePanel *current = currentPanel()) {
        if (current->panelId() == panelId)
            return;
        current->leave(QVariant());
    }
    IMainFramePanel *target = nullptr;
    for (int i = m_pages->count() - 1; i >= 1; --i) {
        auto *panel = qobject_cast<IMainFramePanel *>(m_pages->widget(i));
        if (!panel)
            continue;
        if (panel->panelId() == panelId) {
            target = panel;
        } else {
            m_pages->removeWidget(panel);
            panel->deleteLater();
        }
    }
    if (!target) {
        if (panelId == MainFramePanel_Home) {
            target = qobject_cast<IMainFramePanel *>(m_pages->widget(0));
            if (!target)
                return;
        } else if (panelId == MainFramePanel_DeviceEdit) {
            target = new DeviceEditClient;
            m_pages->addWidget(target);
        } else {
            return;
        }
    }
    m_pages->setCurrentWidget(target);
    target->init(device_id, QVariant(int(mode)));
    target->enter(param);
}

void MainFrame::closeEvent(QCloseEvent *e)
{
    // Asked before anything is stopped: keeping the studio open leaves the page as it was.
    if (!VXTrainingEntry::mayEndStudio(VXTrainingEntry::StudioEnd::Quit, this)) {
        e->ignore();
        return;
    }
    IMainFramePanel *p = currentPanel();
    if (p && p->isBusy())
        p->stopBusy();
    if (p && !p->canClose()) {
        e->ignore();
        return;
    }
    e->accept();
    if (p)
        p->close(QVariant());
}

void MainFrame::hideEvent(QHideEvent *e)
{
    if (isMinimized())
        if (WaittingWidget *w = m_waitingOverlay->widget())
            w->hide();
    WMainWindow::hideEvent(e);
}

void MainFrame::localSetting()
{
    auto *dlg = new VXLoaclSettingDlg;
    dlg->exec();
}

void MainFrame::logUpdate()
{
    auto *dlg = new VXDeviceLogUpdateDlg;
    dlg->exec();
}

void MainFrame::requestRestart() { g_restartRequested = true; }

bool MainFrame::restartRequested() { return g_restartRequested; }

void MainFrame::showOverlay(const QString &message, const QString &cancelText,
                            const FunCancelClicked &onCancel, QObject *context, bool toolsEnabled)
{
    m_waitingOverlay->show(this, m_client, nullptr, message, cancelText, onCancel, context);
    if (m_title)
        m_title->setButtonsEnabled(false, toolsEnabled);
}

void MainFrame::showWaittingDlg(const QString &message, const QString &cancelText,
                                const FunCancelClicked &onCancel, QObject *context)
{
    showOverlay(message, cancelText, onCancel, context, currentPageKeepsTools());
}

void MainFrame::showWaittingDlgSupportClose(const QString &message, const QString &cancelText,
                                            const FunCancelClicked &onCancel, QObject *context)
{
    showOverlay(message, cancelText, onCancel, context, true);
}

void MainFrame::closeWaittingDlg()
{
    if (m_title)
        m_title->setButtonsEnabled(true, true);
    m_waitingOverlay->close();
}

void MainFrame::showWaitOverlay(const QString &message, const QString &cancelText,
    const FunCancelClicked &onCancel, QObject *context, bool supportClose)
{
    if (supportClose)
        showWaittingDlgSupportClose(message, cancelText, onCancel, context);
    else
        showWaittingDlg(message, cancelText, onCancel, context);
}

void MainFrame::showEvent(QShowEvent *e)
{
    if (WaittingWidget *w = m_waitingOverlay->widget()) {
        w->show();
        w->updatePosition();
    }
    WMainWindow::showEvent(e);
}
