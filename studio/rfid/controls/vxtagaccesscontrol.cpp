#include "vxtagaccesscontrol.h"

#include "rfidformdialog.h"
#include "vxdevicecontext.h"
#include "vxtagaccessform.h"

VXTagAccessControl::VXTagAccessControl(TagAccess::Kind kind, QObject *parent)
    : VXRfidCommandControl(parent, 100), m_kind(kind), m_paramString(TagAccess::defaultString(kind))
{}

void VXTagAccessControl::onBtnQuery()
{
    static const QSize sizes[] = {QSize(460, 360), QSize(500, 400), QSize(540, 400), QSize(540, 400)};
    VXRfidFormDialog dlg(TagAccess::keyPrefix(m_kind), sizes[m_kind], new VXTagAccessForm(this));
    // A dialog of its own window: it works on the device of the control's page.
    VXPageDeviceLink::handTo(&dlg, VXDeviceContext::of(this));
    // The read form's data column beside its fields: room for a whole EPC.
    if (m_kind == TagAccess::Read)
        dlg.resize(820, 440);
    dlg.exec();
}
