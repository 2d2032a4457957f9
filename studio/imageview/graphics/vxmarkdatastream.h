#pragma once

#include "studio_imageview_graphics_global.h"

// The result mark of a reader image's decode results ("dataStream" in the mark registry): the
// outlines of the codes with their text lines under them, the gyroscope reading and the AI
// boxes, drawn in image pixels. After a click into a code only that code's lines show.

#include "bcoderesultoverlay.h"
#include "vxmarkbase.h"

class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT VXMarkDataStream : public VXMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkDataStream(QObject *parent = nullptr);
    ~VXMarkDataStream() override;

    // The registry's creator for "dataStream".
    static VXMarkBase *create(QObject *parent);

    // rect: the image's rectangle; info: the image's extension data.
    void parse(const QRectF &rect, const QVariant &info) override;
    void paint(QPainter *painter) override;

    // Take effect at the next paint; neither asks for one.
    void setInfoFields(const BarcodeInfoFields &fields);
    void setSelectionPoint(const QPointF &point);

    const BCodeResultOverlay &overlay() const { return m_overlay; }
    BCodeResultOverlay &overlay() { return m_overlay; }
    // The image rectangle less 10 on every side; it sizes the font and the outline pen.
    QRectF textRect() const { return m_textRect; }
    // Height / 35 and width / 180, truncated; 0 keeps the painter's font, a 0 pen is cosmetic.
    int fontPixelSize() const;
    int penWidth() const;

private:
    BCodeResultOverlay m_overlay;
    QRectF m_textRect;
};

// Registers the barcode image view's marks ("dataStream") with the mark registry; called by
// the start-up's mark hook after the default marks, and by tests that make marks by name.
STUDIO_IMAGEVIEW_GRAPHICS_EXPORT void registerBarcodeMarks();
