#include "vxtagview.h"

#include "private/vxcommandscanner_p.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Names are read as UTF-8; plain ASCII (the only kind devices send) takes the cheap path.
bool isAscii(const char *p, int size)
{
    for (int i = 0; i < size; ++i) {
        if (uchar(p[i]) >= 0x80)
            return false;
    }
    return true;
}

QString nameFromBytes(const char *p, int size)
{
    return isAscii(p, size) ? QString::fromLatin1(p, size) : QString::fromUtf8(p, size);
}

quint32 keyOf(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 | 1u << 24;
}

size_t nextPowerOfTwo(size_t n)
{
    size_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

quint32 slotOf(quint32 key)
{
    return key * 0x9E3779B1u;
}

// Three-letter names repeat throughout a large answer: each is made once and shared.
class NameCache
{
public:
    const QString &name(const char *p)
    {
        const quint32 key = keyOf(p);
        Slot &slot = cells[slotOf(key) >> 24];
        if (slot.key != key) {
            slot.key = key;
            slot.name = nameFromBytes(p, 3);
        }
        return slot.name;
    }

private:
    struct Slot
    {
        quint32 key = 0;
        QString name;
    };
    Slot cells[256];
};

// Tag bytes -> entry, open addressing; keys always have bit 24 set, so 0 marks a free slot.
class EntryTable
{
public:
    // Sized for the tags a text of size bytes may hold, so a large answer grows it rarely.
    explicit EntryTable(int size)
        : cells(std::min(size_t(1) << 16, std::max(size_t(16), nextPowerOfTwo(size_t(size) / 32))))
    {
    }

    int find(quint32 key) const
    {
        const quint32 mask = quint32(cells.size() - 1);
        for (quint32 i = slotOf(key) & mask;; i = (i + 1) & mask) {
            if (cells[i].key == key)
                return cells[i].entry;
            if (cells[i].key == 0)
                return -1;
        }
    }

    void insert(quint32 key, int entry)
    {
        if (2 * (used + 1) > cells.size()) {
            std::vector<Slot> old(cells.size() * 2);
            old.swap(cells);
            used = 0;
            for (const Slot &slot : old) {
                if (slot.key)
                    insert(slot.key, slot.entry);
            }
        }
        const quint32 mask = quint32(cells.size() - 1);
        quint32 i = slotOf(key) & mask;
        while (cells[i].key != 0)
            i = (i + 1) & mask;
        cells[i] = { key, entry };
        ++used;
    }

private:
    struct Slot
    {
        quint32 key = 0;
        int entry = 0;
    };
    std::vector<Slot> cells;
    size_t used = 0;
};

} // namespace

struct VXTagView::Data
{
    struct Entry
    {
        int tag = -1; // offset of its three bytes in bytes; -1: the nameless entry
        int firstRun = -1; // its sub-tags: the runs from firstRun on, linked by next
        int lastRun = -1;
        int count = 0;
    };
    // Sub-tags of one tag standing together in the text.
    struct Run
    {
        int first; // spans[first, first + count)
        int count;
        int next; // the tag's next run, or -1
    };
    // A value in bytes; a named sub-tag's three-letter name stands right before it.
    struct Span
    {
        int value;
        int size;
        bool named;
    };
    struct Built
    {
        TagList list;
        QHash<QString, int> index; // tag -> its entry in list
    };

    Data() = default;
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;
    ~Data() { delete built.load(std::memory_order_acquire); }

    // The list, made at the first call; concurrent readers of one view agree on one.
    const Built &get() const
    {
        if (Built *done = built.load(std::memory_order_acquire))
            return *done;
        Built *made = make();
        Built *expected = nullptr;
        if (!built.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
            delete made;
            return *expected;
        }
        return *made;
    }

    Built *make() const
    {
        auto *out = new Built;
        const char *p = bytes.constData();
        NameCache names;
        out->list.reserve(int(entries.size()));
        for (const Entry &entry : entries) {
            const QString tag = entry.tag < 0 ? QString() : names.name(p + entry.tag);
            SubTagList subTags;
            subTags.reserve(entry.count);
            for (int run = entry.firstRun; run >= 0; run = runs[size_t(run)].next) {
                const Run &r = runs[size_t(run)];
                for (int i = r.first; i < r.first + r.count; ++i) {
                    const Span &span = spans[size_t(i)];
                    const char *value = p + span.value;
                    subTags.append({ span.named ? names.name(value - 3) : QString(),
                        QByteArray(value, span.size) });
                }
            }
            out->index.insert(tag, out->list.size());
            out->list.append({ tag, subTags });
        }
        return out;
    }

    QByteArray bytes;
    std::vector<Entry> entries;
    std::vector<Run> runs;
    std::vector<Span> spans;
    mutable std::atomic<Built *> built { nullptr };
    bool owned = false; // built is the whole content: no spans
};

VXTagView::VXTagView() = default;

VXTagView::VXTagView(const VXTagView &other) = default;
VXTagView &VXTagView::operator=(const VXTagView &other) = default;
VXTagView::~VXTagView() = default;

VXTagView VXTagView::parse(const QByteArray &bytes, const char *body, int size,
    EDataProtocol protocol, const VXComposedCommands *composed)
{
    VXTagView view;
    auto data = std::make_shared<Data>();
    data->bytes = bytes;
    const char *const base = data->bytes.constData();
    const auto offset = [base](const char *p) { return int(p - base); };
    data->spans.reserve(size_t(size / 16 + 1));

    EntryTable table(size);
    QHash<QString, int> wideTags; // tags with non-ASCII bytes, by the name they read as
    int nameless = -1;
    const auto entryFor = [&](const char *tag) {
        int found = -1;
        quint32 key = 0;
        QString wide;
        if (!tag) {
            found = nameless;
        } else if (isAscii(tag, 3)) {
            key = keyOf(tag);
            found = table.find(key);
        } else {
            wide = QString::fromUtf8(tag, 3);
            found = wideTags.value(wide, -1);
        }
        if (found >= 0)
            return found;
        found = int(data->entries.size());
        Data::Entry entry;
        entry.tag = tag ? offset(tag) : -1;
        data->entries.push_back(entry);
        if (!tag)
            nameless = found;
        else if (key)
            table.insert(key, found);
        else
            wideTags.insert(wide, found);
        return found;
    };

    VXCommandScanner scanner(body, size, protocol, composed);
    VXScannedSubTag scanned;
    quint32 lastKey = ~0u;
    Data::Entry *entry = nullptr;
    while (scanner.next(scanned)) {
        const quint32 key = scanned.tag ? keyOf(scanned.tag) : 0;
        if (key != lastKey) {
            // A tag met again later keeps its sub-tags with its first appearance: its runs
            // are linked in text order.
            entry = &data->entries[size_t(entryFor(scanned.tag))];
            lastKey = key;
            const int run = int(data->runs.size());
            data->runs.push_back({ int(data->spans.size()), 0, -1 });
            if (entry->lastRun >= 0)
                data->runs[size_t(entry->lastRun)].next = run;
            else
                entry->firstRun = run;
            entry->lastRun = run;
        }
        ++data->runs.back().count;
        ++entry->count;
        data->spans.push_back(
            { offset(scanned.value), scanned.valueSize, scanned.name != nullptr });
    }
    view.d = std::move(data);
    return view;
}

int VXTagView::size() const
{
    if (!d)
        return 0;
    return d->owned ? d->built.load(std::memory_order_relaxed)->list.size()
                    : int(d->entries.size());
}

const TagList &VXTagView::list() const
{
    static const TagList none;
    return d ? d->get().list : none;
}

int VXTagView::indexOf(const QString &tag) const
{
    return d ? d->get().index.value(tag, -1) : -1;
}

TagList &VXTagView::edit()
{
    if (!d || !d->owned || d.use_count() > 1) {
        auto data = std::make_shared<Data>();
        data->owned = true;
        data->built.store(
            d ? new Data::Built(d->get()) : new Data::Built, std::memory_order_relaxed);
        d = std::move(data);
    }
    return d->built.load(std::memory_order_relaxed)->list;
}

int VXTagView::appendTag(const QString &tag)
{
    TagList &list = edit();
    Data::Built &built = *d->built.load(std::memory_order_relaxed);
    built.index.insert(tag, list.size());
    list.append({ tag, SubTagList() });
    return list.size() - 1;
}
