/*
 * Keeps one registry pointer without owning it, so a registered object must outlive its use;
 * setting null restores the static default.
 */
#include "vxtrainmarkcreator.h"

namespace {
VXTrainMarkCreator *g_creator = nullptr;
}

VXMarkBase *VXTrainMarkCreator::createMark(const QString &, const QString &, int, QObject *) { return nullptr; }

VXTrainMarkCreator *VXTrainMarkCreator::instance()
{
    static VXTrainMarkCreator none;
    return g_creator ? g_creator : &none;
}

void VXTrainMarkCreator::setInstance(VXTrainMarkCreator *creator) { g_creator = creator; }
