#pragma once

// Typed value keys ("int-width", "struct-zqPoint-center", "enum-zqDateYearBits-year_bits")
// and the writer that turns one studio value text into JSON under its key.
#include "kitcore.h"

#include <string>

namespace zqkit {

bool isBasicTypeName(const std::string &type);
// 0, or -1 when a number of the value does not parse ("error:" and the reason on stdout).
int writeTypedValue(const std::string &key, const std::string &value, OJson &object);
std::string jsonValueToText(const OJson &value, const std::string &fallback);
std::string toDependencyRef(const std::string &text);
bool containsNamedEntry(const OJson &value, const std::string &name);

} // namespace zqkit
