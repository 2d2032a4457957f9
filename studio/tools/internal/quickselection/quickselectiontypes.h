#pragma once

// Rows of the reader-selection device table (tool/deviceTool_quick.xml). The table owns the
// records; combo-box items carry their addresses, so a record stays where it is until the
// table is loaded again or goes away.

#include "studio_tools_global.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One angle entry: the field angle for keys (install height or entered field width, mm) from
// min up to max; max 0 is an open entry.
struct STRU_DISTANCE_ANGLE_INFO
{
    int min = 0;
    int max = 0;
    double angle = 0.0;
};

// What one barcode type needs of one device: pixels a module must cover, and its factor in the
// depth-of-field formulas.
struct STRU_BARCODE_NODE_INFO
{
    QString type;
    double value = 0.0;
    double coefficient = 0.0;
};

struct STRU_BARCODE_TYPE_INFO
{
    QString type;
    QString name;
};

struct STUDIO_TOOLS_TEST_EXPORT STRU_DEVICE_QUICK_INFO
{
    int width = 0;
    int height = 0;
    double focus = 0.0;
    double aperture = 0.0;
    double distance = 0.0;
    double angeldistance = 0.0;
    bool LiquidLens = false;
    int min = 0;
    int max = 0;
    // Working value: the far reading limit of the barcode type and module size last refreshed.
    int farLimit = 0;
    int offset = 0;
    QString name;
    QString image;
    QList<STRU_DISTANCE_ANGLE_INFO> angleH;
    QList<STRU_DISTANCE_ANGLE_INFO> angleV;
    QList<STRU_DISTANCE_ANGLE_INFO> angleViewH;
    QList<STRU_DISTANCE_ANGLE_INFO> angleViewV;
    QList<STRU_BARCODE_NODE_INFO> barcode;

    // The first entry for the type; no match leaves value and coefficient as they were.
    void findBarcodeNode(const STRU_BARCODE_TYPE_INFO *type, double &value, double &coefficient) const;
};

using LP_STRU_DEVICE_QUICK_INFO = STRU_DEVICE_QUICK_INFO *;
using LP_STRU_BARCODE_TYPE_INFO = STRU_BARCODE_TYPE_INFO *;
Q_DECLARE_METATYPE(LP_STRU_DEVICE_QUICK_INFO)
Q_DECLARE_METATYPE(LP_STRU_BARCODE_TYPE_INFO)

// The angle of the first entry that holds the key (a single entry holds every key); no
// match leaves the angle as it was.
STUDIO_TOOLS_TEST_EXPORT void angleForDistance(const QList<STRU_DISTANCE_ANGLE_INFO> &list, int key, double &angle);
// a / b rounded up; 1 when b is 0.
STUDIO_TOOLS_TEST_EXPORT int divideRoundUp(int a, int b);
