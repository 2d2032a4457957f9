#pragma once
// The update driver behind the vxds_update_* exports.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vxdsfirmware.h"

namespace vxds {
class DataStream;
}

namespace vxds::fw {

bool validOptions(const UpdateOptions *options);
// Pre-check of the old package kinds: 0 go on, else 11, 17 or 18.
int precheck(DataStream *ds, const KernelInfo &info, const std::string &product);
// 0 or an error code; a file (path) or a memory package (data, size, format).
int updateDriver(DataStream *ds, const std::string *path, const uint8_t *data, size_t size,
                 int format, bool with_precheck, uint32_t mask, UpdateStatus *status,
                 UpdateProgress *progress, const UpdateOptions *options);

} // namespace vxds::fw
