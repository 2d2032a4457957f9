// The tool buttons of UILayout.xml and the frequency-hopping tables of urfhp.xml.
#include <QMutex>

#include "vxtestregistry.h"

#include "vxconfig.h"
#include "scratchfiles.h"
#include "vxdeviceconfigs.h"
#include "vxsettings.h"

#include <QTemporaryDir>
#include <QTest>

// Small XML files are written to a scratch folder and read back through the tool layout reader and
// the frequency tables. The two behave differently: a layout is read from disk at each call and
// its tools are added to the caller's list, while frequency tables are kept in a shared instance
// once they have been read. The application folder and that instance outlive a single test, so
// cleanup() resets both after each one.
class TestToolLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void toolLayout();
    void brokenLayoutFiles();
    void frequencyTables();
    void frequencyFileReadUntilFound();

private:
    // Writing under a name already used replaces the text, which the tests use to change a file
    // between two reads.
    QString write(const QString &name, const QByteArray &text) { return m_files.write(name, text); }
    ScratchFiles m_files;
};

void TestToolLayout::initTestCase()
{
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    // Tool texts such as #IDS_SerialNumber are looked up in the current language; the English text
    // expected below depends on this call.
    VXSettings::instance()->applyLanguage("en");
}

void TestToolLayout::cleanup()
{
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    // Releases the shared instance, so that frequency tables read from a test's own file do not
    // answer for the next test.
    VXDeviceConfigs::release();
}

void TestToolLayout::toolLayout()
{
    QList<QMap<QString, QString>> tools;
    // A layout of three tools, the last with a property.
    const QString three = write("ThreeTools.xml",
        "<Layout><AdvancedSettings><Tool id=\"Import\" text=\"#IDS_Import\" icon=\"import.svg\"/>"
        "<Tool id=\"Export\" text=\"#IDS_Export\" icon=\"export.svg\"/>"
        "<Tool id=\"Default\" text=\"#IDS_Default\" icon=\"default.svg\" property=\"DEFCMD\"/>"
        "</AdvancedSettings></Layout>");
    QVERIFY(VXDeviceConfig::readUILayout(three, "AdvancedSettings", tools));
    QCOMPARE(tools.size(), 3);
    QCOMPARE(tools.at(2).value("property"), QString("DEFCMD"));
    // The reader appends, so the list is emptied before a read whose size is checked.
    tools.clear();
    // The catalogue's own layout: one tool per settings topic.
    QVERIFY(VXDeviceConfig::readUILayout("AdvancedSettings", tools, false));
    QVERIFY(tools.size() >= 6);
    QCOMPARE(tools.at(0).value("property"), QString("Page Device Settings.xml"));
    // Section A holds tool t and a second section A with tool n. The outer section yields t and n
    // and the inner one yields n again, three entries in all. The last Tool lies outside any A and
    // is not collected.
    const QString path = write("UILayout.xml",
        "<Layout><A><Tool id=\"t\" text=\"#IDS_SerialNumber\"/><A><Tool id=\"n\" icon=\"\"/></A></A><Tool/></Layout>");
    tools.clear();
    QVERIFY(VXDeviceConfig::readUILayout(path, "A", tools));
    // The tool of the nested section is read once per section.
    QCOMPARE(tools.size(), 3);
    // An entry holds just the attributes written in the file: t has no icon key, while n, with
    // icon="", has the key and an empty value.
    QCOMPARE(tools.at(0).keys(), (QStringList{"id", "text"}));
    QCOMPARE(tools.at(0).value("text"), QString("Serial Number"));
    QCOMPARE(tools.at(2).value("id"), QString("n"));
    QCOMPARE(tools.at(1).value("icon"), QString(""));
    QVERIFY(tools.at(1).contains("icon"));
    QList<QMap<QString, QString>> none;
    // The result tells whether the list holds anything after the call, not whether the section was
    // found: the same missing section gives false with an empty list and true with a filled one.
    QVERIFY(!VXDeviceConfig::readUILayout(path, "Missing", none));
    QVERIFY(VXDeviceConfig::readUILayout(path, "Missing", tools)); // the list already held entries
}

void TestToolLayout::frequencyTables()
{
    VXDeviceConfigs::release();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QStringList list{"untouched"};
    // An unknown region leaves the caller's list as it was.
    QVERIFY(!c->frequencyList("Mars", list));
    QCOMPARE(list, QStringList{"untouched"});
    QVERIFY(c->frequencyList("Europe", list));
    QCOMPARE(list.size(), 4);
    VXDeviceConfigs::release();
    // The instance is fetched again after the release, so the tables start empty and the test's
    // own file supplies them.
    c = VXDeviceConfigs::instance();
    QVERIFY(c->readFrequencyTables(write("urfhp.xml", "<Frequency><!-- note --><R value=\"1,2,\"/></Frequency>")));
    QVERIFY(c->frequencyList("R", list));
    // The value "1,2," is split at each comma and empty parts are kept, so the closing comma
    // yields a third, empty entry. The XML comment in front of the region is skipped.
    QCOMPARE(list, (QStringList{"1", "2", ""}));
}

// A missing file, a wrong root and a file that breaks off are all refused. In the last, tool t is
// complete before the error, yet the list stays as it was: tools are handed over only after the
// whole file has been read.
void TestToolLayout::brokenLayoutFiles()
{
    const QList<QMap<QString, QString>> before{{{"id", "kept"}}};
    QList<QMap<QString, QString>> tools = before;
    QVERIFY(!VXDeviceConfig::readUILayout(m_files.path() + "/none.xml", "A", tools));
    QVERIFY(!VXDeviceConfig::readUILayout(write("root.xml", "<Tools><A><Tool id=\"t\"/></A></Tools>"), "A", tools));
    QVERIFY(!VXDeviceConfig::readUILayout(write("cut.xml", "<Layout><A><Tool id=\"t\"/>"), "A", tools));
    QCOMPARE(tools, before);
    // The file is read anew at every call.
    const QString path = write("again.xml", "<Layout><A><Tool id=\"one\"/></A></Layout>");
    tools.clear();
    QVERIFY(VXDeviceConfig::readUILayout(path, "A", tools));
    write("again.xml", "<Layout><A><Tool id=\"two\"/></A></Layout>");
    QVERIFY(VXDeviceConfig::readUILayout(path, "A", tools));
    // The second read adds to the first, so there are two entries, and "two" at index 1 shows that
    // the new text was read.
    QCOMPARE(tools.size(), 2);
    QCOMPARE(tools.at(1).value("id"), QString("two"));
}

// The file is looked for again as long as no tables have been found. A missing file and one with
// an empty Frequency element both count as not found; the first file with a region ends the
// search.
void TestToolLayout::frequencyFileReadUntilFound()
{
    // An application folder without urfhp.xml yet.
    VXConfig::setAppDirOverride(m_files.path() + "/app");
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    QStringList list;
    QVERIFY(!c->frequencyList("R", list));
    write("app/models/rfidsetting/urfhp.xml", "<Frequency/>");
    QVERIFY(!c->frequencyList("R", list));
    write("app/models/rfidsetting/urfhp.xml", "<Frequency><R value=\"915\"/></Frequency>");
    QVERIFY(c->frequencyList("R", list));
    QCOMPARE(list, QStringList{"915"});
    // Once read, the tables are kept.
    write("app/models/rfidsetting/urfhp.xml", "<Frequency><R value=\"868\"/></Frequency>");
    // The file now says 868, but the kept table still answers 915.
    QVERIFY(c->frequencyList("R", list));
    QCOMPARE(list, QStringList{"915"});
}

VX_TEST_MAIN(TestToolLayout)
#include "tst_toollayout.moc"
