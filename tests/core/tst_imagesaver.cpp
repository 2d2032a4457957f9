/*
 * Drives the image saver through real files below the test root: each case writes settings to the
 * IMGSAVER group, builds a saver, calls init() with a device id and then looks at the folder, the
 * files or the signal that result. The settings object is one shared instance, so init() of the
 * test puts it back before each case and data row. Writes are only looked at after waitForDone().
 */
#include "../common/coretest.h"

#include "deviceimagesaver.h"
#include "vxsettings.h"

#include <QSignalSpy>

class TestImageSaver : public QObject
{
    Q_OBJECT
    QString m_base;

    static QStringList files(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    void set(const QString &key, const QVariant &v) { VXSettings::instance()->setValue(key, v, "IMGSAVER"); }

private slots:
    void initTestCase()
    {
        coretest::initConfigKeepingTestHandler();
        m_base = coretest::root().path() + "/saved";
    }

    // Without these removals a limit or interval set by one settingsValidation row would still
    // hold in the next, and "missing" would not be missing. The saved tree goes too, so file
    // counts start from zero.
    void init()
    {
        // remove() takes the group first, while value() and setValue() take it last.
        VXSettings::instance()->remove("IMGSAVER", "disk_limit_mb");
        VXSettings::instance()->remove("IMGSAVER", "check_interval_sec");
        set("savepath", m_base);
        QDir(m_base).removeRecursively();
    }

    // init() of the saver not only falls back to the images folder but also writes that path into
    // the settings, which is why the setting is read back here.
    void missingSavePathDefaultsToImages()
    {
        VXSettings::instance()->remove("IMGSAVER", "savepath");
        DeviceImageSaver saver;
        saver.init("cam1");
        const QString images = VXConfig::instance()->dataSubDir("images");
        QCOMPARE(VXSettings::instance()->value("savepath", "IMGSAVER").toString(), images);
        QCOMPARE(saver.saveFolder(), images + "/cam1");
        QVERIFY(QFileInfo(saver.saveFolder()).isDir());
    }

    // Colons and both slashes turn into underscores while dots and dashes stay, so "../../x"
    // becomes the single name ".._.._x". An id of ".." has no such harmless form; its empty folder
    // column means that init() must refuse it.
    void folderFromDeviceId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("folder");
        QTest::newRow("local id") << ":COM3" << "_COM3";
        QTest::newRow("serial") << "SN-12.a" << "SN-12.a";
        QTest::newRow("climbing") << "../../x" << ".._.._x";
        QTest::newRow("slashes") << "a/b\\c" << "a_b_c";
        QTest::newRow("dot dot") << ".." << "";
    }
    void folderFromDeviceId()
    {
        QFETCH(QString, id);
        QFETCH(QString, folder);
        DeviceImageSaver saver;
        saver.init(id);
        if (folder.isEmpty()) {
            QVERIFY(!saver.isInitialized());
            saver.put("x", "bmp"); // refused, nothing written anywhere
            QCOMPARE(QDir(m_base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            return;
        }
        QCOMPARE(saver.saveFolder(), m_base + "/" + folder);
        // The parent of the device folder must be the save path itself: no id may lead deeper or
        // further up.
        QVERIFY(QFileInfo(saver.saveFolder()).absolutePath() == QFileInfo(m_base).absoluteFilePath());
    }

    // Three of the five first calls are refused: one before init(), one without a type and one
    // without data. The other two make the expected two files, with the type in lower case in the
    // name.
    void namesAndRefusals()
    {
        DeviceImageSaver saver;
        saver.put("data", "BMP"); // before init
        saver.init("dev");
        saver.put("data", "");
        saver.put(QByteArray(), "bmp");
        saver.put("given", "PNG", "exact");
        saver.put("pre", "Jpg", QString(), "P", "S");
        saver.waitForDone();
        const QStringList names = files(saver.saveFolder());
        QCOMPARE(names.size(), 2);
        QVERIFY(names.contains("exact.png"));
        // value(0) yields an empty string if no name matches, so the next check can fail with the
        // list of names instead of reading past the list.
        const QString generated = names.filter(QRegularExpression("^P_\\d{8}_\\d\\d-\\d\\d-\\d\\d\\.\\d{3}_S\\.jpg$")).value(0);
        QVERIFY2(!generated.isEmpty(), qPrintable(names.join(',')));
        QCOMPARE(coretest::readFile(saver.saveFolder() + "/exact.png"), QByteArray("given"));
        saver.put("again", "png", "exact"); // a given name is used as given
        saver.waitForDone();
        QCOMPARE(coretest::readFile(saver.saveFolder() + "/exact.png"), QByteArray("again"));
    }

    // Generated names carry a time in milliseconds, and 500 calls in a loop easily share one. The
    // name count shows that no file was lost, the set of contents that none holds another's data.
    void burstKeepsEveryImage()
    {
        DeviceImageSaver saver;
        saver.init("burst");
        for (int i = 0; i < 500; ++i)
            saver.put(QByteArray::number(i), "bmp");
        saver.waitForDone();
        const QStringList names = files(saver.saveFolder());
        QCOMPARE(names.size(), 500);
        QSet<QByteArray> contents;
        for (const QString &n : names)
            contents.insert(coretest::readFile(saver.saveFolder() + "/" + n));
        QCOMPARE(contents.size(), 500);
    }

    // The folder is deleted after init() made it, so put() must be able to bring it back.
    void folderRecreated()
    {
        DeviceImageSaver saver;
        saver.init("gone");
        QVERIFY(QDir(saver.saveFolder()).removeRecursively());
        saver.put("x", "bmp");
        saver.waitForDone();
        QCOMPARE(files(saver.saveFolder()).size(), 1);
    }

    // An invalid QVariant leaves the key unset. Each value is judged alone: text, zero, negative
    // numbers and an interval of 70000 give the defaults 5120 and 300, while 65535 is still
    // accepted.
    void settingsValidation_data()
    {
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<qint64>("expectLimit");
        QTest::addColumn<int>("expectInterval");
        QTest::newRow("missing") << QVariant() << QVariant() << qint64(5120) << 300;
        QTest::newRow("valid") << QVariant(100) << QVariant(65535) << qint64(100) << 65535;
        QTest::newRow("zero") << QVariant(0) << QVariant(0) << qint64(5120) << 300;
        QTest::newRow("too large interval") << QVariant("abc") << QVariant(70000) << qint64(5120) << 300;
        QTest::newRow("negative") << QVariant(-5) << QVariant(-1) << qint64(5120) << 300;
    }
    void settingsValidation()
    {
        QFETCH(QVariant, limit);
        QFETCH(QVariant, interval);
        QFETCH(qint64, expectLimit);
        QFETCH(int, expectInterval);
        if (limit.isValid())
            set("disk_limit_mb", limit);
        if (interval.isValid())
            set("check_interval_sec", interval);
        DeviceImageSaver saver;
        saver.init("cfg");
        QCOMPARE(saver.diskLimitMb(), expectLimit);
        QCOMPARE(int(saver.checkIntervalSec()), expectInterval);
    }

    void diskCheckAndReload()
    {
        set("disk_limit_mb", "1");
        DeviceImageSaver saver;
        // The spy is attached before init() so that a signal sent during it would be counted as
        // well.
        QSignalSpy spy(&saver, &DeviceImageSaver::diskFulled);
        saver.init("disk");
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0); // plenty of room above 1 MB
        set("disk_limit_mb", "999999999999");
        set("savepath", m_base + "/moved");
        // New settings reach a living saver through this notification; both are set first so that
        // one reload picks up the two together.
        ImageSaverConfigNotifier::instance()->notifySettingsChanged();
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).toLongLong() <= 999999999999LL);
        QCOMPARE(saver.saveFolder(), m_base + "/moved/disk");
        QCOMPARE(saver.diskLimitMb(), qint64(999999999999LL));
    }
};

VX_CORE_TEST_MAIN(TestImageSaver)
#include "tst_imagesaver.moc"
