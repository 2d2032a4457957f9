/*
 * Carries out the group editor's changes on a plain vector of records, in place, and marks the
 * records it edits as changed. Membership is stored twice, in the master's slave list and in each
 * slave's "Gr Mst" fields, so most operations here have to adjust both sides. A reader is
 * recognized by serial number and MAC address, and may have an online and an offline record at
 * once. Indexes and references into the vector hold only until an operation drops records, which
 * is why removals come after the edits.
 */
#include "netgroupoperations.h"

#include "netgroupslogging.h"

#include <algorithm>

namespace NetGroupOperations {

namespace {

const QString kOne = QStringLiteral("1");
const QString kTwo = QStringLiteral("2");
const QString kZero = QStringLiteral("0");

int findMaster(const QVector<NetGroupAttr> &records, const QString &groupKey)
{
    // The first match wins, and -1 tells the caller to fall back on the group key alone.
    for (int i = 0; i < records.size(); ++i) {
        const NetGroupAttr &r = records.at(i);
        if (r.getGrEn() == kOne && r.getGrRole() == kOne && r.getGroupKey() == groupKey)
            return i;
    }
    return -1;
}

// Slaves the master lists that also name it as their master, as the tree shows them.
bool isListedSlave(const NetGroupAttr &r, const NetGroupSlave &entry, const NetGroupAttr &master)
{
    // Neither "Gr En" nor the group key is tested, so removeGroup() can take the master out of the
    // group first and still recognize its slaves.
    return r.getGrRole() == kTwo && r.getSerialNumber() == entry.getSn()
        && r.getMacAddress() == entry.getMac() && r.getGrMstMac() == master.getMacAddress()
        && r.getGrMstSn() == master.getSerialNumber();
}

// Also called with a record as its own master, since a master's "Gr Mst" fields name itself.
void pointAt(NetGroupAttr &r, const NetGroupAttr &master)
{
    r.setGrMstIp(master.getIpAddress());
    r.setGrMstMac(master.getMacAddress());
    r.setGrMstSn(master.getSerialNumber());
}

// The device must not be a reference into records, because remove_if moves elements while the
// predicate still reads it. An online record of the same reader stays.
void dropOffline(QVector<NetGroupAttr> &records, const NetGroupAttr &device)
{
    records.erase(
        std::remove_if(records.begin(), records.end(),
            [&device](const NetGroupAttr &r) { return !r.isOnline() && r.isSameDevice(device); }),
        records.end());
}

} // namespace

// Returns nullptr on success, otherwise the key of a message; both refusals come before any record
// is touched. The candidates are indexes into records as passed in and must be valid.
const char *addSlaves(QVector<NetGroupAttr> &records, const QVector<int> &candidates,
    const QString &groupName, const QString &groupKey)
{
    int master = -1;
    int members = 0;
    int nextId = 0;
    bool anyOnlineSlave = false;
    for (int i = 0; i < records.size(); ++i) {
        const NetGroupAttr &r = records.at(i);
        // A reader that left the group keeps its old key until the next rebuild; it is no
        // member any more.
        if (r.getGroupKey() != groupKey || r.getGrEn() != kOne)
            continue;
        ++members;
        if (r.getGrRole() == kOne)
            master = i;
        if (r.getGrRole() == kTwo && r.isOnline()) {
            // The first online slave sets the value outright, and later ones can only raise it.
            nextId = anyOnlineSlave ? qMax(nextId, r.getGrID().toInt()) : r.getGrID().toInt();
            anyOnlineSlave = true;
        }
    }
    // A "Gr Max" of 0, or one that is no number, means no limit. The count includes the master and
    // offline members: with a limit of 8 and 6 members, two candidates pass and three are refused.
    // Without a master the limit is 0, so the next check reports the missing master instead.
    const int limit = master < 0 ? 0 : records.at(master).getGrMax().toInt();
    if (limit != 0 && candidates.size() > limit - members)
        return "#IDS_Morethan_MaxNetDevices";
    if (master < 0)
        return "#IDS_Group_NoMasterDevice";
    // New slaves are numbered after the highest ID found: with online slaves 2 and 5 the first
    // candidate gets 6 and the next 7. With no online slave numbering starts at 2, as setMaster()
    // gives the master 1.
    nextId = anyOnlineSlave ? nextId + 1 : 2;
    qCDebug(lcNetGroups) << "maxId=" << nextId - 1;
    QVector<NetGroupAttr> before;
    for (int i : candidates) {
        before.append(records.at(i));
        NetGroupAttr &r = records[i];
        r.setGrEn(kOne);
        r.setGrRole(kTwo);
        r.setGrName(groupName);
        r.setGroupKey(groupKey);
        r.setChanged(true);
        pointAt(r, records.at(master));
        r.setGrID(QString::number(nextId++));
        // The entry is built from the candidate's own address, MAC and serial number, so the
        // master's list and the slave's "Gr Mst" fields now name each other.
        records[master].addSlave(r.slaveEntry());
        records[master].setChanged(true);
    }
    // Other offline copies of an added reader go; the added record itself stays even when
    // it is offline, since the master's list now names it.
    QVector<NetGroupAttr> kept;
    // The candidates are still indexes into the unshortened vector, so survivors are copied to a
    // second one instead of erasing in place, which would shift the indexes.
    for (int i = 0; i < records.size(); ++i) {
        const NetGroupAttr &r = records.at(i);
        const bool stale = !candidates.contains(i) && !r.isOnline()
            && std::any_of(before.cbegin(), before.cend(),
                [&r](const NetGroupAttr &c) { return r.isSameDevice(c); });
        if (!stale)
            kept.append(r);
    }
    records.swap(kept);
    return nullptr;
}

// Acts on the first record with the row's identity and online state, so an online row does not
// take out the offline record of the same reader.
void removeDevice(QVector<NetGroupAttr> &records, const NetGroupAttr &row)
{
    for (int i = 0; i < records.size(); ++i) {
        NetGroupAttr &r = records[i];
        if (!r.isSameDevice(row) || r.isOnline() != row.isOnline())
            continue;
        r.setGrEn(kZero);
        r.setChanged(true);
        // A copy, because the "Gr Mst" fields, which setGrEn() leaves in place, are needed to find
        // the master while records are being edited.
        const NetGroupAttr removed = r;
        for (NetGroupAttr &m : records) {
            if (m.getMacAddress() != removed.getGrMstMac()
                || m.getSerialNumber() != removed.getGrMstSn())
                continue;
            QVector<NetGroupSlave> slaves = m.getSlaves();
            for (int s = 0; s < slaves.size(); ++s) {
                if (slaves.at(s).getMac() == removed.getMacAddress()
                    && slaves.at(s).getSn() == removed.getSerialNumber()) {
                    slaves.removeAt(s);
                    break;
                }
            }
            m.setSlaves(slaves);
            m.setChanged(true);
            break;
        }
        // An offline record is dropped, while an online one stays with "Gr En" 0, from which
        // toGroupText() makes the leave form. The removal ends the use of r, so the function
        // returns at once.
        if (!removed.isOnline())
            records.removeAt(i);
        return;
    }
}

// Returns true when an existing master was replaced and false when the group had none; false does
// not mean that nothing changed.
bool setMaster(QVector<NetGroupAttr> &records, const NetGroupAttr &row)
{
    QVector<int> group;
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i).getGroupKey() == row.getGroupKey() && records.at(i).getGrEn() == kOne)
            group.append(i);
    int old = -1;
    for (int i : qAsConst(group)) {
        if (records.at(i).getGrRole() == kOne) {
            old = i;
            break;
        }
    }
    if (old >= 0) {
        // The slave list is read from this copy further down, after the record itself has been
        // emptied and turned into a slave.
        const NetGroupAttr oldCopy = records.at(old);
        NetGroupAttr &o = records[old];
        o.setGrRole(kTwo);
        pointAt(o, row);
        o.setSlaves({});
        // The old master takes over the row's ID, as the row gets 1. If A leads B, C and D and B
        // with ID 2 becomes master, A gets ID 2 and B's list becomes C, D, A.
        o.setGrID(row.getGrID());
        o.setChanged(true);
        QVector<NetGroupSlave> list;
        for (const NetGroupSlave &e : oldCopy.getSlaves())
            if (!(e.getMac() == row.getMacAddress() && e.getSn() == row.getSerialNumber()))
                list.append(e);
        for (const NetGroupSlave &e : qAsConst(list)) {
            // There is no break here, so an online and an offline record of the same slave both
            // learn the new master.
            for (NetGroupAttr &r : records) {
                if (r.getSerialNumber() == e.getSn() && r.getMacAddress() == e.getMac()) {
                    pointAt(r, row);
                    r.setChanged(true);
                }
            }
        }
        list.append(oldCopy.slaveEntry());
        for (NetGroupAttr &r : records) {
            if (!r.isSameDevice(row))
                continue;
            r.setGrRole(kOne);
            r.setGrID(kOne);
            pointAt(r, r);
            r.setSlaves(list);
            r.setChanged(true);
            break;
        }
        return true;
    }
    // Without an old master there is no list to inherit, so it is rebuilt from the group's
    // members. Readers are matched by serial number alone here. The slaves keep their IDs.
    for (int g : qAsConst(group)) {
        const QString sn = records.at(g).getSN();
        for (NetGroupAttr &r : records) {
            if (r.getSN() != sn)
                continue;
            r.setChanged(true);
            if (sn != row.getSN()) {
                pointAt(r, row);
                r.setGrRole(kTwo);
                continue;
            }
            r.setGrRole(kOne);
            pointAt(r, r);
            // Emptied first, so that the list holds just the current members; addSlave() then
            // leaves out identical entries.
            r.setSlaves({});
            r.setGrID(kOne);
            for (int other : qAsConst(group))
                if (records.at(other).getSN() != row.getSN())
                    r.addSlave(records.at(other).slaveEntry());
        }
    }
    return false;
}

// Exchanges the row's ID with that of its neighbour among the online slaves of the same group and
// master. With IDs 2, 3 and 5, moving 5 up gives that reader 3 and its neighbour 5. Returns false,
// with nothing changed, when the row is not among those slaves or is already at the end it moves
// towards.
bool moveSlave(QVector<NetGroupAttr> &records, const NetGroupAttr &row, bool up)
{
    auto sibling = [&row](const NetGroupAttr &r) {
        return r.isOnline() && r.getGrEn() == kOne && r.getGrRole() == kTwo
            && r.getGroupKey() == row.getGroupKey() && r.getGrMstIp() == row.getGrMstIp()
            && r.getGrMstMac() == row.getGrMstMac() && r.getGrMstSn() == row.getGrMstSn();
    };
    QVector<NetGroupAttr> siblings;
    for (const NetGroupAttr &r : qAsConst(records))
        if (sibling(r))
            siblings.append(r);
    // Neighbours follow from the numeric ID order, not from the order in records, and gaps between
    // IDs do not matter.
    std::stable_sort(siblings.begin(), siblings.end(), compareGroupId);
    int at = -1;
    for (int i = 0; i < siblings.size(); ++i)
        if (siblings.at(i).isSameDevice(row))
            at = i;
    if (at < 0)
        return false;
    const int other = up ? at - 1 : at + 1;
    if (other < 0 || other >= siblings.size())
        return false;
    NetGroupAttr mine = row;
    NetGroupAttr theirs = siblings.at(other);
    const QString id = mine.getGrID();
    mine.setGrID(theirs.getGrID());
    theirs.setGrID(id);
    mine.setChanged(true);
    theirs.setChanged(true);
    // Matched before writing: the swap must not make the written record match again.
    QVector<int> mineAt;
    QVector<int> theirsAt;
    for (int i = 0; i < records.size(); ++i) {
        if (!sibling(records.at(i)))
            continue;
        if (records.at(i).isSameDevice(mine))
            mineAt.append(i);
        else if (records.at(i).isSameDevice(theirs))
            theirsAt.append(i);
    }
    // Whole records are written, so whatever else the row holds replaces the stored record too.
    for (int i : qAsConst(mineAt))
        records[i] = mine;
    for (int i : qAsConst(theirsAt))
        records[i] = theirs;
    return true;
}

void applyAttributes(QVector<NetGroupAttr> &records, const NetGroupAttr &edited)
{
    for (NetGroupAttr &r : records) {
        if (r.isSameDevice(edited)) {
            // The whole record is replaced, not just the attributes, so the edited one has to
            // carry the group key, ID and slave list to keep. The changed flag is set afterwards
            // because the assignment overwrites it.
            r = edited;
            r.setChanged(true);
        }
    }
}

void removeGroup(QVector<NetGroupAttr> &records, const QString &groupKey)
{
    const int m = findMaster(records, groupKey);
    if (m >= 0) {
        records[m].setGrEn(kZero);
        records[m].setChanged(true);
        const NetGroupAttr master = records.at(m);
        // Offline slaves are only collected here, since erasing inside the loops would invalidate
        // the iteration over records.
        QVector<NetGroupAttr> offline;
        for (const NetGroupSlave &e : master.getSlaves()) {
            for (NetGroupAttr &r : records) {
                if (!isListedSlave(r, e, master))
                    continue;
                r.setGrEn(kZero);
                r.setChanged(true);
                if (!r.isOnline())
                    offline.append(r);
            }
        }
        for (const NetGroupAttr &r : qAsConst(offline))
            dropOffline(records, r);
        return;
    }
    // With no master to list the slaves, the group key and "Gr En" decide. Offline members are
    // left out of the new vector, online ones stay with "Gr En" 0, and other records pass through
    // unchanged.
    QVector<NetGroupAttr> out;
    for (NetGroupAttr r : qAsConst(records)) {
        if (r.getGroupKey() == groupKey && r.getGrEn() == kOne) {
            r.setGrEn(kZero);
            r.setChanged(true);
            if (!r.isOnline())
                continue;
        }
        out.append(r);
    }
    records.swap(out);
}

// Returns false only when the name stays the same. With a master, the new name goes to it and to
// the slaves that isListedSlave() confirms.
bool renameGroup(QVector<NetGroupAttr> &records, const QString &groupKey, const QString &oldName,
    const QString &newName)
{
    if (newName == oldName)
        return false;
    const int m = findMaster(records, groupKey);
    if (m >= 0) {
        records[m].setGrName(newName);
        records[m].setChanged(true);
        const NetGroupAttr master = records.at(m);
        for (const NetGroupSlave &e : master.getSlaves()) {
            for (NetGroupAttr &r : records) {
                if (isListedSlave(r, e, master)) {
                    r.setGrName(newName);
                    r.setChanged(true);
                }
            }
        }
        return true;
    }
    // Without a master, every record with the group key is renamed, whatever its "Gr En".
    for (NetGroupAttr &r : records) {
        if (r.getGroupKey() == groupKey) {
            r.setGrName(newName);
            r.setChanged(true);
        }
    }
    return true;
}

} // namespace NetGroupOperations
