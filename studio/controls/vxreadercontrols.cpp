/*
 * Fills the control registry with the reader setting controls, so that a page can create each of
 * them by its key. One static table pairs every key with a creator function and a return type, and
 * a single loop registers the rows.
 */
#include "vxreadercontrols.h"

#include "vxvibrat.h"

#include "vx1d2dedit.h"
#include "vxaiocr.h"
#include "vxaiocrsopcao.h"
#include "vxbuttongettext.h"
#include "vxcolorrange.h"
#include "vxcontrolcreator.h"
#include "vxcqdtps.h"
#include "vxcustomspinbox.h"
#include "vxdate.h"
#include "vxdefaultbutton.h"
#include "vxedittohex.h"
#include "vxjavascript.h"
#include "vxledcontrol.h"
#include "vxluacontrol.h"
#include "vxwlsclpbutton.h"

// Command fields, pickers, multi-code set, print quality.
#include "vxallsrl.h"
#include "vxcmdedit.h"
#include "vxinccqp.h"
#include "vxlistpickers.h"
#include "vxorderedchoice.h"

// Adding a control takes its header above and one row in the table; the loop needs no change.
void registerReaderControls()
{
    struct Row
    {
        // Matched as text, so the spelling and case of a key belong to its contract. The key often
        // differs from the class name: "BARCODEOUTPUTSORT" creates a VXDciintControlBase.
        const char *key;
        VXControlCreatorFunc creator;
        // Empty for most rows; only "1D2DEdit" and "VXVIBRAT" name a type.
        const char *returnType;
    };
    static const Row rows[] = {
        { "1D2DEdit", &vxCreateControl<VX1D2DEdit>, "1D2DJSON" },
        { "BUTTONGETTEXT", &vxCreateControl<VXButtonGetText>, "" },
        { "ColorRange", &vxCreateControl<VXColorRange>, "" },
        { "COMBOBOXCUSTOM", &vxCreateControl<VXCustomSpinBox>, "" },
        { "DATE", &vxCreateControl<VXDate>, "" },
        { "DEFCMD", &vxCreateControl<VXDefaultButton>, "" },
        { "EDITTOHEX", &vxCreateControl<VXEditToHex>, "" },
        { "JS", &vxCreateControl<VXJavaScript>, "" },
        { "LED", &vxCreateControl<VXLedControl>, "" },
        { "LUASCRIPT", &vxCreateControl<VXLuaControl>, "" },
        { "WLSCLP", &vxCreateControl<VXWLSCLPButton>, "" },
        { "VXVIBRAT", &vxCreateControl<VXVIBRAT>, "int" },
        // Pages of their own: grading and AI OCR.
        { "CQDTPS", &vxCreateControl<VXCQDTPS>, "" },
        { "AIOCR", &vxCreateControl<VXAIOCR>, "" },
        { "AIOCR_CAO", &vxCreateControl<VXAIOCR_SOPCAO>, "" },
        // Command fields, pickers, multi-code set, print quality.
        { "CmdEdit", &vxCreateControl<VXCmdEdit>, "" },
        { "QRCBWC", &vxCreateControl<VXQRCBWCControlBase>, "" },
        { "SDCATRCONTROL", &vxCreateControl<VXAllmscControlBase>, "" },
        { "TDSFNSControl", &vxCreateControl<VXTDSFNSControlBase>, "" },
        { "BARCODEOUTPUTSORT", &vxCreateControl<VXDciintControlBase>, "" },
        { "MULTICODESET", &vxCreateControl<VXALLSRLControl>, "" },
        { "VXBQ", &vxCreateControl<VXInccqpControlBase>, "" },
    };
    VXControlCreator *registry = VXControlCreator::instance();
    // All rows share deleteControl as their counterpart to the creator. Keys and types are read as
    // Latin-1, so they should stay plain ASCII.
    for (const Row &row : rows)
        registry->registerControl(QString::fromLatin1(row.key), row.creator, &deleteControl,
                                  QString::fromLatin1(row.returnType));
}
