// The exported C surface: argument checks and the exception barrier around the core.
#include "augment/augment.h"

#include "barrier.h"
#include "operations.h"

using aug::Form;
using aug::guarded;

extern "C" {

// The arguments are passed on as received; this layer adds only the translation of exceptions into
// result codes.
int32_t imageAugFromFoder(
    const char *const *imagePaths, int32_t pathCount, const AugConfig *config, int32_t *counter)
{
    return guarded([&] { return aug::augmentPaths(imagePaths, pathCount, config, counter); });
}

int32_t imageAugmentation(const char *imagePath, const AugConfig *config, int32_t *counter)
{
    return guarded([&] { return aug::augmentImage(imagePath, config, counter); });
}

// Defines one exported function. Null pointers are refused before the core is entered, and the
// form is fixed to Detection, so a C caller cannot choose another one here. The core name is
// looked up in aug, as with aug::brightness for applyBrightness.
#define AUG_OPERATION_EXPORT(name, core, Params)                                                   \
    int32_t name(                                                                                  \
        const char *imagePath, const char *outDir, const Params *params, int32_t *counter)         \
    {                                                                                              \
        if (!imagePath || !outDir || !params || !counter)                                          \
            return AUG_ERR_ARGUMENT;                                                               \
        return guarded(                                                                            \
            [&] { return aug::core(imagePath, outDir, params, counter, Form::Detection); });       \
    }

// The exported name and the parameter struct must agree with the declaration in augment.h:
// functions with C linkage cannot be overloaded, so a different struct fails to compile.
AUG_OPERATION_EXPORT(applyBrightness, brightness, AugRangeParams)
AUG_OPERATION_EXPORT(applyContrastRatio, contrast, AugRangeParams)
AUG_OPERATION_EXPORT(applyNoise, noise, AugNoiseParams)
AUG_OPERATION_EXPORT(applyPerspectiveTransform, perspective, AugIntRangeParams)
AUG_OPERATION_EXPORT(applyRotation, rotation, AugIntRangeParams)
AUG_OPERATION_EXPORT(applyTranslation, translation, AugIntRangeParams)

#undef AUG_OPERATION_EXPORT

} // extern "C"
