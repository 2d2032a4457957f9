/*
 * Keeps the project's images in order in m_images, with m_first giving the index of a path's first
 * record and m_selected holding copies of the selected records. Lookups by path go through
 * m_first, so code that adds, removes or moves records has to keep it in step. load and save carry
 * the records between memory and the JSON list whose path TrainProjectInfo supplies. The training
 * set is built from the annotated images plus those of a second list, which is read from disk on
 * each call.
 */
#include "trainimagelist.h"

#include "trainingfiles.h"
#include "traininglogging.h"
#include "trainprojectinfo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

TrainImageList *TrainImageList::instance()
{
    // Created once, thread-safe (a function-local static), never destroyed.
    static TrainImageList *const one = new TrainImageList;
    return one;
}

// The flag behind opened tells only whether the file could be read: text that is no JSON array
// gives an empty list with opened true.
QList<TrainImageInfo> TrainImageList::readList(const QString &path, bool *opened)
{
    QList<TrainImageInfo> out;
    QString text;
    const bool ok = TrainingFiles::readText(path, &text);
    if (opened)
        *opened = ok;
    if (!ok)
        return out;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &v : array) {
        if (!v.isObject())
            continue;
        TrainImageInfo info;
        // The result is not tested: an entry with a missing key still goes into the list, with an
        // empty path and the fresh uuid from its constructor.
        info.fromJson(v.toObject());
        out.append(info);
    }
    return out;
}

bool TrainImageList::load()
{
    const QString path = TrainProjectInfo::instance()->imageListPath();
    // An empty file is a valid list without records, so a project that has no list yet starts with
    // one.
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return true;
    }
    bool opened = false;
    const QList<TrainImageInfo> read = readList(path, &opened);
    if (!opened)
        return false;
    for (const TrainImageInfo &info : read)
        addImage(info);
    return true;
}

bool TrainImageList::save() const
{
    QJsonArray array;
    for (const TrainImageInfo &info : m_images)
        array.append(info.toJson());
    return TrainingFiles::writeJson(TrainProjectInfo::instance()->imageListPath(), QJsonDocument(array));
}

void TrainImageList::clear()
{
    m_images.clear();
    m_selected.clear();
    m_first.clear();
}

void TrainImageList::clearSelected()
{
    m_selected.clear();
}

void TrainImageList::rebuildIndex()
{
    // Going upwards with insertIfAbsent makes the lowest index win when a path occurs twice.
    m_first.clear();
    m_first.reserve(m_images.size());
    for (int i = 0; i < m_images.size(); ++i)
        m_first.insertIfAbsent(m_images.at(i).imageFilePathName, i);
}

int TrainImageList::indexOf(const QString &path) const
{
    return m_first.value(path);
}

void TrainImageList::addImage(const TrainImageInfo &info)
{
    m_images.append(info);
    // A path already in the index keeps its earlier record; the new duplicate is stored but
    // lookups by path do not reach it.
    m_first.insertIfAbsent(info.imageFilePathName, m_images.size() - 1);
}

void TrainImageList::removeImage(const QString &path)
{
    const int i = indexOf(path);
    if (i < 0)
        return;
    m_images.removeAt(i);
    // Only the records after i moved up by one, and the path's next record (if any) is now
    // its first: removing from the end, as the image tree does, costs nothing per image.
    m_first.remove(path);
    // With A, B, A, removing A leaves B, A and only B:1 in the index. At k = 0, B's 1 equals k + 1
    // and becomes 0; at k = 1, A is absent and gets 1. An entry that matches neither case belongs
    // to an earlier duplicate and stays.
    for (int k = i; k < m_images.size(); ++k) {
        const QString &p = m_images.at(k).imageFilePathName;
        int *first = m_first.find(p);
        if (!first)
            m_first.insertIfAbsent(p, k);
        else if (*first == k + 1)
            *first = k;
    }
}

void TrainImageList::addSelected(const QString &path)
{
    const int i = indexOf(path);
    // This stores a copy, so later changes to the record in m_images do not show in m_selected.
    // Adding a path twice gives two entries, of which removeSelected takes out one per call.
    if (i >= 0)
        m_selected.append(m_images.at(i));
}

void TrainImageList::removeSelected(const QString &path)
{
    for (int i = 0; i < m_selected.size(); ++i) {
        if (m_selected.at(i).imageFilePathName == path) {
            m_selected.removeAt(i);
            return;
        }
    }
}

// Makes bIsSelected follow m_selected in both directions: records not in it are cleared too,
// including those that setSelectedInFolder had set. The set of paths avoids searching m_selected
// once per image.
void TrainImageList::syncSelectedFlags()
{
    QSet<QString> selected;
    for (const TrainImageInfo &info : m_selected)
        selected.insert(info.imageFilePathName);
    for (TrainImageInfo &info : m_images)
        info.bIsSelected = selected.contains(info.imageFilePathName);
}

void TrainImageList::setSelectedInFolder(const QString &folder, bool selected)
{
    for (TrainImageInfo &info : m_images) {
        // The folder must match exactly, so images in its subfolders are not touched. m_selected
        // stays as it is.
        if (info.imageFilePath == folder)
            info.bIsSelected = selected;
    }
}

int TrainImageList::selectedCountInFolder(const QString &folder) const
{
    int n = 0;
    for (const TrainImageInfo &info : m_images) {
        if (info.imageFilePath == folder && info.bIsSelected) {
            qCDebug(lcTraining) << "selected" << info.imageFilePathName;
            ++n;
        }
    }
    return n;
}

bool TrainImageList::isSelected(const QString &path) const
{
    const int i = indexOf(path);
    return i >= 0 && m_images.at(i).bIsSelected;
}

bool TrainImageList::isChecked(const QString &path) const
{
    const int i = indexOf(path);
    return i >= 0 && m_images.at(i).bIsChecked;
}

// labelOf and uuidOf return references, so their fallback has to outlive the call; a local string
// would dangle.
static const QString kNone;

// The reference points into m_images; copy the text before adding or removing records.
const QString &TrainImageList::labelOf(const QString &path) const
{
    const int i = indexOf(path);
    return i >= 0 ? m_images.at(i).imageLabel : kNone;
}

const QString &TrainImageList::uuidOf(const QString &path) const
{
    const int i = indexOf(path);
    return i >= 0 ? m_images.at(i).uuid : kNone;
}

void TrainImageList::setLabel(const QString &path, const QString &label)
{
    const int i = indexOf(path);
    if (i < 0)
        return;
    m_images[i].imageLabel = label;
    // Clearing the label also unchecks the image. Only the path's first record changes here,
    // whereas setLabelOfSelected changes every record with a selected path.
    m_images[i].bIsChecked = !label.isEmpty();
}

void TrainImageList::setLabelOfSelected(const QString &label)
{
    QSet<QString> selected;
    for (const TrainImageInfo &info : m_selected)
        selected.insert(info.imageFilePathName);
    // The change goes to m_images only; the copies in m_selected keep their old label.
    for (TrainImageInfo &info : m_images) {
        if (selected.contains(info.imageFilePathName)) {
            info.imageLabel = label;
            info.bIsChecked = !label.isEmpty();
        }
    }
}

void TrainImageList::setMarked(const QString &path, bool marked)
{
    const int i = indexOf(path);
    if (i < 0)
        return;
    m_images[i].bIsMarked = marked;
    m_images[i].bIsChecked = marked;
}

// What counts as annotated depends on the project's type: a label for classification, a mark for
// the two detection types. Under any other type no image counts, so annotatedCount gives 0.
bool TrainImageList::isAnnotated(const TrainImageInfo &info) const
{
    const QString type = TrainProjectInfo::instance()->trainType();
    if (type == QLatin1String("IMAGE_CLASSIFICATION"))
        return !info.imageLabel.isEmpty();
    if (type == QLatin1String("OBJECT_DETECTION") || type == QLatin1String("ROTATED_OBJ_DETECTION"))
        return info.bIsMarked;
    return false;
}

int TrainImageList::annotatedCount() const
{
    int n = 0;
    for (const TrainImageInfo &info : m_images)
        n += isAnnotated(info) ? 1 : 0;
    return n;
}

QStringList TrainImageList::annotatedImagePaths() const
{
    QStringList out;
    for (const TrainImageInfo &info : m_images) {
        if (isAnnotated(info))
            out << info.imageFilePathName;
    }
    return out;
}

QStringList TrainImageList::dataEnhanceImagePaths() const
{
    QStringList out;
    const QString path = TrainProjectInfo::instance()->dataEnhanceImageListPath();
    if (path.isEmpty())
        return out;
    // A list that cannot be read adds no paths and raises no error here.
    for (const TrainImageInfo &info : readList(path))
        out << info.imageFilePathName;
    return out;
}

QStringList TrainImageList::trainImagePaths() const
{
    // A result record without a path names no file; packing it would fail the whole run.
    QStringList paths = annotatedImagePaths() + dataEnhanceImagePaths();
    paths.removeAll(QString());
    return paths;
}
