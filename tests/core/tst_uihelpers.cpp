/*
 * Tests the helpers behind the user interface, from text and number functions through file dialogs
 * and layouts to application-wide handling of keys and mouse. No real file dialog opens: a
 * function given to setDialogHook() receives the dialog's kind and start path and returns the
 * chosen paths, with an empty list standing for cancel. The hook and the stored settings belong to
 * the whole process and outlive a single test, so tests that set a hook clear it again, and
 * initTestCase() prepares the settings before the first one runs.
 */
#include "../common/coretest.h"

#include "vxappinit.h"
#include "vxiconhelper.h"
#include "vxsettings.h"
#include "vxuihelper.h"
#include "vxvalidators.h"

#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <unistd.h>

class TestUiHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        coretest::initConfigKeepingTestHandler();
        VXSettings::instance()->init();
    }

    // What a refusal names: printable characters as they are, the rest by their code.
    void charactersForMessage_data()
    {
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("named");
        QTest::newRow("printable") << QString::fromUtf8("ä包") << QString::fromUtf8("ä包");
        // Half of a surrogate pair is no character by itself and cannot be shown, so its code is
        // named instead.
        QTest::newRow("half of a pair") << QString(QChar(0xDC01)) << "U+DC01";
        QTest::newRow("between letters") << QString("a") + QChar(0xD800) + "b" << "a U+D800 b";
        // This emoji takes two QChars that are valid only together. Looking at them one at a time
        // would report two halves.
        QTest::newRow("a whole pair stays") << QString::fromUtf8("x😀") << QString::fromUtf8("x😀");
        QTest::newRow("control") << QString("\x01") << "U+0001";
        QTest::newRow("empty") << QString() << QString();
    }
    void charactersForMessage()
    {
        QFETCH(QString, characters);
        QFETCH(QString, named);
        QCOMPARE(VXUIHelper::charactersForMessage(characters), named);
    }

    void validators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fileName");
        QTest::addColumn<bool>("noLeading");
        // The two flags say what each validator should accept, independently of the other. An
        // empty text passes both.
        QTest::newRow("empty") << "" << true << true;
        // A tab counts as leading space too, not just a blank.
        QTest::newRow("tab first") << "\tx" << false << false;
        QTest::newRow("colon") << "a:b" << false << true;
        QTest::newRow("inner blanks") << "a b c" << true << true;
        QTest::newRow("slash") << "a/b" << false << true;
    }
    void validators()
    {
        QFETCH(QString, text);
        QFETCH(bool, fileName);
        QFETCH(bool, noLeading);
        int pos = 0;
        // Only Acceptable counts as a pass, so Intermediate is treated like a refusal here.
        // validate() takes the position by reference, which is why pos is a variable.
        QCOMPARE(FileNameValidator().validate(text, pos) == QValidator::Acceptable, fileName);
        QCOMPARE(NoLeadingSpaceValidator().validate(text, pos) == QValidator::Acceptable, noLeading);
    }

    void smallFunctions()
    {
        // Angles end up from 0 up to but not including 360: 725 - 2 * 360 = 5, and -90 + 360 =
        // 270.
        QCOMPARE(VXUIHelper::normalizeAngle(360), 0.0);
        QCOMPARE(VXUIHelper::normalizeAngle(725), 5.0);
        QCOMPARE(VXUIHelper::normalizeAngle(-90), 270.0);
        QCOMPARE(VXUIHelper::normalizeAngle(-360), 0.0);
        // 1 and 2 are taken, so the gap at 3 is used even though 4 is taken as well. It is not
        // simply one more than the largest number.
        QCOMPARE(VXUIHelper::firstUnusedNumber(1, {1, 2, 4}), 3);
        QCOMPARE(VXUIHelper::firstUnusedNumber(1, {}), 1);
        // An unreadable address ranks above a readable one, whichever side it is on, so a sorted
        // list keeps such entries together.
        QVERIFY(VXUIHelper::ipGreaterThan("bad", "10.0.0.1"));
        QVERIFY(!VXUIHelper::ipGreaterThan("10.0.0.2", "bad"));
        QVERIFY(VXUIHelper::ipGreaterThan("10.0.0.10", "10.0.0.9"));
        QCOMPARE(VXUIHelper::getRandString(-5), QString());
        const QString rand = VXUIHelper::getRandString(16);
        QCOMPARE(rand.size(), 16);
        QVERIFY(QRegularExpression("^[A-Za-z0-9]+$").match(rand).hasMatch());
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(VXUIHelper::createUuid()).hasMatch());
        QCOMPARE(VXUIHelper::currentDateTimeText(false, false, false), QString());
        // The first part alone has 10 characters. When it is switched off, the rest still begins
        // with a blank, which a caller has to expect.
        QVERIFY(VXUIHelper::currentDateTimeText(false, true, true).startsWith(' '));
        QCOMPARE(VXUIHelper::currentDateTimeText(true, false, false).size(), 10);
    }

    void saving()
    {
        const QString dir = coretest::root().path() + "/save";
        QDir().mkpath(dir);
        QString proposed;
        // The hook answers without a suffix, so the .txt in the result must have been added by
        // saveTextFile(). The proposed path is the folder and the name, still without it.
        VXUIHelper::setDialogHook([&](const QString &, const QString &p) {
            proposed = p;
            return QStringList{dir + "/report"};
        });
        QCOMPARE(VXUIHelper::saveTextFile("c", "text", "report", "", "txt", nullptr, dir),
                 dir + "/report.txt");
        QCOMPARE(proposed, dir + "/report");
        QCOMPARE(coretest::readFile(dir + "/report.txt"), QByteArray("text"));
        VXUIHelper::setDialogHook([&](const QString &, const QString &) {
            // A different suffix is kept and the wanted one is added behind it, giving
            // report.csv.txt.
            return QStringList{dir + "/report.csv"};
        });
        QCOMPARE(VXUIHelper::saveFileWithDialog("c", "b", "x", "", "txt"), dir + "/report.csv.txt");
        // An existing file is written directly.
        QCOMPARE(VXUIHelper::saveTextFile("c", "again", dir + "/report.txt", "", "txt"),
                 dir + "/report.txt");
        // The hook still set would have chosen report.csv, so getting report.txt back shows that
        // no dialog was asked.
        QCOMPARE(coretest::readFile(dir + "/report.txt"), QByteArray("again"));
        VXUIHelper::setDialogHook([](const QString &, const QString &) { return QStringList(); });
        QCOMPARE(VXUIHelper::saveTextFile("c", "t", "new", "", "txt"), QString());
        // A folder that cannot be written reports the failure.
        const QString locked = coretest::root().path() + "/locked";
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        VXUIHelper::setDialogHook([&](const QString &, const QString &) {
            return QStringList{locked + "/out.txt"};
        });
        // Root may write in spite of the permission bits, so the refusal can only be seen as
        // another user.
        if (::geteuid() != 0) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
            QCOMPARE(VXUIHelper::saveTextFile("c", "t", "out", "", "txt"), QString());
            QVERIFY(!VXUIHelper::isDirWritable(locked));
            QVERIFY(!QFileInfo::exists(locked + "/.qt_write_test.tmp"));
        }
        // The hook refers to local variables of this function, so it must be gone before they are.
        VXUIHelper::setDialogHook({});
        QVERIFY(!VXUIHelper::isDirWritable(dir + "/missing"));
        QVERIFY(VXUIHelper::isDirWritable(dir));
    }

    void dialogsRemember()
    {
        const QString dir = coretest::root().path() + "/pick";
        coretest::writeFile(dir + "/a.txt", "a");
        VXUIHelper::setDialogHook([&](const QString &, const QString &) {
            return QStringList{dir + "/a.txt"};
        });
        // The kind is matched without regard to case, and the folder of the chosen file is
        // remembered for next time.
        QCOMPARE(VXUIHelper::showFileDialog("OpenFile", "c", "").size(), 1);
        QCOMPARE(VXSettings::instance()->value("folder", "fileDialog").toString(), dir);
        // "open" is not a known kind. The hook would have returned a file, so the empty result
        // shows that it was not used.
        QCOMPARE(VXUIHelper::showFileDialog("open", "c", ""), QStringList());
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            return QStringList{kind == "opendir" ? dir : dir + "/a.txt"};
        });
        // The caller names the start folder here, and the picked folder must then not replace the
        // remembered one.
        VXUIHelper::showFileDialog("opendir", "c", "", nullptr, dir);
        QVERIFY(VXSettings::instance()->value("dir", "fileDialog").toString() != dir);
        VXUIHelper::setDialogHook({});
    }

    // A home without the documents folder: the dialog starts in a folder that exists, with
    // no name typed in for it; a proposed file keeps its name.
    void dialogsStartInAFolderThatExists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open, nothing remembered") << "openfile" << "" << "" << "HOME";
        QTest::newRow("open, remembered folder removed") << "openfile" << "HOME/gone" << "" << "HOME";
        QTest::newRow("open, remembered folder there") << "openfile" << "HOME/kept" << "" << "HOME/kept";
        // Only the missing folder is replaced by the home folder; the proposed file name is
        // carried over to it.
        QTest::newRow("save, file in a missing folder") << "savefile" << "" << "HOME/Documents/a.zq" << "HOME/a.zq";
        QTest::newRow("save, file in a folder there") << "savefile" << "" << "HOME/kept/a.zq" << "HOME/kept/a.zq";
        QTest::newRow("folder, nothing remembered") << "opendir" << "" << "" << "HOME";
    }

    void dialogsStartInAFolderThatExists()
    {
        QFETCH(QString, kind);
        QFETCH(QString, remembered);
        QFETCH(QString, proposed);
        QFETCH(QString, expected);
        const QString home = coretest::root().path() + "/home-without-documents";
        // Only "kept" is created. "Documents" and "gone" stay missing, which is what the rows
        // depend on.
        QVERIFY(QDir().mkpath(home + "/kept"));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.toUtf8());
        // The rows are built before the real path is known, so they write HOME and this puts the
        // folder in its place. It works on a copy of the text.
        const auto place = [&](QString s) { return s.replace("HOME", home); };
        // Other tests store a folder here as well, and a leftover would be taken for this row's
        // remembered one.
        VXSettings::instance()->remove("fileDialog", "folder");
        VXSettings::instance()->remove("fileDialog", "dir");
        if (!remembered.isEmpty())
            VXSettings::instance()->setValue("folder", place(remembered), "fileDialog");
        QString started;
        // Only the start path matters, so the hook notes it and cancels, which also means that no
        // folder is picked.
        VXUIHelper::setDialogHook([&](const QString &, const QString &start) {
            started = start;
            return QStringList();
        });
        VXUIHelper::showFileDialog(kind, "c", "", nullptr, place(proposed));
        VXUIHelper::setDialogHook({});
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would keep the wrong home.
        qputenv("HOME", oldHome);
        QCOMPARE(QDir::cleanPath(started), QDir::cleanPath(place(expected)));
    }

    void ensureDir()
    {
        const QString abs = coretest::root().path() + "/deep/a/b";
        QVERIFY(VXUIHelper::ensureDir(abs));
        QVERIFY(QFileInfo(abs).isDir());
        // A relative path is taken from the program's own folder and not from the working
        // directory. The test therefore removes it by hand afterwards.
        QVERIFY(VXUIHelper::ensureDir("logs_rel"));
        QVERIFY(QFileInfo(QCoreApplication::applicationDirPath() + "/logs_rel").isDir());
        QDir(QCoreApplication::applicationDirPath() + "/logs_rel").removeRecursively();
    }

    void widgets()
    {
        QLabel label;
        label.resize(40, 20);
        label.setText("a rather long text for a small label");
        // The result says whether the text was shortened: 400 pixels are enough for it, 30 are
        // not, and the cut text then ends in an ellipsis.
        QVERIFY(!VXUIHelper::elideLabelText(&label, 400, false));
        QVERIFY(VXUIHelper::elideLabelText(&label, 30, false));
        QVERIFY(label.text().endsWith(QChar(0x2026)));
        QVERIFY(!VXUIHelper::elideLabelText(nullptr, 30, true));

        QWidget host;
        auto *outer = new QVBoxLayout(&host);
        auto *inner = new QHBoxLayout;
        QPointer<QLabel> a = new QLabel("a");
        QPointer<QLabel> b = new QLabel("b");
        inner->addWidget(a);
        inner->addWidget(b);
        outer->addLayout(inner);
        // The labels sit in a nested layout, so clearing has to go down into it and not just empty
        // the outer one.
        VXUIHelper::clearWidgetLayout(&host);
        QCOMPARE(outer->count(), 0);
        // The labels have lost their parent but still exist, as they are only marked for later
        // deletion. Code that still holds a pointer to one can use it until events are handled.
        QVERIFY(a && b && !a->parent());
        // Deferred deletions wait for the event loop, which does not run here, so they are carried
        // out by hand. The QPointers turn null once the labels are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!a && !b);

        // The row has no parent to delete it, so the unique_ptr owns it.
        std::unique_ptr<QWidget> row(VXUIHelper::createLabeledRow("Name", new QLineEdit, 80));
        QCOMPARE(row->findChild<QLabel *>()->text(), QStringLiteral("Name:"));
        QCOMPARE(row->findChild<QLabel *>()->width(), 80);

        QPushButton button;
        // The first image fills both %1 and %3, and the second one fills %2.
        VXUIHelper::setupImageButton(&button, "a(%1) b(%2) c(%3)", "n.png", "h.png");
        QCOMPARE(button.styleSheet(), QStringLiteral("a(n.png) b(h.png) c(n.png)"));

        QWidget window;
        VXUIHelper::setMovableFrameless(&window, true, false, false);
        // This is the property that titleBarDrag() sets by hand to make its window movable.
        QVERIFY(window.property("canMove").toBool());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);

        // The flag is already set, so the 5000 ms wait must end early, and a wait of 0 returns at
        // once. The limit of 2500 ms leaves room for a slow machine while still catching a wait
        // that ignores the flag.
        bool stop = true;
        QElapsedTimer t;
        t.start();
        VXUIHelper::nonBlockingWait(5000, &stop);
        VXUIHelper::nonBlockingWait(0);
        QVERIFY(t.elapsed() < 2500);
    }

    void escapeNeverClosesDialogs()
    {
        // start() sets up handling for the whole application. Without it a QDialog closes on
        // Escape by default, so the dialog staying visible shows that the key was caught.
        VXAppInit::instance()->start();
        QDialog dialog;
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        dialog.close();
    }

    void titleBarDrag()
    {
        VXAppInit::instance()->start();
        QWidget window;
        window.setProperty("canMove", true);
        auto *title = new QWidget(&window);
        title->setObjectName("widgetTitle");
        title->setGeometry(0, 0, 200, 30);
        window.resize(200, 100);
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(2, 10)); // inside the 4 px margin
        QTest::mouseMove(&window, QPoint(60, 60));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(window.pos(), start);
        // The title is 30 pixels high, so its rows are 0 to 29 and y = 29 is the last one on which
        // a drag can begin.
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 29)); // bottom row counts
        // Built by hand to set the global position exactly, 30 right and 20 down from the press.
        // The local position goes down by only 11, so a window that moves by 20 shows that the
        // global one decides.
        QMouseEvent move(QEvent::MouseMove, QPointF(80, 40),
                         QPointF(title->mapToGlobal(QPoint(50, 29)) + QPoint(30, 20)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &move);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(80, 40));
        QCOMPARE(window.pos(), start + QPoint(30, 20));
    }

    void iconFonts()
    {
        QPushButton own;
        QPushButton awesome;
        // The code point alone selects the font: 0xE502 belongs to the program's own icon font,
        // while 0xF00D falls to FontAwesome.
        VXIconHelper::setIcon(&own, 0xE502, 20);
        VXIconHelper::setIcon(&awesome, 0xF00D, 12);
        QCOMPARE(own.font().family(), QStringLiteral("iconfont"));
        QCOMPARE(awesome.font().family(), QStringLiteral("FontAwesome"));
        QCOMPARE(own.font().pixelSize(), 20);
        QCOMPARE(awesome.font().pixelSize(), 12);
        QCOMPARE(own.text(), QString(QChar(0xE502)));
        // 0xE793 and 0xE8D5 lie between 0xE502 and 0xEA5C, which the own font does cover, so
        // testing for one continuous range would be wrong. 0xEA5D is the first code behind the
        // accepted 0xEA5C.
        for (int cp : {0xE501, 0xE793, 0xE8D5, 0xEA5D})
            QVERIFY(!VXIconHelper::isOwnFontCodePoint(cp));
        QVERIFY(VXIconHelper::isOwnFontCodePoint(0xEA5C));
    }
};

VX_CORE_TEST_MAIN(TestUiHelpers)
#include "tst_uihelpers.moc"
