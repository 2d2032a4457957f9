#pragma once

#include "augment/augment.h"

#include <cstdint>

namespace aug {

enum class Form { Detection, Classification };

// Every operation writes params->count copies of the image into outDir, each with its
// annotation file, and returns one of the AUG_ codes. The caller checks the pointers.
int32_t translation(const char *imagePath, const char *outDir, const AugIntRangeParams *params,
    int32_t *counter, Form form);
int32_t rotation(const char *imagePath, const char *outDir, const AugIntRangeParams *params,
    int32_t *counter, Form form);
int32_t perspective(const char *imagePath, const char *outDir, const AugIntRangeParams *params,
    int32_t *counter, Form form);
int32_t brightness(const char *imagePath, const char *outDir, const AugRangeParams *params,
    int32_t *counter, Form form);
int32_t contrast(const char *imagePath, const char *outDir, const AugRangeParams *params,
    int32_t *counter, Form form);
int32_t noise(const char *imagePath, const char *outDir, const AugNoiseParams *params,
    int32_t *counter, Form form);

// The classification forms: the image is transformed, the shapes are left as they are.
#define AUG_KEEP_SHAPES(name, core, Params)                                                        \
    inline int32_t name(                                                                           \
        const char *imagePath, const char *outDir, const Params *params, int32_t *counter)         \
    {                                                                                              \
        return core(imagePath, outDir, params, counter, Form::Classification);                     \
    }
AUG_KEEP_SHAPES(applyTranslationKeepShapes, translation, AugIntRangeParams)
AUG_KEEP_SHAPES(applyRotationKeepShapes, rotation, AugIntRangeParams)
AUG_KEEP_SHAPES(applyPerspectiveTransformKeepShapes, perspective, AugIntRangeParams)
AUG_KEEP_SHAPES(applyBrightnessKeepShapes, brightness, AugRangeParams)
AUG_KEEP_SHAPES(applyContrastRatioKeepShapes, contrast, AugRangeParams)
AUG_KEEP_SHAPES(applyNoiseKeepShapes, noise, AugNoiseParams)
#undef AUG_KEEP_SHAPES

// One image through every enabled operation (-1 for null arguments or a bad taskKind,
// -7 when a sub-folder cannot be made, -1 when an operation fails).
int32_t augmentImage(const char *imagePath, const AugConfig *config, int32_t *counter);
// The whole run: 0 when every path was augmented, -8 when any failed, -1 for bad
// arguments. Seeds the library generator afresh.
int32_t augmentPaths(
    const char *const *imagePaths, int32_t pathCount, const AugConfig *config, int32_t *counter);

} // namespace aug
