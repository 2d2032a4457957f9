#include "vxreadercontrols.h"

#include "vx1d2dedit.h"
#include "vxbuttongettext.h"
#include "vxcolorrange.h"
#include "vxcontrolcreator.h"
#include "vxcustomspinbox.h"
#include "vxdate.h"
#include "vxdefaultbutton.h"
#include "vxedittohex.h"
#include "vxjavascript.h"
#include "vxledcontrol.h"
#include "vxluacontrol.h"
#include "vxwlsclpbutton.h"

void registerReaderControls()
{
    struct Row
    {
        const char *key;
        VXControlCreatorFunc creator;
        const char *returnType;
    };
    static const Row rows[] = {
        {"1D2DEdit", &vxCreateControl<VX1D2DEdit>, "1D2DJSON"},
        {"BUTTONGETTEXT", &vxCreateControl<VXButtonGetText>, ""},
        {"ColorRange", &vxCreateControl<VXColorRange>, ""},
        {"COMBOBOXCUSTOM", &vxCreateControl<VXCustomSpinBox>, ""},
        {"DATE", &vxCreateControl<VXDate>, ""},
        {"DEFCMD", &vxCreateControl<VXDefaultButton>, ""},
        {"EDITTOHEX", &vxCreateControl<VXEditToHex>, ""},
        {"JS", &vxCreateControl<VXJavaScript>, ""},
        {"LED", &vxCreateControl<VXLedControl>, ""},
        {"LUASCRIPT", &vxCreateControl<VXLuaControl>, ""},
        {"WLSCLP", &vxCreateControl<VXWLSCLPButton>, ""},
    };
    VXControlCreator *registry = VXControlCreator::instance();
    for (const Row &row : rows)
        registry->registerControl(QString::fromLatin1(row.key), row.creator, &deleteControl,
                                  QString::fromLatin1(row.returnType));
}
