#pragma once
#include "studio_training_global.h"
#include "wdialogex.h"

#include <QImage>

class OCRItemWidget;

// Shows a rectangle just cut from an OCR picture and asks for the characters it shows;
// Return or Enter accepts at once, an empty text too.
class STUDIO_TRAINING_TEST_EXPORT VXAddOCRDialog : public WDialogEx
{
public:
    explicit VXAddOCRDialog(const QImage &image, QWidget *parent = nullptr);

    QString text() const;
    OCRItemWidget *itemWidget() const { return m_item; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    OCRItemWidget *m_item = nullptr;
};
