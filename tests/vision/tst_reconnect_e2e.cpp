// A camera's link that drops, as a user meets it: the main window, the fake camera over
// loopback TCP, which from its first drop on asks every connection for a login of its own.
// The studio reconnects by itself; the new connection's first command is the login, the run
// or test under way is stopped, the solution in use is the camera's word read again, a new
// resource package is fetched, and a refused login or a link that stays away lasts on the page
// as long as it lasts. The toast names what was done and nothing else.
#include "mainwindowcamera.h"
#include "pushbuttonex.h"
#include "resultstatewidgetex.h"
#include "solutioneditframe.h"
#include "solutionmanagedlg.h"
#include "solutionmanageitem.h"
#include "toastlabel.h"
#include "visioneditframe.h"
#include "wfeditframe.h"
#include "wfoutputconfig.h"
#include "workflowlistwidget.h"
#include "workflowmanage.h"
#include "../common/solutiontest.h"
#include "../common/visiontest.h"
#include "../workflow/workflowtest.h"
#include "vxi18nutil.h"
#include "vxjson.h"
#include "vxconfig.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>

class TestReconnectE2e : public QObject
{
    Q_OBJECT
private:
    DeviceFixture m_camera;
    std::unique_ptr<MainFrame> m_main;
    VisionEditFrame *m_frame = nullptr;
    QTemporaryDir m_work;

    PushButtonEx *button(const char *name) { return m_frame->findChild<PushButtonEx *>(name); }
    QLabel *sessionLabel() { return m_frame->findChild<QLabel *>("labSessionState"); }
    QJsonObject sessions()
    {
        return QJsonDocument::fromJson(m_camera.fake().query("sessions", "SESSIONS").toUtf8()).object();
    }
    int connections() { return sessions().value("connections").toArray().size(); }
    // The command names the camera took on the connections from number `from` on.
    QStringList commandsSince(int from)
    {
        const QJsonArray conns = sessions().value("connections").toArray();
        QStringList names;
        for (int i = from; i < conns.size(); ++i)
            for (const QJsonValue c : conns.at(i).toObject().value("commands").toArray())
                names << c.toString();
        return names;
    }
    static QStringList toasts()
    {
        QStringList texts;
        for (const VXNotifier::ToastCall &t : VXNotifier::toastCalls())
            texts << t.text;
        return texts;
    }
    static QString text(const char *key, const QString &a = QString(), const QString &b = QString())
    {
        return VXI18nUtil::translate(QLatin1String(key)).replace("%1", a).replace("%2", b);
    }
    // The reconnect toast shown since the last clear, or empty.
    static QString reconnectToast()
    {
        const QString lead = VXI18nUtil::translate("#IDS_Vision_Reconnected").section("%1", 0, 0);
        for (const QString &t : toasts())
            if (t.startsWith(lead))
                return t;
        return QString();
    }
    // The parts of the reconnect toast after "Reconnected to ...".
    static QStringList reconnectParts()
    {
        return reconnectToast().split(VXI18nUtil::translate("#IDS_Vision_Reconnect_Separator")).mid(1);
    }
    bool waitForToast(const char *key, int timeoutMs = 20000)
    {
        const QString lead = VXI18nUtil::translate(QLatin1String(key)).section("%1", 0, 0);
        return DeviceFixture::waitFor([&] { return !toasts().filter(lead).isEmpty(); }, timeoutMs);
    }
    QString cameraInUse()
    {
        return QJsonDocument::fromJson(m_camera.fake().query("camera-state", "CAMERA").toUtf8())
            .object()
            .value("curUsed")
            .toString();
    }
    // Drops every link and waits for the new login's answer to be taken in.
    bool dropAndWaitForRenewal(QSignalSpy &renewed)
    {
        VXNotifier::clearToastCalls();
        renewed.clear();
        return m_camera.fake().control("drop-link") && renewed.wait(20000);
    }

private slots:
    void initTestCase()
    {
        qputenv("VX_RECORD_TOASTS", "1");
        wftest::registerWorkflow();
        const QString f = visiontest::sampleFolder();
        QVERIFY(m_camera.connectCamera({"--solutions", f + "/solutions", "--login", f + "/camera.json",
                                        "--result", f + "/results/result1.json", "--push-hz", "20",
                                        "--drop-after-results", "4", "--saved-dir", m_work.path() + "/saved"}));
        m_frame = visiontest::openCameraInMainWindow(m_camera, m_main);
        QVERIFY(m_frame);
    }

    void cleanupTestCase()
    {
        m_main.reset();
        m_camera.stop();
    }

    void dropMidRunLogsInAgainFirst()
    {
        // The run's stop button has the run's own word, not the live images' one.
        QCOMPARE(button("btnStop")->text().trimmed(), VXI18nUtil::translate("#IDS_Vision_StopRun"));
        VXNotifier::clearToastCalls();
        QSignalSpy renewed(m_frame->connector(), &VXDeviceConnector::sessionRenewed);
        QTest::mouseClick(button("btnRun"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnStop")->isVisible(); }, 5000));
        // A discovery pass hands the connector the kit's record of the device, here the
        // test's own without the camera's keys: the session stays a camera's all the same.
        QVERIFY(m_frame->connector()->updateDeviceInfoIfSame(
            m_camera.deviceId(), {{"Ip Address", "127.0.0.1"}, {"Tcp Port Number", QString::number(m_camera.fake().tcpPort)}}));
        QVERIFY(DeviceFixture::waitFor([&] { return sessions().value("drops").toInt() == 1; }, 5000));
        const int dropped = connections();
        QVERIFY(renewed.wait(20000));
        QCOMPARE(renewed.first().first().toBool(), true);
        // Told while the link was away.
        QVERIFY2(!toasts().filter(VXI18nUtil::translate("#IDS_Vision_LinkLost").section("%1", 0, 0)).isEmpty(), qPrintable(toasts().join('|')));
        QVERIFY(waitForToast("#IDS_Vision_Reconnected"));
        // What was done, and only that: the run stopped, the same solution read again.
        QCOMPARE(reconnectParts(), (QStringList{text("#IDS_Vision_Reconnect_RunStopped"),
                                               text("#IDS_Vision_Reconnect_SolutionRead", "Demo inspection")}));
        QVERIFY(button("btnRun")->isVisible());
        QVERIFY(!button("btnStop")->isVisible());
        QVERIFY(sessionLabel()->isHidden());
        // The counters are still the camera's: the four results before the drop.
        QVERIFY2(m_frame->resultStatics()->totalLabel()->text().contains(">4<"),
                 qPrintable(m_frame->resultStatics()->totalLabel()->text()));
        QVERIFY(vxtest::shootScreen(m_main.get(), "vision_reconnected"));

        const QJsonArray conns = sessions().value("connections").toArray();
        QVERIFY2(conns.size() > dropped, qPrintable(QJsonDocument(sessions()).toJson()));
        for (int i = dropped; i < conns.size(); ++i) {
            const QJsonObject conn = conns.at(i).toObject();
            const QJsonArray commands = conn.value("commands").toArray();
            if (commands.isEmpty())
                continue;
            // The login before anything else (no keep-alive either), and nothing refused.
            QCOMPARE(commands.first().toString(), QString("USRLGI"));
            QVERIFY2(conn.value("refused").toArray().isEmpty(), qPrintable(QJsonDocument(conn).toJson()));
            QVERIFY(conn.value("loggedIn").toBool());
        }
        // The solution in use is read from the camera again, then its document; a run the
        // camera may still have is stopped; and the settings: the whole-device query.
        QVERIFY(DeviceFixture::waitFor([&] { return commandsSince(dropped).contains("*"); }, 10000));
        const QStringList after = commandsSince(dropped);
        QVERIFY2(after.contains("SOLLST") && after.contains("SOLCUR") && after.contains("RUNSTP"), qPrintable(after.join(',')));
        QVERIFY2(after.indexOf("SOLCUR") < after.lastIndexOf("SOLDAT"), qPrintable(after.join(',')));
        QVERIFY(m_frame->solutionEditor()->isLoaded());
        QVERIFY(m_frame->findChild<QWidget *>("widgetCtrl")->isEnabled());
    }

    void runAgainAfterTheReconnect()
    {
        // Let the keep-alive come round once: it too reaches a logged-in camera.
        QTest::qWait(5500);
        QSignalSpy shown(m_frame, &VisionEditFrame::resultShown);
        QTest::mouseClick(button("btnRun"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnStop")->isVisible(); }, 5000));
        QVERIFY(DeviceFixture::waitFor([&] { return shown.count() >= 2; }, 5000));
        QTest::mouseClick(button("btnStop"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnRun")->isVisible(); }, 5000));
        QStringList refused;
        for (const QJsonValue c : sessions().value("connections").toArray())
            for (const QJsonValue r : c.toObject().value("refused").toArray())
                refused << r.toString();
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(',')));
        QVERIFY(sessions().value("drops").toInt() == 1);
    }

    // The camera comes back running another solution (another client applied it) and with
    // another resource package: both are the camera's word after the new login.
    void anotherSolutionAndPackageAfterTheReconnect()
    {
        QCOMPARE(m_frame->solutionEditor()->loadedId(), QString("sol0001"));
        // A package the studio has not got yet: the sample package under a new id.
        QDir(VXConfig::instance()->dataSubDir("models") + "/VXS-VC201").removeRecursively();
        const QString zip = m_work.path() + "/VXS-VC201.zip";
        QProcess zipper;
        zipper.setWorkingDirectory(QStringLiteral(VX_SOURCE_DIR "/data/models/VXS-VC200"));
        zipper.start("zip", {"-r", "-q", zip, "."});
        QVERIFY(zipper.waitForFinished(20000) && zipper.exitCode() == 0);
        QVERIFY(m_camera.fake().control("on-return solution sol0002"));
        QVERIFY(m_camera.fake().control(("on-return resid VXS-VC201 " + zip).toUtf8()));
        const int before = connections();
        QSignalSpy renewed(m_frame->connector(), &VXDeviceConnector::sessionRenewed);
        QVERIFY(dropAndWaitForRenewal(renewed));
        QVERIFY(renewed.first().first().toBool());
        QVERIFY(waitForToast("#IDS_Vision_Reconnected"));
        QVERIFY2(reconnectParts().size() == 2, qPrintable(reconnectToast()));
        QCOMPARE(reconnectParts(), (QStringList{text("#IDS_Vision_Reconnect_SolutionChanged", "Blank"),
                                               text("#IDS_Vision_Reconnect_ResourcesFetched", "VXS-VC201")}));
        const QStringList after = commandsSince(before);
        QVERIFY2(after.contains("RESDAT") && after.contains("SOLCUR") && after.contains("SOLDAT"), qPrintable(after.join(',')));
        QCOMPARE(m_frame->solutionEditor()->loadedId(), QString("sol0002"));
        QCOMPARE(m_frame->resultStatics()->titleLabel()->text(), QString("Blank"));
        QCOMPARE(m_frame->connector()->deviceResource()->resourceId(), QString("VXS-VC201"));
        QVERIFY(vxtest::shootScreen(m_main.get(), "vision_reconnected_other_solution"));
    }

    // A reconnect behind the open Solutions dialog reads the page again; an Apply after it
    // of the solution the dialog opened on is still a change the page follows.
    void applyInTheSolutionsDialogAfterAReconnect()
    {
        QCOMPARE(m_frame->solutionEditor()->loadedId(), QString("sol0002"));
        QSignalSpy renewed(m_frame->connector(), &VXDeviceConnector::sessionRenewed);
        bool applied = false, toastClear = false;
        solutiontest::whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<SolutionManageDlg *>(w);
            // A failed check below must not leave the dialog open over the test.
            auto closeOnFailure = qScopeGuard([&] {
                if (!applied && w)
                    QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            });
            QVERIFY(dialog);
            QVERIFY(DeviceFixture::waitFor([&] { return dialog->list()->count() == 2; }, 5000));
            // Another client applies a solution while the dialog is open, and the link drops.
            QVERIFY(m_camera.fake().control("use-solution sol0001"));
            QVERIFY(dropAndWaitForRenewal(renewed));
            QVERIFY(waitForToast("#IDS_Vision_Reconnected"));
            QCOMPARE(m_frame->solutionEditor()->loadedId(), QString("sol0001"));
            // The toast is not drawn over the dialog, and never takes a click.
            auto *apply = dialog->findChild<QPushButton *>("btnApply");
            const QRect applyRect(apply->mapToGlobal(QPoint(0, 0)), apply->size());
            toastClear = true;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *t = qobject_cast<ToastLabel *>(top); t && t->isVisible())
                    toastClear = toastClear && !t->frameGeometry().intersects(applyRect)
                                 && t->windowFlags().testFlag(Qt::WindowTransparentForInput);
            for (int i = 0; i < dialog->list()->count(); ++i) {
                QListWidgetItem *row = dialog->list()->item(i);
                row->setSelected(dialog->list()->itemWidget(row)->objectName() == "sol0002");
            }
            QVERIFY(apply->isEnabled());
            QTest::mouseClick(apply, Qt::LeftButton);
            applied = true;
        });
        const int before = connections();
        m_frame->openSolutionManager();
        QVERIFY(applied);
        QVERIFY(toastClear);
        QCOMPARE(cameraInUse(), QString("sol0002"));
        QCOMPARE(m_frame->solutionEditor()->loadedId(), QString("sol0002"));
        QVERIFY(commandsSince(before - 1).contains("SOLDAT"));
    }

    // A test of the open workflow under way at the drop ends as a run does, and the open
    // editor keeps its pages: the toast says so, not that the solution was read.
    void testRunAtTheDropIsStopped()
    {
        // Back on the solution with workflows, applied as usual.
        solutiontest::whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<SolutionManageDlg *>(w);
            if (!dialog || !DeviceFixture::waitFor([&] { return dialog->list()->count() == 2; }, 5000)) {
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                return;
            }
            for (int i = 0; i < dialog->list()->count(); ++i) {
                QListWidgetItem *row = dialog->list()->item(i);
                row->setSelected(dialog->list()->itemWidget(row)->objectName() == "sol0001");
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        });
        m_frame->openSolutionManager();
        QCOMPARE(m_frame->solutionEditor()->loadedId(), QString("sol0001"));
        auto *manage = m_frame->solutionEditor()->findChild<WorkflowManage *>();
        QVERIFY(manage && manage->list()->count() > 0);
        emit manage->list()->editWorkflow(manage->list()->workflows().first().uuid);
        WFEditFrame *editor = nullptr;
        QVERIFY(DeviceFixture::waitFor([&] { return (editor = m_main->findChild<WFEditFrame *>()) && editor->isVisible(); }, 10000));
        editor->switchToPage(11, false);
        QPushButton *test = editor->outputPage()->findChild<QPushButton *>("ID_TEST");
        QVERIFY(test && test->isCheckable());
        QTest::mouseClick(test, Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return editor->isTestRunning(); }, 10000));
        const int before = connections();
        QSignalSpy renewed(m_frame->connector(), &VXDeviceConnector::sessionRenewed);
        QVERIFY(dropAndWaitForRenewal(renewed));
        QVERIFY(renewed.first().first().toBool());
        QVERIFY(DeviceFixture::waitFor([&] { return !editor->isTestRunning(); }, 10000));
        QVERIFY(editor->findChild<QWidget *>("widgetTitle")->isEnabled());
        QVERIFY(!test->isChecked());
        QVERIFY(DeviceFixture::waitFor([&] { return commandsSince(before).contains("TSTSTP"); }, 10000));
        QVERIFY(waitForToast("#IDS_Vision_Reconnected"));
        QCOMPARE(reconnectParts(), (QStringList{text("#IDS_Vision_Reconnect_TestStopped"),
                                               text("#IDS_Vision_Reconnect_SolutionKept", "Demo inspection")}));
        QVERIFY(!commandsSince(before).contains("SOLDAT"));
        QTest::mouseClick(editor->findChild<QPushButton *>("btnBack"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return !editor->isVisible(); }, 5000));
    }

    // While the link is away the run view shows no run and offers none, whether the camera
    // comes back or stays off; the page says why as long as it lasts.
    void linkAwayShowsNoRun()
    {
        QTest::mouseClick(button("btnRun"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnStop")->isVisible(); }, 5000));
        // The camera answers the new login late: the studio waits with the link down.
        QVERIFY(m_camera.fake().control("delay 4000"));
        QSignalSpy renewed(m_frame->connector(), &VXDeviceConnector::sessionRenewed);
        VXNotifier::clearToastCalls();
        QVERIFY(m_camera.fake().control("drop-link"));
        QVERIFY(DeviceFixture::waitFor([&] { return sessionLabel()->isVisible(); }, 5000));
        QCOMPARE(sessionLabel()->text(), text("#IDS_Vision_Session_LinkDown"));
        QVERIFY(button("btnRun")->isVisible());
        QVERIFY(!button("btnStop")->isVisible());
        QVERIFY(!m_frame->findChild<QWidget *>("widgetCtrl")->isEnabled());
        QVERIFY(vxtest::shootScreen(m_main.get(), "vision_link_down"));
        QVERIFY(m_camera.fake().control("delay 0"));
        QVERIFY(renewed.wait(20000));
        QVERIFY(sessionLabel()->isHidden());
        QVERIFY(waitForToast("#IDS_Vision_Reconnected"));
        QCOMPARE(reconnectParts().value(0), text("#IDS_Vision_Reconnect_RunStopped"));
        QVERIFY(m_frame->findChild<QWidget *>("widgetCtrl")->isEnabled());
    }

    // A refused login: nothing is sent from the page, which says so until the user logs in
    // again; no command is reported as one the camera refused.
    void refusedLoginLastsOnThePage()
    {
        QVERIFY(m_camera.fake().control("on-return login nak"));
        const int before = connections();
        QSignalSpy renewed(m_frame->connector(), &VXDeviceConnector::sessionRenewed);
        QVERIFY(dropAndWaitForRenewal(renewed));
        QCOMPARE(renewed.first().first().toBool(), false);
        QVERIFY(waitForToast("#IDS_Vision_ReloginFailed"));
        QVERIFY(sessionLabel()->isVisible());
        QCOMPARE(sessionLabel()->text(), text("#IDS_Vision_Session_Refused"));
        QVERIFY(!m_frame->findChild<QWidget *>("widgetCtrl")->isEnabled());
        QVERIFY(vxtest::shootScreen(m_main.get(), "vision_relogin_refused"));
        // Whatever still tries to send is told it was not sent, not that the camera refused.
        VXNotifier::clearToastCalls();
        auto message = solutiontest::answerNextMessage();
        QVERIFY(!m_frame->solutionEditor()->doSaveSolution());
        QVERIFY2(message->contains(text("#IDS_Vision_NotSent_NoSession")), qPrintable(*message));
        // Only logins reached the camera.
        for (const QString &c : commandsSince(before))
            QCOMPARE(c, QString("USRLGI"));
    }
};

VISION_TEST_MAIN(TestReconnectE2e)
#include "tst_reconnect_e2e.moc"
