/*
 * Checks the settings store from its first start on: defaults, grouped reads and writes, other
 * writers of the same file, threads, sealed passwords, user-defined texts and the language choice.
 * All slots share one VXSettings instance and one ini file and run in order, so firstRunDefaults()
 * has to come before the slots that change values. Most slots write and read through VXSettings;
 * VXSettingBase, a separate QSettings or the raw file text is used where a test has to see what is
 * really stored or to play another writer. Slots that swap the key file or the user-defined XML
 * keep the original bytes and write them back.
 */
#include "../common/coretest.h"

#include "os/secretprotector.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxsettingbase.h"
#include "vxsettings.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

// m_kitCalls records each hook call as a name and a number, in the order the calls arrive, so
// sideEffects() can compare the whole sequence at once.
class TestVXSettings : public QObject
{
    Q_OBJECT
    QList<QPair<QString, int>> m_kitCalls;
    QString ini() const { return VXConfig::instance()->softwareIniPath(); }
    // Reads the file itself, past VXSettings, to show what is on disk and not what the store would
    // answer.
    QString iniText() const { return QString::fromUtf8(coretest::readFile(ini())); }

private slots:
    void initTestCase()
    {
        // Installed before init(), so a call made during start-up would land in the list as well;
        // sideEffects() therefore clears it first.
        VXSettings::setKitHooks([this](int s) { m_kitCalls.append({"refresh", s}); },
                                [this](int s) { m_kitCalls.append({"alive", s}); });
        coretest::initConfigKeepingTestHandler();
        VXSettings::instance()->init();
    }

    void firstRunDefaults()
    {
        VXSettings *s = VXSettings::instance();
        QCOMPARE(s->language(), QStringLiteral("en"));
        QCOMPARE(s->value("language").toString(), QStringLiteral("en"));
        QCOMPARE(s->value("port", "ftp").toInt(), 34210);
        QCOMPARE(s->value("user", "ftp").toString(), VXSettings::ftpDefaultUser());
        QCOMPARE(s->value("password", "ftp").toString(), QStringLiteral("tovek"));
        QCOMPARE(s->value("ftpSaveDate", "ftp").toInt(), 7);
        const QString download = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QCOMPARE(s->value("dir", "ftp").toString(), download + "/ftp");
        // The default folder has to be created, not just named in the settings.
        QVERIFY(QFileInfo(download + "/ftp").isDir());
        // The password never reaches the file in the clear.
        QVERIFY(!iniText().contains("tovek"));
        // The prefix marks a sealed value, while value() above already returned the opened text.
        QVERIFY(iniText().contains("password=enc:v1:"));
        // Local settings are published as application properties.
        QCOMPARE(VXSettings::localSetting("imagePath"), download);
        QCOMPARE(VXSettings::localSetting("imageSaveMaxCount"), QStringLiteral("50000"));
        QCOMPARE(VXSettings::localSettingInt("netDevFreshTimes"), 3);
        QCOMPARE(qApp->property("Training_DevPNameList").toStringList().size(), 3);
        QCOMPARE(qApp->palette().color(QPalette::Window), QColor("#FFFFFF"));
        // Only the beginning is compared, so more rules may follow the background in the style
        // sheet.
        QVERIFY(qApp->styleSheet().startsWith("QPalette{background:#FFFFFF;}"));
        QCOMPARE(QApplication::font().family(), QStringLiteral("Microsoft Yahei"));
        QCOMPARE(VXSettings::instance()->regionGiven(), true);
        QCOMPARE(VXSettings::instance()->region(), QStringLiteral("1"));
        // The shipped region was stored, yet the first run still chose its language as one.
        QCOMPARE(s->value("region", "userdefined").toString(), QStringLiteral("1"));
    }

    void groupsAndRemove()
    {
        VXSettings *s = VXSettings::instance();
        s->setValue("folder", "/x/y", "fileDialog");
        QCOMPARE(s->value("folder", "fileDialog").toString(), QStringLiteral("/x/y"));
        // An empty group stores the key at the top level. Leaving the argument out is not the
        // same: language and netDevFreshTimes are used that way elsewhere in these tests.
        s->setValue("top", 5, QString());
        QCOMPARE(s->value("top", QString()).toInt(), 5);
        // The last argument is the default, returned when the key is absent, as for a removed key
        // below.
        QCOMPARE(s->value("absent", QString(), 9).toInt(), 9);
        s->remove("fileDialog", "folder");
        QCOMPARE(s->value("folder", "fileDialog", "gone").toString(), QStringLiteral("gone"));
        // Another writer of the file is seen at the next read, also for keys read just before
        // (absent, present, or present after our own write).
        QCOMPARE(s->value("dir", "fileDialog", "none").toString(), QStringLiteral("none"));
        // Read on purpose just before the outside write: an answer remembered from here would be
        // stale in the checks that follow.
        QCOMPARE(s->value("top", QString()).toInt(), 5);
        QSettings other(ini(), QSettings::IniFormat);
        other.setValue("fileDialog/dir", "/from/outside");
        other.setValue("top", 6);
        // QSettings may delay its writing until the event loop runs or the object is destroyed;
        // sync() puts the change on disk before the next read.
        other.sync();
        QCOMPARE(s->value("dir", "fileDialog").toString(), QStringLiteral("/from/outside"));
        QCOMPARE(s->value("top", QString()).toInt(), 6);
        s->setValue("top", 7, QString());
        QCOMPARE(s->value("top", QString()).toInt(), 7);
        s->remove(QString(), "top");
        QCOMPARE(s->value("top", QString(), 8).toInt(), 8);
    }

    void twoFilesReadInTurn()
    {
        // Reads alternate between files (the software file and another one beside it): each
        // read answers from its own file and still sees that file's other writers.
        const QString second = QFileInfo(ini()).absolutePath() + "/second.ini";
        VXSettingBase::setValue(ini(), "mode", "first", "turn");
        VXSettingBase::setValue(second, "mode", "second", "turn");
        // Three rounds make each file be read again after the other one, so an answer kept for the
        // wrong file would show.
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(VXSettingBase::value(ini(), "mode", "turn").toString(), QStringLiteral("first"));
            QCOMPARE(VXSettingBase::value(second, "mode", "turn").toString(), QStringLiteral("second"));
        }
        QSettings other(second, QSettings::IniFormat);
        other.setValue("turn/mode", "outside");
        other.sync();
        // The outside write went to the second file only, so the first one has to keep its value.
        QCOMPARE(VXSettingBase::value(ini(), "mode", "turn").toString(), QStringLiteral("first"));
        QCOMPARE(VXSettingBase::value(second, "mode", "turn").toString(), QStringLiteral("outside"));
        // A group and a key joined by a slash name the same entry as the two passed separately.
        QCOMPARE(VXSettingBase::value(second, "turn/mode", QString()).toString(), QStringLiteral("outside"));
        QFile::remove(second);
    }

    void otherProgramsWritesAreSeen()
    {
        // Written past QSettings, as another program writes: replaced by rename, then edited
        // in place. Each is seen without a write of ours in between.
        const QString third = QFileInfo(ini()).absolutePath() + "/third.ini";
        VXSettingBase::setValue(third, "mode", "first", "turn");
        QCOMPARE(VXSettingBase::value(third, "mode", "turn").toString(), QStringLiteral("first"));
        const auto writeFile = [](const QString &path, const QByteArray &text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(text), qint64(text.size()));
        };
        writeFile(third + ".new", "[turn]\nmode=replaced by rename\n");
        // POSIX rename() replaces an existing target in one step, which QFile::rename() refuses to
        // do. The path then leads to a different file on disk.
        QCOMPARE(::rename(QFile::encodeName(third + ".new").constData(), QFile::encodeName(third).constData()), 0);
        // Retries for up to five seconds, because the change may be noticed with a delay.
        QTRY_COMPARE_WITH_TIMEOUT(VXSettingBase::value(third, "mode", "turn").toString(),
                                  QStringLiteral("replaced by rename"), 5000);
        // Truncating and writing keeps the same file on disk, unlike the rename above; the longer
        // text changes its size as well as its time.
        writeFile(third, "[turn]\nmode=edited in place with a longer text\n");
        QTRY_COMPARE_WITH_TIMEOUT(VXSettingBase::value(third, "mode", "turn").toString(),
                                  QStringLiteral("edited in place with a longer text"), 5000);
        QFile::remove(third);
    }

    void readsWhileAnotherThreadWrites()
    {
        // Readers on several threads while one writes: every read is a whole value, none goes
        // back, and the last write reaches the readers and the file.
        VXSettings *s = VXSettings::instance();
        // Both keys exist before a reader starts, so a missing value during the loop is a fault
        // and not a matter of timing.
        s->setValue("counter", 0, "threads");
        s->setValue("stable", "constant", "threads");
        std::atomic<bool> done{false};
        // The reader threads only count, and the Qt Test checks are made by the main thread after
        // they have ended.
        std::atomic<int> faults{0};
        std::atomic<int> reads{0};
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r)
            readers.emplace_back([&] {
                int last = 0;
                while (!done.load()) {
                    bool ok = false;
                    // The default is -1, below the first value 0, so a read that misses the key
                    // fails the "now < last" test and counts as a fault.
                    const int now = s->value("counter", "threads", -1).toInt(&ok);
                    if (!ok || now < last || s->value("stable", "threads").toString() != QLatin1String("constant"))
                        ++faults;
                    last = now;
                    ++reads;
                }
                // done is set after the last write, so a reader that has left the loop must find
                // 60 and nothing older.
                if (s->value("counter", "threads").toInt() != 60)
                    ++faults;
            });
        for (int i = 1; i <= 60; ++i)
            s->setValue("counter", i, "threads");
        done = true;
        // The threads use local variables by reference and have to end before the slot returns;
        // after the join the counters are final too.
        for (std::thread &t : readers)
            t.join();
        QCOMPARE(faults.load(), 0);
        // Without one completed read, zero faults would prove nothing.
        QVERIFY(reads.load() > 0);
        // A new QSettings object reads the file, which shows that the last write did not stay in
        // memory.
        QCOMPARE(QSettings(ini(), QSettings::IniFormat).value("threads/counter").toInt(), 60);
    }

    void sideEffects()
    {
        VXSettings *s = VXSettings::instance();
        QSignalSpy spy(s, &VXSettings::updateCmdInputType);
        m_kitCalls.clear();
        // The same key names in another group must have no side effect; only the default group
        // used below triggers hooks and signal.
        s->setValue("netDevFreshTimes", 5, "other");
        s->setValue("cmdInputType", "1", "other");
        QVERIFY(m_kitCalls.isEmpty());
        QCOMPARE(spy.count(), 0);
        s->setValue("netDevFreshTimes", 5);
        // Values are converted on the way out: the text "12" reaches the hook as the number 12,
        // and the number 1 reaches the signal as the text "1".
        s->setValue("deviceAliveTimes", "12");
        s->setValue("cmdInputType", 1);
        QCOMPARE(m_kitCalls, (QList<QPair<QString, int>>{{"refresh", 5}, {"alive", 12}}));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("1"));
    }

    void localSettingInt_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        // For the first three keys the stored number is a choice, not the value itself: for
        // miniFreeReservedSpace 0 stands for 1 and 3 for 10. A choice out of range falls back, so
        // 4 gives 1 again.
        QTest::newRow("space 0") << "miniFreeReservedSpace" << "0" << 1;
        QTest::newRow("space 3") << "miniFreeReservedSpace" << "3" << 10;
        QTest::newRow("space out") << "miniFreeReservedSpace" << "4" << 1;
        QTest::newRow("days 1") << "imageSaveDate" << "1" << 3;
        QTest::newRow("days 7") << "imageSaveDate" << "7" << 90;
        QTest::newRow("days out") << "imageSaveDate" << "8" << 3;
        // A negative choice takes the same fallback as one that is too large.
        QTest::newRow("days negative") << "imageSaveDate" << "-1" << 3;
        QTest::newRow("stats 0") << "statisticsSaveDate" << "0" << 30;
        QTest::newRow("stats 4") << "statisticsSaveDate" << "4" << 720;
        QTest::newRow("stats out") << "statisticsSaveDate" << "5" << 30;
        // Keys without a list of choices pass their number through unchanged, and text that is no
        // number gives 0.
        QTest::newRow("other key") << "imageSaveMaxCount" << "1234" << 1234;
        QTest::newRow("not a number") << "imageSaveMaxCount" << "abc" << 0;
    }
    void localSettingInt()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        // Publishes the value directly, without setValue(), so the row tests only the conversion
        // made on reading.
        VXSettings::publishLocalSetting(key, stored);
        QCOMPARE(VXSettings::localSettingInt(key), expected);
    }

    void secondStartKeepsAndRepairs()
    {
        VXSettings *s = VXSettings::instance();
        // A path of 301 characters is treated as unusable and replaced by the default folder, here
        // and for imagePath.
        s->setValue("dir", QString(301, 'd'), "ftp");
        // Zero is a stored value and not a missing one, so the defaults must leave it alone.
        s->setValue("ftpSaveMaxCount", 0, "ftp");
        s->setValue("imagePath", QString(301, 'p'));
        // Runs the two default steps again on a file that already has content, as a later start
        // would.
        s->loadLocalSettingDefaults();
        s->initFtpDefaults();
        const QString download = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QCOMPARE(s->value("dir", "ftp").toString(), download + "/ftp");
        QCOMPARE(s->value("ftpSaveMaxCount", "ftp").toInt(), 0);
        QCOMPARE(s->value("imagePath").toString(), download);
    }

    void unchangedValueLeavesTheFile()
    {
        // Each start sets the language and defaults again; only a change may rewrite the file.
        VXSettings *s = VXSettings::instance();
        const auto stamp = [this] {
            // Starts zeroed, so if stat() fails each time, both stamps are equal and the later
            // check for a changed stamp fails the test.
            struct stat st {};
            ::stat(QFile::encodeName(ini()).constData(), &st);
            // Pairs the inode with the modification time in nanoseconds: a file replaced by a new
            // one changes the first, an edit in place the second.
            return QPair<qint64, qint64>(qint64(st.st_ino), st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
        };
        s->setValue("text", "same", "probe");
        s->setValue("count", 7, "probe");
        s->setValue("flag", true, "probe");
        const auto before = stamp();
        s->setValue("text", "same", "probe");
        s->setValue("count", 7, "probe");
        // The stored number and the text "7" look the same in an ini file, so this counts as
        // unchanged.
        s->setValue("count", "7", "probe");
        s->setValue("flag", true, "probe");
        QCOMPARE(stamp(), before);
        // The counter-check: a real change has to alter the stamp, or the equal stamps above would
        // prove nothing.
        s->setValue("count", 8, "probe");
        QVERIFY(stamp() != before);
        QCOMPARE(s->value("count", "probe").toInt(), 8);
        // Compared with what the file holds now, not with what this process wrote last.
        QSettings other(ini(), QSettings::IniFormat);
        other.setValue("probe/text", "outside");
        other.sync();
        s->setValue("text", "same", "probe");
        QCOMPARE(QSettings(ini(), QSettings::IniFormat).value("probe/text").toString(), QStringLiteral("same"));
    }

    void plainPasswordIsSealedAtNextWrite()
    {
        VXSettings *s = VXSettings::instance();
        // Written through VXSettingBase, the text reaches the file unsealed. Reading accepts it as
        // it is, and the next write through VXSettings seals the new value.
        VXSettingBase::setValue(ini(), "password", "plain", "ftp");
        QCOMPARE(s->value("password", "ftp").toString(), QStringLiteral("plain"));
        s->setValue("password", "changed", "ftp");
        QVERIFY(!iniText().contains("changed"));
        QCOMPARE(s->value("password", "ftp").toString(), QStringLiteral("changed"));
    }

    void foreignPasswordStaysStored()
    {
        VXSettings *s = VXSettings::instance();
        s->setValue("password", "mine", "ftp");
        // Read through VXSettingBase, this is the sealed text itself, kept to prove later that it
        // was not rewritten.
        const QString sealed = VXSettingBase::value(ini(), "password", "ftp").toString();
        // Another user's key: the value cannot be opened.
        const QString keyFile = SecretProtector::keyFilePath();
        const QByteArray ownKey = coretest::readFile(keyFile);
        QFile::remove(keyFile);
        // Deleting the file is not enough, because the key is also held in memory; the reset makes
        // the next use look for the file again.
        SecretProtector::resetKey();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot unprotect.*ftp.*password"));
        QCOMPARE(s->value("password", "ftp").toString(), QString());
        // An unreadable password and an empty one both read as empty text, and only this query
        // tells them apart.
        QVERIFY(s->isUnreadableProtected("password", "ftp"));
        // Defaults are filled in for an empty password, so this step has to recognise the
        // unreadable one and leave it; overwriting would lose it for good.
        s->initFtpDefaults();
        QCOMPARE(VXSettingBase::value(ini(), "password", "ftp").toString(), sealed);
        // A start without the key: the sealed text is left, and no key is made for it.
        QFile::remove(keyFile);
        SecretProtector::resetKey();
        s->initFtpDefaults();
        QCOMPARE(VXSettingBase::value(ini(), "password", "ftp").toString(), sealed);
        QVERIFY(!QFile::exists(keyFile));
        // Back with the own key, the value reads again.
        QFile::remove(keyFile);
        // The file was deleted, so its permissions have to be set again along with its content,
        // and the reset below makes the restored key take effect.
        coretest::writeFile(keyFile, ownKey);
        QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner);
        SecretProtector::resetKey();
        QCOMPARE(s->value("password", "ftp").toString(), QStringLiteral("mine"));
        QVERIFY(!s->isUnreadableProtected("password", "ftp"));
    }

    void sealedEmptyPasswordGetsTheDefault()
    {
        VXSettings *s = VXSettings::instance();
        s->setValue("password", "", "ftp");
        // Even an empty password is stored sealed, so the raw text is not empty and the value has
        // to be opened to see that nothing is in it.
        QVERIFY(SecretProtector::isProtected(VXSettingBase::value(ini(), "password", "ftp").toString()));
        // This one can be opened and is empty, so it gets the default, in contrast to the
        // unreadable password in the slot before.
        s->initFtpDefaults();
        QCOMPARE(s->value("password", "ftp").toString(), VXSettings::ftpDefaultPassword());
    }

    void userDefinedTexts()
    {
        const QString file = coretest::appDir() + "/models/userdirectory/userdefined.xml";
        const QByteArray shipped = coretest::readFile(file);
        coretest::writeFile(file, "<userdefined><language><property id=\"IDS_OK\">Fine</property>"
                                  "</language><Upgrade region=\"7\"/></userdefined>");
        VXSettings *s = VXSettings::instance();
        // Takes both the texts and the region out of the XML; the region is also written to the
        // settings file, under userdefined.
        QVERIFY(s->loadUserDefined());
        QCOMPARE(s->userTexts().value("IDS_OK"), QStringLiteral("Fine"));
        QCOMPARE(s->region(), QStringLiteral("7"));
        QCOMPARE(s->value("region", "userdefined").toString(), QStringLiteral("7"));
        // The texts reach the lookup when the language is applied, so the XML has to be loaded
        // first. "Fine" then replaces the shipped "OK".
        QVERIFY(s->applyLanguage("en"));
        QCOMPARE(VXI18nUtil::translate("#IDS_OK"), QStringLiteral("Fine"));

        // Well-formed XML with the wrong root is refused with its own warning, distinct from the
        // one for a file that is cut off.
        coretest::writeFile(file, "<other/>");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected root element"));
        QVERIFY(!s->loadUserDefined());
        coretest::writeFile(file, "<userdefined><language>");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("malformed XML file"));
        QVERIFY(!s->loadUserDefined());
        coretest::writeFile(file, shipped);
    }

    void languageFallback_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("listed") << "zh_cn" << "zh_cn";
        // A code missing from the language list is no error: changeLanguage() still succeeds and
        // falls back to English, as it does for an empty code.
        QTest::newRow("not listed") << "fr" << "en";
        QTest::newRow("empty") << "" << "en";
    }
    void languageFallback()
    {
        QFETCH(QString, code);
        QFETCH(QString, chosen);
        QVERIFY(VXSettings::instance()->changeLanguage(code));
        QCOMPARE(VXSettings::instance()->language(), chosen);
        // The language actually chosen is stored, not the one asked for: "fr" leaves "en" in the
        // file.
        QCOMPARE(VXSettings::instance()->value("language").toString(), chosen);
        // Asked in upper case to show that the comparison ignores case.
        QVERIFY(VXI18nUtil::isCurrentLanguage(chosen.toUpper()));
    }

    void registry()
    {
        VXSettings::setRegistryValue("HighDpiScalingEnable", "1");
        QCOMPARE(VXSettings::registryValue("HighDpiScalingEnable", "0").toString(),
                 QStringLiteral("1"));
        // These values go to a configuration file of their own in the user's home, not to
        // software.ini.
        QVERIFY(QFileInfo::exists(coretest::homeDir() + "/.config/Quorbix.conf"));
        QCOMPARE(VXSettings::registryValue("absent", "d").toString(), QStringLiteral("d"));
    }
};

VX_CORE_TEST_MAIN(TestVXSettings)
#include "tst_vxsettings.moc"
