/*
 * Edits a rectangle as two point controls, left and top in the first, right and bottom in the
 * second. The value is one comma-separated text in the order left, top, right, bottom; init sets
 * ranges and step from the item's parameters, then connects the change signals and applies the
 * stored value.
 */
#include "vxzqrectanglebox.h"

#include "vxkititem.h"
#include "vxpropertyinfo.h"
#include "vxpointcontrols.h"

#include <QBoxLayout>

VXZqRectangleBox::VXZqRectangleBox(QObject *parent) : VXControlBase(parent) {}

QWidget *VXZqRectangleBox::widget() const { return m_container; }

bool VXZqRectangleBox::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *column = new QVBoxLayout(m_container);
    column->setContentsMargins(0, 0, 0, 0);
    const auto addCorner = [&](const QString &x, const QString &y) {
        auto *corner = new VXPointPrivate(false);
        corner->setLabels(x, y);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(corner);
        // Adding the row to the column also makes the container the parent of the corner, which
        // was created without one.
        column->addLayout(row);
        return corner;
    };
    m_first = addCorner(QStringLiteral("L:"), QStringLiteral("T:"));
    m_second = addCorner(QStringLiteral("R:"), QStringLiteral("B:"));

    for (const auto &p : VXKitItem::params(item())) {
        const bool minimum = isStringEqual(p.first, QStringLiteral("Minimum"));
        if (minimum || isStringEqual(p.first, QStringLiteral("Maximum"))) {
            const QStringList parts = p.second.split(QLatin1Char(','));
            // A range needs one bound for each coordinate. "0,0,640,480" as Maximum gives the
            // first corner 0 and 0 and the second 640 and 480; a text with another count of parts
            // is skipped and the corners keep their range.
            if (parts.size() != 4)
                continue;
            if (minimum) {
                m_first->setMinimum(parts.at(0), parts.at(1));
                m_second->setMinimum(parts.at(2), parts.at(3));
            } else {
                m_first->setMaximum(parts.at(0), parts.at(1));
                m_second->setMaximum(parts.at(2), parts.at(3));
            }
        } else if (isStringEqual(p.first, QStringLiteral("Step"))) {
            m_first->setStep(p.second);
            m_second->setStep(p.second);
        }
    }
    // Connected once the ranges stand: a range clamping the start value is no user change.
    for (VXPointPrivate *corner : {m_first.data(), m_second.data()})
        connect(corner, &VXPointPrivate::valueChanged, this, [this] { notifyValueChanged(true); });
    if (item())
        setValue(item()->value);
    return VXControlBase::init(parent);
}

void VXZqRectangleBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_first || !m_second || !value.isValid() || value.toString().isEmpty())
        return;
    const QStringList parts = value.toString().split(QLatin1Char(','));
    // Both corners are set or neither: "10,20,30" has three parts and changes nothing on screen.
    if (parts.size() != 4)
        return;
    m_first->setValues(parts.at(0), parts.at(1));
    m_second->setValues(parts.at(2), parts.at(3));
}

QVariant VXZqRectangleBox::value() const
{
    if (!m_first || !m_second)
        return QVariant();
    // Each corner contributes its own pair, so "10,20" and "30,40" become "10,20,30,40". setValue
    // needs exactly four parts, so a corner's text must hold a single comma for the value to be
    // read back.
    return QStringLiteral("%1,%2").arg(m_first->text(), m_second->text());
}
