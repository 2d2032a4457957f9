#pragma once
#include "studio_graphics_global.h"
#include "vxocrtemplate.h"

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

// The OCR side of model training as the annotation view uses it: a picture's record with its
// two 8-bit buffers, the template list, and the prompt for a cut's text. Without one
// registered no OCR template can be made.
class STUDIO_GRAPHICS_EXPORT VXAnnotationOcr
{
public:
    virtual ~VXAnnotationOcr() = default;
    // The rows of r out of the picture's grey and binarised buffers; false when the picture
    // has no record or its buffers are smaller than r needs.
    virtual bool cropPicture(const QString &imagePath, const QRect &r, QByteArray *image, QByteArray *bin) = 0;
    virtual void addTemplate(const VXOcrTemplate &item) = 0;
    // Shows the cut modally; true with the typed text when the user confirms.
    virtual bool askText(const QImage &cut, QWidget *parent, QString *text) = 0;

    static VXAnnotationOcr *instance();
    static void setInstance(VXAnnotationOcr *ocr);
};
