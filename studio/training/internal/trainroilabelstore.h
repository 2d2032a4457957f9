#pragma once
#include "studio_training_global.h"

#include "roilabelinfo.h"

#include <QList>
#include <QMap>
#include <QStringList>

// The ROI labels of every image as an edit history (snapshots and the current position);
// only the current snapshot reaches the image's label file. Also the label history file.
class STUDIO_TRAINING_TEST_EXPORT TrainRoiLabelStore
{
public:
    using Snapshot = QList<RoiLabelInfo>;
    using History = QList<Snapshot>;

    static TrainRoiLabelStore *instance();

    void clear();
    // -1 and history untouched when the image has none.
    int imageLabels(const QString &imagePath, History *history) const;
    void setImageLabels(const QString &imagePath, int position, const History &history);
    QString roiLabelText(const QString &imagePath, const QString &roiUuid) const;

    bool loadImageFile(const QString &fileName);
    bool loadAll();
    // Empty path: every image. Goes on past a failing image; false when any failed.
    bool saveImage(const QString &imagePath = QString());
    void removeImage(const QString &imagePath);

    QStringList readLabelHistory() const;
    bool writeLabelHistory(const QStringList &labels) const;

private:
    TrainRoiLabelStore() = default;
    QMap<QString, History> m_history;
    QMap<QString, int> m_position;
};
