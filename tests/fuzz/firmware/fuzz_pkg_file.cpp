// Every reader a suffix can select, the expanded .efp included; the first byte picks it.
#include <cstddef>
#include <cstdint>

#include "package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    using vxds::fw::Suffix;
    static const Suffix suffixes[] = { Suffix::Pak, Suffix::Pk2, Suffix::Bin, Suffix::Nfp,
                                       Suffix::Efp };
    const vxds::fw::MemorySource src(data + 1, size - 1);
    KernelInfo info;
    vxds::fw::read_package(src, suffixes[data[0] % 5], &info);
    return 0;
}
