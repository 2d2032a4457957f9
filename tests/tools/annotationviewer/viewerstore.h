#pragma once

#include "vxannotationstore.h"

#include <QHash>

// The viewer's shape store: each picture's history in memory, as clones without a parent.
class ViewerStore : public VXAnnotationStore
{
public:
    ~ViewerStore() override;
    void readImageMarks(const QString &imagePath, int &index, VXRoiHistory &history) override;
    void writeImageMarks(const QString &imagePath, int index, const VXRoiHistory *history) override;

    // The shapes of the stored current step, by kind and node; the store keeps them.
    VXRoiSnapshot current(const QString &imagePath) const;
    bool contains(const QString &imagePath) const { return m_entries.contains(imagePath); }
    int storedIndex(const QString &imagePath) const { return m_entries.value(imagePath).index; }
    int storedSteps(const QString &imagePath) const { return m_entries.value(imagePath).history.size(); }

private:
    struct Entry
    {
        int index = -1;
        VXRoiHistory history;
    };
    QHash<QString, Entry> m_entries;
};
