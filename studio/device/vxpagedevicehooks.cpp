/*
 * Routes the property pages' extend hook to the layout-condition store's applyExtend, ignoring its
 * result.
 */
#include "vxpagedevicehooks.h"

#include "vxlayoutcondition.h"
#include "vxpropertywidget.h"

void installPropertyPageDeviceHooks()
{
    VXPropertyWidget::setExtendHook([](const QString &controlId, VXPropertyWidget *widget) {
        layoutConditionStore()->applyExtend(controlId, widget);
    });
}
