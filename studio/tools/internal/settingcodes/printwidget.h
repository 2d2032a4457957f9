#pragma once

// The print preview of a setting-code sheet: A4 pages as the printer will get them, zoom, and
// the system print dialog.

#include "studio_tools_global.h"
#include "wdialogex.h"

#include <memory>

class MakeBarcodeWidget;
class QPrinter;
class QPrintPreviewWidget;

class STUDIO_TOOLS_TEST_EXPORT PrintWidget : public WDialogEx
{
    Q_OBJECT
public:
    PrintWidget(MakeBarcodeWidget *sheet, QWidget *parent = nullptr);
    ~PrintWidget() override;

    QPrintPreviewWidget *preview() const { return m_preview; }
    QPrinter *printer() const { return m_printer.get(); }

public slots:
    void OnBtnClickPrint();

private:
    void paintPages(QPrinter *printer);

    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    MakeBarcodeWidget *m_sheet = nullptr;
};
