// The pre-processing setting: reading and display of the setting string, the device's
// offer, the chain editor's rows and buttons, the page control against the fake reader.
#include "devicelesspages.h"
#include "devicecontrolstest.h"
#include "preimagemethodtable.h"
#include "preimagesetting.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceresource.h"
#include "vxi18nutil.h"
#include "vxpreimagecontrol.h"
#include "vxpreimagedlg.h"
#include "vxpropertywidget.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"
#include "vxvisiontools.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// Methods 1 and 5 take no strength, 2 takes 1 to 3, 7 takes 3, 5 or 7; four slots.
const QString Limit = QStringLiteral("0ZI1-4ZS1|2|5|7ZF0AB1-3AC0AF3|5|7AH");

// Pads a setting with unused slots. An entry is the method number, "ZF", the strength and the
// method's two-letter code, so "0ZF0AA" is method 0 at strength 0. The head must already hold the
// "ZI" and "ZS" parts, and its entries plus the fillers should add up to the slot count:
// fill("0ZI4ZS2ZF3AC", 3) gives one real entry and three unused ones.
QString fill(const QString &head, int fillers)
{
    return head + QString("0ZF0AA").repeated(fillers);
}

// Reads the rows as the user sees them, top to bottom. It dereferences listWidget(), so it fits
// only an editor that built its form; one made with a null command has no list.
QStringList rows(const VXPreImageDlg &dlg)
{
    QStringList out;
    for (int i = 0; i < dlg.listWidget()->count(); ++i)
        out << dlg.listWidget()->item(i)->text();
    return out;
}

// Packs the enabled states into one string in the order add, delete, up, down, so one comparison
// checks all four: "1110" means that only down is off.
QString buttonStates(const VXPreImageDlg &dlg)
{
    QString s;
    for (QPushButton *b : {dlg.addButton(), dlg.deleteButton(), dlg.upButton(), dlg.downButton()})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

} // namespace

// Qt Test runs each private slot as a test and feeds a slot from its "_data" partner, once per
// row. The tests go from the plain string functions, through the method table, to the editor and
// finally the control inside a page. Those that need a device share the one fixture in m_device.
class TestPreImageControl : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. The device has to be up by then, because the editor and page
    // tests take their command and connector from it.
    void initTestCase()
    {
        QVERIFY(dctest::registerControls());
        m_device = new DeviceFixture;
        QVERIFY(m_device->start(DeviceFixture::Tcp));
    }
    void cleanupTestCase()
    {
        // Deleting is harmless even if initTestCase stopped before creating the fixture, as the
        // pointer starts out null.
        delete m_device;
    }

    void entriesAndIndex_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("strengths");
        // "3ZI2ZS" gives index 3, then "1ZF0AB" and "2ZF12AC" split into methods 1 and 2 with
        // strengths 0 and 12. A strength may therefore have more than one digit.
        QTest::newRow("two") << "3ZI2ZS1ZF0AB2ZF12AC" << true << 3 << QStringList{"1", "2"} << QStringList{"0", "12"};
        QTest::newRow("no ZI") << "1ZF0AB" << false << -1 << QStringList() << QStringList();
        // Without "ZS" the index before "ZI" is still taken.
        QTest::newRow("no ZS") << "7ZI1ZF0AB" << false << 7 << QStringList() << QStringList();
        // No entries is still a valid setting: only a missing "ZI" or "ZS" makes the result false.
        QTest::newRow("no entries") << "0ZI4ZS" << true << 0 << QStringList() << QStringList();
        // An index that is no number reads as 0 and doesn't make the setting invalid.
        QTest::newRow("non-number index") << "xZI1ZS4ZF1AE" << true << 0 << QStringList{"4"} << QStringList{"1"};
        // An entry begins after the letter before its "ZF": "9" belongs to the second one.
        QTest::newRow("glued") << "0ZI2ZSab1ZF2AC9ZF1AJ" << true << 0 << QStringList{"1", "9"} << QStringList{"2", "1"};
    }
    void entriesAndIndex()
    {
        QFETCH(QString, setting);
        QFETCH(bool, valid);
        QFETCH(int, index);
        QFETCH(QStringList, methods);
        QFETCH(QStringList, strengths);
        // Starts at the same -1 that the "no ZI" row expects, so that row passes whether the
        // parser writes -1 or leaves the variable alone.
        int gotIndex = -1;
        QStringList m, s;
        QCOMPARE(parsePreImageSetting(setting, &gotIndex, &m, &s), valid);
        QCOMPARE(gotIndex, index);
        QCOMPARE(m, methods);
        QCOMPARE(s, strengths);
    }

    void splitAndCodes()
    {
        QCOMPARE(splitPreImageEntries("1ZF0AB2ZF3AC"), (QStringList{"1ZF0AB", "2ZF3AC"}));
        QCOMPARE(splitPreImageEntries("no entries"), QStringList());
        // A bare "ZF" counts as an entry although it has no number, strength or code.
        QCOMPARE(splitPreImageEntries("ZF"), QStringList{"ZF"});
        QCOMPARE(splitPreImageEntries(QString()), QStringList());
        QCOMPARE(preImageMethodCode(0), QString("AA"));
        QCOMPARE(preImageMethodCode(25), QString("AZ"));
        // The code counts in base 26 with A as 0: 25 is 0*26+25, "AZ", and 26 is 1*26+0, "BA".
        QCOMPARE(preImageMethodCode(26), QString("BA"));
        // One element in four slots leaves three fillers. The code "AC" is derived from method
        // number 2, since the caller passes only method and strength.
        QCOMPARE(buildPreImageSetting(0, 4, {{"2", "3"}}), fill("0ZI4ZS2ZF3AC", 3));
        // More elements than slots: written whole, no filler.
        QCOMPARE(buildPreImageSetting(1, 1, {{"1", "0"}, {"5", "0"}}), QString("1ZI1ZS1ZF0AB5ZF0AF"));
    }

    void displayText_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("shown");
        // This table never loads an offer, while the one in displayText() does, so the rows also
        // show that method names don't depend on the offer.
        PreImageMethodTable t;
        const QString low = VXI18nUtil::textById("ID_IMAGE_LOW");
        QTest::newRow("one of eight") << fill("0ZI8ZS1ZF0AB", 7) << t.methodName(1);
        QTest::newRow("first 0 counts as 1") << fill("0ZI8ZS0ZF0AA", 7) << t.methodName(1);
        // Strength 3 appears as a word in brackets, strength 0 adds no brackets, and a comma joins
        // the entries.
        QTest::newRow("strength 3 and 0") << "0ZI4ZS2ZF3AC5ZF0AF" << t.methodName(2) + "(" + low + "),"
                + t.methodName(5);
        QTest::newRow("strength 12") << "0ZI4ZS2ZF12AC" << t.methodName(2) + "(12)";
        // Only the first entry may be method 0 or 1 without ending the text. Here method 1 comes
        // second, so method 5 behind it isn't shown either.
        QTest::newRow("later 1 ends") << "0ZI4ZS2ZF0AC1ZF0AB5ZF0AF" << t.methodName(2);
        QTest::newRow("later 0 ends") << "0ZI4ZS5ZF0AF0ZF0AA2ZF0AC" << t.methodName(5);
        QTest::newRow("no ZI") << "garbage" << "garbage";
        QTest::newRow("no ZS") << "0ZI1ZF0AB" << "0ZI1ZF0AB";
        QTest::newRow("no entries") << "0ZI4ZS" << "";
        // 101 entries is the first count past the limit, and the setting then comes back as it is.
        const QString many = fill("0ZI101ZS", 101);
        QTest::newRow("over 100 entries") << many << many;
    }
    void displayText()
    {
        QFETCH(QString, setting);
        QFETCH(QString, shown);
        PreImageMethodTable t;
        t.load(Limit);
        QCOMPARE(t.toDisplayText(setting), shown);
    }

    void genericNamesAndStrengthTexts()
    {
        PreImageMethodTable t;
        // The list is indexed by method number, so 17 names cover methods 0 to 16.
        QCOMPARE(t.methodNames().size(), 17);
        const QString generic = VXI18nUtil::textById("ID_IPPSET13");
        // Makes sure a real text was found; otherwise the comparisons below would only match a
        // placeholder with itself.
        QVERIFY(!generic.isEmpty() && generic != "id_ippset13");
        QCOMPARE(t.toDisplayText("0ZI1ZS20ZF0AU"), generic + "20");
        // Displaying method 20 extended the list to numbers 0 to 20, which makes 21 names, with
        // the gap from 17 on filled by generic ones.
        QCOMPARE(t.methodNames().size(), 21);
        QCOMPARE(t.methodNames().at(17), generic + "17");
        QCOMPARE(t.strengthText(3), VXI18nUtil::textById("ID_IMAGE_LOW"));
        QCOMPARE(t.strengthText(4), QString("4"));
        QCOMPARE(t.strengthText(12), QString("12"));
        // A huge number from a device shows, without a list of names up to it.
        QCOMPARE(t.toDisplayText("0ZI1ZS99999999ZF0AA"), generic + "99999999");
        QCOMPARE(t.methodNames().size(), 21);
    }

    void offer()
    {
        PreImageMethodTable t;
        t.load(Limit);
        QCOMPARE(t.slotCount(), 4);
        QCOMPARE(t.indexMin(), 0);
        QList<int> numbers;
        for (const STRU_PREIMAGE_METHOD *m : t.methods())
            numbers << m->method;
        QCOMPARE(numbers, (QList<int>{1, 2, 5, 7}));
        const STRU_PREIMAGE_METHOD *two = t.findMethod(2);
        QCOMPARE((QPair<int, int>(two->strengthMin, two->strengthMax)), (QPair<int, int>(1, 3)));
        // Method 1 lists only strength 0, which leaves its description empty.
        QCOMPARE(t.findMethod(1)->strengthDescription, QString());
        QVERIFY(t.findMethod(1)->acceptsStrength(0));
        // 4 lies between method 7's smallest and largest strength but isn't among the listed 3, 5
        // and 7.
        QVERIFY(!t.findMethod(7)->acceptsStrength(4));
        // Loaded once: another offer changes nothing.
        t.load("0ZI1ZS9ZF");
        QCOMPARE(t.methods().size(), 4);

        // Strengths listed out of order: each listed one is accepted, not only a range.
        PreImageMethodTable odd;
        odd.load("0ZI1ZS2ZF5|1|3AC");
        const STRU_PREIMAGE_METHOD *m = odd.findMethod(2);
        // Min and max are the first and last listed values, not the smallest and largest, so they
        // can't serve as a range check here; acceptsStrength() goes by the list.
        QCOMPARE((QPair<int, int>(m->strengthMin, m->strengthMax)), (QPair<int, int>(5, 3)));
        QVERIFY(m->acceptsStrength(1) && m->acceptsStrength(5) && !m->acceptsStrength(2));
        // Without "ZS": one slot.
        QCOMPARE(odd.slotCount(), 1);

        // A reversed range offers nothing; a huge one its first strengths, methods up to "ZZ".
        PreImageMethodTable huge;
        huge.load("0ZI1ZS700|2|0-2000000000ZF5-1AC0-2000000000AA");
        // The highest two-letter code, "ZZ", is 25*26+25 = 675, so 700 is dropped. Method 2 is
        // named alone and again within the range but is counted once.
        QCOMPARE(huge.methods().size(), PreImageMethodTable::MaxMethodNumber + 1);
        QVERIFY(huge.findMethod(2)->strengths.isEmpty());
        QCOMPARE(huge.findMethod(0)->strengths.size(), PreImageMethodTable::MaxStrengths);
        QVERIFY(!huge.findMethod(700));
        // Methods keep the order of the offer: 2 is listed ahead of the range that begins with 0.
        QCOMPARE(huge.methods().at(0)->method, 2);
    }

    void editorRowsAndButtons()
    {
        PreImageMethodTable t;
        t.load(Limit);
        // The editor is given the table's address, so the table is declared first and outlives it.
        VXPreImageDlg dlg(m_device->command(), &t);
        QSignalSpy changes(&dlg, &VXPreImageDlg::signal_change);
        // With no rows there is nothing to delete or move, so only Add is on.
        QCOMPARE(buttonStates(dlg), QString("1000"));
        // A string given to the editor shows without a report.
        dlg.setValue(fill("0ZI4ZS2ZF2AC5ZF0AF", 2));
        QCOMPARE(rows(dlg), (QStringList{t.methodName(2) + "(2)", t.methodName(5)}));
        QCOMPARE(changes.count(), 0);
        // Method 5 takes no strength: its strength choice hides.
        QCOMPARE(dlg.typeCombo()->currentText(), t.methodName(5));
        // isHidden() is used because the editor is never shown here: isVisible() would be false
        // for every child and prove nothing.
        QVERIFY(dlg.valueCombo()->isHidden());
        // After setValue() the last row is current, so it can move up but not down.
        QCOMPARE(buttonStates(dlg), QString("1110"));
        dlg.upButton()->click();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.last().at(0).toString(), fill("0ZI4ZS5ZF0AF2ZF2AC", 2));
        // The selection follows the moved entry, which is now the first row, so up goes off and
        // down comes on.
        QCOMPARE(buttonStates(dlg), QString("1101"));
        dlg.downButton()->click();
        QCOMPARE(changes.last().at(0).toString(), fill("0ZI4ZS2ZF2AC5ZF0AF", 2));
        dlg.listWidget()->setCurrentRow(0);
        QCOMPARE(dlg.typeCombo()->currentText(), t.methodName(2));
        QCOMPARE(dlg.valueCombo()->currentData().toInt(), 2);
        QVERIFY(!dlg.valueCombo()->isHidden());
        // A strength change applies to the current row.
        dlg.valueCombo()->setCurrentIndex(dlg.valueCombo()->findData(3));
        QCOMPARE(changes.last().at(0).toString(), fill("0ZI4ZS2ZF3AC5ZF0AF", 2));
        QCOMPARE(rows(dlg).first(), t.methodName(2) + "(" + t.strengthText(3) + ")");
        // Four rows fill four slots: Add goes off.
        dlg.addButton()->click();
        // A new row goes to the end and takes the method and strength in the combo boxes, here 2
        // and 3 from the selected first row.
        dlg.addButton()->click();
        QCOMPARE(dlg.listWidget()->count(), 4);
        QCOMPARE(changes.last().at(0).toString(), QString("0ZI4ZS2ZF3AC5ZF0AF2ZF3AC2ZF3AC"));
        QVERIFY(!dlg.addButton()->isEnabled());
        // The string it built last changes nothing; another rebuilds the rows silently.
        const int reported = changes.count();
        // Row 1 is picked because a rebuild would make the last row current, as seen above;
        // staying on row 1 proves that the rows were left alone.
        dlg.listWidget()->setCurrentRow(1);
        dlg.setValue(changes.last().at(0).toString());
        QCOMPARE(dlg.listWidget()->currentRow(), 1);
        dlg.setValue(fill("0ZI4ZS1ZF0AB", 3));
        QCOMPARE(rows(dlg), QStringList{t.methodName(1)});
        QCOMPARE(changes.count(), reported);
        dlg.deleteButton()->click();
        // Deleting the only row reports a string of four fillers, not an empty one.
        QCOMPARE(changes.last().at(0).toString(), fill("0ZI4ZS", 4));
        QCOMPARE(buttonStates(dlg), QString("1000"));
    }

    // Entries the device does not offer, or with a strength it does not list, stay as rows
    // with their numbers and go back as they came.
    void editorKeepsUnofferedEntries()
    {
        PreImageMethodTable t;
        t.load(Limit);
        VXPreImageDlg dlg(m_device->command(), &t);
        QSignalSpy changes(&dlg, &VXPreImageDlg::signal_change);
        // Method 9 isn't in the offer, method 7 is but without strength 4, and the closing method
        // 0 entry is a filler that gets no row.
        dlg.setValue("2ZI4ZS9ZF4AJ7ZF4AH5ZF0AF0ZF0AA");
        QCOMPARE(rows(dlg), (QStringList{"9(4)", "7(4)", t.methodName(5)}));
        dlg.listWidget()->setCurrentRow(2);
        dlg.upButton()->click();
        // The swap moves whole entries with their codes, the index 2 is kept, and the fourth slot
        // is filled again.
        QCOMPARE(changes.last().at(0).toString(), QString("2ZI4ZS9ZF4AJ5ZF0AF7ZF4AH0ZF0AA"));
    }

    void editorWithoutDevice()
    {
        PreImageMethodTable t;
        t.load(Limit);
        // Without a command no form is built, so the list pointer is null and setValue() has to
        // cope with that.
        VXPreImageDlg none(nullptr, &t);
        QVERIFY(!none.listWidget());
        none.setValue("0ZI4ZS1ZF0AB");
        QVERIFY(none.isInert());
        // A command model whose connection has gone: the form shows and stays inert.
        VXDeviceCommand orphan(nullptr);
        VXPreImageDlg inert(&orphan, &t);
        QVERIFY(inert.listWidget());
        inert.setValue("0ZI4ZS1ZF0AB");
        QCOMPARE(inert.listWidget()->count(), 0);
        QCOMPARE(inert.typeCombo()->count(), 0);
    }

    void pageControl()
    {
        const QString items = dctest::item("IPPSET", "PREIMAGE",
            QString("Limit=\"%1\" Default=\"%2\"").arg(Limit, fill("0ZI4ZS2ZF2AC", 3)));
        {
            // No device: nothing to edit with.
            DevicelessPages w;
            // This page lives in its own scope and is gone before a device is made current below.
            w.setProperty(dctest::page(items));
            VXControlBase *c = w.findControl("IPPSET");
            QVERIFY(!c || !c->widget());
        }
        dctest::CurrentDevice current(m_device->connector());
        QWidget top;
        top.setObjectName("preImagePage");
        auto *v = new QVBoxLayout(&top);
        // The page belongs to the stack widget top, which deletes it, so there is no delete here.
        auto *w = new DevicelessPages(&top);
        // The device is handed over before setProperty() builds the controls; a page without one
        // gets no editor, as the block above checks.
        current.handTo(w);
        v->addWidget(w);
        w->setProperty(dctest::page(items));
        auto *c = qobject_cast<VXPreImageControl *>(w->findControl("IPPSET"));
        QVERIFY(c && c->editor());
        PreImageMethodTable names;
        QCOMPARE(rows(*c->editor()), QStringList{names.methodName(2) + "(2)"});
        QCOMPARE(c->text().toString(), names.methodName(2) + "(2)");
        c->editor()->addButton()->click();
        // The edit travels from the editor to the control's value without a further call, and the
        // two unused slots are padded again.
        QCOMPARE(c->value().toString(), fill("0ZI4ZS2ZF2AC2ZF2AC", 2));
        QVERIFY(c->isChanged());
        // A value from the device shows in the editor.
        c->setValue(fill("0ZI4ZS5ZF0AF", 3));
        QCOMPARE(rows(*c->editor()), QStringList{names.methodName(5)});
        top.resize(560, 400);
        top.show();
        // The window must be on screen before the texts are checked and the picture is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QVERIFY(dctest::translated(&top));
        QVERIFY(vxtest::shootScreen(&top, "workflow_preimage"));
    }

    // The sample camera's package: the camera tool's page offers the focus control, the barcode
    // tool's the pre-processing chain with an offer the table reads.
    void samplePackageOffersThem()
    {
        VXVisionTools tools(nullptr);
        tools.init(QStringLiteral(VX_SOURCE_DIR "/data/models/VXS-VC200"));
        // Returns the first item of the given control type, page by page and group by group, or
        // null. The item belongs to the property info, so it may be used only while that info
        // lives. The return type is spelled out because the item pointer and nullptr would
        // otherwise deduce different types.
        auto find = [](_tagVXPropertyInfo *info, const QString &type) -> _tagVXPropertyItem * {
            for (auto *page : info->pages)
                for (auto *group : page->groups)
                    for (auto *item : group->items)
                        if (item->controlType == type)
                            return item;
            return nullptr;
        };
        std::unique_ptr<_tagVXPropertyInfo> camera(tools.loadToolProperty("zqCamera"));
        QVERIFY(camera && find(camera.get(), "ZqAutoFocus"));
        std::unique_ptr<_tagVXPropertyInfo> barcode(tools.loadToolProperty("zqAIBD"));
        QVERIFY(barcode);
        _tagVXPropertyItem *chain = find(barcode.get(), "PREIMAGE");
        QVERIFY(chain);
        QCOMPARE(chain->id, QString("IPPSET"));
        PreImageMethodTable t;
        t.load(chain->limit);
        QCOMPARE(t.slotCount(), 4);
        QCOMPARE(t.methods().size(), 13);
        // The package's own value must read as method 1 alone. A chain of fillers would read the
        // same, since a leading 0 counts as 1.
        QCOMPARE(t.toDisplayText(chain->value.toString()), t.methodName(1));
    }

private:
    // Created in initTestCase() and deleted in cleanupTestCase(). It has no parent, so nothing
    // else frees it.
    DeviceFixture *m_device = nullptr;
};

VISION_TEST_MAIN(TestPreImageControl)
#include "tst_preimagecontrol.moc"
