// The run view as a user reaches it: the main window, the fake camera over loopback TCP
// (its own reading of every payload), the home page's device row and the vision edit mode;
// run, the throttled stream of 50 Hz results with 1280x960 BMPs, stop, run once, a stop the
// camera refuses, and the result display choice.
#include "../common/modalanswers.h"
#include "deviceeditclient.h"
#include "mainwindowcamera.h"
#include "vxvisionresource.h"
#include "vxvisionsolution.h"
#include "wmessagebox.h"
#include "devicefixture.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "pushbuttonex.h"
#include "resultdisplaydlg.h"
#include "resultdisplaytree.h"
#include "resultstatewidgetex.h"
#include "../common/solutiontest.h"
#include "solutioneditframe.h"
#include "addwfdlg.h"
#include "renamewfdlg.h"
#include "workflowlistitem.h"
#include "workflowlistwidget.h"
#include "workflowmanage.h"
#include "visioneditframe.h"
#include "visionframeservices.h"
#include "visiongraphicsitem.h"
#include "visionmarkkit.h"
#include "visionimagesettingdlg.h"
#include "visionimageview.h"
#include "visionimageviewprivate.h"
#include "visionimagewall.h"
#include "wallimageentry.h"
#include "visionresultoutput.h"
#include "../common/visiontest.h"
#include "vxdeviceconfigs.h"
#include "vxnotifier.h"
#include "vxvisionsettings.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

QStringList g_perf;
QtMessageHandler g_previous = nullptr;
QLoggingCategory::CategoryFilter g_filter = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("[PERF][RUNDAT]")))
        g_perf << message;
    else if (g_previous && type != QtDebugMsg)
        g_previous(type, context, message);
}

// When the result began to be shown: the line's time is taken once it is shown, "total" later.
double perfTime(const QString &line)
{
    const QRegularExpressionMatch m = QRegularExpression("time=(\\S+ \\S+) total=([0-9.]+)ms").match(line);
    return double(QDateTime::fromString(m.captured(1), "yyyy-MM-dd hh:mm:ss.zzz").toMSecsSinceEpoch())
        - m.captured(2).toDouble();
}

int perfTotal(const QString &line)
{
    return QRegularExpression("totalCount=(\\d+)").match(line).captured(1).toInt();
}

} // namespace

class TestRunViewE2e : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    DeviceFixture m_camera;
    std::unique_ptr<MainFrame> m_main;
    VisionEditFrame *m_frame = nullptr;
    QString m_bmp;

    QStringList sent() { return sentCommands(m_camera); }
    QJsonObject state()
    {
        return QJsonDocument::fromJson(m_camera.fake().query("camera-state", "CAMERA").toUtf8()).object();
    }
    PushButtonEx *button(const char *name) { return m_frame->findChild<PushButtonEx *>(name); }
    // Run once, until its picture is shown.
    bool runOnce()
    {
        QSignalSpy shown(m_frame->imageView()->viewPrivate(), &VisionImageViewPrivate::imageShown);
        QTest::mouseClick(button("btnRunOnce"), Qt::LeftButton);
        const bool ok = shown.wait(5000);
        QTest::qWait(50);
        return ok;
    }
    // The image widget's pixels in a band (fractions of its size) that pass the test.
    int countPixels(const QRectF &band, const std::function<bool(const QColor &)> &pass)
    {
        const QImage grab = m_frame->getImageWidget()->grab().toImage();
        const int x0 = int(band.left() * grab.width()), x1 = int(band.right() * grab.width());
        const int y0 = int(band.top() * grab.height()), y1 = int(band.bottom() * grab.height());
        int n = 0;
        for (int y = y0; y < y1 && y < grab.height(); ++y)
            for (int x = x0; x < x1 && x < grab.width(); ++x)
                n += pass(grab.pixelColor(x, y));
        return n;
    }

private slots:
    void initTestCase()
    {
        qputenv("VX_RECORD_TOASTS", "1");
        VXSettings::instance()->setValue("EnablePerfLog", 1, "VISION");
        // One picture the camera sends, as a BMP of the camera's size.
        QImage img(1280, 960, QImage::Format_RGB888);
        img.fill(QColor(30, 60, 90));
        for (int y = 300; y < 600; ++y)
            for (int x = 500; x < 900; ++x)
                img.setPixelColor(x, y, QColor(220, 220, 40));
        m_bmp = m_dir.filePath("frame.bmp");
        QVERIFY(img.save(m_bmp, "BMP"));
        const QString f = visiontest::sampleFolder();
        QVERIFY(m_camera.connectCamera({"--solutions", f + "/solutions", "--login", f + "/camera.json",
                                        "--frame-image", m_bmp, "--result", f + "/results/result1.json",
                                        "--push-hz", "50"}));
        m_frame = visiontest::openCameraInMainWindow(m_camera, m_main);
        QVERIFY(m_frame);
        QCOMPARE(m_frame->solutionEditor()->frameServices(), m_frame->services());
    }

    void cleanupTestCase()
    {
        m_main.reset();
        m_camera.stop();
        VXSettings::instance()->remove("VISION", "EnablePerfLog");
    }

    void loginReadsTheSolutionInUse()
    {
        const QStringList commands = sent();
        for (const char *c : {"USRLGI", "SOLLST", "SOLDAT"})
            QVERIFY2(commands.contains(c), qPrintable(commands.join(',')));
        // "curUsed" came with the list: no SOLCUR.
        QVERIFY(!commands.contains("SOLCUR"));
        auto *combo = m_frame->findChild<QComboBox *>("cbxTriggerId");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0) + combo->itemText(1), QString("12"));
        QVERIFY(m_frame->findChild<QWidget *>("widgetCtrl")->isEnabled());
        QCOMPARE(m_frame->solutionEditor()->solutionName(), QString("Demo inspection"));
    }

    void runStreamsThrottledResults()
    {
        QTemporaryDir dump;
        QVERIFY(m_camera.fake().control("dump " + dump.path().toUtf8()));
        g_perf.clear();
        g_filter = QLoggingCategory::installFilter([](QLoggingCategory *c) {
            if (g_filter)
                g_filter(c);
            if (qstrcmp(c->categoryName(), "vx.vision") == 0)
                c->setEnabled(QtDebugMsg, true);
        });
        g_previous = qInstallMessageHandler(capture);
        QTest::mouseClick(button("btnRun"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnStop")->isVisible(); }, 5000));
        QTest::qWait(1000);
        QTest::mouseClick(button("btnStop"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnRun")->isVisible(); }, 5000));
        QVERIFY(DeviceFixture::waitFor([&] { return m_frame->queuedResults() == 0; }, 3000));
        QTest::qWait(100);
        qInstallMessageHandler(g_previous);
        QLoggingCategory::installFilter(g_filter);
        QVERIFY(m_camera.fake().control("dump -"));

        const QStringList files = QDir(dump.path()).entryList({"*RUNSTX.bin"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(coretest::readFile(dump.filePath(files.first())), QByteArray("{\"triggerId\":\"1\"}"));
        QVERIFY(sent().contains("RUNSTP"));
        // About 12 shown in the second, then the queued ones; never faster than 80 ms, and
        // the count never goes back.
        QVERIFY2(g_perf.size() >= 8 && g_perf.size() <= 26, qPrintable(QString::number(g_perf.size())));
        for (int i = 1; i < g_perf.size(); ++i) {
            // A line is stamped after its result was shown, which takes a few milliseconds more
            // or less each time on a loaded machine: up to 10 ms off the 80 ms, while results
            // shown unthrottled would come the camera's 20 ms apart.
            const double gap = perfTime(g_perf.at(i)) - perfTime(g_perf.at(i - 1));
            QVERIFY2(gap >= 70.0, qPrintable(QString::number(gap) + " " + g_perf.at(i)));
            QVERIFY(perfTotal(g_perf.at(i)) >= perfTotal(g_perf.at(i - 1)));
            QVERIFY(g_perf.at(i).contains("hasOutputImg=1"));
        }
        // After the drain the counters are those of the last push.
        const QJsonObject last = state().value("lastPush").toObject();
        QCOMPARE(perfTotal(g_perf.last()), last.value("TotalOK").toInt() + last.value("TotalNG").toInt());
        QVERIFY(m_frame->resultStatics()->totalLabel()->text().contains(QString::number(perfTotal(g_perf.last()))));
        // Fifty a second against twelve shown: the note says so, and goes with the counters.
        QVERIFY(!m_frame->resultStatics()->noteLabel()->isHidden());
        emit m_frame->resultStatics()->reset();
        QVERIFY(DeviceFixture::waitFor([&] { return m_frame->resultStatics()->noteLabel()->isHidden(); }, 10000));
        QVERIFY(m_frame->resultStatics()->noteLabel()->text().isEmpty());
    }

    void runOnceShowsImageMarksAndText()
    {
        VisionImageWall *wall = m_frame->imageView()->imageWall();
        wall->clearRecentImages();
        m_camera.clearFrames();
        VisionImageViewPrivate *view = m_frame->imageView()->viewPrivate();
        QSignalSpy shown(view, &VisionImageViewPrivate::imageShown);
        QTest::mouseClick(button("btnRunOnce"), Qt::LeftButton);
        QVERIFY(shown.wait(5000));
        QVERIFY(sent().contains("RUNONE"));
        // The picture as the camera sent it.
        const QImage shownImage = m_frame->getImageWidget()->item()->image();
        QCOMPARE(shownImage.size(), QSize(1280, 960));
        QCOMPARE(shownImage.pixelColor(700, 450), QColor(220, 220, 40));
        QCOMPARE(shownImage.pixelColor(100, 100), QColor(30, 60, 90));
        // Marks of the result (circle, rectangle, ...) and the verdict under "9999".
        const VXMarkInfoMap marks = VisionImageViewPrivate::marksFor(
            coretest::readFile(visiontest::sampleFolder() + "/results/result1.json"), {{"CurStat", "1"}});
        QVERIFY(marks.contains("wfA1b2C3n3") && marks.contains("wfA1b2C3n4") && marks.contains("9999"));
        QCOMPARE(wall->entryCount(), 1);
        // The result text ends the pane.
        QVERIFY(DeviceFixture::waitFor([&] {
            return m_frame->resultOutput()->textView()->document()->lastBlock().text().contains("CountMsg");
        }, 2000));
    }

    // Display settings with the border off: the next result has no frame.
    void borderOffReachesTheNextResult()
    {
        VisionImageViewPrivate *view = m_frame->imageView()->viewPrivate();
        // Verdict-coloured pixels along the picture's bottom edge: the OK/NG frame.
        const auto framePixels = [&] {
            return countPixels(QRectF(0, 0.97, 1, 0.03), [](const QColor &c) {
                return c.green() - std::max(c.red(), c.blue()) > 60 || c.red() - std::max(c.green(), c.blue()) > 60;
            });
        };
        VXVisionSettings::instance()->setShowOKNGBorder(true);
        QVERIFY(runOnce());
        QVERIFY(framePixels() > 100);
        view->settingsDialog = [](QWidget *) {
            VXVisionSettings::instance()->setShowOKNGBorder(false);
            return true;
        };
        view->findChild<QAbstractButton *>("btnImageSettings")->click();
        view->settingsDialog = nullptr;
        QVERIFY(runOnce());
        QCOMPARE(framePixels(), 0);
        VXVisionSettings::instance()->setShowOKNGBorder(true);
    }

    // A node unticked in the result display: its marks are gone from the next result, the
    // other node's and the verdict stay.
    void resultDisplayChoosesMarks()
    {
        // Pure green in the middle of the picture (the verdict's badge and frame left out):
        // the circle of the blob meter's position.
        const auto circlePixels = [&] {
            return countPixels(QRectF(0.3, 0.2, 0.3, 0.5),
                               [](const QColor &c) { return c.green() > 200 && c.red() < 80 && c.blue() < 80; });
        };
        QVERIFY(runOnce());
        QVERIFY(circlePixels() > 50);

        ResultDisplayDlg dlg;
        dlg.setSolution(m_frame->connector(), m_frame->solutionEditor()->workflows(), {});
        QVERIFY(dlg.tree()->topLevelItemCount() >= 1);
        QTreeWidgetItem *flow = dlg.tree()->topLevelItem(0);
        flow->setCheckState(1, Qt::Checked);
        QTreeWidgetItem *blobMeter = nullptr;
        for (int i = 0; i < flow->childCount(); ++i)
            if (flow->child(i)->data(0, Qt::UserRole).toString() == "wfA1b2C3n4")
                blobMeter = flow->child(i);
        QVERIFY(blobMeter);
        blobMeter->setCheckState(1, Qt::Unchecked);
        QVERIFY(dlg.onOk());
        QVERIFY(dlg.selectedIds().contains("wfA1b2C3n3"));
        QVERIFY(!dlg.selectedIds().contains("wfA1b2C3n4"));
        // As the solution editor hands it on: the verdict is kept.
        solutiontest::whenModal([](QWidget *w) {
            if (auto *d = qobject_cast<ResultDisplayDlg *>(w)) {
                QTreeWidgetItem *f = d->tree()->topLevelItem(0);
                f->setCheckState(1, Qt::Checked);
                for (int i = 0; i < f->childCount(); ++i)
                    if (f->child(i)->data(0, Qt::UserRole).toString() == "wfA1b2C3n4")
                        f->child(i)->setCheckState(1, Qt::Unchecked);
                d->okButton()->click();
            }
        }, m_frame);
        QMetaObject::invokeMethod(m_frame->solutionEditor(), "OnResultDisplayBtnClicked");
        const QStringList visible = m_frame->getImageWidget()->visibleMarkIds();
        QVERIFY2(visible.contains("wfA1b2C3n3") && visible.contains("9999") && !visible.contains("wfA1b2C3n4"),
                 qPrintable(visible.join(',')));
        QVERIFY(runOnce());
        QCOMPARE(circlePixels(), 0);
        VisionMarkKit *kit = m_frame->getImageWidget()->item()->markKit();
        QVERIFY(kit->marks().contains("wfA1b2C3n3") && kit->marks().contains("9999"));
        m_frame->getImageWidget()->setVisibleMarkIds({});
        QVERIFY(runOnce());
        QVERIFY(circlePixels() > 50);
    }

    void getImageAsksWithTheRequest()
    {
        QTemporaryDir dump;
        QVERIFY(m_camera.fake().control("dump " + dump.path().toUtf8()));
        bool ok = false;
        QByteArray answer;
        bool done = false;
        m_frame->getImageAsync(false, [&](bool success, QByteArray bytes) {
            ok = success;
            answer = bytes;
            done = true;
        }, this);
        QVERIFY(DeviceFixture::waitFor([&] { return done; }, 5000));
        QVERIFY(m_camera.fake().control("dump -"));
        QVERIFY(ok);
        QVERIFY(VXUIHelper::parseNamedFields(answer).contains("imgData"));
        const QStringList files = QDir(dump.path()).entryList({"*RUNQTR.bin"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QByteArray request = coretest::readFile(dump.filePath(files.first()));
        QCOMPARE(request, QByteArray("{\"cameraSettings\":{},\"imgType\":\"bmp\"}"));
        QCOMPARE(request.size(), 37);
    }

    void refusedStopTriesThreeTimes()
    {
        QTest::mouseClick(button("btnRun"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnStop")->isVisible(); }, 5000));
        QVERIFY(m_camera.script("RUNSTP", {"nak", "nak", "nak"}));
        m_camera.clearFrames();
        VXNotifier::clearToastCalls();
        QTest::mouseClick(button("btnStop"), Qt::LeftButton);
        // Three round trips, each answered behind a 3.6 MB result of the 50 Hz stream: about
        // 1.2 s in an optimised build, 2.3 s on two busy processors; a sanitizer build takes
        // three times that.
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnStop")->isEnabled(); }, 15000));
        QTest::qWait(100);
        QCOMPARE(sent().count("RUNSTP"), 3);
        int failed = 0;
        for (const VXNotifier::ToastCall &t : VXNotifier::toastCalls())
            failed += t.text == VXI18nUtil::translate("#IDS_ExecuteCmd_Failed") ? 1 : 0;
        QCOMPARE(failed, 1);
        // Still running; a stop that goes through ends it.
        QVERIFY(button("btnStop")->isVisible());
        QTest::mouseClick(button("btnStop"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return button("btnRun")->isVisible(); }, 5000));
    }

    // A template reference: shown from the cache without asking, fetched when not cached.
    void templateReferenceImage()
    {
        QPointer<VXVisionResource> r = m_frame->connector()->visionResource();
        QVERIFY(r);
        bool ok = false;
        const VisionResGroup group = r->newGroup("BMINGR", "Refs", &ok);
        QVERIFY(ok);
        const VisionResInfo info = r->uploadTemplate("zqBenchMarkMap", group.uuid, "ref",
                                                     coretest::readFile(m_bmp), &ok);
        QVERIFY(ok);
        QString reference;
        QVERIFY(VisionResInfo::toJson(info, group.uuid, reference));
        VisionImageWall *wall = m_frame->imageView()->imageWall();
        m_frame->setImageWallLimit(true);
        QVERIFY(wall->referenceShown());
        // Not cached: one full-size fetch on the task thread, then the wall shows it. A pick
        // asks twice at once (the value and the node's refresh): still one fetch.
        m_camera.clearFrames();
        m_frame->setTemplateImage(reference);
        m_frame->setTemplateImage(reference);
        QVERIFY(DeviceFixture::waitFor([&] { return !wall->referenceEntry()->data.isEmpty(); }, 5000));
        QTest::qWait(300);
        QCOMPARE(sent().count("BMIGOR"), 1);
        QCOMPARE(wall->referenceEntry()->width, 1280);
        // Cached now: no request.
        m_frame->clearImageWall();
        QVERIFY(wall->referenceEntry()->data.isEmpty());
        m_camera.clearFrames();
        m_frame->setTemplateImage(reference);
        QVERIFY(!wall->referenceEntry()->data.isEmpty());
        QVERIFY(!sent().contains("BMIGOR"));
        // No reference: the slot empties.
        m_frame->setTemplateImage(QVariant());
        QVERIFY(wall->referenceEntry()->data.isEmpty());
        m_frame->clearImageWall();
    }

    // Home from the camera's page, then the offline demo camera's row the same way.
    // The solution edited in the main window's run view: a new workflow and a rename, saved;
    // what the camera stored is the document the editor showed, and the run view's
    // trigger box now offers the new trigger.
    void editedSolutionReachesTheCamera()
    {
        SolutionEditFrame *editor = m_frame->solutionEditor();
        auto *page = qobject_cast<WorkflowManage *>(editor->page(0));
        QVERIFY(page && editor->isLoaded() && !editor->hasUnsavedChanges());
        WorkflowListWidget *list = page->list();
        QCOMPARE(list->count(), 2);
        solutiontest::whenModal([](QWidget *w) {
            auto *add = qobject_cast<AddWFDlg *>(w);
            QVERIFY(add);
            QCOMPARE(add->triggerEdit()->text(), QString("3"));
            QTest::keyClicks(add->nameEdit(), "Sort");
            add->okButton()->click();
        }, m_main.get());
        QTest::mouseClick(page->findChild<QPushButton *>("btnAdd"), Qt::LeftButton);
        solutiontest::whenModal([](QWidget *w) {
            auto *rename = qobject_cast<RenameWFDlg *>(w);
            QVERIFY(rename);
            rename->nameEdit()->clear();
            QTest::keyClicks(rename->nameEdit(), "Codes <2>");
            rename->okButton()->click();
        }, m_main.get());
        list->items().at(1)->button("btnRename")->click();
        QVERIFY(editor->hasUnsavedChanges());
        // Running waits for the save.
        QVERIFY(!button("btnRun")->isEnabled());

        QTemporaryDir dump;
        QVERIFY(m_camera.fake().control("dump " + dump.path().toUtf8()));
        m_camera.clearFrames();
        QTest::mouseClick(editor->findChild<QPushButton *>("btnSave"), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return !editor->hasUnsavedChanges(); }, 5000));
        QVERIFY(m_camera.fake().control("dump -"));
        QVERIFY(sent().contains("SOLSAV"));
        const QStringList files = QDir(dump.path()).entryList({"*-SOLSAV.bin"}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 1);
        const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(coretest::readFile(dump.filePath(files.first())));
        QCOMPARE(QString::fromUtf8(fields.value("solId")), QString("sol0001"));
        const QString savedFile = m_dir.filePath("saved.zq");
        coretest::writeFile(savedFile, fields.value("solData"));
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start("python3", {VX_SOURCE_DIR "/tests/vision/check_solution.py", savedFile,
                                "{\"workflows\":[{\"DisplayName\":\"Inspect label\",\"TriggerId\":\"1\",\"NeedFullResult\":\"1\",\"bare\":false},"
                                "{\"DisplayName\":\"Codes <2>\",\"TriggerId\":\"2\",\"NeedFullResult\":\"1\",\"bare\":false},"
                                "{\"DisplayName\":\"Sort\",\"TriggerId\":\"3\",\"NeedFullResult\":\"1\",\"bare\":true}],\"outputs\":{\"SolutionOutputs\":\"1\"}}"});
        QVERIFY(check.waitForFinished(20000));
        QVERIFY2(check.exitCode() == 0, check.readAll().constData());
        // The camera hands back what it stored.
        QCOMPARE(m_frame->connector()->visionSolution()->getSolutionData("sol0001").toUtf8(), fields.value("solData"));
        auto *combo = m_frame->findChild<QComboBox *>("cbxTriggerId");
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QString("3"));
        QVERIFY(button("btnRun")->isEnabled());
    }

    void offlineDemoCameraFromTheHomePage()
    {
        m_frame->findChild<QAbstractButton *>("Id_Btn_MainPage")->click();
        QVERIFY(DeviceFixture::waitFor([&] { return m_main->getCurPanelId() == MainFramePanel_Home; }, 5000));
        VXModelInfo model;
        QVERIFY(VXDeviceConfigs::instance()->findDevice("VXS-VC200", model));
        QVERIFY(model.vision);
        VXDeviceInfoMap info{{"offLine_xml", model.xml}, {"offLine", "1"}, {"Product Name", model.name},
                             {"ZQI SUPPORT", "1"}};
        QCOMPARE(MainPageClient::buttonVisibility(info, false).vision, true);
        MainPageClient *home = m_main->homePage();
        home->OnDeviceClicked("offLine_VXS-VC200", info);
        home->OnDeviceDClicked("offLine_VXS-VC200", info);
        QVERIFY(DeviceFixture::waitFor([&] { return m_main->getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000));
        auto *panel = qobject_cast<DeviceEditClient *>(m_main->pages()->currentWidget());
        auto *frame = panel ? qobject_cast<VisionEditFrame *>(panel->currentFrame()) : nullptr;
        QVERIFY(frame && frame->connector() && frame->connector()->isOffLine());
        QSignalSpy shown(frame->imageView()->viewPrivate(), &VisionImageViewPrivate::imageShown);
        QTest::mouseClick(frame->findChild<PushButtonEx *>("btnRunOnce"), Qt::LeftButton);
        QVERIFY(shown.wait(5000));
        QCOMPARE(frame->getImageWidget()->item()->image().size(), QSize(1280, 960));
    }

    // A camera without a solution in use: the message offers the solution manager, and the
    // run controls stay off. Last: its fixture logs every device out when it stops.
    void noSolutionInUse()
    {
        DeviceFixture empty;
        QVERIFY(empty.startCamera(DeviceFixture::Tcp));
        ModalAnswers answers({ModalAnswers::second()});
        VisionEditFrame frame;
        QVERIFY(frame.init(empty.deviceId(), QVariant()));
        QCOMPARE(answers.seen, QStringList{"WMessageBox"});
        QVERIFY(!frame.findChild<QWidget *>("widgetCtrl")->isEnabled());
        QVERIFY(!frame.solutionEditor()->isEnabled());
    }
};

VISION_TEST_MAIN(TestRunViewE2e)
#include "tst_runview_e2e.moc"
