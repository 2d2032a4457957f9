#pragma once

// A property widget for the tests of the page machinery and of single controls: the pages are
// the test's own and have no device, which the widget declares.

#include "vxpropertywidget.h"

class DevicelessPages : public VXPropertyWidget
{
public:
    explicit DevicelessPages(QWidget *parent = nullptr)
        : VXPropertyWidget(parent)
    {
        setDeviceless(true);
    }
};
