#pragma once

#include "studio_propertypages_global.h"

// Value sets: page id -> group id -> parameter id -> records, newest record first.

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

struct STUDIO_PROPERTYPAGES_TEST_EXPORT _tagVXPropertyParam
{
    QVariant value;
    QString type;
    QString flags;
    bool marked = false;
    // Where the record stood in the document it was read from (-1: not read from one), so a
    // document is written back in its own order.
    int order = -1;
};
Q_DECLARE_METATYPE(_tagVXPropertyParam)

using VXPropertyParams = QMultiMap<QString, _tagVXPropertyParam>;
using VXPropertyGroups = QMap<QString, VXPropertyParams>;

class STUDIO_PROPERTYPAGES_EXPORT VXPropertyValue : public QMap<QString, VXPropertyGroups>
{
public:
    using QMap<QString, VXPropertyGroups>::QMap;
    VXPropertyValue() = default;
};
Q_DECLARE_METATYPE(VXPropertyValue)
