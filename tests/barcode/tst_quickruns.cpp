// The quick page's read runs on the fake reader over loopback TCP: the start commands and
// their texts, results reaching the test pane and the performance chart, stop by a second
// click, the trigger count, monitor on and off, the stop asked by stopBusy, and the page
// destroyed while a run's job waits on the reader.

#include "quicktest.h"
#include "quickreadtests.h"
#include "quickselflearning.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdeviceimages.h"
#include "vxdevicequeue.h"

#include "testsettingsdlg.h"

#include <QCheckBox>
#include <QtTest>

using namespace qstest;

namespace {
// The commands of the read tests and of self-learning, in the order the reader saw them.
QStringList runCommands(const QStringList &sent)
{
    static const QStringList names{"TESLIB", "TESSEN", "TESSRN", "TESQST", "SCNITG",
                                   "ATLSTP", "ATLQPR", "ATLQLS", "ATLSOP", "ATLQLP"};
    QStringList out;
    for (const QString &c : sent) {
        if (names.contains(c))
            out << c;
    }
    return out;
}
} // namespace

class TstQuickRuns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }
    void cleanup() { MainFrame::clearToastCalls(); }

    void testLibraryParameter_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("current settings") << 255 << "0A0B";
        QTest::newRow("every library but the current") << -1 << "2A0B";
        QTest::newRow("no such library") << 40 << "0A0B";
    }
    void testLibraryParameter()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        QuickFixture f;
        QVERIFY(f.start());
        setting("test", "configLibIndex", index);
        setting("test", "timeOffset", 100);
        setting("test", "autoTrigger", 0);
        f.device.clearFrames();
        f.quick->readTests()->toggleTest();
        QVERIFY(!f.quick->isTestIdle());
        // Each cycle asks for one read and waits for its result.
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->testPane()->lines().size() >= 2; }));
        f.quick->readTests()->toggleTest(); // the stop request
        QVERIFY(f.waitTestIdle());
        QCOMPARE(f.seen("TESLIB"), QStringList{expected});
        QCOMPARE(f.sent().mid(f.sent().lastIndexOf("TESSEN")).first(), QString("TESSEN"));
        // Every read cycle counted one read; each decode made a row (a read that ended empty,
        // as the stop can make one, counts without a row in the extended pane).
        int reads = 0, good = 0, time = 0;
        f.quick->testPane()->counters(reads, good, time);
        QVERIFY(reads >= 2);
        QCOMPARE(f.quick->testPane()->lines().size(), good);
        QVERIFY(f.quick->testPane()->lines().size() <= reads);
        // A plain read comes as a barcode set: its row names the symbology, length and PPM.
        const QStringList row = f.quick->testPane()->lines().first().split('\t');
        QCOMPARE(row.mid(0, 4), (QStringList{"QR Code", "QUORBIX DEMO READER", "19", "6.00"}));
    }

    void extendedTestRun()
    {
        QuickFixture f;
        QVERIFY(f.start());
        setting("TestEx", "NumberOfTimes", 5);
        setting("TestEx", "MatchingLevel", "0");
        f.device.clearFrames();
        f.quick->readTests()->toggleTestEx();
        ToolButtonIconAndArrow *button = f.tool("Id_Tool_TestEx");
        QVERIFY(button);
        QCOMPARE(button->text(), tr_("#IDS_StopDebug"));
        // Other tools are off during the run; the property tabs stay usable.
        QVERIFY(!f.tool("Id_Tool_Monitor")->isEnabled());
        QVERIFY(f.waitTestIdle());
        QCOMPARE(f.seen("TESSRN"), QStringList{"1A0B5C"});
        // Start, read on, stop; the reader's counters are cleared after the run.
        const QStringList sent = f.sent();
        QVERIFY(sent.indexOf("TESSRN") >= 0);
        QCOMPARE(sent.mid(sent.indexOf("TESSRN")).count("TESSEN"), 2);
        QVERIFY(DeviceFixture::waitFor([&] { return f.sent().mid(f.sent().lastIndexOf("TESSEN")).contains("DBGCNC"); }));
        QCOMPARE(f.quick->testPane()->lines().size(), 5);
        // Each row as the reader's answer carries it: the picture's codes in turn, with their
        // symbology, length, PPM (in 1/16) and matching level.
        const QStringList first = f.quick->testPane()->lines().first().split('\t');
        QCOMPARE(first.mid(0, 5), (QStringList{"QR Code", "QUORBIX DEMO READER", "19", "6.00", "92.50"}));
        const QStringList second = f.quick->testPane()->lines().at(1).split('\t');
        QCOMPARE(second.mid(0, 5), (QStringList{"Code 128", "VX-1280-960", "11", "2.50", "88.00"}));
        QCOMPARE(f.perfCell(0), QString("5"));
        QCOMPARE(f.perfCell(1), QString("5"));
        QCOMPARE(button->text(), tr_("#IDS_StartDebug"));
        QVERIFY(button->isPlainMode());
        QVERIFY(f.tool("Id_Tool_Monitor")->isEnabled());
        QCOMPARE(f.device.connector()->resultMode(), 0);
    }

    void triggerTestEndsAfterCount()
    {
        QuickFixture f;
        QVERIFY(f.start());
        QVERIFY(f.tool("Id_Tool_Trigger"));
        QVERIFY(!f.tool("Id_Tool_Test")); // the extended test is offered instead
        setting("TestTrigger", "NumberOfTimes", 3000);
        f.device.fake().control("runs trigger-ms 100");
        f.device.fake().control("noread 2");
        f.device.clearFrames();
        // The arrow's form: the number of reads and, as the reader has CCFBML, the matching level.
        bool matchingShown = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<TestExSettingsDlg *>(w)) {
                    if (auto *box = dlg->findChild<QCheckBox *>("checkBox"))
                        matchingShown = box->isVisibleTo(dlg);
                    dlg->form()->spinNumberOfTimes->setValue(5);
                    dlg->okButton()->click();
                }
        });
        emit f.tool("Id_Tool_Trigger")->triggeredArrow();
        QVERIFY(matchingShown);
        QVERIFY(f.waitTestIdle());
        QCOMPARE(f.quick->triggerCount(), 5);
        QVERIFY2(f.sentCount("SCNITG") == 6, qPrintable(f.sent().join(' '))); // five triggers and the stop
        QVERIFY(DeviceFixture::waitFor([&] { return f.sent().mid(f.sent().lastIndexOf("SCNITG")).contains("DBGCNC"); }));
        // Five triggers, two without a code.
        QCOMPARE(f.perfCell(0), QString("5"));
        QCOMPARE(f.perfCell(1), QString("3"));
    }

    // A run's reads ask for their images; once the run has ended no image is polled any more,
    // the run's button is back to its start look and its end tells the reads and the rate.
    void runEndsAsItBegan_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("tool");
        QTest::newRow("test") << "test" << "Id_Tool_Test";
        QTest::newRow("extended test") << "testEx" << "Id_Tool_TestEx";
        QTest::newRow("trigger test") << "trigger" << "Id_Tool_Trigger";
    }
    void runEndsAsItBegan()
    {
        QFETCH(QString, run);
        QFETCH(QString, tool);
        QuickFixture f;
        QVERIFY(f.start());
        setting("test", "configLibIndex", 255);
        setting("test", "timeOffset", 100);
        setting("test", "autoTrigger", 0);
        setting("TestEx", "NumberOfTimes", 4);
        setting("TestTrigger", "NumberOfTimes", 4);
        const QMap<QString, std::function<void(QuickSettingsWidget *)>> start{
            {"test", [](QuickSettingsWidget *page) { page->readTests()->toggleTest(); }},
            {"testEx", [](QuickSettingsWidget *page) { page->readTests()->toggleTestEx(); }},
            {"trigger", [](QuickSettingsWidget *page) { page->readTests()->toggleTriggerTest(); }}};
        // The sample reader offers the extended test, whose button the plain test borrows here.
        ToolButtonIconAndArrow *button = f.tool(run == "trigger" ? "Id_Tool_Trigger" : "Id_Tool_TestEx");
        QVERIFY(button);
        if (run == "test")
            button->setObjectName(tool);
        start.value(run)(f.quick);
        QVERIFY(button->isChecked());
        // The pointer on the button while it runs; it leaves while the button is disabled by the
        // stop, and a disabled button hears no leave.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        QVERIFY(button->isHovered());
        if (run == "test") {
            QVERIFY(DeviceFixture::waitFor([&] { return f.quick->testPane()->lines().size() >= 4; }));
            f.quick->readTests()->toggleTest();
        }
        QVERIFY(f.waitTestIdle());
        const int interval = f.device.command()->images().imageParams().nInterval;
        QVERIFY(interval > 0);
        // Late results of the run may still come in; then nothing asks for images any more.
        QTest::qWait(200);
        f.device.clearFrames();
        QTest::qWait(3 * interval + 200);
        QStringList images;
        for (const QString &c : f.sent())
            if (c.startsWith("IMG"))
                images << c;
        QVERIFY2(images.isEmpty(), qPrintable(images.join(' ')));
        QVERIFY(!f.quick->isBusy());
        QVERIFY(button->isPlainMode());
        QVERIFY(!button->isChecked());
        QVERIFY(!button->isHovered()); // the pointer is not over it
        const QPair<int, int> summary = runSummaryToast(f.quick);
        QVERIFY2(summary.first >= 4, qPrintable(f.toasts().join('|')));
        QVERIFY(summary.second >= 3);
        // A result the reader still sends after the end is not added: the pane keeps the rows
        // and the reads its summary told.
        const int rows = f.quick->testPane()->lines().size();
        STRU_TEST_RESULT_INFO late;
        late.bResult = true;
        late.strData = "LATE";
        emit f.device.connector()->batTestResultReceived({late}, false);
        int reads = 0, good = 0, time = 0;
        f.quick->testPane()->counters(reads, good, time);
        QCOMPARE(reads, summary.first);
        QCOMPARE(good, summary.second);
        QCOMPARE(f.quick->testPane()->lines().size(), rows);
    }

    // A good read asks for its own image, once: between two reads 1.5 s apart, with images
    // polled every 100 ms while playing, the reader sees that one request and no polling.
    void readsAskForTheirImages()
    {
        setting("IMGGET", "interval", 100);
        QuickFixture f;
        const bool started = f.start();
        setting("IMGGET", "interval", 500);
        QVERIFY(started);
        QCOMPARE(f.device.command()->images().imageParams().nInterval, 100);
        f.device.fake().control("runs read-ms 1500");
        setting("TestEx", "NumberOfTimes", 2);
        f.quick->readTests()->toggleTestEx();
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->testPane()->lines().size() == 1; }));
        QVERIFY(DeviceFixture::waitFor([&] { return f.sent().contains("IMGGET"); }));
        f.device.clearFrames();
        QTest::qWait(900);
        // Only a read that came meanwhile (on a loaded machine the second may) asks for one.
        QVERIFY2(f.sent().count("IMGGET") <= f.quick->testPane()->lines().size() - 1, qPrintable(f.sent().join(' ')));
        f.quick->readTests()->toggleTestEx();
        QVERIFY(f.waitTestIdle());
    }

    void runSummaryText()
    {
        QCOMPARE(QuickReadTests::runSummary(8, 7), tr_("#IDS_TestRunSummary").arg(8).arg(7).arg("87.50"));
        QCOMPARE(QuickReadTests::runSummary(0, 0), tr_("#IDS_TestRunSummary").arg(0).arg(0).arg("0.00"));
        QVERIFY(!tr_("#IDS_TestRunSummary").startsWith('#'));
    }

    void secondClickStops()
    {
        QuickFixture f;
        QVERIFY(f.start());
        setting("TestEx", "NumberOfTimes", 1000);
        ToolButtonIconAndArrow *button = f.tool("Id_Tool_TestEx");
        f.quick->readTests()->toggleTestEx();
        QVERIFY2(DeviceFixture::waitFor([&] { return f.quick->testPane()->lines().size() >= 2; }),
                 qPrintable(f.sent().join(' ')));
        emit button->clickedButton(false);
        // The stop request: the running tool is disabled until the run has finished.
        QVERIFY(!button->isEnabled());
        QVERIFY(f.waitTestIdle());
        QVERIFY(button->isEnabled());
        QVERIFY(f.sent().lastIndexOf("TESSEN") > f.sent().lastIndexOf("TESQST"));
        QCOMPARE(f.device.connector()->resultMode(), 0);
        // A click after the completion starts a new run.
        setting("TestEx", "NumberOfTimes", 2);
        f.device.clearFrames();
        emit button->clickedButton(false);
        QVERIFY(!f.quick->isTestIdle());
        QVERIFY(f.waitTestIdle());
        QCOMPARE(f.seen("TESSRN").last(), QString("1A0B2C"));
    }

    void stopBusyEndsRun()
    {
        QuickFixture f;
        QVERIFY(f.start());
        setting("TestTrigger", "NumberOfTimes", 0);
        f.quick->readTests()->toggleTriggerTest();
        QVERIFY(f.quick->isBusy());
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->triggerCount() >= 1; }));
        QVERIFY(f.quick->stopBusy());
        QVERIFY(f.quick->isTestIdle());
        QVERIFY(f.sent().contains("SCNITG"));
    }

    // The page goes while its run's job waits on a late answer: the job, which shares only the
    // run state with the page, ends at once with the run's stop command, and its callback and
    // the updates it queued for the page are dropped.
    void pageDestroyedMidRun_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("slow");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("test") << "test" << "TESLIB" << QStringList{"TESLIB", "TESSEN"};
        QTest::newRow("extended test") << "testEx" << "TESSRN" << QStringList{"TESSRN", "TESSEN", "TESSEN"};
        QTest::newRow("trigger test") << "trigger" << "SCNITG" << QStringList{"SCNITG", "SCNITG"};
        QTest::newRow("self-learning") << "learning" << "ATLSTP" << QStringList{"ATLSTP", "ATLSOP"};
    }
    void pageDestroyedMidRun()
    {
        QFETCH(QString, run);
        QFETCH(QString, slow);
        QFETCH(QStringList, commands);
        QuickFixture f;
        QVERIFY(f.start());
        // Left alone, every run would go on far longer than the test waits.
        setting("test", "configLibIndex", 255);
        setting("test", "timeOffset", 100);
        setting("test", "autoTrigger", 0);
        setting("TestEx", "NumberOfTimes", 1000);
        setting("TestTrigger", "NumberOfTimes", 0);
        f.device.fake().control("runs learn-ms 60000");
        QVERIFY(f.device.script(slow, {"delay:500"}));
        f.device.clearFrames();
        const QMap<QString, std::function<void(QuickSettingsWidget *)>> start{
            {"test", [](QuickSettingsWidget *page) { page->readTests()->toggleTest(); }},
            {"testEx", [](QuickSettingsWidget *page) { page->readTests()->toggleTestEx(); }},
            {"trigger", [](QuickSettingsWidget *page) { page->readTests()->toggleTriggerTest(); }},
            {"learning", [](QuickSettingsWidget *page) { page->selfLearning()->toggle(); }}};
        start.value(run)(f.quick);
        QVERIFY(f.quick->isBusy());
        QVERIFY(DeviceFixture::waitFor([&] { return f.sent().contains(slow); }));
        QPointer<QuickSettingsWidget> page(f.quick);
        f.frame.reset();
        f.quick = nullptr;
        QVERIFY(page.isNull());
        // Jobs run one after another and their callbacks come back in order: once this one's
        // callback is in, the run's job has ended and its callback has run.
        auto drained = std::make_shared<bool>(false);
        f.device.command()->queue().processAsync([](VXDeviceCommandPtr) { return VXJobResult(); },
                                         [drained](VXDeviceCommandPtr, VXJobResult) { *drained = true; });
        QVERIFY(DeviceFixture::waitFor([&] { return *drained; }));
        QCOMPARE(runCommands(f.sent()), commands);
    }

    void monitor()
    {
        QuickFixture f;
        QVERIFY(f.start());
        ToolButtonIconAndArrow *button = f.tool("Id_Tool_Monitor");
        QVERIFY(button);
        QVERIFY(!f.tool("Id_Tool_Play"));
        emit button->clickedButton(true);
        QVERIFY(f.quick->isMonitoring());
        QCOMPARE(button->text(), QString("  ") + tr_("#IDS_StopMonitor"));
        QVERIFY(f.quick->imageView()->isMonitor());
        QCOMPARE(f.sentCount("SCNMTR"), 1);
        // The reader leaves monitor mode on its own: the poll notices.
        f.device.fake().control("monitor-off");
        QVERIFY(DeviceFixture::waitFor([&] { return !f.quick->isMonitoring(); }));
        QCOMPARE(button->text(), tr_("#IDS_StartMonitor"));
        QVERIFY(!button->isChecked());
        QVERIFY(DeviceFixture::waitFor([&] { return f.sentCount("SCNMTR") == 2; }));
        // A reader that refuses the poll is polled no more; the monitor stays on.
        QVERIFY(f.device.script("SCNMTG", {"nak", "nak", "nak"}));
        emit button->clickedButton(true);
        QVERIFY(f.quick->isMonitoring());
        QVERIFY(DeviceFixture::waitFor([&] { return !f.quick->isMonitorPolling(); }));
        QTest::qWait(250);
        QVERIFY(f.quick->isMonitoring());
        // A started run ends the monitor first.
        setting("TestEx", "NumberOfTimes", 2);
        f.quick->readTests()->toggleTestEx();
        QVERIFY(!f.quick->isMonitoring());
        QVERIFY(f.waitTestIdle());
    }
};

VX_BARCODE_TEST_MAIN(TstQuickRuns)
#include "tst_quickruns.moc"
