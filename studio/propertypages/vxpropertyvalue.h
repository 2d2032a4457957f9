#pragma once

// Value sets: page id -> group id -> parameter id -> records, newest record first.

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

struct _tagVXPropertyParam
{
    QVariant value;
    QString type;
    QString flags;
    bool marked = false;
};
Q_DECLARE_METATYPE(_tagVXPropertyParam)

using VXPropertyParams = QMultiMap<QString, _tagVXPropertyParam>;
using VXPropertyGroups = QMap<QString, VXPropertyParams>;

class VXPropertyValue : public QMap<QString, VXPropertyGroups>
{
public:
    using QMap<QString, VXPropertyGroups>::QMap;
    VXPropertyValue() = default;
};
Q_DECLARE_METATYPE(VXPropertyValue)
