/*
 * Keeps the state, sizes, colours, drag helpers and JSON form that the annotation shapes share.
 * Constructing a shape refreshes a file-wide copy of the annotation mode, which selects one of two
 * size sets; the class-wide sizes then serve pens, handles and hit tests alike. A subclass feeds
 * mouse positions through pressAtCentre, followWhileDrawing, stepTo and clampedStep, which carry
 * the last position from one event to the next. Pens copy the class-wide widths, so a zoom change
 * needs scaleSizes first and applyPenWidths on each shape after it. toJson and fromJson must agree
 * on their keys.
 */
#include "vxgraphicsroibase.h"

#include "graphicslogging.h"
#include "vxannotationproject.h"
#include "vxuihelper.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QJsonValue>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

const QString kOcrMode = QStringLiteral("OCR_ANNOTATION");

// One set of default sizes per annotation mode, in item coordinates.
struct Sizes
{
    double pen, handle, tolerance, minResize;
};
constexpr Sizes kNormal{5.0, 12.0, 6.0, 12.0};
constexpr Sizes kOcr{1.5, 3.0, 2.0, 3.0};

// Last mode read by refreshMode. modeSizes and isOcrMode answer from this copy and don't ask the
// project again.
QString g_mode;
// One flag per mode: its defaults have been applied once in this process.
bool g_normalApplied = false;
bool g_ocrApplied = false;

const Sizes &modeSizes() { return g_mode == kOcrMode ? kOcr : kNormal; }

// Multiplies a size by the zoom factor and pulls a result within 0.01 of the default onto it.
// Without this, rounding errors would build up over many zoom steps: 12 * 0.8 * 1.25 may end a
// hair off 12 and becomes exactly 12 again.
double snapped(double value, double factor, double byDefault)
{
    const double v = value * factor;
    return (v > byDefault - 0.01 && v < byDefault + 0.01) ? byDefault : v;
}

// Keys that fromJson insists on. borderColor and textColor are written by toJson but left out here
// because they are optional on reading. A key added to this list makes fromJson refuse objects
// saved without it.
const char *const kCommonKeys[] = {"curHitIndex", "lastPosX", "lastPosY", "currPosX", "currPosY",
                                   "hoverMovePosX", "hoverMovePosY", "bValid", "hasBorder",
                                   "hasDirectionArrow", "shapeStyle", "roiUUID", "roiState",
                                   "enableShow", "roiText"};

QColor withAlpha(Qt::GlobalColor c, int alpha)
{
    QColor colour(c);
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

// The sizes start from the normal set; the first refreshMode that finds the OCR mode replaces
// them.
double VXGraphicsROIBase::shapePenWidth = kNormal.pen;
double VXGraphicsROIBase::textPenWidth = kNormal.pen;
double VXGraphicsROIBase::markPenWidth = kNormal.pen;
double VXGraphicsROIBase::handleSize = kNormal.handle;
double VXGraphicsROIBase::handleTolerance = kNormal.tolerance;
double VXGraphicsROIBase::minResizeSize = kNormal.minResize;

VXGraphicsROIBase::VXGraphicsROIBase(QObject *parent)
    : QObject(parent),
      m_fillBrush(withAlpha(Qt::green, 20)),
      m_borderColor(QStringLiteral("#00FF00")),
      m_textColor(QStringLiteral("#00FF00"))
{
    // Must come before the pens are built, since they take their widths from the sizes this call
    // may reset.
    refreshMode();
    m_roiUUID = VXUIHelper::getRandString(6);
    m_shapePen = QPen(QColor(Qt::green), shapePenWidth);
    m_markPen = QPen(QColor(Qt::red), markPenWidth);
    m_textPen = QPen(QColor(Qt::darkGreen), textPenWidth);
}

// A copy starts without a Qt parent: the kit adopts the live ones and owns its history's
// outright, since deleting thousands of children of one parent one by one is quadratic.
VXGraphicsROIBase::VXGraphicsROIBase(const VXGraphicsROIBase &other)
    : QObject(nullptr),
      m_curHitIndex(other.m_curHitIndex),
      m_lastPos(other.m_lastPos),
      m_currPos(other.m_currPos),
      m_startPos(other.m_startPos),
      m_hoverMovePos(other.m_hoverMovePos),
      bValid(other.bValid),
      m_shapePen(other.m_shapePen),
      m_hasBorder(other.m_hasBorder),
      m_hasDirectionArrow(other.m_hasDirectionArrow),
      m_markPen(other.m_markPen),
      m_textPen(other.m_textPen),
      m_shapeStyle(other.m_shapeStyle),
      m_roiUUID(other.m_roiUUID),
      m_roiState(other.m_roiState),
      m_fillBrush(other.m_fillBrush),
      m_enableShow(other.m_enableShow),
      m_showStartMark(other.m_showStartMark),
      m_roiText(other.m_roiText),
      selected(other.selected),
      m_borderColor(other.m_borderColor),
      m_textColor(other.m_textColor)
{
}

// Copies field by field because QObject can't be assigned. A new member has to be added here and
// in the copy constructor, or copies lose it. The identifier is copied too, so both shapes then
// answer the same roiUUID.
VXGraphicsROIBase &VXGraphicsROIBase::operator=(const VXGraphicsROIBase &other)
{
    m_curHitIndex = other.m_curHitIndex;
    m_lastPos = other.m_lastPos;
    m_currPos = other.m_currPos;
    m_startPos = other.m_startPos;
    m_hoverMovePos = other.m_hoverMovePos;
    bValid = other.bValid;
    m_shapePen = other.m_shapePen;
    m_hasBorder = other.m_hasBorder;
    m_hasDirectionArrow = other.m_hasDirectionArrow;
    m_markPen = other.m_markPen;
    m_textPen = other.m_textPen;
    m_shapeStyle = other.m_shapeStyle;
    m_roiUUID = other.m_roiUUID;
    m_roiState = other.m_roiState;
    m_fillBrush = other.m_fillBrush;
    m_enableShow = other.m_enableShow;
    m_showStartMark = other.m_showStartMark;
    m_roiText = other.m_roiText;
    selected = other.selected;
    m_borderColor = other.m_borderColor;
    m_textColor = other.m_textColor;
    return *this;
}

VXGraphicsROIBase::~VXGraphicsROIBase() = default;

void VXGraphicsROIBase::refreshMode()
{
    g_mode = VXAnnotationProject::currentTrainType();
    // A reference, so that setting it below marks the flag of the current mode. Every new shape
    // passes through here; without the flag each one would undo the zoom that scaleSizes has put
    // into the sizes.
    bool &applied = g_mode == kOcrMode ? g_ocrApplied : g_normalApplied;
    if (!applied) {
        applied = true;
        resetSizes();
    }
}

bool VXGraphicsROIBase::isOcrMode() { return g_mode == kOcrMode; }

void VXGraphicsROIBase::resetSizes()
{
    const Sizes &s = modeSizes();
    shapePenWidth = textPenWidth = markPenWidth = s.pen;
    handleSize = s.handle;
    handleTolerance = s.tolerance;
    minResizeSize = s.minResize;
}

// Works on the current sizes, so successive factors multiply: 2 and then 1.5 make a handle of 12
// into 36. Pens of existing shapes keep their width until applyPenWidths runs.
void VXGraphicsROIBase::scaleSizes(double factor)
{
    const Sizes &s = modeSizes();
    shapePenWidth = snapped(shapePenWidth, factor, s.pen);
    textPenWidth = snapped(textPenWidth, factor, s.pen);
    markPenWidth = snapped(markPenWidth, factor, s.pen);
    handleSize = snapped(handleSize, factor, s.handle);
    handleTolerance = snapped(handleTolerance, factor, s.tolerance);
    minResizeSize = snapped(minResizeSize, factor, s.minResize);
}

// Brings this shape's pens up to the class-wide widths; colours stay as they are.
void VXGraphicsROIBase::applyPenWidths()
{
    m_shapePen.setWidthF(shapePenWidth);
    m_textPen.setWidthF(textPenWidth);
    m_markPen.setWidthF(markPenWidth);
}

void VXGraphicsROIBase::setAttribute(const QString &name, const QVariant &value)
{
    // A value that can't become a bool is ignored, as is an unknown name; the flags then keep
    // their state.
    if (!value.canConvert<bool>())
        return;
    if (name == QLatin1String("hasBorder"))
        m_hasBorder = value.toBool();
    else if (name == QLatin1String("hasDirectionArrow"))
        m_hasDirectionArrow = value.toBool();
}

// Defaults for shapes that don't react to an event: nothing is hit and nothing moves. A subclass
// overrides just the events it handles.
int VXGraphicsROIBase::hitTest(const QPointF &) { return HitNone; }
void VXGraphicsROIBase::mousePress(QGraphicsItem *, const QPointF &, int) {}
void VXGraphicsROIBase::mouseMove(QGraphicsItem *, const QPointF &) {}
void VXGraphicsROIBase::mouseRelease(QGraphicsItem *, const QPointF &) {}
void VXGraphicsROIBase::mouseDoubleClick(QGraphicsItem *, const QPointF &) {}
void VXGraphicsROIBase::moveBy(QGraphicsItem *, const QPointF &) {}

void VXGraphicsROIBase::hoverMove(QGraphicsItem *item, const QPointF &pos)
{
    m_hoverMovePos = pos;
    // The hover position matters to the picture just while the shape is being drawn, so a finished
    // shape is not repainted for it.
    if (!bValid && item)
        item->update();
}

// Style 1 is yellow, 2 is blue, any other value green. m_borderColor is not touched, so a later
// setHighlighted(false) puts the border colour back on the pen.
void VXGraphicsROIBase::setShapeStyle(int style)
{
    m_shapeStyle = style;
    Qt::GlobalColor c = Qt::green;
    if (style == 1)
        c = Qt::yellow;
    else if (style == 2)
        c = Qt::blue;
    m_shapePen.setColor(c);
    m_fillBrush = QBrush(withAlpha(c, 128));
}

// Sets outline and text to one colour, both in the stored names and in the live pens; the fill
// keeps its own.
void VXGraphicsROIBase::setColorName(const QString &name)
{
    m_borderColor = m_textColor = name;
    m_shapePen.setColor(QColor(name));
    m_textPen.setColor(QColor(name));
}

void VXGraphicsROIBase::setSelected(bool on)
{
    selected = on;
    setHighlighted(on);
}

// Changes pens alone, not the selected flag. The stored colour names survive the red, which is how
// switching off can restore them.
void VXGraphicsROIBase::setHighlighted(bool on)
{
    m_shapePen.setColor(on ? QColor(Qt::red) : QColor(m_borderColor));
    m_textPen.setColor(on ? QColor(Qt::red) : QColor(m_textColor));
}

// State 1 greys the shape out. Any other state rebuilds pen and fill from the stored style, which
// is why m_shapeStyle is left alone while grey.
void VXGraphicsROIBase::setROIState(int state)
{
    m_roiState = state;
    if (state == 1) {
        m_shapePen.setColor(Qt::gray);
        m_fillBrush = QBrush(withAlpha(Qt::gray, 128));
    } else {
        setShapeStyle(m_shapeStyle);
    }
}

void VXGraphicsROIBase::setROIUUID(const QString &uuid)
{
    // An empty identifier is refused, so the one made at construction stays.
    if (!uuid.isEmpty())
        m_roiUUID = uuid;
}

// Stops at the first bad key, when out may already be partly filled. Callers therefore read into a
// local array and copy it to members after success, as fromJson does. out needs room for as many
// numbers as there are keys.
bool VXGraphicsROIBase::readNumbers(const QJsonObject &obj, std::initializer_list<const char *> keys, double *out)
{
    int i = 0;
    for (const char *key : keys) {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (v.isUndefined())
            return false;
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        out[i++] = d;
    }
    return true;
}

void VXGraphicsROIBase::pressAtCentre(QPointF *center, const QPointF &pos, int hitIndex)
{
    m_curHitIndex = hitIndex;
    m_lastPos = m_currPos = pos;
    // While the shape is being drawn the press is its centre, and the rubber band starts there
    // with no length. On a finished shape the press just records where the drag begins.
    if (!bValid) {
        *center = pos;
        m_hoverMovePos = pos;
    }
}

// The answer lets a mouseMove return early: true means the event was used up by the rubber band
// and no resize or move may follow.
bool VXGraphicsROIBase::followWhileDrawing(QGraphicsItem *item, const QPointF &pos)
{
    if (bValid)
        return false;
    m_hoverMovePos = pos;
    repaint(item);
    return true;
}

// Gives the movement since the previous event, not since the press: from (10, 10) to (13, 9) is
// (3, -1), and the next step counts from (13, 9). m_lastPos advances whatever the caller does with
// the step.
QPointF VXGraphicsROIBase::stepTo(const QPointF &pos)
{
    m_currPos = pos;
    const QPointF step = m_currPos - m_lastPos;
    m_lastPos = m_currPos;
    return step;
}

void VXGraphicsROIBase::repaint(QGraphicsItem *item)
{
    if (item)
        item->update();
}

QPointF VXGraphicsROIBase::clampedStep(QGraphicsItem *item, const QRectF &box, QPointF d)
{
    if (!item)
        return d;
    const QRectF b = item->boundingRect();
    // Each axis is judged alone and a step too long is dropped, not shortened. With the box's
    // right edge at 95, the item's at 100 and a step of (8, 3), 103 lies outside, so the result is
    // (0, 3) and the shape slides along the border.
    if ((d.x() > 0 && box.right() + d.x() > b.right()) || (d.x() < 0 && box.left() + d.x() < b.left()))
        d.setX(0);
    if ((d.y() > 0 && box.bottom() + d.y() > b.bottom()) || (d.y() < 0 && box.top() + d.y() < b.top()))
        d.setY(0);
    return d;
}

QJsonObject VXGraphicsROIBase::labelMe(const QString &shapeType, const QJsonArray &points)
{
    QJsonObject o;
    o.insert(QStringLiteral("points"), points);
    // A default QJsonValue is null, so the key is present with the value null; inserting an
    // undefined value would leave the key out.
    o.insert(QStringLiteral("group_id"), QJsonValue());
    o.insert(QStringLiteral("shape_type"), shapeType);
    o.insert(QStringLiteral("flags"), QJsonObject());
    return o;
}

QJsonArray VXGraphicsROIBase::pointArray(const QPointF &p) { return QJsonArray{p.x(), p.y()}; }

bool VXGraphicsROIBase::fromJson(const QJsonObject &obj)
{
    // All checks come before the first assignment, so a false from here leaves the shape
    // unchanged.
    for (const char *key : kCommonKeys) {
        if (!obj.contains(QLatin1String(key)))
            return false;
    }
    double n[6];
    if (!readNumbers(obj, {"lastPosX", "lastPosY", "currPosX", "currPosY", "hoverMovePosX", "hoverMovePosY"}, n))
        return false;
    m_curHitIndex = obj.value(QLatin1String("curHitIndex")).toInt();
    m_lastPos = QPointF(n[0], n[1]);
    m_currPos = QPointF(n[2], n[3]);
    m_hoverMovePos = QPointF(n[4], n[5]);
    bValid = obj.value(QLatin1String("bValid")).toBool();
    m_hasBorder = obj.value(QLatin1String("hasBorder")).toBool();
    m_hasDirectionArrow = obj.value(QLatin1String("hasDirectionArrow")).toBool();
    m_shapeStyle = obj.value(QLatin1String("shapeStyle")).toInt();
    m_roiUUID = obj.value(QLatin1String("roiUUID")).toString();
    m_roiState = obj.value(QLatin1String("roiState")).toInt();
    m_enableShow = obj.value(QLatin1String("enableShow")).toBool();
    m_roiText = obj.value(QLatin1String("roiText")).toString();
    // Objects without colours still load. The border is handled first because a missing textColor
    // falls back to it.
    if (obj.contains(QLatin1String("borderColor"))) {
        m_borderColor = obj.value(QLatin1String("borderColor")).toString();
        m_shapePen.setColor(QColor(m_borderColor));
    }
    m_textColor = obj.contains(QLatin1String("textColor")) ? obj.value(QLatin1String("textColor")).toString()
                                                           : m_borderColor;
    m_textPen.setColor(QColor(m_textColor));
    return true;
}

// Selection, start mark, start position, pen widths and the fill are not saved, so they don't
// survive a round trip.
QJsonObject VXGraphicsROIBase::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("curHitIndex"), m_curHitIndex);
    o.insert(QStringLiteral("lastPosX"), m_lastPos.x());
    o.insert(QStringLiteral("lastPosY"), m_lastPos.y());
    o.insert(QStringLiteral("currPosX"), m_currPos.x());
    o.insert(QStringLiteral("currPosY"), m_currPos.y());
    o.insert(QStringLiteral("hoverMovePosX"), m_hoverMovePos.x());
    o.insert(QStringLiteral("hoverMovePosY"), m_hoverMovePos.y());
    o.insert(QStringLiteral("bValid"), bValid);
    o.insert(QStringLiteral("hasBorder"), m_hasBorder);
    o.insert(QStringLiteral("hasDirectionArrow"), m_hasDirectionArrow);
    o.insert(QStringLiteral("shapeStyle"), m_shapeStyle);
    o.insert(QStringLiteral("roiUUID"), m_roiUUID);
    o.insert(QStringLiteral("roiState"), m_roiState);
    o.insert(QStringLiteral("enableShow"), m_enableShow);
    o.insert(QStringLiteral("roiText"), m_roiText);
    o.insert(QStringLiteral("borderColor"), m_borderColor);
    o.insert(QStringLiteral("textColor"), m_textColor);
    return o;
}

void VXGraphicsROIBase::drawLabelText(QPainter *painter, const QPointF &pos, const QString &text,
                                      double pointSize) const
{
    painter->save();
    QFont font = painter->font();
    font.setPointSizeF(pointSize);
    painter->setFont(font);
    painter->setPen(m_textPen);
    double x = pos.x() + 15.0;
    double y = pos.y() + 5.0;
    // In OCR mode the text is centred over pos; otherwise it sits 15 right of it and 5 below. An
    // advance of 61 at x = 100 gives 100 - 30 = 70.
    if (isOcrMode()) {
        const int advance = int(QFontMetricsF(font).horizontalAdvance(text));
        x = pos.x() - advance / 2;
        y = pos.y() - 2.0;
        // Above a box at the picture's top edge the text would be cut off: it goes just inside.
        const double ascent = QFontMetricsF(font).ascent();
        // drawText takes the baseline, so the top of the text is y - ascent. With pos.y() = 5 and
        // an ascent of 20, the baseline 3 would reach -17, and 25 is used instead.
        if (y - ascent < 0.0)
            y = pos.y() + ascent;
    }
    painter->drawText(QPointF(std::trunc(x), std::trunc(y)), text);
    painter->restore();
}

void VXGraphicsROIBase::drawHandle(QPainter *painter, const QPointF &centre, bool circular,
                                   const QColor &colour) const
{
    // The corner is set back by the tolerance: with the normal sizes, 6 and 12, the square runs
    // from 6 before the centre to 6 after it.
    const QRectF square(centre.x() - handleTolerance, centre.y() - handleTolerance, handleSize, handleSize);
    if (!circular) {
        painter->fillRect(square, colour);
        return;
    }
    painter->save();
    painter->setBrush(QBrush(colour));
    painter->drawEllipse(square);
    painter->restore();
}

void VXGraphicsROIBase::drawArrowHead(QPainter *painter, const QPointF &tip, double angle) const
{
    // QTransform applies the last call first: the tip goes to the origin, is turned, then goes
    // back. At angle 0 the head points right, and a tip at (50, 50) has barbs from (38, 44) and
    // (38, 56). At 90 degrees it points down.
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(angle);
    t.translate(-tip.x(), -tip.y());
    painter->drawLine(t.map(QPointF(tip.x() - 12, tip.y() - 6)), tip);
    painter->drawLine(t.map(QPointF(tip.x() - 12, tip.y() + 6)), tip);
}

bool VXGraphicsROIBase::isNearPoint(const QPointF &a, const QPointF &b)
{
    // A square zone with its edge included, not a circle: at tolerance 6 an offset of (6, 6) still
    // counts as near.
    return std::abs(a.x() - b.x()) <= handleTolerance && std::abs(a.y() - b.y()) <= handleTolerance;
}

QPainterPath VXGraphicsROIBase::outlinePath() const { return QPainterPath(); }
