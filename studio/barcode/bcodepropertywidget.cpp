/*
 * Keeps pages of settings and a reader's command object in step, in both directions. The initPages
 * overloads bind the command, load a page set, prune it where needed and pass it to buildPages. An
 * edit in a control goes through the property slots to sendChangedCmd, which wraps it in a
 * SentEdit whose callbacks send it, judge the answer and report the outcome. Changes from the
 * device come in through OnCmdChanged and applyValues, which update the controls and then rebuild
 * the pages whose triggers name a changed command. The two derived widgets differ in how they
 * follow changes to the configuration libraries.
 */
#include "bcodepropertywidget.h"

#include "barcodelogging.h"
#include "codesettingwidget.h"
#include "configlib.h"
#include "dosavechangedcmds.h"
#include "vxcommoncontrols.h"
#include "vxcontrolbase.h"
#include "vxdataformat.h"
#include "vxdatastreamparser.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxsavesequence.h"
#include "vxtr.h"
#include "vxtriggervisibility.h"
#include "wmessagebox.h"

#include <QDebug>
#include <QSet>
#include <QVBoxLayout>

using VXText::tr_;

namespace {

// An item with one of these ids is not a single setting but a panel to be filled with a list of
// symbologies. The id without ".xml" is the family name given to that list.
const QStringList kSymbologyPanels{QStringLiteral("1D.xml"), QStringLiteral("2D.xml"), QStringLiteral("OCR.xml"),
                                   QStringLiteral("Postal.xml")};
const QString kGlobalPage = QStringLiteral("Page Global Settings");
const QString kExposurePage = QStringLiteral("Page Exposure Settings");

// Values arrive as bytes from the reader and as strings from controls. Through this the bytes "12"
// and the string "12" compare as equal and read the same in toasts.
QString textOf(const QVariant &v)
{
    return v.type() == QVariant::ByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

} // namespace

BCodePropertyWidget::BCodePropertyWidget(QWidget *parent)
    : VXPropertyWidget(parent)
{
    setChangedTips(true);
    setStyleSheet(QStringLiteral(".QWidget{background-color:rgb(240, 240, 240); border-radius:3px;}"));
    // The widget listens to its own one-argument signal, which reports an edit in a control. The
    // accepted callback in changedEdit emits the two-argument overload, so an accepted edit is not
    // sent a second time.
    connect(this, qOverload<QString>(&VXPropertyWidget::valueChanged), this,
            &BCodePropertyWidget::OnPropertyValueChanged);
    connect(this, &VXPropertyWidget::customChanged, this, &BCodePropertyWidget::OnPropertyCustomChanged);
}

BCodePropertyWidget::~BCodePropertyWidget()
{
    qCDebug(lcBarcode) << "BCodePropertyWidget::~BCodePropertyWidget";
}

bool BCodePropertyWidget::isSymbologyPanelId(const QString &id) { return kSymbologyPanels.contains(id); }

// ---- building ----------------------------------------------------------------------------

bool BCodePropertyWidget::bindCommand(QPointer<VXDeviceCommand> command)
{
    if (!command)
        return false;
    // Connections are made when the command changes, so running initPages again on the same reader
    // does not double them. The links to the former command are cut first; otherwise its pushes
    // would still write into these pages.
    if (command != m_command) {
        if (m_command)
            disconnect(m_command.data(), nullptr, this, nullptr);
        m_command = command;
        VXDeviceCommand *c = command.data();
        connect(c, &VXDeviceCommand::cmdChanged, this, &BCodePropertyWidget::OnCmdChanged);
        connect(c, &VXDeviceCommand::cmdValueChanged, this, &BCodePropertyWidget::OnCmdValueChanged);
        connect(c, &VXDeviceCommand::roiAreaAttributeChanged, this, &BCodePropertyWidget::roiAreaAttributeChanged);
        connect(c, &VXDeviceCommand::cmdValueChanged_ImportReboot, this,
                &BCodePropertyWidget::OnCmdValueChanged_ImportReboot);
    }
    return true;
}

bool BCodePropertyWidget::failInit()
{
    // Old tabs left on screen would edit a set (or library) that is no longer bound.
    removeAll();
    return false;
}

// Loads the set itself and passes it on. The second bindCommand in the other overload finds the
// same command and changes nothing.
bool BCodePropertyWidget::initPages(QPointer<VXDeviceCommand> command, const QString &pageFile)
{
    if (!bindCommand(command))
        return false;
    VXPropertyValue values;
    _tagVXPropertyInfo *info
        = m_command->pages().loadBarcodePages(pageFile, &values, QString(), nullptr);
    return initPages(command, pageFile, info, values);
}

// Takes over the set in bound, whether it was loaded just now or earlier as a probe, so on a
// failed bind it is deleted here. A null set counts as a failed load and clears the pages.
bool BCodePropertyWidget::initPages(QPointer<VXDeviceCommand> command, const QString &pageFile,
                                    _tagVXPropertyInfo *bound, const VXPropertyValue &values)
{
    if (!bindCommand(command)) {
        delete bound;
        return false;
    }
    if (!bound)
        return failInit();
    // The global page comes with or without its extension, and both forms are pruned. Other page
    // files are shown as they were loaded.
    if (pageFile == kGlobalPage || pageFile == kGlobalPage + QStringLiteral(".xml"))
        prunePages(bound);
    return buildPages(bound, values);
}

bool BCodePropertyWidget::initPages(QPointer<VXDeviceCommand> command, const QString &pageFile,
                                    const QString &pageFilter, ConfigLib *lib)
{
    if (!bindCommand(command))
        return false;
    // Stored before the pages are built, because attachCodeList gives m_configLib to the symbology
    // lists it makes.
    m_configLib = lib;
    VXPropertyValue values;
    _tagVXPropertyInfo *info
        = m_command->pages().loadBarcodePages(pageFile, &values, pageFilter, lib);
    if (!info)
        return failInit();
    return buildPages(info, values);
}

// Shows the exposure page for one configuration library. The set is fitted to whether that library
// was found: without it the symbology groups are hidden, with it the items the reader does not
// support are removed.
bool BCodePropertyWidget::initPages(QPointer<VXDeviceCommand> command, int configLibId)
{
    if (!bindCommand(command))
        return false;
    // The id is kept beside the pointer because the library objects may be recreated;
    // ConfigLibPropertyWidget::configLibsChanged uses it to find the new one.
    m_configLibId = configLibId;
    m_configLib = m_command->journal().configLib(configLibId);
    if (m_configLib) {
        if (auto *self = qobject_cast<ConfigLibPropertyWidget *>(this)) {
            // The widget connects to all the libraries and slot_ConfigChanged picks out the
            // changes of the shown one. The unique connection matters because this method runs
            // again at each library reload.
            for (ConfigLib *lib : m_command->journal().configLibs())
                connect(lib, &ConfigLib::configChanged, self, &ConfigLibPropertyWidget::slot_ConfigChanged,
                        Qt::UniqueConnection);
        }
    }
    VXPropertyValue values;
    _tagVXPropertyInfo *info
        = m_command->pages().loadBarcodePages(kExposurePage, &values, QString(), m_configLib);
    if (!info)
        return failInit();
    // The groups are hidden and not deleted, so the set itself stays whole.
    if (!m_configLib) {
        for (const QString &family : {QStringLiteral("1D"), QStringLiteral("2D"), QStringLiteral("OCR"),
                                      QStringLiteral("Postal")})
            if (_tagVXPropertyGroup *group = info->findGroup(family))
                group->visible = false;
    } else {
        prunePages(info);
    }
    return buildPages(info, values);
}

// Works on a set that is not yet shown: the items are deleted, so no control may have been made
// from them. Hence both callers prune before buildPages.
void BCodePropertyWidget::prunePages(_tagVXPropertyInfo *info)
{
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
            // The 1D and 2D groups are kept whole, without asking about their items.
            if (group->id == QLatin1String("1D") || group->id == QLatin1String("2D"))
                continue;
            QVector<_tagVXPropertyItem *> kept;
            // Postal and OCR stand or fall as a family: if the reader supports something in the
            // family the whole group stays, otherwise it is emptied. In other groups each item is
            // judged by its own command, so three items with one unsupported leave two.
            const bool family = group->id == QLatin1String("Postal") || group->id == QLatin1String("OCR");
            const bool familySupported = family && m_command->pages().hasSupportedItems(group->id);
            for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                const bool keep
                    = family ? familySupported : m_command->values().isCmdSupported(item->id);
                if (keep)
                    kept.append(item);
                else
                    delete item;
            }
            // Replaces the list that still holds pointers to the items deleted above.
            group->items = kept;
        }
    }
}

QList<CodeSettingWidget *> BCodePropertyWidget::codeLists() const
{
    // The lists made so far: a page built later makes its lists from the library then bound.
    QList<CodeSettingWidget *> lists;
    // A list destroyed with its page reads as null through the guarded pointer and is skipped.
    for (const QPointer<CodeSettingWidget> &list : m_codeLists)
        if (list)
            lists += list.data();
    return lists;
}

bool BCodePropertyWidget::buildPages(_tagVXPropertyInfo *info, const VXPropertyValue &values)
{
    if (!info)
        return false;
    setProperty(info, values);
    // At level 1 the focus position can be seen but not changed. Level 2 is handled in
    // sendChangedCmd.
    if (m_command && m_command->capabilities().incqfeLevel() == 1)
        if (VXControlBase *focus = findControl(QStringLiteral("FOCPOS")))
            focus->setEnabled(false);
    return true;
}

// The symbology lists are made with their page: made for every panel of the set at once,
// they would build every page the user has not opened.
void BCodePropertyWidget::onPageCreated(const QString &pageId)
{
    if (const _tagVXPropertyPage *page = findPage(pageId)) {
        for (const _tagVXPropertyGroup *group : page->groups)
            for (const _tagVXPropertyItem *item : group->items)
                if (isSymbologyPanelId(item->id))
                    attachCodeList(findControlByItem(item));
    }
    VXPropertyWidget::onPageCreated(pageId);
}

// Fills a panel with the symbology list of its family, or hides the panel with its heading when
// the list cannot be set up.
void BCodePropertyWidget::attachCodeList(VXControlBase *c)
{
    QWidget *panel = c ? c->widget() : nullptr;
    if (!panel || c->controlType() != QLatin1String("Panel") || panel->property("vxCodeListMade").toBool())
        return;
    // Once per panel: a page built again keeps the list (or the hidden panel) it has.
    panel->setProperty("vxCodeListMade", true);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const QVariant editable = c->attribute(QStringLiteral("Editable"));
    // The attribute has to be present and "0" to make the list read-only; without it the list can
    // be edited.
    const bool canEdit = !(editable.isValid() && editable.toString() == QLatin1String("0"));
    auto *list = new CodeSettingWidget(panel);
    QString family = c->id();
    // Drops the four characters of ".xml": "Postal.xml" becomes "Postal" and "1D.xml" becomes
    // "1D".
    family.chop(4);
    if (list->init(m_command, family, canEdit, m_configLib)) {
        layout->addWidget(list);
        // Removes the entries whose list is gone, so the container does not grow as pages come and
        // go.
        m_codeLists.removeAll(QPointer<CodeSettingWidget>());
        m_codeLists.append(list);
        return;
    }
    panel->hide();
    // The title row and the line belong to the host around the panel. Left visible, they would
    // head an empty space.
    if (QWidget *host = panel->parentWidget()) {
        const QVariant ctx = host->property("groupContextValue");
        if (ctx.canConvert<GroupContextValue>()) {
            const GroupContextValue v = ctx.value<GroupContextValue>();
            if (v.titleRow)
                v.titleRow->hide();
            if (v.line)
                v.line->hide();
        }
    }
    // Reached when init failed. The mark on the panel stays, so the panel remains hidden and no
    // new attempt is made for it.
    delete list;
}

bool BCodePropertyWidget::setConfigLib(int configLibId)
{
    if (!m_command)
        return false;
    // Lists already on screen are switched over below; those of pages built later take the library
    // from m_configLib when they are made.
    m_configLib = m_command->journal().configLib(configLibId);
    for (CodeSettingWidget *list : codeLists())
        list->setConfigLib(m_configLib);
    return true;
}

// Tells a set that holds ordinary settings from one made up of symbology panels. No set, or one
// without items, gives false.
bool BCodePropertyWidget::hasNonSymbologyItems() const
{
    const _tagVXPropertyInfo *info = pageSet();
    if (!info)
        return false;
    for (const _tagVXPropertyPage *page : info->pages)
        for (const _tagVXPropertyGroup *group : page->groups)
            for (const _tagVXPropertyItem *item : group->items)
                if (!isSymbologyPanelId(item->id))
                    return true;
    return false;
}

bool BCodePropertyWidget::hasControl(const QString &id) const { return findControl(id) != nullptr; }

// ---- device to page ----------------------------------------------------------------------

void BCodePropertyWidget::OnCmdChanged(QStringList cmds, bool bEmitValueChanged)
{
    _tagVXPropertyInfo *info = pageSet();
    if (!info || !m_command)
        return;
    qCDebug(lcBarcode) << "BCodePropertyWidget::OnCmdChanged"
                       << " cmds=" << cmds;
    for (const QString &cmd : qAsConst(cmds)) {
        // A change of the library set concerns whole pages and not one control, so it goes to the
        // derived widget.
        if (cmd == QLatin1String("MPCADD")) {
            configLibsChanged();
            // The rebuild may have replaced the set.
            info = pageSet();
            if (!info)
                return;
            continue;
        }
        // A command kept in the configuration libraries is left out here unless the reader
        // supports MPCQL0. applyValues has the same rule.
        if (m_command->capabilities().isCmdInConfigLib(cmd)
            && !m_command->capabilities().isSupportMPCQL0())
            continue;
        _tagVXPropertyItem *item = info->findPropertyInfo(cmd);
        VXControlBase *control = item ? findControlByItem(item) : nullptr;
        if (!control)
            continue;
        const QByteArray raw = m_command->values().getValue(cmd);
        // The set's item is written before the control is told to restore, so the set already
        // holds the reader's value by then.
        item->value = QString::fromUtf8(raw);
        control->restoreValue(bEmitValueChanged);
        qCDebug(lcBarcode) << "BCodePropertyWidget::OnCmdChanged..." << objectName() << cmd
                           << (control->isSecret() ? QByteArray("******") : raw);
    }
    // When the controls announce their changes, the dependent pages are not rebuilt from here.
    if (!bEmitValueChanged)
        refreshPages(cmds);
}

// Common part of the two value slots. Unlike OnCmdChanged it takes the values from the map instead
// of reading them from the command. After an import with reboot allEntries is true, and the map is
// applied as it stands: MPCADD gets no special handling and library commands are not filtered out.
void BCodePropertyWidget::applyValues(const QVariantMap &changed, bool blockSignals, bool allEntries,
                                      const char *logText)
{
    qCDebug(lcBarcode) << logText << objectName() << changed.keys();
    if (!pageSet())
        return;
    QStringList updated;
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        const QString &cmd = it.key();
        if (!allEntries) {
            if (cmd == QLatin1String("MPCADD")) {
                configLibsChanged();
                continue;
            }
            if (m_command && m_command->capabilities().isCmdInConfigLib(cmd)
                && !m_command->capabilities().isSupportMPCQL0())
                continue;
        }
        // Noted before the control is looked up: a command without a control here, or one being
        // typed over, may still decide whether other items are visible.
        updated.append(cmd);
        VXControlBase *control = findControl(cmd);
        // The answer to a value the user is typing over: the newer text stays.
        if (!control || control->isTyping())
            continue;
        if (blockSignals) {
            // Silences this one control for the length of one setValue, so that writing the
            // device's value is not taken for an edit by the user.
            VXNotifyBlocker block(control);
            control->setValue(it.value());
        } else {
            control->setValue(it.value());
        }
    }
    // Comes after the loop, so rebuilt pages see the whole batch of new values and not a
    // half-applied one.
    refreshPages(updated);
}

void BCodePropertyWidget::OnCmdValueChanged(QVariantMap changed_cmds, bool bBlockSignals)
{
    applyValues(changed_cmds, bBlockSignals, false, "BCodePropertyWidget::OnCmdValueChanged...");
}

void BCodePropertyWidget::OnCmdValueChanged_ImportReboot(QVariantMap changed_cmds, bool bBlockSignals)
{
    applyValues(changed_cmds, bBlockSignals, true, "BCodePropertyWidget::OnCmdValueChanged_ImportReboot...");
}

// Rebuilds the pages whose groups or items have a trigger linked to one of the ids. If A and B
// changed and only the first page links to A, that page is rebuilt and the others are left alone.
void BCodePropertyWidget::refreshPages(const QStringList &ids)
{
    _tagVXPropertyInfo *info = pageSet();
    if (ids.isEmpty() || !info)
        return;
    // A push may name hundreds of commands: walk each page's trigger links once and look
    // them up, rather than asking every page about every command.
    const QSet<QString> changed(ids.cbegin(), ids.cend());
    const auto linked = [&changed](const _tagVXPropertyTriggers &triggers) {
        for (auto it = triggers.linkSet.cbegin(); it != triggers.linkSet.cend(); ++it)
            if (changed.contains(it.key()))
                return true;
        return false;
    };
    // The ids are gathered first and the rebuilding is done afterwards, so no page changes while
    // the set is being walked.
    QStringList pageIds;
    for (const _tagVXPropertyPage *page : qAsConst(info->pages)) {
        bool hit = false;
        for (const _tagVXPropertyGroup *group : page->groups) {
            hit = linked(group->triggers);
            // The test on hit ends the walk at the first link found, since one is enough to
            // rebuild the page.
            for (int i = 0; !hit && i < group->items.size(); ++i)
                hit = linked(group->items.at(i)->triggers);
            if (hit)
                break;
        }
        if (hit)
            pageIds.append(page->id);
    }
    for (const QString &pageId : qAsConst(pageIds))
        rebuildPage(pageId);
    // The tabs are brought up to date once, after the last rebuild, and not at all when no page
    // was touched.
    if (!pageIds.isEmpty())
        updateTabs();
}

// Attribute changes move the limits of the controls that refer to the command; they are not values
// to show.
void BCodePropertyWidget::roiAreaAttributeChanged(QVariantMap changed_cmds)
{
    for (auto it = changed_cmds.constBegin(); it != changed_cmds.constEnd(); ++it)
        applyRefLimits(it.key(), it.value());
}

// The base does nothing here. The two derived widgets answer a changed library set in their own
// ways, one by reloading its lists in place and the other by building its pages anew.
void BCodePropertyWidget::configLibsChanged() {}

void CommandPropertyWidget::configLibsChanged()
{
    if (!m_command || !m_configLib)
        return;
    for (CodeSettingWidget *list : codeLists())
        list->reloadFromConfigLib();
}

void ConfigLibPropertyWidget::configLibsChanged()
{
    if (!m_command || !m_configLib)
        return;
    // The model recreates its library objects when it re-reads them: look the id up again.
    initPages(m_command, m_configLibId);
}

void ConfigLibPropertyWidget::slot_ConfigChanged(int id, QString cmd, QString value)
{
    // The signal is connected for all libraries, so the id decides. With library 2 shown, a change
    // in library 3 is ignored.
    if (!m_configLib || !m_command || m_command->journal().configLib(id) != m_configLib)
        return;
    setValue(cmd, value, true);
}

// ---- visibility and values ---------------------------------------------------------------

QVariant BCodePropertyWidget::value(const QString &id)
{
    if (m_command) {
        // A pending edit goes before what the base class knows. An empty answer counts as no edit
        // and falls through to the base.
        const QByteArray v = m_command->journal().getEditedValue(id);
        if (!v.isEmpty())
            return QVariant(v);
    }
    return VXPropertyWidget::value(id);
}

// The widget passes itself along with the command, so a condition can be checked against the
// values of this page as well as the device.
bool BCodePropertyWidget::isGroupVisible(const _tagVXPropertyGroup *group)
{
    return isVisibleOnDevicePage(group, m_command.data(), this);
}

bool BCodePropertyWidget::isItemVisible(const _tagVXPropertyItem *item)
{
    return isVisibleOnDevicePage(item, m_command.data(), this);
}

// ---- page to device ----------------------------------------------------------------------

QVariant BCodePropertyWidget::shownValue(VXControlBase *control, const QVariant &value)
{
    // A choice whose option has no caption of its own (a toggle the page gives no texts, a
    // choice of the reader's own values) reports an empty text: record the option's words
    // from the page or the reader instead, or nothing, never a blank that hides the value.
    const QVariant text = control->text();
    const QString raw = value.toString();
    // With an empty value there is no option to look for, so the control's text is returned even
    // if it is blank.
    if (!text.toString().isEmpty() || raw.isEmpty())
        return text;
    if (const _tagVXPropertyItem *item = control->item()) {
        // The page's own options stand before the reader's, so on a shared value the page's
        // wording wins. A toggle at "1" with no text of its own, whose option "1" is labelled
        // "On", is recorded as "On".
        QVariantList options = itemOfferedOptions(item, QStringList());
        options += readerLabelledOptions(item->limit);
        for (const QVariant &v : qAsConst(options)) {
            const VXFeatureInfo f = toFeatureInfo(v);
            if (f.value == raw && !f.text.toString().isEmpty())
                return tr_(f.text.toString());
        }
    }
    return QVariant();
}

// Fills in what does not depend on the edit. The value and the displayed text are left to the
// caller, because a typed value, a button and a cleared format set them differently.
ChangedCmdInfo BCodePropertyWidget::recordOf(VXControlBase *control) const
{
    ChangedCmdInfo info;
    info.cmd = control->id();
    info.name = control->item() ? control->item()->displayName : QString();
    const QVariant reboot = control->attribute(QStringLiteral("Reboot"));
    // Without a Reboot attribute the record carries 0.
    info.reboot = reboot.isValid() ? reboot.toInt() : 0;
    info.composed = control->composedValueCheck();
    return info;
}

QString BCodePropertyWidget::sendFlagOf(VXControlBase *control) const
{
    const QVariant flag = control->attribute(QStringLiteral("SendFlag"));
    return flag.isValid() ? flag.toString() : QString();
}

void BCodePropertyWidget::OnPropertyValueChanged(QString changedId)
{
    VXControlBase *control = findControl(changedId);
    if (!control)
        return;
    qCDebug(lcBarcode) << "BCodePropertyWidget::OnPropertyValueChanged";
    handlePropertyValueChanged(control);
}

void BCodePropertyWidget::OnPropertyCustomChanged(QString changedId, QString type, QVariant params)
{
    if (VXControlBase *control = findControl(changedId))
        handlePropertyCustomChanged(control, type, params);
}

void BCodePropertyWidget::handlePropertyValueChanged(VXControlBase *control)
{
    qCDebug(lcBarcode) << "BCodePropertyWidget::OnPropertyValueChanged..." << objectName()
                       << control->id();
    ChangedCmdInfo info = recordOf(control);
    info.value = control->value();
    // A secret is sent as it is but shown and listed masked.
    info.displayValue = control->isSecret() ? QVariant(control->maskedText()) : shownValue(control, info.value);
    const QString flag = sendFlagOf(control);
    qCDebug(lcBarcode) << "BCodePropertyWidget::handlePropertyValueChanged";
    sendChangedCmd(info, flag);
}

// A button press takes one of two ways. With "sync" equal to "0" it becomes a background job with
// a waiting box and is not recorded as a change; otherwise its id and text become the value of an
// ordinary edit that goes through sendChangedCmd.
void BCodePropertyWidget::handlePropertyCustomChanged(VXControlBase *control, QString type, QVariant params)
{
    qCDebug(lcBarcode) << "BCodePropertyWidget::OnPropertyCustomChanged..." << objectName()
                       << control->id() << type
                       << (control->isSecret() ? QVariant(QStringLiteral("******")) : params);
    ChangedCmdInfo info = recordOf(control);
    if (type == QLatin1String("ButtonClicked")) {
        const QVariantMap map = params.toMap();
        if (map.contains(QStringLiteral("sync")) && map.value(QStringLiteral("sync")).toString() == QLatin1String("0")) {
            // Builds the text that runActionJob splits again after seven characters. Command
            // "DFMCAL" with id "3" gives "@DFMCAL3", which is sent as "@DFMCAL" with the payload
            // "3". The split relies on six-letter commands.
            m_pendingActionCmd = QStringLiteral("@") + info.cmd;
            if (map.contains(QStringLiteral("id")))
                m_pendingActionCmd += map.value(QStringLiteral("id")).toString();
            if (!m_command)
                return;
            if (map.contains(QStringLiteral("text")))
                info.displayValue = map.value(QStringLiteral("text"));
            // The job and its completion capture these strings and not the widget, so the page may
            // be closed while the job is still running.
            const QString action = m_pendingActionCmd;
            // Both wordings are prepared now, while the record is at hand. The completion picks
            // one by whether the reader answered.
            const QString fail = failText(info, true);
            const QString silent = failText(info, false);
            VXNotifier::showWaitting(QString(), QString());
            m_command->queue().processAsync(
                [action](VXDeviceCommandPtr cmd) { return BCodePropertyWidget::runActionJob(cmd, action); },
                [fail, silent](VXDeviceCommandPtr cmd, VXJobResult result) {
                    BCodePropertyWidget::onActionJobDone(
                        cmd, result, result.value(QStringLiteral("answered")) == "0" ? silent : fail);
                });
            return;
        }
        if (map.contains(QStringLiteral("id")))
            info.value = map.value(QStringLiteral("id"));
        if (map.contains(QStringLiteral("text")))
            info.displayValue = map.value(QStringLiteral("text"));
    }
    const QString flag = sendFlagOf(control);
    qCDebug(lcBarcode) << "BCodePropertyWidget::handlePropertyCustomChanged";
    sendChangedCmd(info, flag);
}

VXJobResult BCodePropertyWidget::runActionJob(VXDeviceCommandPtr command, const QString &action)
{
    // Starts as a failure, so an early return needs no further entry. An acknowledgement turns
    // "result" into "1"; otherwise an error code sets "answered" to "0", and without one the
    // reader did answer and refused.
    VXJobResult result{{QStringLiteral("result"), QByteArray("0")}};
    if (!command)
        return result;
    // The answer is looked up by "@" and the command; the id after it travels as payload.
    QByteArray reply;
    int error = 0;
    if (command->queue().sendCommand(
            DataProtocolShort, action.left(7), reply, action.mid(7).toUtf8(), &error, 60000)
        == DataResultAck)
        result[QStringLiteral("result")] = "1";
    else if (error != 0)
        result[QStringLiteral("answered")] = "0";
    return result;
}

void BCodePropertyWidget::onActionJobDone(VXDeviceCommandPtr command, const VXJobResult &result,
                                          const QString &failText)
{
    Q_UNUSED(command)
    VXNotifier::closeWaitting();
    // A refused action is told; a done one needs no word.
    if (result.value(QStringLiteral("result")) != "1")
        VXNotifier::toast(failText, 3000, 12);
}

// Sends one edit or action. False means it did not go out: the pending changes were not settled,
// the command went away, the user declined, or the edit was refused before sending. True means it
// was handed over, with the answer still to come through the callbacks, or that there was no
// command at all.
bool BCodePropertyWidget::sendChangedCmd(const ChangedCmdInfo &info, const QString &sendFlag)
{
    VXControlBase *control = findControl(info.cmd);
    const bool secret = control && control->isSecret();
    qCDebug(lcBarcode) << "BCodePropertyWidget::sendChangedCmd..." << info.cmd << info.name
                       << (secret ? QStringLiteral("******") : textOf(info.value))
                       << (secret ? QStringLiteral("******") : textOf(info.displayValue))
                       << info.reboot << sendFlag;
    if (!m_command)
        return true;
    if (sendFlag == QLatin1String("@")) {
        // An action works on what the reader holds, so the pending changes are settled before it;
        // if that does not succeed the action is dropped.
        if (!DoSaveChangedCmds(m_command->connector(), false, false))
            return false;
        // The save sequence may have taken a while, and the device can go away in the meantime, so
        // the pointer is tested again before it is used.
        if (!m_command)
            return false;
        if (info.cmd == QLatin1String("DFMCAL") && !confirmClearDataFormats())
            return false;
        // Shown after the user agreed; the judge callback in actionEdit closes it when the outcome
        // is known.
        if (info.cmd == QLatin1String("DFMCAL"))
            VXNotifier::showWaitting(
                tr_("#IDS_DataFormat_Cleaning"), QString());
        sendThenRestore(actionEdit(info));
        return true;
    }
    if (!sendThenRestore(changedEdit(info, m_configLib))) {
        // Refused before sending (a "," or ";" in a typed value): the control shows the
        // device's value again and the user is told, as for a refusal by the device.
        restoreControl(info.cmd);
        showFailToast(info);
        return false;
    }
    // At level 2 a new focus position is carried over to the other libraries too. With 5 as the
    // new value, a library holding 7 is sent 5, while one already at 5, or one without a focus
    // value, is left alone.
    if (info.cmd == QLatin1String("FOCPOS") && m_command->capabilities().incqfeLevel() == 2) {
        const QString wanted = textOf(info.value);
        for (ConfigLib *lib : m_command->journal().configLibs()) {
            if (!lib || lib == m_configLib)
                continue;
            QVariant focus;
            if (!lib->getValue(QStringLiteral("FOCPOS"), focus) || !focus.isValid() || textOf(focus) == wanted)
                continue;
            sendThenRestore(changedEdit(info, lib));
        }
    }
    return true;
}

// Describes an ordinary edit for sendThenRestore. The record is captured by value because the
// answer arrives after the caller has returned.
VXPropertyWidget::SentEdit BCodePropertyWidget::changedEdit(const ChangedCmdInfo &info, ConfigLib *lib)
{
    SentEdit edit;
    edit.id = info.cmd;
    edit.send = [this, info, lib](const EditAnswer &answer) {
        _struResultUserDatas callbacks;
        callbacks.addHandler(answer);
        // Gives false when the command is gone or setCmdValue turns the value down; sendChangedCmd
        // then restores the control and tells the user.
        return m_command && m_command->edits().setCmdValue(info, callbacks, lib);
    };
    edit.accepted = [this, info](const QByteArray &) { emit valueChanged(info.cmd, info.value); };
    edit.refused = [this, info](const QByteArray &reply) {
        // A text the reader would not empty: said so, with the value it keeps (now shown).
        const QMap<QString, QByteArray> kept = info.value.toByteArray().isEmpty() && m_command
            ? keptOnEmptying({info.cmd}, reply, VXDeviceConnector::composedCommandsOf(m_command->connector()))
            : QMap<QString, QByteArray>();
        // A reader that kept its text although asked to empty it gets its own message, naming the
        // kept value. In the other cases the toast says whether the reader refused or stayed
        // silent.
        if (!kept.isEmpty())
            VXNotifier::toast(VXSaveSequence::keptText(kept, {{info.cmd, info.name}}), 4000, 12);
        else
            showFailToast(info, answerParsed(reply));
    };
    return edit;
}

// Describes an "@" action. Unlike an ordinary edit it has a judge step, since an answer to an
// action can still carry a refusal.
VXPropertyWidget::SentEdit BCodePropertyWidget::actionEdit(const ChangedCmdInfo &info)
{
    const bool clear = info.cmd == QLatin1String("DFMCAL");
    SentEdit edit;
    edit.id = info.cmd;
    edit.send = [this, info](const EditAnswer &answer) {
        _struResultUserDatas callbacks;
        callbacks.addHandler(answer);
        m_command->edits().sendCmd(info, callbacks, true, true, false);
        return true;
    };
    edit.judge = [this, info, clear](bool ok, const QByteArray &reply) {
        // An answer came; whether the device took the action is in its status bytes.
        QStringList refused;
        ok = ok && VXDataStreamParser(reply, DataTypeAnswer, m_command ? m_command->composedCommands() : nullptr).checkAllCmdAck(refused);
        if (clear) {
            // Closed before the result is looked at, so the waiting box goes away on failure as
            // well.
            VXNotifier::closeWaitting();
            clearDataFormat(info);
            // Only an erase the reader accepted is written to the journal.
            if (ok)
                recordClearedDataFormats();
        }
        return ok;
    };
    edit.accepted = [this, clear](const QByteArray &) {
        // An offline model keeps its edits in the studio: nothing is "on the device".
        const bool offline = m_command && m_command->capabilities().isOffline();
        // The special text for cleared formats is used offline only; a clear on a connected reader
        // gets the same success text as other actions.
        VXNotifier::toast(tr_(clear && offline ? QStringLiteral("#IDS_DataFormat_ClearedOffline")
                              : offline        ? QStringLiteral("#IDS_SaveChangedCmds_SuccessOffline")
                                               : QStringLiteral("#IDS_SaveChangedCmds_Success")),
                          3000, 12);
    };
    edit.refused = [this, info](const QByteArray &reply) { showFailToast(info, answerParsed(reply)); };
    return edit;
}

// Separates a refusal from silence for the failure text: a reply that can be parsed counts as an
// answer, an invalid one as none.
bool BCodePropertyWidget::answerParsed(const QByteArray &reply) const
{
    return VXDataStreamParser(reply, DataTypeAnswer, m_command ? m_command->composedCommands() : nullptr).isValid();
}

// Name "Volume" with the shown value "3" reads "Volume 3" followed by the reason. The displayed
// text is used and not the raw value, so a secret typed into a control appears masked. The three
// parts go in with one arg call, so a "%1" inside a value is left as it is.
QString BCodePropertyWidget::failText(const ChangedCmdInfo &info, bool answered) const
{
    // A reader that stays silent has refused nothing: the user is told which it was.
    return QStringLiteral("%1 %2 %3")
        .arg(tr_(info.name), textOf(info.displayValue),
             tr_(answered ? QStringLiteral("#IDS_SendFail_Retry")
                                            : QStringLiteral("#IDS_SendFail_NoAnswer")));
}

void BCodePropertyWidget::showFailToast(const ChangedCmdInfo &info, bool answered) const
{
    VXNotifier::toast(failText(info, answered), 3000, 12);
}

// held is what the reader has, shown is that value with a pending edit of the bound library taken
// into account. On false neither output is written.
bool BCodePropertyWidget::deviceValues(const QString &id, QByteArray &held, QByteArray &shown) const
{
    if (!m_command)
        return false;
    held = m_command->values().getValue(id);
    shown = m_command->journal().getEditedValue(id, m_configLib);
    return true;
}

bool BCodePropertyWidget::settlePendingChanges()
{
    // The question Home asks, with the list of what is pending.
    return !m_command || DoSaveChangedCmds(m_command->connector(), true, true);
}

// Null when there is no set, when the set has no DFMADD item, or when its control is of another
// type.
VXDataFormat *BCodePropertyWidget::dataFormatControl()
{
    _tagVXPropertyInfo *set = pageSet();
    _tagVXPropertyItem *item = set ? set->findPropertyInfo(QStringLiteral("DFMADD")) : nullptr;
    return item ? qobject_cast<VXDataFormat *>(findControlByItem(item)) : nullptr;
}

// Any result other than 1 from the message box counts as no, and sendChangedCmd then stops before
// the action is sent.
bool BCodePropertyWidget::confirmClearDataFormats()
{
    // The formats the reader has now, or the pending edit of them.
    const QVariant pending = m_command->journal().getChangedValue(QStringLiteral("DFMADD"));
    const QString list
        = pending.isNull() ? m_command->scripts().currentDataFormats() : pending.toString();
    // Empty parts are not counted: "a||b" gives 2, and an empty list gives 0 although split
    // returns one empty part for it.
    int count = 0;
    for (const QString &part : list.split(QLatin1Char('|')))
        count += !part.isEmpty();
    // The reader erases every format at once: asked first, naming how many go.
    return WMessageBox::showMessage(tr_("#IDS_Tips"),
                                    tr_("#IDS_DataFormat_ClearAsk").arg(count),
                                    tr_("#IDS_OK|Cancel"), 350)
        == 1;
}

// Written under DFMADD, the setting that holds the formats, and not under DFMCAL, the action that
// erased them. Without a format control in the set nothing is recorded.
void BCodePropertyWidget::recordClearedDataFormats()
{
    VXDataFormat *formats = dataFormatControl();
    if (!formats || !m_command)
        return;
    // The erase joins the pending changes with the formats from before it, so "Do not save"
    // on leaving sends them back.
    ChangedCmdInfo entry = recordOf(formats);
    // An empty value stands for no formats left.
    entry.value = QString();
    entry.displayValue = QString();
    m_command->journal().addChangedCmd(entry);
}

// Empties the format editor on the page that holds the clear button, so the screen no longer lists
// erased formats. It stops at the first DFMADD item and does not look at other pages.
void BCodePropertyWidget::clearDataFormat(const ChangedCmdInfo &info)
{
    _tagVXPropertyInfo *set = pageSet();
    if (!set)
        return;
    _tagVXPropertyPage *page = set->pageOfItem(info.cmd);
    if (!page)
        return;
    for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
        for (_tagVXPropertyItem *item : qAsConst(group->items)) {
            if (item->id != QLatin1String("DFMADD"))
                continue;
            if (auto *format = qobject_cast<VXDataFormat *>(findControlByItem(item)))
                format->setRawValue(QString());
            return;
        }
    }
}
