#include "vxurfaed.h"

#include "rfidanswers.h"
#include "rfidformdialog.h"
#include "vxdevicecontext.h"
#include "vxurfaedwidget.h"

void VXURFAED::onBtnQuery()
{
    VXRfidFormDialog dlg(QStringLiteral("#ID_FRDTEXT_URFAED"), QSize(500, 500),
                         new VXURFAEDWidget(RfidAnswers::antennaCount(limitText())));
    // A dialog of its own window: it works on the device of the control's page.
    VXPageDeviceLink::handTo(&dlg, VXDeviceContext::of(this));
    dlg.exec();
}
