#pragma once

// What the OCR tests share: camera pictures and templates as the camera writes them, and
// Python run on a script given as text.

#include "trainingtest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ocrtest {

// A w x h grey picture whose pixel (x, y) is (seed + x + 3y) mod 256, binarised as its low bit.
inline QByteArray pixels(int w, int h, int seed = 0)
{
    QByteArray b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.append(char((seed + x + 3 * y) & 0xff));
    return b;
}

inline QByteArray lowBits(const QByteArray &grey)
{
    QByteArray b = grey;
    for (char &c : b)
        c = char(c & 1);
    return b;
}

inline QJsonObject picture(int w, int h, int seed = 0, const QJsonArray &shapes = {})
{
    const QByteArray grey = pixels(w, h, seed);
    QJsonObject o{{"image_width", w},
                  {"image_height", h},
                  {"image_data", QString::fromLatin1(grey.toBase64())},
                  {"image_bin_data", QString::fromLatin1(lowBits(grey).toBase64())},
                  {"image_channels", 1}};
    if (!shapes.isEmpty())
        o.insert("shapes", shapes);
    return o;
}

inline QJsonObject shape(const QList<QPointF> &points, const QString &type, const QString &label)
{
    QJsonArray pts;
    for (const QPointF &p : points)
        pts.append(QJsonArray{p.x(), p.y()});
    return QJsonObject{{"points", pts}, {"shape_type", type}, {"label", label}};
}

inline QJsonObject group(const QJsonArray &pictures) { return QJsonObject{{"unprocessed", pictures}}; }

inline QJsonObject templet(const QString &label, int w, int h, int seed = 7, const QString &hash = QString())
{
    const QByteArray grey = pixels(w, h, seed);
    QJsonObject o{{"label", label},
                  {"image_width", w},
                  {"image_height", h},
                  {"image_data", QString::fromLatin1(grey.toBase64())},
                  {"image_bin_data", QString::fromLatin1(lowBits(grey).toBase64())}};
    if (!hash.isEmpty())
        o.insert("hashid", hash);
    return o;
}

inline QByteArray text(const QJsonArray &a) { return QJsonDocument(a).toJson(QJsonDocument::Compact); }

// Runs python3 -c script with input on standard input; standard output, or a null array.
inline QByteArray python(const QString &script, const QByteArray &input = QByteArray(), int *exitCode = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    if (!p.waitForStarted(10000))
        return QByteArray();
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        return QByteArray();
    if (exitCode)
        *exitCode = p.exitCode();
    const QByteArray err = p.readAllStandardError();
    if (!err.isEmpty())
        qWarning("%s", err.constData());
    return p.readAllStandardOutput();
}

} // namespace ocrtest
