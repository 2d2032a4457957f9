#pragma once
#include "studio_training_global.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>

// One OCR template: a cut-out character picture and the text it stands for.
class STUDIO_TRAINING_TEST_EXPORT OCRTempletItem
{
public:
    OCRTempletItem(); // a fresh uuid, nothing else

    // False when a required key is missing; the uuid stays this record's own.
    bool fromJson(const QJsonObject &object);
    // The output object, its hash recomputed first.
    QJsonObject toJsonObject();
    void updateHashId();
    // The grey picture as a deep copy; null when the buffer is shorter than the size.
    QImage toImage() const;

    void setUuid(const QString &uuid) { m_uuid = uuid; }
    void setRoiUuid(const QString &uuid) { m_roiUuid = uuid; }
    void setLabel(const QString &label) { m_label = label; }
    void setImageWidth(double w) { m_imageWidth = w; }
    void setImageHeight(double h) { m_imageHeight = h; }
    // The row length in bytes.
    void setImageChannels(int bytesPerLine) { m_bytesPerLine = bytesPerLine; }
    void setImageData(const QByteArray &data) { m_imageData = data; }
    void setImageBinData(const QByteArray &data) { m_imageBinData = data; }
    void setImageFormat(int format) { m_imageFormat = format; }

    QString roiUuid() const { return m_roiUuid; }
    QString uuid() const { return m_uuid; }
    QString label() const { return m_label; }
    double imageWidth() const { return m_imageWidth; }
    double imageHeight() const { return m_imageHeight; }
    int bytesPerLine() const { return m_bytesPerLine; }
    QByteArray imageData() const { return m_imageData; }
    QByteArray imageBinData() const { return m_imageBinData; }
    QString hashId() const { return m_hashId; }
    int imageFormat() const { return m_imageFormat; }

private:
    QString m_roiUuid;
    QString m_uuid;
    QString m_label;
    double m_imageWidth = 0;
    double m_imageHeight = 0;
    int m_bytesPerLine = 0;
    QByteArray m_imageData;
    QByteArray m_imageBinData;
    QString m_hashId;
    int m_imageFormat = QImage::Format_Grayscale8;
};
