// Device tables of the reader selection from elsewhere: whatever the file holds, loading
// either refuses it with both lists empty or reads it, and every formula on its records gives
// a length of zero or more (no division fault, nothing from a value that is not a number).
#include "vxquickselectionxml.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    VXQuickSelectionXml table;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (!table.loadBytes(bytes)) {
        if (table.deviceCount() != 0 || table.barcodeTypeCount() != 0)
            abort();
        return 0;
    }
    const double module = size ? data[0] / 7.0 : 10.0;
    for (int i = 0; i < table.deviceCount() && i < 32; ++i) {
        const STRU_DEVICE_QUICK_INFO *d = table.device(i);
        double value = 0.0, coefficient = 0.0;
        for (int t = 0; t < table.barcodeTypeCount() && t < 8; ++t)
            d->findBarcodeNode(table.barcodeType(t), value, coefficient);
        double angle = 0.0;
        angleForDistance(d->angleH, d->min, angle);
        const int dist = table.calcMaxReadDistance(d->width, module, value, angle);
        const int results[] = {
            dist,
            table.calcNearDistance(d->width, module, d->angeldistance, d->distance, d->focus, d->aperture, coefficient),
            table.calcFarDistance(d->width, module, d->angeldistance, d->distance, d->focus, d->aperture, coefficient, dist),
            table.calcFieldOfView(d->max, angle, d->offset),
            table.calcDistanceForFieldOfView(d->max, angle),
        };
        for (int r : results)
            if (r < 0)
                abort();
        divideRoundUp(d->width, d->height);
    }
    return 0;
}
