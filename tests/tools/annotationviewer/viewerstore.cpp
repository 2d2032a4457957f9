/*
 * Keeps each picture's shape history and current index in memory. Histories are cloned on the way
 * in and out, so the store and its callers own separate shapes.
 */
#include "viewerstore.h"

#include "vxgraphicsroikit.h"

ViewerStore::~ViewerStore()
{
    for (Entry &e : m_entries)
        VXGraphicsROIKit::releaseHistory(e.history);
}

// An index of -1 tells the caller that nothing is stored. The clone is appended to the history,
// not put in its place.
void ViewerStore::readImageMarks(const QString &imagePath, int &index, VXRoiHistory &history)
{
    index = -1;
    auto it = m_entries.constFind(imagePath);
    if (it == m_entries.constEnd())
        return;
    index = it->index;
    history += VXGraphicsROIKit::cloneHistory(it->history);
}

// The old shapes are released before the new clone replaces them.
void ViewerStore::writeImageMarks(const QString &imagePath, int index, const VXRoiHistory *history)
{
    Entry &e = m_entries[imagePath];
    VXGraphicsROIKit::releaseHistory(e.history);
    e.index = index;
    if (history)
        e.history = VXGraphicsROIKit::cloneHistory(*history);
}

// Copies the pointers, not the shapes: they still belong to the store and last until the next
// write for this picture. An index outside the history, such as -1, gives an empty snapshot.
VXRoiSnapshot ViewerStore::current(const QString &imagePath) const
{
    const Entry e = m_entries.value(imagePath);
    return e.index >= 0 && e.index < e.history.size() ? e.history.at(e.index) : VXRoiSnapshot();
}
