// The annotation view, offscreen, each against its baseline in the same run.
// Repaint: one paint of the picture item at fit scale into a 1400 x 900 image, for a
// 4000 x 3000 picture with 500 shapes of all nine kinds; the baseline is the same drawPixmap of
// the picture alone (every hover and move repaints the whole item). The same after an edit,
// when every shape is drawn again, and a drag of one shape (a move and a repaint) are shown
// beside it.
// Snapshot: one edit's undo step on a picture of 500 rectangles (500 clones, the oldest of 51
// steps dropped); the baseline makes and drops as many bare QObjects holding a QRectF.
// Switch: a picture switch with 51 steps of 500 shapes (saveImageROIs to a store, then
// loadImageROIs back); the baseline makes and drops the same number of bare objects.
#include "benchgoals.h"

#include "vxannotationstore.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"

#include <QApplication>
#include <QImage>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRectF>

#include <deque>
#include <memory>
#include <vector>

namespace {

const QSize kPicture(4000, 3000);
const QSize kViewport(1400, 900);
constexpr int kShapes = 500;

QPixmap picture()
{
    QImage img(kPicture, QImage::Format_Grayscale8);
    for (int y = 0; y < img.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            line[x] = uchar((x * 3 + y * 5) & 0xFF);
    }
    return QPixmap::fromImage(img);
}

// Shape i of all kinds, spread over the picture on a 25 x 20 grid.
QString shapeText(int kind, double x, double y)
{
    switch (kind) {
    case 0: return QStringLiteral("%1,%2|%3,%4|30").arg(x).arg(y).arg(x + 120).arg(y + 80);
    case 1: return QStringLiteral("%1,%2|50").arg(x + 60).arg(y + 60);
    case 2: return QStringLiteral("%1,%2|50|20|0|0").arg(x + 60).arg(y + 60);
    case 3: return QStringLiteral("%1,%2|50|20|0|0").arg(x + 60).arg(y + 60);
    case 4: return QStringLiteral("%1,%2|%3,%4|20").arg(x).arg(y).arg(x + 120).arg(y + 60);
    case 5: return QStringLiteral("2|%1,%2|%3,%2|15|%1,%4|%3,%4|15").arg(x).arg(y).arg(x + 120).arg(y + 80);
    case 6: return QStringLiteral("%1,%2|%3,%2|15|%1,%4|%3,%4|15").arg(x).arg(y).arg(x + 120).arg(y + 80);
    case 7: return QStringLiteral("%1,%2").arg(x + 60).arg(y + 60);
    default:
        return QStringLiteral("%1,%2|%3,%4|%5,%6|%1,%6").arg(x).arg(y).arg(x + 120).arg(y + 20).arg(x + 80).arg(y + 110);
    }
}

const char *const kKinds[] = {"rect", "circle", "ring", "arc", "line", "lines", "pline", "point", "polygon"};

void fill(VXGraphicsImageItem &item, bool rectsOnly)
{
    VXGraphicsROIKit *kit = item.roiKit();
    kit->setROIAttributes(QVariantMap{{"roiType", "ROI"}, {"roiShape", "#"}, {"changedId", "zqROI"}});
    for (int i = 0; i < kShapes; ++i) {
        const int kind = rectsOnly ? 0 : i % 9;
        VXGraphicsROIBase *s = kit->createShape(VXGraphicsROIKit::shapeTypeCode(kKinds[kind]));
        s->fromString(&item, shapeText(kind, (i % 25) * 158.0 + 10, (i / 25) * 148.0 + 10));
        s->setROIText(QStringLiteral("L%1").arg(i % 7));
        kit->addROI(s);
    }
}

class MemoryStore : public VXAnnotationStore
{
public:
    ~MemoryStore() override { VXGraphicsROIKit::releaseHistory(m_history); }
    void readImageMarks(const QString &, int &index, VXRoiHistory &history) override
    {
        index = m_index;
        history += VXGraphicsROIKit::cloneHistory(m_history);
    }
    void writeImageMarks(const QString &, int index, const VXRoiHistory *history) override
    {
        VXGraphicsROIKit::releaseHistory(m_history);
        m_index = index;
        m_history = VXGraphicsROIKit::cloneHistory(*history);
    }

private:
    int m_index = -1;
    VXRoiHistory m_history;
};

class BareShape : public QObject
{
public:
    explicit BareShape(const QRectF &r, QObject *parent = nullptr) : QObject(parent), rect(r) {}
    QRectF rect;
};

void paintAtFit(QPainter &p, const VXGraphicsImageItem &item)
{
    p.resetTransform();
    p.translate(kViewport.width() / 2.0, kViewport.height() / 2.0);
    p.translate(item.pos());
    p.scale(item.scale(), item.scale());
}

void BM_AnnotationRepaint(benchmark::State &state)
{
    VXGraphicsImageItem item;
    item.setPixmap(picture(), kViewport, {});
    fill(item, false);
    QImage target(kViewport, QImage::Format_RGB32);
    QPainter p(&target);
    for (auto _ : state) {
        paintAtFit(p, item);
        item.paint(&p, nullptr, nullptr);
    }
}

// The same after every edit: the shapes are drawn again each time (shown, not judged).
void BM_AnnotationRepaintEdited(benchmark::State &state)
{
    VXGraphicsImageItem item;
    item.setPixmap(picture(), kViewport, {});
    fill(item, false);
    QImage target(kViewport, QImage::Format_RGB32);
    QPainter p(&target);
    const QString first = item.roiKit()->currentROIs().first()->roiUUID();
    for (auto _ : state) {
        item.roiKit()->selectROI(first);
        paintAtFit(p, item);
        item.paint(&p, nullptr, nullptr);
    }
}

// A drag of one shape: a move and a repaint (shown, not judged).
void BM_AnnotationDrag(benchmark::State &state)
{
    VXGraphicsImageItem item;
    item.setPixmap(picture(), kViewport, {});
    fill(item, false);
    QImage target(kViewport, QImage::Format_RGB32);
    QPainter p(&target);
    VXGraphicsROIKit *kit = item.roiKit();
    auto send = [&](QEvent::Type type, const QPointF &pos) {
        QGraphicsSceneMouseEvent e(type);
        e.setPos(pos);
        e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        e.setButtons(Qt::LeftButton);
        if (type == QEvent::GraphicsSceneMousePress)
            kit->mousePressEvent(&e);
        else
            kit->mouseMoveEvent(&e);
    };
    send(QEvent::GraphicsSceneMousePress, {70, 50});
    int i = 0;
    for (auto _ : state) {
        send(QEvent::GraphicsSceneMouseMove, {70.0 + (i % 40), 50.0 + (i % 30)});
        ++i;
        paintAtFit(p, item);
        item.paint(&p, nullptr, nullptr);
    }
}

void BM_AnnotationRepaintBase(benchmark::State &state)
{
    VXGraphicsImageItem item;
    item.setPixmap(picture(), kViewport, {});
    QImage target(kViewport, QImage::Format_RGB32);
    QPainter p(&target);
    for (auto _ : state) {
        paintAtFit(p, item);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.drawPixmap(0, 0, item.pixmap());
    }
}

void BM_AnnotationSnapshot(benchmark::State &state)
{
    VXGraphicsImageItem item;
    item.setPixmap(picture(), kViewport, {});
    fill(item, true);
    for (int i = 0; i < VXGraphicsROIKit::MaxHistory; ++i)
        item.roiKit()->takeSnapshot();
    for (auto _ : state)
        item.roiKit()->takeSnapshot();
}

void BM_AnnotationSnapshotBase(benchmark::State &state)
{
    QObject owner;
    std::deque<std::vector<BareShape *>> steps;
    for (auto _ : state) {
        std::vector<BareShape *> step;
        step.reserve(kShapes);
        for (int i = 0; i < kShapes; ++i)
            step.push_back(new BareShape(QRectF(i, i, 40, 30), &owner));
        steps.push_back(std::move(step));
        if (steps.size() > size_t(VXGraphicsROIKit::MaxHistory)) {
            for (BareShape *s : steps.front())
                delete s;
            steps.pop_front();
        }
    }
}

void BM_AnnotationSwitch(benchmark::State &state)
{
    MemoryStore store;
    VXAnnotationStore::setInstance(&store);
    {
        VXGraphicsImageItem item;
        item.setPixmap(picture(), kViewport, {});
        fill(item, false);
        for (int i = 0; i < VXGraphicsROIKit::MaxHistory; ++i)
            item.roiKit()->takeSnapshot();
        for (auto _ : state) {
            item.roiKit()->saveImageROIs(QStringLiteral("a.png"));
            item.roiKit()->loadImageROIs(QStringLiteral("a.png"));
        }
    }
    VXAnnotationStore::setInstance(nullptr);
}

void BM_AnnotationSwitchBase(benchmark::State &state)
{
    const int count = kShapes * VXGraphicsROIKit::MaxHistory;
    std::vector<BareShape *> held;
    for (auto _ : state) {
        // As the switch: the store's copies replace its old ones, then the kit's replace its own.
        for (int round = 0; round < 2; ++round) {
            for (BareShape *s : held)
                delete s;
            held.clear();
            held.reserve(count);
            for (int i = 0; i < count; ++i)
                held.push_back(new BareShape(QRectF(i, i, 40, 30)));
        }
    }
    for (BareShape *s : held)
        delete s;
}

} // namespace

BENCHMARK(BM_AnnotationRepaint)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AnnotationRepaintEdited)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AnnotationDrag)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AnnotationRepaintBase)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AnnotationSnapshot)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_AnnotationSnapshotBase)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_AnnotationSwitch)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AnnotationSwitchBase)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    return vxbench::run(argc, argv,
                        {{"BM_AnnotationRepaint", "BM_AnnotationRepaintBase", vxbench::Time, 1.5, false, 33},
                         {"BM_AnnotationRepaintEdited", "BM_AnnotationRepaintBase", vxbench::Time, 0},
                         {"BM_AnnotationDrag", "BM_AnnotationRepaintBase", vxbench::Time, 0},
                         {"BM_AnnotationSnapshot", "BM_AnnotationSnapshotBase", vxbench::Time, 5, false, 16},
                         {"BM_AnnotationSwitch", "BM_AnnotationSwitchBase", vxbench::Time, 5, false, 100}});
}
