// The settings file reader on arbitrary file contents.
#include <cstdint>
#include <string>

#include "logging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const char *key : { "Infinite", "UseCommEvent", "SerialReponseTime", "" })
        (void)vxds::profile_int(text, "main", key, -7);
    return 0;
}
