/*
 * Edits pairs of numbers as text, "x,y" for a point or size and "x,y|x,y" for a line.
 * VXPointPrivate holds the two spin boxes and converts between them and the text; VXPairControl
 * wraps one such editor and VXLine two. Each init builds its editors, applies the item's limits
 * and then its value, because a spin box clamps a value to the range it has at that moment. A
 * user's edit travels from the spin box through the editor's valueChanged to notifyValueChanged.
 */
#include "vxpointcontrols.h"

#include "spinboxex.h"
#include "vxcommoncontrols.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLabel>

using VXText::tr_;

namespace {
// Selects which property apply sets; Value is what its last branch stands for.
enum { Minimum, Maximum, Step, Value };

// Minimum, Maximum and Step of the item to one editor.
void applyPairAttributes(const _tagVXPropertyItem *item, VXPointPrivate *editor)
{
    forEachAttribute(item, [editor](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            editor->setMinimum(v);
        else if (n == QLatin1String("maximum"))
            editor->setMaximum(v);
        else if (n == QLatin1String("step"))
            editor->setStep(v);
    });
}
} // namespace

// doubleMode fixes the type of both boxes for the editor's life, and the casts in text() rely on
// it.
VXPointPrivate::VXPointPrivate(bool doubleMode, QWidget *parent) : QWidget(parent), m_double(doubleMode)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *lx = new QLabel(QStringLiteral("X:"));
    lx->setObjectName(QStringLiteral("ID_X"));
    lx->setMaximumWidth(20);
    layout->addWidget(lx);
    m_x = makeSpin(QStringLiteral("X"));
    layout->addWidget(m_x);
    auto *ly = new QLabel(QStringLiteral("Y:"));
    ly->setObjectName(QStringLiteral("ID_Y"));
    ly->setMaximumWidth(20);
    layout->addWidget(ly);
    m_y = makeSpin(QStringLiteral("Y"));
    layout->addWidget(m_y);
}

QAbstractSpinBox *VXPointPrivate::makeSpin(const QString &name)
{
    QAbstractSpinBox *box;
    if (m_double) {
        auto *d = new DoubleSpinBoxEx;
        d->setRange(-9999.99, 9999.99);
        // The context object is the editor, and the captured box is the sender itself, so the
        // pointer is valid whenever the lambda runs. Focus returns to the box after listeners have
        // handled the change.
        connect(d, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, d] {
            emit valueChanged();
            d->setFocus(Qt::OtherFocusReason);
        });
        box = d;
    } else {
        auto *i = new SpinBoxEx;
        i->setRange(-9999, 9999);
        // QOverload names the int signal, since valueChanged may also have a QString overload.
        connect(i, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, i] {
            emit valueChanged();
            i->setFocus(Qt::OtherFocusReason);
        });
        box = i;
    }
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    box->setMinimumWidth(75);
    box->setMinimumHeight(28);
    box->setObjectName(name);
    // The box has no parent yet; adding it to the constructor's layout gives it one.
    return box;
}

void VXPointPrivate::apply(QAbstractSpinBox *box, const QString &text, int what)
{
    // The cast picks the number type, and a null box matches neither branch. Text that does not
    // parse converts to 0, and so does "1.5" for an integer box.
    if (auto *d = qobject_cast<QDoubleSpinBox *>(box)) {
        const double v = text.toDouble();
        what == Minimum ? d->setMinimum(v) : what == Maximum ? d->setMaximum(v) : what == Step ? d->setSingleStep(v) : d->setValue(v);
    } else if (auto *i = qobject_cast<QSpinBox *>(box)) {
        const int v = text.toInt();
        what == Minimum ? i->setMinimum(v) : what == Maximum ? i->setMaximum(v) : what == Step ? i->setSingleStep(v) : i->setValue(v);
    }
}

void VXPointPrivate::setMinimum(const QString &x, const QString &y)
{
    apply(m_x, x, Minimum);
    apply(m_y, y, Minimum);
}

void VXPointPrivate::setMaximum(const QString &x, const QString &y)
{
    apply(m_x, x, Maximum);
    apply(m_y, y, Maximum);
}

void VXPointPrivate::setMinimum(const QString &text)
{
    // "0,10" gives X 0 and Y 10, while a single "5" serves both boxes. Parts after the second are
    // ignored.
    const QStringList p = text.split(QLatin1Char(','));
    p.size() > 1 ? setMinimum(p.at(0), p.at(1)) : setMinimum(text, text);
}

void VXPointPrivate::setMaximum(const QString &text)
{
    const QStringList p = text.split(QLatin1Char(','));
    p.size() > 1 ? setMaximum(p.at(0), p.at(1)) : setMaximum(text, text);
}

void VXPointPrivate::setStep(const QString &text)
{
    // Unlike the limits, the step is not split at a comma: one number serves both boxes.
    apply(m_x, text, Step);
    apply(m_y, text, Step);
}

void VXPointPrivate::setLabels(const QString &x, const QString &y)
{
    // The labels are found by the object names given in the constructor, so the names must stay
    // the same in both places.
    if (auto *l = findChild<QLabel *>(QStringLiteral("ID_X")))
        l->setText(x);
    if (auto *l = findChild<QLabel *>(QStringLiteral("ID_Y")))
        l->setText(y);
}

void VXPointPrivate::setValues(const QString &x, const QString &y)
{
    // While blocked, the boxes emit nothing, so a value set by the program neither counts as an
    // edit nor pulls the focus.
    const QSignalBlocker bx(m_x);
    const QSignalBlocker by(m_y);
    apply(m_x, x, Value);
    apply(m_y, y, Value);
}

void VXPointPrivate::setText(const QString &text)
{
    const QStringList p = text.split(QLatin1Char(','));
    // Exactly two parts are needed; "7" or "1,2,3" leaves both boxes as they were.
    if (p.size() == 2)
        setValues(p.at(0), p.at(1));
}

QString VXPointPrivate::text() const
{
    if (!m_x || !m_y)
        return QString();
    // The 'g' format drops trailing zeros, so 1.50 and 2.00 read "1.5,2".
    if (m_double) {
        return QStringLiteral("%1,%2")
            .arg(static_cast<QDoubleSpinBox *>(m_x)->value(), 0, 'g', -1)
            .arg(static_cast<QDoubleSpinBox *>(m_y)->value(), 0, 'g', -1);
    }
    return QStringLiteral("%1,%2").arg(static_cast<QSpinBox *>(m_x)->value()).arg(static_cast<QSpinBox *>(m_y)->value());
}

VXPairControl::VXPairControl(QObject *parent, bool doubleMode, bool size)
    : VXControlBase(parent), m_doubleMode(doubleMode), m_size(size)
{}

bool VXPairControl::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new VXPointPrivate(m_doubleMode);
    layout->addWidget(m_editor);
    if (m_size)
        m_editor->setLabels(QStringLiteral("W"), QStringLiteral("H"));
    // Limits come before the value: with a maximum of 20000, the value "15000,0" would otherwise
    // be cut to the default 9999.
    applyPairAttributes(m_item, m_editor);
    setValue(m_item ? m_item->value : QVariant());
    // Connected last, so a minimum of 5 that lifts the initial 0 during setup is not reported as a
    // change.
    connect(m_editor, &VXPointPrivate::valueChanged, this, [this] { notifyValueChanged(true); });
    return VXControlBase::init(parent);
}

void VXPairControl::setValue(const QVariant &value)
{
    // The base class receives each value, but an invalid or empty one leaves the boxes showing the
    // earlier pair.
    VXControlBase::setValue(value);
    if (m_editor && value.isValid() && !value.toString().isEmpty())
        m_editor->setText(value.toString());
}

// Read from the boxes, so the result reflects clamping and may differ from the text last passed to
// setValue.
QVariant VXPairControl::value() const { return m_editor ? QVariant(m_editor->text()) : QVariant(); }

bool VXLine::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *column = new QVBoxLayout(m_container);
    column->setContentsMargins(0, 0, 0, 0);
    // The first pass fills m_start and the second m_end, chosen by whether m_start is still null;
    // the order of the keys therefore decides which row is which.
    for (const char *key : {"#IDS_Point_Start", "#IDS_Point_End"}) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(tr_(QString::fromLatin1(key)));
        label->setFixedWidth(30);
        row->addWidget(label);
        auto *editor = new VXPointPrivate(false);
        row->addWidget(editor);
        connect(editor, &VXPointPrivate::valueChanged, this, [this] { notifyValueChanged(true); });
        column->addLayout(row);
        (m_start ? m_end : m_start) = editor;
    }
    // Both ends share the item's limits and step, set before the value for the sake of clamping.
    applyPairAttributes(m_item, m_start);
    applyPairAttributes(m_item, m_end);
    setValue(m_item ? m_item->value : QVariant());
    return VXControlBase::init(parent);
}

void VXLine::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_start || !m_end || !value.isValid() || value.toString().isEmpty())
        return;
    const QStringList parts = value.toString().split(QLatin1Char('|'));
    // "1,2|3,4" sets the start to 1,2 and the end to 3,4; without exactly one bar neither end
    // changes.
    if (parts.size() != 2)
        return;
    // Each half is checked on its own by setText, so "1,2|3" moves just the start.
    m_start->setText(parts.at(0));
    m_end->setText(parts.at(1));
}

QVariant VXLine::value() const
{
    if (!m_start || !m_end)
        return QVariant();
    // Both texts go in through one arg call, in the form setValue splits again.
    return QStringLiteral("%1|%2").arg(m_start->text(), m_end->text());
}
