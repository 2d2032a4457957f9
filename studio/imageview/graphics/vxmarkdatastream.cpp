/*
 * Draws decode results over a reader image, leaving the drawing itself to m_overlay. parse() hands
 * the extension data to the overlay and keeps the inset rectangle, from which paint() derives the
 * font size and pen width. registerBarcodeMarks() ties create() to the name "dataStream".
 */
#include "vxmarkdatastream.h"

#include "imageviewgraphicslogging.h"
#include "vxmarkcreator.h"

#include <QDebug>
#include <QPainter>

namespace {
// A size from a rectangle side; a negative, tiny or absurd side gives 0 rather than an
// undefined conversion.
int sideSize(double side, double divisor)
{
    const double v = side / divisor;
    // A NaN fails both comparisons and gives 0 too. A 1280 x 1024 image has a 1260 x 1004 text
    // rectangle: font 1004 / 35 = 28, pen 1260 / 180 = 7.
    return v >= 1 && v < 1e6 ? int(v) : 0;
}
} // namespace

VXMarkDataStream::VXMarkDataStream(QObject *parent) : VXMarkBase(parent) {}

VXMarkDataStream::~VXMarkDataStream()
{
    qCDebug(lcImageViewGraphics) << "VXMarkDataStream::~VXMarkDataStream()...";
}

VXMarkBase *VXMarkDataStream::create(QObject *parent) { return new VXMarkDataStream(parent); }

void VXMarkDataStream::parse(const QRectF &rect, const QVariant &info)
{
    m_textRect = QRectF(rect.left() + 10, rect.top() + 10, rect.width() - 20, rect.height() - 20);
    m_overlay.parseExtData(info);
    VXMarkBase::parse(rect, info);
}

int VXMarkDataStream::fontPixelSize() const { return sideSize(m_textRect.height(), 35); }

int VXMarkDataStream::penWidth() const { return sideSize(m_textRect.width(), 180); }

void VXMarkDataStream::paint(QPainter *painter)
{
    if (!painter)
        return;
    // Paired with restore() below, so the font, pen and brush set here do not leak into later
    // painting.
    painter->save();
    QFont font;
    // Qt refuses a pixel size of 0 with a warning on every paint: the default size stays.
    if (const int px = fontPixelSize())
        font.setPixelSize(px);
    painter->setFont(font);
    painter->setPen(QPen(QColor(Qt::green), penWidth()));
    painter->setBrush(Qt::NoBrush);
    m_overlay.paintMark(painter);
    painter->restore();
}

void VXMarkDataStream::setInfoFields(const BarcodeInfoFields &fields) { m_overlay.setFields(fields); }

void VXMarkDataStream::setSelectionPoint(const QPointF &point) { m_overlay.setSelectionPoint(point); }

void registerBarcodeMarks()
{
    VXMarkCreator::instance()->registerCreator(QStringLiteral("dataStream"), &VXMarkDataStream::create,
                                               &deleteControl);
    // Registration by name lets queued connections carry these types as signal arguments.
    qRegisterMetaType<VXBarcodeInfo>("VXBarcodeInfo");
    qRegisterMetaType<VXAIBoxInfo>("VXAIBoxInfo");
}
