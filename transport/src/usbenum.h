#pragma once
// Port information helpers of the USB enumeration, for the firmware identification.
#include <string>

namespace vxds {

// True when the path begins with the pattern (A-Z in any case), or with the pattern whose
// product id begins "1" followed by "3" or "A" swapped for the other (the two id ranges of
// one device family).
bool pathMatchesPattern(const std::string &path, const std::string &pattern);

// COM number of the USB tty behind an interface identity, 0 when none. Without a pattern
// only the maker's virtual COM products ("06" as the product's third and fourth digit)
// qualify.
int comPortOfDevicePath(const std::string &path, const char *pattern);

} // namespace vxds
