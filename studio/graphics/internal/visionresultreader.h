#pragma once
#include "studio_graphics_global.h"

// Reads a vision camera's result (JSON: "position", each with "elements") into mark
// descriptions. Two readers give the same descriptions: a fast one that walks the text once,
// and Qt's JSON reader, which has the last word on what is JSON. The fast one hands over
// every text it does not settle alone: whatever it refuses, a number Qt refuses, nesting
// near Qt's limit, an escaped or repeated key on the way to the elements.

#include "vxmarkbase.h"

#include <QByteArray>

class STUDIO_GRAPHICS_TEST_EXPORT VisionResultReader
{
public:
    // The descriptions under their result id and how many entries the "elements" arrays
    // held; false when the text is left to readWithQt (marks is not touched then).
    static bool readFast(const QByteArray &data, VXMarkInfoMap &marks, int &elements);
    // Descriptions are made only when elements stays within limit.
    static void readWithQt(const QByteArray &data, VXMarkInfoMap &marks, int &elements, int limit);
};
