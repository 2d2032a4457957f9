#pragma once

// The setting codes that switch a reader to another communication interface: the enter code,
// then "@INTERF<n>;" for the interface chosen from the list. No device needed.

#include "studio_tools_global.h"
#include "wdialogex.h"

class ComboBoxEx;
class MakeBarcodeWidget;
class QCheckBox;

class STUDIO_TOOLS_EXPORT SetCodeDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit SetCodeDialog(QWidget *parent = nullptr);

    static void fillInterfaceList(ComboBoxEx *box);
    void buildSheet();

    ComboBoxEx *interfaces() const { return interfaceBox; }
    MakeBarcodeWidget *sheet() const { return sheetWidget; }
    QCheckBox *nForm() const { return m_nForm; }

private:
    ComboBoxEx *interfaceBox = nullptr;
    MakeBarcodeWidget *sheetWidget = nullptr;
    QCheckBox *m_nForm = nullptr;
};
