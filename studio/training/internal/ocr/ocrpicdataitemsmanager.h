#pragma once
#include "ocrpicdataitem.h"
#include "studio_training_global.h"

#include <QObject>
#include <QVector>

// The OCR pictures of one annotation run, in the camera's order; lives for the process.
class STUDIO_TRAINING_TEST_EXPORT OCRPicDataItemsManager : public QObject
{
public:
    static OCRPicDataItemsManager *instance();

    // Replaces every picture from an array of picture groups; false, the pictures kept, when
    // the text is not a JSON array.
    bool loadUnprocessed(const QByteArray &json);
    QVector<OCRPicDataItem> items() const { return m_items; }
    // The first picture with the uuid, or an empty one.
    OCRPicDataItem takeItems(const QString &uuid) const;

private:
    OCRPicDataItemsManager() = default;
    QVector<OCRPicDataItem> m_items;
};
