#pragma once

#include "vxannotationocr.h"

#include <QHash>
#include <QList>

// The viewer's OCR side: each picture's record is its grey pixels and their binarised form
// (threshold 128); templates are kept in a list; the text is asked in a plain prompt.
class ViewerOcr : public VXAnnotationOcr
{
public:
    bool cropPicture(const QString &imagePath, const QRect &r, QByteArray *image, QByteArray *bin) override;
    void addTemplate(const VXOcrTemplate &item) override;
    bool askText(const QImage &cut, QWidget *parent, QString *text) override;

    const QList<VXOcrTemplate> &templates() const { return m_templates; }

private:
    QHash<QString, QImage> m_pictures;
    QList<VXOcrTemplate> m_templates;
};
