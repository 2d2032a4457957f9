// The model catalogue: loading, tolerant and strict name matching, pictures, firmware fit,
// discovery admission and the symbology table.
#include <QMutex>

#include "vxtestregistry.h"

#include "vxconfig.h"
#include "scratchfiles.h"
#include "vxdeviceconfigs.h"
#include "vxsettings.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The composed commands as a document tree reads them: the reading the one-pass reader of
// the catalogue must give for every description.
QStringList composedByTree(const QByteArray &text)
{
    QStringList commands;
    // A first pass with the stream reader finds a document type or an error before the tree is
    // built; either one refuses the whole text.
    QXmlStreamReader probe(text);
    // atEnd() is also true after an error, so the loop ends on broken text and hasError() tells
    // the two cases apart below.
    while (!probe.atEnd()) {
        if (probe.readNext() == QXmlStreamReader::DTD)
            return commands;
    }
    QDomDocument doc;
    if (probe.hasError() || !doc.setContent(text))
        return commands;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("DeviceConfiguration"))
        return commands;
    // Only direct children of the root are entries. In <G><C Composed="1"> the loop sees G, which
    // is not marked, and never reaches C.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Takes the first CommandName only, joins the text of nested elements, and trims the ends
        // before the length is checked: " ABCDEF " becomes six characters.
        const QString name = e.firstChildElement(QStringLiteral("CommandName")).text().trimmed();
        // The mark has to be exactly "1" and the name six characters long, so "TOOLONG" with seven
        // is left out.
        if (e.attribute(QStringLiteral("Composed")) == QLatin1String("1") && name.size() == 6)
            commands.append(name);
    }
    return commands;
}
} // namespace

// Checks the catalogue built by VXDeviceConfigs from the shipped sample data and from small files
// written for single cases. The catalogue is one shared instance, so tests that read their own
// device or symbology file release it first and start from an empty one. The composed command
// tests use only a static reader and compare it with composedByTree.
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
    void composedCommands_data();
    void composedCommands();
    void composedCommandsFollowTheFile();

private:
    // Returns the path of the written file. Writing under a name used before replaces that file,
    // which composedCommandsFollowTheFile relies on.
    QString write(const QString &name, const QByteArray &text) { return m_files.write(name, text); }
    ScratchFiles m_files;
};

void TestModelCatalogue::initTestCase()
{
    // Points the program's data directory at the source tree, which has to happen before the first
    // test reads the catalogue.
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    // The language decides which entries are kept: the lang attributes in devicesFile are checked
    // against "en".
    VXSettings::instance()->applyLanguage("en");
}

void TestModelCatalogue::sampleCatalogue()
{
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QVERIFY(c->init());
    QVERIFY(c->isInitialized());
    QVERIFY(c->models().contains("FixedScan"));
    // Models are found by category and then by the id without its "VXS-" prefix.
    const VXModelInfo fr100 = c->models().value("FixedScan").value("FR100");
    QCOMPARE(fr100.xml, VXConfig::offlineSettingDir() + "/VXSample.xml");
    QVERIFY(QFile::exists(fr100.xml));
    // A hidden model stays in the catalogue with its flag set and is not dropped on loading.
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
    // Drops what sampleCatalogue loaded; otherwise the check for an empty list after the refused
    // files would fail.
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    // Three refusals follow: another root, a root that is not closed, and a document type with an
    // entity.
    QVERIFY(!c->readDevices(write("wrongroot.xml", "<Device/>")));
    QVERIFY(!c->readDevices(write("broken.xml", "<Devices>")));
    QVERIFY(!c->readDevices(write("entity.xml",
        "<!DOCTYPE Devices [<!ENTITY x \"y\">]><Devices><Category id=\"&x;\"/></Devices>")));
    // A refused file adds no models.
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
    // An empty Filter attribute switches the filter on; "0" switches it off further down.
    QVERIFY(c->modelFilter());
    const auto a = c->models().value("A");
    // VXS-A1 and VXS_A1 both reduce to the key A1, and the later entry replaces the earlier.
    QCOMPARE(a.value("A1").name, QString("second"));
    QVERIFY(a.contains("L1"));
    // "en|zh_cn" contains the current language, while "EN" does not match it because case counts
    // here.
    QVERIFY(!a.contains("L2"));
    // An empty set attribute gets the default SETUPE, but an empty xml attribute stays empty.
    QCOMPARE(a.value("X").set, QString("SETUPE"));
    QVERIFY(a.value("X").xml.isEmpty());
    // A repeated category replaces the first one and is not merged with it, so "old" is gone.
    QCOMPARE(c->models().value("B").keys(), QStringList{"new"});
    // Only A and B remain: the category with an empty id is skipped together with its device.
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
    // Without its prefix the name is ABC-12, and the part before the first dash, ABC, equals the
    // reduced entry.
    QTest::newRow("before first dash") << "VXS-ABC" << "VXS-ABC-12" << "VXS-ABC";
    // ABC12 is the beginning of ABC12X, so the longer name still finds its model.
    QTest::newRow("prefix") << "VXS-ABC12" << "ABC12X" << "VXS-ABC12";
    QTest::newRow("prefix ignores case") << "abc12" << "ABC12X" << "abc12";
    // The exact comparison misses because of the case, but the prefix comparison ignores case and
    // still finds the entry, so the result is the same.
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
    // Each part between the bars becomes one device of a single category.
    for (const QString &id : entries.split('|'))
        xml += "<Device id=\"" + id.toUtf8() + "\"/>";
    QVERIFY(c->readDevices(write("find.xml", xml + "</Category></Devices>")));
    VXModelInfo info;
    // A marker value: when nothing is found, info has to come back unchanged.
    info.id = "untouched";
    QCOMPARE(c->findDevice(name, info), !found.isEmpty());
    QCOMPARE(info.id, found.isEmpty() ? QString("untouched") : found);
}

void TestModelCatalogue::pictures()
{
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    // Reads the shipped list directly, because the expected pictures lie beside it in the data
    // directory.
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
    // The key list in the test file ends with a bar, which leaves an empty last part; empty
    // firmware must not fit through it.
    QTest::newRow("empty") << "" << "XYZ" << false;
    QTest::newRow("same") << "XYZ" << "XYZ" << true;
    // Both names reduce to ABC and so fit, although no ABC is listed in the catalogue.
    QTest::newRow("same reduction") << "VXS-ABC" << "VXS-ABC-2" << true;
    // XYZ lists VXS-ABC-12-R in its cmpkey, and firmware ABC-12 fits through that entry.
    QTest::newRow("listed fit") << "ABC-12" << "XYZ" << true;
    // The firmware name is not reduced for the list comparison, so with its prefix it no longer
    // fits.
    QTest::newRow("listed fit, unreduced firmware") << "VXS-ABC-12" << "XYZ" << false;
    // QQQ has no entry and therefore no list of fitting firmware.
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
    // Type 2 admits a device whose vision flag is "1" and refuses "0"; Type 1 refuses "1".
    QTest::newRow("vision only, camera") << "Type=\"2\"" << "x" << "1" << true;
    QTest::newRow("vision only, reader") << "Type=\"2\"" << "x" << "0" << false;
    QTest::newRow("readers only, camera") << "Type=\"1\"" << "x" << "1" << false;
    QTest::newRow("filter, listed") << "Filter=\"1\"" << "VXS-ABC" << "" << true;
    // The listed VXS-ABC is matched without its prefix and without regard to case.
    QTest::newRow("filter, without prefix") << "Filter=\"1\"" << "abc" << "" << true;
    QTest::newRow("filter, unlisted") << "Filter=\"1\"" << "def" << "" << false;
}

void TestModelCatalogue::admission()
{
    QFETCH(QString, attributes);
    QFETCH(QString, product);
    QFETCH(QString, vision);
    QFETCH(bool, allowed);
    // Needed for each row: an absent attribute keeps the earlier value, so the Type or Filter of
    // one row would otherwise act on the next.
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
    // The table has to sit inside a setting root; Symbologies as the root itself is refused.
    QVERIFY(!c->readSymbologies(write("sym-bad.xml", "<Symbologies/>")));
    QVERIFY(c->readSymbologies(write("sym.xml",
        "<setting><Symbologies><node name=\"Text\" value=\"abc\"/><node name=\"Zero\" value=\"0\"/>"
        "<node name=\"QR\" value=\"32\" type=\"2\"/><node name=\"\" value=\"5\"/></Symbologies></setting>")));
    QCOMPARE(c->symbologyName("0"), QString("Zero"));
    // A key that is not a number is looked up as 0, and so gives the name stored for 0.
    QCOMPARE(c->symbologyName("nonsense"), QString("Zero"));
    // The node for 5 has an empty name and is not taken in, so its code stays unknown.
    QCOMPARE(c->symbologyName("5"), QString("Unknown"));
    // Only type="2" marks a two-dimensional code; the node for 0 has no type.
    QVERIFY(c->isSymbology2D("32"));
    QVERIFY(!c->isSymbology2D("0"));
}

void TestModelCatalogue::composedCommands_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Two of the six entries count. ABCDEF is trimmed to six letters, and STUVWX is found behind
    // another child and taken before the second CommandName. The rest fail by a missing mark, the
    // mark "0", a seven-letter name, or no CommandName.
    QTest::newRow("marked, unmarked, misnamed")
        << head + "<DeviceConfiguration>\n <Command Composed=\"1\"><CommandName> ABCDEF </CommandName></Command>\n"
                  " <Command><CommandName>GHIJKL</CommandName></Command>\n"
                  " <Command Composed=\"0\"><CommandName>MNOPQR</CommandName></Command>\n"
                  " <Command Composed=\"1\"><CommandName>TOOLONG</CommandName></Command>\n"
                  " <Command Composed=\"1\"><Other>XXXXXX</Other></Command>\n"
                  " <Command Composed=\"1\"><Default>1</Default><CommandName>STUVWX</CommandName>"
                  "<CommandName>IGNORE</CommandName></Command>\n</DeviceConfiguration>\n"
        << QStringList{"ABCDEF", "STUVWX"};
    // An entity, a CDATA section and nested elements, with white space alone between them.
    QTest::newRow("text in pieces")
        << QByteArray("<DeviceConfiguration><C Composed=\"1\"><CommandName>A&amp;<![CDATA[BC]]>"
                      "<b>D</b> <i>E</i></CommandName></C></DeviceConfiguration>")
        << QStringList{"A&BCDE"};
    // The marked entry lies one level too deep, below G, so it does not count.
    QTest::newRow("deeper entries are not entries")
        << QByteArray("<DeviceConfiguration><G><C Composed=\"1\"><CommandName>ABCDEF</CommandName></C></G>"
                      "</DeviceConfiguration>")
        << QStringList();
    QTest::newRow("other root") << QByteArray("<Other><C Composed=\"1\"><CommandName>ABCDEF</CommandName></C></Other>")
                                << QStringList();
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE DeviceConfiguration><DeviceConfiguration><C Composed=\"1\">"
                                           "<CommandName>ABCDEF</CommandName></C></DeviceConfiguration>")
                             << QStringList();
    // The entry is complete before the text breaks off, yet the result is empty. A reader that
    // collects names as it goes has to discard them when an error follows.
    QTest::newRow("not well formed") << QByteArray("<DeviceConfiguration><C Composed=\"1\"><CommandName>ABCDEF"
                                                   "</CommandName></C>")
                                     << QStringList();
    // The first root is complete and its command valid, but the second root makes the text
    // malformed, so reading must go on past the closing tag to notice it.
    QTest::newRow("content after the root")
        << QByteArray("<DeviceConfiguration><C Composed=\"1\"><CommandName>ABCDEF</CommandName></C>"
                      "</DeviceConfiguration><DeviceConfiguration/>")
        << QStringList();
    // Empty text has no root element, which counts as an error and gives an empty list.
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TestModelCatalogue::composedCommands()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    // The row's tag goes into the file name, with spaces replaced, so each row reads a path of its
    // own and no earlier reading can stand in for it.
    const QString path = write(QStringLiteral("composed_%1.xml").arg(QTest::currentDataTag()).replace(' ', '_'), text);
    // Checks the expected list against the tree first, so the reader below is held to a confirmed
    // result.
    QCOMPARE(composedByTree(text), expected);
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(path), expected);
    // A second reading of the same file gives the same.
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(path), expected);
    // An empty path and a missing file both give an empty list.
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(QString()), QStringList());
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(path + QStringLiteral(".missing")), QStringList());
}

void TestModelCatalogue::composedCommandsFollowTheFile()
{
    // The same file rewritten at once, to the same size: the second reading is of the new text.
    const QByteArray a = "<DeviceConfiguration><C Composed=\"1\"><CommandName>AAAAAA</CommandName></C></DeviceConfiguration>";
    // Differs from the first text only in the six letters, so the file size cannot reveal the
    // change.
    const QByteArray b = "<DeviceConfiguration><C Composed=\"1\"><CommandName>BBBBBB</CommandName></C></DeviceConfiguration>";
    const QString path = write(QStringLiteral("composed_rewritten.xml"), a);
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(path), QStringList{"AAAAAA"});
    // Follows the first reading directly, so the file times may be equal as well; neither size nor
    // time is enough to tell the two texts apart.
    write(QStringLiteral("composed_rewritten.xml"), b);
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(path), QStringList{"BBBBBB"});
    QFile::remove(path);
    // Once the file is gone, the earlier reading must not be returned for its path.
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(path), QStringList());
    // The shipped sample reads as the tree reads it.
    const QString sample = QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXSample.xml");
    QFile f(sample);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    // The expected list is computed from the sample itself, so the sample can change without an
    // edit here.
    QCOMPARE(VXDeviceConfigs::composedCommandsIn(sample), composedByTree(f.readAll()));
}

VX_TEST_MAIN(TestModelCatalogue)
#include "tst_modelcatalogue.moc"
