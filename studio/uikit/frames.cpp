#include "titlebarhelper.h"
#include "vxtr.h"
#include "wdialogex.h"
#include "wframecommon.h"
#include "wmainwindow.h"
#include "wpopupwidget.h"

#include "uikitlogging.h"
#include "vxiconhelper.h"
#include "vxstyle.h"
#include "widgetwindowagent.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

using VXText::tr_;

using QWK::WidgetWindowAgent;

// Shared pieces

namespace WFrame {

namespace {
// Set on the bar itself: a widget's own sheet wins over any sheet of the dialog around it,
// so a dialog's "QWidget{color:...}" can neither darken the title nor hide the close glyph.
// The bar's plain containers (the button row) stay see-through: a page's ".QWidget{background
// ...}" around a dialog would otherwise paint a pale box behind the white glyphs.
const QString qssTitleBar = QStringLiteral(
    "QWidget#widgetTitle{border:none; border-radius:0px; padding:0px; background-color:#0c3484;} "
    ".QWidget{background:transparent; border:none; border-radius:0px;} "
    "QLabel{color:#ffffff; background:transparent; border:none;} "
    "QLabel#labTitle{font-size:14px; font-weight:bold;} "
    "QPushButton{color:#ffffff; border:none; background-color:transparent;} "
    "QPushButton:hover{background-color:#b94024;}");
} // namespace

// The footer's two buttons carry their look themselves, for the same reason as the bar.
const QString qssFooterOk = QStringLiteral(
    "QPushButton{background-color:#0c3484; color:#ffffff; font-size:14px; border:1px solid #dbdbdb; border-radius:6px;} "
    "QPushButton:hover,QPushButton:focus{border:2px solid #dbdbdb; font-weight:bold;}");
const QString qssFooterCancel = QStringLiteral(
    "QPushButton{background-color:#f9f9f9; color:#000000; font-size:14px; border:1px solid #dbdbdb; border-radius:6px;} "
    "QPushButton:hover,QPushButton:focus{border:2px solid #dbdbdb; font-weight:bold;}");

void styleTitleButton(QAbstractButton *button, TitleButton role, bool maximized)
{
    if (!button)
        return;
    switch (role) {
    case TitleButton::Minimize:
        button->setToolTip(tr_("#IDS_Minimized"));
        button->setStyleSheet(qssTitleMinimizeButton);
        break;
    case TitleButton::Maximize:
        button->setToolTip(tr_(maximized ? QStringLiteral("#IDS_Restore") : QStringLiteral("#IDS_Maximized")));
        button->setStyleSheet(maximized ? qssTitleRestoreButton : qssTitleMaximizeButton);
        break;
    case TitleButton::Close:
        button->setToolTip(tr_("#IDS_Close"));
        button->setStyleSheet(qssTitleCloseButton);
        break;
    }
}

void markHitTestWidgets(WidgetWindowAgent *agent, QWidget *title)
{
    if (!agent || !title)
        return;
    for (QWidget *w : title->findChildren<QWidget *>()) {
        if (w->property("HitTest").isValid())
            agent->setHitTestVisible(w, true);
    }
}

void styleTitleBar(QWidget *title)
{
    if (!title || title->styleSheet().contains(QLatin1String("#widgetTitle")))
        return;
    title->setAttribute(Qt::WA_StyledBackground);
    title->setStyleSheet(qssTitleBar + QLatin1Char(' ') + title->styleSheet());
}

} // namespace WFrame

namespace {

QPushButton *makeTitleButton(const char *name, int size)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(size, size);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setCursor(Qt::ArrowCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

std::function<QWidget *()> &defaultParentProvider()
{
    static std::function<QWidget *()> provider;
    return provider;
}

} // namespace

// WDialogEx

void WDialogEx::setDefaultParentProvider(const std::function<QWidget *()> &provider)
{
    defaultParentProvider() = provider;
}

QWidget *WDialogEx::defaultParent()
{
    const auto &p = defaultParentProvider();
    return p ? p() : nullptr;
}

WDialogEx::WDialogEx(QWidget *parent)
    : QDialog(parent ? parent : defaultParent())
{
    m_agent = new WidgetWindowAgent(this);
    setAttribute(Qt::WA_Hover);
}

WDialogEx::~WDialogEx()
{
    delete m_agent;
    m_agent = nullptr;
}

QWidget *WDialogEx::buildTitleWidget()
{
    auto *title = new QWidget;
    title->setObjectName("widgetTitle");
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title->setFixedHeight(40);
    title->setProperty("form", "title");
    title->installEventFilter(this);
    auto *lay = new QHBoxLayout(title);
    lay->setSpacing(12);
    lay->setContentsMargins(9, 0, 9, 0);

    auto *icon = new QLabel;
    icon->setObjectName("labIcon");
    icon->setProperty("title", "icon");
    icon->setScaledContents(true);
    icon->setFixedSize(24, 24);
    icon->hide();
    auto *text = new QLabel;
    text->setObjectName("labTitle");
    text->setProperty("title", "text");
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lay->addWidget(icon);
    lay->addWidget(text);
    lay->addItem(new QSpacerItem(6, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));

    auto *menu = new QWidget;
    menu->setObjectName("widgetMenu");
    auto *grid = new QGridLayout(menu);
    grid->setSpacing(12);
    grid->setContentsMargins(0, 0, 0, 0);
    QPushButton *min = makeTitleButton("btnMenu_Min", 24);
    QPushButton *max = makeTitleButton("btnMenu_Max", 24);
    QPushButton *close = makeTitleButton("btnMenu_Close", 24);
    min->setEnabled(false);
    max->setEnabled(false);
    grid->addWidget(min, 0, 0);
    grid->addWidget(max, 0, 1);
    grid->addWidget(close, 0, 2);
    lay->addWidget(menu);
    return title;
}

void WDialogEx::initLayout()
{
    m_titleWidget = findChild<QWidget *>("widgetTitle");
    if (m_titleWidget)
        return; // built from a form, which binds its own title bar
    auto *lay = new QVBoxLayout(this);
    lay->setSpacing(0);
    lay->setContentsMargins(0, 0, 0, 0);
    m_titleWidget = buildTitleWidget();
    lay->addWidget(m_titleWidget);

    auto *main = new QWidget;
    main->setObjectName("widgetMain");
    auto *mainLay = new QVBoxLayout(main);
    mainLay->setSpacing(0);
    mainLay->setContentsMargins(1, 0, 1, 1);
    m_contentWidget = new QWidget;
    mainLay->addWidget(m_contentWidget);
    m_footerWidget = new QWidget;
    m_footerWidget->setObjectName("widgetFooter");
    m_footerWidget->setFixedHeight(50);
    m_footerWidget->hide();
    mainLay->addWidget(m_footerWidget);
    lay->addWidget(main);
    setupTitleBar();
}

void WDialogEx::setupTitleBar()
{
    setProperty("form", true);
    setProperty("canMove", true);
    m_titleWidget = findChild<QWidget *>("widgetTitle");
    if (!m_titleWidget)
        return;
    m_titleWidget->installEventFilter(this);
    m_titleWidget->setProperty("form", "title");
    WFrame::styleTitleBar(m_titleWidget);

    m_iconLabel = m_titleWidget->findChild<QLabel *>("labIcon");
    if (m_iconLabel) {
        m_iconLabel->setProperty("title", "icon");
        m_iconLabel->setFixedSize(24, 24);
        m_iconLabel->setScaledContents(true);
        const QPixmap logo(QStringLiteral(":/res/icon/logo.svg"));
        m_iconLabel->setPixmap(logo);
        m_iconLabel->setVisible(!logo.isNull());
    }
    m_titleLabel = m_titleWidget->findChild<QLabel *>("labTitle");
    if (m_titleLabel)
        m_titleLabel->setProperty("title", "text");

    m_btnMin = m_titleWidget->findChild<QAbstractButton *>("btnMenu_Min");
    m_btnMax = m_titleWidget->findChild<QAbstractButton *>("btnMenu_Max");
    m_btnClose = m_titleWidget->findChild<QAbstractButton *>("btnMenu_Close");
    WFrame::styleTitleButton(m_btnMin, WFrame::TitleButton::Minimize);
    WFrame::styleTitleButton(m_btnMax, WFrame::TitleButton::Maximize, m_maximized);
    WFrame::styleTitleButton(m_btnClose, WFrame::TitleButton::Close);
    if (m_btnMin)
        connect(m_btnMin, &QAbstractButton::clicked, this, &WDialogEx::onBtnMenu_Min_Clicked);
    if (m_btnMax)
        connect(m_btnMax, &QAbstractButton::clicked, this, &WDialogEx::onBtnMenu_Max_Clicked);
    if (m_btnClose)
        connect(m_btnClose, &QAbstractButton::clicked, this, &WDialogEx::onBtnMenu_Close_Clicked);

    m_agent->setup(this);
    m_agent->setTitleBar(m_titleWidget);
    // The whole title wants its clicks: dialogs are moved by the application's drag
    // filter, never as a native caption.
    m_agent->setHitTestVisible(m_titleWidget, true);
    m_agent->setSystemButton(WidgetWindowAgent::Minimize, m_btnMin);
    m_agent->setSystemButton(WidgetWindowAgent::Maximize, m_btnMax);
    m_agent->setSystemButton(WidgetWindowAgent::Close, m_btnClose);
    WFrame::markHitTestWidgets(m_agent, m_titleWidget);

    if (m_btnMin)
        m_btnMin->hide();
    if (m_btnMax)
        m_btnMax->hide();
}

void WDialogEx::setFooterButtons(bool ok, bool cancel, const QString &okText,
                                 const QString &cancelText)
{
    if (!m_footerWidget || (!ok && !cancel) || m_footerWidget->layout())
        return;
    m_footerWidget->show();
    auto *lay = new QHBoxLayout(m_footerWidget);
    lay->setContentsMargins(9, 9, 9, 9);
    lay->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding));
    if (cancel) {
        auto *b = new QPushButton(cancelText.isEmpty()
                                      ? tr_("#IDS_Cancel")
                                      : cancelText);
        b->setObjectName("IDD_CANCEL");
        b->setStyleSheet(WFrame::qssFooterCancel);
        b->setFixedSize(80, 32);
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
        lay->addWidget(b);
    }
    if (ok) {
        auto *b = new QPushButton(okText.isEmpty()
                                      ? tr_("#IDS_Confirm")
                                      : okText);
        b->setObjectName("IDD_OK");
        b->setStyleSheet(WFrame::qssFooterOk);
        b->setFixedSize(80, 32);
        b->setDefault(true);
        connect(b, &QPushButton::clicked, this, [this] {
            if (onOk())
                accept();
        });
        lay->addWidget(b);
    }
}

QAbstractButton *WDialogEx::okButton() const
{
    return findChild<QAbstractButton *>("IDD_OK");
}

QAbstractButton *WDialogEx::cancelButton() const
{
    return findChild<QAbstractButton *>("IDD_CANCEL");
}

void WDialogEx::setTitle(const QString &text)
{
    if (m_titleLabel)
        m_titleLabel->setText(text);
    setWindowTitle(text);
}

void WDialogEx::setIcon(const QString &filePath)
{
    if (!m_iconLabel)
        return;
    const QPixmap pix(filePath);
    m_iconLabel->setPixmap(pix);
    m_iconLabel->setVisible(!pix.isNull());
}

void WDialogEx::setMinMaxButtonsVisible(bool minVisible, bool maxVisible)
{
    if (m_btnMin)
        m_btnMin->setVisible(minVisible);
    if (m_btnMax)
        m_btnMax->setVisible(maxVisible);
}

void WDialogEx::setMinMaxButtonsEnabled(bool minEnabled, bool maxEnabled)
{
    if (m_btnMin)
        m_btnMin->setEnabled(minEnabled);
    if (m_btnMax)
        m_btnMax->setEnabled(maxEnabled);
}

void WDialogEx::setCloseButtonEnabled(bool enabled)
{
    if (m_btnClose)
        m_btnClose->setEnabled(enabled);
}

bool WDialogEx::onClose()
{
    return true;
}

bool WDialogEx::onOk()
{
    return true;
}

void WDialogEx::onBtnMenu_Min_Clicked()
{
    showMinimized();
}

void WDialogEx::onBtnMenu_Max_Clicked()
{
    TitleBarHelper::toggleMaximized(this, m_maximized);
}

void WDialogEx::onBtnMenu_Close_Clicked()
{
    if (onClose())
        close();
}

void WDialogEx::updateMaximizeButton()
{
    WFrame::styleTitleButton(m_btnMax, WFrame::TitleButton::Maximize, m_maximized);
}

bool WDialogEx::event(QEvent *e)
{
    if (e->type() == QEvent::WindowStateChange) {
        TitleBarHelper::followWindowState(this, m_maximized, m_btnMax);
    } else if (e->type() == QEvent::WindowIconChange) {
        qCDebug(lcUiKit) << "WDialogEx::event...QEvent::WindowIconChange...";
    }
    return QDialog::event(e);
}

void WDialogEx::resizeEvent(QResizeEvent *e)
{
    QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen) {
        const QSize avail = screen->availableSize();
        const QSize wanted = e->size();
        const QSize capped(qMin(wanted.width(), avail.width()),
                           qMin(wanted.height(), avail.height()));
        if (capped != wanted)
            resize(capped);
    }
    QDialog::resizeEvent(e);
}

void WDialogEx::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
}

void WDialogEx::setVisible(bool visible)
{
    // Qt makes a dialog's window at 0,0 and centres it once it exists; a window manager that
    // places the window meanwhile leaves Qt believing it is at 0,0, and every list, menu and
    // tool tip of the dialog then opens that far off its widget. Sized and centred first, the
    // window is made where it stays.
    if (visible && isWindow() && !testAttribute(Qt::WA_WState_Created) && !testAttribute(Qt::WA_Moved)) {
        ensurePolished();
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        adjustPosition(parentWidget());
    }
    QDialog::setVisible(visible);
}

// WMainWindow

WMainWindow::WMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    m_agent = new WidgetWindowAgent(this);
}

WMainWindow::~WMainWindow()
{
    delete m_agent;
    m_agent = nullptr;
}

void WMainWindow::setupTitleBar(QWidget *titleBar)
{
    if (!titleBar)
        return;
    setMenuWidget(titleBar);
    m_titleWidget = titleBar->objectName() == QLatin1String("widgetTitle")
                        ? titleBar
                        : titleBar->findChild<QWidget *>("widgetTitle");
    if (!m_titleWidget)
        return;
    m_titleWidget->installEventFilter(this);
    m_titleWidget->setProperty("form", "title");
    m_titleWidget->setFixedHeight(60);
    m_iconLabel = m_titleWidget->findChild<QLabel *>("labIcon");
    if (m_iconLabel)
        m_iconLabel->hide();
    m_titleLabel = m_titleWidget->findChild<QLabel *>("labTitle");
    m_btnMin = m_titleWidget->findChild<QAbstractButton *>("btnMenu_Min");
    m_btnMax = m_titleWidget->findChild<QAbstractButton *>("btnMenu_Max");
    m_btnClose = m_titleWidget->findChild<QAbstractButton *>("btnMenu_Close");
    WFrame::styleTitleButton(m_btnMin, WFrame::TitleButton::Minimize);
    WFrame::styleTitleButton(m_btnMax, WFrame::TitleButton::Maximize, m_maximized);
    WFrame::styleTitleButton(m_btnClose, WFrame::TitleButton::Close);
    if (m_btnMin)
        connect(m_btnMin, &QAbstractButton::clicked, this, &WMainWindow::onBtnMenu_Min_Clicked);
    if (m_btnMax)
        connect(m_btnMax, &QAbstractButton::clicked, this, &WMainWindow::onBtnMenu_Max_Clicked);
    if (m_btnClose)
        connect(m_btnClose, &QAbstractButton::clicked, this,
                &WMainWindow::onBtnMenu_Close_Clicked);

    m_agent->setup(this);
    m_agent->setTitleBar(m_titleWidget);
    m_agent->setSystemButton(WidgetWindowAgent::Minimize, m_btnMin);
    m_agent->setSystemButton(WidgetWindowAgent::Maximize, m_btnMax);
    m_agent->setSystemButton(WidgetWindowAgent::Close, m_btnClose);
    WFrame::markHitTestWidgets(m_agent, m_titleWidget);
}

bool WMainWindow::onClose()
{
    return true;
}

void WMainWindow::setIconPixmap(const QPixmap &pixmap)
{
    if (!m_iconLabel)
        return;
    m_iconLabel->setPixmap(pixmap);
    m_iconLabel->setVisible(!pixmap.isNull());
}

void WMainWindow::onBtnMenu_Min_Clicked()
{
    showMinimized();
}

void WMainWindow::onBtnMenu_Max_Clicked()
{
    TitleBarHelper::toggleMaximized(this, m_maximized);
}

void WMainWindow::onBtnMenu_Close_Clicked()
{
    if (onClose())
        close();
}

void WMainWindow::updateMaximizeButton()
{
    WFrame::styleTitleButton(m_btnMax, WFrame::TitleButton::Maximize, m_maximized);
}

bool WMainWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowStateChange) {
        TitleBarHelper::followWindowState(this, m_maximized, m_btnMax);
    } else if (e->type() == QEvent::WindowIconChange) {
        qCDebug(lcUiKit) << "WMainWindow::event...QEvent::WindowIconChange...";
    }
    return QMainWindow::event(e);
}

void WMainWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
}

// WPopupWidget

WPopupWidget::WPopupWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_QuitOnClose);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Popup);
    auto *lay = new QVBoxLayout(this);
    lay->setSpacing(0);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *main = new QWidget;
    main->setObjectName("widgetMain_Private");
    auto *mainLay = new QVBoxLayout(main);
    mainLay->setSpacing(0);
    mainLay->setContentsMargins(2, 0, 2, 2);
    m_contentWidget = new QWidget;
    mainLay->addWidget(m_contentWidget);
    lay->addWidget(main);
    if (!m_titleWidget)
        buildTitle();
    if (m_titleWidget)
        m_titleWidget->show();
}

WPopupWidget::~WPopupWidget()
{
    qCDebug(lcUiKit) << "WPopupWidget::~WPopupWidget()...";
}

void WPopupWidget::buildTitle()
{
    auto *title = new QWidget;
    title->setObjectName("widgetTitle");
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title->setFixedHeight(40);
    title->setProperty("form", "title");
    title->installEventFilter(this);
    auto *lay = new QHBoxLayout(title);
    lay->setSpacing(10);
    lay->setContentsMargins(5, 0, 5, 0);
    m_iconLabel = new QLabel;
    m_iconLabel->setObjectName("labIcon");
    m_iconLabel->setProperty("title", "icon");
    m_iconLabel->setFixedSize(30, 30);
    m_iconLabel->setScaledContents(true);
    m_iconLabel->hide();
    m_titleLabel = new QLabel;
    m_titleLabel->setObjectName("labTitle");
    m_titleLabel->setProperty("title", "text");
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lay->addWidget(m_iconLabel);
    lay->addWidget(m_titleLabel);
    lay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    auto *menu = new QWidget;
    menu->setObjectName("widgetMenu");
    auto *grid = new QGridLayout(menu);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_btnClose = makeTitleButton("btnMenu_Close", 30);
    m_btnClose->setToolTip(tr_("#IDS_Close"));
    VXIconHelper::setIcon(m_btnClose, 0xF00D, 12);
    connect(m_btnClose, &QPushButton::clicked, this, &WPopupWidget::onBtnMenu_Close_Clicked);
    grid->addWidget(m_btnClose, 0, 2);
    lay->addWidget(menu);

    auto *box = qobject_cast<QVBoxLayout *>(layout());
    if (!box) {
        title->deleteLater();
        m_iconLabel = m_titleLabel = nullptr;
        m_btnClose = nullptr;
        return;
    }
    m_titleWidget = title;
    WFrame::styleTitleBar(title);
    box->insertWidget(0, title);
}

void WPopupWidget::setTitle(const QString &text)
{
    if (!m_titleWidget)
        buildTitle();
    if (m_titleLabel)
        m_titleLabel->setText(text);
    setWindowTitle(text);
}

void WPopupWidget::setTitleBarVisible(bool visible)
{
    if (!visible && !m_titleWidget)
        return;
    if (!m_titleWidget)
        buildTitle();
    if (m_titleWidget)
        m_titleWidget->setVisible(visible);
}

void WPopupWidget::popupAt(const QPoint &globalPos)
{
    move(globalPos);
    show();
    activateWindow();
}

bool WPopupWidget::onClose()
{
    return true;
}

void WPopupWidget::onBtnMenu_Close_Clicked()
{
    if (onClose())
        close();
}

bool WPopupWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && QApplication::activeWindow() != this)
        close();
    return QWidget::event(e);
}
