#pragma once

/* Public interface of libaugment.so, shared with the studio. Valid C and C++.
 * The studio loads the library at run time and resolves the functions by name, so the
 * record layouts below are part of the contract: they are locked for x86-64 at the end. */

#include <stddef.h>
#include <stdint.h>

#include "augment_global.h"

AUGMENT_EXTERN_C_BEGIN

/* Result codes. */
enum {
    AUG_OK = 0,
    AUG_ERR_ARGUMENT = -1, /* bad argument, invalid range, failed operation */
    AUG_ERR_IMAGE_READ = -2, /* source image unreadable */
    AUG_ERR_ANNOTATION_OPEN = -3, /* source annotation file cannot be opened */
    AUG_ERR_ANNOTATION_INVALID = -4, /* source annotation file malformed */
    AUG_ERR_IMAGE_WRITE = -5, /* a copy's image cannot be written */
    AUG_ERR_ANNOTATION_WRITE = -6, /* a copy's annotation cannot be written, or no shape left */
    AUG_ERR_OUTPUT_DIR = -7, /* an operation's sub-folder cannot be made */
    AUG_ERR_SOME_FAILED = -8 /* imageAugFromFoder: at least one path failed */
};

/* Integer draws: minValue, minValue + step, ... up to maxValue; count copies per image. */
typedef struct AugIntRangeParams
{
    int32_t minValue;
    int32_t maxValue;
    int32_t step;
    int32_t count;
} AugIntRangeParams;

/* Floating-point draws of brightness offsets and contrast factors. */
typedef struct AugRangeParams
{
    double minValue;
    double maxValue;
    double step;
    int32_t count;
} AugRangeParams;

/* Noise: low/high bound the uniform noise; high also picks the strength tier. */
typedef struct AugNoiseParams
{
    int32_t low;
    int32_t high;
    int32_t reserved;
    int32_t count;
} AugNoiseParams;

/* An enable byte switches its operation on only when it is exactly 1. */
typedef struct AugConfig
{
    const char *outputRoot; /* existing folder, UTF-8 bytes passed unchanged to the file system */
    int32_t taskKind; /* 0 classification (shapes kept), 1 detection (shapes follow) */
    uint8_t translationEnabled;
    uint8_t rotationEnabled;
    uint8_t perspectiveEnabled;
    uint8_t brightnessEnabled;
    uint8_t contrastEnabled;
    uint8_t noiseEnabled;
    AugIntRangeParams translation;
    AugIntRangeParams rotation;
    AugIntRangeParams perspective;
    AugRangeParams brightness;
    AugRangeParams contrast;
    AugNoiseParams noise;
} AugConfig;

/* Augments every image path of the list; 0 when all succeeded, -8 when any failed. */
AUGMENT_EXPORT int32_t imageAugFromFoder(
    const char *const *imagePaths, int32_t pathCount, const AugConfig *config, int32_t *counter);
/* Runs every enabled operation on one image. */
AUGMENT_EXPORT int32_t imageAugmentation(
    const char *imagePath, const AugConfig *config, int32_t *counter);

/* The detection forms of the operations: copies are written to outDir, shapes follow. */
AUGMENT_EXPORT int32_t applyBrightness(
    const char *imagePath, const char *outDir, const AugRangeParams *params, int32_t *counter);
AUGMENT_EXPORT int32_t applyContrastRatio(
    const char *imagePath, const char *outDir, const AugRangeParams *params, int32_t *counter);
AUGMENT_EXPORT int32_t applyNoise(
    const char *imagePath, const char *outDir, const AugNoiseParams *params, int32_t *counter);
AUGMENT_EXPORT int32_t applyPerspectiveTransform(
    const char *imagePath, const char *outDir, const AugIntRangeParams *params, int32_t *counter);
AUGMENT_EXPORT int32_t applyRotation(
    const char *imagePath, const char *outDir, const AugIntRangeParams *params, int32_t *counter);
AUGMENT_EXPORT int32_t applyTranslation(
    const char *imagePath, const char *outDir, const AugIntRangeParams *params, int32_t *counter);

AUGMENT_EXTERN_C_END

#if defined(__x86_64__)
#ifdef __cplusplus
#define AUGMENT_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define AUGMENT_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
AUGMENT_STATIC_ASSERT(sizeof(AugIntRangeParams) == 16, "AugIntRangeParams layout");
AUGMENT_STATIC_ASSERT(sizeof(AugRangeParams) == 32, "AugRangeParams layout");
AUGMENT_STATIC_ASSERT(sizeof(AugNoiseParams) == 16, "AugNoiseParams layout");
AUGMENT_STATIC_ASSERT(sizeof(AugConfig) == 152, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, outputRoot) == 0, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, taskKind) == 8, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, translationEnabled) == 12, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, rotationEnabled) == 13, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, perspectiveEnabled) == 14, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, brightnessEnabled) == 15, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, contrastEnabled) == 16, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, noiseEnabled) == 17, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, translation) == 20, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, rotation) == 36, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, perspective) == 52, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, brightness) == 72, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, contrast) == 104, "AugConfig layout");
AUGMENT_STATIC_ASSERT(offsetof(AugConfig, noise) == 136, "AugConfig layout");
#undef AUGMENT_STATIC_ASSERT
#endif
