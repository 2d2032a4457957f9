// LabelMe files beside added images, as any tool may have written them: the bytes are the
// image's ".json", imported into a detection project and into a classification project. No
// crash; the import takes the file exactly when it holds a rectangle or polygon (detection) or
// an "imageLabel" (classification); both written files load, with one shape and one label per
// converted shape.
#include "fuzzproject.h"
#include "importimageannotation.h"
#include "trainlabelcolorlist.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "vxgraphicsroikit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

#include "../jsonleakoptions.h"

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// What the import should take, worked out from the parsed file.
int convertible(const QJsonObject &doc)
{
    int n = 0;
    for (const QJsonValue &v : doc.value(QStringLiteral("shapes")).toArray()) {
        const QString type = v.toObject().value(QStringLiteral("shape_type")).toString();
        if (v.toObject().contains(QStringLiteral("shape_type"))
            && (type == QLatin1String("rectangle") || type == QLatin1String("polygon")))
            ++n;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzproject::Project &p = fuzzproject::project();
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    {
        QFile f(annotationFileOf(p.image));
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QJsonParseError err;
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &err);
    const bool isObject = err.error == QJsonParseError::NoError && parsed.isObject();
    const QJsonObject doc = parsed.object();

    TrainProjectInfo *info = TrainProjectInfo::instance();
    info->setTrainType(QStringLiteral("OBJECT_DETECTION"));
    TrainLabelColorList::instance()->clear();
    const QString graphics = info->typeDir() + p.uuid;
    const QString labels = info->imageRoiLabelDir() + p.uuid;
    QFile::remove(graphics);
    QFile::remove(labels);
    const int expected = isObject ? convertible(doc) : 0;
    check(importImageAnnotation(p.image, p.uuid) == (expected > 0));
    check(QFile::exists(graphics) == (expected > 0));
    if (expected > 0) {
        TrainRoiStore *store = TrainRoiStore::instance();
        store->clear();
        check(store->loadImageFile(p.uuid));
        VXRoiHistory history;
        int index = -1;
        store->readImageMarks(p.image, index, history);
        check(index == 0 && history.size() == 1);
        int shapes = 0;
        for (const auto &nodes : history.at(0))
            for (const auto &list : nodes)
                shapes += list.size();
        check(shapes == expected);
        VXGraphicsROIKit::releaseHistory(history);
        store->clear();
        TrainRoiLabelStore *labelStore = TrainRoiLabelStore::instance();
        labelStore->clear();
        check(labelStore->loadImageFile(p.uuid));
        TrainRoiLabelStore::History labelHistory;
        check(labelStore->imageLabels(p.image, &labelHistory) == 0);
        check(labelHistory.value(0).size() == expected);
        labelStore->clear();
        // A second import of the same image takes nothing.
        check(!importImageAnnotation(p.image, p.uuid));
        QFile::remove(graphics);
        QFile::remove(labels);
    }

    info->setTrainType(QStringLiteral("IMAGE_CLASSIFICATION"));
    const bool hasLabel = isObject && doc.contains(QStringLiteral("imageLabel"));
    check(importImageAnnotation(p.image, p.uuid) == hasLabel);
    if (hasLabel)
        check(TrainImageList::instance()->labelOf(p.image) == doc.value(QStringLiteral("imageLabel")).toString());
    TrainImageList::instance()->setLabel(p.image, QString());
    return 0;
}
