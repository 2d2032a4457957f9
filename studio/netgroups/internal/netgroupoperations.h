#pragma once
#include "studio_netgroups_global.h"

// The group editor's edits on its record list: members added, removed, promoted and
// reordered, groups dissolved and renamed. Each marks ("changed") every record whose group
// text must be sent again; nothing reaches a reader until the page saves.

#include "netgroupattr.h"

#include <QVector>

namespace NetGroupOperations {

// Makes the records at candidates slaves of the group with key (its master is the last
// record of role "1" with that key). Null on success, else the notice that refused it
// (nothing changed then).
STUDIO_NETGROUPS_TEST_EXPORT const char *addSlaves(QVector<NetGroupAttr> &records,
    const QVector<int> &candidates, const QString &groupName, const QString &groupKey);
// The row's reader leaves its group; an offline one is dropped.
STUDIO_NETGROUPS_TEST_EXPORT void removeDevice(QVector<NetGroupAttr> &records, const NetGroupAttr &row);
// The row's reader becomes its group's master. True when the group had one (the old master
// then takes the row's place among the slaves).
STUDIO_NETGROUPS_TEST_EXPORT bool setMaster(QVector<NetGroupAttr> &records, const NetGroupAttr &row);
// Swaps "Gr ID" with the neighbouring online slave; false when there is none that way.
STUDIO_NETGROUPS_TEST_EXPORT bool moveSlave(
    QVector<NetGroupAttr> &records, const NetGroupAttr &row, bool up);
// A master's edited attributes replace its record.
STUDIO_NETGROUPS_TEST_EXPORT void applyAttributes(
    QVector<NetGroupAttr> &records, const NetGroupAttr &edited);
STUDIO_NETGROUPS_TEST_EXPORT void removeGroup(QVector<NetGroupAttr> &records, const QString &groupKey);
// False when the name is unchanged (nothing is marked then).
STUDIO_NETGROUPS_TEST_EXPORT bool renameGroup(QVector<NetGroupAttr> &records, const QString &groupKey,
    const QString &oldName, const QString &newName);

} // namespace NetGroupOperations
