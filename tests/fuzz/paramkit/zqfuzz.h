#pragma once

// Shared pieces of the kit's fuzz targets: a private folder for the files an input becomes,
// the input cut into NUL-separated parts, and the kit's own lines kept quiet.
#include "zqkit/zqkit.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace zqfuzz {

inline const std::string &folder()
{
    static const std::string path = [] {
        // The kit reports on the standard streams; sanitizers write to the descriptor.
        std::cout.setstate(std::ios::badbit);
        std::cerr.setstate(std::ios::badbit);
        char name[] = "/tmp/zqfuzz.XXXXXX";
        const char *made = ::mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    return path;
}

inline std::string file(const char *name, const std::string &text)
{
    const std::string path = folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

inline std::vector<std::string> parts(const uint8_t *data, size_t size, size_t count)
{
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && out.size() < count)
            out.emplace_back();
        else
            out.back().push_back(char(data[i]));
    }
    out.resize(count);
    return out;
}

// The studio's buffers: ZQ_TEXT_CAP bytes behind every text field.
struct Texts
{
    std::vector<std::vector<char>> storage;
    char *make(size_t size = ZQ_TEXT_CAP)
    {
        storage.emplace_back(size, '\0');
        return storage.back().data();
    }
};

} // namespace zqfuzz
