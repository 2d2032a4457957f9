/*
 * Edits a setting as free text, or as a whole number when the entry's input type is "int". Each
 * edit goes straight to setValue, so invalidReason has to be asked before the value is saved.
 */
#include "vxlocallineedit.h"

#include "vxtr.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

using VXText::tr_;

namespace {
// Accepts 1 to 99999999; "0", "007" and nine digits fail.
const QRegularExpression kWholeNumber(QStringLiteral("^[1-9]\\d{0,7}$"));
} // namespace

VXLocalLineEdit::VXLocalLineEdit(const VXLocalCtrlInfo &info, QWidget *parent)
    : VXLocalCtrlBase(info, parent)
{
    initUi();
    m_edit = new QLineEdit(value(), this);
    m_edit->setObjectName(QStringLiteral("editValue"));
    // The validator still lets the field be emptied, which is why invalidReason matches the text
    // again.
    if (info.InputType == QLatin1String("int"))
        m_edit->setValidator(new QRegularExpressionValidator(kWholeNumber, m_edit));
    rowLayout()->addWidget(m_edit, 1);
    connect(m_edit, &QLineEdit::textChanged, this, &VXLocalLineEdit::onTextChanged);
}

void VXLocalLineEdit::onTextChanged(const QString &text)
{
    setValue(text);
}

QString VXLocalLineEdit::invalidReason() const
{
    // A whole-number field must hold one: an emptied field writes nothing it did not show.
    if (info().InputType == QLatin1String("int") && !kWholeNumber.match(m_edit->text()).hasMatch())
        return tr_("#IDS_Local_InvalidNumber").arg(labelText(info().Label));
    return QString();
}

