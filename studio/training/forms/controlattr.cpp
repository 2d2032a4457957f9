/*
 * Looks up the defaults and items of a control by train type and reads JSON numbers as int.
 */
#include "controlattr.h"

#include <cmath>
#include <limits>

// Null when the type has no entry. The pointer leads into this object's list and must not outlive
// it.
const ControlDefaultValue *ControlAttr::defaultFor(const QString &trainType) const
{
    for (const ControlDefaultValue &d : defaultValues)
        if (d.key == trainType)
            return &d;
    return nullptr;
}

const ComboBoxItemGroup *ControlAttr::itemsFor(const QString &trainType) const
{
    for (const ComboBoxItemGroup &g : comboBoxItems)
        if (g.key == trainType)
            return &g;
    return nullptr;
}

// 3.0 gives 3, while 2.5, the string "7" and 1e10 give 0.
int ControlAttr::jsonInt(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(d);
}
