// The two rule files of each device family: trigger sets, limits and command lists read
// from them, and the rules copied into page sets and export collections.
#include <QMutex>

#include "vxtestregistry.h"

#include "vxconfig.h"
#include "scratchfiles.h"
#include "vxdeviceconfigs.h"
#include "vxpageitem.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestRuleFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void eventsFile();
    void refsFile();
    void brokenRuleFiles();
    void refsFailAfterEvents();
    void rulesPerFamily();
    void applyRules();
    void collectExportItems();

private:
    QString write(const QString &name, const QByteArray &text) { return m_files.write(name, text); }
    ScratchFiles m_files;
};

void TestRuleFiles::initTestCase()
{
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    VXSettings::instance()->applyLanguage("en");
}

// Tests that fill rule records by hand leave a fresh catalogue behind.
void TestRuleFiles::cleanup()
{
    VXDeviceConfigs::release();
}

void TestRuleFiles::eventsFile()
{
    VXDeviceConfig rules;
    QVERIFY(rules.readEvents(write("Events.xml",
        "<Event>"
        "<Command Id=\"A,B\"><Triggers><Trigger Link=\"X\">1</Trigger></Triggers></Command>"
        "<Command Id=\"B\"><Triggers Flag=\"1\"><Trigger Link=\"Y\">2</Trigger></Triggers></Command>"
        "<Command Id=\"C,\"><Triggers Flag=\"2\"><Trigger Link=\"Z\" Flag=\"3\">z</Trigger></Triggers></Command>"
        "<Command Id=\"D\"><Triggers/></Command>"
        "<Command Id=\"E\"><Group><Triggers><Trigger Link=\"Q\">1</Trigger></Triggers></Group></Command>"
        "<Command Id=\"F\"><Triggers><Deeper><Trigger Link=\"W\">1</Trigger></Deeper></Triggers></Command>"
        "</Event>")));
    const auto &sets = rules.triggerSets();
    QCOMPARE(sets.value("A").conditions.size(), 1);
    QCOMPARE(sets.value("B").conditions.size(), 2);
    QCOMPARE(sets.value("B").links, (QStringList{"X", "Y"}));
    QCOMPARE(sets.value("B").conditions.at(1).mode, quint8(1));
    QVERIFY(sets.contains(""));
    QCOMPARE(sets.value("C").conditions.first().mode, quint8(0));
    QCOMPARE(sets.value("C").conditions.first().conditions.first().flag, 3);
    QVERIFY(!sets.contains("D"));
    QVERIFY(!sets.contains("E"));
    QCOMPARE(sets.value("F").links, QStringList{"W"});
}

void TestRuleFiles::refsFile()
{
    VXDeviceConfig rules;
    QVERIFY(rules.readRefs(write("Refs.xml",
        "<Command>"
        "<Refs><Ref id=\"A\">Maximum:B</Ref><Ref id=\"\">x</Ref><Ref id=\"C\"/></Refs>"
        "<EndCmds><Cmd id=\"INTERF\"/><Cmd id=\"INTERF\"/></EndCmds>"
        "<GetLenCmds><Cmd id=\"LENCMD\">ABCDEF, GHIJKL</Cmd></GetLenCmds>"
        "<Script><Cmd id=\"S\">ABCDEF, GHIJKL</Cmd></Script>"
        "<RestrictExportCmds><Cmd id=\"DLPSET\"/></RestrictExportCmds>"
        "</Command>")));
    QCOMPARE(rules.refs(), (QMap<QString, QString>{{"A", "Maximum:B"}}));
    QCOMPARE(rules.endCmds(), (QStringList{"INTERF", "INTERF"}));
    QString len;
    QVERIFY(rules.findLenValue("ABCDEF", len));
    QVERIFY(!rules.findLenValue("GHIJKL", len)); // kept with its leading blank
    QCOMPARE(rules.scripts().value("S"), (QStringList{"ABCDEF", "GHIJKL"}));
    QVERIFY(rules.restrictExportCmds().contains("DLPSET"));
    QVERIFY(rules.setLenValue("LENCMD", "32"));
    QVERIFY(!rules.setLenValue("NOSUCH", "32"));
    QVERIFY(rules.findLenValue("ABCDEF", len));
    QCOMPARE(len, QString("32"));
    QCOMPARE(rules.getLenCmds(), QStringList{"LENCMD"});
    QVERIFY(rules.findLenValue("ABCDEF", len));
    QVERIFY(len.isEmpty());
}

void TestRuleFiles::brokenRuleFiles()
{
    QTemporaryDir folder;
    QFile events(folder.path() + "/Events.xml");
    events.open(QIODevice::WriteOnly);
    events.write("<Events/>");
    events.close();
    QFile refs(folder.path() + "/Refs.xml");
    refs.open(QIODevice::WriteOnly);
    refs.write("<Command><EndCmds><Cmd id=\"INTERF\"/></EndCmds></Command>");
    refs.close();
    VXDeviceConfig rules;
    QVERIFY(!rules.load(folder.path()));
    QVERIFY(rules.endCmds().isEmpty()); // Refs.xml is not read after a broken Events.xml
}

void TestRuleFiles::rulesPerFamily()
{
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(c->init());
    QString ref;
    QVERIFY(c->refOf("C39MIN", ref, false));
    QCOMPARE(ref, QString("Maximum:C39MAX"));
    QVERIFY(!c->refOf("C39MIN", ref, true));
    QVERIFY(c->isRestrictExportCmd("DLPSET", false));
    QVERIFY(c->isRestrictExportCmd("TAGPWD", true));
    QCOMPARE(c->getLenCmds(false), QStringList{"QRCURL"});
    QString len = "untouched";
    QVERIFY(c->findLenValue("PRESTR", {{"QRCURL", "64"}}, len, false));
    QCOMPARE(len, QString("64"));
    QCOMPARE(c->scriptCmds("LUAQRY"), (QStringList{"LUAADD", "LUACLR", "LUAQRY"}));
    QVERIFY(c->scriptCmds("NOSUCH").isEmpty());
}

void TestRuleFiles::refsFailAfterEvents()
{
    write("half/Events.xml", "<Event><Command Id=\"A\"><Triggers><Trigger Link=\"X\">1</Trigger></Triggers></Command></Event>");
    write("half/Refs.xml", "<Refs><EndCmds><Cmd id=\"INTERF\"/></EndCmds></Refs>");
    VXDeviceConfig rules;
    QVERIFY(!rules.load(m_files.path() + "/half"));
    QVERIFY(rules.triggerSets().contains("A"));
    QVERIFY(rules.endCmds().isEmpty());
    write("whole/Events.xml", "<Event/>");
    write("whole/Refs.xml", "<Command><SyncCmds><Cmd id=\"IMGGWH\"/><Cmd id=\"\"/></SyncCmds>"
                            "<Group><ResizeCmds><Cmd id=\"IMGGWH\"/></ResizeCmds></Group>"
                            "<SyncExtendData><Cmd id=\"DFMQCU\"/></SyncExtendData></Command>");
    VXDeviceConfig whole;
    QVERIFY(whole.load(m_files.path() + "/whole"));
    QCOMPARE(whole.syncCmds(), QStringList{"IMGGWH"});
    QCOMPARE(whole.resizeCmds(), QStringList{"IMGGWH"}); // sections at any depth
    QCOMPARE(whole.syncExtendData(), QStringList{"DFMQCU"});
}

void TestRuleFiles::applyRules()
{
    const QString page = write("apply/pages/P.xml",
        "<Pages><Page Id=\"P\"><Group Id=\"G1\">"
        "<Triggers><Trigger Link=\"FROMPG\">1</Trigger></Triggers>"
        "<Item Id=\"C39MIN\" ControlType=\"SpinBox\"><Triggers><Trigger Link=\"PAGEIT\">1</Trigger></Triggers></Item>"
        "<Item Id=\"PRESTR\" ControlType=\"LineEdit\"/>"
        "<Item Id=\"OTHERS\" ControlType=\"LineEdit\"/>"
        "</Group></Page></Pages>");
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    std::unique_ptr<_tagVXPropertyInfo> info(readPropertyFile(page));
    QVERIFY(info);
    QVERIFY(!c->applyRules(info.get(), false)); // not loaded yet
    c->setInitializedForTest(true);
    QVERIFY(!c->applyRules(nullptr, false));

    VXDeviceConfig &rules = c->family(false);
    QVERIFY(rules.readEvents(write("apply/Events.xml",
        "<Event><Command Id=\"G1,C39MIN\"><Triggers><Trigger Link=\"EVENTS\">2</Trigger></Triggers></Command></Event>")));
    rules.m_refs.insert("C39MIN", "Maximum:C39MAX");
    rules.m_refs.insert("OTHERS", "");
    rules.m_lenCmds.insert("QRCURL", VXLenCmdInfo{{"PRESTR"}, QString()});

    // The other family's rules leave the page as the file gave it.
    QVERIFY(c->applyRules(info.get(), true, {{"QRCURL", "64"}}));
    _tagVXPropertyGroup *group = info->pages.first()->groups.first();
    QCOMPARE(group->triggers.links, QStringList{"FROMPG"});
    QVERIFY(!group->items.at(1)->attributes.contains("MaxLength"));

    QVERIFY(c->applyRules(info.get(), false, {{"QRCURL", "64"}}));
    // Events.xml replaces what the page file gave, for the group and the item.
    QCOMPARE(group->triggers.links, QStringList{"EVENTS"});
    QCOMPARE(group->items.at(0)->triggers.links, QStringList{"EVENTS"});
    QCOMPARE(group->items.at(0)->attribute("Ref").toString(), QString("Maximum:C39MAX"));
    QCOMPARE(group->items.at(1)->attribute("MaxLength").toString(), QString("64"));
    QVERIFY(!group->items.at(2)->attributes.contains("Ref")); // an empty Ref is none

    // No length reported yet: no limit.
    std::unique_ptr<_tagVXPropertyInfo> fresh(readPropertyFile(page));
    QVERIFY(c->applyRules(fresh.get(), false, {{"QRCURL", ""}}));
    QVERIFY(!fresh->pages.first()->groups.first()->items.at(1)->attributes.contains("MaxLength"));
}

void TestRuleFiles::collectExportItems()
{
    write("export/pages/P.xml",
        "<Pages><Page Id=\"One\"><Group Id=\"G\">"
        "<Item Id=\"ABCDEF\" DisplayName=\"Alpha\" ControlType=\"ComboBox\" StringList=\"0:Off|1:On\" Reboot=\"1\"/>"
        "<Item Id=\"ABCDE\" ControlType=\"LineEdit\"/>"
        "<Item Id=\"ABCDEFG\" ControlType=\"LineEdit\"/>"
        "<Item Id=\"EXPONE\" ControlType=\"LineEdit\" Exportable=\"1\"/>"
        "<Item Id=\"EXPZER\" ControlType=\"LineEdit\" Exportable=\"0\"/>"
        // Six characters, but a panel's file and a script: no commands.
        "<Item Id=\"1D.xml\" ControlType=\"Panel\"/>"
        "<Item Id=\"script\" ControlType=\"LineEdit\"/>"
        "</Group></Page><Page Id=\"Two\"><Group Id=\"H\">"
        "<Item Id=\"ABCDEF\" DisplayName=\"Again\" ControlType=\"SpinBox\"/>"
        "</Group></Page></Pages>");
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QMap<QString, VXPageItem> exportable, restricted;
    QVERIFY(c->collectExportItems("P", m_files.path() + "/export", exportable, restricted));
    QCOMPARE(exportable.keys(), QStringList{"ABCDEF"});
    QCOMPARE(restricted.keys(), (QStringList{"EXPONE", "EXPZER"}));
    // The later item of the same command replaces the earlier one.
    const VXPageItem item = exportable.value("ABCDEF");
    QCOMPARE(item.displayName, QString("Again"));
    QCOMPARE(item.controlType, QString("SpinBox"));
    QCOMPARE(item.pageId, QString("Two"));
    QCOMPARE(item.pageName, QString("P"));
    QCOMPARE(restricted.value("EXPONE").pageId, QString("One"));

    write("export/pages/Q.xml",
        "<Pages><Page Id=\"Q\"><Group Id=\"G\">"
        "<Item Id=\"QQQQQQ\" DisplayName=\"Q\" ControlType=\"ComboBox\" StringList=\"0:Off|1:On\" Reboot=\"1\"/>"
        "</Group></Page></Pages>");
    QVERIFY(c->collectExportItems("Q", m_files.path() + "/export", exportable, restricted));
    QCOMPARE(exportable.value("QQQQQQ").stringList, QString("0:Off|1:On"));
    QCOMPARE(exportable.value("QQQQQQ").reboot, 1);
    QCOMPARE(exportable.size(), 2);
    // A missing page file: false, and the maps keep what they held.
    QVERIFY(!c->collectExportItems("Missing", m_files.path() + "/export", exportable, restricted));
    QCOMPARE(exportable.size(), 2);
    QCOMPARE(restricted.size(), 2);
}

VX_TEST_MAIN(TestRuleFiles)
#include "tst_rulefiles.moc"
