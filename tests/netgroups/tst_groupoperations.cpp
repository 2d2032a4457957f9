// The edits of the group editor: adding, removing, promoting and moving members, dissolving
// and renaming groups. Scenarios on record lists, and the page's buttons with the row the
// user keeps working on selected again.
#include "netgroupstest.h"

#include "groupeditwidget.h"
#include "grouprowwidgets.h"
#include "netgroupoperations.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace ngtest;
namespace ops = NetGroupOperations;

// Checks the group edits at two levels. Most cases build a record list, call one function of the
// operations namespace on it and read the result back by serial number, looking at both sides of a
// membership: the slave's own master fields and the master's slave list. The last case goes
// through the page instead: it selects rows, clicks their buttons and compares the records, the
// selected row and the number of signals sent. Each case builds its own lists, so none depends on
// what another left behind.
class TstGroupOperations : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and before every data row, so toasts of one run
    // are not seen by the next.
    void init() { VXNotifier::clearToastCalls(); }
    void addSlaves_data();
    void addSlaves();
    void addKeepsAnOfflineCandidate();
    void removeDevice();
    void setMaster();
    void setMasterWithoutMaster();
    void moveSlaves();
    void removeAndRenameGroups();
    void pageButtonsReselect();

private:
    // Line A: master M (grMax 4) with online slaves S2, S3 and offline S4; ungrouped U1, U2.
    static QVector<NetGroupAttr> lineA(const QString &grMax = "4");
};

// The slave numbers have gaps on purpose: 2 and 10 online, 30 offline. A number given to a new
// slave then shows which records were counted: 11 follows the online 10, while 31 would mean that
// S4 was counted too.
QVector<NetGroupAttr> TstGroupOperations::lineA(const QString &grMax)
{
    QVector<NetGroupAttr> list = records({
        master("M", "10.0.0.1", "Line A",
            { entry("S2", "10.0.0.2"), entry("S3", "10.0.0.3"), entry("S4", "10.0.0.4") },
            { { "Gr Max", grMax } }),
        slave("S2", "10.0.0.2", "Line A", "2", "M", "10.0.0.1"),
        slave("S3", "10.0.0.3", "Line A", "10", "M", "10.0.0.1"),
        slave("S4", "10.0.0.4", "Line A", "30", "M", "10.0.0.1", false),
        ungrouped("U1", "10.0.0.11"),
        ungrouped("U2", "10.0.0.12"),
    });
    // The operations are told the group by its key. No page has built a tree from these records,
    // so the key is set by hand, in the tree's form of name plus group position. U1 and U2 are
    // ungrouped and get none.
    for (NetGroupAttr &r : list)
        if (r.getGrEn() == "1")
            r.setGroupKey("Line A0");
    return list;
}

void TstGroupOperations::addSlaves_data()
{
    QTest::addColumn<QString>("grMax");
    QTest::addColumn<QStringList>("add");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("ids"); // "Gr ID" of the added readers
    // Four members (the offline slave counts): a limit of 5 takes one more, not two.
    QTest::newRow("one more fits 5") << "5" << QStringList { "U1" } << "" << QStringList { "11" };
    QTest::newRow("two exceed 5") << "5" << QStringList { "U1", "U2" }
                                  << "#IDS_Morethan_MaxNetDevices" << QStringList {};
    // A limit of "0" and an empty one both mean unlimited. The two added readers are numbered one
    // after the other, 11 and then 12.
    QTest::newRow("no limit") << "0" << QStringList { "U1", "U2" } << ""
                              << QStringList { "11", "12" };
    QTest::newRow("empty limit") << "" << QStringList { "U1", "U2" } << ""
                                 << QStringList { "11", "12" };
    // The limit is checked even when nothing is added: the four members already exceed 3, so an
    // empty addition is refused too.
    QTest::newRow("already over the limit")
        << "3" << QStringList {} << "#IDS_Morethan_MaxNetDevices" << QStringList {};
}

void TstGroupOperations::addSlaves()
{
    QFETCH(QString, grMax);
    QFETCH(QStringList, add);
    QFETCH(QString, refusal);
    QFETCH(QStringList, ids);
    QVector<NetGroupAttr> list = lineA(grMax);
    // Kept for the refusal check. QVector copies on write, so edits to the working list do not
    // reach this copy.
    const QVector<NetGroupAttr> before = list;
    QVector<int> at;
    // The operation takes positions in the list, not serial numbers. They are collected in the
    // order of the names, which is also the order the expected numbers are listed in.
    for (const QString &sn : add)
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).getSN() == sn)
                at << i;
    // A null result means that the addition was made. Otherwise the result is the key of the
    // message to show, and the data rows write success as an empty string.
    const char *got = ops::addSlaves(list, at, "Line A", "Line A0");
    QCOMPARE(QString(got ? got : ""), refusal);
    // A refusal is all or nothing. With a limit of 5, U1 alone would fit, but asking for U1 and U2
    // must leave every record's group text as it was.
    if (got) {
        QCOMPARE(list.size(), before.size());
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(list.at(i).toGroupText(), before.at(i).toGroupText());
        return;
    }
    // The master is looked up after the edit, as its record is part of it: its slave list grows,
    // so it has to be marked changed along with the added readers.
    const NetGroupAttr *m = find(list, "M");
    QVERIFY(m->isChanged() || add.isEmpty());
    for (int i = 0; i < add.size(); ++i) {
        const NetGroupAttr *r = find(list, add.at(i));
        QCOMPARE(r->getGrID(), ids.at(i));
        QCOMPARE(r->getGrRole(), QString("2"));
        QCOMPARE(r->getGrMstSn(), QString("M"));
        QCOMPARE(r->getGrMstIp(), QString("10.0.0.1"));
        QCOMPARE(r->getGroupKey(), QString("Line A0"));
        QVERIFY(r->isChanged());
        // The master's entry must equal the one the slave record gives for itself, otherwise the
        // two sides of the membership would disagree.
        QVERIFY(m->getSlaves().contains(r->slaveEntry()));
    }
    // The three entries from the start include the offline S4; an addition does not drop it from
    // the master's list.
    QCOMPARE(m->getSlaves().size(), 3 + add.size());
}

// The first number counts only online slaves; an offline copy of the added reader goes, the
// added record itself stays even when offline (the master's list names it).
void TstGroupOperations::addKeepsAnOfflineCandidate()
{
    // Both U1 records are offline and have the same serial number and address. They differ in "Gr
    // ID", and the one at position 2 is the one added.
    QVector<NetGroupAttr> list
        = records({ master("M", "10.0.0.1", "A", { entry("S4", "10.0.0.4") }),
            slave("S4", "10.0.0.4", "A", "30", "M", "10.0.0.1", false),
            reader("U1", "10.0.0.11", { { "Gr En", "0" }, { "Online", "0" } }),
            reader("U1", "10.0.0.11", { { "Gr En", "0" }, { "Online", "0" }, { "Gr ID", "x" } }) });
    list[0].setGroupKey("A0");
    list[1].setGroupKey("A0");
    QCOMPARE(ops::addSlaves(list, { 2 }, "A", "A0"), nullptr);
    // Four records become three: the second U1 goes, while the offline slave S4 stays.
    QCOMPARE(list.size(), 3);
    const NetGroupAttr *added = find(list, "U1", false);
    QVERIFY(added);
    QCOMPARE(added->getGrEn(), QString("1"));
    // S4 holds 30 but is offline, so no online slave counts and the numbering starts at 2.
    QCOMPARE(added->getGrID(), QString("2"));
    QVERIFY(find(list, "M")->getSlaves().contains(added->slaveEntry()));
    // A group with slaves only has no master to join.
    QVector<NetGroupAttr> orphans
        = records({ slave("S2", "1.1.1.2", "B", "2", "X", "1.1.1.9"), ungrouped("U", "1.1.1.3") });
    orphans[0].setGroupKey("B0");
    QCOMPARE(
        QString(ops::addSlaves(orphans, { 1 }, "B", "B0")), QString("#IDS_Group_NoMasterDevice"));
}

// An online reader that leaves stays in the list as an ungrouped, changed record, while an offline
// one is dropped from the list. In both cases the master's entries shrink, here from 3 to 2 to 1.
// Records are looked up again after each edit, because dropping one moves those behind it.
void TstGroupOperations::removeDevice()
{
    QVector<NetGroupAttr> list = lineA();
    ops::removeDevice(list, *find(list, "S2"));
    QCOMPARE(find(list, "S2")->getGrEn(), QString("0"));
    QVERIFY(find(list, "S2")->isChanged() && find(list, "M")->isChanged());
    QCOMPARE(find(list, "M")->getSlaves().size(), 2);
    ops::removeDevice(list, *find(list, "S4", false));
    QVERIFY(!find(list, "S4", false));
    QCOMPARE(find(list, "M")->getSlaves().size(), 1);
    // Removing the master ungroups it alone; its slaves keep their master fields.
    ops::removeDevice(list, *find(list, "M"));
    QCOMPARE(find(list, "M")->getGrEn(), QString("0"));
    // S3 is now a slave whose master is no longer in the group, the state that the cases without a
    // master start from.
    QCOMPARE(find(list, "S3")->getGrEn(), QString("1"));
    QCOMPARE(find(list, "S3")->getGrMstSn(), QString("M"));
}

void TstGroupOperations::setMaster()
{
    QVector<NetGroupAttr> list = lineA();
    NetGroupAttr s3 = *find(list, "S3");
    // Position 2 is S3. The mode is set in the list and in the copy handed over, so the two agree
    // when the edit starts.
    list[2].setGrMode("1");
    s3.setGrMode("1");
    // The result tells whether there was an old master to demote, not whether the promotion was
    // made: a group without a master gives false and is still edited.
    QVERIFY(ops::setMaster(list, s3));
    const NetGroupAttr *now = find(list, "S3");
    const NetGroupAttr *old = find(list, "M");
    QCOMPARE(now->getGrRole(), QString("1"));
    QCOMPARE(now->getGrID(), QString("1"));
    QCOMPARE(now->getGrMode(), QString("1")); // keeps its own attributes
    QStringList entries;
    for (const NetGroupSlave &e : now->getSlaves())
        entries << e.getSn();
    // The new master takes over the other slaves in their order, the offline S4 included, leaves
    // itself out and puts the old master last.
    QCOMPARE(entries, (QStringList { "S2", "S4", "M" }));
    QCOMPARE(old->getGrRole(), QString("2"));
    // The two exchange places: S3 gives up number 10 for 1, and M receives the 10.
    QCOMPARE(old->getGrID(), QString("10"));
    QVERIFY(old->getSlaves().isEmpty());
    for (const char *sn : { "S2", "M" }) {
        QCOMPARE(find(list, sn)->getGrMstSn(), QString("S3"));
        QVERIFY(find(list, sn)->isChanged());
    }
    QCOMPARE(find(list, "S4", false)->getGrMstIp(), QString("10.0.0.3"));
}

// Both slaves name a master X that has no record. Promoting S3 gives it number 1 and S2 as its one
// entry, and S2 keeps its number 5.
void TstGroupOperations::setMasterWithoutMaster()
{
    QVector<NetGroupAttr> list = records({ slave("S2", "1.1.1.2", "B", "5", "X", "1.1.1.9"),
        slave("S3", "1.1.1.3", "B", "6", "X", "1.1.1.9") });
    for (NetGroupAttr &r : list)
        r.setGroupKey("B0");
    QVERIFY(!ops::setMaster(list, list.at(1)));
    QCOMPARE(list.at(1).getGrRole(), QString("1"));
    QCOMPARE(list.at(1).getGrID(), QString("1"));
    QCOMPARE(list.at(1).getSlaves().size(), 1);
    QCOMPARE(list.at(0).getGrMstSn(), QString("S3"));
    QCOMPARE(list.at(0).getGrID(), QString("5"));
}

void TstGroupOperations::moveSlaves()
{
    // Each case starts from a fresh list, so the numbers exchanged in one do not shift the
    // expectations of the next.
    auto three = [] {
        QVector<NetGroupAttr> list = records(
            { master("M", "1.1.1.1", "A", {}), slave("S2", "1.1.1.2", "A", "2", "M", "1.1.1.1"),
                slave("S3", "1.1.1.3", "A", "3", "M", "1.1.1.1"),
                slave("S4", "1.1.1.4", "A", "4", "M", "1.1.1.1") });
        for (NetGroupAttr &r : list)
            r.setGroupKey("A0");
        return list;
    };
    struct Case
    {
        const char *sn;
        bool up, moved;
        QStringList ids; // S2, S3, S4 after
    };
    // A move exchanges "Gr ID" with the neighbour. S3 up turns 2, 3, 4 into 3, 2, 4, and S3 down
    // turns it into 2, 4, 3. The first slave cannot go up, as the place above is the master's, and
    // the last cannot go down.
    const Case cases[] = {
        { "S3", true, true, { "3", "2", "4" } },
        { "S3", false, true, { "2", "4", "3" } },
        { "S2", true, false, { "2", "3", "4" } },
        { "S4", false, false, { "2", "3", "4" } },
    };
    for (const Case &c : cases) {
        QVector<NetGroupAttr> list = three();
        QCOMPARE(ops::moveSlave(list, *find(list, c.sn), c.up), c.moved);
        QCOMPARE((QStringList { find(list, "S2")->getGrID(), find(list, "S3")->getGrID(),
                     find(list, "S4")->getGrID() }),
            c.ids);
        // A move that is not possible must not mark the record changed, or the page would ask for
        // a save with nothing to send.
        QCOMPARE(find(list, c.sn)->isChanged(), c.moved);
    }
}

void TstGroupOperations::removeAndRenameGroups()
{
    QVector<NetGroupAttr> list = lineA();
    // Renaming to the present name is reported as no edit, and no record may be marked changed by
    // it.
    QVERIFY(!ops::renameGroup(list, "Line A0", "Line A", "Line A"));
    QVERIFY(std::none_of(
        list.cbegin(), list.cend(), [](const NetGroupAttr &r) { return r.isChanged(); }));
    QVERIFY(ops::renameGroup(list, "Line A0", "Line A", "Line Z"));
    for (const char *sn : { "M", "S2", "S3" })
        QCOMPARE(find(list, sn)->getGrName(), QString("Line Z"));
    QVERIFY(find(list, "S2")->isChanged());
    // The group is still found by its old key after the rename: renaming changes the name in the
    // records, and the key stays as it was set.
    ops::removeGroup(list, "Line A0");
    QCOMPARE(list.size(), 5); // the offline slave is gone
    for (const char *sn : { "M", "S2", "S3" }) {
        QCOMPARE(find(list, sn)->getGrEn(), QString("0"));
        QVERIFY(find(list, sn)->isChanged());
    }
    // A group of slaves only: every member leaves, offline ones are dropped.
    QVector<NetGroupAttr> orphans = records({ slave("S2", "1.1.1.2", "B", "2", "X", "1.1.1.9"),
        slave("S3", "1.1.1.3", "B", "3", "X", "1.1.1.9", false) });
    for (NetGroupAttr &r : orphans)
        r.setGroupKey("B0");
    ops::removeGroup(orphans, "B0");
    QCOMPARE(orphans.size(), 1);
    QCOMPARE(orphans.at(0).getGrEn(), QString("0"));
}

// Through the tree's own buttons: set master and move up keep the row selected, the edit is
// told to the list beside the tree, and an addition lands under the selected group.
void TstGroupOperations::pageButtonsReselect()
{
    groupEditWidget page;
    // QSignalSpy can store a signal's arguments only if their type is known to the meta-type
    // system, so this comes before the spy is made.
    qRegisterMetaType<QList<QMap<QString, QString>>>();
    QSignalSpy told(&page, &groupEditWidget::refreshUngroupDevList);
    page.setDeviceList(lineA("0"));
    page.refreshGroupTree();
    // The row is looked up anew at each use, because an edit can rebuild the tree and replace its
    // row widgets. No row pointer may be kept across a click.
    auto rowOf = [&page](const QString &sn) -> GroupDeviceBtnsWidget * {
        for (GroupDeviceBtnsWidget *w : page.deviceRows())
            if (w->getNetGroupAttr().getSN() == sn)
                return w;
        return nullptr;
    };
    // A row's buttons are there once the user selects it, as the tree shows them.
    auto select = [&page](QWidget *row) {
        // Finds the index that carries the row widget and emits the view's own signal, which
        // stands in for a mouse press without the page being shown. The row is returned so that a
        // click can be chained.
        for (int g = 0; g < page.treeModel()->rowCount(); ++g) {
            const QModelIndex group = page.treeModel()->index(g, 0);
            for (int c = 0; c < page.treeModel()->rowCount(group); ++c)
                if (page.treeView()->indexWidget(page.treeModel()->index(c, 0, group)) == row)
                    emit page.treeView()->selectItem(page.treeModel()->index(c, 0, group));
        }
        return static_cast<GroupDeviceBtnsWidget *>(row);
    };
    // With the group row selected, the addition goes to Line A and gets 11, one above the online
    // S3. Afterwards no row is selected.
    emit page.treeView()->selectItem(page.treeModel()->index(0, 0));
    page.addDevToNetGroupSlot(ungrouped("U1", "10.0.0.11"));
    QCOMPARE(told.count(), 1);
    QCOMPARE(find(page.deviceList(), "U1")->getGrID(), QString("11"));
    QVERIFY(!page.selectedRowWidget());
    QVERIFY(page.isChanged());

    QVERIFY(rowOf("S3")->moveUpButton()); // made before the row is selected, connected all the same
    select(rowOf("S3"))->moveUpButton()->click();
    // S3 had 10 and takes the 2 of its neighbour S2.
    QCOMPARE(find(page.deviceList(), "S3")->getGrID(), QString("2"));
    QCOMPARE(told.count(), 1); // reordering leaves the list alone
    QCOMPARE(page.selectedRowWidget(), rowOf("S3"));

    select(rowOf("S2"))->setMasterButton()->click();
    QCOMPARE(find(page.deviceList(), "S2")->getGrRole(), QString("1"));
    QCOMPARE(told.count(), 2);
    QCOMPARE(page.selectedRowWidget(), rowOf("S2"));
    // The new master moves to the top of its group, so its row is now the first device row of the
    // tree.
    QCOMPARE(page.deviceRows().first(), rowOf("S2"));

    // A stray button (not on a device row) changes nothing.
    QPushButton stray;
    // The slot is matched by its text at run time, so renaming it means changing this text by hand
    // as well.
    connect(&stray, SIGNAL(clicked()), &page, SLOT(onClickGroupDevDelBtn()));
    stray.click();
    QCOMPARE(told.count(), 2);
}

MW_TEST_MAIN(TstGroupOperations)
#include "tst_groupoperations.moc"
