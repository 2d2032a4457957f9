#pragma once

// "URFAEQ": queries the 32 antenna ports at once and shows the answer in a dialog.

#include "rfidcommandcontrol.h"

class STUDIO_RFID_TEST_EXPORT VXURFAEQ : public VXRfidCommandControl
{
    Q_OBJECT
public:
    using VXRfidCommandControl::VXRfidCommandControl;
    void showAnswer(const QByteArray &answer);

protected slots:
    void onBtnQuery() override;
};
