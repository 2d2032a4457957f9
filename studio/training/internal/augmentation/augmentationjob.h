#pragma once
#include "studio_training_global.h"

#include "augment/augment.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// One augmentation run, with everything it needs copied in before it starts, so the worker
// thread shares nothing with the dialog: the chosen images, the parameter file, the
// project's training type and the library's path.
class STUDIO_TRAINING_TEST_EXPORT AugmentationJob
{
public:
    // Failures of the run itself; the library's own codes are negative too (augment.h).
    enum Code {
        Ok = 0,
        NoParameterFile = -100,
        NoResultFolder = -101,
        ResultFolderNotMade = -102,
        LibraryMissing = -103,
        UnknownTrainType = -104,
        WorkerNotStarted = -105,
    };

    struct Result
    {
        int code = Ok;
        QString detail; // what the user is told after the code: a path or the loader's error
        bool ok() const { return code == Ok; }
    };

    // The record and the UTF-8 text its outputRoot points into.
    struct Config
    {
        AugConfig record {};
        QByteArray outputRoot;
    };

    QStringList images;
    QString parameterFile;
    QString trainType;
    QString libraryPath;

    // 0 for image classification, 1 for both detection types, -1 for any other type.
    static int taskKind(const QString &trainType);
    // The record from the parameter object: "path", the six flags and their four-part values.
    static Config config(const QJsonObject &parameters, const QString &trainType);

    // The first copy number no earlier run has used in the result folder's six sub-folders,
    // so a new run adds copies instead of overwriting earlier ones.
    static int32_t firstFreeCopyNumber(const QString &outputDir);

    // Runs on the worker thread: reads the parameter file, makes the result folder, loads the
    // library and calls it over the images.
    Result run() const;
    // Runs a copy of the job on a thread of its own while the calling (GUI) thread goes on
    // processing events, polling every 10 ms; returns once the worker has ended.
    Result runOnWorkerThread() const;

    // Test seam: runs on the worker thread just before the library is called.
    static void setBeforeCallHook(const std::function<void()> &hook);
};
