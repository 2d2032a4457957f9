#pragma once

// Shared pieces of the augmentation tests: annotated pictures that tests/augment/
// check_copies.py knows (a white 640 x 480 picture, one red marker whose corners are the
// annotation's shape), the real library copied into the test's application folder, and
// the parameter file of all six operations.

#include "trainingtest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPolygon>
#include <QProcess>

namespace augmentationtest {

// The shipped library, beside the studio's own binaries.
inline QString builtLibrary() { return QStringLiteral(VX_APP_DIR "/libaugment.so"); }

// The test's application folder gets the shipped library, as an installed studio has it.
inline bool installLibrary()
{
    const QString target = coretest::appDir() + QStringLiteral("/libaugment.so");
    QFile::remove(target);
    return QFile::copy(builtLibrary(), target);
}

inline void removeLibrary() { QFile::remove(coretest::appDir() + QStringLiteral("/libaugment.so")); }

// One picture and the annotation beside it; a rectangle is written with two corners.
inline QString writeMarkerPicture(const QString &folder, const QString &name,
                                  const QVector<QPoint> &corners, bool asRectangle)
{
    QDir().mkpath(folder);
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        p.drawPolygon(QPolygon(corners));
    }
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path, nullptr, 95);
    QJsonArray points;
    if (asRectangle) {
        points.append(QJsonArray{corners.at(0).x(), corners.at(0).y()});
        points.append(QJsonArray{corners.at(2).x(), corners.at(2).y()});
    } else {
        for (const QPoint &c : corners)
            points.append(QJsonArray{c.x(), c.y()});
    }
    const QJsonObject shape{{"label", "marker"}, {"points", points}, {"group_id", QJsonValue()},
                            {"description", ""},
                            {"shape_type", asRectangle ? "rectangle" : "polygon"},
                            {"flags", QJsonObject()}};
    const QJsonObject annotation{{"version", "1.11.001"}, {"flags", QJsonObject()},
                                 {"shapes", QJsonArray{shape}}, {"imagePath", name},
                                 {"imageData", QJsonValue()}, {"imageHeight", 480},
                                 {"imageWidth", 640}};
    QFile json(folder + QLatin1Char('/') + QFileInfo(name).completeBaseName()
               + QStringLiteral(".json"));
    json.open(QIODevice::WriteOnly);
    json.write(QJsonDocument(annotation).toJson());
    return path;
}

// The three pictures check_copies.py expects 90 copies of (six operations, five each).
inline QStringList writeMarkerPictures(const QString &folder)
{
    return {writeMarkerPicture(folder, QStringLiteral("square.png"),
                               {{200, 150}, {320, 150}, {320, 240}, {200, 240}}, false),
            writeMarkerPicture(folder, QStringLiteral("box.jpg"),
                               {{300, 200}, {420, 200}, {420, 300}, {300, 300}}, true),
            writeMarkerPicture(folder, QStringLiteral("kite.png"),
                               {{330, 120}, {430, 230}, {340, 330}, {250, 220}}, false)};
}

// Every operation on, five copies each, into resultFolder.
inline QJsonObject allOperations(const QString &resultFolder)
{
    return QJsonObject{{"path", resultFolder},
                       {"trainTypeChecked", true}, {"trainType", "-40,40,10,5"},
                       {"rotationChecked", true}, {"rotation", "-30,30,5,5"},
                       {"affineChecked", true}, {"affine", "0,40,10,5"},
                       {"brightnessChecked", true}, {"brightness", "-40,40,20,5"},
                       {"contrastChecked", true}, {"contrast", "0.8,1.2,0.1,5"},
                       {"noiseChecked", true}, {"noise", "0,10,0,5"}};
}

inline void writeJson(const QString &path, const QJsonObject &o)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QJsonDocument(o).toJson());
}

// tests/augment/check_copies.py over root/copies (Debian's interpreter: numpy and PIL).
inline QString checkCopies(const QString &root, int *exitCode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(VX_SOURCE_DIR "/tests/augment/check_copies.py"), root});
    p.waitForFinished(120000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

} // namespace augmentationtest
