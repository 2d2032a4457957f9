// Annotation shapes from project files and imported annotations: the input as a full-state
// JSON object goes to fromJson of every shape class, and what reads is written back, exported,
// hit-tested and painted; the same bytes as text go to every fromString. No crash, no
// non-finite number in what is written, and a state that read once reads again.
#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void ensureApp()
{
    if (!QCoreApplication::instance()) {
        qInstallMessageHandler(quiet);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_graphics_annotation_state";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

void finiteNumbers(const QJsonValue &v)
{
    if (v.isDouble())
        check(std::isfinite(v.toDouble()));
    else if (v.isArray())
        for (const QJsonValue &e : v.toArray())
            finiteNumbers(e);
    else if (v.isObject())
        for (const QJsonValue &e : v.toObject())
            finiteNumbers(e);
}

void exercise(VXGraphicsROIBase *shape)
{
    const QJsonObject labelMe = shape->toLabelMeShape();
    finiteNumbers(labelMe.value(QLatin1String("points")));
    for (const QPointF &p : {QPointF(0, 0), QPointF(10, 10), QPointF(-5, 30), QPointF(31, 31)})
        shape->hitTest(p);
    shape->toString();
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    shape->paint(&painter, true);
    shape->paintLabel(&painter, shape->roiText().left(16));
}

std::unique_ptr<VXGraphicsROIBase> make(VXGraphicsROIKit &kit, int code)
{
    std::unique_ptr<VXGraphicsROIBase> s(kit.createShape(code));
    if (s)
        s->setParent(nullptr);
    return s;
}

const int kCodes[] = {1, 2, 4, 5, 10, 11, 12, 20, 30};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApp();
    VXGraphicsROIBase::resetSizes();
    VXGraphicsROIKit kit(nullptr);
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 1 << 20)));

    const QJsonObject obj = QJsonDocument::fromJson(bytes).object();
    if (!obj.isEmpty()) {
        for (int code : kCodes) {
            auto shape = make(kit, code);
            if (!shape->fromJson(obj))
                continue;
            const QJsonObject written = shape->toJson();
            finiteNumbers(written);
            exercise(shape.get());
            auto again = make(kit, code);
            check(again->fromJson(written));
        }
    }

    const QString text = QString::fromUtf8(bytes.left(1 << 16));
    for (int code : kCodes) {
        auto shape = make(kit, code);
        if (!shape->fromString(nullptr, text))
            continue;
        finiteNumbers(shape->toJson());
        exercise(shape.get());
    }
    return 0;
}
