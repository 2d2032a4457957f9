#pragma once

// The module-size calculator as a dialog, left through its title bar.

#include "studio_tools_global.h"
#include "wdialogex.h"

class VXBarcodeToolMil;

class STUDIO_TOOLS_TEST_EXPORT VXBarcodeToolMilDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXBarcodeToolMilDialog(QWidget *parent = nullptr);
    VXBarcodeToolMil *tool() const { return m_tool; }

private:
    void initUi();
    VXBarcodeToolMil *m_tool = nullptr;
};
