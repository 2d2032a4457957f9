/*
 * Creates marks by type name through the creators held in m_entries; an unknown name gives null.
 */
#include "vxtrainmarksmnt.h"

#include "vxmarkbase.h"

VXTrainMarksMnt *VXTrainMarksMnt::instance()
{
    static VXTrainMarksMnt *const one = new VXTrainMarksMnt;
    return one;
}

VXTrainMarksMnt::~VXTrainMarksMnt()
{
    qDeleteAll(m_entries);
}

VXMarkBase *VXTrainMarksMnt::createMark(const QString &typeName, const QString &objectName, int state,
                                        QObject *parent)
{
    if (typeName.isNull())
        return nullptr;
    const Entry *entry = m_entries.value(typeName, nullptr);
    if (!entry || !entry->creator)
        return nullptr;
    VXMarkBase *mark = entry->creator(parent);
    if (!mark)
        return nullptr;
    // Reached only with a real mark, since a creator may itself return null.
    mark->setObjectName(objectName);
    mark->setState(state);
    return mark;
}
