/*
 * Counts the values in a min, max, step range and picks one by index. rangeSize must come first
 * and return more than 0, because drawValue takes its result as a modulus.
 */
#include "ranges.h"

#include "random.h"

#include <cmath>
#include <iostream>

namespace aug {

static constexpr int64_t kMaxRangeSize = 2147483647;

template<typename Params> static int64_t reportInvalid(const Params &p)
{
    std::cerr << "Error: invalid range (minValue " << p.minValue << ", maxValue " << p.maxValue
              << ", step " << p.step << ")" << std::endl;
    return 0;
}

int64_t rangeSize(const AugIntRangeParams &p)
{
    if (p.step == 0)
        return reportInvalid(p);
    // 64 bits hold even INT32_MAX - INT32_MIN. From 10 to 21 in steps of 5: 11 / 5 + 1 = 3 values,
    // namely 10, 15 and 20.
    const int64_t n = (int64_t(p.maxValue) - int64_t(p.minValue)) / int64_t(p.step) + 1;
    if (n < 1 || n > kMaxRangeSize)
        return reportInvalid(p);
    return n;
}

int64_t rangeSize(const AugRangeParams &p)
{
    const double n = std::trunc((p.maxValue - p.minValue) / p.step + 1);
    // A zero step yields infinity or NaN, which isfinite rejects.
    if (!std::isfinite(n) || n < 1 || n > double(kMaxRangeSize))
        return reportInvalid(p);
    return static_cast<int64_t>(n);
}

int32_t drawValue(const AugIntRangeParams &p, int64_t n)
{
    const int64_t r = nextRand();
    return static_cast<int32_t>(int64_t(p.minValue) + (r % n) * int64_t(p.step));
}

double drawValue(const AugRangeParams &p, int64_t n)
{
    const int64_t r = nextRand();
    return p.minValue + double(r % n) * p.step;
}

double drawBetween(double smallest, double largest)
{
    return smallest + (largest - smallest) * nextRand() / double(kRandMax);
}

} // namespace aug
