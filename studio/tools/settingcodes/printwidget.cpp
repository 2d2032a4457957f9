/*
 * Shows a sheet of setting codes in a print preview and sends it to a printer. The preview and the
 * print button both end in paintPages, which lets the sheet draw itself through printSheet, so
 * they follow the same layout code. They also share m_printer, so the page settings made in the
 * constructor apply to both, and choices in the print dialog change that same object.
 */
#include "printwidget.h"

#include "makebarcodewidget.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

// The sheet lays itself out in widget pixels. Screen resolution keeps the printer's units close to
// those; at a high resolution the same numbers would print tiny codes.
PrintWidget::PrintWidget(MakeBarcodeWidget *sheet, QWidget *parent)
    : WDialogEx(parent)
    , m_printer(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("PrintWidget"));
    initLayout();
    setFixedSize(1000, 800);
    setTitle(tr_("#IDS_Print"));
    setStyleSheet(QStringLiteral("QPushButton{font-size:16px;}"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setSpacing(20);
    v->setContentsMargins(10, 30, 10, 10);
    auto *row = new QHBoxLayout;
    auto button = [&](const char *key, const char *name) {
        auto *b = new QPushButton(tr_(key), contentWidget());
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(160);
        row->addWidget(b);
        return b;
    };
    QPushButton *print = button("#IDS_Print", "btnPrint");
    print->setMinimumHeight(30);
    QPushButton *zoomIn = button("#IDS_ZoomIn", "btnZoomIn");
    QPushButton *zoomOut = button("#IDS_ZoomOut", "btnZoomOut");
    QPushButton *restore = button("#IDS_Restore", "btnRestore");
    row->addStretch(1);
    v->addLayout(row);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    m_preview = new QPrintPreviewWidget(m_printer.get(), contentWidget());
    m_preview->setObjectName(QStringLiteral("printPreview"));
    v->addWidget(m_preview, 1);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintWidget::paintPages);
    m_preview->setZoomFactor(1.0);
    // Comes last so that the preview opens fitted to the width; the restore button goes to factor
    // 1.0 instead.
    m_preview->fitToWidth();
    connect(print, &QPushButton::clicked, this, &PrintWidget::OnBtnClickPrint);
    connect(zoomIn, &QPushButton::clicked, this, [this] { m_preview->zoomIn(1.1); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { m_preview->zoomOut(1.1); });
    connect(restore, &QPushButton::clicked, this, [this] { m_preview->setZoomFactor(1.0); });
}

PrintWidget::~PrintWidget() = default;

// Draws nothing without a sheet or when the painter cannot start on the printer, for example
// because its output cannot be opened.
void PrintWidget::paintPages(QPrinter *printer)
{
    QPainter painter;
    if (!m_sheet || !painter.begin(printer))
        return;
    m_sheet->printSheet(painter, *printer);
    painter.end();
}

void PrintWidget::OnBtnClickPrint()
{
    QPrintDialog dialog(m_printer.get(), nullptr);
    if (dialog.exec() == QDialog::Accepted)
        paintPages(m_printer.get());
}
