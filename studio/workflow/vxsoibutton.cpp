/*
 * A shapes-only region control that offers polygon when ShapeType is empty.
 */
#include "vxsoibutton.h"

VXSOIButton::VXSOIButton(QObject *parent) : VXRoiControlBase(parent) {}

bool VXSOIButton::init(QWidget *parent)
{
    return initShapeRow(parent, QStringLiteral("polygon"), QStringLiteral("rect|circle|ring|polygon"));
}
