#include "registry.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

#include "../os/os.h"
#include "logging.h"
#include "vxdsregistry.h"
#include "vxdssupport.h"

namespace vxds {

namespace {

struct Table
{
    const char16_t *name;
    uint32_t size;
    vxMTCMutex mutex; // process-wide, taken before "_Lock"
    std::unique_ptr<SharedMemory> shm;
};

Table &path_table()
{
    static Table *t = new Table { u"Local\\ShareMemory", k_path_table_size, {}, {} };
    return *t;
}

Table &record_table()
{
    static Table *t = new Table { u"Local\\ShareMemoryCmd", k_record_table_size, {}, {} };
    return *t;
}

struct Guard
{
    vxMTCMutex &m;
    explicit Guard(vxMTCMutex &mutex) : m(mutex) { m.Lock(); }
    ~Guard() { m.UnLock(); }
};

// Tables live while a process of the user uses them: each user holds a shared flock on the
// ".users" file, and the first one to find itself alone starts from zeroed tables, so keys of
// a process that crashed do not outlive every user. Called with "_Lock" held.
std::mutex g_users_lock;
int g_users_fd = -1;

void zero_table(Table &t)
{
    SharedMemory m;
    if (m.Open(t.name, 0) && m.GetSize() == t.size && m.MapAt(0, t.size))
        std::memset(m.GetMemory(), 0, t.size);
}

void join_users()
{
    std::lock_guard<std::mutex> guard(g_users_lock);
    if (g_users_fd >= 0)
        return;
    const std::string file = vxos::runtime_dir() + "/" + vxos::ipc_prefix() + ".users";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        zero_table(path_table());
        zero_table(record_table());
    }
    ::flock(fd, LOCK_SH);
    g_users_fd = fd;
}

enum class Missing { Fail, Create };

// The frame of every table operation: process mutex, "_Lock", open and map, work, release.
template <typename Work, typename Creation>
int run(Table &t, Missing missing, Work &&work, Creation &&creation)
{
    Guard guard(t.mutex);
    if (!t.shm)
        t.shm = std::make_unique<SharedMemory>();
    SharedMemory &m = *t.shm;
    if (!m.Lock(-1)) {
        VXLOG_ERR(2, "Lock");
        return 0;
    }
    join_users();
    if (!m.Open(t.name, 0)) {
        const int error = errno;
        if (error == ENOENT && missing == Missing::Create) {
            if (!m.Create(t.name, t.size)) {
                VXLOG_ERR(2, "Create");
                m.Unlock();
                return 0;
            }
            if (!m.MapAt(0, t.size)) {
                VXLOG_ERR(2, "MapAt");
                m.Unlock();
                m.Close();
                return 0;
            }
            std::memset(m.GetMemory(), 0, t.size);
            const int r = creation(m.GetMemory());
            m.Unlock();
            m.Close();
            return r;
        }
        errno = error;
        VXLOG_ERR(2, "Open");
        m.Unlock();
        return 0;
    }
    if (m.GetSize() != t.size) {
        errno = EINVAL;
        VXLOG_ERR(2, "Open");
        m.Unlock();
        m.Close();
        return 0;
    }
    if (!m.MapAt(0, t.size)) {
        VXLOG_ERR(2, "MapAt");
        m.Unlock();
        m.Close();
        return 0;
    }
    const int r = work(m.GetMemory());
    m.Unlock();
    m.Close();
    return r;
}

template <typename Work> int run(Table &t, Work &&work)
{
    return run(t, Missing::Fail, std::forward<Work>(work), [](void *) { return 0; });
}

using Slot = char16_t[k_path_slot_chars];

Slot *slots(void *view) { return static_cast<Slot *>(view); }

// The key as a slot holds it: at most 259 characters.
std::u16string slot_key(const char16_t *key)
{
    std::u16string k(key, u16len(key));
    if (k.size() > k_path_slot_chars - 1)
        k.resize(k_path_slot_chars - 1);
    return k;
}

bool slot_equals(const Slot &slot, const std::u16string &key)
{
    return std::char_traits<char16_t>::compare(slot, key.c_str(), key.size() + 1) == 0;
}

strucCorvathCmd *records(void *view) { return static_cast<strucCorvathCmd *>(view); }

size_t wlen(const char16_t *s, size_t max)
{
    size_t n = 0;
    while (n < max && s[n])
        ++n;
    return n;
}

bool wide_field_equal(const char16_t *a, const char16_t *b, size_t max)
{
    const size_t la = wlen(a, max), lb = wlen(b, max);
    return la == lb && std::memcmp(a, b, la * 2) == 0;
}

bool narrow_field_equal(const char *a, const char *b, size_t max)
{
    return strnlen(a, max) == strnlen(b, max) && std::strncmp(a, b, max) == 0;
}

// Compares the identity fields both masks carry: loose = one equal field is enough,
// strict = every common field equal (true with no common field).
bool match(const strucCorvathCmd &q, const strucCorvathCmd &r, bool strict)
{
    const uint32_t common = q.mask & r.mask & 0xF;
    if (!common)
        return strict;
    bool fields[4] = {};
    bool any = false, all = true;
    if (common & VXDS_CMD_PATH)
        fields[0] = wide_field_equal(q.path, r.path, 256);
    if (common & VXDS_CMD_NAME)
        fields[1] = wide_field_equal(q.name, r.name, 128);
    if (common & VXDS_CMD_SN)
        fields[2] = narrow_field_equal(q.sn, r.sn, 128);
    if (common & VXDS_CMD_IDS)
        fields[3] = q.id_a == r.id_a && q.id_b == r.id_b;
    for (int i = 0; i < 4; ++i) {
        if (!(common & (1u << i)))
            continue;
        any = any || fields[i];
        all = all && fields[i];
    }
    return strict ? all : any;
}

bool merge(const strucCorvathCmd &from, strucCorvathCmd &to)
{
    bool copied = false;
    if (from.mask & VXDS_CMD_PATH) {
        std::memcpy(to.path, from.path, sizeof to.path);
        copied = true;
    }
    if (from.mask & VXDS_CMD_NAME) {
        std::memcpy(to.name, from.name, sizeof to.name);
        copied = true;
    }
    if (from.mask & VXDS_CMD_SN) {
        std::memcpy(to.sn, from.sn, sizeof to.sn);
        copied = true;
    }
    if (from.mask & VXDS_CMD_IDS) {
        to.id_a = from.id_a;
        to.id_b = from.id_b;
        copied = true;
    }
    to.mask |= from.mask;
    return copied;
}

void log_record(const strucCorvathCmd &r)
{
    const std::string sn(r.sn, strnlen(r.sn, sizeof r.sn));
    VXLOG(5, "path=%ls name=%ls sn=%s", std::u16string(r.path, wlen(r.path, 256)).c_str(),
          std::u16string(r.name, wlen(r.name, 128)).c_str(), sn.c_str());
}

} // namespace

bool register_stream_key(const std::u16string &key)
{
    if (key.empty())
        return true;
    CShareMemoryCtrl ctrl;
    if (!ctrl.writeShareMemory(key.c_str()))
        return false;
    strucCorvathCmd record {};
    const size_t n = std::min(key.size(), size_t(255));
    std::memcpy(record.path, key.data(), n * 2);
    record.mask = VXDS_CMD_PATH;
    CShareMemoryCmd cmd;
    cmd.writeShareMemoryCmd(&record);
    return true;
}

void unregister_stream_key(const std::u16string &key)
{
    if (key.empty())
        return;
    CShareMemoryCtrl ctrl;
    ctrl.deleteShareMemory(key.c_str());
    strucCorvathCmd record {};
    const size_t n = std::min(key.size(), size_t(255));
    std::memcpy(record.path, key.data(), n * 2);
    record.mask = VXDS_CMD_PATH;
    CShareMemoryCmd cmd;
    cmd.deleteShareMemoryCmd(&record);
}

bool stream_key_registered(const std::u16string &key)
{
    if (key.empty())
        return false;
    CShareMemoryCtrl ctrl;
    return ctrl.cmpShareMemory(key.c_str()) != 0;
}

int prune_path_keys(const std::function<bool(const std::u16string &)> &gone)
{
    int removed = 0;
    run(path_table(), [&](void *view) {
        Slot *s = slots(view);
        for (int i = 0; i < k_path_slots; ++i) {
            if (!s[i][0])
                continue;
            const std::u16string key(s[i], wlen(s[i], k_path_slot_chars - 1));
            if (gone(key)) {
                VXLOG(5, "%s NotExist ShareMemory%i=%ls", "prune_path_keys", i, s[i]);
                std::memset(s[i], 0, sizeof s[i]);
                ++removed;
            }
        }
        return 1;
    });
    return removed;
}

} // namespace vxds

using namespace vxds;

static const char *const k_ctrl_cmp = "CShareMemoryCtrl::Impl::cmpShareMemory";
static const char *const k_ctrl_write = "CShareMemoryCtrl::Impl::writeShareMemory";
static const char *const k_ctrl_delete = "CShareMemoryCtrl::Impl::deleteShareMemory";
static const char *const k_ctrl_update = "CShareMemoryCtrl::Impl::updateShareMemory";
static const char *const k_ctrl_clean = "CShareMemoryCtrl::Impl::cleanShareMemoryAll";

// The slot holding key k, or -1; what names the caller in the log.
static int find_slot(Slot *s, const std::u16string &k, const char *what, const char16_t *key)
{
    for (int i = 0; i < k_path_slots; ++i) {
        if (!s[i][0])
            continue;
        VXLOG(5, "%s Find ShareMemory[%i]=%ls", what, i, key);
        if (slot_equals(s[i], k)) {
            VXLOG(5, "%s[%i]=%ls", what, i, key);
            return i;
        }
    }
    return -1;
}

CShareMemoryCtrl::CShareMemoryCtrl() : CShareMemoryCtrl(false) { }

CShareMemoryCtrl::CShareMemoryCtrl(bool prune) : m_prune(prune)
{
    run(path_table(), Missing::Create, [](void *) { return 1; }, [](void *) { return 1; });
}

CShareMemoryCtrl::~CShareMemoryCtrl()
{
    if (m_prune) {
        int count = 0;
        updateShareMemory(&count, 0);
    }
}

int CShareMemoryCtrl::cmpShareMemory(const char16_t *key)
{
    if (!key || !*key)
        return 0;
    const std::u16string k = slot_key(key);
    return run(path_table(), [&](void *view) {
        const int i = find_slot(slots(view), k, k_ctrl_cmp, key);
        if (i < 0)
            return 0;
        m_held[i] = true;
        return 1;
    });
}

int CShareMemoryCtrl::writeShareMemory(const char16_t *key)
{
    if (!key || !*key)
        return 0;
    const std::u16string k = slot_key(key);
    auto store = [&](Slot &slot) {
        std::memset(slot, 0, sizeof slot);
        std::memcpy(slot, k.data(), k.size() * 2);
    };
    return run(
        path_table(), Missing::Create,
        [&](void *view) {
            Slot *s = slots(view);
            for (int i = 0; i < k_path_slots; ++i) {
                if (s[i][0]) {
                    VXLOG(5, "%s Find ShareMemory[%i]=%ls", k_ctrl_write, i, s[i]);
                    continue;
                }
                store(s[i]);
                VXLOG(5, "%s[%i]=%ls", k_ctrl_write, i, k.c_str());
                return 1;
            }
            // A full table stores nothing, and says so.
            VXLOG(2, "%s %s", k_ctrl_write, "table full");
            return 0;
        },
        [&](void *view) {
            store(slots(view)[0]);
            VXLOG(5, "Write ShareMemory=%ls", k.c_str());
            return 1;
        });
}

int CShareMemoryCtrl::deleteShareMemory(const char16_t *key)
{
    if (!key || !*key)
        return 0;
    const std::u16string k = slot_key(key);
    return run(path_table(), [&](void *view) {
        Slot *s = slots(view);
        const int i = find_slot(s, k, k_ctrl_delete, key);
        if (i < 0)
            return 0;
        std::memset(s[i], 0, sizeof s[i]);
        return 1;
    });
}

int CShareMemoryCtrl::showShareMemory(int slot, char16_t *text)
{
    if (text)
        text[0] = 0;
    if (slot < 0 || slot >= k_path_slots)
        return 0;
    return run(path_table(), [&](void *view) {
        const Slot &s = slots(view)[slot];
        if (text && s[0] == u'\\' && s[1] == u'\\' && s[2] == u'.' && s[3] == u'\\') {
            const size_t n = wlen(s, k_path_slot_chars - 1);
            std::memcpy(text, s, n * 2);
            text[n] = 0;
        }
        return 1;
    });
}

int CShareMemoryCtrl::updateShareMemory(int *count, int list_only)
{
    if (count)
        *count = 0;
    return run(path_table(), [&](void *view) {
        Slot *s = slots(view);
        int n = 0;
        for (int i = 0; i < k_path_slots; ++i) {
            if (!s[i][0])
                continue;
            VXLOG(5, "%s Find ShareMemory[%i]=%ls", k_ctrl_update, i, s[i]);
            ++n;
            if (!list_only && !m_held[i]) {
                VXLOG(5, "%s NotExist ShareMemory%i=%ls", k_ctrl_update, i, s[i]);
                std::memset(s[i], 0, sizeof s[i]);
            }
        }
        if (count)
            *count = n;
        return 1;
    });
}

int CShareMemoryCtrl::cleanShareMemoryAll()
{
    Table &t = path_table();
    Guard guard(t.mutex);
    const int r = run(t, [&](void *view) {
        std::memset(view, 0, k_path_table_size);
        VXLOG(5, "%s %ls %s", k_ctrl_clean, t.name, "Clean");
        return 1;
    });
    t.shm.reset();
    return r;
}

CShareMemoryCmd::CShareMemoryCmd()
{
    run(record_table(), Missing::Create, [](void *) { return 1; }, [](void *) { return 1; });
}

CShareMemoryCmd::~CShareMemoryCmd() = default;

int CShareMemoryCmd::writeShareMemoryCmd(const strucCorvathCmd *record)
{
    if (!record)
        return 0;
    return run(
        record_table(), Missing::Create,
        [&](void *view) {
            strucCorvathCmd *r = records(view);
            // The device's own record, open or closed, comes first: a second open of the
            // same device must not leave two open records behind.
            for (int i = 0; i < k_record_slots; ++i) {
                if (r[i].mask && match(*record, r[i], false)) {
                    merge(*record, r[i]);
                    r[i].closed = 0;
                    return 1;
                }
            }
            for (int i = 0; i < k_record_slots; ++i) {
                if (!r[i].mask) {
                    r[i] = *record;
                    r[i].closed = 0;
                    log_record(r[i]);
                    return 1;
                }
            }
            return 0;
        },
        [&](void *view) {
            records(view)[0] = *record;
            records(view)[0].closed = 0;
            log_record(*record);
            return 1;
        });
}

int CShareMemoryCmd::appendShareMemoryCmd(const strucCorvathCmd *record)
{
    if (!record)
        return 0;
    return run(record_table(), [&](void *view) {
        strucCorvathCmd *r = records(view);
        for (int i = 0; i < k_record_slots; ++i) {
            if (r[i].mask && !r[i].closed && match(*record, r[i], false)) {
                merge(*record, r[i]);
                return 1;
            }
        }
        return 0;
    });
}

int CShareMemoryCmd::deleteShareMemoryCmd(const strucCorvathCmd *record)
{
    if (!record)
        return 0;
    return run(record_table(), [&](void *view) {
        strucCorvathCmd *r = records(view);
        for (int i = 0; i < k_record_slots; ++i) {
            if (r[i].mask && match(*record, r[i], false)) {
                r[i].closed = 1;
                return 1;
            }
        }
        return 0;
    });
}

int CShareMemoryCmd::findShareMemoryCmd(const strucCorvathCmd *record)
{
    if (!record)
        return 0;
    return run(record_table(), [&](void *view) {
        const strucCorvathCmd *r = records(view);
        for (int i = 0; i < k_record_slots; ++i)
            if (r[i].mask && match(*record, r[i], false))
                return 1;
        return 0;
    });
}

// The first open record that carries every field the caller names, all of them equal.
static int select_open(void *view, const strucCorvathCmd &q)
{
    const strucCorvathCmd *r = records(view);
    for (int i = 0; i < k_record_slots; ++i) {
        if (r[i].mask && !r[i].closed && (r[i].mask & q.mask) == q.mask && match(q, r[i], true))
            return i;
    }
    return -1;
}

int CShareMemoryCmd::getShareMemoryCmd(strucCorvathCmd *record)
{
    if (!record)
        return 0;
    return run(record_table(), [&](void *view) {
        const int i = select_open(view, *record);
        if (i < 0)
            return 0;
        *record = records(view)[i];
        return 1;
    });
}

int CShareMemoryCmd::readBuffer(strucCorvathCmd *record, int which)
{
    if (!record)
        return 0;
    return run(record_table(), [&](void *view) {
        const int i = select_open(view, *record);
        if (i < 0)
            return 0;
        const strucCorvathCmd &r = records(view)[i];
        if (which == 0) {
            std::memcpy(record->data0, r.data0, sizeof r.data0);
            record->data0_len = r.data0_len;
        } else {
            std::memcpy(record->data1, r.data1, sizeof r.data1);
            record->data1_len = r.data1_len;
        }
        return 1;
    });
}

int CShareMemoryCmd::writeBuffer(const strucCorvathCmd *record, int which)
{
    if (!record)
        return 0;
    return run(record_table(), [&](void *view) {
        const int i = select_open(view, *record);
        if (i < 0)
            return 0;
        strucCorvathCmd &r = records(view)[i];
        if (which == 0) {
            std::memcpy(r.data0, record->data0, sizeof r.data0);
            r.data0_len = record->data0_len;
        } else {
            std::memcpy(r.data1, record->data1, sizeof r.data1);
            r.data1_len = record->data1_len;
        }
        return 1;
    });
}

int CShareMemoryCmd::showShareMemoryCmd(int index, strucCorvathCmd *record)
{
    if (!record || index < 0 || index >= k_record_slots)
        return 0;
    return run(record_table(), [&](void *view) {
        *record = records(view)[index];
        return 1;
    });
}

int CShareMemoryCmd::cleanShareMemoryCmdAll()
{
    Table &t = record_table();
    return run(t, [&](void *view) {
        std::memset(view, 0, k_record_table_size);
        VXLOG(5, "%s %ls %s", "CShareMemoryCmd::Impl::cleanShareMemoryCmdAll", t.name, "Clean");
        return 1;
    });
}

int CShareMemoryCmd::findDevice(const strucCorvathCmd *a, const strucCorvathCmd *b)
{
    if (!a || !b)
        return 0;
    Guard guard(record_table().mutex);
    return match(*a, *b, false) ? 1 : 0;
}

int CShareMemoryCmd::matchDevice(const strucCorvathCmd *a, const strucCorvathCmd *b)
{
    if (!a || !b)
        return 0;
    Guard guard(record_table().mutex);
    return match(*a, *b, true) ? 1 : 0;
}

int CShareMemoryCmd::updateDevice(const strucCorvathCmd *from, strucCorvathCmd *to)
{
    if (!from || !to)
        return 0;
    Guard guard(record_table().mutex);
    return merge(*from, *to) ? 1 : 0;
}
