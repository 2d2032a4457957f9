#pragma once

// The image list's index from a path to the position of its first record: open addressing
// over one array of slots, each holding the path (shared with its record), its hash and the
// position, so a lookup reads one slot and the path's text and nothing else.

#include "studio_training_global.h"

#include <QString>
#include <QVector>

class STUDIO_TRAINING_TEST_EXPORT ImagePathIndex
{
public:
    void clear();
    void reserve(int count);
    // The position stored for path, or -1.
    int value(const QString &path) const;
    // The stored position of path to change in place, or null.
    int *find(const QString &path);
    // Stores path at index unless path is already there.
    void insertIfAbsent(const QString &path, int index);
    void remove(const QString &path);
    int size() const { return m_used; }

private:
    struct Slot
    {
        QString key;
        uint hash = 0;
        int index = -1; // -1: empty
    };
    int slotOf(const QString &path, uint hash) const;
    void grow(int capacity);

    QVector<Slot> m_slots; // a power of two long, at most half used
    int m_used = 0;
};
