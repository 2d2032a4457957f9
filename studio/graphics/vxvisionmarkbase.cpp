/*
 * Turns a JSON element into a mark and paints it. Parsing stores the type and id, lets the
 * subclass take its geometry through parseGeometry, then copies font size, pen width and style.
 * Painting sets pen, brush and font from these and the mark's state, then calls the subclass's
 * drawShape. The free functions below read JSON points and members and draw labels and crosses for
 * the subclasses.
 */
#include "vxvisionmarkbase.h"

#include "vxjson.h"
#include "vxsaferound.h"
#include "vxvisionsettings.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cmath>

VXVisionMarkBase::VXVisionMarkBase(QObject *parent) : VXMarkBase(parent)
{
    VXVisionSettings *settings = VXVisionSettings::instance();
    m_customColor = settings->customColor();
    // Passing this as context ends the connection with the mark, so the lambda never runs on a
    // deleted one.
    connect(settings, &VXVisionSettings::settingChanged, this,
            [this] { m_customColor = VXVisionSettings::instance()->customColor(); });
}

// Takes either a ready JSON object or its text as bytes; both end up in parseElement.
void VXVisionMarkBase::parse(const QRectF &rect, const QVariant &data)
{
    parseElement(rect, VXVisionElement::fromJson(data.userType() == QMetaType::QJsonObject
                                                     ? data.toJsonObject()
                                                     : jsonObjectFromBytes(data.toByteArray())));
}

void VXVisionMarkBase::parseElement(const QRectF &rect, const VXVisionElement &element)
{
    // An empty object leaves the mark exactly as it was.
    if (!element.hasMembers)
        return;
    m_type = element.type;
    // The id must be set before parseGeometry, because VXMarkRect copies it into its label there.
    m_id = element.id;
    if (!parseGeometry(rect, element))
        return;
    // Size and width are copied at parse time, so a change in the settings reaches the mark with
    // its next parse. The base class parse runs only once the geometry was accepted.
    const VXVisionSettings *settings = VXVisionSettings::instance();
    m_fontPixelSize = settings->fontSize();
    m_penWidth = settings->penWidth();
    m_style = element.style;
    VXMarkBase::parse(rect, QVariant());
}

void VXVisionMarkBase::paint(QPainter *painter)
{
    if (!painter || !m_valid)
        return;
    // Save and restore keep this mark's pen, brush and font from carrying over to whatever is
    // painted next.
    painter->save();
    applyStyle(painter, m_style);
    drawShape(painter);
    painter->restore();
}

// State 1 takes the OK colour, 0 the NG colour and any other value yellow. The colours are looked
// up at each call, so changed settings show at the next paint.
QColor VXVisionMarkBase::color() const
{
    if (m_state == 1)
        return VXVisionSettings::instance()->stateConfig(VXVisionSettings::OK).color;
    if (m_state == 0)
        return VXVisionSettings::instance()->stateConfig(VXVisionSettings::NG).color;
    return QColor(Qt::yellow);
}

bool VXVisionMarkBase::parseGeometry(const QRectF &, const VXVisionElement &) { return true; }

void VXVisionMarkBase::drawShape(QPainter *) {}

void VXVisionMarkBase::applyStyle(QPainter *painter, const QVariantMap &style) const
{
    // With a state set and custom colours on, the state colour wins and the style's colour, alpha
    // and fill are all ignored.
    const bool stateColouring = m_state != -1 && m_customColor;
    QColor colour = color();
    if (!stateColouring && style.contains(QStringLiteral("color"))) {
        QColor named;
        named.setNamedColor(style.value(QStringLiteral("color")).toString());
        colour = named.isValid() ? named : color();
        const QVariant alpha = style.value(QStringLiteral("alpha"));
        bool ok = false;
        const double a = alpha.toDouble(&ok);
        // Alpha comes in two scales: above 1 it counts as 0 to 255, otherwise as a fraction. So
        // 128 is set as 128, 0.5 is half transparent, 1 is opaque, 300 is capped at 255 and
        // negatives become 0. The finite check keeps infinity and NaN out of the conversion to
        // int.
        if (alpha.isValid() && ok && std::isfinite(a)) {
            if (a > 1)
                colour.setAlpha(int(std::min(255.0, std::round(a))));
            else
                colour.setAlphaF(std::max(0.0, a));
        }
    }
    bool filled = false;
    if (!stateColouring && style.contains(QStringLiteral("filled")))
        filled = style.value(QStringLiteral("filled")).toBool();
    QPen pen = painter->pen();
    // A filled shape keeps color() for its outline and uses the style's colour only inside.
    if (filled) {
        pen.setColor(color());
        painter->setBrush(QBrush(colour, Qt::SolidPattern));
    } else {
        pen.setColor(colour);
        painter->setBrush(Qt::NoBrush);
    }
    pen.setWidth(m_penWidth);
    painter->setPen(pen);
    QFont font = painter->font();
    // Keeps text readable when zoomed out: at a view scale of 0.5 the lower limit is twice
    // kMinScreenPixelSize. A size of 0 or less keeps the painter's font, as setPixelSize needs a
    // positive value.
    if (m_fontPixelSize > 0)
        font.setPixelSize(std::max(m_fontPixelSize, int(std::ceil(kMinScreenPixelSize / m_viewScale))));
    painter->setFont(font);
}

// Entries that are not pairs are skipped: [[1,2],[3],[4,5]] adds two points. The result tells
// whether points holds anything, including what the caller already had in it.
bool readJsonPoints(const QJsonObject &object, const QString &key, QVector<QPointF> &points)
{
    if (!object.contains(key))
        return false;
    const QJsonArray array = object.value(key).toArray();
    for (const QJsonValue &v : array) {
        const QJsonArray xy = v.toArray();
        if (!v.isArray() || xy.size() != 2)
            continue;
        points.append(QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
    }
    return !points.isEmpty();
}

// Merges into out, replacing equal keys; a missing, empty or non-object value gives false.
bool readJsonObjectMembers(const QJsonObject &object, const QString &key, QVariantMap &out)
{
    const QJsonObject members = object.value(key).toObject();
    if (members.isEmpty())
        return false;
    for (auto it = members.begin(); it != members.end(); ++it)
        if (!it.key().isEmpty())
            out.insert(it.key(), it.value().toVariant());
    return true;
}

QRectF drawLabelAtPoint(QPainter *painter, const QPointF &point, const QString &text)
{
    if (!painter || text.isEmpty())
        return QRectF();
    const QRectF wanted = QFontMetricsF(painter->font()).boundingRect(text).translated(point);
    const QRectF box = VXLabelPass::place(painter, wanted);
    // The text moves by the same offset as its box: if the wanted corner (10,20) was placed at
    // (10,35), the baseline point goes down by 15.
    painter->drawText(point + (box.topLeft() - wanted.topLeft()), text);
    return box;
}

void drawLabelAtFirstPoint(QPainter *painter, const QVector<QPointF> &points, const QString &text)
{
    if (!points.isEmpty())
        drawLabelAtPoint(painter, points.first(), text);
}

QRectF drawLabelInRect(QPainter *painter, const QRectF &rect, const QString &text, int flags)
{
    if (!painter || text.isEmpty())
        return QRectF();
    // Wrapping is switched on only when the text is wider than the rectangle on one line.
    if (QFontMetricsF(painter->font()).horizontalAdvance(text) > rect.width())
        flags |= Qt::TextWordWrap;
    // The text as laid out in rect, whole where it runs out of a small rectangle (the label is
    // read, not cut at the outline), moved as a whole so its lines break where they would.
    flags |= Qt::TextDontClip;
    const QRectF wanted = painter->boundingRect(rect, flags, text);
    const QRectF box = VXLabelPass::place(painter, wanted);
    painter->drawText(rect.translated(box.topLeft() - wanted.topLeft()), flags, text);
    return box;
}

void drawCross(QPainter *painter, const QPointF &point)
{
    // The centre is brought to whole numbers first; each arm then reaches 4 units to both sides.
    const int x = vxTruncToInt(point.x());
    const int y = vxTruncToInt(point.y());
    painter->drawLine(QLineF(x - 4.0, y, x + 4.0, y));
    painter->drawLine(QLineF(x, y - 4.0, x, y + 4.0));
}

void drawCircleWithCross(QPainter *painter, const QPointF &centre, double radius)
{
    painter->drawEllipse(centre, radius, radius);
    drawCross(painter, centre);
}

VXVisionElement VXVisionElement::fromJson(const QJsonObject &object)
{
    VXVisionElement e;
    e.hasMembers = !object.isEmpty();
    // Going through QVariant also accepts numbers: an id of 7 becomes "7", where
    // QJsonValue::toString would give an empty text.
    e.type = object.value(QLatin1String("type")).toVariant().toString();
    e.id = object.value(QLatin1String("id")).toVariant().toString();
    readJsonPoints(object, QStringLiteral("points"), e.points);
    const QJsonValue radius = object.value(QLatin1String("radius"));
    bool ok = false;
    const double r = radius.toVariant().toDouble(&ok);
    // Only a JSON number counts as a radius; the string "5" gives hasRadius false and radius 0.
    e.hasRadius = radius.isDouble() && ok;
    e.radius = e.hasRadius ? r : 0;
    readJsonObjectMembers(object, QStringLiteral("style"), e.style);
    return e;
}

bool VXVisionElement::operator==(const VXVisionElement &o) const
{
    if (hasMembers != o.hasMembers || type != o.type || id != o.id || hasRadius != o.hasRadius
        || (hasRadius && radius != o.radius) || style != o.style || points.size() != o.points.size())
        return false;
    for (int i = 0; i < points.size(); ++i)
        if (points.at(i).x() != o.points.at(i).x() || points.at(i).y() != o.points.at(i).y())
            return false;
    return true;
}
