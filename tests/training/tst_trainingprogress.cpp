// The start-training step end to end: TrainDetailDialog on the real tasks against the fake
// training server, from the confirmed start to the downloaded model, through the failures
// of each step and the stop sequence.

#include "trainingtest.h"

#include "../common/modalanswers.h"

#include "traindetaildialog.h"
#include "trainimagelist.h"
#include "vxi18nutil.h"
#include "vxscreenaudit.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocumentFragment>

using namespace trainingtest;

// Stands in for the desktop's file opener: once registered as the handler for file URLs, it
// collects each folder the dialog asks to open, so a test can count and compare them and no file
// manager appears. QDesktopServices calls the handler by name through the meta-object, which is
// why open has to be a slot taking one QUrl.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Most tests follow one order: script a FakeServer, send it commands for delays or refusals,
// prepare a project, then start the dialog and wait on its visible state. The image list, the
// loaded language, the recorded URLs and the model folder outlive a single test, so a test that
// depends on one of them sets or clears it first.
class TestTrainingProgress : public QObject
{
    Q_OBJECT

    UrlRecorder m_urls;
    // Folder the downloaded models must land in. It is set once in initTestCase and written into
    // each project's parameter file by prepareProject.
    QString m_models;

    // Builds the script the fake server plays: the states answer the status polls, the log entries
    // carry lines, progress and metrics. The task id is fixed at 31, which is where task_31.zip
    // and kill/31 in the checks come from. Without log entries the key is left out altogether.
    static QJsonObject run(const QJsonArray &states, const QJsonArray &log = QJsonArray())
    {
        QJsonObject o{{"task_id", 31}, {"states", states}};
        if (!log.isEmpty())
            o.insert("log", log);
        return o;
    }

    // Looks the text up in the language loaded at the time of the call, so expected texts must be
    // fetched while the dialog's language is still active.
    static QString tr_(const char *key) { return VXI18nUtil::translate(QString::fromLatin1(key)); }

    // The status label holds rich text, so the translation is escaped the same way before it is
    // searched for. A substring match is needed because the text sits inside a font tag and may be
    // followed by the server's own message.
    bool statusHas(TrainDetailDialog &dlg, const char *key)
    {
        return dlg.statusLabel()->text().contains(tr_(key).toHtmlEscaped());
    }

    // Gives the dialog a small classification project with two labelled images and a parameter
    // file that points at m_models. The image list is a singleton, so without the clear the images
    // of the previous test would stay in it.
    void prepareProject(const QString &name)
    {
        const QString dir = makeProject(name, QStringLiteral("IMAGE_CLASSIFICATION"));
        TrainImageList *list = TrainImageList::instance();
        list->clear();
        for (int i = 0; i < 2; ++i) {
            TrainImageInfo info;
            // The project folder has to end in a slash, because the relative image path is
            // appended without a separator.
            info.imageFilePathName = noisyImage(dir + QStringLiteral("img/%1.png").arg(i), 32, 32, i + 5);
            info.imageFilePath = dir + "img";
            info.imageFileName = QStringLiteral("%1.png").arg(i);
            info.imageLabel = QStringLiteral("cat");
            list->addImage(info);
        }
        // The parameter file chooses the model folder, which differs from the shown one.
        QFile f(TrainProjectInfo::instance()->paramFilePath());
        f.open(QIODevice::ReadOnly);
        QJsonObject params = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        params.insert("modelPath", m_models);
        // The parameters were read first, so only modelPath changes. Truncating matters because a
        // shorter document would otherwise leave the tail of the old one behind. The QFile
        // destructor flushes and closes the file on return, before any dialog is created.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(params).toJson());
    }

private slots:
    void initTestCase()
    {
        fastPolling();
        m_models = coretest::root().path() + "/archives";
        // This folder differs from m_models on purpose: a model found in the archives folder
        // proves that the parameter file was followed and not this setting.
        setTraining("trainResult", coretest::root().path() + "/shown-models");
        QDesktopServices::setUrlHandler("file", &m_urls, "open");
    }
    // The handler is registered for the whole process and points at a member of this object, so it
    // is removed before the object goes away.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void fullRunToCompletion()
    {
        // Two polls report training and the third the finish. Progress arrives as a fraction in
        // text form, so 0.51 means 51 percent, and the metric comes only with the last log entry.
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK IS TRAINING"}},
                               QJsonObject{{"status", "TRAIN TASK IS TRAINING"}},
                               QJsonObject{{"status", "TRAIN TASK FINISH"}}},
                              {QJsonObject{{"lines", QJsonArray{"epoch 1"}}, {"progress", "0.51"}},
                               QJsonObject{{"lines", QJsonArray{"epoch 2"}}, {"progress", "1"}, {"best_metrics", "0.93"}}}));
        prepareProject("full");
        TrainDetailDialog dlg;
        // Attached before the start, because the first signal, the one that disables the other
        // controls, belongs to the start itself. A whole run gives exactly two: false, then true.
        QSignalSpy enable(&dlg, &TrainDetailDialog::enableAllButton);
        QList<bool> stopEnabled;
        // The recorder is shared by all tests, so it is emptied here for the later count of one to
        // cover this run alone.
        m_urls.opened.clear();
        dlg.startConfirmed();
        QVERIFY(!dlg.stopTrainButton()->isEnabled());
        // Waiting for either outcome ends the wait early when the run fails, and the next check
        // then prints the status that explains why.
        QVERIFY(waitUntil([&]() { return statusHas(dlg, "#IDS_Training_All_Completed") || !dlg.isTraining(); }));
        QVERIFY2(statusHas(dlg, "#IDS_Training_All_Completed"), qPrintable(dlg.statusLabel()->text()));
        QCOMPARE(enable.size(), 2);
        QCOMPARE(enable.at(0).at(0).toBool(), false);
        QCOMPARE(enable.at(1).at(0).toBool(), true);
        QCOMPARE(dlg.uploadBar()->value(), 100);
        QCOMPARE(dlg.trainBar()->value(), 100);
        QCOMPARE(dlg.accuracyEdit()->text(), QStringLiteral("0.93"));
        QVERIFY(dlg.logView()->toPlainText().contains("epoch 2"));
        QVERIFY(dlg.statusLabel()->text().startsWith("<font color='#1e7b34'>"));
        QVERIFY(QFile::exists(m_models + "/task_31.zip"));
        // The metric is stored beside the model as the same text the server sent, with no rounding
        // or reformatting.
        QCOMPARE(coretest::readFile(m_models + "/task_31_accuracy.txt"), QByteArray("0.93"));
        QCOMPARE(m_urls.opened.size(), 1);
        QCOMPARE(m_urls.opened.first().toLocalFile(), QFileInfo(m_models).absoluteFilePath());
        QCOMPARE(dlg.stopTrainButton()->text(), tr_("#IDS_Training_Start"));
        QVERIFY(dlg.stopTrainButton()->isEnabled());
        // At 100 the bar is past the point where its text turns white. Resetting the view must
        // bring the black text back along with the empty bar.
        QCOMPARE(dlg.uploadBar()->palette().color(QPalette::HighlightedText), QColor(Qt::white));
        dlg.resetView();
        QCOMPARE(dlg.uploadBar()->palette().color(QPalette::HighlightedText), QColor(Qt::black));
    }

    // Calls the dialog's slots by name, without a server. The dialog lives in this thread, so each
    // call has finished when invokeMethod returns and the bar can be read at once. Progress from
    // the log stops at 99; the other tests see 100 only after the server has reported the finish.
    void progressOfAHundredShowsNinetyNine()
    {
        TrainDetailDialog dlg;
        QMetaObject::invokeMethod(&dlg, "logResultSlot", Q_ARG(QString, "x"), Q_ARG(QString, ""), Q_ARG(double, 100.0));
        QCOMPARE(dlg.trainBar()->value(), 99);
        // The colour changes between these two calls: 50 still has black text, 51 has white. The
        // argument type must be spelled as the slot declares it, or the call is not made.
        QMetaObject::invokeMethod(&dlg, "uploadProgress", Q_ARG(qlonglong, 50));
        QCOMPARE(dlg.uploadBar()->palette().color(QPalette::HighlightedText), QColor(Qt::black));
        QMetaObject::invokeMethod(&dlg, "uploadProgress", Q_ARG(qlonglong, 51));
        QCOMPARE(dlg.uploadBar()->palette().color(QPalette::HighlightedText), QColor(Qt::white));
    }

    void eachStepsFailureEndsTheRun_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("key");
        // Matched as it stands against the label's rich text, so a translated message has to be
        // escaped in its row. The key is translated and escaped in the test itself.
        QTest::addColumn<QString>("message");
        QTest::newRow("upload") << QByteArray("fail-part 0") << "#IDS_Training_File_Upload_Error" << "part 0 refused";
        QTest::newRow("merge") << QByteArray("refuse-merge") << "#IDS_Training_File_Upload_Error" << "merge refused";
        QTest::newRow("start") << QByteArray("status /python/process/train 500") << "#IDS_Training_Startup_Error" << "";
        // This row sends no command: the error comes from the scripted state, which the first
        // status poll returns.
        QTest::newRow("status") << QByteArray() << "#IDS_Training_Error" << "TRAIN TASK ERROR";
        // A reply that is no envelope says so after the colon, whatever its shape.
        const QString unreadable = tr_("#IDS_Training_Reply_Unreadable").toHtmlEscaped();
        // Makes one row for each broken reply shape, such as "start bare". The plus binds tighter
        // than the stream operator, so the command is complete before it goes into its column.
        for (const char *kind : {"text", "bare", "array", "truncated", "empty"})
            QTest::newRow(qPrintable(QStringLiteral("start %1").arg(QLatin1String(kind))))
                << QByteArray("malformed /python/process/train ") + kind << "#IDS_Training_Startup_Error" << unreadable;
        QTest::newRow("merge bare") << QByteArray("malformed /file/merge/dataset bare")
                                    << "#IDS_Training_File_Upload_Error" << unreadable;
    }
    // Whichever step fails, the outcome is the same: the run ends, the status is red with the
    // step's text and the server's message, the controls are released once, and no model is
    // requested.
    void eachStepsFailureEndsTheRun()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, key);
        QFETCH(QString, message);
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK ERROR"}}}));
        if (!command.isEmpty())
            server.command(command);
        prepareProject("fail");
        TrainDetailDialog dlg;
        QSignalSpy enable(&dlg, &TrainDetailDialog::enableAllButton);
        dlg.startConfirmed();
        QVERIFY(waitUntil([&]() { return !dlg.isTraining(); }));
        QVERIFY2(dlg.statusLabel()->text().contains(VXI18nUtil::translate(key).toHtmlEscaped()),
                 qPrintable(dlg.statusLabel()->text()));
        QVERIFY(dlg.statusLabel()->text().contains(message));
        QVERIFY(dlg.statusLabel()->text().startsWith("<font color='#b3261e'>"));
        QCOMPARE(enable.size(), 2);
        QVERIFY(server.arrivals("/file/download/result").isEmpty());
    }

    // The dialog tries to stop a run at most six times. With five refusals the sixth attempt
    // succeeds; with six it gives up and reports the failure.
    void stopSequence_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("key");
        QTest::newRow("five refusals then stopped") << 5 << "#IDS_Training_Terminating";
        QTest::newRow("six refusals") << 6 << "#IDS_Training_Stop_Failed";
    }
    void stopSequence()
    {
        QFETCH(int, failures);
        QFETCH(QString, key);
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK IS TRAINING"}}},
                              {QJsonObject{{"lines", QJsonArray{"e"}}, {"progress", "0.3"}}}));
        server.command("kill-fail " + QByteArray::number(failures));
        prepareProject("stop");
        TrainDetailDialog dlg;
        QSignalSpy enable(&dlg, &TrainDetailDialog::enableAllButton);
        dlg.startConfirmed();
        // A bar at 30 shows that the 0.3 log entry has arrived, so the click stops a run that is
        // really under way.
        QVERIFY(waitUntil([&]() { return dlg.stopTrainButton()->isEnabled() && dlg.trainBar()->value() == 30; }));
        dlg.stopTrainButton()->click();
        QVERIFY(waitUntil([&]() { return !dlg.isTraining(); }));
        QVERIFY2(dlg.statusLabel()->text().contains(VXI18nUtil::translate(key).toHtmlEscaped()),
                 qPrintable(dlg.statusLabel()->text()));
        int kills = 0;
        for (const QJsonObject &o : server.arrivals())
            kills += o.value("method").toString() == "DELETE" ? 1 : 0;
        // Both rows expect six requests: five refusals give min(6, 6) and six give min(7, 6). The
        // status text checked above is what tells the two outcomes apart.
        QCOMPARE(kills, qMin(failures + 1, 6));
        QCOMPARE(dlg.trainBar()->value(), 30); // stopped: the bar keeps its value
        QCOMPARE(enable.size(), 2);
        QVERIFY(server.arrivals("/file/download/result").isEmpty());
    }

    // A merge that takes longer than half a minute (a large dataset): the run waits, says
    // that it waits and how long, offers Cancel, and goes on when the answer comes.
    void slowMergeIsWaitedFor()
    {
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK FINISH"}}}));
        // The delay is in milliseconds, 31.5 seconds here. The last wait of 45 seconds is longer
        // than the whole delay, so it holds however early the waiting note appeared.
        server.command("delay /file/merge/dataset 31500");
        prepareProject("slow");
        TrainDetailDialog dlg;
        dlg.show();
        dlg.startConfirmed();
        // The translation has a placeholder for the time waited. Only the text before it is
        // compared, so the match does not depend on the seconds shown; the translation therefore
        // needs some text ahead of the placeholder.
        const QString note = tr_("#IDS_Training_Waiting_Server").section("%1", 0, 0).toHtmlEscaped();
        QVERIFY(waitUntil([&]() { return !server.arrivals("/file/merge/dataset").isEmpty(); }));
        QVERIFY(waitUntil([&]() { return dlg.statusLabel()->text().contains(note); }, 8000));
        QVERIFY(dlg.isWaiting());
        QVERIFY(dlg.stopTrainButton()->isEnabled());
        QCOMPARE(dlg.stopTrainButton()->text(), tr_("#IDS_Cancel"));
        QVERIFY(vxtest::shootScreen(&dlg, "trainingprogress_waiting"));
        QVERIFY2(waitUntil([&]() { return !dlg.isTraining(); }, 45000), qPrintable(dlg.statusLabel()->text()));
        QVERIFY2(statusHas(dlg, "#IDS_Training_All_Completed"), qPrintable(dlg.statusLabel()->text()));
        QVERIFY(!dlg.statusLabel()->text().contains(note));
        QVERIFY(server.lines().contains("LATE /file/merge/dataset 31500"));
    }

    // Cancel while the server works on a request. Before the start request nothing runs on
    // the server: the run ends at once. During it the server may be starting a run: it is
    // stopped as soon as the answer names its task, and nothing else is asked of it.
    void cancelWhileTheServerWorks_data()
    {
        QTest::addColumn<QString>("path");
        // True when the delayed request is the one that starts the training, so that cancelling it
        // leaves a task on the server to stop.
        QTest::addColumn<bool>("started");
        QTest::newRow("merge") << "/file/merge/dataset" << false;
        QTest::newRow("start") << "/python/process/train" << true;
    }
    void cancelWhileTheServerWorks()
    {
        QFETCH(QString, path);
        QFETCH(bool, started);
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK IS TRAINING"}}}));
        server.command("delay " + path.toUtf8() + " 1500");
        prepareProject("cancel");
        TrainDetailDialog dlg;
        dlg.show();
        QSignalSpy enable(&dlg, &TrainDetailDialog::enableAllButton);
        dlg.startConfirmed();
        // Waiting for the request to arrive places the cancel inside that request and not in an
        // earlier step.
        QVERIFY(waitUntil([&]() { return !server.arrivals(path).isEmpty(); }));
        QVERIFY(waitUntil([&]() { return dlg.stopTrainButton()->isEnabled(); }));
        QVERIFY(dlg.isWaiting());
        dlg.stopTrainButton()->click();
        // After a cancel during the start request the run is still open, because the task id
        // needed to stop it has not come yet. The button is disabled meanwhile, so a second click
        // cannot interfere.
        if (started) {
            QVERIFY(dlg.isTraining());
            QVERIFY(!dlg.stopTrainButton()->isEnabled());
            QVERIFY2(statusHas(dlg, "#IDS_Training_Cancel_After_Start"), qPrintable(dlg.statusLabel()->text()));
            QCoreApplication::processEvents();
            QVERIFY(vxtest::shootScreen(&dlg, "trainingprogress_cancel_after_start"));
        }
        QVERIFY(waitUntil([&]() { return !dlg.isTraining(); }, 10000));
        QVERIFY2(statusHas(dlg, started ? "#IDS_Training_Terminating" : "#IDS_Training_Cancelled"),
                 qPrintable(dlg.statusLabel()->text()));
        QCOMPARE(enable.size(), 2);
        QCOMPARE(dlg.stopTrainButton()->text(), tr_("#IDS_Training_Start"));
        QVERIFY(dlg.stopTrainButton()->isEnabled());
        // The server finishes with the delayed request in its own time, either answering late or
        // finding the connection closed. The requests are counted only afterwards, so that one
        // sent late would still be seen.
        QVERIFY(waitUntil([&]() {
            return server.lines().contains("LATE " + path + " 1500") || server.lines().contains("GONE " + path);
        }, 5000));
        // The run the server started is the one stopped; no poll, no download.
        QCOMPARE(server.arrivals("/python/process/kill/31").size(), started ? 1 : 0);
        QVERIFY(server.arrivals("/python/process/task/status").isEmpty());
        QVERIFY(server.arrivals("/file/download/result").isEmpty());
        if (!started)
            QVERIFY(server.arrivals("/python/process/train").isEmpty());
    }

    // A finished run is never called cancelled: Cancel while its model comes asks first,
    // keeps fetching when told so, and once stopped the model can be fetched again.
    void cancelWhileTheModelIsFetched()
    {
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK FINISH"}}},
                              {QJsonObject{{"lines", QJsonArray{"epoch 1"}}, {"progress", "1"}, {"best_metrics", "0.9"}}}));
        // A minute's delay keeps the download open while the question is asked and answered twice.
        server.command("delay /file/download/result 60000");
        prepareProject("fetch");
        // Earlier runs use the same task id and folder and may have left this file, which would
        // spoil the later check that no model was stored.
        QFile::remove(m_models + "/task_31.zip");
        TrainDetailDialog dlg;
        dlg.show();
        QVERIFY(!dlg.fetchModelButton()->isVisible());
        dlg.startConfirmed();
        QVERIFY(waitUntil([&]() { return !server.arrivals("/file/download/result").isEmpty(); }));
        QVERIFY(statusHas(dlg, "#IDS_Training_Getting_Result"));
        QString question;
        bool shot = false;
        // Kept fetching first, then stopped.
        for (const char *button : {"IDD_CANCEL", "IDD_OK"}) {
            // The answer is installed before the click, because the click does not return until
            // the modal question is closed. The labels are read and the picture taken first, since
            // pressing the button closes the dialog.
            ModalAnswers answers({[&](QWidget *d) {
                for (QLabel *l : d->findChildren<QLabel *>())
                    question += l->text();
                shot = shot || vxtest::shootScreen(d, "trainingprogress_stop_fetching_question");
                ModalAnswers::click(button)(d);
            }});
            dlg.stopTrainButton()->click();
            QCOMPARE(answers.seen.size(), 1);
            // The first pass declines to stop: the fetch must go on with its status unchanged. The
            // second pass confirms, and the checks after the loop look at the result.
            if (qstrcmp(button, "IDD_CANCEL") == 0) {
                QVERIFY(dlg.isTraining() && dlg.isWaiting());
                QVERIFY(statusHas(dlg, "#IDS_Training_Getting_Result"));
            }
        }
        QVERIFY(shot);
        QVERIFY2(question.contains(tr_("#IDS_Training_Stop_Fetching_Question")), qPrintable(question));
        QVERIFY(!dlg.isTraining());
        QVERIFY2(statusHas(dlg, "#IDS_Training_Model_Not_Fetched"), qPrintable(dlg.statusLabel()->text()));
        QVERIFY(!statusHas(dlg, "#IDS_Training_Cancelled"));
        QVERIFY(dlg.fetchModelButton()->isVisible());
        // Training itself had finished, so the bar stays full although the model is missing.
        QCOMPARE(dlg.trainBar()->value(), 100);
        QVERIFY(vxtest::shootScreen(&dlg, "trainingprogress_model_not_fetched"));
        QVERIFY(!QFile::exists(m_models + "/task_31.zip"));
        // Fetched again: the same task's model, and the button goes.
        server.command("delay /file/download/result 0");
        // A fresh spy counts only the second fetch, which disables and releases the controls just
        // as a full run does.
        QSignalSpy enable(&dlg, &TrainDetailDialog::enableAllButton);
        dlg.fetchModelButton()->click();
        QVERIFY(!dlg.fetchModelButton()->isVisible());
        QVERIFY(waitUntil([&]() { return !dlg.isTraining(); }));
        QVERIFY2(statusHas(dlg, "#IDS_Training_All_Completed"), qPrintable(dlg.statusLabel()->text()));
        QVERIFY(QFile::exists(m_models + "/task_31.zip"));
        // One request from the interrupted fetch and one from the repeat. The repeat must name the
        // same task, and as a query value the id is text.
        QCOMPARE(server.arrivals("/file/download/result").size(), 2);
        QCOMPARE(server.arrivals("/file/download/result").last().value("query").toObject().value("task_id").toString(),
                 QString("31"));
        QCOMPARE(enable.size(), 2);
        QVERIFY(!dlg.fetchModelButton()->isVisible());
    }

    // The longest failure texts are read whole at the window's size, in both languages: the
    // status wraps left of the buttons instead of running under them.
    void longStatusIsReadableWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("en unreadable") << "en" << QByteArray("malformed /python/process/train text");
        QTest::newRow("zh unreadable") << "zh_cn" << QByteArray("malformed /python/process/train text");
        QTest::newRow("en http") << "en" << QByteArray("status /python/process/train 503");
    }
    void longStatusIsReadableWhole()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, command);
        // Loaded before the dialog is built, so that its labels and the failure text use the row's
        // language.
        VXI18nUtil::instance()->loadLanguage(language);
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK FINISH"}}}));
        server.command(command);
        prepareProject("long");
        TrainDetailDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.startConfirmed();
        QVERIFY(waitUntil([&]() { return !dlg.isTraining(); }));
        QCoreApplication::processEvents();
        QLabel *label = dlg.statusLabel();
        // Strips the font tag and the escapes, so the length counts only characters the user sees.
        const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        // Put back ahead of the length and layout checks, because a failing QVERIFY leaves the
        // function at once and later tests would run in the other language.
        VXI18nUtil::instance()->loadLanguage("en");
        // Makes sure the text is long enough for the layout checks to mean something. The Chinese
        // limit is lower because the same message takes fewer characters.
        QVERIFY2(text.size() > (language == "en" ? 90 : 60), qPrintable(text));
        // Both rectangles are mapped into the dialog's coordinates to be comparable whatever their
        // parents. QRect::right() is the last column inside, so a label at 0 with width 100 ends
        // at 99 and may touch a button at 100 without overlapping it.
        const QRect button(dlg.stopTrainButton()->mapTo(&dlg, QPoint()), dlg.stopTrainButton()->size());
        const QRect shown(label->mapTo(&dlg, QPoint()), label->size());
        QVERIFY2(dlg.rect().contains(shown) && shown.right() < button.left(), qPrintable(text));
        // The wrapped text needs no more height than the label has.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(text));
        QVERIFY(vxtest::shootScreen(&dlg, "trainingprogress_long_status_" + QString(QTest::currentDataTag()).replace(' ', '_')));
    }

    // The run the window watches is named for the update's question while it runs, by its
    // task once the server gave one.
    void runNameWhileRunning()
    {
        FakeServer server(run({QJsonObject{{"status", "TRAIN TASK IS TRAINING"}}},
                              {QJsonObject{{"lines", QJsonArray{"e"}}, {"progress", "0.3"}}}));
        // Keeps the start request unanswered for a second, which leaves time to read the name used
        // before a task id is known.
        server.command("delay /python/process/train 1000");
        prepareProject("named");
        TrainDetailDialog dlg;
        QCOMPARE(dlg.runName(), QString());
        dlg.startConfirmed();
        QVERIFY(waitUntil([&]() { return !server.arrivals("/python/process/train").isEmpty(); }));
        QCOMPARE(dlg.runName(), tr_("#IDS_Training_Run_Name_Starting").arg("named"));
        QVERIFY(waitUntil([&]() { return dlg.trainBar()->value() == 30; }));
        // Each arg call fills the lowest placeholder left, so the project name goes in first and
        // the task id second.
        QCOMPARE(dlg.runName(), tr_("#IDS_Training_Run_Name").arg("named").arg(31));
        dlg.stopTrainButton()->click();
        QVERIFY(waitUntil([&]() { return !dlg.isTraining(); }));
        QCOMPARE(dlg.runName(), QString());
    }

    // While no run is active the stop button serves as the start button. The click goes through
    // the dialog's own checks, which startConfirmed is not used for here, and an empty model
    // folder must keep the run from starting.
    void emptyModelFolderBlocksTheStart()
    {
        TrainDetailDialog dlg;
        dlg.modelPathEdit()->clear();
        dlg.stopTrainButton()->click();
        QVERIFY(!dlg.isTraining());
    }
};

// Supplies the program's entry point for this test class. The moc file is included after it
// because both Q_OBJECT classes are defined in this source file, and their generated code needs
// the full definitions.
VX_CORE_TEST_MAIN(TestTrainingProgress)
#include "tst_trainingprogress.moc"
