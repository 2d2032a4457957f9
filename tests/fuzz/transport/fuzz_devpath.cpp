// Device path fragments for vxds_get_info, as UTF-16 code units.
#include <cstdint>
#include <vector>

#include "vxds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<char16_t> text(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[i / 2] = char16_t(data[i] | (data[i + 1] << 8));
    int vid = 0, pid = 0, mi = 0;
    uint8_t has = 0;
    (void)vxds_get_info(text.data(), &vid, &pid, &mi, &has);
    return 0;
}
