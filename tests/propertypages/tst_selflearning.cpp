// The reader's self-learning button against the scripted fake reader on loopback: the wait
// for the answer follows the setting, the reply time-out comes back, the result is told.
#include "controltest.h"
#include "devicefixture.h"
#include "vxbuttoncontrols.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxpagedevicehooks.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QtTest>

#include "vxsettings.h"

class TestSelfLearning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        VXControlsMnt::instance()->registerDefaultControls();
        installPropertyPageDeviceHooks();
    }

    void run_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("failed");
        QTest::newRow("answer in time") << "delay:400" << false;
        QTest::newRow("answer too late") << "delay:1200" << true;
        QTest::newRow("refused") << "nak" << true;
        QTest::newRow("no answer") << "mute" << true;
    }

    void run()
    {
        QFETCH(QString, mode);
        QFETCH(bool, failed);
        VXSettings::instance()->setValue("selfLearningTimeoutMs", 800, "device");
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        QVERIFY(device.setAnswer("*", "ATLSTA", "1"));
        if (mode == "mute") {
            QVERIFY(device.fake().control("mute ATLSTA"));
        } else if (mode == "nak") {
            QVERIFY(device.script("ATLSTA", {"nak"}));
        } else {
            QVERIFY(device.fake().control("delay " + mode.mid(6).toUtf8()));
        }
        VXDeviceConnector *connector = device.connector();
        // The frame that edits the device hands its context to the page.
        VXDeviceContext context(VXDeviceContext::Editor::Barcode);
        context.setConnector(connector);
        connector->setTimeOut7E01(4321);
        VXNotifier::clearToastCalls();
        device.clearFrames();

        Fixture f(R"(<Item Id="ATLSTA" ControlType="Button" Default="ATLSTA:Learn"/>)");
        VXPageDeviceLink::handTo(&f.parent, &context);
        QElapsedTimer clock;
        clock.start();
        static_cast<VXButton *>(f.control)->button()->click();
        const qint64 took = clock.elapsed();
        device.fake().control("delay 0");

        QCOMPARE(connector->setTimeOut7E01(5000), 4321); // the previous reply time-out is back
        QCOMPARE(VXNotifier::toastCalls().size(), failed ? 1 : 0);
        if (failed) {
            QCOMPARE(VXNotifier::toastCalls().first().text,
                VXI18nUtil::translate("#IDS_SelfLearning_Failed"));
            if (mode != "nak")
                QVERIFY2(took >= 700 && took < 3000, qPrintable(QString::number(took)));
        }
        // The whole-store query ("*" list) is the re-read of every setting.
        bool reread = false;
        for (const DeviceFrame &frame : device.frames())
            reread |= frame.commands.join(",").contains("*");
        QCOMPARE(reread, !failed);
        QVERIFY(f.parent.customs.isEmpty()); // no "ButtonClicked"
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestSelfLearning)
#include "tst_selflearning.moc"
