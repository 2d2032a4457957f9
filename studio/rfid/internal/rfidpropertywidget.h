#pragma once

// One RFID settings page: the reader's property page bound to an RFID page file. The settings
// widget finds its pages by this class.

#include "bcodepropertywidget.h"
#include "studio_rfid_global.h"

class STUDIO_RFID_TEST_EXPORT RfidPropertyWidget : public BCodePropertyWidget
{
    Q_OBJECT
public:
    using BCodePropertyWidget::BCodePropertyWidget;

    // Pages of an RFID page file, unpruned.
    bool initRfidPages(QPointer<VXDeviceCommand> command, const QString &pageFile);
};
