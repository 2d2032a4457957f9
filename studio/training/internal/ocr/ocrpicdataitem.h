#pragma once
#include "ocrpicshape.h"
#include "studio_training_global.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QVector>

// One not yet annotated picture of a camera's OCR tool: its grey and binarised 8-bit
// buffers and the regions the camera read on it.
class STUDIO_TRAINING_TEST_EXPORT OCRPicDataItem
{
public:
    // Largest side accepted from the camera; anything larger is taken as damaged data.
    static constexpr double kMaxSide = 16384;

    // False, the record unchanged, when a required key is missing or the buffers do not
    // hold the picture the sizes announce.
    bool fromJson(const QJsonObject &object);

    // The rectangle's rows out of either buffer, clipped to the picture; empty when nothing
    // of it lies inside.
    QByteArray cropImageData(const QRect &rect) const;
    QByteArray cropBinData(const QRect &rect) const;
    // A deep copy, so it outlives the record; null when the record holds no picture.
    QImage toImage() const;

    static bool isRectangle(const QPolygonF &points);

    QString uuid() const { return m_uuid; }
    double imageWidth() const { return m_imageWidth; }
    double imageHeight() const { return m_imageHeight; }
    int bytesPerLine() const { return m_bytesPerLine; }
    int imageChannels() const { return m_imageChannels; }
    int imageFormat() const { return m_imageFormat; }
    QByteArray imageData() const { return m_imageData; }
    QByteArray imageBinData() const { return m_imageBinData; }
    QVector<OCRPicShape> shapes() const { return m_shapes; }
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index) { m_groupIndex = index; }

private:
    QByteArray crop(const QByteArray &buffer, const QRect &rect) const;

    QString m_uuid;
    double m_imageWidth = 0;
    double m_imageHeight = 0;
    int m_bytesPerLine = 0;
    int m_imageChannels = 0;
    QByteArray m_imageData;
    QByteArray m_imageBinData;
    QVector<OCRPicShape> m_shapes;
    int m_imageFormat = QImage::Format_Grayscale8;
    int m_groupIndex = 0;
};
