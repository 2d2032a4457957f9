#include "vxcontrolcreator.h"

#include <QObject>

// Singletons made on first use, which may be a static initialiser: no lock, no Qt objects.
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

void VXControlCreator::release()
{
    delete g_creator;
    g_creator = nullptr;
}

VXControlCreator::~VXControlCreator() { qDeleteAll(m_entries); }

bool VXControlCreator::registerControl(const QString &type, VXControlCreatorFunc creator,
                                       VXControlDeleterFunc deleter, const QString &returnType)
{
    if (type.isNull())
        return false;
    if (m_entries.contains(type))
        return true;
    m_entries.insert(type, new Entry{type, returnType, creator, deleter});
    return true;
}

bool VXControlCreator::registerCommandControl(const QString &type, VXControlCreatorFunc creator)
{
    if (!registerControl(type, creator, &deleteControl, QStringLiteral("")))
        return false;
    m_entries.value(type)->command = true;
    return true;
}

VXControlsMnt *VXControlsMnt::instance()
{
    if (!g_manager)
        g_manager = new VXControlsMnt;
    return g_manager;
}

void VXControlsMnt::release()
{
    delete g_manager;
    g_manager = nullptr;
}

VXControlBase *VXControlsMnt::createControl(const QString &type, QObject *parent)
{
    if (type.isNull())
        return nullptr;
    const VXControlCreator::Entry *e = VXControlCreator::instance()->entry(type);
    return e && e->creator ? e->creator(parent) : nullptr;
}

QString VXControlsMnt::returnType(const QString &type) const
{
    if (type.isNull())
        return QString();
    const VXControlCreator::Entry *e = VXControlCreator::instance()->entry(type);
    return e ? e->returnType : QString();
}

bool VXControlsMnt::isCommandControl(const QString &type) const
{
    const VXControlCreator::Entry *e = type.isNull() ? nullptr : VXControlCreator::instance()->entry(type);
    return e && e->command;
}
