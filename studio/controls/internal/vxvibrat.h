#pragma once

// "VXVIBRAT": the vibration strength with a button that writes it to the device at once.
// Its value is what the device holds, not the spin box: a set is no page change.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>
#include <QWidget>

#include "spinboxex.h"

#include <QPushButton>

class STUDIO_CONTROLS_TEST_EXPORT VXVIBRAT : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXVIBRAT(QObject *parent = nullptr);
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_value; }
    SpinBoxEx *spinBox() const { return m_spin; }
    QPushButton *setButton() const { return m_button; }

private:
    void onSetClicked();

    QPointer<SpinBoxEx> m_spin;
    QPointer<QWidget> m_container;
    QPointer<QPushButton> m_button;
    QVariant m_value;
};
