/* A library named like the augmentation library, put on LD_LIBRARY_PATH by the augmentation
 * tests: the studio must never load it. When called it leaves a marker in the result folder. */
#include "augment/augment.h"

#include <stdio.h>
#include <string.h>

AUGMENT_EXPORT int32_t imageAugFromFoder(
    const char *const *imagePaths, int32_t pathCount, const AugConfig *config, int32_t *counter)
{
    (void)imagePaths;
    (void)pathCount;
    (void)counter;
    if (!config || !config->outputRoot)
        return -1;
    char path[4096];
    snprintf(path, sizeof path, "%s/decoy-was-loaded", config->outputRoot);
    FILE *f = fopen(path, "w");
    if (f)
        fclose(f);
    return 0;
}
