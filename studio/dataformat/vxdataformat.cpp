#include "vxdataformat.h"

#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxpropertyinfo.h"

#include <QPlainTextEdit>

QWidget *VXDataFormat::widget() const { return m_view; }

bool VXDataFormat::init(QWidget *parent)
{
    m_view = new QPlainTextEdit(parent);
    m_view->setReadOnly(true);
    m_view->setObjectName(QStringLiteral("dataFormatView"));
    m_view->setMinimumHeight(60);
    m_view->setMaximumHeight(120);
    if (m_item)
        m_raw = m_item->value.toString();
    m_view->setPlainText(m_raw);
    return VXControlBase::init(parent);
}

void VXDataFormat::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    m_raw = value.toString();
    if (m_view)
        m_view->setPlainText(m_raw);
}

QVariant VXDataFormat::value() const { return m_raw; }

QVariant VXDataFormat::text() const { return m_raw; }

void VXDataFormat::setRawValue(const QString &raw)
{
    m_raw = raw;
    if (m_view)
        m_view->setPlainText(raw);
}

void registerDataFormatControls()
{
    VXControlCreator::instance()->registerControl(QStringLiteral("DATAFORMAT"), &vxCreateControl<VXDataFormat>,
                                                  &deleteControl, QString());
}
