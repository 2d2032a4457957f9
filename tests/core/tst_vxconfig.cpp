/*
 * Checks how the data folder is chosen and how paths for devices, models, images, crash dumps and
 * languages are built from it. initTestCase() initialises the one VXConfig instance, and Qt Test
 * then runs the slots in the order they are declared, so folders made by one slot are still there
 * for the next. A slot ending in _data() fills a table, and the slot of the same name without the
 * suffix runs once for each row. Several checks look at the disk as well as at the returned path,
 * because some calls create the folder they name and others must not.
 */
#include "../common/coretest.h"

#include "vxconfig.h"
#include "vxsettings.h"

#include <QStandardPaths>

class TestVXConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VXConfig::instance()->init(); }

    void dataFolderChoice_data()
    {
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("expected");
        const QString base = coretest::root().path();
        // A null env makes dataFolderChoice() remove the variable instead of setting it to an
        // empty text.
        QTest::newRow("unset: per-user folder, no second level")
            << QString() << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The last component, store, is not the expected folder name, so a second level is added:
        // choice/store gives choice/store/Quorbix.
        QTest::newRow("other name: sub-folder made")
            << base + "/choice/store" << base + "/choice/store/Quorbix";
        // The last component matches apart from case, so nothing is added and the spelling given
        // is kept.
        QTest::newRow("same name other case: used as is")
            << base + "/choice/QUORBIX" << base + "/choice/QUORBIX";
        // No folder can be created under /proc, whichever user runs the test, so this row reaches
        // the fallback reliably.
        QTest::newRow("cannot be made: per-user folder")
            << QStringLiteral("/proc/no/such/place")
            << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    void dataFolderChoice()
    {
        QFETCH(QString, env);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("VX_DATA_PATH");
        if (env.isEmpty())
            qunsetenv("VX_DATA_PATH");
        else
            qputenv("VX_DATA_PATH", env.toUtf8());
        const QString chosen = VXConfig::chooseDataFolder();
        // Done before the comparisons: a failing QCOMPARE leaves the function at once, and the
        // row's path would stay in the environment for later rows.
        qputenv("VX_DATA_PATH", saved);
        QCOMPARE(chosen, expected);
        // Whichever rule chose the folder, it has to exist by the time it is returned.
        QVERIFY(QFileInfo(chosen).isDir());
    }

    void initSetsDataPathAndFiles()
    {
        VXConfig *config = VXConfig::instance();
        QCOMPARE(config->dataPath(), coretest::dataDir() + "/Quorbix");
        QCOMPARE(config->softwareIniPath(), config->dataPath() + "/software.ini");
        QCOMPARE(config->aliasFilePath(), config->dataPath() + "/alias.ini");
        QCOMPARE(config->databaseDir(), config->dataPath() + "/database");
        // databaseDir() only names its folder, while dataSubDir("log") and modelsDir() below also
        // create theirs. A slot placed earlier that makes the database folder would break this
        // check.
        QVERIFY(!QFileInfo::exists(config->databaseDir()));
        // Without an argument the data folder itself comes back, with no separator at the end.
        QCOMPARE(config->dataSubDir(), config->dataPath());
        const QString log = config->dataSubDir("log");
        QCOMPARE(log, config->dataPath() + "/log");
        QVERIFY(QFileInfo(log).isDir());
        QCOMPARE(config->modelsDir("QX-100"), config->dataPath() + "/models/QX-100");
        QVERIFY(QFileInfo(config->modelsDir("QX-100")).isDir());
    }

    void safeFolderName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("serial port id") << ":COM3" << "_COM3";
        QTest::newRow("usb id") << ":USB12" << "_USB12";
        // Each separator turns into one underscore and the dots stay: "../../x" becomes ".._.._x".
        // Without a separator that is a single path component, so the dots no longer climb.
        QTest::newRow("climbing") << "../../x" << ".._.._x";
        QTest::newRow("separator") << "a/b" << "a_b";
        QTest::newRow("backslash and blank") << "a\\b c" << "a_b_c";
        // "." and ".." would still mean the folder itself or its parent after replacement, so they
        // give an empty name, just as empty input does. Callers have to treat an empty name as no
        // folder.
        QTest::newRow("dot-dot") << ".." << "";
        QTest::newRow("dot") << "." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("ip address") << "192.168.1.20" << "192.168.1.20";
        // Two characters give two underscores, so replacement counts QString characters and not
        // the six UTF-8 bytes.
        QTest::newRow("non-ascii") << QString::fromUtf8("相机") << "__";
    }
    void safeFolderName()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(VXConfig::safeFolderName(text), expected);
    }

    void devicesDirStaysInside()
    {
        VXConfig *config = VXConfig::instance();
        const QString base = config->dataPath() + "/devices";
        const QString com = config->devicesDir(":COM3");
        QCOMPARE(com, base + "/_COM3");
        QVERIFY(QFileInfo(com).isDir());
        const QString climb = config->devicesDir("../../x");
        QVERIFY(climb.startsWith(base + "/"));
        // Joined unchanged, base + "/../../x" would resolve to an x beside the data folder, which
        // is the path looked for here.
        QVERIFY(!QFileInfo::exists(config->dataPath() + "/../x"));
        // A name that cleans to nothing gives an empty path, not the devices folder shared by all
        // ids.
        QCOMPARE(config->devicesDir(".."), QString());
        QCOMPARE(config->devicesDir(QString()), QString());
    }

    void findModelsSubDirSkipsEmptyDataSide()
    {
        VXConfig *config = VXConfig::instance();
        // The folder exists on the data side but is empty, so the lookup has to pass over it and
        // answer with the application's folder.
        QDir().mkpath(config->dataPath() + "/models/localsetting");
        QCOMPARE(config->findModelsSubDir("localsetting"),
                 coretest::appDir() + "/models/localsetting");
        // One file is enough to make the data side win from now on.
        coretest::writeFile(config->dataPath() + "/models/localsetting/x.xml", "<x/>");
        QCOMPARE(config->findModelsSubDir("localsetting"),
                 config->dataPath() + "/models/localsetting");
        QCOMPARE(config->findModelsSubDir("nowhere"), QString());
    }

    void imagesDir_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("resources") << "play/run.png" << ":/res/" << ":/res/play/run.png";
        // A base that already ends in a slash or a backslash is joined as it stands; the next row,
        // with neither, gets a slash.
        QTest::newRow("backslash base") << "a.png" << "C:\\img\\" << "C:\\img\\a.png";
        QTest::newRow("no separator") << "a.png" << "/tmp/img" << "/tmp/img/a.png";
        // An empty base selects the images folder beside the application.
        QTest::newRow("application") << "a.png" << "" << coretest::appDir() + "/images/a.png";
    }
    void imagesDir()
    {
        QFETCH(QString, relative);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(VXConfig::imagesDir(relative, base), expected);
    }

    void crashDumpPath()
    {
        const QString path = VXConfig::crashDumpPath();
        const QString folder = VXConfig::instance()->dataPath() + "/dump/";
        QVERIFY2(path.startsWith(folder + "crash_"), qPrintable(path));
        QVERIFY(path.endsWith("_v2.03.006.4.dmp"));
        QVERIFY(QFileInfo(folder).isDir());
        // Cuts the time stamp out of the name: 6 is the length of "crash_", and 17 that of
        // yyyyMMdd_hh.mm.ss, with 8 for the date, 1 for the underscore and 8 for the time.
        const QString stamp = path.mid(folder.size() + 6, 17);
        QVERIFY2(QDateTime::fromString(stamp, "yyyyMMdd_hh.mm.ss").isValid(), qPrintable(stamp));
    }

    void languageList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("true shows") << QByteArray(R"({"languages":[{"id":"en","display":"E","enable":true}]})") << QStringList{"en"};
        QTest::newRow("false hides") << QByteArray(R"({"languages":[{"id":"en","display":"E","enable":false}]})") << QStringList{};
        QTest::newRow("0 hides") << QByteArray(R"({"languages":[{"id":"en","display":"E","enable":0}]})") << QStringList{};
        QTest::newRow("1 shows") << QByteArray(R"({"languages":[{"id":"en","display":"E","enable":1}]})") << QStringList{"en"};
        // A text in enable is not read as true: it counts as 0 and hides the entry, whereas a
        // missing enable, in the next row, shows it.
        QTest::newRow("text counts as 0") << QByteArray(R"({"languages":[{"id":"en","display":"E","enable":"yes"}]})") << QStringList{};
        QTest::newRow("absent shows") << QByteArray(R"({"languages":[{"id":"en","display":"E"},{"id":"zh_cn","display":"Z"}]})") << QStringList{"en", "zh_cn"};
        // An entry without a display text is left out even though nothing disables it.
        QTest::newRow("no display skipped") << QByteArray(R"({"languages":[{"id":"en"}]})") << QStringList{};
        // JSON that cannot be parsed, or whose top level is not an object, gives an empty list.
        QTest::newRow("malformed") << QByteArray("{\"languages\":[") << QStringList{};
        QTest::newRow("array top level") << QByteArray("[1,2]") << QStringList{};
    }
    void languageList()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, ids);
        const QString file = coretest::appDir() + "/models/resources/languages.json";
        // languageList() takes no path and reads this one file, so each row has to overwrite it;
        // the content is kept here to be put back.
        const QByteArray shipped = coretest::readFile(file);
        coretest::writeFile(file, json);
        QStringList got;
        for (const auto &entry : VXConfig::languageList())
            got << entry.first;
        // Restored before the comparison, since a failure returns at once and shippedLanguages()
        // would then read this row's JSON.
        coretest::writeFile(file, shipped);
        QCOMPARE(got, ids);
    }

    void shippedLanguages()
    {
        const auto list = VXConfig::languageList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).first, QStringLiteral("en"));
        QCOMPARE(list.at(1).first, QStringLiteral("zh_cn"));
    }
};

VX_CORE_TEST_MAIN(TestVXConfig)
#include "tst_vxconfig.moc"
