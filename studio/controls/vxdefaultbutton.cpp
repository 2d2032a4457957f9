#include "vxdefaultbutton.h"

#include "vxdevicecommand.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxreaderdevice.h"
#include "vxstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const int kMetaTypes = [] {
    qRegisterMetaType<tagDefaultCmdInfo>("tagDefaultCmdInfo");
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
    button->setStyleSheet(qssPrimaryButton);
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
    const QPointer<VXDeviceCommand> command = VXReaderDevice::command();
    if (!command)
        return;
    const QVector<ChangedCmdInfo> changes = collectDefaults();
    if (!changes.isEmpty())
        command->requestAsync(&VXDefaultButton::sendDefaults, QVariant::fromValue(changes), nullptr, nullptr,
                              QVariant());
}

bool VXDefaultButton::sendDefaults(VXDeviceCommand *model, const QVariant &param)
{
    if (!model)
        return false;
    QVariant copy = param;
    if (copy.userType() != qMetaTypeId<QVector<ChangedCmdInfo>>()
        && !copy.convert(qMetaTypeId<QVector<ChangedCmdInfo>>()))
        return false;
    QStringList failed;
    return model->applyCmdInfos(copy.value<QVector<ChangedCmdInfo>>(), failed);
}
