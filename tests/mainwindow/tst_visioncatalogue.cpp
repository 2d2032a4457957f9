// The camera's tool catalogue as the vision frame's dialogs read it: the layouts of
// "common/UILayout.xml" and the page sets beside it, with names kept inside the folder.
#include "../common/mainwindowtest.h"
#include "vxpropertyinfo.h"
#include "vxvisiontools.h"

#include <QFile>
#include <QTemporaryDir>

// The slots share one catalogue, which initTestCase fills before the others run. It is built on a
// null device pointer, so all that is read here comes from files.
class TstVisionCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layout();
    void pages_data();
    void pages();

private:
    // Declared before m_tools, so the folder exists before the catalogue is built and is removed
    // only after the catalogue is gone.
    QTemporaryDir m_dir;
    VXVisionTools m_tools{QPointer<VXDeviceResource>()};
};

void TstVisionCatalogue::initTestCase()
{
    QVERIFY(QDir().mkpath(m_dir.path() + "/common"));
    // DeviceSettings holds a full entry, one without an id and one with nothing but an id. The
    // section "Other" is there to show that its tool "x" stays out of the result.
    coretest::writeFile(m_dir.path() + "/common/UILayout.xml",
                        "<Layout><DeviceSettings>"
                        "<Tool id=\"light\" text=\"#IDS_DeviceSettings\" icon=\"a.svg\" property=\"light\"/>"
                        "<Tool text=\"no id\"/>"
                        "<Tool id=\"about\"/>"
                        "</DeviceSettings><Other><Tool id=\"x\"/></Other></Layout>");
    // The copy is named light.xml because the page tests ask for "light". QFile::copy doesn't
    // overwrite, so it fails if that file is already there.
    QVERIFY(QFile::copy(VX_SOURCE_DIR "/data/models/barcodesetting/pages/1D.xml", m_dir.path() + "/common/light.xml"));
    m_tools.init(m_dir.path());
}

void TstVisionCatalogue::layout()
{
    QList<QMap<QString, QString>> tools;
    QVERIFY(m_tools.loadUILayout("DeviceSettings", tools));
    QCOMPARE(tools.size(), 2); // the entry without id is left out
    QCOMPARE(tools.at(0).value("id"), QString("light"));
    QCOMPARE(tools.at(0).value("text"), QString("Device settings")); // translated
    QCOMPARE(tools.at(0).value("property"), QString("light"));
    // The whole map is compared: attributes missing from the XML must not appear as empty keys.
    QCOMPARE(tools.at(1), (QMap<QString, QString>{{"id", "about"}}));
    tools.clear();
    QVERIFY(!m_tools.loadUILayout("Missing", tools));
    // Another root is no layout.
    VXVisionTools other{QPointer<VXDeviceResource>()};
    // The section and its tool are well formed here, so the root name "Pages" is the only reason
    // for the load to fail.
    QTemporaryDir bad;
    QDir().mkpath(bad.path() + "/common");
    coretest::writeFile(bad.path() + "/common/UILayout.xml", "<Pages><DeviceSettings><Tool id=\"a\"/></DeviceSettings></Pages>");
    other.init(bad.path());
    QVERIFY(!other.loadUILayout("DeviceSettings", tools));
}

void TstVisionCatalogue::pages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("bare name") << "light" << true;
    QTest::newRow(".xml given") << "light.xml" << true;
    QTest::newRow("missing") << "dark" << false;
    // From inside the folder this path leads back to the existing light file, so a null result
    // shows that the name was refused, not that the file was missing.
    QTest::newRow("outside the folder") << "../common/light" << false;
    QTest::newRow("sub path") << "sub/light" << false;
    QTest::newRow("hidden") << ".light" << false;
}

void TstVisionCatalogue::pages()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    // No device: the page set is read unbound.
    _tagVXPropertyInfo *info = m_tools.loadCommonPages(name, nullptr);
    QCOMPARE(info != nullptr, found);
    if (info)
        QVERIFY(!info->pages.isEmpty());
    // The caller owns the loaded page set. Deleting null, as after the refused names, does
    // nothing.
    delete info;
}

MW_TEST_MAIN(TstVisionCatalogue)
#include "tst_visioncatalogue.moc"
