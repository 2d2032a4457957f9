#pragma once

// Stand-in for the reader's vibration control: shows the value in a spin box. The reader
// setting controls replace it with the one that writes the setting to the device.

#include "vxcontrolbase.h"

#include <QPointer>
#include <QWidget>

class SpinBoxEx;

class VXVIBRAT : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXVIBRAT(QObject *parent = nullptr);
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_value; }
    SpinBoxEx *spinBox() const;

private:
    QPointer<QWidget> m_container;
    QVariant m_value;
};
