// Page sets bound to a device: values, limits, defaults and tool tips, unsupported items
// dropped, the command-to-page map and display names for change lists.
#include "devicefixture.h"
#include "vxconfig.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdeviceresource.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

#include "vxtestregistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>
#include <memory>

// All slots share one started device and its model. A slot that changes the model, such as its
// journal, has to put it back for the slots after it.
class TestPageBinding : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_device.reset(); }
    void bindValuesAndTips();
    void sharedOptionListTexts();
    void unsupportedItems();
    void wholePageDropped();
    void labelsByTheirLinks();
    void pendingEditIsTheValue();
    void pageMapAndNames();
    void resourcePages();

private:
    // Callers pass the groups alone; the page around them always has the Id "P", which is why the
    // lookups below start with value("P"). Each call writes a file of its own, page1.xml,
    // page2.xml and so on, so one set never overwrites another's source.
    std::unique_ptr<_tagVXPropertyInfo> read(const QByteArray &xml)
    {
        const QString path = m_dir.path() + QString("/page%1.xml").arg(++m_files);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<Pages><Page Id=\"P\">" + xml + "</Page></Pages>");
        // Closing writes out what QFile still buffers; the reader opens the path on its own and
        // could otherwise find a cut-off page.
        f.close();
        // The raw pointer becomes the caller's to own. It can be null, so the tests check the set
        // before they look inside.
        return std::unique_ptr<_tagVXPropertyInfo>(readPropertyFile(path));
    }
    std::unique_ptr<DeviceFixture> m_device;
    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestPageBinding::initTestCase()
{
    m_device = std::make_unique<DeviceFixture>();
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

void TestPageBinding::bindValuesAndTips()
{
    // Four control types, as the tool tip is put together differently for each: a number, a
    // choice, a custom choice and a button.
    auto set = read("<Group Id=\"G\">"
                    "<Item Id=\"IMGEXP\" ControlType=\"SpinBox\" ReturnType=\"int\" Flags=\"f\"/>"
                    "<Item Id=\"BEPVOL\" ControlType=\"ComboBox\" StringList=\"0:Off|1:Low|2:High\"/>"
                    "<Item Id=\"ILLCOL\" ControlType=\"COMBOBOXCUSTOM\"/>"
                    "<Item Id=\"DBGCNT\" ControlType=\"Button\"/>"
                    "</Group>");
    QVERIFY(set);
    VXPropertyValue values;
    // Binding writes to two places: the items of the set get their tip, limit and value, and the
    // map gets the same value filed by page, group and item Id.
    QVERIFY(m_device->command()->pages().bindPropertyInfo(set.get(), &values));
    const _tagVXPropertyGroup *g = set->pages.first()->groups.first();
    QCOMPARE(g->items.size(), 4);
    // The labels come from the translation table, so the expected tips hold in whichever language
    // the test runs.
    const QString range = VXI18nUtil::translate("#IDS_Range"), def = VXI18nUtil::translate("#IDS_DefaultValue");
    QCOMPARE(g->items[0]->toolTip, QString("IMGEXP  %1:1-10000  %2:400").arg(range, def));
    QCOMPARE(g->items[0]->limit, QString("1-10000"));
    QCOMPARE(g->items[0]->value.toString(), QString("400"));
    // A choice shows no range but the option text of its default.
    QCOMPARE(g->items[1]->toolTip, QString("BEPVOL  %1:Low").arg(def));
    // A custom choice shows its range up to the first "_"... here there is none.
    QCOMPARE(g->items[2]->toolTip, QString("ILLCOL  %1:0:White|1:Red|2-255  %2:0").arg(range, def));
    // A button holds no value, so its tip is the bare name with neither range nor default.
    QCOMPARE(g->items[3]->toolTip, QString("DBGCNT"));
    const _tagVXPropertyParam p = values.value("P").value("G").value("IMGEXP");
    QCOMPARE(p.value.toString(), QString("400"));
    QCOMPARE(p.type, QString("int"));
    QCOMPARE(p.flags, QString("f"));
}

// Items of one page set often share an option list: the default's text still depends on
// each item's own default and on the limit its device reports.
void TestPageBinding::sharedOptionListTexts()
{
    // Each row gives an item, a limit of its own and the default text expected in its tip. SCNMTG
    // stands twice with different limits, so a text remembered by option list, or by list and
    // item, would give one of the two rows the wrong answer.
    const struct
    {
        const char *id, *limit, *defText;
    } cases[] = {
        {"BEPVOL", "", "Low"}, // default 1
        {"SCNMOD", "", "Off"}, // default 0
        {"SCNMTG", "", "Off"}, // default 0 again; no range from the device
        {"SCNMTG", "1-2", "0"}, // the same, but its own limit does not allow it
        {"ILLENA", "", "Low"}, // default 1 again
    };
    QByteArray xml = "<Group Id=\"G\">";
    // All items get the very same StringList. For the row limited to 1-2 the default 0 falls
    // outside, so the tip shows the bare "0" and not "Off".
    for (const auto &c : cases)
        xml += QByteArray("<Item Id=\"") + c.id + "\" Limit=\"" + c.limit
            + "\" ControlType=\"ComboBox\" StringList=\"0:Off|1:Low|2:High\"/>";
    auto set = read(xml + "</Group>");
    QVERIFY(set);
    VXPropertyValue values;
    QVERIFY(m_device->command()->pages().bindPropertyInfo(set.get(), &values));
    const auto &items = set->pages.first()->groups.first()->items;
    // The loop below pairs item i with row i. If binding had dropped an item, the later pairs
    // would shift, so the count is checked first.
    QCOMPARE(items.size(), int(std::size(cases)));
    const QString def = VXI18nUtil::translate("#IDS_DefaultValue");
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items[i]->toolTip, QString("%1  %2:%3").arg(cases[i].id, def, cases[i].defText));
}

void TestPageBinding::unsupportedItems()
{
    // The device knows BEPVOL alone of these. NOPANL stays because it is a panel, and NOFIXD
    // because it carries a Fixed attribute, even an empty one.
    auto set = read("<Group Id=\"G\">"
                    "<Item Id=\"NOSUCH\" ControlType=\"SpinBox\"/>"
                    "<Item Id=\"BEPVOL\" ControlType=\"Radio\"/>"
                    "<Item Id=\"NOPANL\" ControlType=\"Panel\" Default=\"p\"/>"
                    "<Item Id=\"NOFIXD\" ControlType=\"SpinBox\" Fixed=\"\" Default=\"7\"/>"
                    "</Group>"
                    "<Group Id=\"F\" Fixed=\"1\"><Item Id=\"NOSUCH\" ControlType=\"SpinBox\" Default=\"3\"/></Group>"
                    "<Group Id=\"E\"><Item Id=\"NOSUCH\" ControlType=\"SpinBox\"/></Group>");
    QVERIFY(set);
    VXPropertyValue values;
    QVERIFY(m_device->command()->pages().bindPropertyInfo(set.get(), &values));
    const auto &groups = set->pages.first()->groups;
    // Groups G and F remain. E loses its one item and goes with it, so no empty group is left to
    // show.
    QCOMPARE(groups.size(), 2);
    QStringList ids;
    for (const _tagVXPropertyItem *item : groups.first()->items)
        ids << item->id;
    QCOMPARE(ids, (QStringList{"BEPVOL", "NOPANL", "NOFIXD"}));
    // The device has no value for a fixed item, so its Default is used instead.
    QCOMPARE(values.value("P").value("G").value("NOFIXD").value.toString(), QString("7"));
    // Fixed on the group covers the items inside: NOSUCH survives here with its default 3, though
    // the same Id is dropped from G and E.
    QCOMPARE(values.value("P").value("F").value("NOSUCH").value.toString(), QString("3"));
}

void TestPageBinding::wholePageDropped()
{
    auto set = read("<Group Id=\"E\"><Item Id=\"NOSUCH\" ControlType=\"SpinBox\"/></Group>");
    VXPropertyValue values;
    // Binding still succeeds when nothing is left. An empty page list is a valid result, and
    // callers must look at the pages to notice it.
    QVERIFY(m_device->command()->pages().bindPropertyInfo(set.get(), &values));
    QVERIFY(set->pages.isEmpty());
    QVERIFY(values.isEmpty());
    // A null set and a page name that does not exist are the failures, reported by the return
    // value.
    QVERIFY(!m_device->command()->pages().bindPropertyInfo(nullptr, &values));
    QVERIFY(!m_device->command()->pages().loadBarcodePages("No Such Page", &values));
}

void TestPageBinding::labelsByTheirLinks()
{
    // A label's Id is no device setting, so its support is judged by the setting its trigger links
    // to. IMGEXP exists and keeps LBLONE; NOSUCH does not, and LBLTWO goes.
    auto set = read("<Group Id=\"G\">"
                    "<Item Id=\"LBLONE\" ControlType=\"Label\" Default=\"shown\"><Triggers><Trigger Link=\"IMGEXP\">1</Trigger></Triggers></Item>"
                    "<Item Id=\"LBLTWO\" ControlType=\"Label\"><Triggers><Trigger Link=\"NOSUCH\">1</Trigger></Triggers></Item>"
                    "</Group>");
    QVERIFY(set);
    VXPropertyValue values;
    m_device->command()->pages().bindPropertyInfo(set.get(), &values);
    QCOMPARE(set->pages.size(), 1);
    const auto &items = set->pages.first()->groups.first()->items;
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->id, QString("LBLONE"));
    QCOMPARE(values.value("P").value("G").value("LBLONE").value.toString(), QString("shown"));
}

void TestPageBinding::pendingEditIsTheValue()
{
    VXDeviceCommand *model = m_device->command();
    // The journal now holds 500 for a setting whose device value is 400, so the two places that
    // binding fills must differ.
    model->journal().addChangedCmd({"IMGEXP", "", "500", "500", 0});
    auto set = read("<Group Id=\"G\"><Item Id=\"IMGEXP\" ControlType=\"SpinBox\"/></Group>");
    VXPropertyValue values;
    model->pages().bindPropertyInfo(set.get(), &values);
    QCOMPARE(values.value("P").value("G").value("IMGEXP").value.toString(), QString("500"));
    // The stored value stays the device's, to mark the change.
    QCOMPARE(set->pages.first()->groups.first()->items.first()->value.toString(), QString("400"));
    // The model is shared, so a record left here would show up as the value of IMGEXP in every
    // later binding.
    model->journal().clearChangedCmds();
}

void TestPageBinding::pageMapAndNames()
{
    VXDeviceCommand *model = m_device->command();
    // The map has to be built before the lookups that follow, which read it by reference.
    QVERIFY(model->pages().buildPageItems());
    const QMap<QString, VXPageItem> &map = model->pages().pageItems();
    // On two pages: the map points to the later one.
    QCOMPARE(map.value("QRCURL").pageName, QString("Page Global Settings")); // "2D" files under global
    QCOMPARE(map.value("QRCURL").pageKind, 0);
    QCOMPARE(map.value("INTERF").pageName, QString("Page Interface"));
    QCOMPARE(map.value("INTERF").reboot, 1);
    QCOMPARE(map.value("INTERF").pageKind, 1);
    QVERIFY(!map.contains("NOSUCH"));
    // Records as a change list has them, with an Id and a value but no name. loadPropertyInfos()
    // fills in the name, display value and reboot mark in place.
    QVector<ChangedCmdInfo> records{{"BEPVOL", "", "2", "", 0}, {"INTERF", "", "1", "", 0}, {"NOSUCH", "", "1", "", 0}};
    QVERIFY(model->pages().loadPropertyInfos(records));
    QVERIFY(records[0].displayValue.isValid());
    QCOMPARE(records[1].name, QString("Interface"));
    // The display value is the option's text: the raw "1" of INTERF reads as "USB-COM".
    QCOMPARE(records[1].displayValue.toString(), QString("USB-COM"));
    QCOMPARE(records[1].reboot, 1);
    // An Id that is on no page keeps an empty name, and the call still succeeds for the batch.
    QVERIFY(records[2].name.isEmpty());
}

void TestPageBinding::resourcePages()
{
    VXDeviceResource *resource = m_device->connector()->deviceResource();
    QVERIFY(resource);
    QCOMPARE(resource->barcodeFilePath("Page Other.xml", "pages"),
             VXConfig::barcodeSettingDir() + "/pages/Page Other.xml");
    // A missing file gives an empty path, not the path where it would have been, so callers can
    // test for existence this way.
    QVERIFY(resource->barcodeFilePath("Nothing.xml", "pages").isEmpty());
    // Each page read belongs to the caller, hence the unique_ptr. The name works with or without
    // its suffix.
    std::unique_ptr<_tagVXPropertyInfo> a(resource->readBarcodePage("Page Other", QString()));
    std::unique_ptr<_tagVXPropertyInfo> b(resource->readBarcodePage("Page Other.xml", QString()));
    QVERIFY(a && b);
    // A name with the suffix in any case gets no second one, and is found in the folder's own
    // spelling.
    QVERIFY(std::unique_ptr<_tagVXPropertyInfo>(resource->readBarcodePage("Page Other.XML", QString())));
    // The answer has the spelling on disk, not the one asked for, which matters where file names
    // are case-sensitive.
    QCOMPARE(resource->barcodeFilePath("page other.XML", "pages"),
             VXConfig::barcodeSettingDir() + "/pages/Page Other.xml");
    QVERIFY(resource->rfidFilePath("Page RFID Tag.xml", "pages").endsWith("rfidsetting/pages/Page RFID Tag.xml"));
    // The catalogue's rules reach the items: ILLCOL follows ILLENA.
    std::unique_ptr<_tagVXPropertyInfo> global(resource->readBarcodePage("Page Global Settings", QString()));
    QVERIFY(global);
    // This pointer leads into the set owned by "global" and is valid no longer than that set.
    const _tagVXPropertyItem *illcol = global->findPropertyInfo("ILLCOL");
    QVERIFY(illcol);
    QCOMPARE(illcol->triggerLinks(), QStringList{"ILLENA"});
    std::unique_ptr<_tagVXPropertyInfo> one(resource->readBarcodePage("1D", QString()));
    // C39MIN carries a reference to C39MAX as its maximum, another rule that has to arrive with
    // the item.
    QCOMPARE(one->findPropertyInfo("C39MIN")->attribute("Ref").toString(), QString("Maximum:C39MAX"));
}

VX_TEST_MAIN(TestPageBinding)
#include "tst_pagebinding.moc"
