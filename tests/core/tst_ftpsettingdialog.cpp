/*
 * Drives the FTP settings dialog, and the main window that acts on it, with the real settings
 * store, real sockets and a curl child process. Before each test, init() puts the "ftp" group back
 * to a known account, so a test only states what it changes. Dialog tests call onOk() directly or
 * click the buttons, then read the group back to see what was written. Tests with a MainFrame go
 * through settingFtp(), which returns only when its modal dialog has closed, so the clicks are
 * queued beforehand with whenDialogShown().
 */
#include "../common/coretest.h"

#include "comboboxex.h"
#include "ftpserver.h"
#include "ftpsettingdialog.h"
#include "ftpsettingwidget.h"
#include "mainframe.h"
#include "toastlabel.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxuihelper.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

namespace {

const QString kGroup = QStringLiteral("ftp");

VXSettings *settings() { return VXSettings::instance(); }
// Reads through VXSettings, so a password comes back in plain text here. Its sealed form is seen
// only by opening the ini file itself, as loadsAndSavesEveryValue() does.
QVariant stored(const QString &key) { return settings()->value(key, kGroup); }
void store(const QString &key, const QVariant &v) { settings()->setValue(key, v, kGroup); }

// Finds the toast labels at any depth below the window. A toast counts for as long as its label
// exists, which is why folderButton() finds two after its second refusal.
QStringList toastTexts(QWidget *window)
{
    QStringList texts;
    for (ToastLabel *t : window->findChildren<ToastLabel *>())
        texts << t->text();
    return texts;
}

QString tr18(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

// Acts on the modal settings dialog as soon as it is shown, while exec() runs.
void whenDialogShown(const std::function<void(FtpSettingDialog *)> &act)
{
    // The timer has no parent and lives until its own handler has found a visible dialog, so each
    // call has to be followed by something that shows one.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dlg = qobject_cast<FtpSettingDialog *>(w);
            if (dlg && dlg->isVisible()) {
                // Stopped before acting, so events handled inside act() cannot trigger it a second
                // time. deleteLater() keeps the timer alive while code called from its own signal
                // is still running.
                timer->stop();
                timer->deleteLater();
                act(dlg);
                // Acting may close and destroy windows, so the list of pointers taken above is not
                // walked any further.
                return;
            }
        }
    });
    timer->start();
}

} // namespace

class TestFtpSettingDialog : public QObject
{
    Q_OBJECT
    QString m_dir;

private slots:
    void initTestCase()
    {
        coretest::initConfigKeepingTestHandler();
        m_dir = coretest::root().path() + "/ftproot";
        // The main window scans the network: on a discovery port of its own (one the kernel
        // found free), another run's readers on this machine never reach its device list
        // and toasts.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = probe.localPort();
        probe.close();
        // The sum is computed as int, so a port of 65500 gives 65590 and fails here instead of
        // wrapping round as a quint16 would. The highest port that passes is 65445.
        QVERIFY(port > 0 && port + 90 <= 65535);
        // Has to be in the environment before a test creates the first MainFrame.
        qputenv("VX_DISCOVERY_PORT", QByteArray::number(port));
    }

    // Qt Test calls this before each test function and again before each data row, so values saved
    // by one row never reach the next.
    void init()
    {
        // Port 0 lets the system choose a free port for the server. The tests then ask
        // serverPort() for the real number.
        store("port", 0);
        store("user", "quorbix");
        store("password", "tovek");
        store("dir", m_dir);
        store("ftpRemoveStrategy", 1);
        // Tests that must prove "nothing written" or "written" pick another index than this 3, so
        // the two outcomes can be told apart.
        store("ftpSaveDate", 3);
        store("ftpSaveMaxCount", "1234");
        // folderButton() installs a hook that refers to its own local variables. Clearing it here
        // keeps later tests from calling it after those are gone.
        VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
        MainFrame::clearToastCalls();
    }

    void opensShowsAndClosesItself()
    {
        // On the heap and watched by a QPointer because the dialog deletes itself after it is
        // closed. The deletion needs the event loop, hence the retrying check at the end.
        QPointer<FtpSettingDialog> dlg = new FtpSettingDialog;
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QCOMPARE(dlg->size(), QSize(450, 450));
        QCOMPARE(dlg->titleLabel()->text(), tr18("#IDS_FTP_Settings"));
        QCOMPARE(dlg->okButton()->text(), tr18("#IDS_OK"));
        FtpSettingWidget *w = dlg->settingWidget();
        QCOMPARE(w->pwdLineEdit()->echoMode(), QLineEdit::Password);
        QVERIFY(w->dirLineEdit()->isReadOnly());
        QCOMPARE(w->dirButton()->width(), 80);
        QCOMPARE(w->findChild<QLabel *>("label_2")->text(), tr18("#IDS_FTP_Username") + ":");
        // The folder row keeps to the columns of the others: its label in the label column,
        // the path where the other fields start, the button after the path.
        auto *folder = w->findChild<QLabel *>("label_7");
        QVERIFY(folder);
        QCOMPARE(folder->text(), tr18("#IDS_FTP_Folder") + ":");
        QCOMPARE(folder->x(), w->findChild<QLabel *>("label_2")->x());
        QCOMPARE(w->dirLineEdit()->x(), w->userLineEdit()->x());
        QVERIFY(w->dirButton()->x() > w->dirLineEdit()->geometry().right());
        // Translation keys begin with '#', so such a text would mean that the key itself had
        // reached the button.
        QVERIFY(!w->dirButton()->text().startsWith('#'));
        dlg->cancelButton()->click();
        QTRY_VERIFY(dlg.isNull());
    }

    void loadsAndSavesEveryValue()
    {
        // Removed first, so that finding the folder again proves the constructor made it: this
        // dialog is never shown.
        QDir(m_dir).removeRecursively();
        auto *dlg = new FtpSettingDialog;
        FtpSettingWidget *w = dlg->settingWidget();
        QVERIFY(QFileInfo(m_dir).isDir()); // a missing folder is made on opening
        QCOMPARE(w->portLineEdit()->text(), QStringLiteral("0"));
        QCOMPARE(w->userLineEdit()->text(), QStringLiteral("quorbix"));
        QCOMPARE(w->pwdLineEdit()->text(), QStringLiteral("tovek"));
        QCOMPARE(w->dirLineEdit()->text(), m_dir);
        QCOMPARE(w->strategyComboBox()->currentIndex(), 1);
        QCOMPARE(w->saveDateComboBox()->currentIndex(), 3);
        QCOMPARE(w->saveMaxCountLineEdit()->text(), QStringLiteral("1234"));

        w->portLineEdit()->setText("2121");
        w->userLineEdit()->setText("cam");
        w->pwdLineEdit()->setText("s3cret");
        w->strategyComboBox()->setCurrentIndex(0);
        w->saveDateComboBox()->setCurrentIndex(7);
        w->saveMaxCountLineEdit()->setText("99999999");
        // Called directly instead of through the button, because the return value tells whether
        // the values were accepted.
        QVERIFY(dlg->onOk());
        QCOMPARE(stored("port"), QVariant(2121));
        QCOMPARE(stored("user").toString(), QStringLiteral("cam"));
        QCOMPARE(stored("password").toString(), QStringLiteral("s3cret"));
        QCOMPARE(stored("ftpRemoveStrategy").toInt(), 0);
        QCOMPARE(stored("ftpSaveDate").toInt(), 7);
        QCOMPARE(stored("ftpSaveMaxCount").toString(), QStringLiteral("99999999"));
        // The password stays sealed in the file.
        QSettings ini(VXConfig::instance()->dataPath() + "/software.ini", QSettings::IniFormat);
        QVERIFY(ini.value("ftp/password").toString().startsWith("enc:v1:"));
        delete dlg;
    }

    // Values past the end are handled differently by the two boxes: strategy 2 becomes 0, but save
    // date 8 becomes 7. In both, -1 stays -1, which is a combo box without a selection.
    void storedIndexesOutOfRange_data()
    {
        QTest::addColumn<int>("strategy");
        QTest::addColumn<int>("saveDate");
        QTest::addColumn<int>("shownStrategy");
        QTest::addColumn<int>("shownSaveDate");
        QTest::newRow("in range") << 1 << 0 << 1 << 0;
        QTest::newRow("too large") << 2 << 8 << 0 << 7;
        QTest::newRow("negative") << -1 << -1 << -1 << -1;
    }
    void storedIndexesOutOfRange()
    {
        QFETCH(int, strategy);
        QFETCH(int, saveDate);
        QFETCH(int, shownStrategy);
        QFETCH(int, shownSaveDate);
        store("ftpRemoveStrategy", strategy);
        store("ftpSaveDate", saveDate);
        // Created only after the values are stored, since the fields are filled during
        // construction.
        FtpSettingDialog dlg;
        QCOMPARE(dlg.settingWidget()->strategyComboBox()->currentIndex(), shownStrategy);
        QCOMPARE(dlg.settingWidget()->saveDateComboBox()->currentIndex(), shownSaveDate);
        // OK writes what the boxes show, not what was loaded, so a stored 2 and 8 are replaced by
        // 0 and 7, while -1 goes back as -1.
        QVERIFY(dlg.onOk());
        QCOMPARE(stored("ftpRemoveStrategy").toInt(), shownStrategy);
        QCOMPARE(stored("ftpSaveDate").toInt(), shownSaveDate);
    }

    // The port takes 1 to 65535 and the count 1 to 99999999, both without leading zeros; 65536 is
    // the row where the two part. The validators judge typing only: setText() bypasses them, and
    // onOk() accepts the port 0 that init() stores.
    void validators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("port");
        QTest::addColumn<bool>("count");
        QTest::newRow("0") << "0" << false << false;
        QTest::newRow("leading zero") << "021" << false << false;
        QTest::newRow("1") << "1" << true << true;
        QTest::newRow("65535") << "65535" << true << true;
        QTest::newRow("65536") << "65536" << false << true;
        QTest::newRow("99999999") << "99999999" << false << true;
        QTest::newRow("100000000") << "100000000" << false << false;
        QTest::newRow("letters") << "12a" << false << false;
    }
    void validators()
    {
        QFETCH(QString, text);
        QFETCH(bool, port);
        QFETCH(bool, count);
        FtpSettingDialog dlg;
        int pos = 0;
        QString t = text;
        const auto acceptable = [&](QLineEdit *e) {
            // validate() takes the text by reference and may change it, so each field starts again
            // from the row's own text.
            t = text;
            return e->validator()->validate(t, pos) == QValidator::Acceptable;
        };
        QCOMPARE(acceptable(dlg.settingWidget()->portLineEdit()), port);
        QCOMPARE(acceptable(dlg.settingWidget()->saveMaxCountLineEdit()), count);
    }

    // With two fields empty only the first one checked is reported: port before user, and password
    // before folder.
    void emptyFieldsRefuseInOrder_data()
    {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("toastKey");
        QTest::newRow("port and user") << QStringList{"port", "user"} << "#IDS_FTP_Port_IsEmpty";
        QTest::newRow("user") << QStringList{"user"} << "#IDS_FTP_Username_IsEmpty";
        QTest::newRow("password and folder") << QStringList{"password", "dir"} << "#IDS_FTP_Password_IsEmpty";
        QTest::newRow("folder") << QStringList{"dir"} << "#IDS_FTP_Folder_IsEmpty";
    }
    void emptyFieldsRefuseInOrder()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, toastKey);
        FtpSettingDialog dlg;
        dlg.show();
        FtpSettingWidget *w = dlg.settingWidget();
        // The keys are the names used in the data rows, which lets a row say which fields to
        // empty.
        const QMap<QString, QLineEdit *> fields = {{"port", w->portLineEdit()}, {"user", w->userLineEdit()},
                                                   {"password", w->pwdLineEdit()}, {"dir", w->dirLineEdit()}};
        for (const QString &f : emptied)
            fields[f]->clear();
        // A valid change made next to the empty fields. If OK wrote values one by one before
        // checking them all, the stored 3 would turn into 0.
        w->saveDateComboBox()->setCurrentIndex(0);
        dlg.okButton()->click();
        QVERIFY(dlg.isVisible()); // refused: the dialog stays open
        // Comparing the whole list also proves that there is exactly one toast, even where two
        // fields are empty.
        QCOMPARE(toastTexts(&dlg), QStringList{VXI18nUtil::translate(toastKey)});
        QCOMPARE(stored("ftpSaveDate").toInt(), 3); // nothing written
        QCOMPARE(stored("user").toString(), QStringLiteral("quorbix"));
    }

    // Unlike the account fields and the folder, an empty count is not refused: onOk() succeeds and
    // the 1234 from init() is still there afterwards.
    void emptyCountWritesTheStoredOne()
    {
        FtpSettingDialog dlg;
        dlg.settingWidget()->saveMaxCountLineEdit()->clear();
        QVERIFY(dlg.onOk());
        QCOMPARE(stored("ftpSaveMaxCount").toString(), QStringLiteral("1234"));
    }

    void folderButton()
    {
        const QString other = coretest::root().path() + "/other";
        QDir().mkpath(other);
        const QString file = other + "/file.txt";
        coretest::writeFile(file, "x");
        QStringList answer;
        QString askedKind, askedStart;
        // The hook answers in place of a real file dialog. It captures answer by reference, so
        // each click below gets whatever answer holds at that moment.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &proposed) {
            askedKind = kind;
            askedStart = proposed;
            return answer;
        });
        FtpSettingDialog dlg;
        dlg.show();
        FtpSettingWidget *w = dlg.settingWidget();

        answer = QStringList{file}; // a file is no folder
        QTest::mouseClick(w->dirButton(), Qt::LeftButton);
        QCOMPARE(askedKind, QStringLiteral("opendir"));
        QCOMPARE(askedStart, m_dir);
        QCOMPARE(w->dirLineEdit()->text(), m_dir);
        QCOMPARE(toastTexts(&dlg), QStringList{tr18("#IDS_DRI_NO_WRITE_PERMISSION")});

        answer = QStringList{"/proc"}; // a folder nobody can write, not even root
        QTest::mouseClick(w->dirButton(), Qt::LeftButton);
        QCOMPARE(w->dirLineEdit()->text(), m_dir);
        QCOMPARE(toastTexts(&dlg).size(), 2);

        answer = QStringList(); // cancelled
        QTest::mouseClick(w->dirButton(), Qt::LeftButton);
        QCOMPARE(w->dirLineEdit()->text(), m_dir);

        // The one usable folder: it shows in the field and its tool tip at once, but the setting
        // is checked only after OK.
        answer = QStringList{other};
        QTest::mouseClick(w->dirButton(), Qt::LeftButton);
        QCOMPARE(w->dirLineEdit()->text(), other);
        QCOMPARE(w->dirLineEdit()->toolTip(), other);
        QVERIFY(dlg.onOk());
        QCOMPARE(stored("dir").toString(), other);
    }

    void unreadablePasswordIsNamed()
    {
        {
            // A value sealed under another key: it reads empty and the field says why.
            QSettings ini(VXConfig::instance()->dataPath() + "/software.ini", QSettings::IniFormat);
            // The prefix marks the value as sealed, but the 40 bytes behind it were not made by
            // sealing a password. The closing brace destroys ini, which writes the change to the
            // file before the dialog is created.
            ini.setValue("ftp/password", "enc:v1:" + QByteArray(40, 'A').toBase64());
        }
        FtpSettingDialog dlg;
        QLineEdit *pwd = dlg.settingWidget()->pwdLineEdit();
        QVERIFY(pwd->text().isEmpty());
        QCOMPARE(pwd->placeholderText(), tr18("#IDS_FTP_Password_Unreadable"));
        // Saving is refused while the field is empty, so the unreadable value cannot be replaced
        // by an empty password by accident.
        QVERIFY(!dlg.onOk()); // a new password is needed
        pwd->setText("fresh");
        QVERIFY(dlg.onOk());
        QCOMPARE(stored("password").toString(), QStringLiteral("fresh"));
    }

    void serverRestartsOnlyOnServerChanges()
    {
        // At the 2 MiB per second curl is held to below, 3 MiB take about one and a half seconds,
        // enough for the transfer to overlap the dialogs.
        coretest::writeFile(m_dir + "/big.bin", QByteArray(3 * 1024 * 1024, 'z'));
        // Declared outside the inner block so that it can still be asked after the window is
        // destroyed.
        QPointer<FtpServer> last;
        {
            MainFrame frame;
            // A QPointer turns null when its object is deleted. While it still equals
            // frame.ftpServer(), the server has not been replaced.
            QPointer<FtpServer> first = frame.ftpServer();
            QVERIFY(first);
            const quint16 port = first->serverPort();
            QVERIFY(port != 0);

            // A slow download runs while the dialog is cancelled and while it is accepted
            // with only the monitor's settings changed: neither cuts it.
            const QString out = coretest::root().path() + "/big.out";
            QProcess curl;
            curl.setStandardErrorFile(coretest::root().path() + "/curl.err");
            curl.start("curl", {"-v", "-s", "-S", "--limit-rate", "2M", "-o", out, "--user", "quorbix:tovek",
                                QString("ftp://127.0.0.1:%1/big.bin").arg(port)});
            if (!curl.waitForStarted())
                QSKIP("curl is not installed");
            // A ceiling, not a wait: curl starting and logging in can take seconds on a loaded machine.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 0, 30000);

            // Queued before settingFtp(), because that call does not return until somebody has
            // closed the dialog.
            whenDialogShown([](FtpSettingDialog *dlg) {
                dlg->settingWidget()->userLineEdit()->setText("changed-but-cancelled");
                dlg->cancelButton()->click();
            });
            frame.settingFtp();
            QCOMPARE(frame.ftpServer(), first.data());
            QCOMPARE(stored("user").toString(), QStringLiteral("quorbix"));

            whenDialogShown([](FtpSettingDialog *dlg) {
                // The save date is stored on OK but leaves the server object alone, unlike the
                // user name changed further down.
                dlg->settingWidget()->saveDateComboBox()->setCurrentIndex(0);
                dlg->okButton()->click();
            });
            frame.settingFtp();
            QCOMPARE(frame.ftpServer(), first.data());
            QCOMPARE(stored("ftpSaveDate").toInt(), 0);

            // On a timeout curl's own log is printed first, since the checks that follow end the
            // test without saying what curl was waiting for.
            if (!curl.waitForFinished(10000)) qWarning().noquote() << coretest::readFile(coretest::root().path() + "/curl.err");
            QVERIFY(curl.state() == QProcess::NotRunning);
            QCOMPARE(curl.exitCode(), 0);
            // The full size shows that the connection outlived both dialogs.
            QCOMPARE(QFileInfo(out).size(), qint64(3 * 1024 * 1024));

            whenDialogShown([](FtpSettingDialog *dlg) {
                // The user name is part of the account the server was started with, so this OK
                // replaces the server. That is done only now, after the download has ended.
                dlg->settingWidget()->userLineEdit()->setText("cam");
                dlg->okButton()->click();
            });
            frame.settingFtp();
            QVERIFY(frame.ftpServer());
            QVERIFY(frame.ftpServer() != first.data());
            // Gone once the restart returns, and the last one with the window.
            QVERIFY(first.isNull());
            last = frame.ftpServer();
        }
        // The window takes its server with it, so no listener is left for the next test.
        QVERIFY(last.isNull());
    }

    void failedStartsToast()
    {
        QTcpServer taken;
        // This socket stays open for the whole test, so the window's own attempt to listen on the
        // same port has to fail.
        QVERIFY(taken.listen(QHostAddress::AnyIPv4, 0));
        store("port", taken.serverPort());
        MainFrame frame;
        QVERIFY(!frame.ftpServer());
        auto calls = MainFrame::toastCalls();
        QCOMPARE(calls.size(), 1);
        // What failed, with a space after "FTP:", and what to do about it.
        QCOMPARE(calls[0].text, "FTP: " + tr18("#IDS_FTP_Listen_Error") + " " + QString::number(taken.serverPort())
                                    + ": " + tr18("#IDS_FTP_Listen_Hint").arg(tr18("#IDS_Settings"), tr18("#IDS_FTP_Settings")));

        // An empty password starts nothing either, and says so.
        MainFrame::clearToastCalls();
        // With the port free to choose again, the empty password is the only reason left for the
        // start to fail.
        store("port", 0);
        store("password", "");
        frame.startFtpServer();
        QVERIFY(!frame.ftpServer());
        calls = MainFrame::toastCalls();
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls[0].text.startsWith("FTP:"));

        // The next OK with a usable account retries although nothing else changed.
        store("password", "tovek");
        // The dialog loads the password stored just above and is accepted unedited. Its values are
        // the same before and after, so the start must come from there being no server yet.
        whenDialogShown([](FtpSettingDialog *dlg) { dlg->okButton()->click(); });
        frame.settingFtp();
        QVERIFY(frame.ftpServer());
        QVERIFY(frame.ftpServer()->isListening());
    }
};

// The test class is declared in this source file, so the code moc generates for it has to be
// included at the end.
VX_CORE_TEST_MAIN(TestFtpSettingDialog)
#include "tst_ftpsettingdialog.moc"
