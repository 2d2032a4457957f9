#include "vxsettingbase.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>

#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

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

// Watches the file's folder, so a read learns of any change (also a file replaced by
// rename) from one non-blocking read instead of a path lookup. Where no watch can be set,
// every read compares the file's stamp.
struct FolderWatch {
    int fd = -1;
    // The watch's queue seen through epoll: asking an epoll set with nothing ready is the
    // cheapest call that still learns of an event queued a moment ago.
    int ready = -1;
    QByteArray name;

    explicit FolderWatch(const QString &path)
    {
        const QFileInfo info(path);
        name = QFile::encodeName(info.fileName());
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd >= 0
            && inotify_add_watch(fd, QFile::encodeName(info.absolutePath()).constData(),
                                 IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM
                                     | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF
                                     | IN_MOVE_SELF)
                   < 0) {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0) {
            ready = epoll_create1(EPOLL_CLOEXEC);
            epoll_event want{};
            want.events = EPOLLIN;
            if (ready >= 0 && epoll_ctl(ready, EPOLL_CTL_ADD, fd, &want) < 0) {
                ::close(ready);
                ready = -1;
            }
        }
    }
    ~FolderWatch()
    {
        if (ready >= 0)
            ::close(ready);
        if (fd >= 0)
            ::close(fd);
    }
    bool valid() const { return fd >= 0; }

    // True when anything happened to the file (or the watch lost track) since last asked.
    bool changed()
    {
        // Asked before every read: epoll (without it, the queue's length) is a cheaper call
        // than a read that finds the queue empty.
        if (ready >= 0) {
            epoll_event seen{};
            if (epoll_wait(ready, &seen, 1, 0) == 0)
                return false;
        } else {
            int queued = 0;
            if (::ioctl(fd, FIONREAD, &queued) == 0 && queued == 0)
                return false;
        }
        bool any = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            for (ssize_t off = 0; off < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + off);
                if ((event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))
                    || (event->len > 0 && name == event->name))
                    any = true;
                off += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return any;
    }
};

// A key as last read: present with its value, or absent.
struct ReadValue {
    bool present = false;
    QVariant value;
};

struct CachedFile {
    std::unique_ptr<FolderWatch> watch;
    std::unique_ptr<QSettings> settings;
    FileStamp stamp;
    // Keys read since the file was parsed or written: a hash lookup instead of QSettings'
    // key normalisation and map walk on every read of a page's settings.
    QHash<QString, ReadValue> reads;
    QString joined;

    const ReadValue &read(const QString &group, const QString &key)
    {
        // Joined into a kept buffer: a read of a key seen before allocates nothing.
        joined.resize(0);
        if (!group.isEmpty()) {
            joined += group;
            joined += QLatin1Char('/');
        }
        joined += key;
        return read(joined);
    }

    const ReadValue &read(const QString &path)
    {
        auto it = reads.constFind(path);
        if (it == reads.cend()) {
            ReadValue v;
            v.present = settings->contains(path);
            if (v.present)
                v.value = settings->value(path);
            it = reads.insert(path, v);
        }
        return *it;
    }
};

// One parsed QSettings per file, dropped as soon as the file on disk differs from what it
// was parsed from. Guarded by one mutex: the store is used from several threads.
struct Cache {
    QMutex mutex;
    std::map<QString, CachedFile> files; // entries stay where they are: last points into it
    CachedFile *last = nullptr;
    QString lastPath;

    QSettings &open(const QString &path) { return *openEntry(path).settings; }

    CachedFile &openEntry(const QString &path)
    {
        // Nearly every read is of the one software file: its entry is kept at hand.
        if (!last || lastPath != path) {
            last = &files[path];
            lastPath = path;
        }
        CachedFile &entry = *last;
        if (!entry.watch) {
            entry.watch = std::make_unique<FolderWatch>(path);
        } else if (entry.settings && entry.watch->valid() && !entry.watch->changed()) {
            return entry;
        }
        const FileStamp now = stampOf(path);
        if (!entry.settings || !(entry.stamp == now)) {
            entry.reads.clear();
            entry.settings.reset();
            entry.settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
            entry.settings->setIniCodec("UTF-8");
            entry.stamp = now;
        }
        return entry;
    }

    void written(const QString &path)
    {
        CachedFile &entry = files[path];
        entry.reads.clear();
        if (entry.settings)
            entry.settings->sync();
        entry.stamp = stampOf(path);
    }
};

// Scalars are stored as their text, so comparing texts says whether a write changes the file.
bool isPlainScalar(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// True when the file already holds this plain value as the text it would write for it.
bool holdsAlready(const QSettings &settings, const QString &path, const QVariant &value)
{
    if (!isPlainScalar(value) || !settings.contains(path))
        return false;
    const QVariant stored = settings.value(path);
    return isPlainScalar(stored) && stored.toString() == value.toString();
}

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
    const ReadValue &v = c.openEntry(iniPath).read(group, key);
    return v.present ? v.value : defaultValue;
}

void VXSettingBase::setValue(const QString &iniPath, const QString &key, const QVariant &value,
                             const QString &group)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    QSettings &settings = c.open(iniPath);
    const QString path = group.isEmpty() ? key : group + QLatin1Char('/') + key;
    // Every write rewrites and syncs the whole file; the studio sets its language and
    // defaults at each start, mostly to what the file already holds.
    if (holdsAlready(settings, path, value))
        return;
    settings.setValue(path, value);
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
