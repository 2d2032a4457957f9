#pragma once
#include "studio_training_global.h"
#include "vxannotationocr.h"

// The annotation view's OCR side filled from the OCR stores: crops come from the picture
// records (their uuid is the view's picture path), templates go to the template list, the
// text prompt is the add-OCR dialog.
class TrainingOcr : public VXAnnotationOcr
{
public:
    static TrainingOcr *instance();

    bool cropPicture(const QString &imagePath, const QRect &r, QByteArray *image, QByteArray *bin) override;
    void addTemplate(const VXOcrTemplate &item) override;
    bool askText(const QImage &cut, QWidget *parent, QString *text) override;
};

// Registers the OCR side with the annotation view; part of registerTrainingServices().
void registerTrainingOcr();
