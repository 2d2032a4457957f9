#pragma once

// Export marker of libaugment.so. The build defines AUGMENT_LIBRARY; everything not
// marked stays hidden (and the linker version script keeps it that way).
#if defined(AUGMENT_LIBRARY)
#define AUGMENT_EXPORT __attribute__((visibility("default")))
#else
#define AUGMENT_EXPORT
#endif

#ifdef __cplusplus
#define AUGMENT_EXTERN_C_BEGIN extern "C" {
#define AUGMENT_EXTERN_C_END }
#else
#define AUGMENT_EXTERN_C_BEGIN
#define AUGMENT_EXTERN_C_END
#endif
