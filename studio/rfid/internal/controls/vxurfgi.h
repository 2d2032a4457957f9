#pragma once

// "URFGI": the level query; the answer shows as high or low where the title was.

#include "rfidcommandcontrol.h"

class VXURFGI : public VXRfidCommandControl
{
    Q_OBJECT
public:
    using VXRfidCommandControl::VXRfidCommandControl;
    bool init(QWidget *parent) override;
    void showAnswer(bool ack, const QByteArray &answer);

protected slots:
    void onBtnQuery() override;
};
