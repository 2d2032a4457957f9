// What reaches the vision image from outside: ROI parameter strings, the ROIs XML of a
// workflow (from the camera or a file) and the camera's result JSON. The first byte picks the
// reader; no input may crash it, and what reads must write, hit-test and paint.
//   0: a shape of the type the second byte picks reads the rest as its parameter string
//   1: the rest is an ROIs XML, loaded, written and painted
//   2: the rest is a result JSON, read into marks and painted; the fast reader, where it
//      settles the text, gives what Qt's reader gives
#include "visiongraphicsitem.h"
#include "visionmarkkit.h"
#include "visionresultreader.h"
#include "visionroibase.h"
#include "visionroikit.h"
#include "vxmarkcreator.h"
#include "vxvisionelement.h"
#include "vxvisionmarks.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <memory>

// Painting labels loads fonts, which fontconfig keeps to the end. Weak, as another target of
// this folder's replay program may say the same.
extern "C" __attribute__((weak)) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

#include "../jsonleakoptions.h"

namespace {

const char *const kTypes[] = {"circle", "circle_circle", "rect", "ring", "polygon", "line",
                              "line_line", "point", "point_line", "sector", "lines", "#"};

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// How deep brackets and braces nest, strings left out.
int nesting(const QByteArray &text)
{
    int depth = 0, deepest = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

VisionGraphicsItem *item()
{
    static VisionGraphicsItem *it = [] {
        static int argc = 1;
        static char name[] = "fuzz_graphics_vision_roi";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
        new QApplication(argc, argv);
        // No data folder: the display settings read their defaults, and no crash handler
        // stands between a failing input and the fuzzer.
        VXMarkCreator::registerDefaultMarks();
        registerVisionMarks();
        auto *i = new VisionGraphicsItem;
        i->setPixmap(QPixmap(640, 480), QSize(320, 240));
        return i;
    }();
    return it;
}

void paintOnce(VisionGraphicsItem *it)
{
    static QImage canvas(640, 480, QImage::Format_ARGB32_Premultiplied);
    it->refreshMarks();
    QPainter p(&canvas);
    it->paint(&p, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 256 * 1024)
        return 0;
    VisionGraphicsItem *it = item();
    VisionROIKit *kit = it->roiKit();
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const QString type = QString::fromLatin1(kTypes[data[1] % (sizeof kTypes / sizeof *kTypes)]);
        const int code = type == QLatin1String("circle_circle") ? 6 : VisionROIKit::shapeTypeCode(type);
        std::unique_ptr<VisionROIBase> shape(kit->createShape(code));
        if (!shape)
            return 0;
        const QString text = QString::fromUtf8(rest.mid(1));
        if (!shape->fromString(it, text))
            return 0;
        check(shape->isValid());
        const QString written = shape->toString();
        check(shape->entryString().endsWith(written));
        for (const QPointF &p : {QPointF(0, 0), QPointF(100, 100), QPointF(320, 240), QPointF(639, 479)})
            shape->hitTest(p);
        (void)shape->infoText();
        QImage small(64, 64, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&small);
        shape->paint(&p, true);
        shape->paintLabel(&p, QStringLiteral("1"));
        break;
    }
    case 1: {
        kit->loadROIs(QStringLiteral("fz"), QString::fromUtf8(rest));
        // A first writing may drop what reads only loosely (a polygon of two points); what
        // it wrote reads back and writes itself again.
        QString first;
        if (kit->roisXml(first) && kit->loadROIs(QStringLiteral("fz"), first)) {
            QString second;
            if (kit->roisXml(second) && kit->loadROIs(QStringLiteral("fz"), second)) {
                QString third;
                check(kit->roisXml(third) && third == second);
            }
        }
        for (const QString &type : kit->roiTypes())
            for (VisionROIBase *s : kit->shapes(type, QStringLiteral("fznode")))
                check(s->isValid());
        kit->setNode(QStringLiteral("fznode"));
        paintOnce(it);
        kit->clearAll();
        break;
    }
    default: {
        VXMarkInfoMap marks;
        VisionMarkKit::parseResultElements(rest, marks);
        // The bytes kept for each element read back as the element itself.
        for (const QVector<VXMarkInfo> &infos : qAsConst(marks))
            for (const VXMarkInfo &info : infos)
                check(info.element
                      && (nesting(info.data) > 32
                          || VXVisionElement::fromJson(QJsonDocument::fromJson(info.data).object()) == *info.element));
        VXMarkInfoMap fast, slow;
        int fastCount = -1, slowCount = -1;
        // Qt's reader loses the earlier value of a repeated key (scripts/lsan.supp); the
        // suppression finds it only in a stack the unwinder walks to the end, so the oracle
        // reads no text nested deeper than that.
        if (nesting(rest) <= 32 && VisionResultReader::readFast(rest, fast, fastCount)) {
            VisionResultReader::readWithQt(rest, slow, slowCount, VisionMarkKit::kMaxElements);
            check(fastCount == slowCount);
            if (fastCount > VisionMarkKit::kMaxElements)
                fast.clear(); // past the limit nothing is kept either way
            check(fast.keys() == slow.keys());
            for (auto f = fast.cbegin(); f != fast.cend(); ++f) {
                const QVector<VXMarkInfo> &a = f.value(), &b = slow.value(f.key());
                check(a.size() == b.size());
                for (int k = 0; k < a.size(); ++k)
                    check(a.at(k).id == b.at(k).id && a.at(k).type == b.at(k).type && a.at(k).data == b.at(k).data
                          && *a.at(k).element == *b.at(k).element);
            }
        }
        it->showResult(marks);
        paintOnce(it);
        it->clearMarks();
        break;
    }
    }
    return 0;
}
