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
            drop(e.second);
    }
    void readImageMarks(const QString &path, int &index, VXRoiHistory &history) override
    {
        index = -1;
        if (!m_entries.contains(path))
            return;
        index = m_entries.value(path).first;
        history += clones(m_entries.value(path).second);
    }
    void writeImageMarks(const QString &path, int index, const VXRoiHistory *history) override
    {
        auto &e = m_entries[path];
        drop(e.second);
        e = {index, clones(*history)};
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
    static VXRoiHistory clones(const VXRoiHistory &from)
    {
        VXRoiHistory out;
        for (const VXRoiSnapshot &s : from) {
            VXRoiSnapshot c;
            for (auto k = s.cbegin(); k != s.cend(); ++k)
                for (auto n = k->cbegin(); n != k->cend(); ++n)
                    for (const VXGraphicsROIBase *shape : *n) {
                        VXGraphicsROIBase *copy = VXGraphicsROIKit::cloneROI(shape);
                        copy->setParent(nullptr);
                        c[k.key()][n.key()].append(copy);
                    }
            out.append(c);
        }
        return out;
    }
    static void drop(VXRoiHistory &h)
    {
        for (auto &s : h)
            for (auto &nodes : s)
                for (auto &list : nodes)
                    qDeleteAll(list);
        h.clear();
    }
    QHash<QString, QPair<int, VXRoiHistory>> m_entries;
};

} // namespace annotest
