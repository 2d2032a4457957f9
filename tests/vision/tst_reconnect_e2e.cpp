// A camera's link that drops mid-run, as a user meets it: the main window, the fake camera
// over loopback TCP, which ends the run after a few results, closes the link and from then
// on asks every connection for a login of its own. The studio reconnects by itself; the new
// connection's first command is the login, nothing is refused, the run view says the run
// stopped, the solution is read again and a new run streams results.
#include "mainwindowcamera.h"
#include "pushbuttonex.h"
#include "resultstatewidgetex.h"
#include "solutioneditframe.h"
#include "visioneditframe.h"
#include "../common/visiontest.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>

class TestReconnectE2e : public QObject
{
    Q_OBJECT
private:
    DeviceFixture m_camera;
    std::unique_ptr<MainFrame> m_main;
    VisionEditFrame *m_frame = nullptr;

    PushButtonEx *button(const char *name) { return m_frame->findChild<PushButtonEx *>(name); }
    QJsonObject sessions()
    {
        return QJsonDocument::fromJson(m_camera.fake().query("sessions", "SESSIONS").toUtf8()).object();
    }
    // The texts of the toasts shown so far.
    static QStringList toasts()
    {
        QStringList texts;
        for (const VXNotifier::ToastCall &t : VXNotifier::toastCalls())
            texts << t.text;
        return texts;
    }
    // A toast of that text was shown, naming this device (by its id: the product name is the
    // kit's table's, which the test's loopback announcement fills only in part).
    bool toasted(const char *key) const
    {
        const QStringList parts = VXI18nUtil::translate(QLatin1String(key)).split("%1");
        const QRegularExpression re("^" + QRegularExpression::escape(parts.value(0)) + ".* \\("
                                    + QRegularExpression::escape(m_camera.deviceId()) + "\\)"
                                    + QRegularExpression::escape(parts.value(1)) + "$");
        return !toasts().filter(re).isEmpty();
    }

private slots:
    void initTestCase()
    {
        qputenv("VX_RECORD_TOASTS", "1");
        const QString f = visiontest::sampleFolder();
        QVERIFY(m_camera.connectCamera({"--solutions", f + "/solutions", "--login", f + "/camera.json",
                                        "--result", f + "/results/result1.json", "--push-hz", "20",
                                        "--drop-after-results", "4"}));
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
        QVERIFY(button("btnStop")->text().trimmed() != VXI18nUtil::translate("#IDS_Stop"));
        VXNotifier::clearToastCalls();
        QTest::mouseClick(button("btnRun"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnStop")->isVisible(); }, 5000));
        // A discovery pass hands the connector the kit's record of the device, here the
        // test's own without the camera's keys: the session stays a camera's all the same.
        QVERIFY(m_frame->connector()->updateDeviceInfoIfSame(
            m_camera.deviceId(), {{"Ip Address", "127.0.0.1"}, {"Tcp Port Number", QString::number(m_camera.fake().tcpPort)}}));
        QVERIFY(DeviceFixture::waitFor([&] { return sessions().value("drops").toInt() == 1; }, 5000));
        const int dropped = sessions().value("connections").toArray().size();
        QVERIFY(DeviceFixture::waitFor([&] { return !m_frame->connector()->isConnected(); }, 5000));
        // Told while the link is away.
        QVERIFY2(toasted("#IDS_Vision_LinkLost"), qPrintable(toasts().join('|')));
        QVERIFY2(DeviceFixture::waitFor([&] { return toasted("#IDS_Vision_ReconnectedRunStopped"); }, 20000),
                 qPrintable(toasts().join('|')));
        QVERIFY(button("btnRun")->isVisible());
        QVERIFY(!button("btnStop")->isVisible());
        // The counters are still the camera's: the four results before the drop.
        QVERIFY2(m_frame->resultStatics()->totalLabel()->text().contains(">4<"),
                 qPrintable(m_frame->resultStatics()->totalLabel()->text()));
        QVERIFY(vxtest::shootScreen(m_main.get(), "vision_reconnected"));

        const QJsonObject s = sessions();
        const QJsonArray conns = s.value("connections").toArray();
        QVERIFY2(conns.size() > dropped, qPrintable(QJsonDocument(s).toJson()));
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
        // The solution is read again on the new connection, and a run the camera may still
        // have is stopped.
        QStringList after;
        for (int i = dropped; i < conns.size(); ++i)
            for (const QJsonValue c : conns.at(i).toObject().value("commands").toArray())
                after << c.toString();
        QVERIFY2(after.contains("SOLDAT") && after.contains("RUNSTP"), qPrintable(after.join(',')));
        // And the settings: the whole-device query.
        QVERIFY2(after.contains("*"), qPrintable(after.join(',')));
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
        const QJsonArray conns = sessions().value("connections").toArray();
        QStringList served;
        for (const QJsonValue c : conns)
            for (const QJsonValue r : c.toObject().value("refused").toArray())
                served << r.toString();
        QVERIFY2(served.isEmpty(), qPrintable(served.join(',')));
        QVERIFY(sessions().value("drops").toInt() == 1);
    }
};

VISION_TEST_MAIN(TestReconnectE2e)
#include "tst_reconnect_e2e.moc"
