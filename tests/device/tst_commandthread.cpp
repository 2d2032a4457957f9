// The command thread: requests of several frames, raw requests, duplicates, receivers,
// jobs, and what happens to queued work when the thread stops.
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"

#include "vxtestregistry.h"

#include <QTest>
#include <QThread>

namespace {
struct Call
{
    QString who;
    bool ok;
    QByteArray reply;
    bool onGuiThread;
};
QList<Call> g_calls;

int recordCall(const QString &who, bool ok, const QByteArray &reply, QPointer<QObject> receiver)
{
    if (!receiver)
        return -1;
    g_calls.append({who, ok, reply, QThread::currentThread() == qApp->thread()});
    return 1;
}
// A handler that records its answers while its receiver lives, as page handlers guard theirs.
VXRequestHandler recorder(const QString &who, QObject *receiver)
{
    const QPointer<QObject> guard(receiver);
    return [who, guard](bool ok, const QByteArray &reply) { recordCall(who, ok, reply, guard); };
}
VXJobFunction process(bool param)
{
    return [param](VXDeviceCommandPtr model) { return vxJobDone(model && param); };
}
VXContextCallback answer(const QString &who)
{
    return [who](QObject *receiver, VXJobResult result) {
        recordCall(who, vxJobSucceeded(result), QByteArray(), receiver);
    };
}
} // namespace

class TestCommandThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void init() { g_calls.clear(); }
    void makeFrame_data();
    void makeFrame();
    void framesStopAtFirstRefusal();
    void rawFramesReportAnswers();
    void duplicatesAndPrefixes();
    void receiversLastAddedFirst();
    void processingRequests();
    void jobs();
    void stopAnswersQueuedWork();
    void stopWhileBusy();
};

void TestCommandThread::makeFrame_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QChar>("prefix");
    QTest::addColumn<QByteArray>("frame"); // empty: refused, nothing written
    const QByteArray head("\x7e\x01"
                          "0000",
        6);
    QTest::newRow("command and value")
        << QByteArray("BEPVOL2") << QChar('#') << head + "#BEPVOL2;\x03";
    QTest::newRow("saved") << QByteArray("IMGGET") << QChar('@') << head + "@IMGGET;\x03";
    QTest::newRow("inner ';' kept")
        << QByteArray("ILLENA1;BEPVOL0") << QChar('#') << head + "#ILLENA1;BEPVOL0;\x03";
    // A script piece is data: its own last ";" must reach the device.
    QTest::newRow("value's last ';' kept")
        << QByteArray("LUAADDend;") << QChar('#') << head + "#LUAADDend;;\x03";
    const QByteArray big(70000, 'x');
    QTest::newRow("long value") << "LUAADD" + big << QChar('#') << head + "#LUAADD" + big + ";\x03";
    QTest::newRow("empty") << QByteArray() << QChar('#') << QByteArray();
}

void TestCommandThread::makeFrame()
{
    QFETCH(QByteArray, text);
    QFETCH(QChar, prefix);
    QFETCH(QByteArray, frame);
    QByteArray out("untouched");
    QCOMPARE(_struCmdRequest::makeFrame(text, out, prefix), !frame.isEmpty());
    QCOMPARE(out, frame.isEmpty() ? QByteArray("untouched") : frame);
}

void TestCommandThread::framesStopAtFirstRefusal()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.script("ILLENA", {"nak"}));
    device.clearFrames();
    _struResultUserDatas receivers;
    receivers.addHandler(recorder("first", this));
    _struCmdRequest request;
    request.setCommand("BEPVOL", "2", receivers, '#', 0);
    request.addCommand("ILLENA", "0");
    request.addCommand("SCNMOD", "1");
    model->commandThread()->addCommandRequest(request, false);
    QVERIFY(DeviceFixture::waitFor([] { return g_calls.size() == 2; }));
    QTest::qWait(200);
    QCOMPARE(g_calls.size(), 2);
    QVERIFY(g_calls[0].ok);
    QVERIFY(!g_calls[1].ok);
    QVERIFY(g_calls[0].onGuiThread && g_calls[1].onGuiThread);
    QList<QStringList> sent;
    for (const DeviceFrame &f : device.frames())
        sent.append(f.commands);
    QCOMPARE(sent, (QList<QStringList>{{"BEPVOL"}, {"ILLENA"}}));
}

void TestCommandThread::rawFramesReportAnswers()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    QVERIFY(device.script("BEPVOL", {"nak"}));
    device.command()->queue().queueQueryWithCallback(QByteArray("\x7e\x01" "0000#BEPVOL2;\x03", 16), 2,
                                                     recorder("first", this));
    QVERIFY(DeviceFixture::waitFor([] { return g_calls.size() == 1; }));
    // Raw frames are not checked for acknowledgements.
    QVERIFY(g_calls[0].ok);
    QVERIFY2(g_calls[0].reply.contains(QByteArray("BEPVOL2\x15")), g_calls[0].reply.toHex().constData());
}

void TestCommandThread::duplicatesAndPrefixes()
{
    VXDeviceCommand model(nullptr); // no connector: the thread never starts
    VXDeviceCommandThread *thread = model.commandThread();
    _struResultUserDatas none;
    model.queue().queueCmdRequest("@IMGGET", "", none, '#', 0, true);
    model.queue().queueCmdRequest("IMGGET", "", none, '#', 0, true);
    model.queue().queueCmdRequest("IMGGET", "", none, '#', 0, false);
    QCOMPARE(thread->queuedRequestCount(), 2);
    QList<_struRequest> requests;
    QList<_struProcessCallback> jobs;
    thread->takeQueued(requests, jobs);
    // The text's own prefix wins; the name is the command without it.
    QCOMPARE(requests.first().cmd.name, QString("IMGGET"));
    QCOMPARE(requests.first().cmd.frames.first(), QByteArray("\x7e\x01" "0000@IMGGET;\x03", 15));
    // Unnamed requests count as duplicates of each other.
    model.queue().queueQuery("frame-a", none, 0);
    _struCmdRequest unnamed;
    unnamed.setFrame("frame-b", none, 0);
    thread->addCommandRequest(unnamed, true);
    QCOMPARE(thread->queuedRequestCount(), 1);
    model.queue().queueCmdRequest("", "", none, '#', 0, false);
    QCOMPARE(thread->queuedRequestCount(), 1);
}

void TestCommandThread::receiversLastAddedFirst()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    _struResultUserDatas receivers;
    receivers.addHandler(recorder("first", this));
    receivers.addHandler(VXRequestHandler());
    receivers.addHandler(recorder("second", this));
    device.command()->queue().queueCmdRequest("BEPVOL", "2", receivers, '#', 0, false);
    QVERIFY(DeviceFixture::waitFor([] { return g_calls.size() == 2; }));
    QCOMPARE(g_calls[0].who, QString("second"));
    QCOMPARE(g_calls[1].who, QString("first"));
}

void TestCommandThread::processingRequests()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    model->queue().processAsync(VXJobContext{this, true}, process(true), answer("first"));
    model->queue().processAsync(VXJobContext{this, true}, process(false), answer("second"));
    model->queue().processAsync(VXJobContext{this, true}, VXJobFunction(), answer("second"));
    QVERIFY(DeviceFixture::waitFor([] { return g_calls.size() == 2; }));
    QTest::qWait(50);
    QCOMPARE(g_calls.size(), 2);
    QVERIFY(g_calls[0].ok);
    QVERIFY(!g_calls[1].ok);

    // A job in turn with the requests runs after those queued before it (a save after the
    // edits it must carry); one without a context goes ahead of them.
    g_calls.clear();
    QVERIFY(device.script("BEPVOL", {"delay:400"}));
    _struResultUserDatas receivers;
    receivers.addHandler(recorder("first", this));
    model->queue().queueCmdRequest("BEPVOL", "2", receivers, '#', 0, false);
    QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
    _struResultUserDatas later;
    later.addHandler(recorder("second", this));
    model->queue().queueCmdRequest("ILLENA", "1", later, '#', 0, false);
    model->queue().processAsync(
        VXJobContext { this, true }, process(true), [](QObject *receiver, VXJobResult r) {
            recordCall("in turn", vxJobSucceeded(r), QByteArray(), receiver);
        });
    model->queue().processAsync(process(true), [this](VXDeviceCommandPtr, VXJobResult r) {
        recordCall("ahead", vxJobSucceeded(r), QByteArray(), this);
    });
    QVERIFY(DeviceFixture::waitFor([] { return g_calls.size() == 4; }));
    QStringList order;
    for (const Call &c : qAsConst(g_calls))
        order << c.who;
    QCOMPARE(order, (QStringList{"first", "ahead", "second", "in turn"}));
    QVERIFY(g_calls[3].ok && g_calls[3].onGuiThread);
}

void TestCommandThread::jobs()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    bool jobOnGui = true, callbackOnGui = false;
    VXJobResult got;
    model->queue().processAsync(
        [&](VXDeviceCommandPtr m) {
            jobOnGui = QThread::currentThread() == qApp->thread();
            QByteArray value;
            m->queue().sendCommand(DataProtocolShort, "BEPVOL", value, "2");
            return VXJobResult{{"BEPVOL", value}};
        },
        [&](VXDeviceCommandPtr m, VXJobResult r) {
            callbackOnGui = QThread::currentThread() == qApp->thread() && m == model;
            got = r;
        });
    QVERIFY(DeviceFixture::waitFor([&] { return !got.isEmpty(); }));
    QVERIFY(!jobOnGui);
    QVERIFY(callbackOnGui);
    QCOMPARE(got.value("BEPVOL"), QByteArray("2"));

    // The test kit's inline mode: both run at once, here.
    device.setInlineJobs(true);
    bool inlineRan = false;
    model->queue().processAsync([](VXDeviceCommandPtr) { return VXJobResult{{"k", "v"}}; },
                        [&](VXDeviceCommandPtr, VXJobResult r) { inlineRan = r.value("k") == "v"; });
    QVERIFY(inlineRan);
    device.setInlineJobs(false);

    // Without a thread the callback comes at once with nothing.
    model->stopThread();
    bool ran = false, jobRan = false;
    model->queue().processAsync([&](VXDeviceCommandPtr) { jobRan = true; return VXJobResult{}; },
                        [&](VXDeviceCommandPtr, VXJobResult r) { ran = r.isEmpty(); });
    QVERIFY(ran);
    QVERIFY(!jobRan);
    model->stopThread(); // a second stop does nothing
}

void TestCommandThread::stopAnswersQueuedWork()
{
    VXDeviceCommand model(nullptr);
    _struResultUserDatas receivers;
    receivers.addHandler(recorder("first", this));
    for (int i = 0; i < 3; ++i)
        model.queue().queueCmdRequest("BEPVOL", QByteArray::number(i), receivers, '#', 0, false);
    int jobCallbacks = 0;
    for (int i = 0; i < 2; ++i)
        model.queue().processAsync([](VXDeviceCommandPtr) { return VXJobResult{{"ran", "1"}}; },
                           [&](VXDeviceCommandPtr, VXJobResult r) { jobCallbacks += r.isEmpty() ? 1 : 100; });
    // A job in turn with the requests is answered too, even once its receiver is gone.
    auto *gone = new QObject;
    QList<bool> turnAnswers;
    model.queue().processAsync(
        VXJobContext { gone, true }, process(true), [&](QObject *receiver, VXJobResult r) {
            turnAnswers << (receiver == nullptr && r.isEmpty());
        });
    delete gone;
    model.stopThread();
    QCOMPARE(g_calls.size(), 3);
    for (const Call &c : qAsConst(g_calls))
        QVERIFY(!c.ok);
    QCOMPARE(jobCallbacks, 2);
    QCOMPARE(turnAnswers, QList<bool>{true});
}

void TestCommandThread::stopWhileBusy()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.script("BEPVOL", {"delay:600"}));
    _struResultUserDatas receivers;
    receivers.addHandler(recorder("first", this));
    model->queue().queueCmdRequest("BEPVOL", "2", receivers, '#', 0, false);
    QVERIFY(DeviceFixture::waitFor([&] { return model->commandThread()->queuedRequestCount() == 0; }));
    for (int i = 0; i < 3; ++i)
        model->queue().queueCmdRequest("ILLENA", "1", receivers, '#', 0, false);
    int jobCallbacks = 0;
    for (int i = 0; i < 2; ++i)
        model->queue().processAsync([](VXDeviceCommandPtr) { return VXJobResult{{"ran", "1"}}; },
                            [&](VXDeviceCommandPtr, VXJobResult) { ++jobCallbacks; });
    model->stopThread();
    QCoreApplication::processEvents();
    // The request in flight finishes; everything queued behind it is answered once.
    int failures = 0;
    for (const Call &c : qAsConst(g_calls))
        failures += c.ok ? 0 : 1;
    QVERIFY(failures >= 3);
    QVERIFY(g_calls.size() <= 4);
    QVERIFY(jobCallbacks <= 2);
    QVERIFY(jobCallbacks >= 1 || g_calls.size() == 4);
}

VX_TEST_MAIN(TestCommandThread)
#include "tst_commandthread.moc"
