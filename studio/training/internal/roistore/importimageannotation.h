#pragma once
#include "studio_training_global.h"

#include <QString>

// The annotation file beside an image ("<folder>/<completeBaseName>.json", LabelMe layout).
STUDIO_TRAINING_TEST_EXPORT QString annotationFileOf(const QString &imagePath);

// Takes over the annotation file beside a newly added image. Classification: its "imageLabel"
// becomes the image's label. Detection: its rectangles and polygons become the image's ROI
// graphics file and ROI label file, both named by uuid, for the stores to load. False when
// there is nothing to take (a graphics file already there, no or unreadable file, no usable
// shape, another train type) or a file could not be written.
STUDIO_TRAINING_TEST_EXPORT bool importImageAnnotation(const QString &imagePath, const QString &uuid);
