/*
 * The slider classes here follow one VXControlBase pattern of init, setValue, value and widget,
 * and registerDefaultControls makes them available by key. Each keeps its widget in a QPointer,
 * which turns null when the widget is deleted, for instance by its parent, so the control is not
 * left with a dangling pointer.
 */
#pragma once

#include "studio_propertypages_global.h"

// Slider controls: a plain slider, a two-handle range, a slider with spin box, named states.

#include "vxcommoncontrols.h"
#include "vxcontrolbase.h"

#include <QPointer>

class SpinSlider;
class StateSlider;

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXSlider : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    VXSliderScale m_scale;
    QPointer<QWidget> m_container;
};

// Registered with the return type "range_int", where VXSlider and VXSpinSlider have "int".
class STUDIO_PROPERTYPAGES_TEST_EXPORT VXDoubleSlider : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    void updateRangeLabel();
    uint m_decimals = 0;
    QPointer<QWidget> m_container;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXSpinSlider : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    QPointer<QWidget> m_widget;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXStateSlider : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    // Defined out of line, whereas the other slider classes here use the implicit destructor.
    ~VXStateSlider() override;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    QPointer<QWidget> m_widget;
};
