/*
 * Opens the port selection form modally; the form's onSignalsOK, emitted after a successful save,
 * closes the dialog as accepted.
 */
#include "vxurfaes.h"

#include "rfidformdialog.h"
#include "vxdevicecontext.h"
#include "vxurfaeswidget.h"

void VXURFAES::onBtnQuery()
{
    auto *form = new VXURFAESWidget(this);
    VXRfidFormDialog dlg(VXDeviceContext::of(this), QStringLiteral("#ID_FRDTEXT_URFAES_DLG"), QSize(500, 400),
                         form);
    connect(form, &VXURFAESWidget::onSignalsOK, &dlg, &QDialog::accept);
    dlg.exec();
}
