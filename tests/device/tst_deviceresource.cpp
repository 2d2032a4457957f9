// A camera's resource package: fetched once, unpacked safely, then served; readers and
// other devices never fetch one.
#include <QMutex>

#include "vxtestregistry.h"

#include "devicefixture.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"

#include <cjson/cJSON.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {
// Builds an archive with Python's zipfile: entries (name, size) of zero bytes, or a link.
bool makeZip(const QString &path, const QString &script)
{
    QProcess python;
    // With "-c" the arguments after the script start at sys.argv[1], so the path never has to be
    // quoted into the Python text. The script works on the open archive z, and z.close() writes
    // the zip directory at the end.
    python.start("python3", {"-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                       + script + "\nz.close()\n",
                             path});
    // waitForFinished also returns false when python3 could not be started or ran past ten
    // seconds, so the exit code is read only after a real end.
    return python.waitForFinished(10000) && python.exitCode() == 0;
}

// Hidden files are listed too, so a dot file left behind is noticed. Folders are not: a caller
// that cares about an empty one has to check it separately.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}
} // namespace

// The tests share one data folder, and a package folder that is already there is used instead of
// fetched. Each login that expects a fetch therefore takes a resource id of its own; keep that
// when adding a test.
class TestDeviceResource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readersFetchNothing();
    void packageFetchedAndServed();
    void presentFolderUsedUnchanged();
    void refusedPackages_data();
    void refusedPackages();
    void refusedRequest();
    void forcedRemoval();
    void jsonMembers();

private:
    int loginCamera(DeviceFixture &device, const QString &resId, const QString &zip);
    QString models() const { return VXConfig::instance()->dataSubDir("models"); }
    QTemporaryDir m_work;
};

void TestDeviceResource::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    // Low limits let small archives go past them: 60 entries against 50, and 8 << 20 = 8388608
    // unpacked bytes against 4 << 20 = 4194304. They have to be set before the first camera logs
    // in.
    VXSettings::instance()->setValue("resourceMaxEntries", 50);
    VXSettings::instance()->setValue("resourceMaxBytes", 4 << 20);
}

// Returns the login's result, or 99 when the link could not be made, which no test expects and so
// cannot pass for a refusal (-4) or a success (0). The fake reader is told the id and the archive
// before the login, since the package is fetched during it. An empty zip gives the fake no archive
// to send.
int TestDeviceResource::loginCamera(DeviceFixture &device, const QString &resId, const QString &zip)
{
    if (!device.connect(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"ZQI SUPPORT", "1"}}))
        return 99;
    device.fake().control(QStringLiteral("login {\"resId\":\"%1\"}").arg(resId).toUtf8());
    if (!zip.isEmpty())
        device.fake().control(("resdat " + zip).toUtf8());
    return device.login();
}

void TestDeviceResource::readersFetchNothing()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    // The resource object exists for a reader too; what tells it from a camera is the empty folder
    // and the lack of any RESDAT frame.
    QVERIFY(device.connector()->deviceResource());
    QVERIFY(device.connector()->deviceResource()->resourceFolder().isEmpty());
    for (const DeviceFrame &f : device.frames())
        QVERIFY(!f.commands.contains("RESDAT"));
}

void TestDeviceResource::packageFetchedAndServed()
{
    const QString src = m_work.path() + "/pkg";
    QDir().mkpath(src + "/barcodesetting/pages");
    QDir().mkpath(src + "/i18n");
    QFile page(src + "/barcodesetting/pages/Page Other.xml");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<Pages><Page Id=\"Camera\"><Group Id=\"G\"><Item Id=\"BEPVOL\" ControlType=\"Radio\"/></Group></Page></Pages>");
    // Closing writes the buffered text to disk; zip runs as another process and would otherwise
    // find an empty file.
    page.close();
    QFile texts(src + "/i18n/en.xml");
    QVERIFY(texts.open(QIODevice::WriteOnly));
    texts.write("<language><property id=\"IDS_CameraWord\">camera text</property></language>");
    texts.close();
    const QString zip = m_work.path() + "/camera.zip";
    QProcess zipper;
    // Running inside the source folder with "." gives relative entry names such as "i18n/en.xml",
    // so the folders land directly below the package folder.
    zipper.setWorkingDirectory(src);
    zipper.start("zip", {"-r", "-q", zip, "."});
    QVERIFY(zipper.waitForFinished(10000));
    QCOMPARE(zipper.exitCode(), 0);

    DeviceFixture device;
    QCOMPARE(loginCamera(device, "VXS-VC300:A", zip), 0);
    VXDeviceResource *resource = device.connector()->deviceResource();
    // ":" never reaches a folder name.
    QCOMPARE(resource->resourceFolder(), models() + "/VXS-VC300_A");
    // The archive is only a step on the way: once unpacked it must be gone and the folder alone
    // remain.
    QVERIFY(!QFile::exists(models() + "/VXS-VC300_A.zip"));
    QVERIFY(resource->barcodeFilePath("Page Other.xml", "pages").startsWith(resource->resourceFolder()));
    // The page set belongs to the caller, so it is held in a unique_ptr. The name is given without
    // ".xml", and the page id "Camera" shows that the package's file was read.
    std::unique_ptr<_tagVXPropertyInfo> set(resource->readBarcodePage("Page Other", QString()));
    QVERIFY(set);
    QCOMPARE(set->pages.first()->id, QString("Camera"));
    // Files the package lacks come from the studio's own folder.
    QVERIFY(resource->barcodeFilePath("1D.xml", "pages").startsWith(VXConfig::barcodeSettingDir()));
}

void TestDeviceResource::presentFolderUsedUnchanged()
{
    QDir().mkpath(models() + "/VXS-VC400");
    QFile marker(models() + "/VXS-VC400/keep.txt");
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    DeviceFixture device;
    // The fake has no archive here, and refusedRequest shows that a fetch would then end in -4. A
    // result of 0 therefore already means the folder was accepted as it stood.
    QCOMPARE(loginCamera(device, "VXS-VC400", QString()), 0);
    for (const DeviceFrame &f : device.frames())
        QVERIFY(!f.commands.contains("RESDAT"));
    QVERIFY(QFile::exists(models() + "/VXS-VC400/keep.txt"));
}

void TestDeviceResource::refusedPackages_data()
{
    QTest::addColumn<QString>("script");
    // Unpacked below models()/<id>, this name would climb one level and land at models()/evil.txt,
    // which refusedPackages looks for.
    QTest::newRow("parent path") << "z.writestr('../evil.txt', 'x')";
    QTest::newRow("absolute path") << "z.writestr('/tmp/evil-abs.txt', 'x')";
    // Four backslashes in C++ are two in the Python text and one in the entry name, which becomes
    // a\..\x.txt.
    QTest::newRow("backslash") << "z.writestr('a\\\\..\\\\x.txt', 'x')";
    // The upper 16 bits of external_attr hold the Unix mode, and 0o120000 in it marks a symbolic
    // link. The entry's content is then the link's target.
    QTest::newRow("symbolic link")
        << "i = zipfile.ZipInfo('link')\ni.external_attr = 0o120777 << 16\nz.writestr(i, '/etc/passwd')";
    QTest::newRow("too many entries") << "for n in range(60): z.writestr('f%d.txt' % n, 'x')";
    // Zeros shrink to a few kilobytes, so the archive itself is far below the byte limit; only the
    // unpacked size goes past it.
    QTest::newRow("zero bomb") << "z.writestr('zeros.bin', bytes(8 << 20))";
    // The finished archive is overwritten with plain text. The small class N only gives makeZip's
    // closing z.close() something to call.
    QTest::newRow("not a zip") << "pass\nz.close()\nopen(sys.argv[1], 'wb').write(b'not a zip at all')\nz = zipfile.ZipFile('/dev/null', 'r') if False else None\nclass N:\n  close = staticmethod(lambda: None)\nz = N()";
}

void TestDeviceResource::refusedPackages()
{
    QFETCH(QString, script);
    // The counter lives across the rows, giving VXS-BAD1, VXS-BAD2 and so on, so no row can meet a
    // folder or an archive from the one before.
    static int n = 0;
    const QString resId = QStringLiteral("VXS-BAD%1").arg(++n);
    const QString zip = m_work.path() + QStringLiteral("/bad%1.zip").arg(n);
    QVERIFY(makeZip(zip, script));
    // The list is taken before the login, so whatever the refused package leaves in the data
    // folder shows up as a difference.
    const QStringList before = filesBelow(VXConfig::instance()->dataPath());
    DeviceFixture device;
    QCOMPARE(loginCamera(device, resId, zip), -4);
    // Nothing written outside, and no half-made package left to be reused.
    QCOMPARE(filesBelow(VXConfig::instance()->dataPath()), before);
    // filesBelow does not see an empty folder, yet the next login would take one for a package
    // already present, so it is checked by itself.
    QVERIFY(!QFileInfo::exists(models() + "/" + resId));
    QVERIFY(!QFileInfo::exists(models() + "/evil.txt"));
    QVERIFY(!QFileInfo::exists("/tmp/evil-abs.txt"));
}

void TestDeviceResource::refusedRequest()
{
    DeviceFixture device;
    QCOMPARE(loginCamera(device, "VXS-VC500", QString()), -4);
    QVERIFY(!QFileInfo::exists(models() + "/VXS-VC500"));
    // A failed fetch also ends the connection. The state is polled, as the link need not be down
    // at the moment login returns.
    QVERIFY(DeviceFixture::waitFor([&] { return !device.connector()->isConnected(); }));
}

void TestDeviceResource::forcedRemoval()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/a/b/.hidden");
    for (const char *f : {"/a/x", "/a/b/y", "/a/b/.hidden/z", "/a/.dot"}) {
        QFile file(dir.path() + f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The link points to a file inside the same tree, so the removal has to cope with it whether
    // its target is still there or already deleted.
    QFile::link(dir.path() + "/a/x", dir.path() + "/a/b/link");
    QVERIFY(VXDeviceResource::removeDirRecursive(dir.path() + "/a", false));
    QVERIFY(!QFileInfo::exists(dir.path() + "/a"));
    // A file that is not there counts as removed: the result tells that the path is free, not that
    // something was deleted.
    QVERIFY(VXDeviceResource::removeFileForce(dir.path() + "/missing", false));
    // QDir takes an empty path for the current folder, so it has to be refused before anything is
    // removed.
    QVERIFY(!VXDeviceResource::removeDirRecursive(QString(), true));
}

void TestDeviceResource::jsonMembers()
{
    // The é reaches the parser as raw bytes, not as a JSON escape, so the string read below also
    // checks the decoding from UTF-8.
    const QByteArray text = "{\"Count\":3,\"ratio\":0.5,\"name\":\"caf\u00e9\",\"on\":0}";
    cJSON *json = cJSON_ParseWithLength(text.constData(), size_t(text.size()));
    QVERIFY(json);
    int n = 0;
    float f = 0;
    QString s;
    // Starting from true shows that the number 0 was really read as false and that the variable
    // was not just left alone.
    bool b = true;
    QVERIFY(VXDeviceResource::cjsonGetInt(json, "count", n)); // names compared without case
    QCOMPARE(n, 3);
    QVERIFY(VXDeviceResource::cjsonGetFloat(json, "RATIO", f));
    QCOMPARE(f, 0.5f);
    QVERIFY(VXDeviceResource::cjsonGetString(json, "name", s));
    QCOMPARE(s, QString::fromUtf8("café"));
    QVERIFY(VXDeviceResource::cjsonGetBool(json, "on", b));
    QVERIFY(!b);
    QVERIFY(!VXDeviceResource::cjsonGetInt(json, "missing", n));
    QVERIFY(!VXDeviceResource::cjsonGetInt(nullptr, "count", n));
    cJSON_Delete(json);

    // Names that are not short ASCII take the long way and are still found.
    const QString longName(80, QLatin1Char('k'));
    const QByteArray other = "{\"Gr\u00f6\u00dfe\":7,\"" + longName.toLatin1() + "\":8}";
    json = cJSON_ParseWithLength(other.constData(), size_t(other.size()));
    QVERIFY(json);
    QVERIFY(VXDeviceResource::cjsonGetInt(json, QString::fromUtf8("Größe"), n));
    QCOMPARE(n, 7);
    QVERIFY(VXDeviceResource::cjsonGetInt(json, longName, n));
    QCOMPARE(n, 8);
    // The first 63 characters of the 80-character name must not match: names are compared over
    // their whole length, not as prefixes.
    QVERIFY(!VXDeviceResource::cjsonGetInt(json, longName.left(63), n));
    cJSON_Delete(json);

    // Numbers beyond the range a member is read into: an int is held at its bound, a float
    // is no float at all and leaves the value as it was.
    const QByteArray huge = "{\"n\":1e+60,\"f\":1e+60,\"g\":-1e+60}";
    json = cJSON_ParseWithLength(huge.constData(), size_t(huge.size()));
    QVERIFY(json);
    QVERIFY(VXDeviceResource::cjsonGetInt(json, "n", n));
    QCOMPARE(n, std::numeric_limits<int>::max());
    // A known value is set first so that an unwanted write would show. 1e+60 is far above the
    // largest float, about 3.4e+38, and both signs must be turned down.
    f = 2.5f;
    QVERIFY(!VXDeviceResource::cjsonGetFloat(json, "f", f));
    QVERIFY(!VXDeviceResource::cjsonGetFloat(json, "g", f));
    QCOMPARE(f, 2.5f);
    cJSON_Delete(json);
}

VX_TEST_MAIN(TestDeviceResource)
#include "tst_deviceresource.moc"
