#pragma once

// The bridge to the algorithm parameter kit: a tool function's parameters as text maps, and
// the property page set the node settings are built from. Stateless; every call reads the
// kit's description files again.

#include "studio_vision_global.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

struct _tagVXPropertyInfo;
struct _tagVXPropertyItem;
struct zqPropertyItem;

using VXParamMap = QMap<QString, QString>;
using VXParamMaps = QVector<VXParamMap>;

class STUDIO_VISION_TEST_EXPORT VXZqKitUtils
{
public:
    VXZqKitUtils() = delete;

    // function_params.json and zqParams_description.json of the current language.
    static QPair<QString, QString> jsonPaths(const QString &folder);
    static bool getZqKitFunctionParams(const QString &folder, const QString &function, const QString &qualifier,
                                       VXParamMaps &inputs, VXParamMaps &outputs, int capacity = 50);
    // Owned by the caller; null when the function gives no item.
    static _tagVXPropertyInfo *getZqKitPropertyInfo(const QString &folder, const QString &function,
                                                    const QString &qualifier, int capacity = 300);
    static _tagVXPropertyItem *parsePropertyItem(const VXParamMap &param);
    static _tagVXPropertyItem *parseItemAttributes(const zqPropertyItem &row);
    static QString controlType(const QString &kitControlType);
    static QString inputControlType(const QString &type, const QString &typeEnum);

    // Property rows of one complex parameter the kit may give before its group starts
    // collapsed.
    static constexpr int ExpandedRowLimit = 50;
};
