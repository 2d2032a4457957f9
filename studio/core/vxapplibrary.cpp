/*
 * Keeps the registry hooks and runs them around the core's own start-up and shut-down. Set them
 * before initAppLibrary(), because an unset hook is skipped silently. Controls go before marks in
 * both directions, and the core resources are taken up first and given back last.
 */
#include "vxapplibrary.h"

#include "vxappinit.h"
#include "vxresources.h"

namespace {
VXAppLibrary::Hook g_controlsInit;
VXAppLibrary::Hook g_controlsRelease;
VXAppLibrary::Hook g_marksInit;
VXAppLibrary::Hook g_marksRelease;
} // namespace

void VXAppLibrary::setControlHooks(const Hook &registerDefaults, const Hook &release)
{
    g_controlsInit = registerDefaults;
    g_controlsRelease = release;
}

void VXAppLibrary::setMarkHooks(const Hook &registerDefaults, const Hook &release)
{
    g_marksInit = registerDefaults;
    g_marksRelease = release;
}

void initAppLibrary()
{
    vxInitCoreResources();
    VXAppInit::instance()->start();
    if (g_controlsInit)
        g_controlsInit();
    if (g_marksInit)
        g_marksInit();
}

void releaseAppLibrary()
{
    if (g_controlsRelease)
        g_controlsRelease();
    if (g_marksRelease)
        g_marksRelease();
    vxCleanupCoreResources();
}
