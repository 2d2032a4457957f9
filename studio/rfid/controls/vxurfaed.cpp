/*
 * A click opens a modal form whose antenna choices are counted from the control's limit text.
 */
#include "vxurfaed.h"

#include "rfidanswers.h"
#include "rfidformdialog.h"
#include "vxdevicecontext.h"
#include "vxurfaedwidget.h"

void VXURFAED::onBtnQuery()
{
    VXRfidFormDialog dlg(VXDeviceContext::of(this), QStringLiteral("#ID_FRDTEXT_URFAED"), QSize(500, 500),
                         new VXURFAEDWidget(RfidAnswers::antennaCount(limitText())));
    dlg.exec();
}
