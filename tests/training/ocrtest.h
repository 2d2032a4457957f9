#pragma once

// What the OCR tests share: camera pictures and templates as the camera writes them, and
// Python run on a script given as text.

#include "trainingtest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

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

// A camera picture showing text: dark characters on a light, slightly uneven ground.
inline QJsonObject textPicture(int w, int h, const QString &text, const QJsonArray &shapes = {})
{
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar(190 + (x * 7 + y * 3) % 40);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(h * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    QByteArray grey, bin;
    for (int y = 0; y < h; ++y)
        grey.append(reinterpret_cast<const char *>(image.constScanLine(y)), w);
    for (char c : grey)
        bin.append(char(uchar(c) < 128 ? 0 : 255));
    QJsonObject o{{"image_width", w},
                  {"image_height", h},
                  {"image_data", QString::fromLatin1(grey.toBase64())},
                  {"image_bin_data", QString::fromLatin1(bin.toBase64())}};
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

#include "vxannotationstore.h"
#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"

#include <QApplication>
#include <QTimer>

namespace ocrtest {

// Runs f on the first modal window of type T that opens within timeoutMs; for the modal loops
// the dialogs start. f sees a null pointer when none opened.
template <class T>
void whenModal(const std::function<void(T *)> &f, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, f, timeoutMs]() {
        T *w = dynamic_cast<T *>(QApplication::activeModalWidget());
        if (!w && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        f(w);
    });
    timer->start();
}

// The marks store behind the view, keeping parentless clones and counting its calls.
class RecordingStore : public VXAnnotationStore
{
public:
    ~RecordingStore() override
    {
        for (auto &h : held)
            drop(h.second);
    }
    void readImageMarks(const QString &path, int &index, VXRoiHistory &history) override
    {
        reads << path;
        index = -1;
        if (!held.contains(path))
            return;
        index = held[path].first;
        for (const VXRoiSnapshot &s : held[path].second)
            history.append(clone(s));
    }
    void writeImageMarks(const QString &path, int index, const VXRoiHistory *history) override
    {
        writes << path;
        if (held.contains(path))
            drop(held[path].second);
        VXRoiHistory copy;
        for (const VXRoiSnapshot &s : *history)
            copy.append(clone(s));
        held[path] = qMakePair(index, copy);
    }
    // The shapes of the stored current step of a picture.
    QList<VXGraphicsROIBase *> shapes(const QString &path) const
    {
        const auto h = held.value(path);
        QList<VXGraphicsROIBase *> out;
        if (h.first < 0 || h.first >= h.second.size())
            return out;
        for (const auto &nodes : h.second.at(h.first))
            for (const auto &list : nodes)
                out += list;
        return out;
    }

    QStringList reads, writes;
    QMap<QString, QPair<int, VXRoiHistory>> held;

private:
    static VXRoiSnapshot clone(const VXRoiSnapshot &s)
    {
        VXRoiSnapshot out;
        for (auto t = s.begin(); t != s.end(); ++t)
            for (auto n = t.value().begin(); n != t.value().end(); ++n) {
                QList<VXGraphicsROIBase *> &list = out[t.key()][n.key()];
                for (VXGraphicsROIBase *shape : n.value())
                    if (VXGraphicsROIBase *c = VXGraphicsROIKit::cloneROI(shape))
                        list.append(c);
            }
        return out;
    }
    static void drop(VXRoiHistory &h)
    {
        for (auto &s : h)
            for (auto &nodes : s)
                for (auto &list : nodes)
                    qDeleteAll(list);
        h.clear();
    }
};

} // namespace ocrtest
