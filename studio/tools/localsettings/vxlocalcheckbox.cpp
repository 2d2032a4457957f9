/*
 * Shows a setting as a tick box and keeps the row's value at "1" or "0" as it is clicked.
 */
#include "vxlocalcheckbox.h"

#include <QCheckBox>
#include <QHBoxLayout>

VXLocalCheckBox::VXLocalCheckBox(const VXLocalCtrlInfo &info, QWidget *parent)
    : VXLocalCtrlBase(info, parent)
{
    initUi();
    m_box = new QCheckBox(labelText(info.Label), this);
    m_box->setObjectName(QStringLiteral("checkValue"));
    // Only "0" clears the box; an empty value shows as ticked and becomes "1".
    m_box->setChecked(value() != QLatin1String("0"));
    // What is shown is what is written: "1" or "0", never an empty stored text.
    setValue(m_box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    rowLayout()->addWidget(m_box, 1);
    connect(m_box, &QCheckBox::clicked, this, &VXLocalCheckBox::onClicked);
}

void VXLocalCheckBox::onClicked(bool checked)
{
    setValue(checked ? QStringLiteral("1") : QStringLiteral("0"));
}

