#pragma once

#include "studio_propertypages_global.h"

// The framework's built-in page controls: labels, pictures, panels, choices, text entry,
// numbers, switches and addresses.

#include "vxcontrolbase.h"
#include "vxpropertyinfo.h"

#include "comboboxex.h"
#include "ipeditwidget.h"
#include "lineeditex.h"
#include "spinboxex.h"
#include "togglebutton.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <QLabel>
#include <QTextEdit>

class QSlider;

// Options of an item: its "StringList" child element, then its StringList attribute.
STUDIO_PROPERTYPAGES_EXPORT QVariantList itemOptions(const _tagVXPropertyItem *item);
STUDIO_PROPERTYPAGES_EXPORT VXFeatureInfo toFeatureInfo(const QVariant &v);
STUDIO_PROPERTYPAGES_TEST_EXPORT QStringList itemAllowedValues(const _tagVXPropertyItem *item);
// The options a choice control offers: the page's that the reader allows; when it allows none
// of them, the reader's own (its labels where its range answer gives them).
STUDIO_PROPERTYPAGES_EXPORT QVariantList itemOfferedOptions(
    const _tagVXPropertyItem *item, const QStringList &hidden);
// StringListHide values, never hiding the item's stored value.
STUDIO_PROPERTYPAGES_TEST_EXPORT QStringList itemHiddenValues(const _tagVXPropertyItem *item);

// The item's attributes in the map's key order, each name lower-cased: page files spell
// them without regard to case.
template<class F>
STUDIO_PROPERTYPAGES_EXPORT void forEachAttribute(const _tagVXPropertyItem *item, F f)
{
    if (!item)
        return;
    for (auto it = item->attributes.constBegin(); it != item->attributes.constEnd(); ++it)
        f(it.key().toLower(), it.value().toString());
}

// A slider that stands for value = Multiple * position + Remainder.
struct STUDIO_PROPERTYPAGES_TEST_EXPORT VXSliderScale
{
    int multiple = 1;
    int remainder = 0;
    // Minimum, Maximum and Step to the slider, Multiple and Remainder to the scale.
    void configure(const _tagVXPropertyItem *item, QSlider *slider);
    int valueAt(int position) const { return multiple * position + remainder; }
    int positionOf(int value) const { return (value - remainder) / multiple; }
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXLabel : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;

private:
    QPointer<QLabel> m_widget;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXImage : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    QVariant value() const override { return QVariant(); }

private:
    QPointer<QLabel> m_widget;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXPanel : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    QVariant value() const override;

private:
    QPointer<QWidget> m_widget;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXCheckBox : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;

private:
    QPointer<QWidget> m_container;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXComboBox : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    bool setOptions(const QVariant &options) override;
    ComboBoxEx *comboBox() const { return m_combo; }

private:
    void loadItems(const QVariantList &options, const QStringList &allowed, const QStringList &hidden);
    // An entry for a reader value that is none of the options, shown as the raw value.
    int showUnknown(const QString &value);
    void dropUnknown();
    void showToolTip(int index);
    QPointer<ComboBoxEx> m_combo;
    bool m_mustSelect = false;
    int m_unknownIndex = -1;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXLineEdit : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    LineEditEx *lineEdit() const { return m_edit; }
    // The device's range of the text's length, when its settings list gives one.
    bool lengthRange(int *minimum, int *maximum) const;

protected:
    void setUpEdit(QWidget *parent);
    // A finished edit whose length is outside that range: told with the range, not sent.
    bool refuseLength(const QString &text);
    QPointer<LineEditEx> m_edit;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXRegularExpressionEdit : public VXLineEdit
{
    Q_OBJECT
public:
    using VXLineEdit::VXLineEdit;
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    QString composedValueCheck() const override { return QStringLiteral("RegExpEdit"); }
    // The builder step of the button: check the pattern, then open the builder on it.
    void openBuilder();

private:
    QPointer<QWidget> m_container;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXTextEdit : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    QPointer<QTextEdit> m_edit;
    int m_limit = -1;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXRadioButton : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;

private:
    QPointer<QWidget> m_container;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXSpinBox : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    void setLimit(const QString &key, const QVariant &value) override;
    void setEnabled(bool enabled) override;
    // The int box, or null when the range is beyond an int's and the wide box holds it.
    SpinBoxEx *spinBox() const { return m_spin; }
    DoubleSpinBoxEx *wideSpinBox() const { return m_wide; }

private:
    template<class Box, class Num>
    void wire(Box *box);

    QPointer<SpinBoxEx> m_spin;
    // Whole numbers beyond an int (a timeout of 0-4000000000), shown without decimals.
    QPointer<DoubleSpinBoxEx> m_wide;
    QString m_parity;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXDoubleSpinBox : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    void setLimit(const QString &key, const QVariant &value) override;

private:
    QPointer<DoubleSpinBoxEx> m_spin;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXRangeBox : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    void setLimit(const QString &key, const QVariant &value) override;

private:
    QPointer<QWidget> m_container;
    QString m_parity;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXDoubleRangeBox : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    QPointer<QWidget> m_container;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXToggleButtonPrivate : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;

private:
    QPointer<ToggleButton> m_toggle;
    QString m_textOff, m_textOn;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXToggleSlider : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    VXSliderScale m_scale;
    QPointer<QWidget> m_container;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXIPV4 : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;

private:
    QPointer<IpEditWidget> m_edit;
};

// One-of-many button controls keep each option's value as the button's object name.
template<class Button>
STUDIO_PROPERTYPAGES_TEST_EXPORT void checkButtonNamed(const QWidget *container, const QString &name)
{
    for (Button *b : container->findChildren<Button *>()) {
        if (b->objectName() == name) {
            b->setChecked(true);
            break;
        }
    }
}

template<class Button> STUDIO_PROPERTYPAGES_TEST_EXPORT Button *checkedButton(const QWidget *container)
{
    for (Button *b : container->findChildren<Button *>()) {
        if (b->isChecked())
            return b;
    }
    return nullptr;
}

// Odd/even correction of a spin box value; true when it changed the value.
STUDIO_PROPERTYPAGES_TEST_EXPORT bool applyParity(SpinBoxEx *box, const QString &parity);
STUDIO_PROPERTYPAGES_TEST_EXPORT qint64 correctedParity(qint64 value, const QString &parity);
// A limit text as a whole number ("4000000000", "1e3"); false for a text that is none.
STUDIO_PROPERTYPAGES_TEST_EXPORT bool limitNumber(const QString &text, qint64 *number);
// A limit for an int control: a number beyond an int is the int's bound, not 0; a text
// that is no number is 0.
STUDIO_PROPERTYPAGES_EXPORT int saturatedInt(const QString &text);
STUDIO_PROPERTYPAGES_TEST_EXPORT bool isParityText(const QString &text);
// The item's Limit as "min-max" or "min|max", anything after "_" ignored.
STUDIO_PROPERTYPAGES_TEST_EXPORT bool limitRange(
    const _tagVXPropertyItem *item, QString *minimum, QString *maximum);
