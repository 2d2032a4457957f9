#pragma once

// The device data sync dialog of the barcode frame's tools menu; closed with its title bar.

#include "studio_tools_global.h"
#include "wdialogex.h"

class VXSyncWidget;

class STUDIO_TOOLS_EXPORT VXSyncDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXSyncDlg(QWidget *parent = nullptr);
    ~VXSyncDlg() override;
    VXSyncWidget *widget() const { return m_widget; }

private:
    VXSyncWidget *m_widget = nullptr;
};
