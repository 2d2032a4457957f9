#include "deviceimagesaver.h"

#include "vxfilewrite.h"

#include "corelogging.h"
#include "vxconfig.h"
#include "vxsettings.h"

#include <QDebug>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimer>

namespace {

const QString kGroup = QStringLiteral("IMGSAVER");

QMutex g_notifierMutex;
ImageSaverConfigNotifier *g_notifier = nullptr;

} // namespace

ImageSaverConfigNotifier *ImageSaverConfigNotifier::instance()
{
    QMutexLocker lock(&g_notifierMutex);
    if (!g_notifier) {
        g_notifier = new ImageSaverConfigNotifier(QCoreApplication::instance());
        QObject::connect(g_notifier, &QObject::destroyed, [] { g_notifier = nullptr; });
    }
    return g_notifier;
}

void ImageSaverConfigNotifier::notifySettingsChanged()
{
    emit settingsChanged();
}

DeviceImageSaver::DeviceImageSaver(QObject *parent)
    : QObject(parent)
{
    connect(ImageSaverConfigNotifier::instance(), &ImageSaverConfigNotifier::settingsChanged, this,
            &DeviceImageSaver::reloadSettings);
}

DeviceImageSaver::~DeviceImageSaver()
{
    m_pool.waitForDone();
    qCDebug(lcCore) << "DeviceImageSaver destroyed, all tasks finished.";
}

void DeviceImageSaver::waitForDone()
{
    m_pool.waitForDone();
}

QString DeviceImageSaver::saveFolder() const
{
    QMutexLocker lock(&m_mutex);
    return m_saveFolder;
}

void DeviceImageSaver::readSettingsFromConfig()
{
    VXSettings *settings = VXSettings::instance();
    QString savePath = settings->value(QStringLiteral("savepath"), kGroup, QString()).toString();
    if (savePath.isEmpty()) {
        savePath = VXConfig::instance()->dataSubDir(QStringLiteral("images"));
        settings->setValue(QStringLiteral("savepath"), savePath, kGroup);
    }
    QString folder;
    const QString safeId = VXConfig::safeFolderName(m_devId);
    if (!savePath.isEmpty() && !m_devId.isEmpty()) {
        if (safeId.isEmpty()) {
            qCWarning(lcCore) << "DeviceImageSaver: device id gives no folder name:" << m_devId;
        } else {
            folder = QStringLiteral("%1/%2").arg(savePath, safeId);
            const QString base = QDir::cleanPath(QFileInfo(savePath).absoluteFilePath()) + QLatin1Char('/');
            if (!QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).startsWith(base)) {
                qCWarning(lcCore) << "DeviceImageSaver: folder outside savepath refused:" << folder;
                folder.clear();
            } else if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
                qCWarning(lcCore) << "DeviceImageSaver: mkpath failed for" << folder;
            }
        }
    }
    {
        QMutexLocker lock(&m_mutex);
        m_saveFolder = folder;
    }

    const QVariant limit = settings->value(QStringLiteral("disk_limit_mb"), kGroup);
    if (limit.isValid()) {
        bool ok = false;
        const qulonglong v = limit.toString().toULongLong(&ok);
        if (ok && v != 0 && v <= qulonglong(std::numeric_limits<qint64>::max()))
            m_diskLimitMb = qint64(v);
        else
            qCWarning(lcCore) << "DeviceImageSaver: invalid disk_limit_mb, fallback to"
                              << m_diskLimitMb;
    }
    const QVariant interval = settings->value(QStringLiteral("check_interval_sec"), kGroup);
    if (interval.isValid()) {
        bool ok = false;
        const uint v = interval.toString().toUInt(&ok);
        if (ok && v >= 1 && v <= 65535)
            m_checkIntervalSec = quint16(v);
        else
            qCWarning(lcCore) << "DeviceImageSaver: invalid check_interval_sec, fallback to"
                              << m_checkIntervalSec;
    }
}

void DeviceImageSaver::init(const QString &devId)
{
    if (devId.isEmpty()) {
        qCWarning(lcCore) << "DeviceImageSaver::init: empty devId";
        return;
    }
    m_devId = devId;
    readSettingsFromConfig();
    if (saveFolder().isEmpty()) {
        qCWarning(lcCore)
            << "DeviceImageSaver::init: saveFolder is empty after readSettingsFromConfig";
        return;
    }
    m_initialized = true;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &DeviceImageSaver::checkDiskSpace);
        m_timer->start(int(m_checkIntervalSec) * 1000);
    }
    QMetaObject::invokeMethod(this, &DeviceImageSaver::checkDiskSpace, Qt::QueuedConnection);
}

bool DeviceImageSaver::ensureFolder()
{
    const QString folder = saveFolder();
    if (folder.isEmpty())
        return false;
    if (QDir(folder).exists())
        return true;
    if (QDir().mkpath(folder)) {
        qCWarning(lcCore) << "DeviceImageSaver: save folder recreated:" << folder;
        return true;
    }
    qCWarning(lcCore) << "DeviceImageSaver: failed to recreate save folder:" << folder;
    return false;
}

void DeviceImageSaver::put(const QByteArray &image, const QString &ext, const QString &fileName,
                           const QString &prefix, const QString &suffix)
{
    if (!m_initialized) {
        qCWarning(lcCore) << "DeviceImageSaver::put: not initialized";
        return;
    }
    if (image.isEmpty() || ext.isEmpty()) {
        qCWarning(lcCore) << "DeviceImageSaver::put: invalid parameters";
        return;
    }
    if (!ensureFolder()) {
        qCWarning(lcCore) << "DeviceImageSaver::put: save folder unavailable, skip this image";
        return;
    }
    m_pool.start(new SaveImageTask(saveFolder(), image, ext, fileName, prefix, suffix), 0);
}

void DeviceImageSaver::checkDiskSpace()
{
    if (!ensureFolder())
        return;
    QStorageInfo storage(saveFolder());
    if (!storage.isValid())
        return;
    const qint64 availableMb = storage.bytesAvailable() / 1048576;
    if (availableMb <= m_diskLimitMb) {
        qCWarning(lcCore) << "Disk space low:" << availableMb
                          << "MB available, threshold:" << m_diskLimitMb << "MB";
        emit diskFulled(availableMb);
    }
}

void DeviceImageSaver::reloadSettings()
{
    if (!m_initialized)
        return;
    readSettingsFromConfig();
    if (m_timer)
        m_timer->start(int(m_checkIntervalSec) * 1000);
    QMetaObject::invokeMethod(this, &DeviceImageSaver::checkDiskSpace, Qt::QueuedConnection);
}

SaveImageTask::SaveImageTask(const QString &folder, const QByteArray &image, const QString &ext,
                             const QString &fileName, const QString &prefix, const QString &suffix)
    : m_folder(folder)
    , m_image(image)
    , m_ext(ext)
    , m_fileName(fileName)
    , m_prefix(prefix)
    , m_suffix(suffix)
{
}

void SaveImageTask::run()
{
    writeImage(m_folder, m_image, m_ext, m_fileName, m_prefix, m_suffix);
}

QString SaveImageTask::writeImage(const QString &folder, const QByteArray &image, const QString &ext,
                                  const QString &fileName, const QString &prefix, const QString &suffix)
{
    const QString extension = ext.toLower();
    QFile file;
    if (!fileName.isEmpty()) {
        file.setFileName(QStringLiteral("%1/%2.%3").arg(folder, fileName, extension));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcCore) << "SaveImageTask: cannot open file" << file.fileName();
            return QString();
        }
    } else {
        QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HH-mm-ss.zzz"));
        if (!prefix.isEmpty())
            name = QStringLiteral("%1_%2").arg(prefix, name);
        if (!suffix.isEmpty())
            name = QStringLiteral("%1_%2").arg(name, suffix);
        QString path = QStringLiteral("%1/%2.%3").arg(folder, name, extension);
        // Images of one burst share their millisecond: never let one replace another.
        for (int n = 1;; ++n) {
            file.setFileName(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                break;
            if (!QFileInfo::exists(path) || n > 100000) {
                qCWarning(lcCore) << "SaveImageTask: cannot open file" << path;
                return QString();
            }
            path = QStringLiteral("%1/%2_%3.%4").arg(folder, name).arg(n).arg(extension);
        }
    }
    QString error = VXFileWrite::write(file, image);
    const QString closed = VXFileWrite::finish(file);
    if (error.isEmpty())
        error = closed;
    if (!error.isEmpty()) {
        // Half an image is no image: it does not stay, and no one is told it was saved.
        qCWarning(lcCore).noquote() << "SaveImageTask: image not saved:" << error;
        file.remove();
        return QString();
    }
    return file.fileName();
}
