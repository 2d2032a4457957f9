#include "ocr.h"

#include <cstring>

namespace zqkit {

std::string findKeyWithPrefix(const OJson &value, const std::string &prefix)
{
    if (value.empty())
        return {};
    if (!value.is_object())
        return value.begin().key(); // raises the library's error 207, as for any non-object
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key().compare(0, prefix.size(), prefix) == 0)
            return it.key();
    return {};
}

void dumpJsonToBuffer(const OJson &value, char *buffer, std::size_t capacity, const std::string &entry)
{
    const std::string text = dumpCompact(value);
    copyText(buffer, capacity, text, entry, "text");
}

bool splitLocation(const char *text, std::string &tool, std::string &key)
{
    const auto parts = splitTrimmed(text ? text : "", ',');
    if (parts.size() != 2)
        return false;
    tool = parts[0];
    key = parts[1];
    return true;
}

} // namespace zqkit
