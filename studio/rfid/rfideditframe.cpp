#include "rfideditframe.h"

#include "devicepaneldialogs.h"
#include "dosavechangedcmds.h"
#include "editframeform.h"
#include "rfidlogging.h"
#include "rfidsettingswidget.h"
#include "toolbuttonex.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxeditframes.h"
#include "vxhostwindow.h"
#include "vxlogineddevicesmanage.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
using MenuEntry = EditFrameForm::MenuEntry;
} // namespace

RFIDEditFrame::RFIDEditFrame(QWidget *parent) : IPluginWidget(parent)
{
    m_context = new VXDeviceContext(VXDeviceContext::Editor::Rfid, this);
    m_context->setLocateSetting([this](const VXPageItem &item) { locatePageItem(item); });
    VXPageDeviceLink::handTo(this, m_context);
    buildForm();
    VXOpenFrames::opened(this);
    m_toolbarWidget = new QWidget;
    m_toolbarWidget->setObjectName(QStringLiteral("toolbarWidget"));
    auto *strip = new QHBoxLayout(m_toolbarWidget);
    strip->setContentsMargins(24, 0, 24, 0);
    strip->setSpacing(16);
    m_toolbarStack->addWidget(m_toolbarWidget);
}

RFIDEditFrame::~RFIDEditFrame()
{
    qCDebug(lcRfid) << "RFIDEditFrame::~RFIDEditFrame";
    VXOpenFrames::closed(this);
}

void registerRfidEditFrame() { VXEditFrames::registerFrame<RFIDEditFrame>({DeviceEditMode_Rfid}); }

void RFIDEditFrame::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RFIDEditFrame"));
    resize(1230, 694);
    const EditFrameForm form = EditFrameForm::build(this, "verticalLayout");
    m_toolbarStack = form.toolbarStack;
    m_pages = form.pages;
    setWindowTitle(tr_("Form"));
    m_toolbarStack->setCurrentIndex(-1);
}

bool RFIDEditFrame::init(const QString &device_id, const QVariant &param)
{
    m_connector = VXLoginedDevicesManage::instance()->getConnector(device_id);
    m_context->setConnector(m_connector);
    if (!m_connector)
        return false;
    rebuildToolBar();
    if (!m_settingsPage) {
        m_settingsPage = new RFIDSettingsWidget(this);
        m_pages->addWidget(m_settingsPage);
        m_pages->setCurrentWidget(m_settingsPage);
    }
    // Another reader than the page's: the page is built again for it (it would keep editing
    // the first one otherwise).
    if (m_settingsPage->connector() != m_connector) {
        m_settingsPage->init(m_connector, QVariant());
        m_settingsPage->enter(param);
    }
    return true;
}

void RFIDEditFrame::rebuildToolBar()
{
    auto *layout = static_cast<QHBoxLayout *>(m_toolbarWidget->layout());
    VXUIHelper::clearLayoutWidget(layout);
    while (QLayoutItem *rest = layout->takeAt(0))
        delete rest;
    delete m_toolbarWidget->findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    auto *group = new QButtonGroup(m_toolbarWidget);

    auto addButton = [&](const char *name, const char *textKey, const char *icon, const char *checkedIcon) {
        ToolButtonEx *b = VXUIHelper::createIconToolButton(QLatin1String(name), tr_(textKey), QLatin1String(icon),
                                                           QLatin1String(checkedIcon));
        b->setParent(m_toolbarWidget);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(b, &QAbstractButton::clicked, this, &RFIDEditFrame::OnToolBarBtnClicked);
        layout->addWidget(b);
        return b;
    };
    auto addMenu = [this](ToolButtonEx *button, const QList<MenuEntry> &entries) {
        EditFrameForm::setMenu(button, this, entries);
    };
    addButton("Id_Btn_MainPage", "#IDS_MainPage", ":/res/images/home.png", ":/res/images/home_checked.png");
    EditFrameForm::setSettingsMenu(
        addButton("Id_Btn_Settings", "#IDS_Settings", ":/res/images/settings.png", ":/res/images/settings_checked.png"));
    addMenu(addButton("Id_Btn_Tools", "#IDS_Tools", ":/res/images/tools.svg", ":/res/images/tools_checked.svg"),
            {{"#IDS_CompareConfig", "menu_compare", SLOT(OnMenuActionTriggered_Compare())}});
    ToolButtonEx *advanced = addButton("Id_Btn_AdvancedSettings", "#IDS_AdvancedSettings",
                                       ":/res/images/advancedsettings.svg", ":/res/images/advancedsettings_checked.svg");
    advanced->setCheckable(true);
    group->addButton(advanced);
    advanced->setChecked(true);
    layout->addStretch(1);
}

QAbstractButton *RFIDEditFrame::toolBarButton(const QString &name) const
{
    return m_toolbarWidget->findChild<QAbstractButton *>(name);
}

bool RFIDEditFrame::canLeave()
{
    setFocus(Qt::OtherFocusReason);
    if (!m_leaveGuard)
        return false;
    // A reader that went away has nothing left to save.
    if (!m_connector)
        return true;
    m_leaveGuard = false;
    const bool ok = DoSaveChangedCmds(m_connector, true, true);
    m_leaveGuard = true;
    return ok;
}

bool RFIDEditFrame::close(const QVariant &param)
{
    if (m_settingsPage)
        m_settingsPage->close(param);
    return true;
}

void RFIDEditFrame::locatePageItem(const VXPageItem &item)
{
    if (m_settingsPage)
        m_settingsPage->refreshPages(QVariant::fromValue(item));
}

QString RFIDEditFrame::selectedTagKey() const
{
    return m_settingsPage ? m_settingsPage->selectedTagKey() : QString();
}

void RFIDEditFrame::OnToolBarBtnClicked()
{
    auto *b = qobject_cast<QAbstractButton *>(sender());
    if (!b || b->objectName() != QLatin1String("Id_Btn_MainPage"))
        return;
    // The way home stays open after the reader went away.
    if (!canLeave())
        return;
    close(QVariant());
    VXAppVerbs::verbs().showHomePage();
}

void RFIDEditFrame::OnMenuActionTriggered_Compare()
{
    if (m_connector)
        openCompareDialog(m_connector->command(), nullptr);
}
