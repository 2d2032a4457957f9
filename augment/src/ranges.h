#pragma once

#include "augment/augment.h"

#include <cstdint>

namespace aug {

// Number of values a range offers, or 0 when it offers none that can be drawn
// (step 0, minValue beyond maxValue, or more than 2^31 - 1 values). Reports on stderr.
int64_t rangeSize(const AugIntRangeParams &p);
int64_t rangeSize(const AugRangeParams &p);

// One draw from the library generator: minValue + (r % n) * step.
int32_t drawValue(const AugIntRangeParams &p, int64_t n);
double drawValue(const AugRangeParams &p, int64_t n);

// Draws in [smallest, largest] from one generator value: smallest + (largest - smallest) * r /
// 32767.
double drawBetween(double smallest, double largest);

} // namespace aug
