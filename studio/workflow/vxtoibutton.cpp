/*
 * A shapes-only region control with rect for empty or "all".
 */
#include "vxtoibutton.h"

VXTOIButton::VXTOIButton(QObject *parent) : VXRoiControlBase(parent) {}

bool VXTOIButton::init(QWidget *parent)
{
    return initShapeRow(parent, QStringLiteral("rect"), QStringLiteral("rect"));
}
