/*
 * Offers the options as a drop-down and keeps the index of the chosen entry as the setting, not
 * its text, so reordering the options changes what a stored value means.
 */
#include "vxlocalcombobox.h"

#include <QHBoxLayout>

#include "comboboxex.h"

VXLocalComboBox::VXLocalComboBox(const VXLocalCtrlInfo &info, QWidget *parent)
    : VXLocalCtrlBase(info, parent)
{
    initUi();
    m_box = new ComboBoxEx(this);
    m_box->setObjectName(QStringLiteral("comboValue"));
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const QString &option : info.Values)
        m_box->addItem(option.isEmpty() ? QString() : labelText(option));
    bool ok = false;
    const int index = value().toInt(&ok);
    // Text that is no number selects entry 0; the signal is connected afterwards, so this writes
    // nothing.
    m_box->setCurrentIndex(ok ? index : 0);
    rowLayout()->addWidget(m_box, 1);
    connect(m_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VXLocalComboBox::onCurrentIndexChanged);
}

void VXLocalComboBox::onCurrentIndexChanged(int index)
{
    setValue(QString::number(index));
}

