#pragma once

// A local setting typed as text, or as a whole number 1 to 99999999.

#include "vxlocalctrlbase.h"

class QLineEdit;

class STUDIO_TOOLS_TEST_EXPORT VXLocalLineEdit : public VXLocalCtrlBase
{
    Q_OBJECT
public:
    VXLocalLineEdit(const VXLocalCtrlInfo &info, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return m_edit; }
    QString invalidReason() const override;

private slots:
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_edit = nullptr;
};
