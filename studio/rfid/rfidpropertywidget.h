#pragma once

// One RFID settings page: the barcode property page bound to the reader's RFID page file.
// The settings widget finds its pages by this class.

#include "bcodepropertywidget.h"
#include "studio_rfid_global.h"

class STUDIO_RFID_EXPORT RfidPropertyWidget : public BCodePropertyWidget
{
    Q_OBJECT
public:
    using BCodePropertyWidget::BCodePropertyWidget;
};
