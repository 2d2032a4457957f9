// From the home page with the fake readers on loopback: choose a group reader, open the
// group editor, add an ungrouped reader to "Line A" with the list's add button, save, go
// back, and find the reader under its group as the readers report it after the rescan.
#include "netgroupstest.h"

#include "../common/homeselect.h"
#include "fakedeviceudp.h"
#include "groupeditwidget.h"
#include "grouprowwidgets.h"
#include "mainframe.h"
#include "vxdevicekit.h"
#include "vxscreenaudit.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QStackedWidget>

using namespace ngtest;

namespace {
// Shared by the fake reader and the checks. Being outside ASCII, the name also tests the encoding
// on the way out and back.
const QString kLineB = QString::fromUtf8("包装线 B");

// Searches the groups in order and returns the first match, or null when no group holds the id.
// The null result lets the polling checks use it directly as their condition.
WBaseDeviceListItem *listed(WDeviceList *list, const QString &id)
{
    for (WDeviceGroupItem *g : list->groups())
        if (WBaseDeviceListItem *item = g->findItem(id, true))
            return item;
    return nullptr;
}
} // namespace

// Runs one long scenario against the real main window, each step starting from the state the last
// one left. initTestCase() starts the fake readers and puts their port in the environment before
// the test slot builds the window. The slot then waits for discovery, edits and saves a group, and
// reads the requests recorded by the fake to see what was sent. Discovery and saving finish in the
// event loop, so their results are polled with a time limit.
class TstNetGroupsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void addToLineAAndSave();

private:
    QJsonObject device(const Map &m) const;
    // A member, so that the readers keep answering after initTestCase() has returned.
    vxtest::FakeDeviceUdp m_fake;
};

// The pairs are copied over the "Supp Gr" default, so a map that has this key overrides it.
// Address, serial number and MAC are also passed separately; a missing one goes out empty.
QJsonObject TstNetGroupsE2E::device(const Map &m) const
{
    QJsonObject extra { { "Supp Gr", "1" } };
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        extra.insert(it.key(), it.value());
    return vxtest::fakeDevice(
        m.value("Ip Address"), m.value("Serial Number"), m.value("MAC Address"), extra);
}

void TstNetGroupsE2E::initTestCase()
{
    // Line A holds M1 and S2, U3 belongs to no group, and B6 is a master without slaves. S2 has ID
    // 2, which is why U3 is expected to get 3 later.
    const QJsonArray devices {
        device(master(
            "M1", "127.0.0.71", "Line A", { entry("S2", "127.0.0.72") }, { { "Gr Max", "4" } })),
        device(slave("S2", "127.0.0.72", "Line A", "2", "M1", "127.0.0.71")),
        device(ungrouped("U3", "127.0.0.73")),
        device(master("B6", "127.0.0.76", kLineB, {})),
    };
    QVERIFY(m_fake.start(QJsonObject { { "devices", devices } }, 0));
    // The port is known once start() has succeeded, so it is read back from the fake and not fixed
    // here.
    qputenv("VX_DISCOVERY_PORT", QByteArray::number(m_fake.port()));
}

void TstNetGroupsE2E::addToLineAAndSave()
{
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    MainPageClient *home = frame.homePage();
    DeviceListWidget *list = home->deviceList();
    QTRY_VERIFY_WITH_TIMEOUT(listed(list->allDevicesList(), "MAC-U3"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(listed(list->allDevicesList(), "MAC-B6"), 10000);
    mwtest::selectListedDevice(home, "MAC-M1");
    QPushButton *groupEdit = home->actionButton("Id_Btn_NetworkGroupEdit");
    QTRY_VERIFY(groupEdit->isVisible());
    groupEdit->click();
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageNetGroupEdit"));
    groupEditWidget *editor = home->groupEditor();
    QStringList titles;
    int lineA = -1;
    for (int i = 0; i < editor->groupRows().size(); ++i) {
        titles << editor->groupRows().at(i)->titleLabel()->text().trimmed();
        if (editor->groupRows().at(i)->getGroupName() == "Line A")
            lineA = i;
    }
    // The number in a title counts the master too: M1 and S2 make 2, B6 alone makes 1. This also
    // proves that lineA was found before it is used as a row.
    QCOMPARE(titles, (QStringList { "Line A(2)", kLineB + "(1)" }));
    // The list beside the tree offers the ungrouped reader; clicked, its add button shows.
    auto *item = dynamic_cast<WDeviceListItem *>(listed(list->editGroupList(), "U3"));
    QVERIFY(item);
    QTest::mouseClick(item, Qt::LeftButton);
    QVERIFY(item->isButtonShown(WDeviceListItem::AddGroup));

    // The selected group is the one the add button works on, so Line A must be selected before the
    // click.
    emit editor->treeView()->selectItem(editor->treeModel()->index(lineA, 0));
    QTest::qWait(100);
    QVERIFY(vxtest::shootScreen(&frame, "netgroups-home"));
    item->button(WDeviceListItem::AddGroup)->click();
    QVERIFY(editor->isChanged());
    QVERIFY(!listed(list->editGroupList(), "U3")); // no longer ungrouped

    // Both records are emptied so that the checks below see this save and nothing earlier.
    m_fake.clearEvents();
    VXNotifier::clearToastCalls();
    editor->setSavePolling(20, 100);
    editor->findChild<QPushButton *>("SaveGroupToDevice")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isSaving(), 5000);
    QCOMPARE(toasts(), QStringList { text("#IDS_SaveGroup_Success") });
    QVERIFY(!editor->isChanged());
    // Keyed by serial number: a repeated request replaces the earlier one, and keys() comes out
    // sorted, so the check does not depend on the order of sending.
    QMap<QString, QJsonObject> sent;
    for (const QJsonObject &e : m_fake.events("request"))
        if (e.value("cmd").toString() == "1040")
            sent.insert(e.value("pairs").toObject().value("Serial Number").toString(),
                e.value("pairs").toObject());
    // S2 is sent nothing, as its own data did not change. M1 needs the longer slave list and U3
    // its new membership.
    QCOMPARE(sent.keys(), (QStringList { "M1", "U3" }));
    QCOMPARE(sent["M1"].value("Gr slave").toString(),
        QString("<127.0.0.72,MAC-S2,S2>,<127.0.0.73,MAC-U3,U3>"));
    QCOMPARE(sent["U3"].value("Gr ID").toString(), QString("3"));
    QCOMPARE(sent["U3"].value("Gr Mst SN").toString(), QString("M1"));
    QCOMPARE(sent["U3"].value("Gr Role").toString(), QString("2"));

    // The second group resent as it is: its Chinese name goes out and comes back intact.
    for (int i = 0; i < editor->groupRows().size(); ++i)
        if (editor->groupRows().at(i)->getGroupName() == kLineB)
            emit editor->treeView()->selectItem(editor->treeModel()->index(i, 0));
    editor->findChild<QPushButton *>("SaveGroupToDevice")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isSaving(), 5000);
    // The toast of the first save is still recorded, hence last().
    QCOMPARE(toasts().last(), text("#IDS_SaveGroup_Success"));

    // Back: nothing unsaved, so no question; the list rescans and files U3 under Line A.
    QSignalSpy rescan(home, &MainPageClient::signal_deviceRefresh);
    list->findChild<QPushButton *>("btnReback")->click();
    QCOMPARE(rescan.count(), 1);
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageTips"));
    WDeviceList *groups = list->groupDevicesList();
    // A group is found by its name and its master's serial number joined with "-". The && keeps
    // findItem() from being called on a null group while the rescan is still running.
    QTRY_VERIFY_WITH_TIMEOUT(
        groups->findGroup("Line A-M1") && groups->findGroup("Line A-M1")->findItem("MAC-U3", true),
        10000);
    QTRY_VERIFY_WITH_TIMEOUT(groups->findGroup(kLineB + "-B6"), 10000);

    // Leaving with a change: Save stays, Exit goes back and rescans.
    groupEdit->click();
    emit editor->treeView()->selectItem(editor->treeModel()->index(0, 0));
    for (GroupDeviceBtnsWidget *w : editor->deviceRows())
        if (w->getNetGroupAttr().getSN() == "U3") {
            // Row 0 is the master, row 1 is S2 and row 2 is U3, the last one added.
            emit editor->treeView()->selectItem(
                editor->treeModel()->index(2, 0, editor->treeModel()->index(0, 0)));
            w->removeButton()->click();
            // Leaves the loop at once, as the removal may change the rows being walked.
            break;
        }
    QVERIFY(editor->isChanged());
    // Set up before the click, because the dialog opens and must be answered within it. The 0
    // given to done() takes the Exit path, so the removal is not saved.
    onNextDialog([](QDialog *d) { d->done(0); });
    list->findChild<QPushButton *>("btnReback")->click();
    QCOMPARE(rescan.count(), 2);
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageTips"));
}

MW_TEST_MAIN(TstNetGroupsE2E)
#include "tst_netgroups_e2e.moc"
