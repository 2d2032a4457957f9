/*
 * Holds the drawn shapes of the images in memory and moves them to and from one graphics file per
 * image. Each image key has a history of steps in m_histories and the number of its current step
 * in m_currentIndexes; the two maps are filled and emptied together. A step maps a kind to nodes
 * and a node to a list of shapes. The store owns the shapes in its histories, so marks are copied
 * on their way in and out, and drop and clear release them. save writes only the current step,
 * while the load methods rebuild shapes by name from the files.
 */
#include "trainroistore.h"

#include "ocrpicdataitemsmanager.h"
#include "trainimageinfo.h"
#include "trainimagelist.h"
#include "trainingfiles.h"
#include "traininglogging.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "vxgraphicsroiarc.h"
#include "vxgraphicsroicircle.h"
#include "vxgraphicsroikit.h"
#include "vxgraphicsroiline.h"
#include "vxgraphicsroilines.h"
#include "vxgraphicsroipline.h"
#include "vxgraphicsroipoint.h"
#include "vxgraphicsroipolygon.h"
#include "vxgraphicsroirect.h"
#include "vxgraphicsroiring.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// Pairs a shape's numeric type code with the name that stands for it in graphics files.
struct ShapeKind
{
    int code;
    const char *name;
};
// A name added here also needs a branch in createShape, or shapes saved under it are skipped when
// the file is loaded.
constexpr ShapeKind kShapes[] = {{1, "circle"}, {2, "rect"},  {4, "ring"},  {5, "polygon"}, {10, "line"},
                                 {11, "lines"}, {12, "pline"}, {20, "point"}, {30, "arc"}};

const QString kFileName = QStringLiteral("fileName");
const QString kRoiTypeArray = QStringLiteral("roiTypeArray");

// The graphics file of an image, or empty when its uuid could not name one file of the folder.
QString graphicsPathOf(const QString &typeDir, const QString &uuid)
{
    if (typeDir.isEmpty() || !TrainImageInfo::isValidUuid(uuid))
        return QString();
    // Folder and uuid are joined as they are, so typeDir has to bring its own trailing separator.
    return typeDir + uuid;
}

} // namespace

TrainRoiStore *TrainRoiStore::instance()
{
    // Created once, thread-safe (a function-local static), never destroyed.
    static TrainRoiStore *const one = new TrainRoiStore;
    return one;
}

// Looks the code up in kShapes: 5 gives "polygon", while a code that is not listed, such as 3,
// gives an empty string, which callers test for.
QString TrainRoiStore::shapeName(int typeCode)
{
    for (const ShapeKind &k : kShapes) {
        if (k.code == typeCode)
            return QLatin1String(k.name);
    }
    return QString();
}

// The inverse of shapeName for loading. The new shape belongs to the caller until it is put into a
// stored step; an unknown name gives null.
VXGraphicsROIBase *TrainRoiStore::createShape(const QString &name)
{
    if (name == QLatin1String("circle"))
        return new VXGraphicsROICircle(nullptr);
    if (name == QLatin1String("rect"))
        return new VXGraphicsROIRect(nullptr);
    if (name == QLatin1String("ring"))
        return new VXGraphicsROIRing(nullptr);
    if (name == QLatin1String("polygon"))
        return new VXGraphicsROIPolygon(nullptr);
    if (name == QLatin1String("line"))
        return new VXGraphicsROILine(nullptr);
    if (name == QLatin1String("lines"))
        return new VXGraphicsROILines(nullptr);
    if (name == QLatin1String("pline"))
        return new VXGraphicsROIPLine(nullptr);
    if (name == QLatin1String("point"))
        return new VXGraphicsROIPoint(nullptr);
    if (name == QLatin1String("arc"))
        return new VXGraphicsROIArc(nullptr);
    return nullptr;
}

QJsonObject TrainRoiStore::graphicsFile(const QString &fileName,
                                        const QMap<QString, QMap<QString, QJsonArray>> &graphics)
{
    QJsonArray kinds;
    // The maps are walked in key order, so the same shapes give the same file whatever order they
    // were added in.
    for (auto kind = graphics.cbegin(); kind != graphics.cend(); ++kind) {
        QJsonArray nodes;
        for (auto node = kind->cbegin(); node != kind->cend(); ++node) {
            QJsonObject n;
            n.insert(QStringLiteral("nodeId"), node.key());
            n.insert(QStringLiteral("graphics"), node.value());
            nodes.append(n);
        }
        QJsonObject k;
        k.insert(QStringLiteral("roiType"), kind.key());
        k.insert(QStringLiteral("nodes"), nodes);
        kinds.append(k);
    }
    QJsonObject root;
    root.insert(kFileName, fileName);
    root.insert(kRoiTypeArray, kinds);
    return root;
}

void TrainRoiStore::drop(const QString &imageKey)
{
    auto it = m_histories.find(imageKey);
    if (it != m_histories.end()) {
        // The step lists hold bare pointers: erasing the entry alone would lose the shapes without
        // deleting them, so they are released first.
        VXGraphicsROIKit::releaseHistory(it.value());
        m_histories.erase(it);
    }
    m_currentIndexes.remove(imageKey);
}

void TrainRoiStore::readImageMarks(const QString &imageKey, int &index, VXRoiHistory &history)
{
    // An index of -1 with the history left as it came tells the caller that nothing is held for
    // this image.
    index = -1;
    const auto it = m_histories.constFind(imageKey);
    // A file with no step at all holds nothing: the kit starts afresh instead of restoring
    // a step that is not there.
    if (it == m_histories.constEnd() || it->isEmpty())
        return;
    index = m_currentIndexes.value(imageKey, 0);
    // The steps are added behind whatever the caller's history already contains. They are clones,
    // so what the caller does to them does not reach the held shapes.
    history += VXGraphicsROIKit::cloneHistory(*it);
}

void TrainRoiStore::writeImageMarks(const QString &imageKey, int index, const VXRoiHistory *history)
{
    // An image written again with shapes of the same kinds in the same places (a switch back
    // and forth, a save) has its held shapes given the new state in place; otherwise the
    // history is copied before the old one goes, whatever the caller handed in.
    const auto held = m_histories.find(imageKey);
    if (history && !history->isEmpty() && held != m_histories.end()
        && VXGraphicsROIKit::assignHistory(*held, *history)) {
        // The index is checked against the held history, which stays in place here, and not
        // against the caller's.
        m_currentIndexes.insert(imageKey, boundIndex(imageKey, index, held->size()));
        return;
    }
    VXRoiHistory copy = history ? VXGraphicsROIKit::cloneHistory(*history) : VXRoiHistory();
    drop(imageKey);
    // An empty history has no step to clamp to, so its index is stored as given. currentStep still
    // finds nothing, since no index lies inside zero steps.
    if (!copy.isEmpty())
        index = boundIndex(imageKey, index, copy.size());
    m_histories.insert(imageKey, copy);
    m_currentIndexes.insert(imageKey, index);
}

// Needs at least one step, because the upper bound is steps - 1. With 3 steps, 5 becomes 2 and -1
// becomes 0, and the correction is logged.
int TrainRoiStore::boundIndex(const QString &imageKey, int index, int steps)
{
    if (index < 0 || index >= steps) {
        qCWarning(lcTraining) << "TrainRoiStore::writeImageMarks index" << index << "outside" << steps
                              << "steps of" << imageKey;
        index = qBound(0, index, steps - 1);
    }
    return index;
}

const TrainRoiSnapshot *TrainRoiStore::currentStep(const QString &imageKey) const
{
    const auto it = m_histories.constFind(imageKey);
    if (it == m_histories.constEnd())
        return nullptr;
    const int index = m_currentIndexes.value(imageKey, -1);
    if (index < 0 || index >= it->size())
        return nullptr;
    // The pointer leads into the store's own history, so it is good only until that entry is
    // written, dropped or cleared.
    return &it->at(index);
}

QJsonArray TrainRoiStore::imageShapesJson(const QString &imageKey) const
{
    QJsonArray out;
    const TrainRoiSnapshot *step = currentStep(imageKey);
    if (!step)
        return out;
    // The label text comes from the label store, looked up by image and shape uuid, not from the
    // text the shape itself carries.
    TrainRoiLabelStore *labels = TrainRoiLabelStore::instance();
    for (const auto &nodes : *step) {
        for (const QList<VXGraphicsROIBase *> &shapes : nodes) {
            for (const VXGraphicsROIBase *shape : shapes) {
                // A shape whose type code has no name still gives an object, holding just its
                // label, so the result has one entry for each shape of the step.
                QJsonObject o = shapeName(shape->typeCode()).isEmpty() ? QJsonObject() : shape->toLabelMeShape();
                o.insert(QStringLiteral("label"), labels->roiLabelText(imageKey, shape->roiUUID()));
                out.append(o);
            }
        }
    }
    return out;
}

// An empty key saves every held image; a key that is not held writes nothing and still returns
// true. One failure does not stop the loop, it only turns the result false.
bool TrainRoiStore::save(const QString &imageKey)
{
    const QString typeDir = TrainProjectInfo::instance()->typeDir();
    if (typeDir.isEmpty()) {
        qCWarning(lcTraining) << "TrainRoiStore::save: the project's type has no folder";
        return false;
    }
    bool allOk = true;
    for (auto it = m_histories.cbegin(); it != m_histories.cend(); ++it) {
        if (!imageKey.isEmpty() && it.key() != imageKey)
            continue;
        const QString path = graphicsPathOf(typeDir, TrainImageList::instance()->uuidOf(it.key()));
        const TrainRoiSnapshot *step = currentStep(it.key());
        if (!step) {
            // Nothing recorded: the file stays as it is.
        } else if (path.isEmpty()) {
            // One image without a file of its own must not keep the others from theirs.
            qCWarning(lcTraining) << "TrainRoiStore::save: no graphics file for" << it.key();
            allOk = false;
        } else if (step->isEmpty()) {
            // Empty means that the step has no kind at all. The old file has to go, or the next
            // load would bring the deleted shapes back.
            if (QFile::exists(path) && !QFile::remove(path)) {
                qCWarning(lcTraining) << "TrainRoiStore::save: could not remove" << path;
                allOk = false;
            }
        } else {
            QMap<QString, QMap<QString, QJsonArray>> graphics;
            for (auto kind = step->cbegin(); kind != step->cend(); ++kind) {
                for (auto node = kind->cbegin(); node != kind->cend(); ++node) {
                    // The lookup creates the list, so a node without shapes is still written, with
                    // an empty graphics array.
                    QJsonArray &list = graphics[kind.key()][node.key()];
                    for (const VXGraphicsROIBase *shape : *node) {
                        QJsonObject g;
                        const QString name = shapeName(shape->typeCode());
                        g.insert(QStringLiteral("shape"), name);
                        if (!name.isEmpty())
                            g.insert(QStringLiteral("object"), shape->toJson());
                        list.append(g);
                    }
                }
            }
            // The file is named by uuid but carries the image key inside; loadImageFile depends on
            // that key to file the shapes under the right image.
            if (!TrainingFiles::writeJson(path, QJsonDocument(graphicsFile(it.key(), graphics)))) {
                qCWarning(lcTraining) << "TrainRoiStore::save: could not write" << path << "for" << it.key();
                allOk = false;
            }
        }
        // Keys are unique, so once the named image is handled no later entry can match.
        if (!imageKey.isEmpty())
            break;
    }
    return allOk;
}

bool TrainRoiStore::loadImageFile(const QString &fileName)
{
    const QString typeDir = TrainProjectInfo::instance()->typeDir();
    // Only a bare file name is accepted, since a separator would make the joined path point
    // outside the folder itself.
    if (typeDir.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')))
        return false;
    QString text;
    if (!TrainingFiles::readText(typeDir + fileName, &text))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    // Both keys are checked before any shape is created, so a file refused here leaves the images
    // already held as they are.
    if (!root.value(kFileName).isString() || !root.value(kRoiTypeArray).isArray())
        return false;

    VXRoiHistory history;
    for (const QJsonValue &kindValue : root.value(kRoiTypeArray).toArray()) {
        const QJsonObject kind = kindValue.toObject();
        TrainRoiSnapshot step;
        // nodes and shapes are references into step, so what is appended below lands in it
        // directly. Two nodes with the same id in one kind share a list, and their shapes are
        // joined.
        QMap<QString, QList<VXGraphicsROIBase *>> &nodes = step[kind.value(QStringLiteral("roiType")).toString()];
        for (const QJsonValue &nodeValue : kind.value(QStringLiteral("nodes")).toArray()) {
            const QJsonObject node = nodeValue.toObject();
            QList<VXGraphicsROIBase *> &shapes = nodes[node.value(QStringLiteral("nodeId")).toString()];
            for (const QJsonValue &g : node.value(QStringLiteral("graphics")).toArray()) {
                const QJsonObject element = g.toObject();
                VXGraphicsROIBase *shape = createShape(element.value(QStringLiteral("shape")).toString());
                // An unknown shape name costs only that element; the rest of the file is still
                // loaded.
                if (!shape)
                    continue;
                if (!shape->fromJson(element.value(QStringLiteral("object")).toObject())) {
                    qCDebug(lcTraining) << "TrainRoiStore::loadImageFile: unreadable" << shape->typeName()
                                        << "in" << fileName;
                    // The shape is in no step yet, so nothing else would free it.
                    delete shape;
                    continue;
                }
                shapes.append(shape);
            }
        }
        history.append(step);
    }
    const QString key = root.value(kFileName).toString();
    // Shapes held earlier under this key are released first. The insert below would only replace
    // the pointers to them.
    drop(key);
    m_histories.insert(key, history);
    m_currentIndexes.insert(key, 0);
    return true;
}

bool TrainRoiStore::loadAllImageFiles()
{
    // Cleared before the folder is looked at, so a project without a folder ends up with an empty
    // store rather than the previous project's shapes.
    clear();
    const QString typeDir = TrainProjectInfo::instance()->typeDir();
    if (typeDir.isEmpty())
        return true;
    const QStringList names = QDir(typeDir).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &name : names) {
        // Graphics files are named by a uuid in braces; other files in the folder are passed over.
        // The result of each load is not used, so one unreadable file does not keep the others
        // out.
        if (name.startsWith(QLatin1Char('{')) && name.endsWith(QLatin1Char('}')))
            loadImageFile(name);
    }
    return true;
}

void TrainRoiStore::removeImage(const QString &imageKey)
{
    const QString uuid = TrainImageList::instance()->uuidOf(imageKey);
    // An image that is not held is left alone, its file included.
    if (!m_histories.contains(imageKey))
        return;
    drop(imageKey);
    const QString path = graphicsPathOf(TrainProjectInfo::instance()->typeDir(), uuid);
    // The shapes are gone from memory by now; a file that cannot be removed is only logged.
    if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
        qCWarning(lcTraining) << "TrainRoiStore::removeImage: could not remove" << path;
}

// Does for all images what drop does for one, again releasing the shapes before the entries that
// point to them disappear.
void TrainRoiStore::clear()
{
    for (VXRoiHistory &h : m_histories)
        VXGraphicsROIKit::releaseHistory(h);
    m_histories.clear();
    m_currentIndexes.clear();
}

// Replaces the whole contents of the store with the OCR pictures. Each picture gets one step with
// one node, named after the training type, and is filed under its uuid.
bool TrainRoiStore::addOcrItemMarks()
{
    clear();
    const QString node = TrainProjectInfo::instance()->trainType();
    const QVector<OCRPicDataItem> items = OCRPicDataItemsManager::instance()->items();
    for (const OCRPicDataItem &item : items) {
        QList<VXGraphicsROIBase *> shapes;
        for (const OCRPicShape &region : item.shapes()) {
            const QPolygonF points(region.points.toVector());
            VXGraphicsROIBase *shape = nullptr;
            if (region.shapeType == QLatin1String("polygon")) {
                auto *polygon = new VXGraphicsROIPolygon(nullptr);
                polygon->setPoints(points);
                shape = polygon;
            } else if (region.shapeType == QLatin1String("rect")) {
                auto *rect = new VXGraphicsROIRect(nullptr);
                rect->setPoints(points);
                shape = rect;
            } else {
                // Other shape types are skipped. A picture with none that fit still gets its step,
                // with an empty list.
                continue;
            }
            shape->setROIText(region.label);
            shape->setColorName(QStringLiteral("#FFFF00"));
            shapes.append(shape);
        }
        TrainRoiSnapshot step;
        step[QStringLiteral("ROI")][node] = shapes;
        // A later picture with the same uuid replaces the earlier one.
        drop(item.uuid());
        // The history takes the pointers over as they are, without cloning, so from here on the
        // store owns these shapes.
        m_histories.insert(item.uuid(), VXRoiHistory{step});
        m_currentIndexes.insert(item.uuid(), 0);
    }
    return true;
}
