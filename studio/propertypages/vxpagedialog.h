#pragma once

// A dialog that builds settings pages: a window of its own, so the walk up from its pages does
// not reach the opener's frame. It takes the device its pages work on when it is made, and
// holds it for everything below it.

#include "studio_propertypages_global.h"
#include "wdialogex.h"

class VXPageDeviceLink;

class STUDIO_PROPERTYPAGES_EXPORT VXPageDialog : public WDialogEx
{
    Q_OBJECT
public:
    // link: the device of the pages (not owned); none leaves their controls idle on a click.
    explicit VXPageDialog(VXPageDeviceLink *link, QWidget *parent = nullptr);
    ~VXPageDialog() override;
};
