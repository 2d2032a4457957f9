#pragma once

// The dialog of an RFID command control: a titled window holding the control's form. Every
// control's dialog differs only in its title, its least size and its form.

#include "studio_rfid_global.h"
#include "wdialogex.h"

class STUDIO_RFID_TEST_EXPORT VXRfidFormDialog : public WDialogEx
{
    Q_OBJECT
public:
    // Takes the form as its child.
    VXRfidFormDialog(const QString &titleKey, const QSize &minimum, QWidget *form);
    QWidget *form() const { return m_form; }

private:
    QWidget *m_form;
};
