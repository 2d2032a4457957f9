#pragma once

// "URFAQY": lists which antennas the reader finds connected.

#include "rfidcommandcontrol.h"

class VXURFAQY : public VXRfidCommandControl
{
    Q_OBJECT
public:
    using VXRfidCommandControl::VXRfidCommandControl;
    void showAnswer(const QByteArray &answer);

protected slots:
    void onBtnQuery() override;
};
