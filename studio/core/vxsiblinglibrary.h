#pragma once
#include "studio_core_global.h"

#include <QString>

// A function of a studio library loaded at its first use rather than at every start: the
// library is looked for beside the core's own (the studio's libraries share one folder).
// Null, with *error saying why, when the library or the function is missing.
STUDIO_CORE_EXPORT QFunctionPointer vxSiblingLibraryFunction(const QString &fileName, const char *symbol,
                                                              QString *error = nullptr);

// A function of a system library named by the run-time name the build found for it, loaded
// at its first use. Null, with *error saying why, when the library or the function is missing.
STUDIO_CORE_EXPORT QFunctionPointer vxSystemLibraryFunction(const char *soname, const char *symbol,
                                                             QString *error = nullptr);
