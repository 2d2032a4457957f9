/*
 * Connects the annotation view to the OCR data: it cuts pixels from a loaded picture, asks the
 * user for the text and stores the result as a template. registerTrainingOcr() installs the one
 * static object as the VXAnnotationOcr instance.
 */
#include "trainingocr.h"

#include "ocrpicdataitemsmanager.h"
#include "ocrtempletsitemsmanager.h"
#include "vxaddocrdialog.h"

TrainingOcr *TrainingOcr::instance()
{
    static TrainingOcr s_ocr;
    return &s_ocr;
}

bool TrainingOcr::cropPicture(const QString &imagePath, const QRect &r, QByteArray *image, QByteArray *bin)
{
    const OCRPicDataItem picture = OCRPicDataItemsManager::instance()->takeItems(imagePath);
    const QRect inside(0, 0, int(picture.imageWidth()), int(picture.imageHeight()));
    // Unlike OCRPicDataItem::crop(), which clips, this refuses a rect that sticks out: in a
    // picture 10 wide, x 6 with width 4 passes and x 7 does not.
    if (picture.uuid().isEmpty() || r.isEmpty() || !inside.contains(r))
        return false;
    if (image)
        *image = picture.cropImageData(r);
    if (bin)
        *bin = picture.cropBinData(r);
    return true;
}

void TrainingOcr::addTemplate(const VXOcrTemplate &item)
{
    OCRTempletItem t;
    // The view announces the template by this uuid right after adding it.
    t.setUuid(item.uuid);
    t.setRoiUuid(item.roiUuid);
    t.setLabel(item.label);
    t.setImageWidth(item.imageWidth);
    t.setImageHeight(item.imageHeight);
    t.setImageChannels(item.imageChannels);
    t.setImageData(item.imageData);
    t.setImageBinData(item.imageBinData);
    t.setImageFormat(item.imageFormat);
    // Comes last because addItem() stores a copy and hashes the label, size and pixels set above.
    OCRTempletsItemsManager::instance()->addItem(t);
}

bool TrainingOcr::askText(const QImage &cut, QWidget *parent, QString *text)
{
    VXAddOCRDialog dialog(cut, parent);
    // On any other result *text is left as it was.
    if (dialog.exec() != 1)
        return false;
    if (text)
        *text = dialog.text();
    return true;
}

void registerTrainingOcr()
{
    VXAnnotationOcr::setInstance(TrainingOcr::instance());
}
