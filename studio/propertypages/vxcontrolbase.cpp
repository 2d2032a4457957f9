/*
 * Ties one page item to its label and its editing widget, and tells the parent object when the
 * user's value changes. Creation stores the item, builds the label, then runs the subclass's
 * widget setup. From then on the item holds the stored value and the widget the current one;
 * comparing the two decides whether the label is marked as changed. Committing copies the widget's
 * value into the item, restoring copies the item's back, and notifications travel to the parent as
 * events named after the label.
 */
#include "vxcontrolbase.h"

#include "vxeditcommit.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"

#include <QCoreApplication>
#include <QLabel>

namespace VXControlEvents {
// Registered once, in this order, so the numbers are the same in every run of one build.
static const QEvent::Type s_customChanged = QEvent::Type(QEvent::registerEventType());
static const QEvent::Type s_extend = QEvent::Type(QEvent::registerEventType());
static const QEvent::Type s_roiChanged = QEvent::Type(QEvent::registerEventType());
static const QEvent::Type s_valueChanged = QEvent::Type(QEvent::registerEventType());
QEvent::Type customChanged() { return s_customChanged; }
QEvent::Type extend() { return s_extend; }
QEvent::Type roiChanged() { return s_roiChanged; }
QEvent::Type valueChanged() { return s_valueChanged; }
} // namespace VXControlEvents

// The cast yields null when the parent is some other kind of object; events still go to that
// parent, because delivery uses parent() and not this pointer.
VXControlBase::VXControlBase(QObject *parent)
    : QObject(parent), m_propertyWidget(qobject_cast<VXPropertyWidget *>(parent))
{}

VXControlBase::~VXControlBase() = default;

QLabel *VXControlBase::label() const { return m_label; }

void VXControlBase::setLabelWidth(int width)
{
    if (m_label && !hasAttributeNoCase(QStringLiteral("AutoFit")))
        m_label->setMinimumWidth(width);
}

// A value equal to the current one sends no event. Otherwise the event is sent synchronously, so
// the parent has handled it before this returns.
void VXControlBase::changeValue(const QVariant &value)
{
    if (this->value() == value)
        return;
    setValue(value);
    notifyValueChanged(true);
}

void VXControlBase::setValue(const QVariant &value) { updateLabel(value); }

QVariant VXControlBase::text() const { return value(); }

bool VXControlBase::isChanged() const { return isValueChanged(value()); }

void VXControlBase::commitValue()
{
    if (!isChanged() || !m_item)
        return;
    // Store first, then refresh the label: the refresh compares against the stored value, so the
    // reverse order would leave the changed mark on.
    m_item->value = value();
    updateLabel(m_item->value);
}

void VXControlBase::restoreValue(bool notify)
{
    // While the user is typing, the stored value is not written into the widget, which would
    // overwrite the unfinished text. Only the label is refreshed, against the stored value.
    if (isTyping()) {
        holdAnswer();
        updateLabel(value());
        return;
    }
    if (!isChanged()) {
        updateLabel(value());
        return;
    }
    const QVariant stored = m_item ? m_item->value : QVariant();
    if (notify) {
        setValue(stored);
        notifyValueChanged(true);
    } else {
        // Blocks the event that a subclass's setValue may raise; notifyValueChanged still
        // refreshes the label while blocked.
        VXNotifyBlocker block(this);
        setValue(stored);
    }
}

void VXControlBase::setEnabled(bool) {}
void VXControlBase::reservedHook() {}
void VXControlBase::updateEnabledState() {}
void VXControlBase::setLimit(const QString &, const QVariant &) {}

QVariant VXControlBase::attribute(const QString &name) const
{
    return m_item ? m_item->attribute(name) : QVariant();
}

// Unlike attribute(), ignores the case of the name, so it has to scan. If two keys differ only in
// case, the first in the map's order wins.
QVariant VXControlBase::attributeNoCase(const QString &name) const
{
    if (!m_item)
        return QVariant();
    for (auto it = m_item->attributes.constBegin(); it != m_item->attributes.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

bool VXControlBase::setOptions(const QVariant &) { return true; }

bool VXControlBase::createLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("%1:").arg(m_item->displayName), parent);
    // The notify functions read the item's id back from this object name, so it must not be
    // changed.
    label->setObjectName(m_item->id);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (!m_item->toolTip.isEmpty())
        label->setToolTip(m_item->toolTip);
    label->setWordWrap(!hasAttributeNoCase(QStringLiteral("AutoFit")));
    // A hidden label is still kept, since notifications are dropped when there is none.
    if (hasAttributeNoCase(QStringLiteral("HideDisplayName")))
        label->hide();
    m_label = label;
    return true;
}

// Applies the common size and enable attributes to a widget that must already exist, so a subclass
// has to build its own before calling this. Without a widget it fails, and create() then fails
// too.
bool VXControlBase::init(QWidget *)
{
    QWidget *w = widget();
    if (!w)
        return false;
    if (!m_item)
        return true;
    for (auto it = m_item->attributes.constBegin(); it != m_item->attributes.constEnd(); ++it) {
        const QString &n = it.key();
        const QString v = it.value().toString();
        if (isStringEqual(n, QStringLiteral("MinWidth")))
            w->setMinimumWidth(v.toInt());
        else if (isStringEqual(n, QStringLiteral("MaxWidth")))
            w->setMaximumWidth(v.toInt());
        else if (isStringEqual(n, QStringLiteral("MinHeight")))
            w->setMinimumHeight(v.toInt());
        else if (isStringEqual(n, QStringLiteral("MaxHeight")))
            w->setMaximumHeight(v.toInt());
        else if (isStringEqual(n, QStringLiteral("Enable")))
            w->setEnabled(v == QLatin1String("1"));
    }
    return true;
}

bool VXControlBase::postInit() { return true; }

bool VXControlBase::isValueChanged(const QVariant &value) const
{
    return m_item && value != m_item->value;
}

bool VXControlBase::create(_tagVXPropertyItem *item, QWidget *parent)
{
    if (!item)
        return false;
    // Must come before createLabel(), which reads the item without a null check. The steps below
    // stop at the first that fails.
    m_item = item;
    return createLabel(parent) && init(parent) && postInit();
}

// Takes ownership of the event on every path. sendEvent() leaves deletion to the caller, while
// postEvent() hands the event to the queue, which deletes it after delivery.
void VXControlBase::deliver(QEvent *event, bool sync)
{
    QObject *target = parent();
    if (!target) {
        delete event;
        return;
    }
    if (sync) {
        QCoreApplication::sendEvent(target, event);
        delete event;
    } else {
        QCoreApplication::postEvent(target, event);
    }
}

void VXControlBase::notifyValueChanged(bool sync)
{
    updateLabel(value());
    if (m_blockNotify || !m_label)
        return;
    if (m_editCommit)
        m_editCommit->clearResend();
    deliver(new VXValueChangedEvent(m_label->objectName(), this), sync);
}

void VXControlBase::notifyCustomChanged(const QString &type, const QVariant &params, bool sync)
{
    if (m_blockNotify || !m_label || type.isEmpty())
        return;
    QVariantMap map{{QStringLiteral("Type"), type}};
    if (params.isValid())
        map.insert(QStringLiteral("Params"), params);
    deliver(new VXCustomChangedEvent(m_label->objectName(), this, map), sync);
}

// Always synchronous and, unlike the other two notifications, not held back by m_blockNotify.
void VXControlBase::notifyExtend(const QString &controlId)
{
    if (!m_label)
        return;
    deliver(new VXExtendEvent(m_label->objectName(), this, QVariantMap{{QStringLiteral("ControlID"), controlId}}),
            true);
}

// An item whose ChangedTips is "0" ignores this call for on and off alike. The label is not
// redrawn here; the new setting shows at the next updateLabel().
void VXControlBase::setChangedTips(bool on)
{
    if (m_item && m_item->attributes.value(QStringLiteral("ChangedTips")).toString() == QLatin1String("0"))
        return;
    m_changedTips = on;
}

// For an item named Gain, a differing value shows a red "Gain:*" and a matching one "Gain:". The
// name is escaped in the first case because that text is markup.
void VXControlBase::updateLabel(const QVariant &value)
{
    if (!m_changedTips || !m_label || !m_item)
        return;
    if (isValueChanged(value))
        // A deep red: plain red on the page's grey is too faint to read (below 4.5:1).
        m_label->setText(QStringLiteral("<font color=#c00000>%1:*</font>").arg(m_item->displayName.toHtmlEscaped()));
    else
        m_label->setText(QStringLiteral("%1:").arg(m_item->displayName));
}

// Leaves widget and label alone, so the changed mark may be out of date until the label is next
// refreshed.
void VXControlBase::setStoredValue(const QVariant &value)
{
    if (m_item)
        m_item->value = value;
}

// Created on first request. A control that never asks for it never counts as typing, so
// restoreValue() always goes on to compare and restore.
VXEditCommit *VXControlBase::editCommit()
{
    if (!m_editCommit)
        m_editCommit = new VXEditCommit(this);
    return m_editCommit;
}

bool VXControlBase::isTyping() const { return m_editCommit && m_editCommit->isTyping(); }

void VXControlBase::holdAnswer()
{
    if (m_editCommit)
        m_editCommit->holdAnswer();
}

QString VXControlBase::id() const { return m_item ? m_item->id : QString(); }

QString VXControlBase::controlType() const { return m_item ? m_item->controlType : QString(); }

bool VXControlBase::isSecret() const { return m_item && m_item->isSecret(); }

QString VXControlBase::maskedText(const QVariant &value) const
{
    // The mask has a fixed length, so it does not reveal how long the value is.
    return isSecret() ? QStringLiteral("******") : value.toString();
}

bool isStringEqual(const QString &a, const QString &b, bool caseInsensitive)
{
    return a.compare(b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

void setWidgetWidthLimits(QWidget *widget, int minimum, int maximum)
{
    if (!widget)
        return;
    // Sets both directions, so calling this after setWidgetHeightLimits() replaces the vertical
    // policy set there.
    widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    if (minimum > 0)
        widget->setMinimumWidth(minimum);
    // A maximum not above the minimum is ignored: 100 and 80 set only the minimum of 100.
    if (maximum > 0 && maximum > minimum)
        widget->setMaximumWidth(maximum);
}

void setWidgetHeightLimits(QWidget *widget, int minimum, int maximum)
{
    if (!widget)
        return;
    // Starts from the current policy to keep the horizontal part, such as the one set by
    // setWidgetWidthLimits().
    QSizePolicy p = widget->sizePolicy();
    p.setVerticalPolicy(QSizePolicy::Minimum);
    widget->setSizePolicy(p);
    if (minimum > 0)
        widget->setMinimumHeight(minimum);
    if (maximum > 0 && maximum > minimum)
        widget->setMaximumHeight(maximum);
}
