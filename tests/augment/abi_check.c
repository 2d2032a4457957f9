/* Compiled as C11: the shared header must stay valid C, with the same layout. */
#include "augment/augment.h"

#include <stddef.h>

size_t augAbiLayoutC(size_t *offsets, size_t capacity)
{
    const size_t values[] = {
        sizeof(AugIntRangeParams),
        sizeof(AugRangeParams),
        sizeof(AugNoiseParams),
        sizeof(AugConfig),
        offsetof(AugConfig, taskKind),
        offsetof(AugConfig, noiseEnabled),
        offsetof(AugConfig, translation),
        offsetof(AugConfig, brightness),
        offsetof(AugConfig, noise),
        offsetof(AugRangeParams, count),
    };
    const size_t n = sizeof values / sizeof values[0];
    for (size_t i = 0; i < n && i < capacity; ++i)
        offsets[i] = values[i];
    return n;
}

/* The prototypes as a C caller sees them (unevaluated: the library is opened at run time). */
_Static_assert(sizeof(imageAugFromFoder(NULL, 0, NULL, NULL)) == 4, "imageAugFromFoder");
_Static_assert(sizeof(imageAugmentation(NULL, NULL, NULL)) == 4, "imageAugmentation");
_Static_assert(sizeof(applyTranslation(NULL, NULL, NULL, NULL)) == 4, "applyTranslation");
_Static_assert(sizeof(applyRotation(NULL, NULL, NULL, NULL)) == 4, "applyRotation");
_Static_assert(sizeof(applyPerspectiveTransform(NULL, NULL, NULL, NULL)) == 4, "perspective");
_Static_assert(sizeof(applyBrightness(NULL, NULL, NULL, NULL)) == 4, "applyBrightness");
_Static_assert(sizeof(applyContrastRatio(NULL, NULL, NULL, NULL)) == 4, "applyContrastRatio");
_Static_assert(sizeof(applyNoise(NULL, NULL, NULL, NULL)) == 4, "applyNoise");
