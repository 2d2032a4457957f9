// Every way out of the studio while the training window watches a run (the title bar's close
// button, the window closed by the desktop or a shut-down signal, the language restart,
// Restart and update) meets one question that names the run. Keeping the studio open keeps
// the run watched; going ahead ends the studio and leaves the run to the training server (no
// stop request goes out, the project is stored). Without a run nothing is asked.
#include "../common/mainwindowtest.h"
#include "../common/modalanswers.h"
#include "../tools/dialogs/updatepeer.h"
#include "../training/trainingtest.h"
#include "checkupdatedlg.h"
#include "mainframe.h"
#include "mainframetitle.h"
#include "traindetaildialog.h"
#include "trainimagelist.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"
#include "vxtrainingentry.h"
#include "vxtrainingindexdlg.h"
#include "vxtrainingmaindlg.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <memory>

namespace trainingquit {
enum class Way { CloseButton, WindowClose, Language, Update };
using Phase = TrainDetailDialog::RunPhase;

QString trText(const char *key) { return VXI18nUtil::translate(QString::fromLatin1(key)); }

QString shownText(QWidget *box)
{
    auto *m = qobject_cast<WMessageBox *>(box);
    return m ? QTextDocumentFragment::fromHtml(m->messageLabel()->text()).toPlainText() : QString();
}

QString buttonText(QWidget *box, const char *name)
{
    auto *b = box->findChild<QAbstractButton *>(QLatin1String(name));
    return b ? b->text() : QString();
}
} // namespace trainingquit

using trainingquit::Phase;
using trainingquit::Way;
Q_DECLARE_METATYPE(trainingquit::Way)
Q_DECLARE_METATYPE(trainingquit::Phase)

class TstTrainingQuit : public QObject
{
    Q_OBJECT

    // A labelled image in a fresh project, loaded as the start dialog loads one.
    static QString prepareProject(const QString &name)
    {
        const QString dir = trainingtest::makeProject(name, QStringLiteral("IMAGE_CLASSIFICATION"));
        TrainImageList::instance()->clear();
        TrainImageInfo img;
        img.imageFilePathName = trainingtest::noisyImage(dir + QStringLiteral("img/a.png"), 16, 16, 3);
        img.imageFilePath = dir + QStringLiteral("img");
        img.imageFileName = QStringLiteral("a.png");
        img.imageLabel = QStringLiteral("cat");
        TrainImageList::instance()->addImage(img);
        return dir;
    }

    static int kills(const trainingtest::FakeServer &server)
    {
        int n = 0;
        for (const QJsonObject &o : server.arrivals())
            n += o.value(QStringLiteral("method")).toString() == QLatin1String("DELETE") ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase() { trainingtest::fastPolling(); }
    // A failed row leaves no training window to the next.
    void cleanup()
    {
        if (VXTrainingMainDlg *open = VXTrainingEntry::mainDialog()) {
            open->closeForQuit();
            delete open;
        }
        VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
    }

    void everyWayOut_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("goAhead");
        const struct {
            const char *name;
            Way way;
        } ways[] = {
            {"close button", Way::CloseButton},
            {"window closed", Way::WindowClose},
            {"language", Way::Language},
            {"update", Way::Update},
        };
        for (const auto &w : ways) {
            const QString name = QLatin1String(w.name);
            QTest::newRow(qPrintable(name + ", run, keep open")) << w.way << Phase::OnServer << false;
            QTest::newRow(qPrintable(name + ", run, go ahead")) << w.way << Phase::OnServer << true;
            QTest::newRow(qPrintable(name + ", no run")) << w.way << Phase::None << true;
        }
        // The question says what becomes of a run that the server has not named yet, and of
        // a finished one whose model is on its way.
        QTest::newRow("close button, starting, keep open") << Way::CloseButton << Phase::Starting << false;
        QTest::newRow("close button, starting, go ahead") << Way::CloseButton << Phase::Starting << true;
        QTest::newRow("close button, fetching, keep open") << Way::CloseButton << Phase::FetchingModel << false;
        QTest::newRow("close button, fetching, go ahead") << Way::CloseButton << Phase::FetchingModel << true;
    }

    void everyWayOut()
    {
        QFETCH(Way, way);
        QFETCH(Phase, phase);
        QFETCH(bool, goAhead);
        const bool running = phase != Phase::None;
        const char *state = phase == Phase::FetchingModel ? "TRAIN TASK FINISH" : "TRAIN TASK IS TRAINING";
        trainingtest::FakeServer server(QJsonObject{{"task_id", 77},
                                      {"states", QJsonArray{QJsonObject{{"status", state}}}},
                                      {"log", QJsonArray{QJsonObject{{"lines", QJsonArray{"epoch 1"}}, {"progress", "0.2"}}}}});
        QVERIFY(server.ready());
        // The step of the run the question meets is held there.
        const char *heldAt = phase == Phase::Starting        ? "/python/process/train"
                             : phase == Phase::FetchingModel ? "/file/download/result"
                                                             : "/python/process/task/status";
        if (phase == Phase::Starting || phase == Phase::FetchingModel)
            server.command(QByteArray("hang ") + heldAt);
        const QString dir = prepareProject(QStringLiteral("cats"));
        QFile::remove(dir + "imagelist");

        // What Restart and update needs: a package ready and an updater program, here a
        // stand-in that notes its start.
        std::unique_ptr<UpdatePeer> peer;
        QTemporaryDir notes;
        const QString started = notes.filePath("updater-started");
        const QString updaterPath = VXConfig::appDir() + QStringLiteral("/update/Update");
        if (way == Way::Update) {
            peer = std::make_unique<UpdatePeer>();
            QVERIFY(peer->start({{"reply", QJsonObject{}}}));
            VXSettings::instance()->setValue("server", peer->host, "update");
            QVERIFY(QDir().mkpath(QFileInfo(updaterPath).path()));
            QFile updater(updaterPath);
            QVERIFY(updater.open(QIODevice::WriteOnly));
            updater.write("#!/bin/sh\necho \"$@\" > '" + QFile::encodeName(started) + "'\n");
            updater.close();
            updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        VXTrainingEntry::setIndexRunner([](VXTrainingIndexDlg &) { return int(VXTrainingIndexDlg::ProjectOpened); });
        VXTrainingEntry::openForProduct("VXS-FR100");
        VXTrainingEntry::setIndexRunner({});
        QPointer<VXTrainingMainDlg> dlg = VXTrainingEntry::mainDialog();
        QVERIFY(dlg);
        QString run;
        if (running) {
            dlg->findChild<QPushButton *>("startTrainingBtn")->click();
            dlg->trainingStep()->startConfirmed();
            QVERIFY(trainingtest::waitUntil([&] { return !server.arrivals(heldAt).isEmpty(); }, 20000));
            QCOMPARE(dlg->trainingStep()->runPhase(), phase);
            run = VXTrainingEntry::runningTraining();
            QCOMPARE(run, phase == Phase::Starting ? trainingquit::trText("#IDS_Training_Run_Name_Starting").arg("cats")
                                                   : trainingquit::trText("#IDS_Training_Run_Name").arg("cats").arg(77));
        }

        // The answers, in the order the way's dialogs come up; the training question is
        // recorded and answered, the others are let through.
        QStringList questions;
        QString goButton, keepButton;
        const auto training = [&](QWidget *d) {
            questions << trainingquit::shownText(d);
            goButton = trainingquit::buttonText(d, "IDD_OK");
            keepButton = trainingquit::buttonText(d, "IDD_CANCEL");
            if (way == Way::CloseButton && !goAhead)
                QVERIFY(vxtest::shootScreen(d, phase == Phase::Starting        ? "training_quit_question_starting"
                                               : phase == Phase::FetchingModel ? "training_quit_question_fetching"
                                                                               : "training_quit_question"));
            ModalAnswers::click(goAhead ? "IDD_OK" : "IDD_CANCEL")(d);
        };
        QList<ModalAnswers::Answer> answers;
        if (way == Way::Language)
            answers << ModalAnswers::first(); // the language's own question
        if (way == Way::Update)
            answers << [](QWidget *d) {
                // The update dialog checks and downloads first; its hand-over is pressed once offered.
                auto *poll = new QTimer(d);
                QObject::connect(poll, &QTimer::timeout, d, [d, poll] {
                    auto *update = qobject_cast<CheckUpdateDlg *>(d);
                    if (update && update->handOverButton()->isVisible()) {
                        poll->stop();
                        update->handOverButton()->click();
                    }
                });
                poll->start(20);
            };
        if (running)
            answers << training;
        ModalAnswers modal(answers);

        const auto goOut = [&] {
            switch (way) {
            case Way::CloseButton:
                frame.findChild<QAbstractButton *>("btnMenu_Close")->click();
                break;
            case Way::WindowClose:
                frame.close();
                break;
            case Way::Language:
                frame.title()->moreMenu()->findChild<QMenu *>("Language")->findChild<QAction *>("zh_cn")->trigger();
                break;
            case Way::Update:
                frame.title()->moreMenu()->findChild<QAction *>("Updater")->trigger();
                break;
            }
        };
        if (goAhead) {
            // Inside the studio's event loop, which ends when the studio does (and then
            // says so to aboutToQuit); a way that does not end it fails the watchdog.
            QTimer::singleShot(0, &frame, goOut);
            QTimer watchdog;
            bool stuck = false;
            watchdog.setSingleShot(true);
            connect(&watchdog, &QTimer::timeout, [&] {
                stuck = true;
                QCoreApplication::quit();
            });
            watchdog.start(60000);
            qApp->exec();
            watchdog.stop();
            QVERIFY(!stuck);
        } else {
            goOut();
        }
        QFile::remove(updaterPath);
        VXSettings::instance()->setValue("server", QString(), "update");

        if (goAhead) {
            // Ended as the question said: the window and its run's watch are gone, the
            // project stored, and the run left to the server, never stopped.
            QVERIFY(!dlg);
            QCOMPARE(TrainImageList::readList(dir + "imagelist").size(), 1);
            QCOMPARE(kills(server), 0);
            if (way == Way::Language) {
                QVERIFY(MainFrame::restartRequested());
                QCOMPARE(VXSettings::instance()->language(), QString("zh_cn"));
                VXSettings::instance()->applyLanguage("en");
            }
            if (way == Way::Update)
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 10000);
        }
        if (!running) {
            QVERIFY2(questions.isEmpty(), qPrintable(questions.join('\n')));
            return;
        }
        QCOMPARE(questions.size(), 1);
        const char *act = way == Way::Language ? "#IDS_Training_End_By_Language"
                          : way == Way::Update ? "#IDS_Training_End_By_Update"
                                               : "#IDS_Training_End_By_Quit";
        const char *question = phase == Phase::Starting        ? "#IDS_Training_End_Question_Starting"
                               : phase == Phase::FetchingModel ? "#IDS_Training_End_Question_Fetching"
                                                               : "#IDS_Training_End_Question";
        QCOMPARE(questions.first(), trainingquit::trText(question).arg(run, trainingquit::trText(act)));
        QCOMPARE(goButton, trainingquit::trText(way == Way::Language ? "#IDS_Training_Restart_Anyway"
                                  : way == Way::Update ? "#IDS_RebootToUpgrade"
                                                       : "#IDS_Training_Quit_Anyway"));
        QCOMPARE(keepButton, trainingquit::trText("#IDS_Training_Keep_Studio_Open"));
        if (goAhead)
            return;
        // Kept open: nothing of the way happened, and the run is still watched.
        QVERIFY(dlg && dlg->isVisible());
        QVERIFY(frame.isVisible());
        QCOMPARE(VXSettings::instance()->language(), QString("en"));
        QVERIFY(!QFileInfo::exists(started));
        QCOMPARE(dlg->trainingStep()->runPhase(), phase);
        QCOMPARE(kills(server), 0);
        if (phase != Phase::OnServer)
            return; // the held step ends with the server
        const int polls = server.arrivals("/python/process/task/status").size();
        QVERIFY(trainingtest::waitUntil([&] { return server.arrivals("/python/process/task/status").size() > polls; }, 20000));
        QCOMPARE(kills(server), 0);
        // The run is then stopped from its own window, which closes as usual.
        dlg->trainingStep()->stopTrainButton()->click();
        QVERIFY(trainingtest::waitUntil([&] { return !dlg->trainingStep()->isTraining(); }, 20000));
        QCOMPARE(kills(server), 1);
        dlg->closeButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dlg);
    }

    // The question in the studio's other language, in each phase of the run and for each way.
    void questionInChinese_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("shot");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("goButton");
        using End = VXTrainingEntry::StudioEnd;
        QTest::newRow("quit, on the server")
            << int(End::Quit) << Phase::OnServer << "training_quit_question_zh"
            << "有训练正在进行：“猫”，任务 77。现在退出，这次训练将留给训练服务器：它会在服务器上继续进行，但本软件不再跟踪它，之后也无法获取其模型。"
            << "退出";
        QTest::newRow("quit, starting")
            << int(End::Quit) << Phase::Starting << "training_quit_question_starting_zh"
            << "有训练正在进行：“猫”，正在启动。现在退出，将放弃这次启动；服务器若已开始训练，它会在服务器上继续进行，但本软件无法跟踪它，之后也无法获取其模型。"
            << "退出";
        QTest::newRow("language, fetching")
            << int(End::LanguageRestart) << Phase::FetchingModel << "training_quit_question_fetching_zh"
            << "训练已完成：“猫”，任务 77。现在重启以切换语言，将停止获取其模型，之后本软件也无法再获取它。"
            << "重启";
        QTest::newRow("update, on the server")
            << int(End::UpdateRestart) << Phase::OnServer << QString()
            << "有训练正在进行：“猫”，任务 77。现在重启以更新，这次训练将留给训练服务器：它会在服务器上继续进行，但本软件不再跟踪它，之后也无法获取其模型。"
            << "重启并更新";
    }
    void questionInChinese()
    {
        QFETCH(int, how);
        QFETCH(Phase, phase);
        QFETCH(QString, shot);
        QFETCH(QString, expected);
        QFETCH(QString, goButton);
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("zh_cn")));
        QString shown, go, keep;
        ModalAnswers modal({[&](QWidget *d) {
            shown = trainingquit::shownText(d);
            go = trainingquit::buttonText(d, "IDD_OK");
            keep = trainingquit::buttonText(d, "IDD_CANCEL");
            if (!shot.isEmpty())
                QVERIFY(vxtest::shootScreen(d, shot));
            ModalAnswers::second()(d);
        }});
        const QString run = phase == Phase::Starting ? trainingquit::trText("#IDS_Training_Run_Name_Starting").arg("猫")
                                                     : trainingquit::trText("#IDS_Training_Run_Name").arg("猫").arg(77);
        QVERIFY(!VXTrainingEntry::mayEndStudio(VXTrainingEntry::StudioEnd(how), run, phase, nullptr));
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
        QCOMPARE(shown, expected);
        QCOMPARE(go, goButton);
        QCOMPARE(keep, QString("保持打开"));
    }
};

MW_TEST_MAIN(TstTrainingQuit)
#include "tst_trainingquit.moc"
