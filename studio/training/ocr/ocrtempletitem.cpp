/*
 * Holds one character template: its label, its grayscale and binary pixels, and a SHA-256 hash
 * over them. The hash goes stale when a setter changes the label or pixels, so toJsonObject()
 * recomputes it before writing.
 */
#include "ocrtempletitem.h"

#include <QCryptographicHash>
#include <QUuid>

// Each new item gets its own uuid, even a default one returned for a failed lookup, so an empty
// uuid cannot be used to detect a miss.
OCRTempletItem::OCRTempletItem() : m_uuid(QUuid::createUuid().toString()) {}

bool OCRTempletItem::fromJson(const QJsonObject &object)
{
    if (!object.contains(QLatin1String("image_width")) || !object.contains(QLatin1String("image_height"))
        || !object.contains(QLatin1String("image_data")))
        return false;
    if (object.contains(QLatin1String("label")))
        m_label = object.value(QLatin1String("label")).toString();
    // The size is not compared with the pixel data here; toImage() does that and returns a null
    // image if bytes are missing.
    m_imageWidth = object.value(QLatin1String("image_width")).toDouble();
    m_imageHeight = object.value(QLatin1String("image_height")).toDouble();
    m_imageData = QByteArray::fromBase64(object.value(QLatin1String("image_data")).toString().toUtf8());
    m_imageBinData = QByteArray::fromBase64(object.value(QLatin1String("image_bin_data")).toString().toUtf8());
    if (object.contains(QLatin1String("hashid")))
        m_hashId = object.value(QLatin1String("hashid")).toString();
    m_bytesPerLine = int(m_imageWidth);
    m_imageFormat = QImage::Format_Grayscale8;
    return true;
}

// The text has no braces and keeps its last comma; for label A and 12 x 20 it starts
// "label":"A","image_width":12,"image_height":20. Field order, commas and the six significant
// digits all affect the hash. Each value is put into its own literal, so a label containing %1 is
// not substituted again.
void OCRTempletItem::updateHashId()
{
    // The camera hashes this exact text; the label goes in unescaped.
    const QString text = QStringLiteral("\"label\":\"%1\",").arg(m_label)
                         + QStringLiteral("\"image_width\":%1,").arg(QString::number(m_imageWidth, 'g', 6))
                         + QStringLiteral("\"image_height\":%2,").arg(QString::number(m_imageHeight, 'g', 6))
                         + QStringLiteral("\"image_data\":\"%1\",").arg(QString::fromLatin1(m_imageData.toBase64()))
                         + QStringLiteral("\"image_bin_data\":\"%1\",")
                               .arg(QString::fromLatin1(m_imageBinData.toBase64()));
    m_hashId = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Not const, because it refreshes m_hashId; a hash read from the file is therefore replaced on
// writing.
QJsonObject OCRTempletItem::toJsonObject()
{
    updateHashId();
    QJsonObject o;
    o.insert(QStringLiteral("label"), m_label);
    o.insert(QStringLiteral("image_width"), m_imageWidth);
    o.insert(QStringLiteral("image_height"), m_imageHeight);
    o.insert(QStringLiteral("image_data"), QString::fromLatin1(m_imageData.toBase64()));
    o.insert(QStringLiteral("image_bin_data"), QString::fromLatin1(m_imageBinData.toBase64()));
    o.insert(QStringLiteral("hashid"), m_hashId);
    return o;
}

QImage OCRTempletItem::toImage() const
{
    const int w = int(m_imageWidth);
    const int h = int(m_imageHeight);
    if (w <= 0 || h <= 0 || m_imageData.size() < qint64(w) * h)
        return {};
    // One byte a pixel is all a camera template holds, whatever format it names.
    return QImage(reinterpret_cast<const uchar *>(m_imageData.constData()), w, h, w, QImage::Format_Grayscale8)
        .copy();
}
