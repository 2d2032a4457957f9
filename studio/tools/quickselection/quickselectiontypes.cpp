/*
 * Looks up reading data in device tables and rounds divisions up.
 */
#include "quickselectiontypes.h"

// Without a match both outputs keep their values, so callers initialise them first.
void STRU_DEVICE_QUICK_INFO::findBarcodeNode(const STRU_BARCODE_TYPE_INFO *type, double &value,
                                             double &coefficient) const
{
    if (!type)
        return;
    for (const STRU_BARCODE_NODE_INFO &n : barcode) {
        if (n.type == type->type) {
            value = n.value;
            coefficient = n.coefficient;
            return;
        }
    }
}

void angleForDistance(const QList<STRU_DISTANCE_ANGLE_INFO> &list, int key, double &angle)
{
    if (list.isEmpty())
        return;
    if (list.size() == 1) {
        angle = list.first().angle;
        return;
    }
    // The upper bound is exclusive: with 0-300 and 300-600, key 300 takes the second. A max of 0
    // matches any key.
    for (const STRU_DISTANCE_ANGLE_INFO &e : list) {
        if (e.max == 0 || (e.min <= key && key < e.max)) {
            angle = e.angle;
            return;
        }
    }
}

int divideRoundUp(int a, int b)
{
    if (b == 0)
        return 1;
    // 7 by 3 gives 3, 6 by 3 gives 2.
    return a / b + (a % b != 0 ? 1 : 0);
}
