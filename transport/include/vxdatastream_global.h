#pragma once

// Symbols of libVXDataStream are hidden unless marked; the version script then decides
// what really leaves the library.
#if defined(VXDS_BUILD_LIBRARY) || defined(VXDS_STATIC)
#define VXDS_EXPORT __attribute__((visibility("default")))
#else
#define VXDS_EXPORT
#endif
