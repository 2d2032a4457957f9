#include "mainframe.h"

#include "toastlabel.h"
#include "vxapplibrary.h"
#include "vxuihelper.h"
#include "wdialogex.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<MainFrame> MainFrame::s_instance;

namespace {
QMutex g_toastMutex;
QList<MainFrame::ToastCall> g_toasts;
} // namespace

MainFrame::MainFrame(QWidget *parent)
    : WMainWindow(parent)
    , m_waitting(new WaittingOverlay(QStringLiteral("MainFrame"), this))
{
    s_instance = this;
    qRegisterMetaType<FunCancelClicked>("FunCancelClicked");
    // Dialogs built without a parent belong to the live main window.
    WDialogEx::setDefaultParentProvider([] { return static_cast<QWidget *>(MainFrame::instance()); });
    setupTitleBar(buildTitleBar());
    initAppLibrary();

    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("widgetClient"));
    auto *lay = new QVBoxLayout(m_client);
    lay->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    m_pages->addWidget(new QWidget); // panel 0, the main page
    lay->addWidget(m_pages);
    setCentralWidget(m_client);

    setWindowTitle(QStringLiteral("Quorbix"));
    if (titleLabel())
        titleLabel()->setText(QStringLiteral("Quorbix"));
    const QRect area = VXUIHelper::availableGeometry(true);
    setMinimumSize(qMin(area.width(), 1380), qMin(area.height(), 680));
    resize(qMin(area.width(), 1400), qMin(area.height(), 900));
    setIconPixmap(QPixmap(QStringLiteral(":/res/icon/logo.ico")));
    QTimer::singleShot(2000, this, [this] { setWindowIcon(QIcon(QStringLiteral(":/res/icon/logo.ico"))); });
    startFtpServer();
}

MainFrame::~MainFrame()
{
    stopFtpServer();
    m_waitting->close();
    releaseAppLibrary();
    s_instance = nullptr;
}

QWidget *MainFrame::buildTitleBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("MainFrameTitle"));
    auto *outer = new QHBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("widgetTitle"));
    outer->addWidget(title);
    auto *lay = new QHBoxLayout(title);
    lay->setContentsMargins(12, 0, 12, 0);
    lay->setSpacing(12);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("labIcon"));
    icon->setFixedSize(32, 32);
    icon->setScaledContents(true);
    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("labTitle"));
    text->setProperty("title", "text");
    lay->addWidget(icon);
    lay->addWidget(text);
    lay->addStretch();
    auto makeMenu = [&](const char *name, const QString &caption) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setProperty("HitTest", true);
        b->setCursor(Qt::PointingHandCursor);
        lay->addWidget(b);
        return b;
    };
    m_btnMenu = makeMenu("btnMenu_Main", QStringLiteral("Menu"));
    m_btnTools = makeMenu("btnMenu_Tools", QStringLiteral("Tools"));
    for (const char *name : {"btnMenu_Min", "btnMenu_Max", "btnMenu_Close"}) {
        auto *b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(30, 30);
        b->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(b);
    }
    return bar;
}

MainFrame *MainFrame::instance() { return s_instance.data(); }

void MainFrame::toast(const QString &text, int durationMs, int pointSize, int minWidth,
                      int minHeight)
{
    {
        QMutexLocker lock(&g_toastMutex);
        g_toasts.append({text, durationMs, pointSize, minWidth, minHeight, !s_instance.isNull()});
    }
    ToastLabel::toast(s_instance.data(), text, durationMs, pointSize, minWidth, minHeight);
}

QList<MainFrame::ToastCall> MainFrame::toastCalls()
{
    QMutexLocker lock(&g_toastMutex);
    return g_toasts;
}

void MainFrame::clearToastCalls()
{
    QMutexLocker lock(&g_toastMutex);
    g_toasts.clear();
}

void MainFrame::showOverlay(const QString &message, const QString &cancelText,
                            const FunCancelClicked &onCancel, QObject *context, bool toolsEnabled)
{
    m_waitting->show(this, m_client, nullptr, message, cancelText, onCancel, context);
    if (m_btnMenu)
        m_btnMenu->setEnabled(false);
    if (m_btnTools)
        m_btnTools->setEnabled(toolsEnabled);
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
    if (m_btnMenu)
        m_btnMenu->setEnabled(true);
    if (m_btnTools)
        m_btnTools->setEnabled(true);
    m_waitting->close();
}

void MainFrame::showWaitting(const QString &message, const QString &cancelText,
                             const FunCancelClicked &onCancel, QObject *context)
{
    if (s_instance)
        s_instance->showWaittingDlg(message, cancelText, onCancel, context);
}

void MainFrame::showWaittingSupportClose(const QString &message, const QString &cancelText,
                                         const FunCancelClicked &onCancel, QObject *context)
{
    if (s_instance)
        s_instance->showWaittingDlgSupportClose(message, cancelText, onCancel, context);
}

void MainFrame::closeWaitting()
{
    if (s_instance)
        s_instance->closeWaittingDlg();
}

void MainFrame::showEvent(QShowEvent *e)
{
    if (WaittingWidget *w = m_waitting->widget()) {
        w->show();
        w->updatePosition();
    }
    WMainWindow::showEvent(e);
}
