/*
 * Runs the augmentation library over a list of images, with settings read from a JSON parameter
 * file, and gives the outcome as a code with an optional detail. run() does the work in order:
 * read the file, check the settings, make the result folder, load the library, call it.
 * runOnWorkerThread() runs a copy of the job on another thread and keeps the caller's events going
 * until the result is there. The library gets raw pointers, so the buffers behind them have to
 * live until its call returns.
 */
#include "augmentationjob.h"

#include "augmentlibrary.h"
#include "traininglogging.h"
#include "trainingfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSharedPointer>
#include <QThread>

#include <limits>
#include <vector>

namespace {

// Handed out by reference for both reading and setting; hold hookMutex() while using it.
std::function<void()> &beforeCallHook()
{
    static std::function<void()> hook;
    return hook;
}

QMutex &hookMutex()
{
    static QMutex mutex;
    return mutex;
}

// The four comma-separated parts of a value; a missing or non-numeric part reads as 0.
QStringList parts(const QJsonObject &parameters, const char *key)
{
    QStringList p = parameters.value(QLatin1String(key)).toString().split(QLatin1Char(','));
    // Makes at(0) to at(3) valid for the callers: "0.5,1.5" is read as 0.5, 1.5, 0, 0, and a
    // missing key as four zeros.
    while (p.size() < 4)
        p << QString();
    return p;
}

AugIntRangeParams intRange(const QJsonObject &parameters, const char *key)
{
    // Whole numbers only: toInt() fails on "2.5" and gives 0.
    const QStringList p = parts(parameters, key);
    return AugIntRangeParams {p.at(0).trimmed().toInt(), p.at(1).trimmed().toInt(),
                              p.at(2).trimmed().toInt(), p.at(3).trimmed().toInt()};
}

AugRangeParams range(const QJsonObject &parameters, const char *key)
{
    const QStringList p = parts(parameters, key);
    // The fourth part is a whole number here too, unlike the three before it.
    return AugRangeParams {p.at(0).trimmed().toDouble(), p.at(1).trimmed().toDouble(),
                           p.at(2).trimmed().toDouble(), p.at(3).trimmed().toInt()};
}

uint8_t flag(const QJsonObject &parameters, const char *key)
{
    // Only a JSON true counts; a missing key or the string "true" gives 0.
    return parameters.value(QLatin1String(key)).toBool() ? 1 : 0;
}

} // namespace

int AugmentationJob::taskKind(const QString &trainType)
{
    if (trainType == QLatin1String("IMAGE_CLASSIFICATION"))
        return 0;
    if (trainType == QLatin1String("OBJECT_DETECTION")
        || trainType == QLatin1String("ROTATED_OBJ_DETECTION"))
        return 1;
    // Stops run() before a folder is made or the library is loaded.
    return -1;
}

AugmentationJob::Config AugmentationJob::config(const QJsonObject &parameters,
                                                const QString &trainType)
{
    Config c;
    c.outputRoot = parameters.value(QStringLiteral("path")).toString().toUtf8();
    AugConfig &r = c.record;
    // Borrows the bytes of c.outputRoot. Copies of the Config share these bytes, so the pointer
    // holds while one of them lives and its outputRoot is left unchanged.
    r.outputRoot = c.outputRoot.constData();
    r.taskKind = taskKind(trainType);
    // The keys "trainTypeChecked" and "trainType" hold the translation settings, not the type of
    // training; likewise "affine" feeds the perspective fields.
    r.translationEnabled = flag(parameters, "trainTypeChecked");
    r.rotationEnabled = flag(parameters, "rotationChecked");
    r.perspectiveEnabled = flag(parameters, "affineChecked");
    r.brightnessEnabled = flag(parameters, "brightnessChecked");
    r.contrastEnabled = flag(parameters, "contrastChecked");
    r.noiseEnabled = flag(parameters, "noiseChecked");
    r.translation = intRange(parameters, "trainType");
    r.rotation = intRange(parameters, "rotation");
    r.perspective = intRange(parameters, "affine");
    r.brightness = range(parameters, "brightness");
    r.contrast = range(parameters, "contrast");
    const AugIntRangeParams noise = intRange(parameters, "noise");
    r.noise = AugNoiseParams {noise.minValue, noise.maxValue, noise.step, noise.count};
    return c;
}

// Finds a number above those of all copies in the six folders, so that a new run can number on
// from there. With rotate-7.png and noise-12.jpg present it gives 13; with no copies, or no
// folders yet, 0.
int32_t AugmentationJob::firstFreeCopyNumber(const QString &outputDir)
{
    // The library names its copies "<operation prefix><number>.<suffix>", one number a copy.
    static const QRegularExpression copyName(QStringLiteral("^[a-z-]+-(\\d{1,9})\\.[^./]+$"));
    static const char *const folders[]
        = {"translation", "rotate", "perspective", "brightness", "contrast", "noise"};
    qint64 next = 0;
    for (const char *folder : folders) {
        const QDir dir(QDir(outputDir).filePath(QLatin1String(folder)));
        for (const QString &name : dir.entryList(QDir::Files)) {
            const QRegularExpressionMatch m = copyName.match(name);
            if (m.hasMatch())
                next = qMax(next, m.captured(1).toLongLong() + 1);
        }
    }
    // Nine digits allow at most 1000000000 here, still under this limit of 1073741823, which
    // leaves the counter room to grow in an int32_t.
    return int32_t(qMin<qint64>(next, std::numeric_limits<int32_t>::max() / 2));
}

AugmentationJob::Result AugmentationJob::run() const
{
    qCDebug(lcTraining) << "dataEnhanceThread fileList=" << images;
    QString text;
    if (!TrainingFiles::readText(parameterFile, &text))
        return {NoParameterFile, parameterFile};
    // Text that is not a JSON object gives an empty one, so a damaged file ends below as
    // NoResultFolder.
    const QJsonObject parameters = QJsonDocument::fromJson(text.toUtf8()).object();
    Config c = config(parameters, trainType);
    const QString outputDir = parameters.value(QStringLiteral("path")).toString();
    if (outputDir.trimmed().isEmpty())
        return {NoResultFolder, QString()};
    if (c.record.taskKind < 0)
        return {UnknownTrainType, trainType};
    if (!QDir().mkpath(outputDir))
        return {ResultFolderNotMade, outputDir};
    qCDebug(lcTraining) << "trans=" << c.record.translationEnabled << "orta=" << c.record.rotationEnabled
                        << "pers=" << c.record.perspectiveEnabled << "bri=" << c.record.brightnessEnabled
                        << "cont=" << c.record.contrastEnabled << "noi=" << c.record.noiseEnabled;

    AugmentLibrary library(libraryPath);
    if (!library.load())
        return {LibraryMissing, library.errorText()};

    // Owns the UTF-8 bytes that paths points into; it must stay alive and unchanged until the
    // library returns.
    std::vector<QByteArray> buffers;
    buffers.reserve(size_t(images.size()));
    std::vector<const char *> paths;
    for (const QString &image : images) {
        buffers.push_back(image.toUtf8());
        paths.push_back(buffers.back().constData());
    }
    std::function<void()> hook;
    {
        QMutexLocker lock(&hookMutex());
        // Copied under the lock but called after it is released, so a hook may itself call
        // setBeforeCallHook() without a deadlock.
        hook = beforeCallHook();
    }
    if (hook)
        hook();
    int32_t counter = firstFreeCopyNumber(outputDir);
    const int32_t code = library.augFromFolder()(paths.data(), int32_t(paths.size()), &c.record,
                                                 &counter);
    qCDebug(lcTraining) << "imageAugFromFoder result" << code << "copies" << counter;
    // A negative code is passed on unchanged, for example -3 as -3; zero and above all become Ok.
    return {code < 0 ? int(code) : int(Ok), QString()};
}

// An empty function takes the hook away again.
void AugmentationJob::setBeforeCallHook(const std::function<void()> &hook)
{
    QMutexLocker lock(&hookMutex());
    beforeCallHook() = hook;
}

AugmentationJob::Result AugmentationJob::runOnWorkerThread() const
{
    struct Shared
    {
        QSemaphore done;
        Result result;
    };
    // Held by the caller and by the thread's function, so it lives as long as either still uses
    // it.
    const auto shared = QSharedPointer<Shared>::create();
    const AugmentationJob job = *this;
    QThread *thread = QThread::create([job, shared]() {
        shared->result = job.run();
        shared->done.release(); // last: the waiting thread reads the result after this
    });
    thread->start();
    // Waits up to 10 ms at a time and handles events in between. The caller's slots can therefore
    // run during this call, and the caller has to guard against starting again.
    while (!shared->done.tryAcquire(1, 10)) {
        // Not running and nothing released: the thread could not be started.
        if (!thread->isRunning() && shared->done.available() == 0) {
            qCWarning(lcTraining) << "augmentation worker did not start";
            delete thread;
            return {WorkerNotStarted, QString()};
        }
        QCoreApplication::processEvents();
    }
    // The result is released shortly before the thread really ends, and deleting a QThread that
    // still runs aborts the program.
    thread->wait();
    delete thread;
    return shared->result;
}
