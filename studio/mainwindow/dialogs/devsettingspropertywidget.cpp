/*
 * Connects a property page with a device command in both directions. An edit is found by its id,
 * turned into a ChangedCmdInfo and passed to sendChangedCmd(), whose callbacks deal with
 * acceptance and refusal. Changes reported by the device come in through OnCmdChanged() and
 * OnCmdValueChanged(), which write them into the controls; the second also rebuilds pages whose
 * triggers depend on them. setDeviceCommand() has to come first: without a command no edit is
 * sent, and value() answers from the base class alone.
 */
#include "devsettingspropertywidget.h"

#include "mainwindowlogging.h"
#include "toastlabel.h"
#include "vxcontrolbase.h"
#include "vxdatastreamparser.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"
#include "vxtriggervisibility.h"

#include <QDebug>
#include <QSet>

using VXText::tr_;

DevSettingsPropertyWidget::DevSettingsPropertyWidget(QWidget *parent)
    : VXPropertyWidget(parent)
{
}

DevSettingsPropertyWidget::~DevSettingsPropertyWidget()
{
    qCDebug(lcMainWindow) << "DevSettingsPropertyWidget::~DevSettingsPropertyWidget";
}

// Returns false for a null command and keeps the present one. Setting the same command again must
// not connect again, or each of its signals would arrive twice.
bool DevSettingsPropertyWidget::setDeviceCommand(QPointer<VXDeviceCommand> cmd)
{
    if (!cmd)
        return false;
    if (cmd == m_cmd)
        return true;
    // The null signal and slot act as wildcards: every connection from the old command to this
    // page is dropped, so its later signals cannot alter the controls.
    if (m_cmd)
        disconnect(m_cmd.data(), nullptr, this, nullptr);
    m_cmd = cmd;
    connect(m_cmd.data(), &VXDeviceCommand::cmdChanged, this, &DevSettingsPropertyWidget::OnCmdChanged);
    connect(m_cmd.data(), &VXDeviceCommand::cmdValueChanged, this, &DevSettingsPropertyWidget::OnCmdValueChanged);
    return true;
}

// Fills in what an edit and a button click have in common; the callers add the value and its
// display text, which they take from different places. The control must not be null.
ChangedCmdInfo DevSettingsPropertyWidget::recordOf(VXControlBase *control) const
{
    ChangedCmdInfo info;
    info.cmd = control->id();
    info.name = control->item() ? control->item()->displayName : QString();
    const QVariant reboot = control->attribute(QStringLiteral("Reboot"));
    // A control without the "Reboot" attribute counts as 0.
    info.reboot = reboot.isValid() ? reboot.toInt() : 0;
    return info;
}

void DevSettingsPropertyWidget::OnPropertyValueChanged(QString changedId)
{
    if (VXControlBase *c = findControl(changedId))
        onValueChanged(c);
}

void DevSettingsPropertyWidget::OnPropertyCustomChanged(QString changedId, QString type, QVariant params)
{
    if (VXControlBase *c = findControl(changedId))
        onCustomChanged(c, type, params);
}

// Takes the value to send and, separately, the text the user sees, which showRefusal() needs for
// its message.
void DevSettingsPropertyWidget::onValueChanged(VXControlBase *control)
{
    ChangedCmdInfo info = recordOf(control);
    info.value = control->value();
    info.displayValue = control->text();
    const QString sendFlag = control->attribute(QStringLiteral("SendFlag")).toString();
    qCDebug(lcMainWindow) << "DevSettingsPropertyWidget::OnPropertyValueChanged..." << objectName()
                          << info.cmd;
    sendChangedCmd(info, sendFlag);
}

// A click brings its own data: params of id 2 and text "Start" give the value 2 and the display
// text "Start". A key that is absent, or another type of event, leaves the field unset.
void DevSettingsPropertyWidget::onCustomChanged(VXControlBase *control, const QString &type, const QVariant &params)
{
    ChangedCmdInfo info = recordOf(control);
    if (type == QLatin1String("ButtonClicked")) {
        const QVariantMap map = params.toMap();
        if (map.contains(QStringLiteral("id")))
            info.value = map.value(QStringLiteral("id"));
        if (map.contains(QStringLiteral("text")))
            info.displayValue = map.value(QStringLiteral("text"));
    }
    const QString sendFlag = control->attribute(QStringLiteral("SendFlag")).toString();
    qCDebug(lcMainWindow) << "DevSettingsPropertyWidget::OnPropertyCustomChanged..." << objectName()
                          << info.cmd << type;
    sendChangedCmd(info, sendFlag);
}

// The result is true on every path and does not tell whether the device took the edit; that is
// reported through the callbacks.
bool DevSettingsPropertyWidget::sendChangedCmd(const ChangedCmdInfo &info, const QString &sendFlag)
{
    VXControlBase *c = findControl(info.cmd);
    // Looked up for its maskedText(), so that the control decides how its value appears in the
    // log.
    qCDebug(lcMainWindow) << "DevSettingsPropertyWidget::sendChangedCmd..." << info.cmd << info.name
                          << (c ? c->maskedText(info.value) : info.value.toString()) << info.reboot
                          << sendFlag;
    // The id "@" is treated as handled without sending, and so is any edit while no command is
    // set.
    if (info.cmd == QLatin1String("@") || !m_cmd)
        return true;
    SentEdit edit;
    edit.id = info.cmd;
    // The record is captured by value, because the callbacks can run after this function and its
    // arguments are gone.
    edit.send = [this, info](const EditAnswer &answer) {
        _struResultUserDatas callbacks;
        callbacks.addHandler(answer);
        return m_cmd->edits().setCmdValue(info, callbacks);
    };
    edit.accepted = [this, info](const QByteArray &) { emit valueChanged(info.cmd, info.value); };
    // The bytes of the reply choose the message: a reply that parses as a valid answer leads to
    // the retry text, anything else to the no-answer text. The command is tested again, as it may
    // have gone in the meantime.
    edit.refused = [this, info](const QByteArray &reply) {
        const VXComposedCommands *composed = m_cmd ? m_cmd->composedCommands() : nullptr;
        showRefusal(info, VXDataStreamParser(reply, DataTypeAnswer, composed).isValid());
    };
    // A value the model would not send (a "," or ";" in it) stays in the field for the user to mend.
    sendThenRestore(edit);
    return true;
}

void DevSettingsPropertyWidget::showRefusal(const ChangedCmdInfo &info, bool answered)
{
    // Looked up again by id rather than kept from the time of sending, since the page may have
    // been rebuilt before the refusal came.
    VXControlBase *c = findControl(info.cmd);
    const QString shown = c && c->isSecret() ? c->maskedText(info.displayValue) : info.displayValue.toString();
    // All three texts go into one arg() call, which fills the places together; a "%1" inside a
    // value is then shown as it is and not taken for a place to fill.
    ToastLabel::toast(this,
                      QStringLiteral("%1 %2 %3")
                          .arg(tr_(info.name), shown,
                               tr_(answered ? QStringLiteral("#IDS_SendFail_Retry")
                                                              : QStringLiteral("#IDS_SendFail_NoAnswer"))),
                      3000, 12);
}

// Gives the value held for the device and the edit recorded in the journal. On false both outputs
// are left untouched.
bool DevSettingsPropertyWidget::deviceValues(const QString &id, QByteArray &held, QByteArray &shown) const
{
    if (!m_cmd)
        return false;
    held = m_cmd->values().getValue(id);
    shown = m_cmd->journal().getEditedValue(id);
    return true;
}

// The list can name commands that have no control on this page; those are passed over.
void DevSettingsPropertyWidget::OnCmdChanged(QStringList cmds, bool)
{
    _tagVXPropertyInfo *info = pageSet();
    if (!info || !m_cmd)
        return;
    for (const QString &cmd : qAsConst(cmds)) {
        if (cmd == QLatin1String("MPCADD"))
            continue;
        _tagVXPropertyItem *item = info->findPropertyInfo(cmd);
        VXControlBase *control = item ? findControlByItem(item) : nullptr;
        if (!control)
            continue;
        // The item gets the new value first, because restoreValue() is not given one.
        item->value = QString::fromUtf8(m_cmd->values().getValue(cmd));
        // The device's own value: shown without reporting it back as an edit.
        control->restoreValue(false);
        qCDebug(lcMainWindow) << "DevSettingsPropertyWidget::OnCmdChanged..." << objectName()
                              << cmd;
    }
}

// Works in two passes: first the controls take their values, then the pages depending on them are
// rebuilt, so that a rebuild sees the new values.
void DevSettingsPropertyWidget::OnCmdValueChanged(QVariantMap changed_cmds, bool bBlockSignals)
{
    qCDebug(lcMainWindow) << "DevSettingsPropertyWidget::OnCmdValueChanged..."
                          << changed_cmds.keys();
    _tagVXPropertyInfo *info = pageSet();
    if (!info)
        return;
    for (auto it = changed_cmds.constBegin(); it != changed_cmds.constEnd(); ++it) {
        VXControlBase *control = findControl(it.key());
        if (!control || control->isTyping())
            continue; // the user is typing over the value answered
        // Notification is switched off just around setValue(), to keep the device's value from
        // being reported as a user's edit.
        if (bBlockSignals)
            control->setBlockNotify(true);
        control->setValue(it.value());
        if (bBlockSignals)
            control->setBlockNotify(false);
    }
    bool rebuilt = false;
    // Only ids are kept and each page is looked up anew, so no iterator into info->pages is in use
    // while rebuildPage() runs.
    QStringList pageIds;
    for (const _tagVXPropertyPage *page : qAsConst(info->pages))
        pageIds.append(page->id);
    for (const QString &pageId : qAsConst(pageIds)) {
        _tagVXPropertyPage *page = findPage(pageId);
        if (!page)
            continue;
        for (auto it = changed_cmds.constBegin(); it != changed_cmds.constEnd(); ++it) {
            if (page->hasTriggerOn(it.key())) {
                rebuildPage(pageId);
                rebuilt = true;
                // One match is enough: a page with triggers on two changed ids is rebuilt once.
                break;
            }
        }
    }
    // The tabs are brought up to date once, after the last rebuild.
    if (rebuilt)
        updateTabs();
}

// An edit recorded in the journal takes precedence over the page's own value. An empty edit cannot
// be told from none here, so it falls through to the base class.
QVariant DevSettingsPropertyWidget::value(const QString &id)
{
    if (m_cmd) {
        const QByteArray v = m_cmd->journal().getEditedValue(id);
        if (!v.isEmpty())
            return QVariant(v);
    }
    return VXPropertyWidget::value(id);
}

// Groups and items share one visibility rule, which is given the command, possibly null, and this
// page.
bool DevSettingsPropertyWidget::isGroupVisible(const _tagVXPropertyGroup *group)
{
    return isVisibleOnDevicePage(group, m_cmd.data(), this);
}

bool DevSettingsPropertyWidget::isItemVisible(const _tagVXPropertyItem *item)
{
    return isVisibleOnDevicePage(item, m_cmd.data(), this);
}
