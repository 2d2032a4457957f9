/*
 * Edits a date shown as yyyy-MM-dd and exchanges it with the rest of the program as yyyyMMdd text.
 * Text that isn't a valid date leaves the editor and its limits unchanged.
 */
#include "vxdate.h"

#include "vxpropertyinfo.h"

#include <QHBoxLayout>

namespace {
// Used for reading and writing alike, so 5 March 2024 is "20240305" both ways.
const QString kValueFormat = QStringLiteral("yyyyMMdd");
}

bool VXDate::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_container);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(0, 0, 0, 0);
    // Until a valid value is set, value() returns today's date.
    m_edit = new DateTimeEditEx(QDateTime::currentDateTime(), m_container);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    layout->addWidget(m_edit);
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    // Connected after the stored value is set, so loading it sends no notification from here; a
    // later setValue with a different date does.
    connect(m_edit, &QDateTimeEdit::dateChanged, this, [this] { notifyValueChanged(false); });
    return VXControlBase::init(parent);
}

QVariant VXDate::value() const
{
    return m_edit ? QVariant(m_edit->dateTime().toString(kValueFormat)) : QVariant();
}

void VXDate::setValue(const QVariant &value)
{
    if (m_edit) {
        const QDate date = QDate::fromString(value.toString(), kValueFormat);
        if (date.isValid())
            m_edit->setDate(date);
    }
    // The base class gets the value even if the editor refused it.
    VXControlBase::setValue(value);
}

void VXDate::setLimit(const QString &key, const QVariant &value)
{
    if (!m_edit)
        return;
    const QDate date = QDate::fromString(value.toString(), kValueFormat);
    if (!date.isValid())
        return;
    if (isStringEqual(key, QStringLiteral("Maximum")))
        m_edit->setMaximumDate(date);
    else if (isStringEqual(key, QStringLiteral("Minimum")))
        m_edit->setMinimumDate(date);
}
