/*
 * Shows a two-state toggle whose texts and stored values come from the item's string list. init()
 * loads the item's value before it connects the change signal, and value() returns the data of the
 * side that is currently on show.
 */
#include "vxzqkitbenchmarktoggle.h"

#include "togglebutton.h"
#include "vxcommoncontrols.h"
#include "vxkititem.h"
#include "vxpropertyinfo.h"

VXZqKitBenchMarkToggle::VXZqKitBenchMarkToggle(QObject *parent) : VXControlBase(parent) {}

QWidget *VXZqKitBenchMarkToggle::widget() const { return m_toggle; }

bool VXZqKitBenchMarkToggle::init(QWidget *parent)
{
    m_toggle = new ToggleButton(parent);
    applyToggleButtonStyle(m_toggle);
    m_toggle->setFixedWidth(56);
    m_toggle->setMaximumHeight(24);
    QVariantList options;
    if (item() && !item()->stringList.isEmpty())
        parseStringList(item()->stringList, &options);
    // Needs exactly two options, the first for off and the second for on. With any other number
    // the toggle gets no texts or data from here.
    if (options.size() == 2) {
        const VXFeatureInfo off = toFeatureInfo(options.at(0));
        const VXFeatureInfo on = toFeatureInfo(options.at(1));
        m_offText = off.text.toString();
        m_onText = on.text.toString();
        m_toggle->setText(m_offText, m_onText);
        m_toggle->setUserData(off.value, on.value);
    }
    if (item())
        setValue(item()->value);
    connect(m_toggle, &ToggleButton::checkedChanged, this, [this] { notifyValueChanged(true); });
    return VXControlBase::init(parent);
}

// An invalid or empty value leaves the toggle alone; any other text that differs from the "on"
// data switches it off.
void VXZqKitBenchMarkToggle::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_toggle || !value.isValid() || value.toString().isEmpty())
        return;
    // Loading a value is no user change: the page must not hear of it.
    const QSignalBlocker block(m_toggle);
    m_toggle->setChecked(value.toString() == m_toggle->userDataOn());
}

QVariant VXZqKitBenchMarkToggle::value() const
{
    if (!m_toggle)
        return QString();
    return m_toggle->currentUserData();
}

// Invalid before init(), whereas value() gives an empty string then.
QVariant VXZqKitBenchMarkToggle::text() const
{
    if (!m_toggle)
        return QVariant();
    return m_toggle->isChecked() ? m_onText : m_offText;
}
