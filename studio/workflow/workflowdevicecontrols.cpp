/*
 * Registers the creators for "ZqAutoFocus", "ZqKitModel" and "PREIMAGE" with the control registry,
 * which is fetched anew on each call, so a rebuilt registry can be filled again.
 */
#include "workflowdevicecontrols.h"

#include "vxcontrolcreator.h"
#include "vxpreimagecontrol.h"
#include "vxzqautofocus.h"
#include "vxzqkitmodel.h"

void registerWorkflowDeviceControls()
{
    VXControlCreator *registry = VXControlCreator::instance();
    registry->registerControl(QStringLiteral("ZqAutoFocus"), &vxCreateControl<VXZqAutoFocus>, &deleteControl, QString());
    registry->registerControl(QStringLiteral("ZqKitModel"), &vxCreateControl<VXZqKitModel>, &deleteControl, QString());
    registry->registerControl(QStringLiteral("PREIMAGE"), &vxCreateControl<VXPreImageControl>, &deleteControl, QString());
}
