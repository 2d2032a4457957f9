/*
 * Shows an option as a check box with a text field for four comma-separated entries.
 * setControlAttr() must run first, as it sets the two names under which setJsonValue() and
 * getJsonValue() read and write the state.
 */
#include "dataaugmentationparamwidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QSignalBlocker>

DataAugmentationParamWidget::DataAugmentationParamWidget(QWidget *parent)
    : ControlBaseWidget(parent)
    , m_check(new QCheckBox(QStringLiteral("CheckBox"), this))
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("DataAugmentationParamWidget"));
    resize(424, 37);
    auto *h = new QHBoxLayout(this);
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->setContentsMargins(0, 0, 0, 0);
    h->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_check->setObjectName(QStringLiteral("checkBox"));
    m_check->setMinimumSize(80, 25);
    m_check->setMaximumHeight(25);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setMinimumSize(150, 25);
    m_edit->setMaximumHeight(25);
    h->addWidget(m_check, 2);
    h->addWidget(m_edit, 8);
    h->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void DataAugmentationParamWidget::setControlAttr(const ControlAttr &attr)
{
    m_attr = attr;
    m_check->setWhatsThis(attr.checkBoxName);
    m_edit->setWhatsThis(attr.lineEditName);
    m_check->setText(attr.display);
    // The field's stretch must not squeeze the caption in a narrow grid cell.
    m_check->setMinimumWidth(qMax(80, m_check->sizeHint().width()));
    m_check->setChecked(attr.defaultChecked);
    {
        // Text set by code sends no change signal; the check box above is not blocked and does.
        const QSignalBlocker block(m_edit);
        m_edit->setText(attr.defaultText);
    }
    // Limits typing to these characters and nothing more: "1,,2" gets through, and checkValue()
    // has to refuse it. setText() bypasses the validator.
    m_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9,.-]+$")), m_edit));
}

// Wants exactly four non-empty parts: "1,2,3,4" passes, "1,2,3" has too few and "1,2,3," has an
// empty last one. Whether a part is a number is not tested, and the check box plays no role.
bool DataAugmentationParamWidget::checkValue()
{
    const QStringList parts = m_edit->text().split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts)
        if (p.isEmpty())
            return false;
    return true;
}

QString DataAugmentationParamWidget::displayName() const
{
    return m_check->text();
}

void DataAugmentationParamWidget::setJsonValue(const QJsonObject &values)
{
    // A name missing from the values leaves its control as it is.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == m_attr.checkBoxName) {
            m_check->setChecked(it.value().toBool());
        } else if (it.key() == m_attr.lineEditName) {
            const QSignalBlocker block(m_edit);
            m_edit->setText(it.value().toString());
        }
    }
}

void DataAugmentationParamWidget::getJsonValue(QJsonObject &values) const
{
    // The text is written even when the box is not checked, so it survives saving and loading.
    values.insert(m_attr.checkBoxName, m_check->isChecked());
    values.insert(m_attr.lineEditName, m_edit->text());
}
