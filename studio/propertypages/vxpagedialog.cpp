/*
 * The constructor hands its link to this dialog before derived constructors run.
 */
#include "vxpagedialog.h"

#include "vxbuttoncontrols.h"

VXPageDialog::VXPageDialog(VXPageDeviceLink *link, QWidget *parent) : WDialogEx(parent)
{
    VXPageDeviceLink::handTo(this, link);
}

VXPageDialog::~VXPageDialog() = default;
