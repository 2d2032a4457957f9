#pragma once

// "COMBOBOXCUSTOM": named presets, and with a range in its "Limit" a custom number.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include "comboboxex.h"
#include "spinboxex.h"

class STUDIO_CONTROLS_TEST_EXPORT VXCustomSpinBox : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXCustomSpinBox(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    bool init(QWidget *parent) override;
    ComboBoxEx *comboBox() const { return m_combo; }
    SpinBoxEx *spinBox() const { return m_spin; }

private:
    void onPresetChanged();
    void onSpinValueChanged();

    QPointer<QWidget> m_container;
    QPointer<ComboBoxEx> m_combo;
    QPointer<SpinBoxEx> m_spin;
};

// The "Minimum", "Maximum" and "Step" attributes of an item, in the attributes' order.
STUDIO_CONTROLS_TEST_EXPORT void applySpinAttributes(
    const QMap<QString, QVariant> &attributes, SpinBoxEx *spin);
