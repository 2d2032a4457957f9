/*
 * Maps image paths to indexes in a hash table with open addressing and linear probing. A negative
 * index marks an empty slot, so stored indexes must be 0 or more. The capacity is a power of two
 * and insertion keeps the table at most half full, so masking replaces the modulo and each probe
 * meets an empty slot. remove() closes the gap it leaves instead of marking it.
 */
#include "imagepathindex.h"

#include <QHash>

void ImagePathIndex::clear()
{
    m_slots.clear();
    m_used = 0;
}

void ImagePathIndex::reserve(int count)
{
    int capacity = 16;
    // For a count of 20 the capacity goes 16, 32, 64, the first that is at least 40. The table is
    // never made smaller here.
    while (capacity < 2 * count)
        capacity *= 2;
    if (capacity > m_slots.size())
        grow(capacity);
}

int ImagePathIndex::slotOf(const QString &path, uint hash) const
{
    // The slot holding path, else the empty slot where its probe ends.
    const int mask = m_slots.size() - 1;
    // With 16 slots the mask is 15: hash 35 starts at slot 3, and a probe past slot 15 goes on at
    // slot 0.
    int at = int(hash) & mask;
    const Slot *table = m_slots.constData();
    while (table[at].index >= 0 && !(table[at].hash == hash && table[at].key == path))
        at = (at + 1) & mask;
    return at;
}

int ImagePathIndex::value(const QString &path) const
{
    // Also keeps slotOf() away from a table without slots, where the mask would be -1.
    if (m_used == 0)
        return -1;
    return m_slots.at(slotOf(path, qHash(path))).index;
}

int *ImagePathIndex::find(const QString &path)
{
    if (m_used == 0)
        return nullptr;
    Slot &s = m_slots[slotOf(path, qHash(path))];
    // The pointer leads into the table, so an insertion that grows it or a removal that shifts
    // slots makes it stale.
    return s.index >= 0 ? &s.index : nullptr;
}

void ImagePathIndex::insertIfAbsent(const QString &path, int index)
{
    // Grows before the slot is looked up, since growing moves the entries. With 16 slots the ninth
    // insertion gives 18 > 16 and doubles the table.
    if (2 * (m_used + 1) > m_slots.size())
        grow(qMax(16, 2 * m_slots.size()));
    const uint hash = qHash(path);
    Slot &s = m_slots[slotOf(path, hash)];
    if (s.index >= 0)
        return;
    s.key = path;
    s.hash = hash;
    s.index = index;
    ++m_used;
}

void ImagePathIndex::remove(const QString &path)
{
    if (m_used == 0)
        return;
    const int mask = m_slots.size() - 1;
    int hole = slotOf(path, qHash(path));
    if (m_slots.at(hole).index < 0)
        return;
    m_slots[hole] = Slot();
    --m_used;
    // Later slots of the same run move into the hole when their probe starts at or before
    // it, so that no probe meets an empty slot before its path.
    for (int at = (hole + 1) & mask; m_slots.at(at).index >= 0; at = (at + 1) & mask) {
        const int home = int(m_slots.at(at).hash) & mask;
        // Hole 5, slot 6: an entry with home 4 moves, one with home 6 stays. Wrapped, hole 15,
        // slot 0: home 15 moves, home 0 stays.
        const bool reachesHole = hole <= at ? (home <= hole || home > at) : (home <= hole && home > at);
        if (reachesHole) {
            m_slots[hole] = m_slots.at(at);
            m_slots[at] = Slot();
            hole = at;
        }
    }
}

void ImagePathIndex::grow(int capacity)
{
    QVector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(capacity);
    const int mask = capacity - 1;
    for (const Slot &s : qAsConst(old)) {
        if (s.index < 0)
            continue;
        int at = int(s.hash) & mask;
        // The keys are already distinct, so the first empty slot will do and no path is compared.
        while (m_slots.at(at).index >= 0)
            at = (at + 1) & mask;
        m_slots[at] = s;
    }
}
