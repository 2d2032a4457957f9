#include "vxmarkcreator.h"

namespace {
VXMarkCreator *g_creator = nullptr;
VXMarksMnt *g_manager = nullptr;
} // namespace

VXMarkCreator *VXMarkCreator::instance()
{
    if (!g_creator)
        g_creator = new VXMarkCreator;
    return g_creator;
}

void VXMarkCreator::destroyInstance()
{
    delete g_creator;
    g_creator = nullptr;
}

void VXMarkCreator::registerDefaultMarks()
{
    registerMark(QStringLiteral("text"), nullptr);
    registerMark(QStringLiteral("string"), nullptr);
}

bool VXMarkCreator::registerMark(const QString &typeName, const Creator &creator)
{
    if (m_creators.contains(typeName))
        return false;
    m_creators.insert(typeName, creator);
    return true;
}

VXMarksMnt *VXMarksMnt::instance()
{
    if (!g_manager)
        g_manager = new VXMarksMnt;
    return g_manager;
}

void VXMarksMnt::destroyInstance()
{
    delete g_manager;
    g_manager = nullptr;
}
