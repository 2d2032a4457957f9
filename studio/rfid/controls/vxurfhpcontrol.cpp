/*
 * Makes the frequency list editor usable as a settings control, passing its value through as text;
 * init builds it from the device's catalogue and the item's limit.
 */
#include "vxurfhpcontrol.h"

#include "urfhpwidget.h"
#include "vxdeviceconfigs.h"
#include "vxpropertyinfo.h"

QWidget *VXUrfhpControlBase::widget() const { return m_widget; }

bool VXUrfhpControlBase::init(QWidget *parent)
{
    QStringList catalogue;
    if (m_item)
        VXDeviceConfigs::instance()->frequencyList(m_item->id, catalogue);
    m_widget = new URFHPWidget(catalogue, m_item ? m_item->limit : QString(), parent);
    const bool ok = VXControlBase::init(parent);
    // The editor's setValue reports no change, so loading a stored value does not count as an
    // edit.
    connect(m_widget, &URFHPWidget::signal_change, this, [this] { notifyValueChanged(true); });
    return ok;
}

void VXUrfhpControlBase::setValue(const QVariant &value)
{
    if (m_widget)
        m_widget->setValue(value.toString());
    VXControlBase::setValue(value);
}

QVariant VXUrfhpControlBase::value() const { return m_widget ? QVariant(m_widget->value()) : QVariant(); }
