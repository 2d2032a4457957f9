// ROI graphics files of a project folder, as any tool or an older studio may have left them:
// the bytes are the image's file, read by the shape store. No crash; every step handed out is
// inside the history; the LabelMe shapes hold one object per shape and only finite numbers;
// and what was read saves and reads back with the same shapes in the same states.
#include "fuzzproject.h"
#include "trainprojectinfo.h"
#include "trainroistore.h"
#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdint>

#include "../jsonleakoptions.h"

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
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

QJsonArray states(const TrainRoiSnapshot &step)
{
    QJsonArray out;
    for (const auto &nodes : step)
        for (const auto &list : nodes)
            for (const VXGraphicsROIBase *shape : list)
                out.append(shape->toJson());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzproject::Project &p = fuzzproject::project();
    TrainRoiStore *store = TrainRoiStore::instance();
    store->clear();
    const QString typeDir = TrainProjectInfo::instance()->typeDir();
    const QString name = QStringLiteral("{00000000-0000-0000-0000-00000000f022}");
    {
        QFile f(typeDir + name);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (!store->loadImageFile(name))
        return 0;
    check(store->imageKeys().size() == 1);
    const QString key = store->imageKeys().first();

    VXRoiHistory history;
    int index = -2;
    store->readImageMarks(key, index, history);
    check(index >= -1 && index < history.size() && history.size() == store->historySize(key));
    check((index == -1) == history.isEmpty());
    if (index < 0)
        return 0;
    const QJsonArray before = states(history.at(index));
    const QJsonArray shapes = store->imageShapesJson(key);
    check(shapes.size() == before.size());
    finiteNumbers(shapes);

    // Saved under the project's image and read back: the current step only, unchanged.
    store->writeImageMarks(p.image, index, &history);
    const bool kinds = !history.at(index).isEmpty();
    VXGraphicsROIKit::releaseHistory(history);
    check(store->save(p.image));
    store->clear();
    check(store->loadImageFile(p.uuid) == kinds);
    if (kinds) {
        store->readImageMarks(p.image, index, history);
        check(index == 0 && history.size() == 1);
        check(states(history.at(0)) == before);
        VXGraphicsROIKit::releaseHistory(history);
    }
    QFile::remove(typeDir + p.uuid);
    store->clear();
    return 0;
}
