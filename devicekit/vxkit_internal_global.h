#pragma once

// The kit's internal classes (connectors, adaptors, the private kit) are not part of the
// library's interface, but the tests drive them directly; they stay visible in the shared
// object for that reason only. Nothing outside the kit and its tests includes their headers.
#define VXKIT_INTERNAL_EXPORT __attribute__((visibility("default")))
