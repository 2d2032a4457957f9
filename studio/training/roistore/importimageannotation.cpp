/*
 * Turns the annotation JSON lying beside an image into the project's own data for that image.
 * importImageAnnotation first checks the project folder, the uuid and that no graphics file exists
 * yet, then branches on the training type: classification only sets the image's label, while the
 * two detection types convert rectangles and polygons. For detection it writes the graphics file
 * first and the label file second, both named by the uuid. Each shape's random id is put into both
 * files and ties a shape to its label.
 */
#include "importimageannotation.h"

#include "roilabelinfo.h"
#include "trainimageinfo.h"
#include "trainimagelist.h"
#include "trainingfiles.h"
#include "traininglogging.h"
#include "trainlabelcolorlist.h"
#include "trainprojectinfo.h"
#include "trainroistore.h"
#include "vxuihelper.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Coordinates that are not finite numbers read as 0.
double coordinate(const QJsonValue &point, int i)
{
    // A point is an [x, y] array. Reading past its end, or reading something that is no array,
    // gives an undefined value, which turns into 0 instead of failing.
    const double d = point.toArray().at(i).toDouble();
    return std::isfinite(d) ? d : 0.0;
}

QJsonObject rectangleObject(const QJsonArray &points)
{
    // Only the first two points count, as opposite corners: [[10,20],[50,80]] gives X 10, Y 20, W
    // 40 and H 60, and the same corners in reverse order give X 50, Y 80, W -40 and H -60. A
    // missing corner reads as 0,0.
    const double x1 = coordinate(points.at(0), 0), y1 = coordinate(points.at(0), 1);
    const double x2 = coordinate(points.at(1), 0), y2 = coordinate(points.at(1), 1);
    QJsonObject o;
    o.insert(QStringLiteral("angle"), 0);
    o.insert(QStringLiteral("rotatable"), false);
    o.insert(QStringLiteral("rotateAnchorX"), 0.0);
    o.insert(QStringLiteral("rotateAnchorY"), 0.0);
    // Corners as drawn: a box dragged up and left keeps its negative size.
    o.insert(QStringLiteral("rectItemX"), x1);
    o.insert(QStringLiteral("rectItemY"), y1);
    o.insert(QStringLiteral("rectItemW"), x2 - x1);
    o.insert(QStringLiteral("rectItemH"), y2 - y1);
    return o;
}

QJsonObject polygonObject(const QJsonArray &points)
{
    QJsonArray out;
    for (const QJsonValue &p : points) {
        QJsonObject xy;
        xy.insert(QStringLiteral("x"), coordinate(p, 0));
        xy.insert(QStringLiteral("y"), coordinate(p, 1));
        out.append(xy);
    }
    QJsonObject o;
    // Counted from the converted list, so the number always agrees with polygonPoints.
    o.insert(QStringLiteral("pointCount"), out.size());
    o.insert(QStringLiteral("polygonPoints"), out);
    return o;
}

// Adds the keys that both shape kinds share. The id must be the one used for the shape's label
// entry, or the label can no longer be matched to the shape.
void addCommonKeys(QJsonObject &o, const QString &label, const QString &id, const QString &colour)
{
    o.insert(QStringLiteral("bValid"), true);
    o.insert(QStringLiteral("curHitIndex"), -100);
    for (const char *key : {"currPosX", "currPosY", "hoverMovePosX", "hoverMovePosY", "lastPosX", "lastPosY"})
        o.insert(QLatin1String(key), 0.0);
    o.insert(QStringLiteral("enableShow"), true);
    o.insert(QStringLiteral("hasBorder"), true);
    o.insert(QStringLiteral("hasDirectionArrow"), true);
    o.insert(QStringLiteral("roiState"), 0);
    o.insert(QStringLiteral("shapeStyle"), 0);
    o.insert(QStringLiteral("roiText"), label);
    o.insert(QStringLiteral("roiUUID"), id);
    o.insert(QStringLiteral("borderColor"), colour);
}

bool readAnnotation(const QString &path, QJsonObject *out)
{
    QFile file(path);
    // Read as bytes: JSON takes CR as white space, and dropping CRs would make text valid.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // A document whose top level is an array is refused as well, and the output is written only on
    // success.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *out = doc.object();
    return true;
}

} // namespace

QString annotationFileOf(const QString &imagePath)
{
    const QFileInfo fi(imagePath);
    // Only the last suffix is replaced: /a/img.v2.png leads to /a/img.v2.json.
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".json");
}

bool importImageAnnotation(const QString &imagePath, const QString &uuid)
{
    TrainProjectInfo *project = TrainProjectInfo::instance();
    const QString trainType = project->trainType();
    const QString typeDir = project->typeDir();
    // The uuid names both files: one that is not a brace uuid could name a file elsewhere.
    if (typeDir.isEmpty() || !TrainImageInfo::isValidUuid(uuid))
        return false;
    const QString graphicsPath = typeDir + uuid;
    // Marks that already exist win over the annotation, so a second import of the same image
    // changes nothing and returns false.
    if (QFile::exists(graphicsPath))
        return false;
    QJsonObject doc;
    if (!readAnnotation(annotationFileOf(imagePath), &doc))
        return false;

    if (trainType == QLatin1String("IMAGE_CLASSIFICATION")) {
        if (!doc.contains(QStringLiteral("imageLabel")))
            return false;
        // Classification ends here without writing a graphics or label file. Only the key has to
        // be present; a value that is no string sets an empty label.
        TrainImageList::instance()->setLabel(imagePath, doc.value(QStringLiteral("imageLabel")).toString());
        return true;
    }
    if (trainType != QLatin1String("OBJECT_DETECTION") && trainType != QLatin1String("ROTATED_OBJ_DETECTION"))
        return false;

    const QJsonArray shapes = doc.value(QStringLiteral("shapes")).toArray();
    if (shapes.isEmpty())
        return false;
    QJsonArray graphics;
    QJsonArray info;
    for (const QJsonValue &value : shapes) {
        const QJsonObject shape = value.toObject();
        // An entry that is no object becomes an empty one and is skipped here too.
        if (!shape.contains(QStringLiteral("shape_type")))
            continue;
        const QString id = VXUIHelper::getRandString(6);
        const QString type = shape.value(QStringLiteral("shape_type")).toString();
        const QString label = shape.value(QStringLiteral("label")).toString();
        // Every label met gets its colour, also of a shape that is not taken over.
        const QString colour = TrainLabelColorList::instance()->colorOf(label);
        const QJsonArray points = shape.value(QStringLiteral("points")).toArray();
        QJsonObject object;
        QString name;
        if (type == QLatin1String("rectangle")) {
            object = rectangleObject(points);
            name = QStringLiteral("rect");
        } else if (type == QLatin1String("polygon")) {
            object = polygonObject(points);
            name = QStringLiteral("polygon");
        } else {
            continue;
        }
        addCommonKeys(object, label, id, colour);
        QJsonObject g;
        g.insert(QStringLiteral("shape"), name);
        g.insert(QStringLiteral("object"), object);
        graphics.append(g);
        RoiLabelInfo entry;
        // Numbers start at 1 and count only the shapes taken over: a rectangle, a circle and a
        // polygon give the indexes 1 and 2.
        entry.index = info.size() + 1;
        entry.uuid = id;
        entry.label = label;
        info.append(entry.toJson());
    }
    // With nothing taken over no file is written, so the exists check above does not block a later
    // import of the same image.
    if (graphics.isEmpty())
        return false;

    QMap<QString, QMap<QString, QJsonArray>> file;
    // The nesting is kind, then node, then shapes; the training type serves as the node id.
    file[QStringLiteral("ROI")][trainType] = graphics;
    if (!TrainingFiles::writeJson(graphicsPath, QJsonDocument(TrainRoiStore::graphicsFile(imagePath, file)))) {
        qCWarning(lcTraining) << "importImageAnnotation: could not write" << graphicsPath;
        return false;
    }
    const QString labelDir = project->imageRoiLabelDir();
    QJsonObject labels;
    labels.insert(QStringLiteral("image"), imagePath);
    labels.insert(QStringLiteral("info"), info);
    if (labelDir.isEmpty() || !TrainingFiles::writeJson(labelDir + uuid, QJsonDocument(labels))) {
        qCWarning(lcTraining) << "importImageAnnotation: could not write the labels of" << imagePath;
        return false;
    }
    return true;
}
