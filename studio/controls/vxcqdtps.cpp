/*
 * Shows a structured device value as pages of controls and turns the controls back into text in
 * the shape of the device's current answer. CQDTPSWidget parses range, current and default texts
 * once in init(), and the current one then serves as the template for every rebuild. Incoming
 * values are applied to the controls first and the text is rebuilt from them afterwards. VXCQDTPS
 * wraps the widget as an ordinary control and passes on its changes.
 */
#include "vxcqdtps.h"

#include "controlslogging.h"
#include "vxcqdtpspages.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxpropertyinfo.h"

#include <QDebug>
#include <QVBoxLayout>

CQDTPSWidget::CQDTPSWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Needs the widget to be in place already, since the device command is looked up through it. If
// the command or the page set is missing, m_property stays null and the later calls do nothing.
void CQDTPSWidget::init(const QString &id)
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    if (!command)
        return;
    setObjectName(id);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _tagVXPropertyInfo *info = command->pages().readBarcodePageSet(QStringLiteral("CQDTPS"), id);
    if (!info)
        return;
    m_range.parse(command->values().getOriginalValueString(id));
    const bool current = m_current.parse(command->values().getValueString(id));
    m_defaults.parse(command->values().getThirdValueString(id));
    // buildValue() takes its structure from the current answer, so without one the controls are
    // shown disabled.
    m_readOnly = !current || m_current.isEmpty();
    VXPropertyValue tree;
    // This must come before buildPages(): it deletes the items the device lacks and fills the tree
    // the controls are made from. It also clears m_returnTypes, so the types of the grading tiles
    // are collected only afterwards.
    prepareCQDTPSPages(info, tree, m_range.values, m_defaults.values, m_current.values, m_returnTypes);
    auto *property = new CQDTPSPropertyWidget(this);
    property->buildPages(info, tree, m_current.values, m_defaults.values, m_range.values);
    layout->addWidget(property);
    connect(property, &VXPropertyWidget::valueChanged, this, &CQDTPSWidget::OnPropertyValueChanged);
    property->collectReturnTypes(m_returnTypes);
    if (m_readOnly)
        property->setEnabled(false);
    m_property = property;
}

void CQDTPSWidget::setValue(const QVariant &value, bool asStored)
{
    if (!m_property || !value.isValid() || value.toString().isEmpty())
        return;
    // Parsed into a local document first, so an unreadable text changes neither the controls nor
    // m_value.
    _tagCQDTPSValue doc;
    if (!doc.parse(value.toString()))
        return;
    applyValues(doc, asStored);
    // Read-only: the device's text stands, since it cannot be rebuilt in the device's shape.
    m_value = m_readOnly ? value.toString() : buildValue();
}

QString CQDTPSWidget::buildValue() const
{
    if (!m_property)
        return QString();
    return buildCQDTPSValue(m_current.nodes, m_property->controlValues(), m_returnTypes, m_current.values);
}

void CQDTPSWidget::applyValues(const _tagCQDTPSValue &doc, bool asStored)
{
    if (!m_property)
        return;
    // Only controls whose key occurs in the document are touched; a partial document leaves the
    // others as they are.
    const QMap<QString, VXControlBase *> controls = m_property->controlMap();
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        const auto text = doc.values.constFind(it.key());
        if (text == doc.values.constEnd() || !it.value())
            continue;
        VXControlBase *control = it.value();
        // The stored value is set first because restoreValue() goes back to it. Both branches keep
        // the control quiet, as the change comes from the program.
        if (asStored) {
            control->setStoredValue(text.value());
            VXNotifyBlocker blocker(control);
            control->restoreValue(false);
        } else {
            control->setBlockNotify(true);
            control->setValue(text.value());
            control->setBlockNotify(false);
        }
    }
}

void CQDTPSWidget::OnPropertyValueChanged(QString changedId)
{
    Q_UNUSED(changedId)
    if (!qobject_cast<CQDTPSPropertyWidget *>(sender()) || m_readOnly)
        return;
    const QString text = buildValue();
    // Compared by content, so an edit that leads back to the same values is not reported. m_value
    // is updated before the signal because listeners read it through value().
    if (!isCQDTPSValueEqual(text, m_value)) {
        m_value = text;
        emit valueChanged();
    }
}

void VXCQDTPS::setValue(const QVariant &value)
{
    if (!m_grading)
        return;
    m_grading->setValue(value, false);
    VXControlBase::setValue(value);
}

// This is the text kept at the last load or edit, not a fresh rebuild, and it is empty until one
// of them has succeeded.
QVariant VXCQDTPS::value() const { return m_grading ? m_grading->valueText() : QString(); }

void VXCQDTPS::restoreValue(bool notify)
{
    Q_UNUSED(notify)
    if (!m_grading)
        return;
    m_grading->setValue(m_item ? m_item->value : QVariant(), true);
    updateLabel(value());
}

bool VXCQDTPS::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grading = new CQDTPSWidget(m_container);
    layout->addWidget(m_grading);
    m_grading->init(id());
    const bool result = VXControlBase::init(parent);
    connect(m_grading, &CQDTPSWidget::valueChanged, this, [this] {
        qCDebug(lcControls) << "VXCQDTPS::ValueChanged" << value();
        notifyValueChanged(true);
    });
    return result;
}

bool VXCQDTPS::isValueChanged(const QVariant &value) const
{
    const QString stored = m_item ? m_item->value.toString() : QString();
    // Equal strings settle it cheaply; only differing texts go through the comparison by content,
    // since they may still hold the same values.
    if (value.toString() == stored)
        return false;
    return !isCQDTPSValueEqual(value.toString(), stored);
}
