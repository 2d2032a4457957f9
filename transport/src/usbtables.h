#pragma once
// The USB identities the enumeration knows: the maker's own devices and the devices other
// vendors build on the maker's engines. These are settings of the build.
#include <cstdint>
#include <vector>

#include "vxds.h"

#ifndef VXDS_MAKER_VENDOR_ID
#define VXDS_MAKER_VENDOR_ID 0x35A7
#endif

namespace vxds {

constexpr uint16_t k_maker_vendor_id = VXDS_MAKER_VENDOR_ID;

// Groups 0..5 in search order; group 6 is the caller's own table.
const std::vector<UsbIdentity> &usb_identity_group(int group);

} // namespace vxds
