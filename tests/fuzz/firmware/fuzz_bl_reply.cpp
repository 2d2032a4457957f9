// Boot-loader parameter replies ("0" accepted, other codes refused, anything else invalid).
#include <cstddef>
#include <cstdint>

#include "bootloader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char code = 0;
    vxds::fw::parseParamReply(data, size, &code);
    return 0;
}
