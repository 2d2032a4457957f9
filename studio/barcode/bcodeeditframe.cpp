/*
 * Joins one reader's connector to a toolbar and a stack of settings pages. Init looks the
 * connector up, rebuilds the toolbar to match what the reader supports and calls showPage, where
 * pages are created, connected, switched and bound to the device. The quick and advanced pages are
 * kept once made, while the configuration-library page is made anew for each showing. Signals from
 * the pages end in slots here, which update the library button and pass stream mode on to the
 * quick page. The way home asks canLeave first, which runs the save sequence, and then closes the
 * log and the pages.
 */
#include "bcodeeditframe.h"

#include "advancedsettingswidget.h"
#include "barcodelogging.h"
#include "bcodetoolhooks.h"
#include "configlibsettingswidget.h"
#include "devicepaneldialogs.h"
#include "dosavechangedcmds.h"
#include "editframeform.h"
#include "popuphoverguard.h"
#include "quicksettingswidget.h"
#include "toolbuttonex.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicevalues.h"
#include "vxeditframes.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxlayoutcondition.h"
#include "vxlogineddevicesmanage.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"
#include "vxtrainingentry.h"
#include "vxuihelper.h"

#include <QButtonGroup>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
using MenuEntry = EditFrameForm::MenuEntry;
} // namespace

BCodeEditFrame::BCodeEditFrame(QWidget *parent)
    : IPluginWidget(parent)
{
    // Paired with VXOpenFrames::closed in the destructor.
    VXOpenFrames::opened(this);
    m_context = new VXDeviceContext(VXDeviceContext::Editor::Barcode, this);
    // Gives the context a way back into the frame: an item to be located through it ends in
    // locatePageItem, which picks the page.
    m_context->setLocateSetting([this](const VXPageItem &item) { locatePageItem(item); });
    VXPageDeviceLink::handTo(this, m_context);
    buildForm();
    m_strip = new QWidget;
    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(24, 0, 24, 0);
    strip->setSpacing(16);
    m_toolbarStack->setCurrentIndex(-1);
    m_toolbarStack->addWidget(m_strip);
}

BCodeEditFrame::~BCodeEditFrame()
{
    qCDebug(lcBarcode) << "BCodeEditFrame::~BCodeEditFrame";
    VXOpenFrames::closed(this);
    // m_logDlg is a guarded pointer, so a dialog already destroyed reads as null here and is not
    // deleted twice.
    if (m_logDlg)
        delete m_logDlg.data();
    // Lets go of the condition store that init filled with this reader's range tags.
    VXLayoutConditionStore::release();
}

// One frame class serves both edit modes; which page opens is decided by the param given to init.
void registerBarcodeEditFrame()
{
    VXEditFrames::registerFrame<BCodeEditFrame>(
        { DeviceEditMode_QuickSettings, DeviceEditMode_AdvancedSettings });
}

void BCodeEditFrame::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BCodeEditFrame"));
    resize(1673, 672);
    setWindowTitle(QStringLiteral("Form"));
    const EditFrameForm form = EditFrameForm::build(this, "verticalLayout_4");
    m_toolbarStack = form.toolbarStack;
    m_pages = form.pages;
}

// The order matters: the connector is stored before rebuildToolBar and showPage, since both work
// from m_connector, and showPage refuses to run without it.
bool BCodeEditFrame::init(const QString &device_id, const QVariant &param)
{
    QPointer<VXDeviceConnector> connector = VXLoginedDevicesManage::instance()->getConnector(device_id);
    if (!connector)
        return false;
    m_connector = connector;
    m_context->setConnector(connector);
    m_deviceId = connector->deviceId();
    // Init may run again for the same connector. Without the unique connection each rerun would
    // add one more toast per reread.
    connect(connector.data(), &VXDeviceConnector::settingsReread, this, &BCodeEditFrame::OnSettingsReread,
            Qt::UniqueConnection);
    // The tool hooks are optional and are tested before each call.
    if (bcodeToolHooks().connectLog)
        bcodeToolHooks().connectLog(m_deviceId);
    rebuildToolBar();
    const int index = param.isValid() ? param.toInt() : 0;
    // Done before showPage builds pages, so the store already holds this reader's range tags by
    // then.
    if (VXDeviceCommand *command = connector->command())
        VXLayoutConditionStore::instance()->load(command->values().rangeTags());
    showPage(index);
    return true;
}

void BCodeEditFrame::OnSettingsReread(bool ok, const QStringList &dropped)
{
    if (!m_connector)
        return;
    // A product "R1" with device id "7" is named "R1 (7)" in the toast.
    const QString device = QStringLiteral("%1 (%2)").arg(m_connector->productName(), m_deviceId);
    QString text = tr_(ok ? "#IDS_Reconnected_Reread" : "#IDS_Reconnected_ReadFailed").replace(QStringLiteral("%1"), device);
    if (!dropped.isEmpty()) {
        // The toast is one line: a few names and how many more.
        QStringList named = dropped.mid(0, 3);
        if (dropped.size() > named.size())
            named.append(QStringLiteral("+%1").arg(dropped.size() - named.size()));
        text += QStringLiteral(". ") + tr_("#IDS_Reconnected_Dropped").replace(QStringLiteral("%1"), named.join(QStringLiteral(", ")));
    }
    qCDebug(lcBarcode) << "BCodeEditFrame::OnSettingsReread..." << ok << dropped;
    VXNotifier::toast(text, 6000, 12);
}

// Without a connector or command this gives the disabled text.
QString BCodeEditFrame::configLibEnableText() const
{
    VXDeviceCommand *command = m_connector ? m_connector->command().data() : nullptr;
    return tr_(command && command->journal().hasEnabledConfigLib() ? "#IDS_ConfigLib_Enable"
                                                                   : "#IDS_ConfigLib_Disable");
}

// The button is of use when there is a choice of libraries and the reader is not in stream mode.
// One library hides it, two show it, and two in stream mode hide it again. With no button or no
// command nothing is touched.
void BCodeEditFrame::updateConfigLibButtonVisibility(bool streamMode)
{
    VXDeviceCommand *command = m_connector ? m_connector->command().data() : nullptr;
    if (!m_configLibButton || !command)
        return;
    m_configLibButton->setVisible(command->journal().configLibCount() >= 2 && !streamMode);
}

// Runs at each init, since the sync entry and the library button depend on the connected reader.
// The strip itself is kept; its buttons and button group are replaced.
void BCodeEditFrame::rebuildToolBar()
{
    auto *layout = static_cast<QHBoxLayout *>(m_strip->layout());
    VXUIHelper::clearLayoutWidget(layout);
    // takeAt hands the item to the caller, so it has to be deleted here.
    while (QLayoutItem *rest = layout->takeAt(0)) // the old stretch
        delete rest;
    // The group is a child of the strip and not part of the layout, so clearing the layout leaves
    // it behind. Without this line a group would be added at each rebuild.
    delete m_strip->findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    // The old button went with the layout's widgets. The pointer stays null if this reader gets no
    // library button, and the slots that use it test for that.
    m_configLibButton = nullptr;
    auto *group = new QButtonGroup(m_strip);
    // Checkable buttons join this group, so checking one page button unchecks the others. Home,
    // settings and tools open no page of the stack and stay outside it.
    group->setExclusive(true);

    // A null textKey means the text is taken as given. The library button uses this, because its
    // caption depends on whether a library is enabled.
    auto addButton = [&](const char *name, const char *textKey, const QString &text, const char *icon,
                         const char *checkedIcon, bool checkable) {
        ToolButtonEx *b = VXUIHelper::createIconToolButton(QLatin1String(name), textKey ? tr_(textKey) : text,
                                                           QLatin1String(icon), QLatin1String(checkedIcon));
        b->setParent(m_strip);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(b, &QAbstractButton::clicked, this, &BCodeEditFrame::OnToolBarBtnClicked);
        if (checkable) {
            b->setCheckable(true);
            group->addButton(b);
        }
        layout->addWidget(b);
        return b;
    };
    auto addMenu = [this](ToolButtonEx *button, const QList<MenuEntry> &entries) {
        EditFrameForm::setMenu(button, this, entries);
    };

    VXDeviceCommand *command = m_connector ? m_connector->command().data() : nullptr;
    addButton("Id_Btn_MainPage", "#IDS_MainPage", QString(), ":/res/images/home.png",
              ":/res/images/home_checked.png", false);
    EditFrameForm::setSettingsMenu(addButton("Id_Btn_Settings", "#IDS_Settings", QString(), ":/res/images/settings.png",
                                             ":/res/images/settings_checked.png", false));
    QList<MenuEntry> tools{
        {"#ID_TOOL_QUICK1", "menu_pActQuickSelectiontool", SLOT(OnMenuActionTriggered_QuickSelectiontool())},
        {"#IDS_SettingCode", "menu_barcode", SLOT(OnMenuActionTriggered_Barcode())},
        {"#IDS_CompareConfig", "menu_compare", SLOT(OnMenuActionTriggered_Compare())},
        {"#IDS_ModelTraining", "menu_training", SLOT(OnMenuActionTriggered_Training())}};
    // Data sync is offered to readers that know the WLSBAT command.
    if (command && command->values().isCmdSupported(QStringLiteral("WLSBAT")))
        tools.append({"#ID_SYNC1", "menu_sync", SLOT(OnMenuActionTriggered_Sync())});
    addMenu(addButton("Id_Btn_Tools", "#IDS_Tools", QString(), ":/res/images/tools.svg",
                      ":/res/images/tools_checked.svg", false),
            tools);
    if (command && command->capabilities().isSupportMPCADD()) {
        m_configLibButton = addButton("Id_Btn_ConfigLibSettings", nullptr, configLibEnableText(),
                                      ":/res/images/configlibsettings.svg",
                                      ":/res/images/configlibsettings_checked.svg", true);
        m_configLibButton->setMinimumWidth(140);
        // Sets the first state from the present flow mode; later changes arrive through
        // OnSlotConfigLibStreamMode.
        updateConfigLibButtonVisibility(command->edits().isFlowMode());
    }
    addButton("Id_Btn_QuickSettings", "#IDS_QuickSettings", QString(), ":/res/images/quicksettings.svg",
              ":/res/images/quicksettings_checked.svg", true);
    addButton("Id_Btn_AdvancedSettings", "#IDS_AdvancedSettings", QString(), ":/res/images/advancedsettings.svg",
              ":/res/images/advancedsettings_checked.svg", true);
    // Takes the spare width, which keeps the buttons together at the left.
    layout->addStretch(1);
}

QAbstractButton *BCodeEditFrame::toolBarButton(const QString &name) const
{
    return findChild<QAbstractButton *>(name);
}

int BCodeEditFrame::currentPage() const
{
    QWidget *w = m_pages->currentWidget();
    if (!w)
        return -1;
    if (w == m_quick)
        return 0;
    if (w == m_advanced)
        return 1;
    // The library page has no member pointing to it, so it is recognised by its type.
    return qobject_cast<ConfigLibSettingsWidget *>(w) ? 2 : -1;
}

void BCodeEditFrame::setToolBarEnabled(bool enabled) { m_strip->setEnabled(enabled); }

// Switches pages in a fixed order: mark the button, drop an old library page, make or reuse the
// wanted page, leave the previous one, then show, bind and enter the new one. False means no
// connector or an unknown index.
bool BCodeEditFrame::showPage(int index)
{
    if (!m_connector)
        return false;
    if (index == 0 || index == 1) {
        const QString name = index == 0 ? QStringLiteral("Id_Btn_QuickSettings") : QStringLiteral("Id_Btn_AdvancedSettings");
        // setChecked does not emit clicked, so marking the button here does not run
        // OnToolBarBtnClicked and come back into showPage.
        if (auto *b = m_strip->findChild<QAbstractButton *>(name))
            b->setChecked(true);
    }
    auto *previous = qobject_cast<IPluginWidget *>(m_pages->currentWidget());
    // A configuration-library page is never kept.
    for (int i = m_pages->count() - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to visit valid when removeWidget shortens
        // the stack.
        auto *page = qobject_cast<IPluginWidget *>(m_pages->widget(i));
        if (page && page != m_quick && page != m_advanced) {
            m_pages->removeWidget(page);
            // This may run inside a signal of that very page: its stream-mode signal leads through
            // OnSlotConfigLibStreamMode to showPage(0). Deleting it at once would destroy the
            // sender while it is still emitting.
            page->deleteLater();
            // A page on its way out gets no leave call below.
            if (page == previous)
                previous = nullptr;
        }
    }
    IPluginWidget *page = nullptr;
    switch (index) {
    case 0:
        if (!m_quick) {
            // Made and connected once. Connecting at each showing would run the slots several
            // times for one signal.
            m_quick = new QuickSettingsWidget(this);
            m_pages->addWidget(m_quick);
            connect(m_quick, &QuickSettingsWidget::OnSignalConfigLibEnable, this, &BCodeEditFrame::OnSlotConfigLibEnable);
            connect(m_quick, &QuickSettingsWidget::OnSignalConfigLibStreamMode, this,
                    &BCodeEditFrame::OnSlotConfigLibStreamMode);
            connect(m_quick, &QuickSettingsWidget::OnSignalBtnDeviceLogClick, this,
                    &BCodeEditFrame::OnSignalBtnDeviceLogClicked);
            connect(this, &BCodeEditFrame::OnSignalConfigLibStreamMode, m_quick,
                    &QuickSettingsWidget::OnSlotConfigLibStreamMode);
        }
        page = m_quick;
        break;
    case 1:
        if (!m_advanced) {
            m_advanced = new AdvancedSettingsWidget(this);
            m_pages->addWidget(m_advanced);
            connect(m_advanced, &AdvancedSettingsWidget::OnSignalConfigLibStreamMode, this,
                    &BCodeEditFrame::OnSlotConfigLibStreamMode);
            connect(m_advanced, &AdvancedSettingsWidget::OnSignalBtnDeviceLogClick, this,
                    &BCodeEditFrame::OnSignalBtnDeviceLogClicked);
        }
        page = m_advanced;
        break;
    case 2: {
        auto *libs = new ConfigLibSettingsWidget(this);
        connect(libs, &ConfigLibSettingsWidget::OnSignalConfigLibEnable, this, &BCodeEditFrame::OnSlotConfigLibEnable);
        connect(libs, &ConfigLibSettingsWidget::OnSignalConfigLibNameChange, this,
                &BCodeEditFrame::OnSlotConfigLibNameChange);
        connect(libs, &ConfigLibSettingsWidget::OnSignalBtnDeviceLogClick, this,
                &BCodeEditFrame::OnSignalBtnDeviceLogClicked);
        connect(libs, &ConfigLibSettingsWidget::OnSignalConfigLibStreamMode, this,
                &BCodeEditFrame::OnSlotConfigLibStreamMode);
        // The library page gets the command's changes directly. Qt drops the connection when the
        // page is destroyed, so nothing has to be undone when it is replaced.
        if (VXDeviceCommand *command = m_connector->command())
            connect(command, &VXDeviceCommand::cmdChanged, libs, &ConfigLibSettingsWidget::OnCmdChanged);
        m_pages->addWidget(libs);
        page = libs;
        break;
    }
    default:
        return false;
    }
    // Showing the current page again does not leave it, but init and enter still run on it.
    if (previous && previous != page)
        previous->leave(QVariant());
    m_pages->setCurrentWidget(page);
    page->init(m_connector, QVariant());
    page->enter(QVariant());
    return true;
}

// Page kind 1 belongs to the advanced page, any other kind to the quick one. showPage comes first
// because it creates the page on first use; without a connector it creates nothing, hence the
// tests.
void BCodeEditFrame::locatePageItem(const VXPageItem &item)
{
    const QVariant value = QVariant::fromValue(item);
    if (item.pageKind == 1) {
        showPage(1);
        if (m_advanced)
            m_advanced->refreshPages(value);
    } else {
        showPage(0);
        if (m_quick)
            m_quick->refreshPages(value);
    }
}

bool BCodeEditFrame::canLeave()
{
    // Takes the focus away from the control being edited, so an editor that commits its text on
    // losing focus does so before the pending changes are gathered.
    setFocus(Qt::OtherFocusReason);
    if (!m_saveAllowed)
        return false;
    // A device that went away has nothing left to save: the frame and the studio may go.
    if (!m_connector)
        return true;
    // Cleared while the save sequence runs: a second request to leave that arrives meanwhile gets
    // false instead of starting another sequence.
    m_saveAllowed = false;
    const bool ok = DoSaveChangedCmds(m_connector, true, true);
    m_saveAllowed = true;
    return ok;
}

bool BCodeEditFrame::canClose()
{
    const bool ok = canLeave();
    // The connector is tested again because the device may have gone during the save sequence;
    // then there is no thread to restart.
    if (!ok && m_connector) {
        if (QPointer<VXDeviceCommand> command = m_connector->command())
            command->initializeThread(command->isVision());
    }
    return ok;
}

bool BCodeEditFrame::isBusy() { return m_quick && m_quick->isBusy(); }

// With no quick page made there is nothing to stop, which counts as success.
bool BCodeEditFrame::stopBusy() { return m_quick ? m_quick->stopBusy() : true; }

// Both kept pages are told, whether shown or not, since either may hold work begun earlier. The
// result does not depend on them.
bool BCodeEditFrame::close(const QVariant &param)
{
    if (m_quick)
        m_quick->close(param);
    if (m_advanced)
        m_advanced->leave(param);
    return true;
}

void BCodeEditFrame::OnToolBarBtnClicked()
{
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (!button)
        return;
    const QString name = button->objectName();
    // The way home stays open after the device went away.
    if (!m_connector && name != QLatin1String("Id_Btn_MainPage"))
        return;
    if (name == QLatin1String("Id_Btn_MainPage")) {
        // Asked before anything is closed: if the user cancels the save, the log dialog, the log
        // channel and the pages stay as they were.
        if (!canLeave())
            return;
        if (m_logDlg)
            m_logDlg->close();
        const BCodeToolHooks &tools = bcodeToolHooks();
        // Both hooks have to be set before they are called, and the channel is closed only if it
        // is connected.
        if (tools.isLogConnected && tools.disconnectLog && tools.isLogConnected(m_deviceId))
            tools.disconnectLog(m_deviceId);
        close(QVariant());
        VXAppVerbs::verbs().showHomePage();
    } else if (name == QLatin1String("Id_Btn_QuickSettings")) {
        showPage(0);
    } else if (name == QLatin1String("Id_Btn_AdvancedSettings")) {
        showPage(1);
    } else if (name == QLatin1String("Id_Btn_ConfigLibSettings")) {
        showPage(2);
    }
}

void BCodeEditFrame::OnMenuActionTriggered_QuickSelectiontool()
{
    if (bcodeToolHooks().showReaderSelection)
        bcodeToolHooks().showReaderSelection();
}

void BCodeEditFrame::OnMenuActionTriggered_Barcode()
{
    openSettingCodes(m_connector ? m_connector->command().data() : nullptr,
                     m_connector ? m_connector->productName() : QString());
}

void BCodeEditFrame::OnMenuActionTriggered_Compare()
{
    if (m_connector)
        openCompareDialog(m_connector->command(), nullptr);
}

void BCodeEditFrame::OnMenuActionTriggered_Training()
{
    VXTrainingEntry::open(m_connector.data());
}

void BCodeEditFrame::OnMenuActionTriggered_Sync()
{
    if (bcodeToolHooks().showDataSync)
        bcodeToolHooks().showDataSync(m_context);
}

// An answer of "0|2-4" offers the levels 0, 2, 3 and 4.
QStringList BCodeEditFrame::debugLevelOptions(const QString &answer)
{
    // The capped expansion over the whole answer: more levels than the cap (in one range or
    // in all together) give none, with one log line.
    QStringList levels;
    if (!parseRangeList(answer.trimmed(), &levels))
        return {};
    return levels;
}

void BCodeEditFrame::OnSignalBtnDeviceLogClicked()
{
    // One log dialog at a time. The guarded pointer goes back to null when the dialog is
    // destroyed, and the next click may open a new one.
    if (m_logDlg || !m_connector || !bcodeToolHooks().showDeviceLog)
        return;
    VXDeviceCommand *command = m_connector->command();
    m_logDlg = bcodeToolHooks().showDeviceLog(m_deviceId,
        debugLevelOptions(command
                ? command->values().getOriginalValueString(QStringLiteral("DBGLVL"))
                : QString()));
}

void BCodeEditFrame::OnSlotConfigLibEnable()
{
    if (m_configLibButton)
        m_configLibButton->setText(configLibEnableText());
}

void BCodeEditFrame::OnSlotConfigLibNameChange(int nConfigLibID, QString strLibName)
{
    // The quick page is told only if it exists already.
    if (m_quick)
        m_quick->setConfigLibName(nConfigLibID, strLibName);
}

// The quick and advanced pages may switch stream mode on and stay in view. When the signal comes
// from the library page, or the slot is called directly, the frame goes to the quick page, because
// the button leading to the libraries has just been hidden. Switching stream mode off leaves the
// page as it is.
void BCodeEditFrame::OnSlotConfigLibStreamMode(bool bVisible)
{
    if (!m_configLibButton || !m_connector || !m_connector->command())
        return;
    updateConfigLibButtonVisibility(bVisible);
    emit OnSignalConfigLibStreamMode(bVisible);
    QObject *from = sender();
    if (bVisible && (!from || (from != m_quick && from != m_advanced)))
        showPage(0);
}
