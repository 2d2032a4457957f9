#pragma once

// Whole pixels of coordinates that come from outside (a camera's result, an ROI string): a
// finite double far beyond the int range is held at its edge instead of overflowing.

#include <climits>
#include <cmath>

inline int vxTruncToInt(double v)
{
    if (!(v > double(INT_MIN)))
        return INT_MIN;
    if (!(v < double(INT_MAX)))
        return INT_MAX;
    return int(v);
}

inline int vxRoundToInt(double v) { return vxTruncToInt(std::round(v)); }

inline int vxFloorToInt(double v) { return vxTruncToInt(std::floor(v)); }
