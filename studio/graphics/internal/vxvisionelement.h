#pragma once
#include "studio_graphics_global.h"

// One element of a vision camera's result as the vision marks read it: what both result
// readers (the fast one and Qt's) give, so a mark never reads JSON itself.

#include <QJsonObject>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QVector>

struct STUDIO_GRAPHICS_TEST_EXPORT VXVisionElement
{
    // The object had at least one member (an empty object makes no mark).
    bool hasMembers = false;
    // "type" and "id" as text, whatever JSON value they were.
    QString type;
    QString id;
    // The [x, y] entries of "points"; any other entry is left out, a coordinate that is not
    // a number is 0.
    QVector<QPointF> points;
    // "radius", when it is a number.
    bool hasRadius = false;
    double radius = 0;
    // The named members of "style", when it is an object.
    QVariantMap style;

    // The element of an object Qt's reader gave.
    static VXVisionElement fromJson(const QJsonObject &object);

    // Exact: coordinates compare as numbers, not within a tolerance.
    bool operator==(const VXVisionElement &o) const;
    bool operator!=(const VXVisionElement &o) const { return !(*this == o); }
};
Q_DECLARE_METATYPE(VXVisionElement)
