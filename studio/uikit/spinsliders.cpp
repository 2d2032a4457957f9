/*
 * Restricts Qt's number inputs and joins a spin box and a slider into SpinSlider. The spin boxes
 * hook into Qt's validation: validate() rules on a typed text and fixup() runs when an
 * unacceptable one must be interpreted, with two owner-set flags choosing between clamping and
 * refusing. In SpinSlider a change goes to the spin box first, whose valueChanged signal runs
 * OnEditorValueChanged(); the slider's signals are blocked while code moves it, so the two do not
 * feed back.
 */
#include "sliderex.h"
#include "spinboxex.h"
#include "spinslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <limits>

SliderEx::SliderEx(QWidget *parent)
    : QSlider(parent)
{
    // Clicks beside the handle move by the page step, so a step of 0 leaves the value where it is.
    setSingleStep(0);
    setPageStep(0);
}

void SliderEx::wheelEvent(QWheelEvent *e)
{
    e->ignore();
}

// An empty handler leaves the event accepted, so keys stop here instead of going on to the parent.
void SliderEx::keyPressEvent(QKeyEvent *)
{
}

SpinBoxEx::SpinBoxEx(QWidget *parent)
    : QSpinBox(parent)
{
}

QValidator::State SpinBoxEx::validate(QString &text, int &pos) const
{
    // Comes before the clamp, so refusing wins when both flags are set. Intermediate keeps the
    // text in the field and makes Qt call fixup() later.
    if (m_refuseOutOfRange && isOutOfRange(text))
        return QValidator::Intermediate;
    if (!m_clampToMaximum)
        return QSpinBox::validate(text, pos);
    bool ok = false;
    // Parsed as 64 bits so that 3000000000, too large for an int, is still seen as above the
    // maximum. With a maximum of 99, typing 150 turns the field into 99.
    const qlonglong n = text.toLongLong(&ok, 10);
    if (ok && n > maximum()) {
        text = QString::number(maximum());
        return QValidator::Intermediate;
    }
    return QSpinBox::validate(text, pos);
}

bool SpinBoxEx::isOutOfRange(const QString &text) const
{
    bool ok = false;
    const qlonglong n = locale().toLongLong(text.trimmed(), &ok);
    // Text that does not parse as a number gives false and is left to Qt's own check.
    return ok && (n < minimum() || n > maximum());
}

// The signal goes out before Qt's fixup, so it carries the text as typed; the cast is needed
// because fixup() is const.
void SpinBoxEx::fixup(QString &text) const
{
    // Qt interprets a text it cannot accept as the previous value; the owner tells the user why.
    if (m_refuseOutOfRange && isOutOfRange(text))
        emit const_cast<SpinBoxEx *>(this)->outOfRange(text);
    QSpinBox::fixup(text);
}

QString SpinBoxEx::textFromValue(int value) const
{
    // Qt leaves the group separators in the text of the int's minimum (its absolute value
    // overflows), where every other value shows without them.
    QString text = QSpinBox::textFromValue(value);
    if (!isGroupSeparatorShown())
        text.remove(locale().groupSeparator());
    return text;
}

void SpinBoxEx::wheelEvent(QWheelEvent *e)
{
    e->ignore();
}

DoubleSpinBoxEx::DoubleSpinBoxEx(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

bool DoubleSpinBoxEx::isOutOfRange(const QString &text) const
{
    bool ok = false;
    const double n = locale().toDouble(text.trimmed(), &ok);
    return ok && (n < minimum() || n > maximum());
}

namespace {
// Whole numbers held as doubles are exact up to 2^53.
constexpr double kWholeLimit = 9007199254740992.0;
} // namespace

DoubleSpinBoxEx *DoubleSpinBoxEx::wholeNumbers(QWidget *parent, qint64 minimum, qint64 maximum, int step)
{
    auto *box = new DoubleSpinBoxEx(parent);
    box->setDecimals(0);
    box->setRange(double(minimum), double(maximum));
    box->setSingleStep(step);
    return box;
}

bool DoubleSpinBoxEx::fitsInt(qint64 n)
{
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

qint64 DoubleSpinBoxEx::wholeValue() const
{
    // Bounding first keeps llround() inside the range of its result type.
    return qint64(std::llround(qBound(-kWholeLimit, value(), kWholeLimit)));
}

QValidator::State DoubleSpinBoxEx::validate(QString &text, int &pos) const
{
    if (m_refuseOutOfRange && isOutOfRange(text))
        return QValidator::Intermediate;
    if (m_clampToMaximum) {
        bool ok = false;
        const double n = locale().toDouble(text.trimmed(), &ok);
        if (ok && n > maximum()) {
            // A whole-number box with a maximum of 4000000000 turns a typed 4000000001 into
            // 4000000000.
            text = QString::number(maximum(), 'f', decimals());
            return QValidator::Intermediate;
        }
    }
    return QDoubleSpinBox::validate(text, pos);
}

void DoubleSpinBoxEx::fixup(QString &text) const
{
    if (m_refuseOutOfRange && isOutOfRange(text))
        emit const_cast<DoubleSpinBoxEx *>(this)->outOfRange(text);
    QDoubleSpinBox::fixup(text);
}

void DoubleSpinBoxEx::wheelEvent(QWheelEvent *e)
{
    e->ignore();
}

SpinSlider::SpinSlider(QWidget *parent)
    : QWidget(parent)
    , m_spin(new SpinBoxEx(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_minButton(new QToolButton(this))
    , m_maxButton(new QToolButton(this))
    , m_unit(new QLabel(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_unit);
    row->addWidget(m_minButton);
    row->addWidget(m_slider);
    row->addWidget(m_maxButton);
    row->addWidget(m_spin);
    m_unit->hide();
    refresh();
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SpinSlider::OnEditorValueChanged);
    connect(m_slider, &QSlider::valueChanged, this, &SpinSlider::OnSliderMoved);
    connect(m_minButton, &QToolButton::clicked, this, &SpinSlider::OnMinButtonClicked);
    connect(m_maxButton, &QToolButton::clicked, this, &SpinSlider::OnMaxButtonClicked);
}

int SpinSlider::minimum() const { return m_spin->minimum(); }
int SpinSlider::maximum() const { return m_spin->maximum(); }
int SpinSlider::value() const { return m_spin->value(); }
void SpinSlider::setValue(int v) { m_spin->setValue(v); }
bool SpinSlider::showTicks() const { return m_slider->tickPosition() != QSlider::NoTicks; }
QString SpinSlider::unitText() const { return m_unit->text(); }

void SpinSlider::setMinimum(int v)
{
    m_spin->setMinimum(v);
    refresh();
}

void SpinSlider::setMaximum(int v)
{
    m_spin->setMaximum(v);
    refresh();
}

void SpinSlider::setSliderMultiplier(int m)
{
    if (m < 1)
        return;
    m_multiplier = m;
    refresh();
}

void SpinSlider::setShowTicks(bool on)
{
    m_slider->setTickPosition(on ? QSlider::TicksBelow : QSlider::NoTicks);
}

void SpinSlider::setUnitText(const QString &text)
{
    m_unit->setText(text);
    m_unit->setVisible(!text.isEmpty());
}

void SpinSlider::refresh()
{
    m_minButton->setText(QString::number(m_spin->minimum()));
    m_maxButton->setText(QString::number(m_spin->maximum()));
    // Qt may pull the slider's value into the new range; unblocked, that would reach
    // OnSliderMoved() and overwrite the spin box. A maximum of 105 with multiplier 10 ends the
    // slider at 10, so 105 is reached through the button or the box.
    const bool was = m_slider->blockSignals(true);
    m_slider->setRange(m_spin->minimum() / m_multiplier, m_spin->maximum() / m_multiplier);
    m_slider->blockSignals(was);
}

void SpinSlider::OnEditorValueChanged(int val)
{
    // Unblocked, a value of 57 with multiplier 10 would put the slider at 5 and come back to the
    // box as 50.
    const bool was = m_slider->blockSignals(true);
    m_slider->setValue(val / m_multiplier);
    m_slider->blockSignals(was);
    m_minButton->setEnabled(val != m_spin->minimum());
    m_maxButton->setEnabled(val != m_spin->maximum());
    emit valueChanged(val);
}

void SpinSlider::OnSliderMoved(int val)
{
    // The spin box clamps the product: with a minimum of 5 and multiplier 10, slider position 0
    // gives 5.
    m_spin->setValue(m_multiplier * val);
}

void SpinSlider::OnMinButtonClicked()
{
    m_spin->setValue(m_spin->minimum());
}

void SpinSlider::OnMaxButtonClicked()
{
    m_spin->setValue(m_spin->maximum());
}
