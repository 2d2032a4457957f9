#pragma once
#include "studio_core_global.h"

#include <functional>

// Start-up and shut-down of the studio's shared registries. The control and mark registries
// live in their own libraries; main hands their fill and empty steps over as hooks, so the
// core links neither.
class STUDIO_CORE_EXPORT VXAppLibrary
{
public:
    using Hook = std::function<void()>;
    static void setControlHooks(const Hook &registerDefaults, const Hook &release);
    static void setMarkHooks(const Hook &registerDefaults, const Hook &release);
};

STUDIO_CORE_EXPORT void initAppLibrary();
STUDIO_CORE_EXPORT void releaseAppLibrary();
