// The device being edited as the controls below the edit frames find it: the frame kinds in
// rank order, whichever has a live frame, and the override a frameless host sets.
#include "vxcurrentdevice.h"
#include "vxdeviceconnector.h"

#include <QPointer>
#include <QTest>


namespace {
// One frame kind of the test: its live frame and that frame's device, both swappable.
struct Kind
{
    QPointer<QObject> live;
    QPointer<VXDeviceConnector> connector;
    void registerAs(const QString &context, int rank)
    {
        VXCurrentDevice::registerFrame(
            context, rank, [this] { return live.data(); }, [this] { return connector; });
    }
};
} // namespace

class TestCurrentDevice : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { VXCurrentDevice::setOverride({}, QString()); }

    void firstLiveKindByRank()
    {
        VXDeviceConnector reader, camera, rfid;
        QObject readerFrame, cameraFrame, rfidFrame;
        Kind barcode, vision, tags;
        // Registered out of rank order: the rank decides.
        tags.registerAs("TestRFID", 12);
        barcode.registerAs("TestBCode", 10);
        vision.registerAs("TestVision", 11);
        QString context = "stale";
        QVERIFY(!VXCurrentDevice::connector(&context));

        tags.live = &rfidFrame;
        tags.connector = &rfid;
        QCOMPARE(VXCurrentDevice::connector(&context).data(), &rfid);
        QCOMPARE(context, QString("TestRFID"));

        vision.live = &cameraFrame;
        vision.connector = &camera;
        barcode.live = &readerFrame;
        barcode.connector = &reader;
        QCOMPARE(VXCurrentDevice::connector(&context).data(), &reader);
        QCOMPARE(context, QString("TestBCode"));
        // A live frame without a device answers for itself, not for the next kind.
        barcode.connector = nullptr;
        QVERIFY(!VXCurrentDevice::connector(&context));
        QCOMPARE(context, QString("TestBCode"));

        // By name, whatever is first.
        QCOMPARE(VXCurrentDevice::frameConnector("TestVision").data(), &camera);
        QCOMPARE(VXCurrentDevice::liveFrame("TestVision"), &cameraFrame);
        QVERIFY(!VXCurrentDevice::liveFrame("NoSuchFrame"));
        QVERIFY(!VXCurrentDevice::frameConnector("NoSuchFrame"));

        barcode.live = nullptr;
        QCOMPARE(VXCurrentDevice::connector(&context).data(), &camera);
        QCOMPARE(context, QString("TestVision"));
        for (const char *name : { "TestRFID", "TestBCode", "TestVision" })
            VXCurrentDevice::registerFrame(name, 10, {}, {});
    }

    // Registering a kind again replaces it rather than asking it twice.
    void registeringAgainReplaces()
    {
        VXDeviceConnector first, second;
        QObject frame;
        VXCurrentDevice::registerFrame(
            "TestAgain", 1, [&frame] { return &frame; },
            [&first] { return QPointer<VXDeviceConnector>(&first); });
        VXCurrentDevice::registerFrame(
            "TestAgain", 1, [&frame] { return &frame; },
            [&second] { return QPointer<VXDeviceConnector>(&second); });
        QCOMPARE(VXCurrentDevice::frameConnector("TestAgain").data(), &second);
        QCOMPARE(VXCurrentDevice::connector().data(), &second);
        VXCurrentDevice::registerFrame("TestAgain", 1, {}, {});
        QVERIFY(!VXCurrentDevice::connector());
    }

    // A tool or test without a frame hands in its device; clearing it gives the frames back,
    // and the frames by name never see it.
    void overrideWinsUntilCleared()
    {
        VXDeviceConnector frameDevice, toolDevice;
        QObject frame;
        Kind kind;
        kind.live = &frame;
        kind.connector = &frameDevice;
        kind.registerAs("TestOverride", 0);
        const QPointer<VXDeviceConnector> tool(&toolDevice);
        VXCurrentDevice::setOverride([tool] { return tool; }, "ToolHost");
        QString context;
        QCOMPARE(VXCurrentDevice::connector(&context).data(), &toolDevice);
        QCOMPARE(context, QString("ToolHost"));
        QCOMPARE(VXCurrentDevice::frameConnector("TestOverride").data(), &frameDevice);
        VXCurrentDevice::setOverride({}, "ignored");
        QCOMPARE(VXCurrentDevice::connector(&context).data(), &frameDevice);
        QCOMPARE(context, QString("TestOverride"));
        VXCurrentDevice::registerFrame("TestOverride", 0, {}, {});
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestCurrentDevice)
#include "tst_currentdevice.moc"
