// The one-shot training tasks and the two pollers against the fake training server: the
// envelope rules, the task id, model lists, kill, the archive check, end states, log rows
// and the time-outs of a silent server.

#include "trainingtest.h"

#include "filedownload.h"
#include "getmodellist.h"
#include "gettasklog.h"
#include "gettaskstatus.h"
#include "killtrain.h"
#include "trainingreply.h"
#include "trainstart.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace trainingtest;

// Drives the training clients through their public calls and checks both the signals they emit and
// the requests a FakeServer recorded. The usual path is to build the server with a scenario
// object, set up the shared TrainProjectInfo singleton, attach a QSignalSpy, start the client and
// wait for its result. The spy has to exist before the call, since some results are emitted before
// the call returns. Project, task id and setTraining values outlive a single test, so a test sets
// the ones it depends on and puts shortened limits back.
class TestTrainingClient : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so the setting is already in place when the
    // pollers are created.
    void initTestCase() { fastPolling(); }

    // QtTest runs envelopeRules once per row. The rows pin the fallback: a status that is missing,
    // not a number or too large for an int reads as 0, and a missing message reads as an empty
    // string. A body that is not a JSON object yields both defaults instead of an error.
    void envelopeRules_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << QByteArray(R"({"status":200,"message":"m","data":{}})") << 200 << "m";
        QTest::newRow("no status") << QByteArray(R"({"message":"m"})") << 0 << "m";
        QTest::newRow("text status") << QByteArray(R"({"status":"200"})") << 0 << "";
        QTest::newRow("array") << QByteArray("[200]") << 0 << "";
        QTest::newRow("garbage") << QByteArray("\xff\x00{") << 0 << "";
        // 1e300 is a valid JSON number but has no int value, so it must give 0 and not a truncated
        // or overflowed status.
        QTest::newRow("huge status") << QByteArray(R"({"status":1e300})") << 0 << "";
    }
    void envelopeRules()
    {
        QFETCH(QByteArray, body);
        const TrainingReply r = TrainingReply::parse(body);
        QTEST(r.status, "status");
        QTEST(r.message, "message");
    }

    // Progress arrives as text holding a fraction and is turned into a percentage, so "0.5"
    // becomes 50.0. A missing row count reads as 0, which means a step without new rows does not
    // move the log position.
    void logStepReading()
    {
        TrainingLogStep s = TrainingLogStep::fromData(QJsonObject{{"progress", 0.5}, {"log_context_row", 3}});
        QCOMPARE(s.percent, 0.0); // a number is not the text the server sends
        QCOMPARE(s.rows, 3);
        s = TrainingLogStep::fromData(QJsonObject{{"progress", "0.5"}, {"best_metrics", "0.9"}});
        QCOMPARE(s.percent, 50.0);
        QCOMPARE(s.rows, 0);
        QCOMPARE(s.metrics, QStringLiteral("0.9"));
    }

    void trainStartSendsParamsAndKeepsTaskId()
    {
        FakeServer server(QJsonObject{{"task_id", 77}});
        QVERIFY(server.ready());
        makeProject(QStringLiteral("start"), QStringLiteral("OBJECT_DETECTION"));
        TrainProjectInfo *info = TrainProjectInfo::instance();

        // Not merged: the server's refusal message comes back.
        info->setDatasetMd5(QStringLiteral("0123"));
        TrainStart refused;
        QSignalSpy refusedSpy(&refused, &TrainStart::trainStartResult);
        // The parameter file still exists here, so the request really goes out and the failure
        // comes from the server's answer. That is why this case waits for the signal while the
        // next one does not.
        refused.doTrain();
        QVERIFY(refusedSpy.wait(5000));
        QCOMPARE(refusedSpy.at(0).at(0).toBool(), false);
        QCOMPARE(refusedSpy.at(0).at(1).toString(), QStringLiteral("dataset not merged"));
        const QJsonObject seen = server.arrivals("/python/process/train").value(0);
        // The request must carry no content type. The header is passed as the failure text so that
        // a mismatch shows what was sent.
        QVERIFY2(seen.value("content_type").toString().isEmpty(), qPrintable(seen.value("content_type").toString()));
        const QJsonObject body = seen.value("body").toObject();
        // The task name is derived from the project type: OBJECT_DETECTION is sent as "detect",
        // and the model list test below expects "classify" for IMAGE_CLASSIFICATION.
        QCOMPARE(body.value("task").toString(), QStringLiteral("detect"));
        QCOMPARE(body.value("epochs").toInt(), 300);
        QCOMPARE(body.value("device").toString(), QStringLiteral("VXS-FR100"));
        QCOMPARE(body.value("file_md5").toString(), QStringLiteral("0123"));

        // No parameter file: failure with an empty message, nothing sent.
        QFile::remove(info->paramFilePath());
        TrainStart noParams;
        QSignalSpy noSpy(&noParams, &TrainStart::trainStartResult);
        noParams.doTrain();
        // Checked without waiting, so doTrain must emit this failure before it returns. Making
        // that signal asynchronous would break this line.
        QCOMPARE(noSpy.size(), 1);
        QCOMPARE(noSpy.at(0).at(1).toString(), QString());
        // The one arrival is the refused request from the first half; a second would mean the
        // start went out without parameters.
        QCOMPARE(server.arrivals("/python/process/train").size(), 1);
    }

    // The start trains the model the Parameters dialog shows: the file's while the server
    // lists it, else the first listed (a new project's file holds 0, which this server does
    // not list); with no model listed it does not start.
    void trainStartTakesAListedModel_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("inFile"); // -1: the new project's file as written
        QTest::addColumn<int>("sent");   // -1: no start request
        const QJsonObject three{{"model_count", 3}}; // ids 2, 5, 8
        // The file's 0 is not among 2, 5 and 8, so the first listed id, 2, is sent. In the third
        // row 9 is not listed either and again falls back to 2, while 5 is kept as it is.
        QTest::newRow("new project") << three << -1 << 2;
        QTest::newRow("chosen and listed") << three << 5 << 5;
        QTest::newRow("chosen, no longer listed") << three << 9 << 2;
        QTest::newRow("none listed") << QJsonObject{{"models", QJsonObject{{"model_list", QJsonArray()}}}} << -1 << -1;
    }
    void trainStartTakesAListedModel()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, inFile);
        QFETCH(int, sent);
        FakeServer server(scenario);
        makeProject(QStringLiteral("model"), QStringLiteral("IMAGE_CLASSIFICATION"));
        TrainProjectInfo *info = TrainProjectInfo::instance();
        // Only trainModel is replaced; the other parameters written by makeProject are read and
        // put back. The file is closed between the two opens because an open QFile cannot be
        // opened again, and leaving the block destroys f, which flushes the new content before
        // doTrain needs it.
        if (inFile >= 0) {
            QFile f(info->paramFilePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QJsonObject params = QJsonDocument::fromJson(f.readAll()).object();
            f.close();
            params.insert("trainModel", inFile);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QJsonDocument(params).toJson());
        }
        TrainStart start;
        QSignalSpy spy(&start, &TrainStart::trainStartResult);
        start.doTrain();
        QVERIFY(spy.wait(5000));
        const QList<QJsonObject> trains = server.arrivals("/python/process/train");
        // With an empty list the result signal still arrives, carrying the translated text, so a
        // caller is never left waiting for a start that was not sent.
        if (sent < 0) {
            QVERIFY(trains.isEmpty());
            QCOMPARE(spy.at(0).at(0).toBool(), false);
            QCOMPARE(spy.at(0).at(1).toString(), VXI18nUtil::translate("#IDS_Training_No_Model_Listed"));
            return;
        }
        QCOMPARE(trains.size(), 1);
        // A missing or non-numeric model_id reads as -1, which no row reaching this line expects,
        // so it fails the comparison.
        QCOMPARE(trains.first().value("body").toObject().value("model_id").toInt(-1), sent);
    }

    void modelListKindsAndKill()
    {
        FakeServer objects(QJsonObject{{"models", QJsonObject{{"m", 1}}}, {"kill_fail", 1}});
        makeProject(QStringLiteral("models"), QStringLiteral("IMAGE_CLASSIFICATION"));
        GetModelList list;
        QSignalSpy spy(&list, &GetModelList::getModelListResult);
        list.doTrain();
        QVERIFY(spy.wait(5000));
        // When the models value is an object, the result text is that object as compact JSON, with
        // no spaces or line breaks.
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("{\"m\":1}"));
        QCOMPARE(objects.arrivals("/python/process/task/model_list").value(0).value("query").toObject()
                     .value("task").toString(), QStringLiteral("classify"));

        TrainProjectInfo::instance()->setTaskId(5);
        // The order matters: kill_fail is 1, so the first kill is refused and the second accepted.
        // A new KillTrain is used for each try, and the task id stays 5 throughout.
        for (bool expected : {false, true}) {
            KillTrain kill;
            QSignalSpy k(&kill, &KillTrain::finished);
            kill.doKill();
            QVERIFY(k.wait(5000));
            QCOMPARE(k.at(0).at(0).toBool(), expected);
        }
        QCOMPARE(objects.arrivals().last().value("path").toString(), QStringLiteral("/python/process/kill/5"));
        QCOMPARE(objects.arrivals().last().value("method").toString(), QStringLiteral("DELETE"));

        // With an array in place of the object the call still succeeds, but the text is "model
        // list" and not the JSON.
        FakeServer arrays(QJsonObject{{"models", QJsonArray{1, 2}}});
        GetModelList list2;
        QSignalSpy spy2(&list2, &GetModelList::getModelListResult);
        list2.doTrain();
        QVERIFY(spy2.wait(5000));
        QVERIFY(spy2.at(0).at(0).toBool());
        QCOMPARE(spy2.at(0).at(1).toString(), QStringLiteral("model list"));
    }

    void downloadNeedsAnArchive()
    {
        const QString models = coretest::root().path() + "/models-dl";
        TrainProjectInfo::instance()->setModelPath(models);
        // The task id names the saved file, so 9 gives task_9.zip inside the model path.
        TrainProjectInfo::instance()->setTaskId(9);
        {
            FakeServer server;
            FileDownload dl;
            QSignalSpy spy(&dl, &FileDownload::downloadFinished);
            dl.doDownload();
            QVERIFY(spy.wait(5000));
            QVERIFY(spy.at(0).at(0).toBool());
            // PK followed by bytes 3 and 4 is the signature that opens a zip file with entries, so
            // this checks the saved content and not just that a file exists.
            QVERIFY(coretest::readFile(models + "/task_9.zip").startsWith("PK\x03\x04"));
        }
        FakeServer error(QJsonObject{{"download", "error"}});
        // Removes the good archive left by the first half. Without this, the last check could not
        // tell an old file from one that the failed download left behind.
        QFile::remove(models + "/task_9.zip");
        FileDownload dl;
        QSignalSpy spy(&dl, &FileDownload::downloadFinished);
        dl.doDownload();
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("not a model archive"));
        QVERIFY(!QFile::exists(models + "/task_9.zip"));
    }

    void statusEndStates_data()
    {
        QTest::addColumn<QJsonArray>("states");
        QTest::addColumn<bool>("succ");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("requests");
        QTest::newRow("finish") << QJsonArray{QJsonObject{{"status", "TRAIN TASK FINISH"}}} << true
                                << "TRAIN TASK FINISH" << 1;
        // MODEL QUANTIFICATION is an intermediate state, so polling goes on and the error in the
        // second reply ends it, giving two requests.
        QTest::newRow("unzip error") << QJsonArray{QJsonObject{{"status", "MODEL QUANTIFICATION"}},
                                                   QJsonObject{{"status", "UNZIP DATASET ERROR"}}}
                                     << false << "UNZIP DATASET ERROR" << 2;
        // A finish state that carries its own message does not count as the end. The poller asks
        // again and takes its result from the second reply.
        QTest::newRow("inner message keeps polling")
            << QJsonArray{QJsonObject{{"status", "TRAIN TASK FINISH"}, {"message", "busy"}},
                          QJsonObject{{"status", "TRAIN TASK ERROR"}}}
            << false << "TRAIN TASK ERROR" << 2;
    }
    void statusEndStates()
    {
        QFETCH(QJsonArray, states);
        FakeServer server(QJsonObject{{"states", states}});
        GetTaskStatus status;
        QSignalSpy spy(&status, &GetTaskStatus::statusResult);
        status.getStatus();
        QVERIFY(spy.wait(5000));
        QTEST(spy.at(0).at(0).toBool(), "succ");
        QTEST(spy.at(0).at(1).toString(), "last");
        QTEST(int(server.arrivals("/python/process/task/status").size()), "requests");
    }

    void statusGivesUpOnA404AndASilentServer()
    {
        // Both limits are cut so that giving up fits into the five-second waits. Three time-outs
        // of 200 ms take about 0.6 s plus the polling pauses, whereas a single 30000 ms time-out
        // would outlast the wait.
        setTraining("statusFailLimit", 3);
        setTraining("requestTimeoutMs", 200);
        FakeServer server;
        server.command("status /python/process/task/status 404");
        GetTaskStatus status;
        QSignalSpy spy(&status, &GetTaskStatus::statusResult);
        status.getStatus();
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        // Exactly three requests: a 404 counts as a failed poll, and the third one reaches the
        // limit and ends polling with a failure.
        QCOMPARE(server.arrivals("/python/process/task/status").size(), 3);

        server.command("hang /python/process/task/status");
        GetTaskStatus silent;
        QSignalSpy spy2(&silent, &GetTaskStatus::statusResult);
        silent.getStatus();
        QVERIFY(spy2.wait(5000));
        QCOMPARE(spy2.at(0).at(0).toBool(), false);
        // Put back for the tests that run after this one, as the settings are shared.
        setTraining("statusFailLimit", 60);
        setTraining("requestTimeoutMs", 30000);

        // Stopped before any state came: failure with no state text.
        GetTaskStatus stopped;
        QSignalSpy spy3(&stopped, &GetTaskStatus::statusResult);
        stopped.getStatus();
        // stop() has to emit the result itself, before returning: the next line checks the spy
        // without running the event loop.
        stopped.stop();
        QCOMPARE(spy3.size(), 1);
        QCOMPARE(spy3.at(0).at(1).toString(), QString());
    }

    void logRowsAddUpUntilStopped()
    {
        FakeServer server(QJsonObject{{"log", QJsonArray{
            QJsonObject{{"lines", QJsonArray{"e1", "e2"}}, {"progress", "0.25"}},
            QJsonObject{{"lines", QJsonArray{}}, {"progress", "0.25"}},
            QJsonObject{{"lines", QJsonArray{"e3"}}, {"progress", "0.5"}, {"best_metrics", "0.8"}}}}});
        GetTaskLog log;
        QSignalSpy results(&log, &GetTaskLog::logResult);
        QSignalSpy finished(&log, &GetTaskLog::finished);
        log.getLog();
        // Three replies carry the scripted steps, but the fourth is awaited too, because only its
        // request shows that the row from the third reply was added.
        QVERIFY(waitUntil([&]() { return results.size() >= 4; }));
        log.stop(true);
        QVERIFY(waitUntil([&]() { return finished.size() == 1; }));
        QCOMPARE(results.at(0).at(0).toString(), QStringLiteral("e1\ne2\n"));
        QCOMPARE(results.at(1).at(0).toString(), QString());
        QCOMPARE(results.at(2).at(0).toString(), QStringLiteral("e3\n"));
        QCOMPARE(results.at(2).at(1).toString(), QStringLiteral("0.8"));
        QCOMPARE(results.at(2).at(2).toDouble(), 50.0);
        const QList<QJsonObject> seen = server.arrivals("/python/process/task/log");
        QStringList rows;
        for (int i = 0; i < 4; ++i)
            rows << seen.at(i).value("query").toObject().value("log_row").toString();
        // log_row is the number of rows received so far: 0 at the start, 2 after e1 and e2, still
        // 2 after the empty reply, and 3 after e3. A wrong sum would repeat or skip log lines.
        QCOMPARE(rows, (QStringList{"0", "2", "2", "3"}));
        // The flag given to stop(true) is what trainSucc() reports once the poller has finished.
        QVERIFY(log.trainSucc());
    }
};

VX_CORE_TEST_MAIN(TestTrainingClient)
#include "tst_trainingclient.moc"
