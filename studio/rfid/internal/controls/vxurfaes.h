#pragma once

// "URFAES": the antenna port selection, in its dialog.

#include "rfidcommandcontrol.h"

class VXURFAES : public VXRfidCommandControl
{
    Q_OBJECT
public:
    using VXRfidCommandControl::VXRfidCommandControl;

protected slots:
    void onBtnQuery() override;
};
