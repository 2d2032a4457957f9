#pragma once

#include "studio_imageview_global.h"
// The plain-text result pane: every decoded barcode adds its data as one more paragraph.

#include "resultoutputbasewidget.h"

class LazyPlainTextEdit;

class STUDIO_IMAGEVIEW_EXPORT ResultOutputWidget : public ResultOutputBaseWidget
{
    Q_OBJECT
public:
    explicit ResultOutputWidget(QWidget *parent = nullptr);
    ~ResultOutputWidget() override;

    void clear() override;
    void addResults(const QList<STRUCT_BARCODE_INFO> &records) override;
    QWidget *initToolBar() override;
    void initView() override;

    QStringList lines() const override;
    void exportText();
    // Writes every stored line, each followed by CR LF; true when the file was written whole.
    bool exportToFile(const QString &path);

    LazyPlainTextEdit *textView() const { return textEdit; }

private:
    LazyPlainTextEdit *textEdit = nullptr;
};
