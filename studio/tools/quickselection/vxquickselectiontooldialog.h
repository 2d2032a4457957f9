#pragma once

// The reader-selection wizard as a modal tool dialog; nothing goes in or comes back.

#include "studio_tools_global.h"
#include "wdialogex.h"

class VXQuickSelectionTool;

class STUDIO_TOOLS_EXPORT VXQuickSelectionToolDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXQuickSelectionToolDialog(QWidget *parent = nullptr);
    ~VXQuickSelectionToolDialog() override;
    VXQuickSelectionTool *page() const { return m_page; }

private:
    void buildPage();
    VXQuickSelectionTool *m_page = nullptr;
};
