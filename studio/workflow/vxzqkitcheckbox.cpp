/*
 * Shows one check box per permitted option, or a single unlabelled switch when the item has no
 * options. The two forms store different values: the options give the checked ids joined with "|",
 * the switch gives "1" or "0". singleSwitch() tells them apart for both loading and reading, so
 * the two directions stay in agreement.
 */
#include "vxzqkitcheckbox.h"

#include "vxcommoncontrols.h"
#include "vxkititem.h"
#include "vxpropertyinfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>

namespace {
// Object name that marks the switch; no option's value should equal it.
const char *kSingle = "IDC_CheckBox";
} // namespace

VXZqKitCheckBox::VXZqKitCheckBox(QObject *parent) : VXControlBase(parent) {}

QWidget *VXZqKitCheckBox::widget() const { return m_editor; }

QList<QCheckBox *> VXZqKitCheckBox::boxes() const
{
    return m_editor ? m_editor->findChildren<QCheckBox *>() : QList<QCheckBox *>();
}

// The count alone is not enough: a list with one permitted option also gives one box, but that box
// bears the option's value as its name.
QCheckBox *VXZqKitCheckBox::singleSwitch() const
{
    const QList<QCheckBox *> all = boxes();
    if (all.size() == 1 && all.first()->objectName() == QLatin1String(kSingle))
        return all.first();
    return nullptr;
}

bool VXZqKitCheckBox::init(QWidget *parent)
{
    m_editor = new QWidget(parent);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_editor->setStyleSheet(QStringLiteral("QCheckBox::indicator {width:24px; height:24px;}"));
    auto *group = new QButtonGroup(m_editor);
    // Several boxes may be checked at once; the group is there to give one click signal for all of
    // them.
    group->setExclusive(false);
    auto *grid = new QGridLayout(m_editor);
    grid->setContentsMargins(0, 3, 0, 3);
    grid->setSpacing(15);

    const _tagVXPropertyItem *item = this->item();
    // -1 when RowCount is absent; a RowCount that is no number gives 0.
    const int rowCount = [&] {
        bool found = false;
        const QString v = VXKitItem::param(item, QStringLiteral("RowCount"), &found);
        return found ? v.toInt() : -1;
    }();
    // The single switch only for an item without options: a Limit leaving none leaves no box.
    if (!itemOptions(item).isEmpty()) {
        int index = 0;
        for (const VXFeatureInfo &f : VXKitItem::permittedOptions(item)) {
            auto *box = new QCheckBox(f.text.toString(), m_editor);
            box->setObjectName(f.value);
            group->addButton(box, index);
            VXKitItem::addToGrid(grid, box, index++, rowCount);
        }
    } else {
        auto *box = new QCheckBox(m_editor);
        box->setObjectName(QLatin1String(kSingle));
        // No text of its own: the tool tip names it for whoever does not see the title.
        if (item)
            box->setToolTip(item->displayName);
        group->addButton(box, 0);
        grid->addWidget(box, 0, 0);
    }
    if (item)
        setValue(item->value);
    // Only user clicks emit buttonClicked, so the setChecked() calls in setValue() do not report a
    // change.
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), group,
            [this](QAbstractButton *) { notifyValueChanged(true); }, Qt::DirectConnection);
    return VXControlBase::init(parent);
}

// "2|5" checks the boxes named 2 and 5 and unchecks the others, so an empty value clears them all.
// An invalid value changes nothing. The switch is on for exactly "1".
void VXZqKitCheckBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_editor || !value.isValid())
        return;
    const QString text = value.toString();
    if (QCheckBox *single = singleSwitch()) {
        single->setChecked(text == QLatin1String("1"));
        return;
    }
    const QStringList parts = text.split(QLatin1Char('|'));
    for (QCheckBox *box : boxes())
        box->setChecked(parts.contains(box->objectName()));
}

// Shared by value() and text(). The ids or texts come in the order of the boxes, not in that of
// the loaded value: with box 2 before box 5, loading "5|2" gives back "2|5". The switch returns
// "1" or "0" even when texts are asked for, as it has none.
QVariant VXZqKitCheckBox::joined(bool texts) const
{
    if (!m_editor)
        return QVariant();
    if (QCheckBox *single = singleSwitch())
        return single->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    QStringList picked;
    for (QCheckBox *box : boxes())
        if (box->isChecked())
            picked << (texts ? box->text() : box->objectName());
    return picked.join(QLatin1Char('|'));
}

QVariant VXZqKitCheckBox::value() const { return joined(false); }

QVariant VXZqKitCheckBox::text() const { return joined(true); }
