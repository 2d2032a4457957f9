/*
 * Ties each type name to the factory of its mark class and to the function that deletes what the
 * factory made. The name is the key a mark is registered under, so it has to match the type text
 * in use exactly.
 */
#include "vxvisionmarks.h"

#include "vxmarkcircle.h"
#include "vxmarkcreator.h"
#include "vxmarkjudgment.h"
#include "vxmarkline.h"
#include "vxmarklines.h"
#include "vxmarkpoint.h"
#include "vxmarkpoints.h"
#include "vxmarkpolygon.h"
#include "vxmarkrect.h"
#include "vxmarktextex.h"

void registerVisionMarks()
{
    // The factory is a template instantiated per class, so a new mark needs its header included
    // above as well as a line here.
    VXMarkCreator *r = VXMarkCreator::instance();
    r->registerCreator(QStringLiteral("circle"), &vxCreateMark<VXMarkCircle>, &deleteControl);
    r->registerCreator(QStringLiteral("zqkit_text"), &vxCreateMark<VXMarkTextEx>, &deleteControl);
    r->registerCreator(QStringLiteral("line"), &vxCreateMark<VXMarkLine>, &deleteControl);
    r->registerCreator(QStringLiteral("lines"), &vxCreateMark<VXMarkLines>, &deleteControl);
    r->registerCreator(QStringLiteral("point"), &vxCreateMark<VXMarkPoint>, &deleteControl);
    r->registerCreator(QStringLiteral("points"), &vxCreateMark<VXMarkPoints>, &deleteControl);
    r->registerCreator(QStringLiteral("polygon"), &vxCreateMark<VXMarkPolygon>, &deleteControl);
    r->registerCreator(QStringLiteral("rect"), &vxCreateMark<VXMarkRect>, &deleteControl);
    r->registerCreator(QStringLiteral("judgment"), &vxCreateMark<VXMarkJudgment>, &deleteControl);
}
