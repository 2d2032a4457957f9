#include "vxcommoncontrols.h"
#include "vxcontrolcreator.h"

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
        {"Label", &vxCreateControl<VXLabel>, ""},
        {"CheckBox", &vxCreateControl<VXCheckBox>, ""},
        {"ToggleButton", &vxCreateControl<VXToggleButtonPrivate>, "int"},
        {"ToggleSlider", &vxCreateControl<VXToggleSlider>, ""},
        {"ComboBox", &vxCreateControl<VXComboBox>, ""},
        {"SpinBox", &vxCreateControl<VXSpinBox>, "int"},
        {"Panel", &vxCreateControl<VXPanel>, ""},
        {"RangeBox", &vxCreateControl<VXRangeBox>, "range_int"},
        {"DoubleRangeBox", &vxCreateControl<VXDoubleRangeBox>, "range_double"},
        {"LineEdit", &vxCreateControl<VXLineEdit>, ""},
        {"TextEdit", &vxCreateControl<VXTextEdit>, ""},
        {"Radio", &vxCreateControl<VXRadioButton>, ""},
        {"DoubleSpinBox", &vxCreateControl<VXDoubleSpinBox>, "double"},
        {"Ipv4", &vxCreateControl<VXIPV4>, ""},
        {"IMAGE", &vxCreateControl<VXImage>, ""},
    };
    for (const Row &row : rows)
        r->registerControl(QString::fromLatin1(row.key), row.creator, &deleteControl, QString::fromLatin1(row.returnType));
}
