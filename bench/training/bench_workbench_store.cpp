// The shape store at an image switch: the annotation page hands the kit's whole history to
// the store (writeImageMarks) and takes the next image's back (readImageMarks), 200 undo
// steps of 50 shapes, against the copies such a switch cannot avoid made in a plain loop:
// every shape cloned with cloneROI going in and coming out, and both sets freed.

#include "workbenchgoals.h"

#include "trainroistore.h"
#include "vxgraphicsroikit.h"
#include "vxgraphicsroipolygon.h"
#include "vxgraphicsroirect.h"

#include <vector>

namespace {

constexpr int kSteps = 200;
constexpr int kShapes = 50;

// Rectangles and eight-point polygons, four to one, as a detection project draws them.
const VXRoiHistory &history()
{
    static VXRoiHistory h = [] {
        VXRoiHistory out;
        for (int s = 0; s < kSteps; ++s) {
            QList<VXGraphicsROIBase *> list;
            for (int i = 0; i < kShapes; ++i) {
                const double x = i * 10 + s, y = i * 7;
                if (i % 5 == 4) {
                    auto *p = new VXGraphicsROIPolygon(nullptr);
                    QVector<QPointF> points;
                    for (int k = 0; k < 8; ++k)
                        points.append(QPointF(x + k * 3, y + (k % 2) * 9));
                    p->setPoints(QPolygonF(points));
                    list.append(p);
                } else {
                    auto *r = new VXGraphicsROIRect(nullptr);
                    r->setPoints(QPolygonF(QVector<QPointF>{{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}}));
                    list.append(r);
                }
            }
            VXRoiSnapshot step;
            step[QStringLiteral("ROI")][QStringLiteral("OBJECT_DETECTION")] = list;
            out.append(step);
        }
        return out;
    }();
    return h;
}

void BM_StoreImageSwitch(benchmark::State &state)
{
    const VXRoiHistory &mine = history();
    TrainRoiStore *store = TrainRoiStore::instance();
    store->clear();
    const QString key = QStringLiteral("/bench/a.png");
    store->writeImageMarks(key, kSteps - 1, &mine);
    for (auto _ : state) {
        store->writeImageMarks(key, kSteps - 1, &mine);
        VXRoiHistory back;
        int index = -1;
        store->readImageMarks(key, index, back);
        benchmark::DoNotOptimize(index);
        VXGraphicsROIKit::releaseHistory(back);
    }
    store->clear();
}

void BM_CloneShapesLoop(benchmark::State &state)
{
    const VXRoiHistory &mine = history();
    std::vector<VXGraphicsROIBase *> stored, back;
    stored.reserve(kSteps * kShapes);
    back.reserve(kSteps * kShapes);
    for (const VXRoiSnapshot &step : mine)
        for (VXGraphicsROIBase *s : step.first().first())
            stored.push_back(VXGraphicsROIKit::cloneROI(s));
    for (auto _ : state) {
        for (VXGraphicsROIBase *s : stored)
            delete s;
        stored.clear();
        for (const VXRoiSnapshot &step : mine)
            for (VXGraphicsROIBase *s : step.first().first())
                stored.push_back(VXGraphicsROIKit::cloneROI(s));
        for (VXGraphicsROIBase *s : stored)
            back.push_back(VXGraphicsROIKit::cloneROI(s));
        for (VXGraphicsROIBase *s : back)
            delete s;
        back.clear();
    }
    for (VXGraphicsROIBase *s : stored)
        delete s;
}

BENCHMARK(BM_StoreImageSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloneShapesLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

void addStoreGoals(std::vector<vxbench::Goal> &goals)
{
    goals.push_back(vxbench::Goal{"BM_StoreImageSwitch", "BM_CloneShapesLoop", vxbench::Time, 1.5, false, 100});
}
