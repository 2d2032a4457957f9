#pragma once

#include "studio_propertypages_global.h"

// Base of every control on a settings page: a title label, the editor widgets of one page
// item, changed-value marking, and the events that report changes to the property widget.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QLabel;
class QWidget;
class VXPropertyWidget;
struct _tagVXPropertyItem;

class VXControlBase;
class VXEditCommit;

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXControlEventBase
{
public:
    VXControlEventBase(const QString &name, VXControlBase *control, const QVariant &value = QVariant())
        : m_name(name), m_control(control), m_value(value)
    {}
    virtual ~VXControlEventBase() = default;
    QString name() const { return m_name; }
    VXControlBase *control() const { return m_control; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

private:
    QString m_name;
    VXControlBase *m_control;
    QVariant m_value;
};

namespace VXControlEvents {
STUDIO_PROPERTYPAGES_TEST_EXPORT QEvent::Type customChanged();
STUDIO_PROPERTYPAGES_TEST_EXPORT QEvent::Type extend();
STUDIO_PROPERTYPAGES_EXPORT QEvent::Type roiChanged();
STUDIO_PROPERTYPAGES_TEST_EXPORT QEvent::Type valueChanged();
} // namespace VXControlEvents

template<QEvent::Type (*TypeOf)()>
class VXControlEvent : public QEvent, public VXControlEventBase
{
public:
    VXControlEvent(const QString &name, VXControlBase *control, const QVariant &value = QVariant())
        : QEvent(TypeOf()), VXControlEventBase(name, control, value)
    {}
    static QEvent::Type eventType() { return TypeOf(); }
};

using VXCustomChangedEvent = VXControlEvent<&VXControlEvents::customChanged>;
using VXExtendEvent = VXControlEvent<&VXControlEvents::extend>;
using VXROIChangedEvent = VXControlEvent<&VXControlEvents::roiChanged>;
using VXValueChangedEvent = VXControlEvent<&VXControlEvents::valueChanged>;

class STUDIO_PROPERTYPAGES_EXPORT VXControlBase : public QObject
{
    Q_OBJECT
public:
    explicit VXControlBase(QObject *parent = nullptr);
    ~VXControlBase() override;

    virtual QLabel *label() const;
    virtual void setLabelWidth(int width);
    virtual QWidget *widget() const = 0;
    virtual void changeValue(const QVariant &value);
    virtual void setValue(const QVariant &value);
    virtual QVariant value() const = 0;
    virtual QVariant text() const;
    virtual bool isChanged() const;
    virtual void commitValue();
    virtual void restoreValue(bool notify);
    virtual void setEnabled(bool enabled);
    virtual void reservedHook();
    virtual void updateEnabledState();
    virtual void setLimit(const QString &key, const QVariant &value);
    virtual QVariant attribute(const QString &name) const;
    virtual bool setOptions(const QVariant &options);
    virtual bool createLabel(QWidget *parent);
    virtual bool init(QWidget *parent);
    virtual bool postInit();
    virtual bool isValueChanged(const QVariant &value) const;
    // The grammar of a value this control composes itself and in which "," is part of the
    // value ("ColorRange", "RegExpEdit"); the command layer lets such a value through only
    // when it passes that grammar's check. Empty for every other control.
    virtual QString composedValueCheck() const { return QString(); }

    bool create(_tagVXPropertyItem *item, QWidget *parent = nullptr);
    void notifyValueChanged(bool sync);
    void notifyCustomChanged(const QString &type, const QVariant &params, bool sync);
    void notifyExtend(const QString &controlId);
    void setBlockNotify(bool block) { m_blockNotify = block; }
    bool isNotifyBlocked() const { return m_blockNotify; }
    void setChangedTips(bool on);
    bool changedTips() const { return m_changedTips; }
    void updateLabel(const QVariant &value);
    void setStoredValue(const QVariant &value);

    // The control's typed-text commit, made on first use by controls whose editors take typing.
    VXEditCommit *editCommit();
    // The user is typing a value not yet finished: a device answer to an earlier value must
    // not overwrite it; holdAnswer keeps the answer for the finish instead.
    bool isTyping() const;
    void holdAnswer();

    _tagVXPropertyItem *item() const { return m_item; }
    VXPropertyWidget *propertyWidget() const { return m_propertyWidget; }
    QString id() const;
    QString controlType() const;
    // Case-insensitive lookup of another attribute of the item.
    QVariant attributeNoCase(const QString &name) const;
    bool hasAttributeNoCase(const QString &name) const { return attributeNoCase(name).isValid(); }
    bool isSecret() const;
    // The text to log or show for a value: masked for secret items.
    QString maskedText(const QVariant &value) const;
    QString maskedText() const { return maskedText(value()); }

protected:
    void deliver(QEvent *event, bool sync);

    bool m_changedTips = false;
    bool m_blockNotify = false;
    QPointer<QLabel> m_label;
    _tagVXPropertyItem *m_item = nullptr;
    VXPropertyWidget *m_propertyWidget = nullptr;
    QPointer<VXEditCommit> m_editCommit;
};

STUDIO_PROPERTYPAGES_EXPORT bool isStringEqual(
    const QString &a, const QString &b, bool caseInsensitive = true);
STUDIO_PROPERTYPAGES_EXPORT void setWidgetWidthLimits(QWidget *widget, int minimum, int maximum);
STUDIO_PROPERTYPAGES_EXPORT void setWidgetHeightLimits(QWidget *widget, int minimum, int maximum);

// Sets the flag for the lifetime of the guard.
class STUDIO_PROPERTYPAGES_EXPORT VXNotifyBlocker
{
public:
    explicit VXNotifyBlocker(VXControlBase *c) : m_c(c) { m_c->setBlockNotify(true); }
    ~VXNotifyBlocker() { m_c->setBlockNotify(false); }

private:
    VXControlBase *m_c;
};
