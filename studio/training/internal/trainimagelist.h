#pragma once
#include "studio_training_global.h"

#include "imagepathindex.h"
#include "trainimageinfo.h"

#include <QHash>
#include <QList>
#include <QVector>
#include <QSet>
#include <QStringList>

// The project's images in the order they were added, and the tree's selection. Paths are
// not unique: every lookup by path finds the first record with it (through an index).
class STUDIO_TRAINING_TEST_EXPORT TrainImageList
{
public:
    static TrainImageList *instance();

    bool load();
    bool save() const;
    void clear();
    void clearSelected();

    int count() const { return m_images.size(); }
    void addImage(const TrainImageInfo &info);
    TrainImageInfo imageAt(int index) const { return m_images.at(index); }
    void removeImage(const QString &path);
    void addSelected(const QString &path);
    void removeSelected(const QString &path);
    void syncSelectedFlags();
    void setSelectedInFolder(const QString &folder, bool selected);
    int selectedCountInFolder(const QString &folder) const;

    bool isSelected(const QString &path) const;
    bool isChecked(const QString &path) const;
    // References into the list (or to an empty text): valid until the list changes.
    const QString &labelOf(const QString &path) const;
    const QString &uuidOf(const QString &path) const;
    void setLabel(const QString &path, const QString &label);
    void setLabelOfSelected(const QString &label);
    void setMarked(const QString &path, bool marked);

    int annotatedCount() const;
    QStringList annotatedImagePaths() const;
    QStringList dataEnhanceImagePaths() const;
    QStringList trainImagePaths() const;

    static QList<TrainImageInfo> readList(const QString &path, bool *opened = nullptr);

private:
    TrainImageList() = default;
    int indexOf(const QString &path) const;
    bool isAnnotated(const TrainImageInfo &info) const;
    void rebuildIndex();

    QVector<TrainImageInfo> m_images; // contiguous: lookups touch one record each
    QList<TrainImageInfo> m_selected;
    ImagePathIndex m_first; // path -> index of its first record
};
