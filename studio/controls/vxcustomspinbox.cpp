/*
 * Couples a combo box of presets with a spin box whose number is the control's value. Picking a
 * preset writes its number into the spin box, and the spin box's change signal sends the
 * notification. A limit with a single range shows both and adds a custom entry that unlocks
 * typing; otherwise the spin box is hidden and merely holds the chosen number. Values set from
 * outside go to both widgets with their signals blocked.
 */
#include "vxcustomspinbox.h"
#include "vxcommoncontrols.h"
#include "vxeditcommit.h"

#include "comboboxex.h"
#include "spinboxex.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>

using VXText::tr_;

namespace {
// Accepts ASCII digits only, so an empty text or one with a sign, such as "-1", is refused.
bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

void applySpinAttributes(const QMap<QString, QVariant> &attributes, SpinBoxEx *spin)
{
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const int n = saturatedInt(it.value().toString());
        if (isStringEqual(it.key(), QStringLiteral("Minimum")))
            spin->setMinimum(n);
        else if (isStringEqual(it.key(), QStringLiteral("Maximum")))
            spin->setMaximum(n);
        else if (isStringEqual(it.key(), QStringLiteral("Step")))
            spin->setSingleStep(n);
    }
}

bool VXCustomSpinBox::init(QWidget *parent)
{
    if (!m_item || m_item->limit.isEmpty())
        return false;
    m_container = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_combo = new ComboBoxEx(m_container);
    m_combo->setMinimumWidth(100);
    m_combo->setMaximumHeight(28);
    layout->addWidget(m_combo);
    bool rangeForm = m_item->limit.contains(QLatin1Char('_'));
    m_spin = new SpinBoxEx(m_container);
    m_spin->m_clampToMaximum = true;
    m_spin->setMinimumWidth(75);
    m_spin->setMaximumHeight(28);
    layout->addWidget(m_spin);
    // Runs before the limit is read: the setRange calls further down replace a Minimum or Maximum
    // given here, while Step stays in effect.
    applySpinAttributes(m_item->attributes, m_spin);

    VXValuePairs options;
    if (rangeForm) {
        VXValuePairs ranges;
        parseLimitRanges(m_item->limit, &ranges, &options);
        // Anything but exactly one range falls back to the plain list form.
        if (ranges.size() == 1)
            m_spin->setRange(saturatedInt(ranges.first().first.toString()),
                             saturatedInt(ranges.first().second.toString()));
        else
            rangeForm = false;
    } else {
        parseOptionList(m_item->limit, &options);
    }
    // Starting at 0 keeps 0 inside the hidden spin box's range: options 5 and 10 give 0 to 10,
    // options -3 and 8 give -3 to 8.
    qlonglong smallest = 0, largest = 0;
    for (const auto &option : qAsConst(options)) {
        const QString first = option.first.toString(), second = option.second.toString();
        QString label = VXI18nUtil::textById(second), data = first;
        // A pair may come in either order. "5" with a caption keeps 5 as data, a caption with "5"
        // is swapped, and if both are digits the first is the data.
        if (digitsOnly(second) && !digitsOnly(first)) {
            label = VXI18nUtil::textById(first);
            data = second;
        }
        m_combo->addItem(label, data);
        smallest = qMin(smallest, data.toLongLong());
        largest = qMax(largest, data.toLongLong());
    }
    if (rangeForm) {
        // The negative data marks the custom entry for onPresetChanged and text(). It must stay
        // last, since setValue selects the last entry for a number that matches no preset.
        m_combo->addItem(tr_("#IDS_Custom"), QStringLiteral("-1"));
    } else {
        m_spin->hide();
        m_spin->setRange(int(qBound<qlonglong>(INT_MIN, smallest, INT_MAX)),
                         int(qBound<qlonglong>(INT_MIN, largest, INT_MAX)));
    }
    // Connected after the entries are added, because the first one added already changes the
    // current index.
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VXCustomSpinBox::onPresetChanged);
    VXUIHelper::adjustComboPopupWidth(m_combo);
    if (m_item->value.isValid()) {
        VXNotifyBlocker quiet(this);
        setValue(m_item->value);
    }
    // A typed number goes out when its edit is finished; preset picks and steps at once.
    editCommit()->watch(m_spin);
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &VXCustomSpinBox::onSpinValueChanged);
    return VXControlBase::init(parent);
}

void VXCustomSpinBox::onPresetChanged()
{
    const int n = m_combo->currentData().toString().toInt();
    if (n < 0) {
        m_spin->setReadOnly(false);
        return;
    }
    m_spin->setReadOnly(true);
    // Notifies through valueChanged, so picking a preset whose number is already in the box sends
    // nothing.
    m_spin->setValue(n);
}

void VXCustomSpinBox::onSpinValueChanged()
{
    // An edit finished by the focus leaving must not pull the focus back.
    const bool focused = m_spin->hasFocus();
    notifyValueChanged(true);
    // The pointer is tested again because the notification has run in between.
    if (focused && m_spin)
        m_spin->setFocus();
}

QVariant VXCustomSpinBox::value() const
{
    return m_spin ? QVariant(QString::number(m_spin->value())) : QVariant();
}

QVariant VXCustomSpinBox::text() const
{
    if (!m_combo)
        return QVariant();
    // With the custom entry current, the number itself is the text, for example "37" instead of
    // the entry's caption.
    if (m_combo->currentData().toString().toInt() < 0)
        return value();
    return m_combo->currentText();
}

void VXCustomSpinBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_combo || !m_spin || !value.isValid() || value.toString().isEmpty())
        return;
    {
        // Blocked so that a value set from outside isn't reported back as a user's change.
        const QSignalBlocker quietSpin(m_spin);
        m_spin->setValue(value.toString().toInt());
    }
    const QSignalBlocker quiet(m_combo);
    // Matches the text, not the number: "05" doesn't find a preset stored as "5".
    const int found = m_combo->findData(value.toString(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0) {
        m_combo->setCurrentIndex(m_combo->count() - 1);
    } else if (m_combo->currentData().toString().toInt() >= 0) {
        // Reached only while a preset is current. If the custom entry is showing, a number that
        // equals a preset leaves it selected, so the box isn't locked during typing.
        m_combo->setCurrentIndex(found);
        m_spin->setReadOnly(true);
    }
}
