/*
 * Registers the ROI, SOI and TOI controls with the shared creator, each under its type name with
 * the functions that create and delete it.
 */
#include "vxroicontrols.h"

#include "vxcontrolcreator.h"
#include "vxroibutton.h"
#include "vxsoibutton.h"
#include "vxtoibutton.h"

void registerRoiControls()
{
    VXControlCreator *registry = VXControlCreator::instance();
    registry->registerControl(QStringLiteral("ROI"), &vxCreateControl<VXROIButton>, &deleteControl, QStringLiteral("ROI"));
    registry->registerControl(QStringLiteral("SOI"), &vxCreateControl<VXSOIButton>, &deleteControl, QStringLiteral("SOI"));
    registry->registerControl(QStringLiteral("TOI"), &vxCreateControl<VXTOIButton>, &deleteControl, QStringLiteral("TOI"));
}
