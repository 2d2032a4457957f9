#pragma once

// The dialog of an RFID command control: a titled window holding the control's form. Every
// control's dialog differs only in its title, its least size and its form; it works on the
// device of the control that opens it.

#include "studio_rfid_global.h"
#include "vxpagedialog.h"

class STUDIO_RFID_TEST_EXPORT VXRfidFormDialog : public VXPageDialog
{
    Q_OBJECT
public:
    // Takes the form as its child; link: the device of the control's page.
    VXRfidFormDialog(VXPageDeviceLink *link, const QString &titleKey, const QSize &minimum, QWidget *form);
    QWidget *form() const { return m_form; }

private:
    QWidget *m_form;
};
