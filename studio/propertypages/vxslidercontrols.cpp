#include "vxslidercontrols.h"

#include "doubleslider.h"
#include "sliderex.h"
#include "spinslider.h"
#include "stateslider.h"
#include "vxcommoncontrols.h"
#include "vxpropertyinfo.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QWidget *sliderContainer(QWidget *parent)
{
    auto *container = new QWidget(parent);
    container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    (new QHBoxLayout(container))->setContentsMargins(0, 0, 0, 0);
    return container;
}

template<class F>
void eachAttribute(const _tagVXPropertyItem *item, F f)
{
    if (!item)
        return;
    for (auto it = item->attributes.constBegin(); it != item->attributes.constEnd(); ++it)
        f(it.key().toLower(), it.value().toString());
}

} // namespace

bool VXSlider::init(QWidget *parent)
{
    m_container = sliderContainer(parent);
    auto *slider = new SliderEx;
    slider->setOrientation(Qt::Horizontal);
    slider->setSingleStep(1);
    eachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            slider->setMinimum(v.toInt());
        else if (n == QLatin1String("maximum"))
            slider->setMaximum(v.toInt());
        else if (n == QLatin1String("step"))
            slider->setSingleStep(v.toInt());
        else if (n == QLatin1String("multiple"))
            m_multiple = v.toInt();
        else if (n == QLatin1String("remainder"))
            m_remainder = v.toInt();
    });
    // The position is the value divided by Multiple: below 1 is meaningless and 0 would crash.
    m_multiple = qMax(1, m_multiple);
    m_container->layout()->addWidget(slider);
    auto *label = new QLabel;
    m_container->layout()->addWidget(label);
    setValue(m_item ? m_item->value : QVariant());
    connect(slider, &QSlider::valueChanged, this, [this, label](int p) {
        label->setText(QString::number(m_multiple * p + m_remainder));
        notifyValueChanged(true);
    });
    return VXControlBase::init(parent);
}

void VXSlider::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_container || !value.isValid() || value.toString().isEmpty())
        return;
    auto *slider = m_container->findChild<SliderEx *>();
    auto *label = m_container->findChild<QLabel *>();
    if (!slider)
        return;
    slider->setValue((value.toString().toInt() - m_remainder) / m_multiple);
    // The label shows what value() reports: the snapped value.
    if (label)
        label->setText(QString::number(m_multiple * slider->value() + m_remainder));
}

QVariant VXSlider::value() const
{
    auto *slider = m_container ? m_container->findChild<SliderEx *>() : nullptr;
    return slider ? QVariant(QString::number(m_remainder + slider->value() * m_multiple)) : QVariant();
}

bool VXDoubleSlider::init(QWidget *parent)
{
    m_container = sliderContainer(parent);
    double lower = 0.0, upper = 100.0;
    auto *slider = new DoubleSlider;
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    slider->setSliderDataType(DoubleSlider::QREALTYPE);
    eachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            lower = v.toDouble();
        else if (n == QLatin1String("maximum"))
            upper = v.toDouble();
        else if (n == QLatin1String("decimals"))
            m_decimals = v.toUInt();
    });
    slider->setOptionValue(int(qMin(m_decimals, 10u)));
    if (lower != upper)
        slider->setRange(lower, upper);
    m_container->layout()->addWidget(slider);
    m_container->layout()->addWidget(new QLabel);
    setValue(m_item ? m_item->value : QVariant());
    connect(slider, &DoubleSlider::UpdateFirstSeconded, this, [this] {
        updateRangeLabel();
        notifyValueChanged(true);
    });
    return VXControlBase::init(parent);
}

void VXDoubleSlider::updateRangeLabel()
{
    auto *slider = m_container ? m_container->findChild<DoubleSlider *>() : nullptr;
    auto *label = m_container ? m_container->findChild<QLabel *>() : nullptr;
    if (!slider || !label)
        return;
    double a = 0, b = 0;
    slider->getValues(a, b);
    label->setText(QStringLiteral("[%1 - %2]")
                       .arg(QString::number(a, 'f', int(m_decimals)), QString::number(b, 'f', int(m_decimals))));
}

void VXDoubleSlider::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    auto *slider = m_container ? m_container->findChild<DoubleSlider *>() : nullptr;
    if (!slider)
        return;
    if (value.isValid()) {
        const QStringList parts = value.toString().split(QLatin1Char(','));
        if (parts.size() == 2)
            slider->setValues(parts.at(0).toDouble(), parts.at(1).toDouble());
    }
    updateRangeLabel();
}

QVariant VXDoubleSlider::value() const
{
    auto *slider = m_container ? m_container->findChild<DoubleSlider *>() : nullptr;
    if (!slider)
        return QVariant();
    double a = 0, b = 0;
    slider->getValues(a, b);
    return QStringLiteral("%1,%2").arg(QString::number(a, 'f', int(m_decimals)), QString::number(b, 'f', int(m_decimals)));
}

QWidget *VXSpinSlider::widget() const { return m_widget; }

bool VXSpinSlider::init(QWidget *parent)
{
    auto *s = new SpinSlider(parent);
    m_widget = s;
    s->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    eachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            s->setMinimum(v.toInt());
        else if (n == QLatin1String("maximum"))
            s->setMaximum(v.toInt());
        else if (n == QLatin1String("step") && s->slider())
            s->slider()->setSingleStep(v.toInt());
        else if (n == QLatin1String("multiple"))
            s->setSliderMultiplier(v.toInt());
    });
    setValue(m_item ? m_item->value : QVariant());
    connect(s, &SpinSlider::valueChanged, this, [this] { notifyValueChanged(true); });
    return VXControlBase::init(parent);
}

void VXSpinSlider::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (auto *s = qobject_cast<SpinSlider *>(m_widget.data()); s && value.isValid() && !value.toString().isEmpty())
        s->setValue(value.toString().toInt());
}

QVariant VXSpinSlider::value() const
{
    auto *s = qobject_cast<SpinSlider *>(m_widget.data());
    return s ? QVariant(QString::number(s->value())) : QVariant();
}

QWidget *VXStateSlider::widget() const { return m_widget; }

bool VXStateSlider::init(QWidget *parent)
{
    auto *s = new StateSlider(parent);
    m_widget = s;
    QString tips;
    eachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("tips"))
            tips = v;
        else if (n == QLatin1String("statetype")) {
            if (isStringEqual(v, QStringLiteral("ACK")))
                s->setStateType(1);
            else if (isStringEqual(v, QStringLiteral("PROGRESS")))
                s->setStateType(2);
        }
    });
    QStringList states, notes;
    bool anyNote = false;
    for (const QVariant &o : itemOptions(m_item)) {
        const VXFeatureInfo f = toFeatureInfo(o);
        states << f.value;
        notes << f.text.toString();
        anyNote |= !notes.last().isEmpty();
    }
    s->setStates(states);
    // After the states: setting them clears the title text.
    if (!tips.isEmpty())
        s->setDefaultNote(tips);
    if (anyNote) {
        s->setNotes(notes);
        s->setFixedHeight(108);
    } else {
        s->setFixedHeight(72);
    }
    setValue(m_item ? m_item->value : QVariant());
    connect(s, &StateSlider::selectchanged, this, [this] { notifyValueChanged(true); });
    return VXControlBase::init(parent);
}

void VXStateSlider::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (auto *s = qobject_cast<StateSlider *>(m_widget.data()); s && value.isValid() && !value.toString().isEmpty())
        s->setState(value.toString());
}

QVariant VXStateSlider::value() const
{
    auto *s = qobject_cast<StateSlider *>(m_widget.data());
    return s ? QVariant(s->currentState()) : QVariant();
}
