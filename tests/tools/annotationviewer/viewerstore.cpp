#include "viewerstore.h"

#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"

ViewerStore::~ViewerStore()
{
    for (Entry &e : m_entries)
        release(e.history);
}

VXRoiHistory ViewerStore::cloned(const VXRoiHistory &history)
{
    VXRoiHistory out;
    for (const VXRoiSnapshot &snapshot : history) {
        VXRoiSnapshot copy;
        for (auto kind = snapshot.cbegin(); kind != snapshot.cend(); ++kind) {
            for (auto node = kind->cbegin(); node != kind->cend(); ++node) {
                auto &list = copy[kind.key()][node.key()];
                for (const VXGraphicsROIBase *s : *node) {
                    if (VXGraphicsROIBase *c = VXGraphicsROIKit::cloneROI(s)) {
                        c->setParent(nullptr);
                        list.append(c);
                    }
                }
            }
        }
        out.append(copy);
    }
    return out;
}

void ViewerStore::release(VXRoiHistory &history)
{
    for (VXRoiSnapshot &snapshot : history) {
        for (auto &nodes : snapshot) {
            for (auto &list : nodes)
                qDeleteAll(list);
        }
    }
    history.clear();
}

void ViewerStore::readImageMarks(const QString &imagePath, int &index, VXRoiHistory &history)
{
    index = -1;
    auto it = m_entries.constFind(imagePath);
    if (it == m_entries.constEnd())
        return;
    index = it->index;
    history += cloned(it->history);
}

void ViewerStore::writeImageMarks(const QString &imagePath, int index, const VXRoiHistory *history)
{
    Entry &e = m_entries[imagePath];
    release(e.history);
    e.index = index;
    if (history)
        e.history = cloned(*history);
}

VXRoiSnapshot ViewerStore::current(const QString &imagePath) const
{
    const Entry e = m_entries.value(imagePath);
    return e.index >= 0 && e.index < e.history.size() ? e.history.at(e.index) : VXRoiSnapshot();
}
