/*
 * Keeps one table from edit mode to a frame factory and a type test, which registration fills and
 * the other calls look up.
 */
#include "vxeditframes.h"

#include <QHash>

namespace {
struct Entry
{
    VXEditFrames::Factory make;
    VXEditFrames::Test isFrame;
};

QHash<int, Entry> &entries()
{
    // Built on first use, so a registration during static initialisation already finds the table.
    static QHash<int, Entry> table;
    return table;
}
} // namespace

void VXEditFrames::registerFrame(DeviceEditMode mode, const Factory &make, const Test &isFrame)
{
    entries().insert(int(mode), Entry { make, isFrame });
}

bool VXEditFrames::isRegistered(DeviceEditMode mode)
{
    return entries().contains(int(mode));
}

IPluginWidget *VXEditFrames::create(DeviceEditMode mode, QWidget *parent)
{
    const auto it = entries().constFind(int(mode));
    // An empty factory gives null, just like an unknown mode.
    return it != entries().constEnd() && it->make ? it->make(parent) : nullptr;
}

bool VXEditFrames::fits(DeviceEditMode mode, const IPluginWidget *frame)
{
    const auto it = entries().constFind(int(mode));
    if (it == entries().constEnd() || !it->isFrame)
        return true;
    return it->isFrame(frame);
}
