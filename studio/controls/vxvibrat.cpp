#include "vxvibrat.h"

#include "spinboxex.h"
#include "vxpropertyinfo.h"

#include <QHBoxLayout>

VXVIBRAT::VXVIBRAT(QObject *parent) : VXControlBase(parent) {}

bool VXVIBRAT::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *spin = new SpinBoxEx;
    spin->setRange(0, 9999);
    layout->addWidget(spin);
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    return VXControlBase::init(parent);
}

void VXVIBRAT::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    m_value = value;
    if (SpinBoxEx *spin = spinBox()) {
        const QSignalBlocker block(spin);
        spin->setValue(value.toString().toInt());
    }
}

SpinBoxEx *VXVIBRAT::spinBox() const { return m_container ? m_container->findChild<SpinBoxEx *>() : nullptr; }
