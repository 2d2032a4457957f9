// The four group dialogs: new group (ticks, master, limits, numbering, stale offline copies),
// attributes (lists cut to the reader's ranges, min and max checks, mode 1), add device and
// rename, each opened, shown and closed.
#include "netgroupstest.h"

#include "comboboxex.h"
#include "groupadddevicedlg.h"
#include "groupeditattrdlg.h"
#include "groupnamemodifydlg.h"
#include "newnetworkgroupdlg.h"
#include "spinboxex.h"
#include "vxpropertyinfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>

using namespace ngtest;

// Each test feeds hand-made records to a dialog's inner widget, works its controls by object name
// and reads the records back. init() runs before every test and every data row, so toasts don't
// carry over; tests that loop over cases clear them themselves.
class TstGroupDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { VXNotifier::clearToastCalls(); }
    void newGroupTicksAndMaster();
    void newGroupMembers();
    void newGroupRefusals();
    void attrListsCutToRanges();
    void attrChecksAndSave();
    void optionListsOfBothLanguages();
    void addDevice();
    void rename_data();
    void rename();
    void dialogsOpenShowAndClose();

private:
    static void restoreOptionLists();
};

// The translation table is shared by the whole process, so option lists replaced by one test would
// reach the dialogs of the next. This puts back the two English texts that attrListsCutToRanges
// overwrites.
void TstGroupDialogs::restoreOptionLists()
{
    QHash<QString, QString> texts;
    VXI18nUtil::loadTable(
        QStringLiteral(VX_SOURCE_DIR "/data/models/resources/i18n/en.xml"), &texts);
    VXI18nUtil::instance()->mergeTexts(
        { { "ID_TEXT_EGPMDE_SETTINGS", texts.value("ID_TEXT_EGPMDE_SETTINGS") },
            { "ID_TEXT_EGPSMD_SETTINGS", texts.value("ID_TEXT_EGPSMD_SETTINGS") } });
}

// The tests read the tree as one top item with the readers as its children.
static QStandardItem *top(QStandardItemModel *m)
{
    return m->item(0);
}

void TstGroupDialogs::newGroupTicksAndMaster()
{
    NewNetworkGroupDlg dlg;
    NewNetworkGroupWidget *w = dlg.widget();
    w->setDeviceList(records({ ungrouped("U10", "10.0.0.10"), master("M", "10.0.0.1", "A", {}),
        ungrouped("U9", "10.0.0.9"), ungrouped("U2", "10.0.0.2") }));
    w->initDeviceTree();
    QStandardItem *all = top(w->treeModel());
    QCOMPARE(all->whatsThis(), QString("ungroupItem"));
    QStringList order;
    for (int i = 0; i < all->rowCount(); ++i)
        order << all->child(i)->whatsThis();
    QCOMPARE(order, (QStringList { "U2", "U9", "U10" })); // numeric address order
    QCOMPARE(all->child(1)->text(), QString("VXS-FR100_10.0.0.9(SN:U9)"));
    auto *masters = w->findChild<ComboBoxEx *>("masterDeviceComboBox");
    auto *attr = w->findChild<QPushButton *>("AttrBtn");
    // The dialog is never shown here, so isVisible() would be false whatever the code does.
    // isHidden() tells whether the button itself was hidden.
    QVERIFY(attr->isHidden());

    // Ticking the top item has to reach each child, and the master list then offers all three
    // readers.
    all->setCheckState(Qt::Checked);
    for (int i = 0; i < all->rowCount(); ++i)
        QCOMPARE(all->child(i)->checkState(), Qt::Checked);
    QCOMPARE(masters->count(), 3);
    QVERIFY(!attr->isHidden());
    // With U2 cleared, U9 and U10 stay ticked. The top item turns partly ticked and the first
    // ticked reader, U9, becomes the master.
    all->child(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(all->checkState(), Qt::PartiallyChecked);
    QCOMPARE(masters->currentText(), all->child(1)->text());
    // The index counts ticked readers, not tree rows: with U2 unticked, 1 means U10. The attribute
    // dialog has to follow to the same reader.
    masters->setCurrentIndex(1);
    QCOMPARE(w->masterIndex(), 1);
    QCOMPARE(w->attrDialog()->widget()->groupAttr().getSN(), QString("U10"));
    // Any change of the ticks makes the first ticked reader the master again.
    all->child(0)->setCheckState(Qt::Checked);
    QCOMPARE(w->masterIndex(), 0);
    QCOMPARE(masters->currentText(), all->child(0)->text());
    // Once the last tick is gone there is no master, shown by index -1, and no reader whose
    // attributes could be edited.
    for (int i = 0; i < all->rowCount(); ++i)
        all->child(i)->setCheckState(Qt::Unchecked);
    QCOMPARE(all->checkState(), Qt::Unchecked);
    QCOMPARE(w->masterIndex(), -1);
    QVERIFY(attr->isHidden());
}

void TstGroupDialogs::newGroupMembers()
{
    struct Case
    {
        const char *name;
        QString grMax;
        bool accepted;
    };
    // The limit counts the master as well: U1, U2 and U3 make three members, so 2 is refused and 3
    // is just enough. An empty limit allows any of these counts.
    for (const Case &c : { Case { "limit 2 of 3", "2", false }, Case { "limit 3 of 3", "3", true },
             Case { "no limit", "", true } }) {
        // init() runs once for the whole loop, so a refused case's toast would otherwise show up
        // in the next one.
        VXNotifier::clearToastCalls();
        NewNetworkGroupDlg dlg;
        NewNetworkGroupWidget *w = dlg.widget();
        // An old group lists U3, which is also there as an offline copy.
        w->setDeviceList(records({
            master("OLD", "10.0.0.50", "Old", { entry("U3", "10.0.0.3") }),
            reader("U3", "10.0.0.3", { { "Gr En", "1" }, { "Gr Role", "2" }, { "Online", "0" } }),
            reader("U1", "10.0.0.1", { { "Gr En", "0" }, { "Gr Max", c.grMax } }),
            ungrouped("U2", "10.0.0.2"),
            ungrouped("U3", "10.0.0.3"),
        }));
        w->initDeviceTree();
        // This ticks the three readers on offer, U1, U2 and U3. OLD and the offline copy of U3
        // have "Gr En" set to 1.
        top(w->treeModel())->setCheckState(Qt::Checked);
        // Row 0 is U1, the lowest address. It is also the record that carries the limit, so the
        // limit under test is the master's own.
        w->findChild<ComboBoxEx *>("masterDeviceComboBox")->setCurrentIndex(0);
        w->findChild<QLineEdit *>("groupNameLineEdit")->setText(QString::fromUtf8("包装线 B"));
        QSignalSpy done(w, &NewNetworkGroupWidget::comfirm);
        w->findChild<QPushButton *>("okBtn")->click();
        QVERIFY2(done.count() == (c.accepted ? 1 : 0), c.name);
        if (!c.accepted) {
            QCOMPARE(toasts(), QStringList { text("#IDS_Morethan_MaxNetDevices") });
            continue;
        }
        const QVector<NetGroupAttr> out = w->deviceList();
        // The master gets number 1 and the others follow in address order, so U2 gets 2 and U3
        // gets 3.
        QCOMPARE(find(out, "U1")->getGrRole(), QString("1"));
        QCOMPARE(find(out, "U1")->getGrID(), QString("1"));
        QCOMPARE(find(out, "U2")->getGrID(), QString("2"));
        QCOMPARE(find(out, "U3")->getGrID(), QString("3"));
        QCOMPARE(find(out, "U3")->getGrMstSn(), QString("U1"));
        QCOMPARE(find(out, "U2")->getGrName(), QString::fromUtf8("包装线 B"));
        // The master isn't listed among its own slaves: three members give two entries.
        QCOMPARE(find(out, "U1")->getSlaves().size(), 2);
        QVERIFY(!find(out, "U3", false)); // the stale copy went
        // A reader may belong to one group only, so U3 leaves OLD's list when it joins the new
        // group, and OLD counts as changed because its slave list did.
        QVERIFY(find(out, "OLD")->getSlaves().isEmpty());
        QVERIFY(find(out, "OLD")->isChanged());
    }
}

void TstGroupDialogs::newGroupRefusals()
{
    NewNetworkGroupDlg dlg;
    NewNetworkGroupWidget *w = dlg.widget();
    // The only reader already leads a group, so nothing can be ticked and no master can be chosen
    // in this whole test.
    w->setDeviceList(records({ master("M", "10.0.0.1", "A", {}) }));
    w->initDeviceTree();
    QCOMPARE(top(w->treeModel())->rowCount(), 0);
    auto *name = w->findChild<QLineEdit *>("groupNameLineEdit");
    auto *ok = w->findChild<QPushButton *>("okBtn");
    QSignalSpy done(w, &NewNetworkGroupWidget::comfirm);
    // Three clicks, three refusals: no name, then a good name without a master, then a bad name.
    // The third toast is about the name although the master is still missing, so the name is
    // checked first.
    ok->click();
    name->setText("Line A");
    ok->click();
    // Pasted: the field takes it, OK refuses it (it would add pairs to the group text).
    name->setText("A;Gr En=0");
    ok->click();
    QCOMPARE(done.count(), 0);
    QCOMPARE(toasts(),
        (QStringList { text("#IDS_InputGroupName_Tips"), text("#IDS_SelectMasterDevice_Tips"),
            text("#IDS_NetGroup_NameInvalid_Tips") }));
    name->clear();
    name->setFocus();
    // Typed keys pass the field's filter, unlike setText() above: ";" and "=" are dropped, leaving
    // "abc", and 27 of the 30 x's fit before the limit of 30 characters.
    QTest::keyClicks(name, "a;b=c" + QString(30, 'x'));
    QCOMPARE(name->text(), "abc" + QString(27, 'x'));
}

void TstGroupDialogs::attrListsCutToRanges()
{
    // The mode text has two entries that must not be offered for the range 0 to 1: 2 lies outside
    // it, and "01" is left out although it reads as the number 1. The sync text uses the short
    // form, 0-3 standing for the values from 0 to 3.
    VXI18nUtil::instance()->mergeTexts(
        { { "ID_TEXT_EGPMDE_SETTINGS", "0:Sync|1:Alone|2:Other|01:Lead" },
            { "ID_TEXT_EGPSMD_SETTINGS", "0-3" } });
    GroupEditAttrWidget w;
    // An attribute is written as value<lowest-highest>, so "5<0-1>" is the value 5 with a range of
    // 0 to 1.
    w.setGroupAttr(NetGroupAttr(master(
        "M", "1.1.1.1", "A", {}, { { "Gr mode", "5<0-1>" }, { "Gr sync mode", "2<1-2>" } })));
    auto *modes = w.findChild<ComboBoxEx *>("grModeComboBox");
    auto *syncModes = w.findChild<ComboBoxEx *>("grSyncModeComboBox");
    QCOMPARE(modes->count(), 2);
    QCOMPARE(modes->itemText(0), QString("Sync"));
    QCOMPARE(modes->itemText(1), QString("Alone"));
    QCOMPARE(modes->currentText(), QString("Sync")); // 5 is outside: the lower bound
    // The values 0 to 3 cut to 1 to 2 leave two entries. The present value 2 is inside the range,
    // so it stays selected.
    QCOMPARE(syncModes->count(), 2);
    QCOMPARE(syncModes->currentData().toInt(), 2);
    // Default ranges: both spin boxes 1 to 48, the tool tips say so.
    auto *min = w.findChild<SpinBoxEx *>("grSyncModeMinSpinBox");
    QCOMPARE(min->minimum(), 1);
    QCOMPARE(min->maximum(), 48);
    QCOMPARE(w.findChild<QLabel *>("grSyncModeMinLabel")->toolTip(), QString("1~48"));
    QCOMPARE(w.findChild<QLabel *>("grSyncModeMaxLabel")->toolTip(), QString("1~48"));
    // The mode key without a text offers nothing; Save then writes mode 0 with the sync values.
    VXI18nUtil::instance()->mergeTexts({ { "ID_TEXT_EGPMDE_SETTINGS", "" } });
    // These attributes bring no sync mode, so its default range applies. Loading new attributes
    // also has to rebuild the lists, since the same widget is used again.
    w.setGroupAttr(NetGroupAttr(master("M", "1.1.1.1", "A", {}, { { "Gr mode", "1<0-1>" } })));
    QCOMPARE(modes->count(), 0);
    QCOMPARE(syncModes->count(), 2); // "0-3" cut to the default 0 to 1
    min->setValue(1);
    w.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(w.groupAttr().getGrMode(), QString("0"));
    restoreOptionLists();
}

void TstGroupDialogs::attrChecksAndSave()
{
    GroupEditAttrWidget w;
    // The loaded values pass the check, 2 being below 5, so Save starts enabled and later changes
    // can be traced to single edits.
    w.setGroupAttr(NetGroupAttr(master("M", "1.1.1.1", "A", {},
        { { "Gr mode", "0<0-1>" }, { "Gr sync min", "2<1-48>" }, { "Gr sync max", "5<1-48>" } })));
    auto *modes = w.findChild<ComboBoxEx *>("grModeComboBox");
    auto *min = w.findChild<SpinBoxEx *>("grSyncModeMinSpinBox");
    auto *max = w.findChild<SpinBoxEx *>("grSyncModeMaxSpinBox");
    auto *msg = w.findChild<QLabel *>("msgLabel");
    auto *save = w.findChild<QPushButton *>("pushButton");
    auto *minLabel = w.findChild<QLabel *>("grSyncModeMinLabel");
    QCOMPARE(modes->count(), 2);
    QVERIFY(save->isEnabled());
    // A minimum of 10 exceeds the maximum of 5, which brings the message and blocks Save. The star
    // and the red colour mark the label of the edited field, whose loaded value was 2.
    min->setValue(10);
    QCOMPARE(msg->text(), text("#IDS_NewworkingBarcode_Min_Fail"));
    QVERIFY(!save->isEnabled());
    QCOMPARE(minLabel->text(), "*" + text("#IDS_NetworkingBarcode_Min"));
    QCOMPARE(minLabel->styleSheet(), QString("color: #c00000;"));
    // Mode 1 needs no sync values: rows hidden, Save enabled; back to 0 restores both.
    modes->setCurrentIndex(modes->findData(1));
    // The widget isn't shown, so isHidden() is asked here rather than isVisible().
    QVERIFY(min->isHidden() && msg->isHidden());
    QVERIFY(save->isEnabled());
    // Back in mode 0 the check has to run again: 10 is still above 5, so Save must not stay
    // enabled from mode 1.
    modes->setCurrentIndex(modes->findData(0));
    QVERIFY(!min->isHidden());
    QVERIFY(!save->isEnabled());
    // Equal bounds are allowed: 10 and 10 clear the message.
    max->setValue(10);
    QVERIFY(msg->text().isEmpty());
    QVERIFY(save->isEnabled());
    min->setValue(2);
    QCOMPARE(minLabel->text(), text("#IDS_NetworkingBarcode_Min")); // back to the loaded value
    QCOMPARE(minLabel->styleSheet(), QString("color: black;"));
    max->setValue(99); // the spin box keeps the reader's range
    QCOMPARE(max->value(), 48);
    QSignalSpy done(&w, &GroupEditAttrWidget::comfirm);
    save->click();
    QCOMPARE(done.count(), 1);
    // The values saved are 2 from the minimum and 48 from the maximum, which was cut down from 99.
    NetGroupAttr r = w.groupAttr();
    QCOMPARE((QStringList { r.getGrMode(), r.getGrSyncMin(), r.getGrSyncMax() }),
        (QStringList { "0", "2", "48" }));
    QVERIFY(r.isChanged());
    // Saved in mode 1, only the mode is written.
    modes->setCurrentIndex(modes->findData(1));
    // The 7 is entered but must not be stored, so the minimum reads 2, as the first save left it.
    min->setValue(7);
    save->click();
    r = w.groupAttr();
    QCOMPARE((QStringList { r.getGrMode(), r.getGrSyncMin() }), (QStringList { "1", "2" }));
}

void TstGroupDialogs::optionListsOfBothLanguages()
{
    // The texts are read straight from the language files, so the result doesn't depend on the
    // language in use. Both languages must offer the same values, whatever wording they use.
    for (const char *lang : { "en", "zh_cn" }) {
        QHash<QString, QString> texts;
        QVERIFY(VXI18nUtil::loadTable(
            QStringLiteral(VX_SOURCE_DIR "/data/models/resources/i18n/%1.xml").arg(lang), &texts));
        for (const char *key : { "ID_TEXT_EGPMDE_SETTINGS", "ID_TEXT_EGPSMD_SETTINGS" }) {
            QVariantList options;
            QVERIFY2(parseStringList(texts.value(key), &options), key);
            QStringList values;
            for (const QVariant &o : options)
                values << o.value<VXFeatureInfo>().value;
            QCOMPARE(values, (QStringList { "0", "1" }));
        }
        // The key itself contains a bar; its text must have exactly one too, in both languages.
        QCOMPARE(texts.value("IDS_Save|Exit").count('|'), 1);
    }
}

void TstGroupDialogs::addDevice()
{
    // Builds a group of four, master M and slaves numbered 2, 9 and 10, plus two free readers. The
    // gap in the numbers shows that new members are numbered after the highest, not into the free
    // places.
    const auto make = [](const QString &grMax) {
        QVector<NetGroupAttr> list = records({
            master("M", "10.0.0.1", "A",
                { entry("S2", "10.0.0.2"), entry("S9", "10.0.0.9"), entry("S10", "10.0.0.10") },
                { { "Gr Max", grMax } }),
            slave("S2", "10.0.0.2", "A", "2", "M", "10.0.0.1"),
            slave("S9", "10.0.0.9", "A", "9", "M", "10.0.0.1"),
            slave("S10", "10.0.0.10", "A", "10", "M", "10.0.0.1"),
            ungrouped("U2", "10.0.0.22"),
            ungrouped("U1", "10.0.0.21"),
        });
        // The records get their group key here, and the dialog is given the same "A0" below. The
        // free readers are left without one.
        for (NetGroupAttr &r : list)
            if (r.getGrEn() == "1")
                r.setGroupKey("A0");
        return list;
    };
    struct Case
    {
        QString grMax;
        int ticks;
        QStringList ids; // empty: refused
    };
    // With four members already there, a limit of 5 leaves room for one more and refuses two. The
    // last case ticks nothing at a full limit of 4, which is accepted; its "-" only keeps ids from
    // being empty, since empty means refused.
    for (const Case &c : { Case { "", 2, { "11", "12" } }, Case { "5", 1, { "11" } },
             Case { "5", 2, {} }, Case { "4", 0, { "-" } } }) {
        VXNotifier::clearToastCalls();
        GroupAddDeviceDlg dlg;
        GroupAddDeviceWidget *w = dlg.widget();
        w->setDeviceList(make(c.grMax));
        w->setGroupName("A");
        w->setGroupKey("A0");
        w->initDeviceTree();
        QStandardItem *all = top(w->treeModel());
        // The top item starts out partly ticked, before the test has ticked anything.
        QCOMPARE(all->checkState(), Qt::PartiallyChecked);
        QCOMPARE(all->child(0)->whatsThis(), QString("U2")); // record order, unsorted
        for (int i = 0; i < c.ticks; ++i)
            all->child(i)->setCheckState(Qt::Checked);
        QSignalSpy done(w, &GroupAddDeviceWidget::comfirm);
        w->findChild<QPushButton *>("pushButton")->click();
        if (c.ids.isEmpty()) {
            QCOMPARE(done.count(), 0);
            QCOMPARE(toasts(), QStringList { text("#IDS_Morethan_MaxNetDevices") });
            continue;
        }
        QCOMPARE(done.count(), 1);
        const QVector<NetGroupAttr> out = w->deviceList();
        if (c.ticks == 0) {
            // OK with no ticks still confirms, but no record may be marked as changed.
            QVERIFY(std::none_of(
                out.cbegin(), out.cend(), [](const NetGroupAttr &r) { return r.isChanged(); }));
            continue;
        }
        const QStringList order { "U2", "U1" };
        for (int i = 0; i < c.ticks; ++i)
            QCOMPARE(find(out, order.at(i))->getGrID(), c.ids.at(i));
        // The master's list grows by one entry per ticked reader, from 3 to 4 or 5.
        QCOMPARE(find(out, "M")->getSlaves().size(), 3 + c.ticks);
        QVERIFY(find(out, "M")->isChanged());
    }
    // Ticking the top item ticks all; clearing one leaves it partly ticked.
    GroupAddDeviceDlg dlg;
    // No group name or key is set, as only the passing on of ticks is tested here and OK is never
    // pressed.
    dlg.widget()->setDeviceList(make(""));
    dlg.widget()->initDeviceTree();
    QStandardItem *all = top(dlg.widget()->treeModel());
    all->setCheckState(Qt::Checked);
    QCOMPARE(all->child(1)->checkState(), Qt::Checked);
    all->child(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(all->checkState(), Qt::PartiallyChecked);
}

void TstGroupDialogs::rename_data()
{
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("typed"); // "=" keeps the present text
    QTest::addColumn<QString>("result"); // empty: refused
    QTest::addColumn<QString>("toast");
    QTest::newRow("unchanged") << "Line A"
                               << "="
                               << "Line A"
                               << "";
    // Only an empty name is refused; blanks count as text and come back untrimmed.
    QTest::newRow("blanks only") << "Line A"
                                 << "   "
                                 << "   "
                                 << "";
    // Nothing is typed in this row, so the present name of 40 characters has to be cut when it is
    // loaded into the field.
    QTest::newRow("cut to 30") << QString(40, 'n') << "=" << QString(30, 'n') << "";
    QTest::newRow("empty") << "Line A"
                           << ""
                           << ""
                           << "#IDS_NetGroup_Name_Tips";
    QTest::newRow("pasted ;") << "Line A"
                              << "A;Gr En=0"
                              << ""
                              << "#IDS_NetGroup_NameInvalid_Tips";
    QTest::newRow("pasted tab") << "Line A"
                                << "A\tB"
                                << ""
                                << "#IDS_NetGroup_NameInvalid_Tips";
    // The readers' code page holds "包装线", "ä" and "ß"; only half of a surrogate pair is
    // refused, named by its code (drawn as itself it would be a blank box).
    QTest::newRow("outside the code page") << "Line A" << QString::fromUtf8("Zürich-") + QChar(0xDC01) << ""
                                           << QString::fromUtf8("#IDS_AliasCodePage_Tips|U+DC01");
    QTest::newRow("Latin letters") << "Line A" << QString::fromUtf8("Zürich-äß") << QString::fromUtf8("Zürich-äß") << "";
    QTest::newRow("Chinese") << "Line A" << QString::fromUtf8("包装线 B") << QString::fromUtf8("包装线 B") << "";
}

// Each row loads a name, replaces it unless told to keep it, and presses OK. An accepted name
// gives one signal and no toast, a refused one gives a toast and no signal.
void TstGroupDialogs::rename()
{
    QFETCH(QString, present);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QString, toast);
    GroupNameModifyDlg dlg;
    GroupNameModifyWidget *w = dlg.widget();
    w->setGroupName(present);
    // setText() stands for pasting: it gets past the filter on typed keys, so OK itself has to
    // find the bad characters.
    if (typed != "=")
        w->findChild<QLineEdit *>("groupNameLineEdit")->setText(typed);
    QSignalSpy done(w, &GroupNameModifyWidget::comfirm);
    w->findChild<QPushButton *>("btnOK")->click();
    QCOMPARE(done.count(), result.isEmpty() ? 0 : 1);
    if (!result.isEmpty())
        QCOMPARE(w->groupName(), result);
    // A key, or a key and what fills it in.
    const QString told = toast.contains('|') ? text(toast.section('|', 0, 0).toLatin1()).arg(toast.section('|', 1))
                                             : text(toast.toLatin1());
    QCOMPARE(toasts(), toast.isEmpty() ? QStringList {} : QStringList { told });
}

void TstGroupDialogs::dialogsOpenShowAndClose()
{
    const QVector<NetGroupAttr> list
        = records({ master("M", "10.0.0.1", "A", {}), ungrouped("U1", "10.0.0.2") });
    // What each dialog should look like, with a function that builds it, so that a dialog is made
    // only when its turn comes.
    struct Made
    {
        const char *title;
        QSize size;
        std::function<WDialogEx *()> make;
    };
    const QList<Made> dialogs {
        { "#IDS_NewGroup", { 900, 600 },
            [&] {
                auto *d = new NewNetworkGroupDlg;
                d->widget()->setDeviceList(list);
                d->widget()->initDeviceTree();
                return d;
            } },
        { "#IDS_EditProperty", { 500, 400 },
            [&] {
                auto *d = new GroupEditAttrDlg;
                d->widget()->setGroupAttr(list.first());
                return d;
            } },
        { "#IDS_AddDevice", { 800, 600 },
            [&] {
                auto *d = new GroupAddDeviceDlg;
                d->widget()->setDeviceList(list);
                d->widget()->initDeviceTree();
                return d;
            } },
        { "#IDS_ModifyGroupName", { 300, 200 },
            [] {
                auto *d = new GroupNameModifyDlg;
                d->widget()->setGroupName("A");
                return d;
            } },
    };
    for (const Made &m : dialogs) {
        // Each dialog is owned here and destroyed before the next one is made.
        std::unique_ptr<WDialogEx> d(m.make());
        QCOMPARE(d->titleLabel()->text(), text(m.title));
        QCOMPARE(d->size(), m.size);
        int shown = 0;
        // This has to come before exec(), which doesn't return until something closes the dialog.
        // Capturing shown by reference works because exec() ends while it is still in scope.
        onNextDialog([&shown](QDialog *dlg) {
            shown = dlg->isVisible();
            // The cast holds because the modal dialog is the WDialogEx made above.
            static_cast<WDialogEx *>(dlg)->closeButton()->click();
        });
        QCOMPARE(d->exec(), 0); // the title bar's close rejects
        // A shown of 0 would mean that the callback didn't run or that the dialog was modal but
        // not visible.
        QCOMPARE(shown, 1);
    }
}

MW_TEST_MAIN(TstGroupDialogs)
#include "tst_groupdialogs.moc"
