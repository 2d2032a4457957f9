/*
 * Checks two kinds of start-up. newUser() runs the studio as a child process in a home folder of
 * its own and judges it by its exit code and the files it leaves. libraryStartAndStop() builds a
 * MainFrame inside the test and checks what is registered while the frame lives and what is
 * released once it is gone. The second test works on objects shared by the whole process, so its
 * hooks and FTP settings have to be in place before the frame is created.
 */
#include "../common/coretest.h"

#include "mainframe.h"
#include "vxapplibrary.h"
#include "vxcontrolcreator.h"
#include "vxhostwindow.h"
#include "vxmarkcreator.h"
#include "vxsettings.h"

#include <QProcess>
#include <QSettings>

// The studio started as a new user would, and the library start-up and shut-down.
class TestStartup : public QObject
{
    Q_OBJECT
    struct Start {
        int exitCode;
        QString home;
    };
    Start startStudio(const QString &lang)
    {
        // The counter gives each call a new folder, so no settings or logs from an earlier start
        // are found.
        static int n = 0;
        const QString home = coretest::root().path() + QStringLiteral("/user%1").arg(++n);
        QDir().mkpath(home);
        QProcess studio;
        // This begins empty and not as a copy of the test's environment. Only the variables set
        // below reach the child, so the language comes from LANG and no other locale setting of
        // the machine can override it.
        QProcessEnvironment env;
        env.insert("HOME", home);
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LANG", lang);
        env.insert("XDG_RUNTIME_DIR", home);
        // A sanitizer build's child keeps the run's options and suppressions.
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name))
                env.insert(name, qEnvironmentVariable(name));
        }
        studio.setProcessEnvironment(env);
        studio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        studio.start(QStringLiteral(VX_APP_DIR "/Quorbix"), {"--exit-after-start"});
        // The argument has to make the studio end by itself, as the wait lasts 30 seconds at most.
        studio.waitForFinished(30000);
        return {studio.exitCode(), home};
    }

private slots:
    void newUser_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("language");
        QTest::newRow("english system") << "C.UTF-8" << "en";
        QTest::newRow("chinese system") << "zh_CN.UTF-8" << "zh_cn";
    }
    void newUser()
    {
        QFETCH(QString, lang);
        QFETCH(QString, language);
        const Start start = startStudio(lang);
        QCOMPARE(start.exitCode, 0);
        const QString data = start.home + "/.local/share/Quorbix";
        // Read only after the child has ended, when its settings are on disk.
        QSettings ini(data + "/software.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("default/language").toString(), language);
        QCOMPARE(ini.value("ftp/user").toString(), QStringLiteral("quorbix"));
        QVERIFY(ini.value("ftp/password").toString().startsWith("enc:v1:"));
        QCOMPARE(ini.value("ftp/port").toInt(), 34210);
        const QStringList logs = QDir(data + "/log").entryList({"Quorbix_*.log"});
        // The home folder was new, so one start must have left exactly one log.
        QCOMPARE(logs.size(), 1);
        QVERIFY(QRegularExpression("^Quorbix_\\d{8}_\\d\\d\\.\\d\\d\\.\\d\\d\\.log$").match(logs.first()).hasMatch());
        QVERIFY(coretest::readFile(data + "/log/" + logs.first()).contains("[Infox] Quorbix"));
    }

    void libraryStartAndStop()
    {
        // The hooks count their own calls, which shows that each start hook ran once for the frame
        // and each stop hook once after it.
        int controls = 0, marks = 0, releases = 0;
        VXAppLibrary::setControlHooks([&] { ++controls; VXControlsMnt::instance()->registerDefaultControls(); },
                                      [&] { ++releases; VXControlsMnt::release(); VXControlCreator::release(); });
        VXAppLibrary::setMarkHooks([&] { ++marks; VXMarkCreator::instance()->registerDefaultMarks(); },
                                   [&] { ++releases; VXMarksMnt::destroyInstance(); VXMarkCreator::destroyInstance(); });
        // The main window starts the FTP server: give it an account and any free port.
        VXSettings::instance()->setValue("port", 0, "ftp");
        VXSettings::instance()->setValue("user", "quorbix", "ftp");
        VXSettings::instance()->setValue("password", "tovek", "ftp");
        VXSettings::instance()->setValue("dir", coretest::root().path() + "/ftp", "ftp");
        {
            // The inner block sets the frame's lifetime: its destructor runs at the closing brace,
            // and the checks behind the block see the state after shut-down.
            QVERIFY(!VXOpenFrames::frame<MainFrame>());
            MainFrame frame;
            QCOMPARE(VXOpenFrames::frame<MainFrame>(), &frame);
            QCOMPARE(controls, 1);
            QCOMPARE(marks, 1);
            QVERIFY(VXMarkCreator::instance()->contains("text"));
            QVERIFY(VXMarkCreator::instance()->contains("string"));
            QVERIFY(QFile::exists(":/libcore_res/font/iconfont.ttf"));
            QVERIFY(VXControlCreator::instance()->registerControl("k", nullptr, nullptr, "int"));
            // Registering a key again also answers true but changes nothing: the return type stays
            // "int" and does not become "x".
            QVERIFY(VXControlCreator::instance()->registerControl("k", nullptr, nullptr, "x"));
            QCOMPARE(VXControlsMnt::instance()->returnType("k"), QString("int"));
            MainFrame::toast("hello");
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
        }
        QVERIFY(!VXOpenFrames::frame<MainFrame>());
        // One release comes from the control hook and one from the mark hook.
        QCOMPARE(releases, 2);
        QVERIFY(!QFile::exists(":/libcore_res/font/iconfont.ttf"));
        // instance() gives an empty creator after the release, so a key registered before does not
        // survive into a new start.
        QVERIFY(!VXControlCreator::instance()->contains("k"));
        // Without a main window the call is still recorded, but with hadWindow false, and it must
        // not fail.
        MainFrame::toast("after");
        const auto calls = MainFrame::toastCalls();
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls[0].hadWindow);
        QCOMPARE(calls[0].durationMs, 3000);
        QVERIFY(!calls[1].hadWindow);
    }
};

VX_CORE_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
