#pragma once

#include "studio_imageview_graphics_global.h"

// The decode results of one reader image: the codes found (symbology, content, decode time, PPM,
// print-quality grades, corners), the boxes of the reader's AI code detector and a gyroscope
// reading, read from the image reply's extension data and drawn over the image, either in the
// image's own pixels (the data-stream mark) or scaled into a thumbnail.
//
// Extension data: the six-letter image command, its parameter text ("5T0R0F"), "#", then the
// reply's extension bytes:
//   "IMGTGT" result text of the kind the parameters' "T" gives (2 to 5);
//   "IMGJGT" 8 bytes, then the learn-parameter JSON;
//   "IMGGLI" 16 bytes, then the decode JSON with codes and AI boxes.
// Corners arrive in the reader's pixels and are kept in the pixels of the image as shown: times
// the application's "penWidthRate"/"penHeighRate" (0 when unset), negatives 0.
//
// A plain value owned by one holder; GUI thread only.

#include "barcodeinfofields.h"

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVariant>

class QPainter;

// One decoded code, or the gyroscope entry.
struct STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT VXBarcodeInfo
{
    QString time;    // "1.25ms" from result texts, plain microseconds from decode JSON
    QString content; // the decoded data
    QString ppm;     // "4.00"
    QString type;    // symbology name
    QPoint points[4];
    int pointCount = 4; // how many of points are valid
    QRect bounds;       // set only when all four points were read
    QString contrast, signal, definition, defaced, quality;
    bool gyroscope = false;
    bool hasX = false;
    float x = 0;
    bool hasY = false;
    float y = 0;
    bool hasZ = false;
    float z = 0;
};
Q_DECLARE_METATYPE(VXBarcodeInfo)

// One box of the reader's AI code detector.
struct STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT VXAIBoxInfo
{
    QString label;
    QPoint points[4];
    int pointCount = 4;
    QRect bounds;
    QString text1, text2;
    int flag = 1;
};
Q_DECLARE_METATYPE(VXAIBoxInfo)

class STUDIO_IMAGEVIEW_GRAPHICS_EXPORT BCodeResultOverlay
{
public:
    BCodeResultOverlay();
    ~BCodeResultOverlay();
    BCodeResultOverlay(const BCodeResultOverlay &) = default;
    BCodeResultOverlay &operator=(const BCodeResultOverlay &) = default;

    // Replaces the codes and boxes by what the data holds; fields and selection stay. Data that
    // does not parse leaves both lists empty.
    void parseExtData(const QVariant &extData);
    // Drops the codes and boxes.
    void reset();
    // Switches every text line off (thumbnails draw outlines only).
    void hideAllFields();

    const BarcodeInfoFields &fields() const { return m_fields; }
    void setFields(const BarcodeInfoFields &fields) { m_fields = fields; }

    // QVariants holding VXBarcodeInfo / VXAIBoxInfo, in reading order.
    const QList<QVariant> &codes() const { return m_codes; }
    const QList<QVariant> &boxes() const { return m_boxes; }
    int resultCount() const { return m_codes.size(); }
    VXBarcodeInfo code(int i) const { return m_codes.value(i).value<VXBarcodeInfo>(); }
    VXAIBoxInfo box(int i) const { return m_boxes.value(i).value<VXAIBoxInfo>(); }

    // The point of the last left-button release (image pixels): the first code whose corner
    // polygon holds it shows its lines alone; a point outside all codes shows all lines again.
    // Without codes nothing changes.
    void setSelectionPoint(const QPointF &point);
    QPointF selectionPoint() const { return m_selectionPoint; }
    bool selectionHit() const { return m_selectionHit; }

    // Scaled view: outlines of codes and boxes with the whole image (imageWidth x imageHeight)
    // mapped onto target. Codes use the painter's pen, boxes blue. Draws nothing for an empty
    // size.
    void paint(QPainter *painter, const QRectF &target, int imageWidth, int imageHeight) const;
    void paintScaledCodes(QPainter *painter, const QRectF &target, int imageWidth, int imageHeight) const;
    void paintScaledBoxes(QPainter *painter, const QRectF &target, int imageWidth, int imageHeight) const;
    // The text block of every code mapped the same way; no outlines.
    void paintInfoText(QPainter *painter, const QRectF &target, int imageWidth, int imageHeight) const;

    // Full view in image pixels with the painter's pen and font: outlines and text blocks of
    // the codes, then the AI boxes.
    void paintMark(QPainter *painter) const;
    void paintCodes(QPainter *painter) const;
    void paintBoxes(QPainter *painter) const;

    // One line "label : value" with its base line starting at (x, y), label red and value blue,
    // fully transparent when hidden. False, nothing drawn, when label or value is empty.
    bool drawLabelValue(QPainter *painter, int x, int y, const QString &label, const QString &value,
                        bool hidden) const;

private:
    void readResultText(int kind, const QString &text);
    void readLearnJson(const char *json, int size);
    void readDecodeJson(const char *json, int size);
    // Whether a code's lines are drawn visibly under the selection and the 20-code rule.
    bool linesVisible(const VXBarcodeInfo &code) const;
    void paintTexts(QPainter *painter, const QRectF *target, int imageWidth, int imageHeight) const;
    // The lines of one code from the base line (x, y) down, h apart.
    void paintCodeLines(QPainter *painter, const VXBarcodeInfo &code, qint64 x, qint64 y, int h) const;
    void paintGyroscope(QPainter *painter, const VXBarcodeInfo &entry) const;

    BarcodeInfoFields m_fields;
    QList<QVariant> m_codes;
    QList<QVariant> m_boxes;
    QPointF m_selectionPoint;
    bool m_selectionHit = false;
};
