/*
 * Holds one image record of the training list and converts it to and from JSON. A new record
 * starts with a fresh uuid, which fromJson replaces by the stored one or, when that is malformed,
 * by another fresh one. toJson writes the same keys that fromJson requires, so the two have to
 * change together.
 */
#include "trainimageinfo.h"

#include "traininglogging.h"

#include <QRegularExpression>
#include <QUuid>

TrainImageInfo::TrainImageInfo()
    : uuid(newUuid())
{
}

QString TrainImageInfo::newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

bool TrainImageInfo::isValidUuid(const QString &uuid)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}$"));
    // 32 digits, 4 hyphens and 2 braces make 38; the size test also rejects a trailing newline,
    // which $ alone would let through.
    return uuid.size() == 38 && re.match(uuid).hasMatch();
}

bool TrainImageInfo::fromJson(const QJsonObject &o)
{
    static const char *const keys[] = {"imageFileName", "imageFilePath", "imageFilePathName",
                                       "bIsChecked", "bIsMarked", "imageLabel", "uuid"};
    // All keys are checked before any field is set, so a false return leaves the record as it was.
    for (const char *key : keys) {
        if (!o.contains(QLatin1String(key)))
            return false;
    }
    imageFileName = o.value(QStringLiteral("imageFileName")).toString();
    imageFilePath = o.value(QStringLiteral("imageFilePath")).toString();
    imageFilePathName = o.value(QStringLiteral("imageFilePathName")).toString();
    bIsChecked = o.value(QStringLiteral("bIsChecked")).toBool();
    bIsMarked = o.value(QStringLiteral("bIsMarked")).toBool();
    imageLabel = o.value(QStringLiteral("imageLabel")).toString();
    const QString id = o.value(QStringLiteral("uuid")).toString();
    if (isValidUuid(id)) {
        uuid = id;
    } else {
        // This uuid lasts beyond the session only if the record is saved again.
        uuid = newUuid();
        qCWarning(lcTraining) << "image" << imageFilePathName << "had no usable uuid; given" << uuid;
    }
    return true;
}

QJsonObject TrainImageInfo::toJson() const
{
    // bIsSelected is not written, so a selection does not survive save and load.
    QJsonObject o;
    o.insert(QStringLiteral("imageFileName"), imageFileName);
    o.insert(QStringLiteral("imageFilePath"), imageFilePath);
    o.insert(QStringLiteral("imageFilePathName"), imageFilePathName);
    o.insert(QStringLiteral("bIsChecked"), bIsChecked);
    o.insert(QStringLiteral("bIsMarked"), bIsMarked);
    o.insert(QStringLiteral("imageLabel"), imageLabel);
    o.insert(QStringLiteral("uuid"), uuid);
    return o;
}
