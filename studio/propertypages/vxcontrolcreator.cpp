#include "vxcontrolcreator.h"

namespace {
VXControlCreator *g_creator = nullptr;
VXControlsMnt *g_manager = nullptr;
} // namespace

VXControlCreator *VXControlCreator::instance()
{
    if (!g_creator)
        g_creator = new VXControlCreator;
    return g_creator;
}

void VXControlCreator::destroyInstance()
{
    delete g_creator;
    g_creator = nullptr;
}

bool VXControlCreator::registerControl(const QString &typeKey, const Creator &creator,
                                       const Deleter &deleter, const QString &returnType)
{
    if (m_entries.contains(typeKey))
        return false;
    m_entries.insert(typeKey, Entry{creator, deleter, returnType});
    return true;
}

VXControlsMnt *VXControlsMnt::instance()
{
    if (!g_manager)
        g_manager = new VXControlsMnt;
    return g_manager;
}

void VXControlsMnt::destroyInstance()
{
    delete g_manager;
    g_manager = nullptr;
}

void VXControlsMnt::registerDefaultControls() { VXControlCreator::instance(); }
