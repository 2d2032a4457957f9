// The group tree: rows and keys built from the records, the row bars' buttons, the view's
// press-and-drag selection, the change state and the device icons.
#include "netgroupstest.h"

#include "groupeditwidget.h"
#include "grouprowwidgets.h"
#include "vxdeviceconfigs.h"
#include "vxuihelper.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

using namespace ngtest;

// Feeds records to the page, lets it rebuild the tree and reads back what the user would see:
// group keys and titles, row order and numbers, buttons, selection and icons. The records go in
// first and the rebuild follows, as the rows and keys are made from the list the page holds at
// that moment. Two cases use a single row widget without a page, to check how its buttons and
// colours follow the record and the flags set on it. The drag case needs a shown window, because
// it works with real row positions.
class TstGroupTree : public QObject
{
    Q_OBJECT
private slots:
    void groupsKeysAndMemberOrder();
    void newGroupNeedsAnUngroupedReader();
    void rowButtons_data();
    void rowButtons();
    void pressAndDragSelects();
    void changeStateCountsOnlineReaders();
    void deviceIcons();
    void rowTakesItsNewRecordsLook();
    void deviceInfoListFollowsTheRecords();

private:
    static QStringList visibleButtons(QWidget *row);
};

// Asks whether a button would show if its row were shown, so it also works for pages that are
// never opened. The names are sorted, and expected lists have to be written in alphabetical order
// to match.
QStringList TstGroupTree::visibleButtons(QWidget *row)
{
    QStringList out;
    for (QPushButton *b : row->findChildren<QPushButton *>())
        if (b->isVisibleTo(row))
            out << b->objectName();
    out.sort();
    return out;
}

void TstGroupTree::groupsKeysAndMemberOrder()
{
    groupEditWidget page;
    // The records come in mixed order, with a slave ahead of its master, so the expected order
    // must come from the page's own sorting.
    page.setDeviceList(records({
        ungrouped("S30", "10.0.0.30"), slave("S10", "10.0.0.10", "A", "10", "S1", "10.0.0.1"),
        master("S1", "10.0.0.1", "A",
            { entry("S10", "10.0.0.10"), entry("S2", "10.0.0.2"), entry("S9", "10.0.0.9"),
                entry("S5", "10.0.0.5"), entry("S99", "10.0.0.99") }),
        slave("S9", "10.0.0.9", "A", "9", "S1", "10.0.0.1"),
        slave("S2", "10.0.0.2", "A", "2", "S1", "10.0.0.1"),
        slave("S5", "10.0.0.5", "A", "1", "S1", "10.0.0.1", false), // offline, numbered below all
        master("S20", "10.0.0.20", "A", {}), // a second group of the same name
        slave("S7", "10.0.0.7", "B", "2", "S77", "10.0.0.77"), // its master is not listed
        slave("S8", "10.0.0.8", "B", "3", "S78", "10.0.0.78"),
        slave("S11", "10.0.0.11", "A", "4", "S20", "10.0.0.20"), // names S20, S20 does not list it
    }));
    page.refreshGroupTree();
    QStringList keys;
    QStringList titles;
    for (GroupNameBtnsWidget *g : page.groupRows()) {
        keys << g->getGroupKey();
        titles << g->titleLabel()->text();
    }
    // A key is the group name plus the group's position in the tree, which keeps the two masters'
    // groups named A apart. Groups without a master follow those with one and are gathered by
    // name: S7 and S8 name different masters but share B2. S11 names S20, but S20 does not list
    // it, so it lands in A3 and not in A1.
    QCOMPARE(keys, (QStringList { "A0", "A1", "B2", "A3" }));
    // The count covers the master and those listed slaves that have a record: S99 is in the list
    // of S1 but has none, so A has 5 members and not 6. Groups without a master get an empty
    // title.
    QCOMPARE(titles, (QStringList { "\nA(5)\n", "\nA(1)\n", "", "" }));
    QCOMPARE(page.treeModel()->rowCount(), 4);
    QCOMPARE(page.treeModel()->item(0)->whatsThis(), QString("groupItem"));

    // What one device row should show. The type is 1 for a master, 2 for an online slave and 3 for
    // an offline one; first and last tell which online slaves stand at the ends of their group.
    struct Row
    {
        QString sn;
        int number, type;
        bool first, last;
    };
    // Slaves sort by "Gr ID" as a number: 2, 9, 10, where text order would put 10 first. The
    // number shown is the position in the group, so S10 reads 5. S5 stands above S2, but being
    // offline it does not count as the first slave: S2 is the one that cannot move up.
    const QList<Row> expected {
        { "S1", 1, 1, false, false },
        { "S5", 2, 3, false, false },
        { "S2", 3, 2, true, false },
        { "S9", 4, 2, false, false },
        { "S10", 5, 2, false, true },
        { "S20", 1, 1, false, false },
        { "S7", 1, 2, false, false },
        { "S8", 2, 2, false, false },
        { "S11", 3, 2, false, false },
    };
    QCOMPARE(page.deviceRows().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        GroupDeviceBtnsWidget *w = page.deviceRows().at(i);
        const Row &e = expected.at(i);
        QCOMPARE(w->getNetGroupAttr().getSN(), e.sn);
        QCOMPARE(w->index(), e.number);
        QCOMPARE(w->rowType(), e.type);
        QCOMPARE(w->objectName(), QString("deviceItemWidget"));
        // A row shows its buttons only while selected, so it has to be selected before they are
        // read.
        w->setSelected(true);
        const QStringList shown = visibleButtons(w);
        // The first five rows belong to the group of S1, the one here with online slaves under a
        // master, so the ends are checked there.
        if (e.type == 2 && i < 5) {
            QCOMPARE(shown.contains("moveUpButton"), !e.first);
            QCOMPARE(shown.contains("moveDownButton"), !e.last);
        }
        if (i >= 6) // orphan rows never move
            QVERIFY(!shown.contains("moveUpButton") && !shown.contains("moveDownButton"));
    }
    // Text as plain labels: the number, product and address over the serial number.
    QCOMPARE(
        page.deviceRows().at(0)->textLabel()->text(), QString("1.VXS-FR100_IP:10.0.0.1\nSN:S1"));
    QCOMPARE(page.deviceRows().at(1)->textLabel()->text(), QString("2.IP:10.0.0.5\nSN:S5"));
    // Plain text keeps the label from reading a reader's own fields as markup.
    QCOMPARE(page.deviceRows().at(1)->textLabel()->textFormat(), Qt::PlainText);
    // Keys reach the records, so a later rebuild and the save find the groups again.
    QCOMPARE(find(page.deviceList(), "S5", false)->getGroupKey(), QString("A0"));
    // The record gets the key of the group it is shown in, not that of the master it names.
    QCOMPARE(find(page.deviceList(), "S11")->getGroupKey(), QString("A3"));
    QVERIFY(find(page.deviceList(), "S30")->getGroupKey().isEmpty());
    // S30 belongs to no group, and one such reader is enough to allow a new group.
    QVERIFY(page.newGroupButton()->isEnabled());
}

// Creating a group and adding to one both need an ungrouped reader in the list, and an offline one
// will do. The case name is given to each check, since a loop would not tell which case failed.
// The empty list has no group rows, so there the inner loop checks nothing.
void TstGroupTree::newGroupNeedsAnUngroupedReader()
{
    struct Case
    {
        const char *name;
        QList<Map> maps;
        bool enabled;
    };
    const QList<Case> cases {
        { "empty", {}, false },
        { "all grouped", { master("S1", "10.0.0.1", "A", {}) }, false },
        { "one ungrouped offline",
            { master("S1", "10.0.0.1", "A", {}),
                reader("S2", "10.0.0.2", { { "Gr En", "0" }, { "Online", "0" } }) },
            true },
    };
    for (const Case &c : cases) {
        groupEditWidget page;
        page.setDeviceList(records(c.maps));
        page.refreshGroupTree();
        QVERIFY2(page.newGroupButton()->isEnabled() == c.enabled, c.name);
        for (GroupNameBtnsWidget *g : page.groupRows())
            QVERIFY2(g->addDeviceButton()->isEnabled() == c.enabled, c.name);
        // Loading the records and building the tree must not count as an edit.
        QCOMPARE(page.isChanged(), false);
    }
}

void TstGroupTree::rowButtons_data()
{
    QTest::addColumn<Map>("map");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("last");
    QTest::addColumn<bool>("movable");
    QTest::addColumn<QStringList>("shown");
    // In alphabetical order, as the helper returns the names sorted.
    const QStringList slaveBoth { "moveDownButton", "moveUpButton", "removeButton",
        "setMasterButton" };
    QTest::newRow("master") << master("S1", "1.1.1.1", "A", {}) << false << false << true
                            << QStringList { "editPropertyButton", "removeButton" };
    QTest::newRow("slave in the middle")
        << slave("S2", "1.1.1.2", "A", "3", "S1", "1.1.1.1") << false << false << true << slaveBoth;
    QTest::newRow("first slave") << slave("S2", "1.1.1.2", "A", "2", "S1", "1.1.1.1") << true
                                 << false << true
                                 << QStringList { "moveDownButton", "removeButton",
                                        "setMasterButton" };
    // A single slave is both first and last, so neither move button is left.
    QTest::newRow("only slave") << slave("S2", "1.1.1.2", "A", "2", "S1", "1.1.1.1") << true << true
                                << true << QStringList { "removeButton", "setMasterButton" };
    QTest::newRow("not movable") << slave("S2", "1.1.1.2", "A", "2", "S1", "1.1.1.1") << false
                                 << false << false
                                 << QStringList { "removeButton", "setMasterButton" };
    // An offline master can be removed but its properties cannot be edited.
    QTest::newRow("offline master")
        << reader("S1", "1.1.1.1", { { "Gr En", "1" }, { "Gr Role", "1" }, { "Online", "0" } })
        << false << false << true << QStringList { "removeButton" };
    // The reader is in a group but has no role, so its row offers nothing even when selected.
    QTest::newRow("neither role") << reader("S1", "1.1.1.1", { { "Gr En", "1" } }) << false << false
                                  << true << QStringList {};
}

void TstGroupTree::rowButtons()
{
    QFETCH(Map, map);
    QFETCH(bool, first);
    QFETCH(bool, last);
    QFETCH(bool, movable);
    QFETCH(QStringList, shown);
    GroupDeviceBtnsWidget row;
    // The row is set up while unselected, and no button may show until it is selected, whatever
    // the record and flags say.
    row.setDevice(1, NetGroupAttr(map));
    row.setFirst(first);
    row.setLast(last);
    row.setMovable(movable);
    QVERIFY(visibleButtons(&row).isEmpty());
    row.setSelected(true);
    QCOMPARE(visibleButtons(&row), shown);
    // A record without an "Online" field gives an empty value here and counts as online.
    const bool offline = map.value("Online") == "0";
    // The text colour depends on both states: selected rows are white, or light grey when offline;
    // unselected ones are black, or dark grey when offline.
    QCOMPARE(row.textLabel()->styleSheet(),
        offline ? QString("color:#c8c8c8;") : QString("color:white;"));
    // Whether the button is enabled follows the reader's state alone. This is checked for master
    // rows too, where the button is hidden.
    QCOMPARE(row.setMasterButton()->isEnabled(), !offline);
    row.setSelected(false);
    QVERIFY(visibleButtons(&row).isEmpty());
    QCOMPARE(row.textLabel()->styleSheet(),
        offline ? QString("color:#666666;") : QString("color:black;"));
}

void TstGroupTree::pressAndDragSelects()
{
    groupEditWidget page;
    page.resize(900, 600);
    page.setDeviceList(records({ master("S1", "10.0.0.1", "A", { entry("S2", "10.0.0.2") }),
        slave("S2", "10.0.0.2", "A", "2", "S1", "10.0.0.1") }));
    page.refreshGroupTree();
    page.show();
    // The view has to be laid out on screen before its row rectangles can be used as mouse
    // positions.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    CustomTreeView *view = page.treeView();
    QSignalSpy picked(view, &CustomTreeView::selectItem);
    const QModelIndex group = page.treeModel()->index(0, 0);
    const QModelIndex first = page.treeModel()->index(0, 0, group);
    const QModelIndex second = page.treeModel()->index(1, 0, group);
    QWidget *vp = view->viewport();
    // A drag with the left button held, delivered as the window system would.
    const auto drag = [vp](const QPoint &at) {
        // In a move event the button that caused it is none; the held one is in the set of pressed
        // buttons, and that tells a drag from plain hovering.
        QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    };
    // A point 40 pixels under the last row, where the view has no item.
    const QPoint below(20, view->visualRect(second).bottom() + 40);

    // A press with the right button must not pick a row.
    QTest::mousePress(vp, Qt::RightButton, {}, view->visualRect(group).center());
    QCOMPARE(picked.count(), 0);
    QTest::mouseRelease(vp, Qt::RightButton, {}, view->visualRect(group).center());

    // The press itself selects; the button is still down when the row is checked.
    QTest::mousePress(vp, Qt::LeftButton, {}, view->visualRect(group).center());
    QCOMPARE(page.selectedRowWidget(), page.groupRows().first());
    QCOMPARE(visibleButtons(page.groupRows().first()).size(), 3);
    // Dragging onto another row moves the selection before the button is released, and the row
    // left behind hides its buttons.
    drag(view->visualRect(first).center());
    QCOMPARE(page.selectedRowWidget(), page.deviceRows().at(0));
    QVERIFY(visibleButtons(page.groupRows().first()).isEmpty());
    drag(view->visualRect(second).center());
    QCOMPARE(page.selectedRowWidget(), page.deviceRows().at(1));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, below);
    QCOMPARE(page.selectedRowWidget(), page.deviceRows().at(1)); // empty space keeps it
    // The same row twice stays selected, buttons shown.
    QTest::mouseClick(vp, Qt::LeftButton, {}, view->visualRect(second).center());
    QTest::mouseClick(vp, Qt::LeftButton, {}, view->visualRect(second).center());
    QCOMPARE(page.selectedRowWidget(), page.deviceRows().at(1));
    QVERIFY(!visibleButtons(page.deviceRows().at(1)).isEmpty());
    // A rebuild leaves nothing selected.
    page.refreshGroupTree();
    QVERIFY(!page.selectedRowWidget());
    for (GroupDeviceBtnsWidget *w : page.deviceRows())
        QVERIFY(visibleButtons(w).isEmpty());
}

void TstGroupTree::changeStateCountsOnlineReaders()
{
    QVector<NetGroupAttr> list = records({ master("S1", "10.0.0.1", "A", {}),
        slave("S2", "10.0.0.2", "A", "2", "S1", "10.0.0.1", false) });
    groupEditWidget page;
    page.setDeviceList(list);
    QVERIFY(!page.isChanged());
    // The page is given the list again after each change to it, and its state is read from the
    // records it was given last.
    list[1].setChanged(true); // only the offline reader
    page.setDeviceList(list);
    QVERIFY(!page.isChanged());
    list[0].setChanged(true);
    page.setDeviceList(list);
    QVERIFY(page.isChanged());
}

// The icon follows the role: a master gets the device picture with a badge, a slave the plain
// picture, and any other role an empty icon.
void TstGroupTree::deviceIcons()
{
    const NetGroupAttr m(master("S1", "10.0.0.1", "A", {}));
    const NetGroupAttr s(slave("S2", "10.0.0.2", "A", "2", "S1", "10.0.0.1"));
    const NetGroupAttr none(reader("S3", "10.0.0.3", { { "Gr En", "1" }, { "Gr Role", "0" } }));
    const QString picture = VXDeviceConfigs::instance()->devicePicture("VXS-FR100", QString());
    // The picture must really load and the badge must alter it, otherwise the comparisons below
    // could pass on empty or equal images.
    QVERIFY(!QPixmap(picture).isNull());
    const QImage badged
        = VXUIHelper::iconWithBadge(picture, "://res/icon/mainDevice.png").toImage();
    const QImage plain = QPixmap(picture).toImage();
    QVERIFY(badged != plain);
    // The icons are asked for at the picture's own size, so that scaling cannot make equal images
    // differ.
    const QSize size = plain.size();
    QCOMPARE(
        groupEditWidget::deviceIcon(m).pixmap(size, QIcon::Normal, QIcon::On).toImage(), badged);
    QCOMPARE(
        groupEditWidget::deviceIcon(s).pixmap(size, QIcon::Normal, QIcon::On).toImage(), plain);
    QVERIFY(groupEditWidget::deviceIcon(none).isNull());
    // "Gr En" plays no part.
    NetGroupAttr left = m;
    left.setGrEn("0");
    QCOMPARE(
        groupEditWidget::deviceIcon(left).pixmap(size, QIcon::Normal, QIcon::On).toImage(), badged);
}

void TstGroupTree::deviceInfoListFollowsTheRecords()
{
    groupEditWidget page;
    QSignalSpy sent(&page, &groupEditWidget::refreshUngroupDevList);
    // The ungrouped reader goes in first, so the order that comes out shows the sorting.
    page.setDeviceList(records({ ungrouped("S3", "10.0.0.3"), master("S1", "10.0.0.1", "A", {}) }));
    page.refreshGroupTree();
    QCOMPARE(sent.count(), 0); // a rebuild alone tells the list nothing
    const QList<Map> maps = page.deviceInfoList();
    QCOMPARE(maps.size(), 2);
    // Sorted as the tree sorts: grouped first; the edited fields written back.
    QCOMPARE(maps.at(0).value("Serial Number"), QString("S1"));
    QCOMPARE(maps.at(0).value("Gr Mst IP"), QString("10.0.0.1"));
    QCOMPARE(maps.at(1).value("Gr Mst IP"), QString("0.0.0.0"));
    QCOMPARE(maps.at(1).value("Gr Role"), QString("2"));
}


// A row that showed a silent slave and then gets the record of one that answers reads as an
// answering one again: black, and it may become the master.
void TstGroupTree::rowTakesItsNewRecordsLook()
{
    const QVector<NetGroupAttr> list = records({ slave("S5", "10.0.0.5", "A", "2", "M", "10.0.0.1", false),
        slave("S6", "10.0.0.6", "A", "3", "M", "10.0.0.1") });
    // One widget takes all three records in turn. Colour, type and button state must therefore be
    // set by every record, for an online reader as well as an offline one, or the look of the
    // previous record would stay.
    GroupDeviceBtnsWidget w;
    w.setDevice(1, list[0]);
    QCOMPARE(w.rowType(), int(GroupDeviceBtnsWidget::RowOffline));
    QVERIFY(!w.setMasterButton()->isEnabled());
    // The colour is remembered from the row itself, so this case does not depend on the exact
    // shade.
    const QString grey = w.textLabel()->styleSheet();
    w.setDevice(1, list[1]);
    QCOMPARE(w.rowType(), int(GroupDeviceBtnsWidget::RowSlave));
    QVERIFY(w.textLabel()->styleSheet() != grey);
    QVERIFY(w.setMasterButton()->isEnabled());
    // Back to the offline record: the row must turn grey again after it has been black.
    w.setDevice(1, list[0]);
    QCOMPARE(w.textLabel()->styleSheet(), grey);
}

MW_TEST_MAIN(TstGroupTree)
#include "tst_grouptree.moc"
