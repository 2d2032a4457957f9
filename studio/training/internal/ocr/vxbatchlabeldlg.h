#pragma once
#include "studio_training_global.h"
#include "wdialogex.h"

class QLineEdit;
class QPushButton;

// Asks for one label name that the image tree gives to all selected images.
// Accepted by its OK button (an empty text too); the title bar close button rejects.
class STUDIO_TRAINING_TEST_EXPORT VXBatchLabelDlg : public WDialogEx
{
public:
    explicit VXBatchLabelDlg(QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *lineEdit() const { return m_edit; }
    QPushButton *confirmButton() const { return m_ok; }

private:
    QLineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
};
