#pragma once

#include "studio_mainwindow_global.h"

// Adds a network device that discovery does not find, by address and TCP port.

#include "wdialogex.h"

class IpEditWidget;
class QLineEdit;

class STUDIO_MAINWINDOW_TEST_EXPORT AddDeviceDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit AddDeviceDlg(QWidget *parent = nullptr);
    bool onOk() override;

    IpEditWidget *addressEdit() const { return m_address; }
    QLineEdit *portEdit() const { return m_port; }

private:
    IpEditWidget *m_address = nullptr;
    QLineEdit *m_port = nullptr;
};
