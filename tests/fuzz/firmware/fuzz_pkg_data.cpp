// Memory form of the package readers; the first byte picks the format (1-4).
#include <cstddef>
#include <cstdint>

#include "package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    KernelInfo info;
    vxds::fw::read_package_data(data + 1, size - 1, data[0] % 5, &info);
    return 0;
}
