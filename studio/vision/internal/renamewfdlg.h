#pragma once

// Asks for a workflow's new display name (it may equal another workflow's).

#include "studio_vision_global.h"
#include "wdialogex.h"

class QLineEdit;

class STUDIO_VISION_TEST_EXPORT RenameWFDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit RenameWFDlg(QWidget *parent = nullptr);
    ~RenameWFDlg() override;

    QString name() const;
    bool onOk() override;
    QLineEdit *nameEdit() const { return m_name; }

private:
    QLineEdit *m_name = nullptr;
};
