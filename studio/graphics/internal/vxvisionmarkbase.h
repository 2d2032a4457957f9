#pragma once
#include "studio_graphics_global.h"

// A result mark of a vision camera: one geometric element of a result (its type, id,
// "points" and "style"), drawn in the element's style or the verdict colours of the vision
// display settings.

#include "vxlabelplacement.h"
#include "vxmarkbase.h"
#include "vxvisionelement.h"

#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>
#include <QVector>

class QPainter;

class STUDIO_GRAPHICS_TEST_EXPORT VXVisionMarkBase : public VXMarkBase
{
    Q_OBJECT
public:
    explicit VXVisionMarkBase(QObject *parent = nullptr);

    // data: the element's JSON bytes or a QJsonObject.
    void parse(const QRectF &rect, const QVariant &data) override;
    // The same from an element a result reader has read already.
    void parseElement(const QRectF &rect, const VXVisionElement &element);
    void paint(QPainter *painter) override;
    // The verdict colour for states 1 and 0, yellow otherwise.
    QColor color() const override;

    virtual bool parseGeometry(const QRectF &rect, const VXVisionElement &element);
    virtual void drawShape(QPainter *painter);

    // Pen, brush and font of the element's style (or of the verdict with custom colours).
    void applyStyle(QPainter *painter, const QVariantMap &style) const;

    QVariantMap style() const { return m_style; }
    QString id() const { return m_id; }
    QString type() const { return m_type; }
    int fontPixelSize() const { return m_fontPixelSize; }
    // A label's text is never smaller than this on the screen, however far the picture is
    // zoomed out (the font size itself counts in image pixels).
    static constexpr int kMinScreenPixelSize = 14;
    int penWidth() const { return m_penWidth; }

protected:
    QVariantMap m_style;
    QString m_id;
    int m_fontPixelSize = 36;
    int m_penWidth = 2;
    QString m_type;
    bool m_customColor = false;
};

// Appends the [x, y] entries of the array member key; true when the output is not empty.
STUDIO_GRAPHICS_TEST_EXPORT bool readJsonPoints(const QJsonObject &object, const QString &key, QVector<QPointF> &points);
// Copies every named member of the object member key; false when absent or empty.
STUDIO_GRAPHICS_TEST_EXPORT bool readJsonObjectMembers(const QJsonObject &object, const QString &key, QVariantMap &out);
// Label helpers; inside a VXLabelPass each label goes where the pass places it.
// Draws text with its baseline starting at point; the rectangle the text took.
STUDIO_GRAPHICS_TEST_EXPORT QRectF drawLabelAtPoint(QPainter *painter, const QPointF &point, const QString &text);
STUDIO_GRAPHICS_TEST_EXPORT void drawLabelAtFirstPoint(QPainter *painter, const QVector<QPointF> &points,
                                                  const QString &text);
// Draws text into rect with the flags, word-wrapped when wider than it; the rectangle the
// text took.
STUDIO_GRAPHICS_TEST_EXPORT QRectF drawLabelInRect(QPainter *painter, const QRectF &rect, const QString &text, int flags);
STUDIO_GRAPHICS_TEST_EXPORT void drawCross(QPainter *painter, const QPointF &point);
STUDIO_GRAPHICS_TEST_EXPORT void drawCircleWithCross(QPainter *painter, const QPointF &centre, double radius);
