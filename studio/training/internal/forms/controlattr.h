#pragma once
#include "studio_training_global.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// The description of one form control of the training dialogs, as "controls.json" gives it.
// Plain values: the set keeps its own copies and hands out copies.

// A default per training type: an int field or a combo box fills intValue (for a combo box
// the position of the choice), a double field doubleValue.
struct STUDIO_TRAINING_TEST_EXPORT ControlDefaultValue
{
    QString key;
    int intValue = 0;
    double doubleValue = 0.0;
};

struct STUDIO_TRAINING_TEST_EXPORT ComboBoxItem
{
    QString text;
    int value = 0;
};

// The choices of a combo box for one training type.
struct STUDIO_TRAINING_TEST_EXPORT ComboBoxItemGroup
{
    QString key;
    QList<ComboBoxItem> items;
};

struct STUDIO_TRAINING_TEST_EXPORT ControlAttr
{
    QString id;
    QString controlType;
    QString controlName;
    QString checkBoxName;
    QString lineEditName;
    QString display;
    QString defaultText;
    QString lineEditType;
    int maxInt = 0;
    int minInt = 0;
    double maxDouble = 0.0;
    double minDouble = 0.0;
    int precision = 0;
    QList<ControlDefaultValue> defaultValues;
    QList<ComboBoxItemGroup> comboBoxItems;
    bool defaultChecked = false;

    bool isEmpty() const { return id.isEmpty() && controlType.isEmpty(); }
    // The first entry for the training type, or null.
    const ControlDefaultValue *defaultFor(const QString &trainType) const;
    const ComboBoxItemGroup *itemsFor(const QString &trainType) const;

    // A JSON number as a 32-bit integer: 0 unless it is a whole number in range, so no file
    // value makes an out-of-range conversion.
    static int jsonInt(const QJsonValue &v);
};
