/*
 * Holds one grayscale picture read from JSON, with its marked shapes, and hands out images and
 * byte crops of it. fromJson() checks the stated size against the decoded bytes before it stores
 * anything; crop() and toImage() check again because a default item has no pixels. Pixels take one
 * byte each, in rows exactly as long as the picture is wide, and both cropping and image building
 * depend on that layout.
 */
#include "ocrpicdataitem.h"

#include "traininglogging.h"

#include <QJsonArray>
#include <QUuid>
#include <QVector2D>

#include <cmath>

namespace {
// Lengths agree to about five significant digits.
bool sameLength(float a, float b)
{
    // The allowed gap grows with the length. For 100 and 100.0005 the left side is about 50,
    // within 100; for 100 and 100.01 it is about 1000 and fails.
    return std::fabs(a - b) * 100000.f <= std::min(std::fabs(a), std::fabs(b));
}

float dot(const QVector2D &a, const QVector2D &b) { return a.x() * b.x() + a.y() * b.y(); }
float cross(const QVector2D &a, const QVector2D &b) { return a.x() * b.y() - a.y() * b.x(); }

QByteArray decode(const QJsonValue &value)
{
    return QByteArray::fromBase64(value.toString().toUtf8());
}
} // namespace

bool OCRPicDataItem::fromJson(const QJsonObject &object)
{
    if (!object.contains(QLatin1String("image_width")) || !object.contains(QLatin1String("image_height"))
        || !object.contains(QLatin1String("image_data")))
        return false;
    const double w = object.value(QLatin1String("image_width")).toDouble();
    const double h = object.value(QLatin1String("image_height")).toDouble();
    // A size that is not a JSON number reads as 0 and is refused here too.
    if (!(w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide)) {
        qCDebug(lcTraining) << "OCR picture with an impossible size dropped:" << w << h;
        return false;
    }
    const QByteArray data = decode(object.value(QLatin1String("image_data")));
    const QByteArray bin = decode(object.value(QLatin1String("image_bin_data")));
    // One byte a pixel, so 640 x 480 needs 307200 bytes. The binary image may be missing, but if
    // present it must cover the full size as well.
    const qint64 needed = qint64(w) * qint64(h);
    if (data.size() < needed || (!bin.isEmpty() && bin.size() < needed)) {
        qCDebug(lcTraining) << "OCR picture shorter than its size dropped:" << w << h << data.size()
                            << bin.size();
        return false;
    }

    QVector<OCRPicShape> shapes;
    const QJsonArray list = object.value(QLatin1String("shapes")).toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject s = v.toObject();
        OCRPicShape shape;
        const QJsonArray pts = s.value(QLatin1String("points")).toArray();
        for (const QJsonValue &p : pts) {
            const QJsonArray xy = p.toArray();
            shape.points.append(QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
        }
        // Geometry outranks the file: four points that form a rectangle give "rect" whatever
        // shape_type says.
        shape.shapeType = isRectangle(QPolygonF(shape.points.toVector()))
                              ? QStringLiteral("rect")
                              : s.value(QLatin1String("shape_type")).toString();
        shape.label = s.value(QLatin1String("label")).toString();
        shapes.append(shape);
    }

    // Members change from here on, after the last check, so a refused object leaves the item as it
    // was.
    m_imageWidth = w;
    m_imageHeight = h;
    if (object.contains(QLatin1String("image_channels")))
        m_imageChannels = object.value(QLatin1String("image_channels")).toInt();
    m_imageData = data;
    m_imageBinData = bin;
    m_shapes = shapes;
    // Made here and not read from the JSON, so loading the same data again gives the pictures new
    // uuids.
    m_uuid = QUuid::createUuid().toString();
    m_imageFormat = QImage::Format_Grayscale8;
    m_bytesPerLine = int(w);
    return true;
}

QByteArray OCRPicDataItem::crop(const QByteArray &buffer, const QRect &rect) const
{
    const int stride = int(m_imageWidth);
    const int rows = int(m_imageHeight);
    if (rect.width() < 1 || rect.height() < 1)
        return {};
    const QRect r = rect.intersected(QRect(0, 0, stride, rows));
    // Pictures read from the camera always hold their rows; a default record holds none.
    if (r.isEmpty() || buffer.size() < qint64(stride) * rows)
        return {};
    QByteArray out;
    out.reserve(r.width() * r.height());
    // In a picture 10 wide, a 4 x 2 rect at (2, 3) starts at offset 32 and takes bytes 32 to 35,
    // then 42 to 45. A rect reaching over the edge was clipped above, so the result can be smaller
    // than asked for.
    qint64 offset = qint64(r.top()) * stride + r.left();
    for (int y = 0; y < r.height(); ++y, offset += stride)
        out.append(buffer.constData() + offset, r.width());
    return out;
}

QByteArray OCRPicDataItem::cropImageData(const QRect &rect) const { return crop(m_imageData, rect); }
QByteArray OCRPicDataItem::cropBinData(const QRect &rect) const { return crop(m_imageBinData, rect); }

QImage OCRPicDataItem::toImage() const
{
    const int w = int(m_imageWidth);
    const int h = int(m_imageHeight);
    if (w <= 0 || h <= 0 || m_imageData.size() < qint64(w) * h)
        return {};
    // This QImage borrows the item's bytes; copy() gives the result its own, so it may outlive the
    // item. The line length is passed because QImage otherwise expects rows padded to four bytes.
    return QImage(reinterpret_cast<const uchar *>(m_imageData.constData()), w, h, m_bytesPerLine,
                  QImage::Format(m_imageFormat))
        .copy();
}

// Rotated rectangles count too: neighbouring edges must be perpendicular, opposite ones parallel
// and equally long. For (0,0), (4,0), (4,3), (0,3) the products are 0 and the lengths pair up as
// 4, 4 and 3, 3.
bool OCRPicDataItem::isRectangle(const QPolygonF &points)
{
    if (points.size() != 4)
        return false;
    const QVector2D p[4] = {QVector2D(points[0]), QVector2D(points[1]), QVector2D(points[2]), QVector2D(points[3])};
    const QVector2D e0 = p[1] - p[0], e1 = p[2] - p[1], e2 = p[3] - p[2], e3 = p[0] - p[3];
    const float eps = 1e-5f;
    if (std::fabs(dot(e0, e1)) > eps || std::fabs(dot(e1, e2)) > eps || std::fabs(dot(e2, e3)) > eps
        || std::fabs(dot(e3, e0)) > eps)
        return false;
    if (std::fabs(cross(e0, e2)) > eps || !sameLength(e0.length(), e2.length()))
        return false;
    return std::fabs(cross(e1, e3)) <= eps && sameLength(e1.length(), e3.length());
}
