// The model catalogue: loading, tolerant and strict name matching, pictures, firmware fit,
// discovery admission and the symbology table; and the two rule files of each family.
#include <QMutex>

#include "vxconfig.h"
#include "vxdeviceconfigs.h"
#include "vxsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestModelCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sampleCatalogue();
    void devicesFile();
    void findDevice_data();
    void findDevice();
    void pictures();
    void compatible_data();
    void compatible();
    void admission_data();
    void admission();
    void symbologies();
    void eventsFile();
    void refsFile();
    void brokenRuleFiles();
    void rulesPerFamily();
    void toolLayout();
    void frequencyTables();

private:
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.path() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    QTemporaryDir m_dir;
};

void TestModelCatalogue::initTestCase()
{
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    VXSettings::instance()->applyLanguage("en");
}

void TestModelCatalogue::sampleCatalogue()
{
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(c->init());
    QVERIFY(c->isInitialized());
    QVERIFY(c->models().contains("FixedScan"));
    const VXModelInfo fr100 = c->models().value("FixedScan").value("FR100");
    QCOMPARE(fr100.xml, VXConfig::offlineSettingDir() + "/VXSample.xml");
    QVERIFY(QFile::exists(fr100.xml));
    QVERIFY(c->models().value("FixedScan").value("FR200").hide);
    QCOMPARE(c->devicePicture("VXS-FR100", ""), VXConfig::barcodeSettingDir() + "/devices/FixedScan/fr100.png");
    // Unknown models fall back to the generic picture, which exists.
    const QString unknown = c->devicePicture("XYZ", "");
    QCOMPARE(unknown, VXConfig::barcodeSettingDir() + "/devices/VXS_UnknowDevice.png");
    QVERIFY(QFile::exists(unknown));
    QCOMPARE(c->symbologyName("20"), QString("QR Code"));
    QVERIFY(!c->family(false).endCmds().isEmpty());
    QVERIFY(!c->family(true).endCmds().isEmpty());
}

void TestModelCatalogue::devicesFile()
{
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(!c->readDevices(write("wrongroot.xml", "<Device/>")));
    QVERIFY(!c->readDevices(write("broken.xml", "<Devices>")));
    QVERIFY(!c->readDevices(write("entity.xml",
        "<!DOCTYPE Devices [<!ENTITY x \"y\">]><Devices><Category id=\"&x;\"/></Devices>")));
    QVERIFY(c->models().isEmpty());
    QVERIFY(c->readDevices(write("devices.xml",
        "<Devices Type=\"2\" Filter=\"\">"
        "<Category id=\"A\"><Device id=\"VXS-A1\" name=\"first\"/><Device id=\"VXS_A1\" name=\"second\"/>"
        "<Device id=\"VXS-L1\" lang=\"en|zh_cn\"/><Device id=\"VXS-L2\" lang=\"EN\"/><Device id=\"\"/>"
        "<Device id=\"VXS-X\" xml=\"\" set=\"\"/></Category>"
        "<Category id=\"\"><Device id=\"lost\"/></Category>"
        "<Category id=\"B\"><Device id=\"old\"/></Category><Category id=\"B\"><Device id=\"new\"/></Category>"
        "</Devices>")));
    QCOMPARE(c->typeCode(), 2);
    QVERIFY(c->modelFilter());
    const auto a = c->models().value("A");
    QCOMPARE(a.value("A1").name, QString("second"));
    QVERIFY(a.contains("L1"));
    QVERIFY(!a.contains("L2"));
    QCOMPARE(a.value("X").set, QString("SETUPE"));
    QVERIFY(a.value("X").xml.isEmpty());
    QCOMPARE(c->models().value("B").keys(), QStringList{"new"});
    QCOMPARE(c->models().size(), 2);
    QVERIFY(c->readDevices(write("filter0.xml", "<Devices Filter=\"0\"/>")));
    QVERIFY(!c->modelFilter());
    QCOMPARE(c->typeCode(), 2); // an absent attribute leaves the earlier value
}

void TestModelCatalogue::findDevice_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact") << "VXS-ABC12" << "VXS-ABC12" << "VXS-ABC12";
    QTest::newRow("before first dash") << "VXS-ABC" << "VXS-ABC-12" << "VXS-ABC";
    QTest::newRow("prefix") << "VXS-ABC12" << "ABC12X" << "VXS-ABC12";
    QTest::newRow("prefix ignores case") << "abc12" << "ABC12X" << "abc12";
    QTest::newRow("exact is case-sensitive") << "abc12" << "ABC12" << "abc12";
    // The longest matching prefix names the model, not the first in key order.
    QTest::newRow("longest prefix") << "VXS-ABC1|VXS-ABC12" << "ABC12X" << "VXS-ABC12";
    QTest::newRow("none") << "VXS-ABC" << "XYZ" << "";
}

void TestModelCatalogue::findDevice()
{
    QFETCH(QString, entries);
    QFETCH(QString, name);
    QFETCH(QString, found);
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QByteArray xml = "<Devices><Category id=\"C\">";
    for (const QString &id : entries.split('|'))
        xml += "<Device id=\"" + id.toUtf8() + "\"/>";
    QVERIFY(c->readDevices(write("find.xml", xml + "</Category></Devices>")));
    VXModelInfo info;
    info.id = "untouched";
    QCOMPARE(c->findDevice(name, info), !found.isEmpty());
    QCOMPARE(info.id, found.isEmpty() ? QString("untouched") : found);
}

void TestModelCatalogue::pictures()
{
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(c->readDevices(VXConfig::barcodeSettingDir() + "/devices/Devices.xml"));
    // Cut from the end until a model matches.
    QCOMPARE(c->findDevicePicture("VXS-FR100-B-2"), VXConfig::barcodeSettingDir() + "/devices/FixedScan/fr100.png");
    // A model whose picture is missing gives nothing, and the fallback from devicePicture.
    QVERIFY(c->findDevicePicture("VXS-FR200").isEmpty());
    QCOMPARE(c->devicePicture("VXS-FR200", ""), VXConfig::barcodeSettingDir() + "/devices/VXS_UnknowDevice.png");
    // The alternative name is tried first.
    QCOMPARE(c->devicePicture("VXS-FR100", "VXS-HR30"), VXConfig::barcodeSettingDir() + "/devices/HandScan/VXS-HR30.png");
}

void TestModelCatalogue::compatible_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("fits");
    QTest::newRow("empty") << "" << "XYZ" << false;
    QTest::newRow("same") << "XYZ" << "XYZ" << true;
    QTest::newRow("same reduction") << "VXS-ABC" << "VXS-ABC-2" << true;
    QTest::newRow("listed fit") << "ABC-12" << "XYZ" << true;
    QTest::newRow("listed fit, unreduced firmware") << "VXS-ABC-12" << "XYZ" << false;
    QTest::newRow("unknown device") << "ABC-12" << "QQQ" << false;
}

void TestModelCatalogue::compatible()
{
    QFETCH(QString, firmware);
    QFETCH(QString, product);
    QFETCH(bool, fits);
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(c->readDevices(write("fit.xml",
        "<Devices><Category id=\"C\"><Device id=\"XYZ\" cmpkey=\"VXS-ABC-12-R|\"/></Category></Devices>")));
    QCOMPARE(c->isModelCompatible(firmware, product, ""), fits);
}

void TestModelCatalogue::admission_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("vision");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no filter") << "" << "anything" << "0" << true;
    QTest::newRow("vision only, camera") << "Type=\"2\"" << "x" << "1" << true;
    QTest::newRow("vision only, reader") << "Type=\"2\"" << "x" << "0" << false;
    QTest::newRow("readers only, camera") << "Type=\"1\"" << "x" << "1" << false;
    QTest::newRow("filter, listed") << "Filter=\"1\"" << "VXS-ABC" << "" << true;
    QTest::newRow("filter, without prefix") << "Filter=\"1\"" << "abc" << "" << true;
    QTest::newRow("filter, unlisted") << "Filter=\"1\"" << "def" << "" << false;
}

void TestModelCatalogue::admission()
{
    QFETCH(QString, attributes);
    QFETCH(QString, product);
    QFETCH(QString, vision);
    QFETCH(bool, allowed);
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(c->readDevices(write("admit.xml", "<Devices " + attributes.toUtf8()
                                                  + "><Category id=\"C\"><Device id=\"VXS-ABC\"/></Category></Devices>")));
    QCOMPARE(c->isDeviceAllowed(product, vision), allowed);
}

void TestModelCatalogue::symbologies()
{
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(!c->readSymbologies(write("sym-bad.xml", "<Symbologies/>")));
    QVERIFY(c->readSymbologies(write("sym.xml",
        "<setting><Symbologies><node name=\"Text\" value=\"abc\"/><node name=\"Zero\" value=\"0\"/>"
        "<node name=\"QR\" value=\"32\" type=\"2\"/><node name=\"\" value=\"5\"/></Symbologies></setting>")));
    QCOMPARE(c->symbologyName("0"), QString("Zero"));
    QCOMPARE(c->symbologyName("nonsense"), QString("Zero"));
    QCOMPARE(c->symbologyName("5"), QString("Unknown"));
    QVERIFY(c->isSymbology2D("32"));
    QVERIFY(!c->isSymbology2D("0"));
}

void TestModelCatalogue::eventsFile()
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

void TestModelCatalogue::refsFile()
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

void TestModelCatalogue::brokenRuleFiles()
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

void TestModelCatalogue::rulesPerFamily()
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

void TestModelCatalogue::toolLayout()
{
    QList<QMap<QString, QString>> tools;
    QVERIFY(VXDeviceConfig::readUILayout("AdvancedSettings", tools, false));
    QCOMPARE(tools.size(), 3);
    QCOMPARE(tools.at(2).value("property"), QString("DEFCMD"));
    const QString path = write("UILayout.xml",
        "<Layout><A><Tool id=\"t\" text=\"plain\"/><A><Tool id=\"n\" icon=\"\"/></A></A><Tool/></Layout>");
    tools.clear();
    QVERIFY(VXDeviceConfig::readUILayout(path, "A", tools));
    // The tool of the nested section is read once per section.
    QCOMPARE(tools.size(), 3);
    QCOMPARE(tools.at(0).keys(), (QStringList{"id", "text"}));
    QCOMPARE(tools.at(1).value("icon"), QString(""));
    QVERIFY(tools.at(1).contains("icon"));
    QList<QMap<QString, QString>> none;
    QVERIFY(!VXDeviceConfig::readUILayout(path, "Missing", none));
    QVERIFY(VXDeviceConfig::readUILayout(path, "Missing", tools)); // the list already held entries
}

void TestModelCatalogue::frequencyTables()
{
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QStringList list{"untouched"};
    QVERIFY(!c->frequencyList("Mars", list));
    QCOMPARE(list, QStringList{"untouched"});
    QVERIFY(c->frequencyList("Europe", list));
    QCOMPARE(list.size(), 4);
    VXDeviceConfigs::release();
    c = VXDeviceConfigs::instance();
    QVERIFY(c->readFrequencyTables(write("urfhp.xml", "<Frequency><!-- note --><R value=\"1,2,\"/></Frequency>")));
    QVERIFY(c->frequencyList("R", list));
    QCOMPARE(list, (QStringList{"1", "2", ""}));
}

QTEST_MAIN(TestModelCatalogue)
#include "tst_modelcatalogue.moc"
