#include "vxsettingbase.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>

#include <sys/stat.h>

#include <map>
#include <memory>

namespace {

struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};

    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
               && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileStamp stampOf(const QString &path)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        stamp.exists = true;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.mtime = st.st_mtim;
    }
    return stamp;
}

struct CachedFile {
    std::unique_ptr<QSettings> settings;
    FileStamp stamp;
};

// One parsed QSettings per file, dropped as soon as the file on disk differs from what it
// was parsed from. Guarded by one mutex: the store is used from several threads.
struct Cache {
    QMutex mutex;
    std::map<QString, CachedFile> files;

    QSettings &open(const QString &path)
    {
        CachedFile &entry = files[path];
        const FileStamp now = stampOf(path);
        if (!entry.settings || !(entry.stamp == now)) {
            entry.settings.reset();
            entry.settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
            entry.settings->setIniCodec("UTF-8");
            entry.stamp = now;
        }
        return *entry.settings;
    }

    void written(const QString &path)
    {
        CachedFile &entry = files[path];
        if (entry.settings)
            entry.settings->sync();
        entry.stamp = stampOf(path);
    }
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

} // namespace

QVariant VXSettingBase::value(const QString &iniPath, const QString &key, const QString &group,
                              const QVariant &defaultValue)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    QSettings &settings = c.open(iniPath);
    if (group.isEmpty())
        return settings.contains(key) ? settings.value(key) : defaultValue;
    return settings.value(group + QLatin1Char('/') + key, defaultValue);
}

void VXSettingBase::setValue(const QString &iniPath, const QString &key, const QVariant &value,
                             const QString &group)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    QSettings &settings = c.open(iniPath);
    settings.setValue(group.isEmpty() ? key : group + QLatin1Char('/') + key, value);
    c.written(iniPath);
}

void VXSettingBase::remove(const QString &iniPath, const QString &group, const QString &key)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    QSettings &settings = c.open(iniPath);
    settings.remove(group + QLatin1Char('/') + key);
    c.written(iniPath);
}

bool VXSettingBase::fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}
