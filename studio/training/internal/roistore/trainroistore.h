#pragma once
#include "studio_training_global.h"

#include "vxannotationstore.h"
#include "vxroisnapshot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class VXGraphicsROIBase;

// One step of an image's shape history: roiType, then node id, then the shapes in order.
using TrainRoiSnapshot = VXRoiSnapshot;

// The annotation shapes of every image of the open project: each image's whole undo history
// and its current step, so undo survives switching images, and its ROI graphics file in the
// type folder (the current step only, named by the image's uuid). The store owns every shape
// it holds and hands out copies only. GUI thread, except loadAllImageFiles on the project-open
// worker while the GUI thread waits for it.
class STUDIO_TRAINING_TEST_EXPORT TrainRoiStore : public VXAnnotationStore
{
public:
    static TrainRoiStore *instance();

    // index -1 and history untouched when the image is not held or its history is empty;
    // otherwise the stored index and copies of every step appended to history.
    void readImageMarks(const QString &imageKey, int &index, VXRoiHistory &history) override;
    // Replaces the image's history with copies of *history (null counts as empty).
    void writeImageMarks(const QString &imageKey, int index, const VXRoiHistory *history) override;

    // The current step as LabelMe shapes, each labelled from the ROI label store.
    QJsonArray imageShapesJson(const QString &imageKey) const;
    // Writes the graphics file of that image, or of every held image for an empty key. An
    // image whose file cannot be written is logged and skipped; false when any was.
    bool save(const QString &imageKey = QString());
    // Reads one graphics file of the type folder (a uuid name) into the store.
    bool loadImageFile(const QString &fileName);
    // Clears the store and reads every brace-named file of the type folder; always true.
    bool loadAllImageFiles();
    // Drops a held image and deletes its graphics file; call while its image record exists.
    void removeImage(const QString &imageKey);
    void clear();
    // Replaces the content with the regions of the OCR pictures, keyed by picture uuid: one
    // step each, under "ROI" and the project's train type; always true.
    bool addOcrItemMarks();

    bool contains(const QString &imageKey) const { return m_histories.contains(imageKey); }
    int currentIndex(const QString &imageKey) const { return m_currentIndexes.value(imageKey, -1); }
    int historySize(const QString &imageKey) const { return m_histories.value(imageKey).size(); }
    QStringList imageKeys() const { return m_histories.keys(); }

    // The file's shape names by type code; empty for a code without one.
    static QString shapeName(int typeCode);
    // A new parentless shape of that file name, null for a name without a class.
    static VXGraphicsROIBase *createShape(const QString &name);
    // The root object of a graphics file: per roiType, per node id, its "graphics" array.
    static QJsonObject graphicsFile(const QString &fileName,
                                    const QMap<QString, QMap<QString, QJsonArray>> &graphics);

private:
    TrainRoiStore() = default;
    void drop(const QString &imageKey);
    // index, or the nearest step when it names none (logged).
    static int boundIndex(const QString &imageKey, int index, int steps);
    // The step the current index names, or null when there is none.
    const TrainRoiSnapshot *currentStep(const QString &imageKey) const;

    QMap<QString, VXRoiHistory> m_histories;
    QMap<QString, int> m_currentIndexes;
};
