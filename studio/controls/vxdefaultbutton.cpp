#include "vxdefaultbutton.h"

#include "configlib.h"
#include "controlslogging.h"
#include "dataformatcmdconfig.h"
#include "devicecodec.h"
#include "vxconfiglibpage.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicequeue.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using VXText::tr_;

namespace {
const int kMetaTypes = [] {
    qRegisterMetaType<QVector<ChangedCmdInfo>>("QVector<ChangedCmdInfo>");
    return 0;
}();
} // namespace

QPushButton *makeCommandButton(VXControlBase *control, QWidget *parent, QPointer<QWidget> &container)
{
    if (control->label())
        control->label()->hide();
    container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(control->item() ? control->item()->displayName : QString(), container);
    button->setFixedHeight(30);
    button->setCursor(Qt::PointingHandCursor);
    // The shared style has no padding: without it the caption touches the button's edges.
    button->setStyleSheet(qssPrimaryButton + QStringLiteral(" QPushButton{padding:0px 12px;}"));
    button->setMinimumWidth(72);
    layout->addWidget(button);
    return button;
}

VXDefaultButton::VXDefaultButton(QObject *parent) : VXControlBase(parent) { Q_UNUSED(kMetaTypes) }

bool VXDefaultButton::init(QWidget *parent)
{
    m_button = makeCommandButton(this, parent, m_container);
    connect(m_button, &QPushButton::clicked, this, &VXDefaultButton::onClicked);
    return VXControlBase::init(parent);
}

QVariant VXDefaultButton::text() const { return m_button ? QVariant(m_button->text()) : QVariant(); }

QVector<ChangedCmdInfo> VXDefaultButton::collectDefaults() const
{
    QVector<ChangedCmdInfo> changes;
    VXPropertyWidget *page = propertyWidget();
    _tagVXPropertyInfo *info = page ? page->pageSet() : nullptr;
    if (!info)
        return changes;
    const _tagVXPropertyGroup *group =
        info->group(property("PID").toString(), property("GID").toString());
    if (!group)
        return changes;
    for (const _tagVXPropertyItem *item : group->items) {
        VXControlBase *control = page->findControl(item->id);
        if (!control || control == this || !item->defaultValue.isValid())
            continue;
        if (control->value() == item->defaultValue)
            continue;
        ChangedCmdInfo entry;
        entry.cmd = item->id;
        entry.name = item->displayName;
        entry.value = item->defaultValue;
        entry.displayValue = item->optionText(item->defaultValue.toString());
        changes.append(entry);
    }
    return changes;
}

void VXDefaultButton::onClicked()
{
    // The factory data formats replace every data format on the reader (DFMCAL clears them
    // first): asked before anything is changed.
    if (m_label && m_label->objectName() == QLatin1String("DFMDEF")) {
        const QPointer<VXDefaultButton> self(this);
        if (WMessageBox::showMessage(tr_("#IDS_Tips"),
                                     tr_("#IDS_RestoreDataFormat_Tips"),
                                     tr_("#IDS_OK|Cancel"), 350)
                != 1
            || !self)
            return;
    }
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    if (!command)
        return;
    VXPropertyWidget *page = propertyWidget();
    auto *libraryPage = dynamic_cast<VXConfigLibPage *>(page);
    ConfigLib *lib = libraryPage ? libraryPage->configLib() : nullptr;
    QVector<ChangedCmdInfo> changes;
    for (const ChangedCmdInfo &entry : collectDefaults()) {
        if (!lib || !lib->hasKey(entry.cmd)) {
            changes.append(entry);
            continue;
        }
        // The library being edited holds the command: the default goes into it, and the
        // control shows it once the request is done. The library records the edit itself.
        _struResultUserDatas callbacks;
        const QPointer<VXDefaultButton> self(this);
        const QPointer<VXControlBase> control = page->findControl(entry.cmd);
        const QVariant value = entry.value;
        callbacks.addHandler([self, control, value](bool, const QByteArray &) {
            if (self && control)
                control->setValue(value);
        });
        command->edits().setCmdValue(entry, callbacks, lib);
    }
    if (!changes.isEmpty())
        command->queue().processAsync(
            VXJobContext { nullptr, true }, sendDefaults(changes), VXContextCallback());
    if (m_label && m_label->objectName() == QLatin1String("DFMDEF"))
        restoreDataFormats(command);
}

bool VXDefaultButton::isDataFormatText(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : qAsConst(lines)) {
        // "label:entries;" lines; the short answer frame ends a value at its first ";", so
        // the closing ";" and a bare first line are what a reader's answer arrives as.
        const int colon = line.indexOf(QLatin1Char(':'));
        QString entries = line.mid(colon + 1);
        if (entries.endsWith(QLatin1Char(';')))
            entries.chop(1);
        if (entries.isEmpty())
            continue;
        for (const QString &entry : entries.split(QLatin1Char('|'))) {
            // An entry: its format number, the fixed fields and at least one command, in
            // printable ASCII.
            DataFormatInfo info;
            if (entry.size() < 13 || !entry.at(0).isDigit() || !info.fromString(entry))
                return false;
            for (const QChar c : entry) {
                if (c.unicode() < 0x21 || c.unicode() > 0x7E || c == QLatin1Char(','))
                    return false;
            }
        }
    }
    return true;
}

void VXDefaultButton::restoreDataFormats(QPointer<VXDeviceCommand> command)
{
    // Both commands wait in the event loop: the page (and this button) may close meanwhile.
    const QPointer<VXDefaultButton> self(this);
    QByteArray answer;
    if (!command
        || command->queue().sendCommand(
               DataProtocolShort, QStringLiteral("DFMQFA"), answer, QByteArray(), nullptr, 60000)
            != DataResultAck)
        return;
    if (!self || !command)
        return;
    const QString text = QString::fromUtf8(answer);
    QString form;
    // A garbled answer would splice into the command or, converting to nothing, clear
    // every data format on the device.
    if (!isDataFormatText(text) || !DataFormatCmdConfig::convert(text, form) || !isSafeCommandValue(form.toUtf8())) {
        VXDeviceContext::notify(this, QStringLiteral("#IDS_RestoreDataFormat_Failed"));
        return;
    }
    qCDebug(lcControls) << "dataDFMADD=" << form;
    // "@DFMCAL,ADD<form>": the list rides behind the command so the answer is looked up
    // under DFMCAL; the bytes on the wire are the same.
    const QByteArray add = form.isEmpty() ? QByteArray() : QByteArray(",ADD") + form.toUtf8();
    if (command->queue().sendCommand(
            DataProtocolShort, QStringLiteral("@DFMCAL"), answer, add, nullptr, 60000)
        != DataResultAck)
        return;
    if (!self)
        return;
    VXPropertyWidget *page = propertyWidget();
    _tagVXPropertyInfo *info = page ? page->pageSet() : nullptr;
    const _tagVXPropertyPage *own = info ? info->page(property("PID").toString()) : nullptr;
    if (!own)
        return;
    for (const _tagVXPropertyGroup *group : own->groups) {
        for (const _tagVXPropertyItem *item : group->items) {
            if (item->id != QLatin1String("DFMADD"))
                continue;
            VXControlBase *control = page->findControl(item->id);
            // The data-format control takes its device form without touching its widgets.
            if (control && control != this && control->controlType() == QLatin1String("DATAFORMAT"))
                QMetaObject::invokeMethod(control, "setRawValue", Q_ARG(QString, form));
            return;
        }
    }
}

VXJobFunction VXDefaultButton::sendDefaults(const QVector<ChangedCmdInfo> &changes)
{
    return [changes](VXDeviceCommandPtr model) {
        QStringList failed;
        return vxJobDone(model && model->edits().applyImportedCmds(changes, failed));
    };
}
