// The camera's solution and resource services against the fake camera over loopback TCP
// (its own reading of every payload) and the offline demo camera.
#include "devicefixture.h"
#include "addtemplatetask.h"
#include "gettemplatetask.h"
#include "resourcemanagedlg.h"
#include "../common/solutiontest.h"
#include "wmessagebox.h"
#include "restaskthread.h"
#include "../common/visiontest.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"
#include "vxvisionresource.h"
#include "vxvisionsolution.h"

#include <QDir>
#include <QListWidget>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Start arguments for a fake camera with content: it holds sol0001, "Demo inspection", in use, and
// sol0002. Slots that leave these out get a camera without solutions.
QStringList sampleArgs()
{
    const QString f = visiontest::sampleFolder();
    return {"--solutions", f + "/solutions", "--result", f + "/results/result1.json", "--frame-image",
            f + "/images/frame1.png", "--push-hz", "50"};
}

// The camera's own view of its state, asked from the fake directly and not through the service
// under test. An answer that is not JSON gives an empty object, so the comparison at the caller
// fails.
QJsonObject cameraState(DeviceFixture &d)
{
    const QString line = d.fake().query("camera-state", "CAMERA");
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

// Builds a binary answer of length-prefixed fields in the given order. It is returned as hex
// because the fake's reply-hex command is a line of text.
QByteArray fieldsHex(const QList<QPair<QString, QByteArray>> &fields)
{
    QByteArray out;
    for (const auto &f : fields)
        VXUIHelper::appendLengthPrefixedField(out, f.first, f.second);
    return out.toHex();
}

} // namespace

// Each slot starts its own camera, so scripted answers, muted commands and stored solutions do not
// leak into the next one. The pattern is to script the fake, call the service, and then compare
// three things: the return value, the signals, and the commands the camera received.
class TestVisionServices : public QObject
{
    Q_OBJECT
private slots:
    void loginReadsTheListOnce()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, sampleArgs()));
        QPointer<VXVisionSolution> s = d.connector()->visionSolution();
        QVERIFY(s);
        QVERIFY(d.connector()->visionResource());
        const QStringList sent = sentCommands(d);
        // Takes the two commands from the login on, so the list request has to follow the login
        // directly.
        QCOMPARE(sent.mid(sent.indexOf("USRLGI"), 2), (QStringList{"USRLGI", "SOLLST"}));
        // "curUsed" was in the list: no SOLCUR for the id.
        QCOMPARE(s->queryCurrentSolution(false), QString("sol0001"));
        QCOMPARE(s->currentSolution(), QString("Demo inspection"));
        // Checked after both queries above, which shows that they were answered from the login's
        // list.
        QVERIFY(!sentCommands(d).contains("SOLCUR"));
        // The list in ascending modify time.
        QStringList ids;
        for (const SolutionInfo &i : s->solutionList())
            ids << i.solId;
        QCOMPARE(ids, (QStringList{"sol0002", "sol0001"}));
        QFile file(visiontest::sampleFolder() + "/solutions/demo.zq");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte with the file on disk, so any change to the text on the way, such
        // as line ends, would show.
        QCOMPARE(s->getSolutionData("sol0001").toUtf8(), file.readAll());
    }

    void newSolutionOnAnEmptyCamera()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp));
        QPointer<VXVisionSolution> s = d.connector()->visionSolution();
        // No solution in use is the precondition for the order checked below.
        QVERIFY(s && s->queryCurrentSolution(false).isEmpty());
        QStringList order;
        connect(s, &VXVisionSolution::solutionListChanged, this, [&] { order << "list"; });
        // The prefix tells the two signals apart in one list; mid(4) below cuts off its four
        // characters to get the id back.
        connect(s, &VXVisionSolution::currentSolutionChanged, this, [&](const QString &id) { order << "use:" + id; });
        // Drops the commands of the login, so that the comparison sees only what newSolution
        // sends.
        d.clearFrames();
        QVERIFY(s->newSolution("Line 3"));
        // The list is read again before the use command. The new solution is put in use only
        // because none was, as the second call below shows.
        QCOMPARE(sentCommands(d), (QStringList{"SOLNEW", "SOLLST", "SOLUSE"}));
        QCOMPARE(order.size(), 2);
        QCOMPARE(order.at(0), QString("list"));
        QVERIFY(order.at(1).startsWith("use:"));
        // The id announced by the signal must be the one the camera itself now holds as current.
        QCOMPARE(cameraState(d).value("curUsed").toString(), order.at(1).mid(4));
        // A second one is listed but not put in use.
        d.clearFrames();
        QVERIFY(s->newSolution("Line 4"));
        QCOMPARE(sentCommands(d), (QStringList{"SOLNEW", "SOLLST"}));
        QCOMPARE(s->solutionList().size(), 2);
        // Stored and read back through the camera.
        const QString id = s->queryCurrentSolution(false);
        QSignalSpy stored(s.data(), &VXVisionSolution::solutionDataChanged);
        QVERIFY(s->saveSolution(id, "<Solution VXVision=\"1.0\"/>"));
        QCOMPARE(stored.count(), 1);
        QCOMPARE(s->getSolutionData(id), QString("<Solution VXVision=\"1.0\"/>"));
        // An empty document is refused, so a stored solution cannot be wiped by saving nothing.
        QVERIFY(!s->saveSolution(id, QString()));
    }

    void listAndDataAnswers()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, sampleArgs()));
        QPointer<VXVisionSolution> s = d.connector()->visionSolution();
        // Created after the login, so the list read there is not counted.
        QSignalSpy listed(s.data(), &VXVisionSolution::solutionListChanged);
        // {} keeps the list; {"list":[]} empties it.
        QVERIFY(d.fake().control("reply SOLLST {}"));
        QVERIFY(!s->refreshSolutionList());
        QCOMPARE(s->solutionList().size(), 2);
        QCOMPARE(listed.count(), 0);
        QVERIFY(d.fake().control("reply SOLLST {\"list\":[]}"));
        QVERIFY(s->refreshSolutionList());
        QVERIFY(s->solutionList().isEmpty());
        QCOMPARE(listed.count(), 1);
        // Equal modify times: both kept, the later of the answer first.
        QVERIFY(d.fake().control("reply SOLLST {\"list\":[{\"solId\":\"a\",\"modifyTime\":\"5\"},"
                                 "{\"solId\":\"b\",\"modifyTime\":\"5\"},{\"solId\":\"c\",\"modifyTime\":\"x\"}]}"));
        QVERIFY(s->refreshSolutionList());
        QStringList ids;
        for (const SolutionInfo &i : s->solutionList())
            ids << i.solId + QString::number(i.modifyTime);
        // The time "x" is no number and reads as 0, so c comes first; a and b share 5, and b,
        // later in the answer, goes ahead of a.
        QCOMPARE(ids, (QStringList{"c0", "b5", "a5"}));
        // A document of another solution, or none, gives nothing.
        QVERIFY(d.fake().control("reply-hex SOLDAT " + fieldsHex({{"solId", "sol0002"}, {"solData", "<x/>"}})));
        // The scripted answer names sol0002 while sol0001 was asked for, so its data is dropped
        // instead of being returned under the wrong id.
        QVERIFY(s->getSolutionData("sol0001").isEmpty());
        QVERIFY(d.fake().control("reply-hex SOLDAT " + fieldsHex({{"solId", "sol0001"}})));
        QVERIFY(s->getSolutionData("sol0001").isEmpty());
        QVERIFY(s->getSolutionData(QString()).isEmpty());
        // A refused answer changes nothing.
        QVERIFY(d.script("SOLUSE", {"nak"}));
        QVERIFY(!s->useSolution("sol0002"));
        // The id in use is still sol0001, although the list read last names only a, b and c:
        // replacing the list does not touch it.
        QCOMPARE(s->queryCurrentSolution(false), QString("sol0001"));
    }

    void runCommandsAndPacing()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, sampleArgs()));
        QPointer<VXVisionSolution> s = d.connector()->visionSolution();
        QTemporaryDir dump;
        // From here on the fake writes the payloads it receives into this folder; they are read
        // back at the end of the slot.
        QVERIFY(d.fake().control("dump " + dump.path().toUtf8()));
        // Operation 4 is no run command: answered at once, nothing sent.
        int calls = 0;
        QObject context;
        d.clearFrames();
        // The callback gets an empty id, a failure and the same context pointer back, and it runs
        // before runCommand returns: the counter is compared right after the call.
        QVERIFY(s->runCommand(4, "1", [&](const QString &id, bool ok, QObject *c) {
            ++calls;
            QVERIFY(id.isEmpty() && !ok && c == &context);
        }, &context).isEmpty());
        QCOMPARE(calls, 1);

        // An acknowledged run once is held back to 500 ms after its send; a refused one is not.
        QElapsedTimer t;
        bool okSeen = false;
        qint64 done = -1;
        t.start();
        // Operation 1 goes out as RUNONE and operation 2, further down, as RUNSTX, which is why
        // the refusal is scripted for RUNSTX.
        QVERIFY(!s->runCommand(1, "1", [&](const QString &, bool ok, QObject *) {
            okSeen = ok;
            done = t.elapsed();
        }, &context).isEmpty());
        QVERIFY(visiontest::waitUntil([&] { return done >= 0; }));
        QVERIFY(okSeen);
        // The 5 ms are slack for timer rounding: with a pacing of 500 ms, 495 still passes.
        QVERIFY2(done >= VXVisionSolution::RunPacingMs - 5, qPrintable(QString::number(done)));
        QVERIFY(d.script("RUNSTX", {"nak"}));
        // Back to "not yet answered", or the wait below would end at once on the first run's
        // value.
        done = -1;
        t.restart();
        s->runCommand(2, "2", [&](const QString &, bool ok, QObject *) {
            okSeen = ok;
            done = t.elapsed();
        }, &context);
        QVERIFY(visiontest::waitUntil([&] { return done >= 0; }));
        QVERIFY(!okSeen);
        QVERIFY2(done < VXVisionSolution::RunPacingMs - 30, qPrintable(QString::number(done))); // a paced run takes the whole pacing
        // The payloads as the camera read them.
        const QStringList files = QDir(dump.path()).entryList({"*RUNONE.bin"}, QDir::Files);
        // Exactly one file: the invalid operation and the second run left no RUNONE payload.
        QCOMPARE(files.size(), 1);
        QFile f(dump.filePath(files.first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{\"triggerId\":\"1\"}"));
    }

    // A service destroyed while a run answer is due still ends the caller's wait, once.
    void destroyedServiceEndsPendingRuns()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, sampleArgs()));
        QPointer<VXVisionSolution> s = d.connector()->visionSolution();
        // The answer is held back for three seconds, so the run is surely still open when the
        // service is deleted.
        QVERIFY(d.script("RUNSTX", {"delay:3000"}));
        QStringList results;
        const QString id = s->runCommand(2, "1", [&](const QString &msgId, bool ok, QObject *) {
            results << msgId + (ok ? "+" : "-");
        }, this);
        QVERIFY(!id.isEmpty());
        delete s.data();
        // Compared right after the delete, with no event loop between: the destructor itself
        // reports the open run as failed, under the id that runCommand returned.
        QCOMPARE(results, QStringList{id + "-"});
        // Gives a second completion a chance to turn up before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(results.size(), 1);
    }

    // A camera that stays silent or answers too late: every operation fails after its own
    // time-out and no later, the caller's wait always ends, a late answer is not taken for
    // the next command's, and the services work again once the camera answers.
    void silentOrSlowCameraTimesOut()
    {
        // Short time-outs keep the slot quick. Runs and transfers get a longer one than plain
        // commands, so a call that waits on the wrong one shows in the measured time.
        constexpr int commandMs = 600, runMs = 900, transferMs = 900;
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, sampleArgs()));
        QPointer<VXVisionSolution> s = d.connector()->visionSolution();
        QPointer<VXVisionResource> r = d.connector()->visionResource();
        s->setTimeouts(commandMs, runMs);
        r->setTimeouts(commandMs, transferMs);
        // Starts as true, so a call that fails without writing it is still noticed by the AMOLST
        // entry below.
        bool ok = true;
        // Each function returns true if its operation claims success, whatever form that takes: a
        // bool, a non-empty text or a non-empty id. The loop can then expect false from all of
        // them.
        const QList<QPair<QString, std::function<bool()>>> calls{
            {"SOLLST", [&] { return s->refreshSolutionList(); }},
            {"SOLNEW", [&] { return s->newSolution("Late"); }},
            {"SOLDAT", [&] { return !s->getSolutionData("sol0001").isEmpty(); }},
            {"SOLSAV", [&] { return s->saveSolution("sol0002", "<Solution/>"); }},
            {"SOLUSE", [&] { return s->useSolution("sol0002"); }},
            {"AMOLST", [&] { return !r->getResourceList("AMOLST", &ok).isEmpty() || ok; }},
            {"BMINGR", [&] { return !r->newGroup("BMINGR", "Late", &ok).uuid.isEmpty(); }},
            {"AMODGR", [&] { return r->deleteGroup("AMODGR", "nogroup", &ok); }},
            {"BMIDEL", [&] { return r->deleteTemplate("tg1", "t1", &ok); }},
        };
        QElapsedTimer t;
        for (const auto &call : calls) {
            QVERIFY(d.fake().control("mute " + call.first.toUtf8()));
            t.start();
            QVERIFY2(!call.second(), qPrintable(call.first));
            const qint64 took = t.elapsed();
            // For 600 ms this accepts 580 up to just under 2100 ms: not earlier than the command's
            // own time-out, with room for a slow machine above it.
            QVERIFY2(took >= commandMs - 20 && took < commandMs + 1500, qPrintable(call.first + " " + QString::number(took)));
            QVERIFY(d.fake().control("unmute " + call.first.toUtf8()));
        }
        // Too slow: refused at the time-out; once the late answer has come, the next
        // command gets its own answer.
        QVERIFY(d.script("SOLDAT", {"delay:" + QString::number(commandMs * 4)}));
        t.start();
        QVERIFY(s->getSolutionData("sol0001").isEmpty());
        QVERIFY(t.elapsed() < commandMs * 2);
        // Waits until the late answer has surely come in, so the next request meets it as
        // something already received.
        QTest::qWait(commandMs * 4);
        // The text looked for belongs to sol0002, so the late document of sol0001 cannot pass for
        // it.
        QVERIFY(s->getSolutionData("sol0002").contains("<Workflows/>"));
        QVERIFY(s->refreshSolutionList());
        QCOMPARE(s->queryCurrentSolution(false), QString("sol0001"));

        // A run the camera never answers: the send returns at once, the completion comes
        // once, as a failure, after the run's time-out.
        QVERIFY(d.fake().control("mute RUNSTX"));
        QStringList runs;
        t.start();
        const QString id = s->runCommand(2, "1", [&](const QString &msgId, bool done, QObject *) {
            // Stores id, sign and elapsed time in one text, for example the id followed by "-905";
            // the checks below split it again at the length of the id.
            runs << msgId + (done ? "+" : "-") + QString::number(t.elapsed());
        }, this);
        QVERIFY(!id.isEmpty());
        // Under 450 ms, half the run's time-out: runCommand must not block until the answer is
        // due.
        QVERIFY(t.elapsed() < runMs / 2);
        QVERIFY(visiontest::waitUntil([&] { return !runs.isEmpty(); }, runMs + 3000));
        QVERIFY2(runs.first().startsWith(id + "-"), qPrintable(runs.first()));
        QVERIFY2(runs.first().mid(id.size() + 1).toInt() >= runMs - 20, qPrintable(runs.first()));
        QTest::qWait(200);
        QCOMPARE(runs.size(), 1);
        QVERIFY(d.fake().control("unmute RUNSTX"));

        // An upload the camera never answers fails after the transfer's time-out; the task
        // thread goes on with the next one.
        QVERIFY(d.fake().control("mute BMILOD"));
        QList<bool> uploads;
        const auto upload = [&](const QString &group) {
            auto *task = new AddTemplateTask(r, "zqMatch", group, "plan", "BM-bytes");
            // Connected before the task is queued, so a quick result cannot be missed. With this
            // object as the context, Qt runs the lambda in the test's thread even if the task
            // emits from another one, so the list needs no lock.
            connect(task, &AddTemplateTask::onResult, this, [&](bool done, const QString &, const VisionResInfo &) { uploads << done; });
            r->addTask(task);
        };
        t.start();
        upload("tpl");
        QVERIFY(visiontest::waitUntil([&] { return uploads.size() == 1; }, transferMs + 3000));
        QVERIFY(!uploads.first());
        QVERIFY2(t.elapsed() >= transferMs - 20, qPrintable(QString::number(t.elapsed())));
        QVERIFY(d.fake().control("unmute BMILOD"));
        // The second upload is meant to succeed, so it needs a group that exists on the camera.
        const VisionResGroup plans = r->newGroup("BMINGR", "Plans", &ok);
        QVERIFY(ok && !plans.uuid.isEmpty());
        upload(plans.uuid);
        QVERIFY(visiontest::waitUntil([&] { return uploads.size() == 2; }, 5000));
        QVERIFY(uploads.at(1));

        // As the user meets it: the model manager says it could not read the groups.
        QVERIFY(d.fake().control("mute AMOLST"));
        // Set up before the dialog, whose failure message appears while the wait below runs the
        // event loop.
        const auto message = solutiontest::answerNextMessage(nullptr, 5000);
        ResourceManageDlg dialog("zqOCR");
        // Succeeds even though the groups cannot be read; that failure comes only after the
        // time-out, as a message.
        QVERIFY(dialog.setSelectMode(d.connector(), false));
        QVERIFY(visiontest::waitUntil([&] { return !message->isEmpty(); }, 5000));
        QVERIFY2(message->contains(VXI18nUtil::translate("#IDS_GetResourceGroup_failed")), qPrintable(*message));
        QCOMPARE(dialog.groupList()->count(), 0);
        QVERIFY(d.fake().control("unmute AMOLST"));
    }

    void resourcesAndTemplateCache()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, sampleArgs()));
        QPointer<VXVisionResource> r = d.connector()->visionResource();
        QVERIFY(r && !r->folder().isEmpty());
        bool ok = false;
        const VisionResGroup group = r->newGroup("BMINGR", "Labels", &ok);
        QVERIFY(ok && !group.uuid.isEmpty());
        QByteArray bmp;
        {
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(Qt::red);
            QBuffer b(&bmp);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "BMP");
        }
        const VisionResInfo info = r->uploadTemplate("zqEdgeGauge", group.uuid, "edge", bmp, &ok);
        QVERIFY(ok && !info.uuid.isEmpty());
        // The thumbnail is cached right after the upload.
        QVERIFY(!r->cachedTemplatePath(info.uuid, true).isEmpty());
        // Only the small picture is cached by the upload. The full one is missing, which makes the
        // fetch further down a real request.
        QVERIFY(r->cachedTemplatePath(info.uuid, false).isEmpty());
        QList<VisionResGroup> list = r->getResourceList("BMILST", &ok);
        QVERIFY(ok);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().list.value(0).uuid, info.uuid);

        // The full image through the task thread, as the run view asks for it.
        QSignalSpy result(this, &TestVisionServices::fetched);
        auto *task = new GetTemplateTask(r, group.uuid, info.uuid, false);
        connect(task, &GetTemplateTask::onResult, this, [this](bool success) { emit fetched(success); });
        r->addTask(task);
        // Runs the event loop for up to five seconds; without it a result from the task thread
        // would not be delivered.
        QVERIFY(result.wait(5000));
        QVERIFY(result.first().first().toBool());
        const QString full = r->cachedTemplatePath(info.uuid, false);
        QVERIFY(full.startsWith(r->folder() + "/templates/"));
        QFile f(full);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().isEmpty());
        // Closed before the template is deleted, since some platforms refuse to remove an open
        // file.
        f.close();

        // A camera answer naming another template is not stored under that name.
        QVERIFY(d.fake().control("reply-hex BMIGTH " + fieldsHex({{"ImgJsonInfo", "{\"SecondLevelNodes-UUID\":\"../x\"}"},
                                                                    {"data", "abc"}})));
        QVERIFY(!r->getTemplate(group.uuid, info.uuid, true, QString(), &ok));
        QVERIFY(!ok);
        // Joined to the templates folder, "../x" would land one level higher, as x@small directly
        // in the camera's folder; that is the place looked at.
        QVERIFY(!QFile::exists(r->folder() + "/x@small"));

        QVERIFY(r->deleteTemplate(group.uuid, info.uuid, &ok));
        // Deleting on the camera also clears both cached sizes, so a removed template is not shown
        // from the cache.
        QVERIFY(r->cachedTemplatePath(info.uuid, false).isEmpty());
        QVERIFY(r->cachedTemplatePath(info.uuid, true).isEmpty());
        // Nothing is sent without both uuids or without data.
        d.clearFrames();
        QVERIFY(!r->deleteTemplate(QString(), info.uuid, &ok));
        // Names the group but passes empty data; together with the missing group id above it
        // covers both reasons for sending nothing.
        r->uploadModel("AMOLOD", "op", group.uuid, "m", QString(), QString(), QByteArray(), &ok);
        QVERIFY(!ok);
        QVERIFY(sentCommands(d).isEmpty());
    }

    void cachePaths_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("extension");
        // The expected path after the camera's folder. An empty text means that no path is given
        // at all.
        QTest::addColumn<QString>("tail");
        QTest::newRow("full") << "t1" << false << "" << "/templates/t1";
        QTest::newRow("thumbnail") << "t1" << true << "" << "/templates/t1@small";
        QTest::newRow("extension lowered") << "t1" << false << "PNG" << "/templates/t1.png";
        QTest::newRow("empty") << "" << false << "" << "";
        QTest::newRow("parent") << "../x" << false << "" << "";
        QTest::newRow("slash") << "a/b" << true << "" << "";
    }
    void cachePaths()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, small);
        QFETCH(QString, extension);
        QFETCH(QString, tail);
        // Not connected to anything: cache paths depend only on the device information and the
        // arguments.
        VXDeviceConnector connector;
        connector.updateDeviceInfo("cam-1", {{"Serial Number", "../../x"}});
        VXVisionResource r(&connector);
        QVERIFY(r.init());
        // A hostile serial number still names a folder under "devices".
        const QString devices = VXConfig::instance()->dataSubDir("devices");
        QVERIFY2(r.folder().startsWith(devices + "/"), qPrintable(r.folder()));
        // The prefix check alone would also pass "devices/../../x". Comparing the parent folder
        // proves that the camera's folder lies exactly one level below "devices".
        QCOMPARE(QFileInfo(r.folder()).dir().absolutePath(), QFileInfo(devices).absoluteFilePath());
        const QString path = r.templateCachePath(uuid, small, extension);
        // An empty path is compared as it is; otherwise the folder is cut off the front, which
        // leaves "/templates/t1@small" for the thumbnail row.
        QCOMPARE(path.isEmpty() ? QString() : path.mid(r.folder().size()), tail);
    }

    void resourceReferences()
    {
        VisionResInfo info{"u1", "model", "/m/1", "zqOCR"};
        QString text;
        // A reference without a uuid is refused, and the output text stays as it was.
        QVERIFY(!VisionResInfo::toJson(VisionResInfo(), "g", text));
        QVERIFY(text.isEmpty());
        QVERIFY(VisionResInfo::toJson(info, QString(), text));
        // The keys come in alphabetical order, as QJsonObject keeps them, so the whole text can be
        // compared. An empty group is allowed and is written out.
        QCOMPARE(text, QString("{\"group_uuid\":\"\",\"name\":\"model\",\"op\":\"zqOCR\",\"path\":\"/m/1\",\"uuid\":\"u1\"}"));
        VisionResInfo back{"keep", "keep", "keep", "keep"};
        QString group = "keep";
        QVERIFY(!VisionResInfo::fromJson("{}", back, group));
        QCOMPARE(back.name + group, QString("keepkeep"));
        QVERIFY(VisionResInfo::fromJson("{\"uuid\":\"u2\"}", back, group));
        // Only the uuid was in the text; name and group keep their old values, so a caller can
        // fill in defaults first.
        QCOMPARE(back.uuid + back.name + group, QString("u2keepkeep"));
        QList<VisionResGroup> list;
        QVERIFY(!VXVisionResource::parseVisionResList("{}", list));
        QVERIFY(VXVisionResource::parseVisionResList(
            "{\"TopLevelNodes\":[{\"UUID\":\"\",\"SecondLevelNodes\":[{\"UUID\":\"x\"}]},{\"UUID\":\"g\",\"Name\":\"G\","
            "\"SecondLevelNodes\":[{\"UUID\":\"\"},{\"UUID\":\"r\",\"Operator\":\"op\"}]},{\"UUID\":\"h\"}]}",
            list));
        // Of three groups the one with the empty UUID is dropped together with its child x. In g
        // the entry without a UUID goes and r stays, and h, which has no child list, is kept as an
        // empty group.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).list.size(), 1);
        QCOMPARE(list.at(0).list.first().op, QString("op"));
        QVERIFY(list.at(1).list.isEmpty());
    }

    // The demo camera without a network: login, run once and the pushed result.
    void offlineCameraRunsOnce()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Offline));
        QPointer<VXVisionSolution> s = d.connector()->visionSolution();
        QVERIFY(s);
        QCOMPARE(s->queryCurrentSolution(false), QString("sol0001"));
        QCOMPARE(d.connector()->deviceProperties().value("maxSolutions").toInt(), 8);
        // Created before the run, so a result pushed straight away is counted.
        QSignalSpy pushes(d.connector(), &VXDeviceConnector::messageReceived);
        bool ok = false;
        bool done = false;
        s->runCommand(1, "1", [&](const QString &, bool answer, QObject *) {
            ok = answer;
            done = true;
        }, this);
        // Waits for both, since the answer to the command and the pushed result are separate
        // messages and either may come first.
        QVERIFY(visiontest::waitUntil([&] { return done && !pushes.isEmpty(); }));
        QVERIFY(ok);
        QVERIFY(pushes.first().first().toByteArray().contains("RUNDAT"));
        // Saved solutions last as long as the connection.
        QVERIFY(s->saveSolution("sol0002", "<Solution VXVision=\"1.0\"/>"));
        QCOMPARE(s->getSolutionData("sol0002"), QString("<Solution VXVision=\"1.0\"/>"));
    }

signals:
    // Emitted only by the lambda in resourcesAndTemplateCache, to give its spy a signal to wait
    // for.
    void fetched(bool success);
};

VISION_TEST_MAIN(TestVisionServices)
#include "tst_visionservices.moc"
