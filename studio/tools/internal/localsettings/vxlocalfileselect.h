#pragma once

// A local setting holding a folder: a read-only field and a chooser that takes only writable folders.

#include "vxlocalctrlbase.h"

class QLineEdit;
class QPushButton;

class STUDIO_TOOLS_TEST_EXPORT VXLocalFileSelect : public VXLocalCtrlBase
{
    Q_OBJECT
public:
    VXLocalFileSelect(const VXLocalCtrlInfo &info, QWidget *parent = nullptr);
    QLineEdit *pathEdit() const { return m_edit; }
    QPushButton *selectButton() const { return m_button; }

private slots:
    void onBtnClicked();
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_edit = nullptr;
    QPushButton *m_button = nullptr;
};
