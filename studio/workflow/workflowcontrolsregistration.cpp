/*
 * Maps the type keys of tool-parameter controls to functions that create and delete them. Nothing
 * is registered at load time; the file only adds registerKitControls() to the registrar list, and
 * registerWorkflowControls() runs it from there.
 */
#include "workflowcontrolsregistration.h"

#include "vxcontrolcreator.h"
#include "vxzqkitbenchmarktoggle.h"
#include "vxzqkitbuttongroup.h"
#include "vxzqkitcheckbox.h"
#include "vxzqkitedit.h"
#include "vxzqkittmpl.h"
#include "vxzqrectanglebox.h"
#include "vxzqscriptedit.h"
#include "workflowdevicecontrols.h"

namespace {
void registerKitControls()
{
    VXControlCreator *registry = VXControlCreator::instance();
    // The return type is an empty string unless given; only the bench mark toggle passes one,
    // "int".
    const auto add = [registry](const char *key, VXControlCreatorFunc creator, const char *returnType = "") {
        registry->registerControl(QLatin1String(key), creator, &deleteControl, QLatin1String(returnType));
    };
    // Tool inputs bound to earlier nodes, the camera image or a literal.
    add("ZqKitInputEdit", &vxCreateControl<VXZqKitEdit>);
    add("ZqKitLocatorContext", &vxCreateControl<VXZqKitEdit>);
    add("ZqKitCheckBox", &vxCreateControl<VXZqKitCheckBox>);
    add("ZqKitBenchMarkToggle", &vxCreateControl<VXZqKitBenchMarkToggle>, "int");
    add("ZqKitTmpl", &vxCreateControl<VXZqKitTmpl>);
    add("ZqRectangleBox", &vxCreateControl<VXZqRectangleBox>);
    add("ZqScriptEdit", &vxCreateControl<VXZqScriptEdit>);
    add("ZqKitButtonGroup", &vxCreateControl<VXZqKitButtonGroup>);
    // Focus position, model resource and pre-processing chain: they talk to the device.
    registerWorkflowDeviceControls();
}

// The variable exists for its initialiser, which enters the function in the list while the library
// loads. The registry itself is not touched until the function is run.
const bool kitControlsRegistered = addWorkflowControlRegistrar(&registerKitControls);
} // namespace
