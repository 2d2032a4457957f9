#pragma once
#include "studio_graphics_global.h"

#include <QByteArray>
#include <QString>

// One OCR template record cut from an annotation rectangle, as the OCR side takes it.
struct STUDIO_GRAPHICS_TEST_EXPORT VXOcrTemplate
{
    VXOcrTemplate();

    QString uuid; // the record's own, fresh per record
    QString roiUuid;
    QString label;
    double imageWidth = 0;
    double imageHeight = 0;
    int imageChannels = 0;
    int imageFormat = 0;
    QByteArray imageData;
    QByteArray imageBinData;
};
