/*
 * Four property controls that put a slider widget behind the same init, setValue and value
 * methods. Each init builds the widget, applies the item's attributes, sets the item's value and
 * then connects the widget's change signal, so that filling in the start value does not count as
 * an edit. From then on the signal leads to notifyValueChanged. value() reads the text back from
 * the widget and gives an invalid QVariant while there is no widget.
 */
#include "vxslidercontrols.h"
#include "vxeditcommit.h"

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

} // namespace

bool VXSlider::init(QWidget *parent)
{
    m_container = sliderContainer(parent);
    auto *slider = new SliderEx;
    slider->setOrientation(Qt::Horizontal);
    slider->setSingleStep(1);
    // The scale must be configured before setValue below, which uses it to turn the item's value
    // into a slider position and back.
    m_scale.configure(m_item, slider);
    m_container->layout()->addWidget(slider);
    auto *label = new QLabel;
    m_container->layout()->addWidget(label);
    setValue(m_item ? m_item->value : QVariant());
    connect(slider, &QSlider::valueChanged, this, [this, label](int p) {
        label->setText(QString::number(m_scale.valueAt(p)));
        notifyValueChanged(true);
    });
    return VXControlBase::init(parent);
}

void VXSlider::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    // A missing value moves nothing, although the base class has already been given it. Before
    // init there is no container to search.
    if (!m_container || !value.isValid() || value.toString().isEmpty())
        return;
    auto *slider = m_container->findChild<SliderEx *>();
    auto *label = m_container->findChild<QLabel *>();
    if (!slider)
        return;
    slider->setValue(m_scale.positionOf(value.toString().toInt()));
    // The label shows what value() reports: the snapped value.
    if (label)
        label->setText(QString::number(m_scale.valueAt(slider->value())));
}

// Worked out from the slider's position, so a number that falls between two positions comes back
// as the snapped one, not as it was passed in.
QVariant VXSlider::value() const
{
    auto *slider = m_container ? m_container->findChild<SliderEx *>() : nullptr;
    return slider ? QVariant(QString::number(m_scale.valueAt(slider->value()))) : QVariant();
}

bool VXDoubleSlider::init(QWidget *parent)
{
    m_container = sliderContainer(parent);
    // These limits hold when the item names none. Equal limits are not passed on, and the slider
    // then keeps the range it has.
    double lower = 0.0, upper = 100.0;
    auto *slider = new DoubleSlider;
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    slider->setSliderDataType(DoubleSlider::QREALTYPE);
    forEachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            lower = v.toDouble();
        else if (n == QLatin1String("maximum"))
            upper = v.toDouble();
        else if (n == QLatin1String("decimals"))
            m_decimals = v.toUInt();
    });
    // The slider is given at most 10 decimals, while the label and value() format with m_decimals
    // itself. A decimals attribute that is not a number reads as 0.
    slider->setOptionValue(int(qMin(m_decimals, 10u)));
    if (lower != upper)
        slider->setRange(lower, upper);
    m_container->layout()->addWidget(slider);
    m_container->layout()->addWidget(new QLabel);
    // The label is already in the container here, because setValue ends in updateRangeLabel, which
    // looks it up among the container's children.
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
        // Exactly two parts move the handles: 2.5,7 sets 2.5 and 7, while 5 or 1,2,3 leaves them
        // where they are. The label is refreshed either way.
        const QStringList parts = value.toString().split(QLatin1Char(','));
        if (parts.size() == 2)
            slider->setValues(parts.at(0).toDouble(), parts.at(1).toDouble());
    }
    updateRangeLabel();
}

// Uses the comma form that setValue takes, so the result can be passed back in. With 2 decimals,
// handles at 2.5 and 7 give 2.50,7.00.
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
    forEachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            s->setMinimum(saturatedInt(v));
        else if (n == QLatin1String("maximum"))
            s->setMaximum(saturatedInt(v));
        else if (n == QLatin1String("step") && s->slider())
            s->slider()->setSingleStep(saturatedInt(v));
        else if (n == QLatin1String("multiple"))
            s->setSliderMultiplier(v.toInt());
    });
    // The device's range, as the spin boxes take it: a gain of 0-63 is no 0-99 slider.
    QString lo, hi;
    // Comes after the attributes, so the device's limits replace the item's minimum and maximum
    // where both exist.
    if (limitRange(m_item, &lo, &hi)) {
        s->setMinimum(saturatedInt(lo));
        s->setMaximum(saturatedInt(hi));
    }
    setValue(m_item ? m_item->value : QVariant());
    // Slider and buttons step at once; a number typed into the box when its edit is finished.
    editCommit()->watch(s->spinBox());
    connect(s, &SpinSlider::valueChanged, this, [this] { notifyValueChanged(true); });
    return VXControlBase::init(parent);
}

void VXSpinSlider::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    // The cast gives null while there is no widget, so a call before init reaches the base class
    // and nothing else.
    if (auto *s = qobject_cast<SpinSlider *>(m_widget.data()); s && value.isValid() && !value.toString().isEmpty())
        s->setValue(value.toString().toInt());
}

QVariant VXSpinSlider::value() const
{
    auto *s = qobject_cast<SpinSlider *>(m_widget.data());
    return s ? QVariant(QString::number(s->value())) : QVariant();
}

// Until a page lays it out, the slider has no parent to delete it.
VXStateSlider::~VXStateSlider()
{
    // Once a layout has given the slider a parent, that parent deletes it; deleting it here as
    // well would take it out of a page still using it.
    if (m_widget && !m_widget->parent())
        delete m_widget;
}

QWidget *VXStateSlider::widget() const { return m_widget; }

bool VXStateSlider::init(QWidget *parent)
{
    // Made apart: its size hint is its own width, which starts at a window's default size and so
    // gives the states their room in the row; the page moves it in when laying out.
    auto *s = new StateSlider;
    m_widget = s;
    QString tips;
    forEachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("tips"))
            tips = v;
        else if (n == QLatin1String("statetype")) {
            // ACK selects type 1 and PROGRESS type 2. With another text, or without the attribute,
            // the widget keeps the type it starts with.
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
        // An empty note is added too, so that notes and states keep the same index. One option
        // with a text is enough to show the notes and use the taller widget.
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
    // Comes after setStates, so the widget has its states when it is asked to show the item's
    // value.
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
