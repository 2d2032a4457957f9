/*
 * Hands out one process-wide mutex per singleton and one shared text, each built on first use.
 */
#include "vxappglobals.h"

#include <array>

QMutex &vxSingletonMutex(VXSingleton which)
{
    static std::array<QMutex, static_cast<size_t>(VXSingleton::Count)> mutexes;
    return mutexes[static_cast<size_t>(which)];
}

QString &vxRoiAnnotationMode()
{
    static QString mode;
    return mode;
}
