#include "vxsettingbase.h"

#include <QFileInfo>
#include <QMutex>
#include <QSettings>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// One thread for the process waits on the folders of the files in use and counts the changes
// to those files (also a file replaced by rename), so a read learns of another process's
// change from one atomic load instead of a call into the kernel. Writers in this process
// share QSettings' parsed file with the cache, so their changes are seen at once. Where no
// watch can be set, every read compares the file's stamp.
class FolderWatcher
{
public:
    static FolderWatcher &instance()
    {
        // Never destroyed: its thread waits in the kernel until the process ends.
        static FolderWatcher *watcher = new FolderWatcher;
        return *watcher;
    }

    // Starts watching the file's folder; false when no watch can be set.
    bool watch(const QString &path)
    {
        if (m_fd < 0)
            return false;
        const QFileInfo info(path);
        const QByteArray name = QFile::encodeName(info.fileName());
        {
            const std::lock_guard<std::mutex> lock(m_namesMutex);
            if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
                m_names.push_back(name);
        }
        if (inotify_add_watch(m_fd, QFile::encodeName(info.absolutePath()).constData(),
                              IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE
                                  | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF)
            < 0)
            return false;
        std::call_once(m_started, [this] { std::thread([this] { run(); }).detach(); });
        return true;
    }

    // Grows whenever a watched file (or a watch) may have changed.
    quint64 changes() const { return m_changes.load(std::memory_order_acquire); }
    // The watcher's thread has stopped: nothing is counted any more.
    bool broken() const { return m_broken.load(std::memory_order_acquire); }

private:
    FolderWatcher() : m_fd(inotify_init1(IN_CLOEXEC)) {}

    void run()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // The watch is lost: from now on every read asks the file itself.
                m_broken.store(true, std::memory_order_release);
                m_changes.fetch_add(1, std::memory_order_acq_rel);
                return;
            }
            bool any = false;
            {
                const std::lock_guard<std::mutex> lock(m_namesMutex);
                for (ssize_t off = 0; off < n;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + off);
                    if ((event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))
                        || (event->len > 0
                            && std::find(m_names.begin(), m_names.end(), QByteArray(event->name))
                                   != m_names.end()))
                        any = true;
                    off += ssize_t(sizeof(inotify_event)) + event->len;
                }
            }
            if (any)
                m_changes.fetch_add(1, std::memory_order_acq_rel);
        }
    }

    const int m_fd;
    std::once_flag m_started;
    std::mutex m_namesMutex;
    std::vector<QByteArray> m_names;
    std::atomic<quint64> m_changes{0};
    std::atomic<bool> m_broken{false};
};

struct CachedFile {
    bool watched = false;
    // The watcher's count when the file was last compared with its stamp.
    quint64 seenChanges = 0;
    std::unique_ptr<QSettings> settings;
    FileStamp stamp;
    QString joined;

    // Straight from QSettings: it shares one parsed file with every QSettings of this file in
    // the process, so another writer here is seen without asking the disk.
    QVariant read(const QString &group, const QString &key, const QVariant &defaultValue)
    {
        // Joined into a kept buffer: a read allocates nothing for the key.
        joined.resize(0);
        if (!group.isEmpty()) {
            joined += group;
            joined += QLatin1Char('/');
        }
        joined += key;
        if (joined.isEmpty())
            return defaultValue;
        return settings->value(joined, defaultValue);
    }
};

// One QSettings per file, replaced as soon as the file on disk differs from what it was
// parsed from. Guarded by one mutex: the store is used from several threads.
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
        FolderWatcher &watcher = FolderWatcher::instance();
        if (entry.settings && entry.watched && watcher.changes() == entry.seenChanges
            && !watcher.broken())
            return entry;
        // Counted before the stamp is taken: a change in between is compared again next time.
        entry.seenChanges = watcher.changes();
        // Set again after every change: a folder removed and made anew needs a new watch.
        entry.watched = watcher.watch(path);
        const FileStamp now = stampOf(path);
        if (!entry.settings || !(entry.stamp == now)) {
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
    return c.openEntry(iniPath).read(group, key, defaultValue);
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
