#pragma once

// "URFAED": the antenna return-loss check, in its dialog.

#include "rfidcommandcontrol.h"

class VXURFAED : public VXRfidCommandControl
{
    Q_OBJECT
public:
    using VXRfidCommandControl::VXRfidCommandControl;

protected slots:
    void onBtnQuery() override;
};
