/*
 * Fills the shared VXControlCreator with the built-in controls, so that they are known by their
 * type keys. A static table pairs each key with a creator function and a return type name, and one
 * loop registers the rows, with deleteControl as the deleter for all of them. Adding a control
 * takes a new row and the include that declares its class.
 */
#include "vxbuttoncontrols.h"
#include "vxcommoncontrols.h"
#include "vxcontrolcreator.h"
#include "vxhexedit.h"
#include "vxpointcontrols.h"
#include "vxslidercontrols.h"

void VXControlsMnt::registerDefaultControls()
{
    VXControlCreator *r = VXControlCreator::instance();
    struct Row
    {
        const char *key;
        VXControlCreatorFunc creator;
        const char *returnType;
    };
    // Table order; keys another library registered first keep that library's control.
    static const Row rows[] = {
        { "Label", &vxCreateControl<VXLabel>, "" },
        { "Button", &vxCreateControl<VXButton>, "" },
        { "ButtonGroup", &vxCreateControl<VXButtonGroup>, "" },
        { "CheckBox", &vxCreateControl<VXCheckBox>, "" },
        { "ToggleButton", &vxCreateControl<VXToggleButtonPrivate>, "int" },
        { "ToggleSlider", &vxCreateControl<VXToggleSlider>, "" },
        { "ComboBox", &vxCreateControl<VXComboBox>, "" },
        { "SpinBox", &vxCreateControl<VXSpinBox>, "int" },
        { "Panel", &vxCreateControl<VXPanel>, "" },
        { "HexEdit", &vxCreateControl<VXHexEdit>, "" },
        { "RangeBox", &vxCreateControl<VXRangeBox>, "range_int" },
        { "DoubleRangeBox", &vxCreateControl<VXDoubleRangeBox>, "range_double" },
        { "LineEdit", &vxCreateControl<VXLineEdit>, "" },
        { "TextEdit", &vxCreateControl<VXTextEdit>, "" },
        { "Radio", &vxCreateControl<VXRadioButton>, "" },
        { "Point", &vxCreateControl<VXPoint>, "point_int" },
        { "DoublePoint", &vxCreateControl<VXDoublePoint>, "point_double" },
        { "Size", &vxCreateControl<VXSize>, "size_int" },
        { "DoubleSize", &vxCreateControl<VXDoubleSize>, "size_double" },
        { "Line", &vxCreateControl<VXLine>, "line_int" },
        { "Slider", &vxCreateControl<VXSlider>, "int" },
        { "DoubleSlider", &vxCreateControl<VXDoubleSlider>, "range_int" },
        { "SpinSlider", &vxCreateControl<VXSpinSlider>, "int" },
        { "StateSlider", &vxCreateControl<VXStateSlider>, "" },
        { "DoubleSpinBox", &vxCreateControl<VXDoubleSpinBox>, "double" },
        { "Ipv4", &vxCreateControl<VXIPV4>, "" },
        { "IMAGE", &vxCreateControl<VXImage>, "" },
        { "RegExpEdit", &vxCreateControl<VXRegularExpressionEdit>, "" },
    };
    // Rows are registered from top to bottom. The key and type literals become QStrings only here,
    // so the table itself holds plain pointers and owns nothing.
    for (const Row &row : rows)
        r->registerControl(QString::fromLatin1(row.key), row.creator, &deleteControl, QString::fromLatin1(row.returnType));
}
