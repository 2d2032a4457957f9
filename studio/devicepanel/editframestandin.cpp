/*
 * Lays out three rows (a tool bar strip, a header with the device card, a stack of pages) that a
 * derived frame fills through the protected add methods. bindDevice() ties the frame to a
 * logged-in device; until it succeeds showPage() refuses, and a tool bar click is dropped unless
 * it asks for the main page. The tool bar buttons and the console button share one slot, which
 * tells them apart by object name. The connector is held weakly, so its deletion puts the frame
 * back into the unbound state while m_deviceId keeps its last value.
 */
#include "editframestandin.h"

#include "devicecardwidget.h"
#include "devicepaneldialogs.h"
#include "toolbuttonex.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxlogineddevicesmanage.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using VXText::tr_;

EditFrameStandIn::EditFrameStandIn(const QString &formName, QWidget *parent)
    : IPluginWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(formName);
    resize(1673, 672);
    // One sheet for the whole frame: its parts are styled by object name.
    setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);}"
                                 "#widget_4, #widgetPageHeader, #pagePlaceholder"
                                 "{background-color: rgb(240, 240, 240); border-radius:3px;}"
                                 "#labPageTitle{font-size:18px; font-weight:bold; color:#262626;}"
                                 "#labPageText{font-size:14px; color:#595959;}"
                                 "#Id_Btn_SendCmd{font-size:14px; padding:4px 14px;}"));
    auto *lay = new QVBoxLayout(this);
    lay->setObjectName(QStringLiteral("verticalLayout_4"));
    lay->setSpacing(1);
    lay->setContentsMargins(0, 0, 0, 0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("widget_4"));
    // Equal minimum and maximum heights pin the bar to 52 px; the width stays free, 16777215 being
    // Qt's own upper limit for a widget.
    bar->setMinimumSize(0, 52);
    bar->setMaximumSize(16777215, 52);
    QFont f = bar->font();
    f.setPointSize(12);
    bar->setFont(f);
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(0, 0, 0, 0);
    m_strip = new QWidget(bar);
    m_strip->setObjectName(QStringLiteral("toolbarStrip"));
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(24, 0, 24, 0);
    m_stripLayout->setSpacing(16);
    // Checkable buttons join this group, so checking one of them unchecks the one before.
    m_group = new QButtonGroup(m_strip);
    m_group->setExclusive(true);
    barLay->addWidget(m_strip);
    lay->addWidget(bar);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("widgetPageHeader"));
    m_pageHeader = new QHBoxLayout(header);
    m_pageHeader->setContentsMargins(0, 0, 24, 0);
    m_card = new DeviceCardWidget(header);
    m_card->setFixedHeight(64);
    // The stretch gives the card all spare width, which pushes a console button added later to the
    // right end.
    m_pageHeader->addWidget(m_card, 1);
    lay->addWidget(header);

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("widget"));
    auto *areaLay = new QHBoxLayout(area);
    areaLay->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(area);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    areaLay->addWidget(m_pages);
    lay->addWidget(area, 1);
}

bool EditFrameStandIn::bindDevice(const QString &deviceId)
{
    QPointer<VXDeviceConnector> connector
        = VXLoginedDevicesManage::instance()->getConnector(deviceId);
    if (!connector)
        return false;
    // Reached only with a live connector: a failed bind leaves the earlier binding and the card
    // untouched.
    m_connector = connector;
    m_deviceId = connector->deviceId();
    m_card->setConnector(connector);
    return true;
}

ToolButtonEx *EditFrameStandIn::addToolBarButton(const char *name, const char *textKey,
    const char *icon, const char *checkedIcon, bool checkable)
{
    ToolButtonEx *b = VXUIHelper::createIconToolButton(
        QLatin1String(name), tr_(textKey), QLatin1String(icon), QLatin1String(checkedIcon));
    b->setParent(m_strip);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(b, &QAbstractButton::clicked, this, &EditFrameStandIn::OnToolBarBtnClicked);
    // A button that is not checkable stays out of the exclusive group, so clicking it does not
    // change which page button is checked.
    if (checkable) {
        b->setCheckable(true);
        m_group->addButton(b);
    }
    m_stripLayout->addWidget(b);
    return b;
}

void EditFrameStandIn::addToolBarStretch()
{
    m_stripLayout->addStretch(1);
}

QMenu *EditFrameStandIn::addToolsMenu(ToolButtonEx *button)
{
    // QToolButton::setMenu() does not take ownership, so the button is made the parent and deletes
    // the menu with itself.
    auto *menu = new QMenu(button);
    menu->setStyleSheet(QStringLiteral("font-size:14px;"));
    QAction *compare = menu->addAction(tr_("#IDS_CompareConfig"));
    compare->setObjectName(QStringLiteral("menu_compare"));
    connect(compare, &QAction::triggered, this, &EditFrameStandIn::OnMenuActionTriggered_Compare);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    return menu;
}

// The returned index is the one showPage() takes. The first page added to the empty stack becomes
// the current one without a call to showPage().
int EditFrameStandIn::addPlaceholderPage(const char *titleKey)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("pagePlaceholder"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(48, 36, 48, 36);
    v->setSpacing(12);
    auto *title = new QLabel(tr_(titleKey), page);
    title->setObjectName(QStringLiteral("labPageTitle"));
    auto *text = new QLabel(tr_("#IDS_EditFrameNotThere"), page);
    text->setObjectName(QStringLiteral("labPageText"));
    text->setWordWrap(true);
    v->addWidget(title);
    v->addWidget(text);
    v->addStretch();
    return m_pages->addWidget(page);
}

void EditFrameStandIn::addConsoleButton()
{
    auto *b = new QPushButton(tr_("#IDS_CmdInteraction"), this);
    b->setObjectName(QStringLiteral("Id_Btn_SendCmd"));
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, &EditFrameStandIn::OnToolBarBtnClicked);
    m_pageHeader->addWidget(b, 0, Qt::AlignVCenter);
}

// The search covers the whole frame and not just the strip, so it finds the console button in the
// header too; null when no button has the name.
QAbstractButton *EditFrameStandIn::toolBarButton(const QString &name) const
{
    return findChild<QAbstractButton *>(name);
}

int EditFrameStandIn::currentPage() const
{
    return m_pages->currentIndex();
}

bool EditFrameStandIn::showPage(int index)
{
    // With three pages the indexes 0 to 2 pass, and those only while the device is bound.
    if (!m_connector || index < 0 || index >= m_pages->count())
        return false;
    m_pages->setCurrentIndex(index);
    return true;
}

bool EditFrameStandIn::canLeave()
{
    // Taking the focus first makes an editor that still holds it see its focus-out, so that an
    // edit committed at that moment comes before the restore and is taken back with the others.
    setFocus(Qt::OtherFocusReason);
    if (m_connector && m_connector->command())
        m_connector->command()->restoreChangedCmds(nullptr, true);
    return true;
}

void EditFrameStandIn::OnToolBarBtnClicked()
{
    // The sender is known only during a signal; a direct call of this slot does nothing.
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (!button)
        return;
    const QString name = button->objectName();
    // The way back stays open even when the device is gone (or, for statistics, never bound).
    if (name == QLatin1String("Id_Btn_MainPage"))
        goMainPage();
    else if (!m_connector)
        return;
    else if (name == QLatin1String("Id_Btn_SendCmd"))
        openCommandConsole(m_deviceId, this);
    else
        onToolBarButton(name);
}

void EditFrameStandIn::OnMenuActionTriggered_Compare()
{
    if (m_connector)
        openCompareDialog(m_connector->command(), this);
}

void EditFrameStandIn::goMainPage()
{
    // canLeave() is virtual, so a derived frame can refuse here and stay on screen.
    if (!canLeave())
        return;
    // The argument selects the page hook close(const QVariant &) and not QWidget::close(). It runs
    // before the home page is shown.
    close(QVariant());
    if (VXHostWindow *w = VXHostWindow::current())
        w->showHomePage();
}
