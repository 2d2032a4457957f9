#include "vxurfaes.h"

#include "rfidformdialog.h"
#include "vxdevicecontext.h"
#include "vxurfaeswidget.h"

void VXURFAES::onBtnQuery()
{
    auto *form = new VXURFAESWidget(this);
    VXRfidFormDialog dlg(QStringLiteral("#ID_FRDTEXT_URFAES_DLG"), QSize(500, 400), form);
    // A dialog of its own window: it works on the device of the control's page.
    VXPageDeviceLink::handTo(&dlg, VXDeviceContext::of(this));
    connect(form, &VXURFAESWidget::onSignalsOK, &dlg, &QDialog::accept);
    dlg.exec();
}
