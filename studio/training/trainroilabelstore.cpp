/*
 * Keeps the ROI labels of each image as a history of snapshots plus a position that marks the
 * current one. Both maps use the image path as key and are changed together by setImageLabels(),
 * loadImageFile(), removeImage() and clear(). On disk each image has one JSON file, named by the
 * uuid that TrainImageList gives it, and it holds just the current snapshot. A separate text file
 * in the same folder keeps the list of labels used before.
 */
#include "trainroilabelstore.h"

#include "trainimageinfo.h"
#include "trainimagelist.h"
#include "trainingfiles.h"
#include "traininglogging.h"
#include "trainprojectinfo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Joins and splits the labels of the "hislabel" file, so a label has to be free of this character
// to come back whole.
const QChar kHistorySep(0x60);

// The label file of an image, or empty when its uuid could name a file elsewhere.
QString labelFileOf(const QString &dir, const QString &uuid)
{
    if (dir.isEmpty() || !TrainImageInfo::isValidUuid(uuid))
        return QString();
    return dir + uuid;
}
} // namespace

TrainRoiLabelStore *TrainRoiLabelStore::instance()
{
    // Created once, thread-safe (a function-local static), never destroyed.
    static TrainRoiLabelStore *const one = new TrainRoiLabelStore;
    return one;
}

void TrainRoiLabelStore::clear()
{
    m_history.clear();
    m_position.clear();
}

int TrainRoiLabelStore::imageLabels(const QString &imagePath, History *history) const
{
    // Returns -1 for an image without history and leaves *history untouched, so callers must test
    // the result before using it. Otherwise the result is the position within the history.
    const auto it = m_history.constFind(imagePath);
    if (it == m_history.constEnd())
        return -1;
    *history = it.value();
    return m_position.value(imagePath, 0);
}

void TrainRoiLabelStore::setImageLabels(const QString &imagePath, int position, const History &history)
{
    if (imagePath.isEmpty())
        return;
    // The position is stored unchecked; roiLabelText() and saveImage() test it against the history
    // size before they index with it.
    m_history.insert(imagePath, history);
    m_position.insert(imagePath, position);
}

QString TrainRoiLabelStore::roiLabelText(const QString &imagePath, const QString &roiUuid) const
{
    const auto it = m_history.constFind(imagePath);
    if (it == m_history.constEnd() || it.value().isEmpty())
        return QString();
    // The lookup covers the current snapshot alone: with three snapshots and position 1, labels in
    // snapshots 0 and 2 are not considered.
    const int pos = m_position.value(imagePath, 0);
    if (pos < 0 || pos >= it.value().size())
        return QString();
    for (const RoiLabelInfo &info : it.value().at(pos)) {
        if (info.uuid == roiUuid)
            return info.label;
    }
    // An empty result can mean an unknown ROI as well as a ROI whose label is empty.
    return QString();
}

bool TrainRoiLabelStore::loadImageFile(const QString &fileName)
{
    const QString dir = TrainProjectInfo::instance()->imageRoiLabelDir();
    // A name with a slash is refused, since it is appended to the folder and could lead out of it.
    if (dir.isEmpty() || fileName.contains(QLatin1Char('/')))
        return false;
    QString text;
    if (!TrainingFiles::readText(dir + fileName, &text))
        return false;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // Both keys are required: "image" supplies the map key, because the file name holds a uuid and
    // not the path.
    if (!o.contains(QStringLiteral("image")) || !o.contains(QStringLiteral("info")))
        return false;
    Snapshot snapshot;
    for (const QJsonValue &v : o.value(QStringLiteral("info")).toArray()) {
        RoiLabelInfo info;
        info.fromJson(v.toObject());
        snapshot.append(info);
    }
    const QString image = o.value(QStringLiteral("image")).toString();
    // The loaded snapshot becomes the whole history, at position 0, and replaces whatever the
    // image had in memory. Earlier snapshots do not survive a save and a load.
    m_history.insert(image, History{snapshot});
    m_position.insert(image, 0);
    return true;
}

bool TrainRoiLabelStore::loadAll()
{
    const QString dir = TrainProjectInfo::instance()->imageRoiLabelDir();
    // No folder for this training type means there is nothing to load, which counts as success.
    if (dir.isEmpty())
        return true;
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Unsorted);
    for (const QString &name : names) {
        // Label files are named by a uuid in braces; the test passes over other files here, such
        // as "hislabel". A file that cannot be loaded is skipped and the rest still load.
        if (name.startsWith(QLatin1Char('{')) && name.endsWith(QLatin1Char('}')))
            loadImageFile(name);
    }
    return true;
}

bool TrainRoiLabelStore::saveImage(const QString &imagePath)
{
    const QString dir = TrainProjectInfo::instance()->imageRoiLabelDir();
    if (dir.isEmpty())
        return false;
    // An empty imagePath saves all images. One failure does not stop the loop, so the others are
    // still written and the result reports whether all of them succeeded.
    bool allOk = true;
    const QMap<QString, History> copy = m_history;
    for (auto it = copy.constBegin(); it != copy.constEnd(); ++it) {
        if (!imagePath.isEmpty() && it.key() != imagePath)
            continue;
        const QString file = labelFileOf(dir, TrainImageList::instance()->uuidOf(it.key()));
        // An image without a recorded position counts as being at its first snapshot, and that is
        // recorded too.
        if (!m_position.contains(it.key()))
            m_position.insert(it.key(), 0);
        const int pos = m_position.value(it.key());
        if (file.isEmpty()) {
            qCWarning(lcTraining) << "no label file for" << it.key();
            allOk = false;
        } else if (!it.value().isEmpty() && pos >= 0 && pos < it.value().size()) {
            // Only the current snapshot goes to disk: with three snapshots and position 1, the
            // file receives snapshot 1. An empty history or a position outside it writes nothing
            // and is not a failure.
            const Snapshot &snap = it.value().at(pos);
            // No labels means no file. Leaving the old one would bring the deleted labels back at
            // the next loadAll().
            if (snap.isEmpty()) {
                if (QFile::exists(file) && !QFile::remove(file))
                    allOk = false;
            } else {
                QJsonArray info;
                for (const RoiLabelInfo &r : snap)
                    info.append(r.toJson());
                QJsonObject o;
                // The path is written along with the labels because loadImageFile() needs it to
                // find the map key again.
                o.insert(QStringLiteral("image"), it.key());
                o.insert(QStringLiteral("info"), info);
                if (!TrainingFiles::writeJson(file, QJsonDocument(o))) {
                    qCWarning(lcTraining) << "could not write" << file;
                    allOk = false;
                }
            }
        }
        if (!imagePath.isEmpty())
            break;
    }
    return allOk;
}

void TrainRoiLabelStore::removeImage(const QString &imagePath)
{
    // The file name comes from TrainImageList, so call this while the image is still listed there.
    const QString uuid = TrainImageList::instance()->uuidOf(imagePath);
    m_history.remove(imagePath);
    m_position.remove(imagePath);
    const QString file = labelFileOf(TrainProjectInfo::instance()->imageRoiLabelDir(), uuid);
    if (!file.isEmpty() && QFile::exists(file))
        QFile::remove(file);
}

QStringList TrainRoiLabelStore::readLabelHistory() const
{
    const QString dir = TrainProjectInfo::instance()->imageRoiLabelDir();
    QString text;
    // A missing or unreadable file is treated as an empty history.
    if (dir.isEmpty() || !TrainingFiles::readText(dir + QStringLiteral("hislabel"), &text))
        return QStringList();
    return text.split(kHistorySep);
}

bool TrainRoiLabelStore::writeLabelHistory(const QStringList &labels) const
{
    const QString dir = TrainProjectInfo::instance()->imageRoiLabelDir();
    if (dir.isEmpty())
        return false;
    // Labels are written in the order given, and readLabelHistory() returns them in that order.
    return TrainingFiles::writeText(dir + QStringLiteral("hislabel"), labels.join(kHistorySep));
}
