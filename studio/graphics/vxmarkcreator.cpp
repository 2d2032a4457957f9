/*
 * Keeps the table from type names to creator functions and makes marks from it. A type must be
 * registered before createMark can find it, and the new mark gets its name and state here but is
 * left for the caller to parse.
 */
#include "vxmarkcreator.h"

#include "vxmarkbase.h"

// Singletons made on first use, which may be a static initialiser: no lock, no Qt objects.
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
    // Cleared so that the next instance() call builds a new registry, which starts empty and needs
    // its types registered again.
    g_creator = nullptr;
}

// The registry owns its entries, allocated in registerCreator.
VXMarkCreator::~VXMarkCreator() { qDeleteAll(m_entries); }

bool VXMarkCreator::registerCreator(const QString &name, VXMarkCreatorFunc creator, VXMarkDeleterFunc deleter)
{
    if (name.isNull())
        return false;
    if (m_entries.contains(name))
        return true;
    m_entries.insert(name, new Entry{name, creator, deleter});
    return true;
}

VXMarkBase *VXMarkCreator::createMark(const QString &type, const QString &objectName, int state, QObject *parent)
{
    VXMarkCreator *registry = instance();
    if (type.isNull())
        return nullptr;
    const Entry *e = registry->entry(type);
    if (!e || !e->creator)
        return nullptr;
    // The parent goes to the creator; with vxCreateMark it becomes the mark's QObject parent,
    // which then deletes it.
    VXMarkBase *mark = e->creator(parent);
    if (!mark)
        return nullptr;
    mark->setObjectName(objectName);
    mark->setState(state);
    return mark;
}

void VXMarkCreator::registerDefaultMarks()
{
    VXMarkCreator *registry = instance();
    registry->registerCreator(QStringLiteral("text"), &vxCreateMark<VXMarkText>, &deleteControl);
    registry->registerCreator(QStringLiteral("string"), &vxCreateMark<VXMarkString>, &deleteControl);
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
