#include "vxlayoutcondition.h"

VXLayoutConditionStore *VXLayoutConditionStore::instance()
{
    static VXLayoutConditionStore store;
    return &store;
}

VXLayoutConditionStore *layoutConditionStore()
{
    return VXLayoutConditionStore::instance();
}

// An empty store: every event counts as satisfied.
bool VXLayoutConditionStore::isEventSatisfied(const QString &) const
{
    return true;
}

void VXLayoutConditionStore::applyExtend(const QString &, VXPropertyWidget *) // seam
{
}
