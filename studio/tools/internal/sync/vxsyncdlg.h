#pragma once

// The device data sync dialog of the barcode frame's tools menu; closed with its title bar.

#include "studio_tools_global.h"
#include "wdialogex.h"

class VXSyncWidget;
class VXDeviceContext;

class STUDIO_TOOLS_TEST_EXPORT VXSyncDlg : public WDialogEx
{
    Q_OBJECT
public:
    // context: the device the dialog works on; none leaves every action a no-op.
    explicit VXSyncDlg(VXDeviceContext *context = nullptr, QWidget *parent = nullptr);
    ~VXSyncDlg() override;
    VXSyncWidget *widget() const { return m_widget; }

private:
    VXSyncWidget *m_widget = nullptr;
};
