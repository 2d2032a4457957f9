#pragma once

// A plain annotation store for the tests: each picture's history as clones without a parent,
// kept until the fixture goes.

#include "vxannotationstore.h"
#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"

#include <QHash>

namespace annotest {

class MemoryStore : public VXAnnotationStore
{
public:
    ~MemoryStore() override
    {
        for (auto &e : m_entries)
            VXGraphicsROIKit::releaseHistory(e.second);
    }
    void readImageMarks(const QString &path, int &index, VXRoiHistory &history) override
    {
        index = -1;
        if (!m_entries.contains(path))
            return;
        index = m_entries.value(path).first;
        history += VXGraphicsROIKit::cloneHistory(m_entries.value(path).second);
    }
    void writeImageMarks(const QString &path, int index, const VXRoiHistory *history) override
    {
        auto &e = m_entries[path];
        VXGraphicsROIKit::releaseHistory(e.second);
        e = {index, VXGraphicsROIKit::cloneHistory(*history)};
    }
    // Every shape the store holds, to show that none belongs to a view.
    QList<VXGraphicsROIBase *> held() const
    {
        QList<VXGraphicsROIBase *> out;
        for (const auto &e : m_entries)
            for (const auto &s : e.second)
                for (const auto &nodes : s)
                    for (const auto &list : nodes)
                        out += list;
        return out;
    }

private:
    QHash<QString, QPair<int, VXRoiHistory>> m_entries;
};

} // namespace annotest
