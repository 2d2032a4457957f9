// The quick page as a user reaches it through the main window: the home page opens the fake
// reader in quick-settings mode; a library chosen in the chooser is edited in place, an
// extended test set to five reads runs on it, the library page renames a library, and the way
// home saves both the edit and the name on the reader.
#include "../common/barcodepagetest.h"
#include "../common/barcodetest.h"
#include "../common/configlibtest.h"
#include "devicefixture.h"
#include "../common/modalanswers.h"
#include "quicktest.h"
#include "../common/studiopath.h"
#include "../common/tablefixture.h"
#include "vxdeviceimages.h"
#include "vxeditjournal.h"
#include "vxscreenaudit.h"

#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "comboboxex.h"
#include "configlib.h"
#include "spinboxex.h"
#include "configlibdialogs.h"
#include "configlibsettingswidget.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "quicksettingswidget.h"
#include "bcodeimageview.h"
#include "bcodetoolswidget.h"
#include "lazyplaintextedit.h"
#include "resultoutputnetwidget.h"
#include "resultoutputtableviewmodel.h"
#include "sendcmddlg.h"
#include "testsettingsdlg.h"
#include "toolbuttoniconandarrow.h"
#include "vxdevicecommand.h"
#include "vxi18nutil.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

using namespace qstest;

class TstQuickEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }
    void plainTestOnReaderWithoutExtendedTest();
    void libraryTestRenameAndSave();
    void triggeredResultsReachPaneAndConsole();
};

// A reader without the extended test, opened from the home page: its tool column offers the
// plain Test under that name; a click on the button starts it, the next one stops it, and the
// button says which. The rows show what the reader's barcode sets carry, the end tells the
// read rate, and no image is polled after it.
void TstQuickEndToEnd::plainTestOnReaderWithoutExtendedTest()
{
    QuickSettingsWidget::setRunTimings(shortTimings());
    setting("test", "configLibIndex", 255);
    setting("test", "timeOffset", 100);
    setting("test", "autoTrigger", 0);
    TableFixture tables;
    const QString table = tables.write({}, {"TESSRN"});
    QVERIFY(!table.isEmpty());
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp, table));
    device.fake().control("runs read-ms 20");
    const VXDeviceInfoMap info = studiopath::releaseFake(device);
    QVERIFY(!info.isEmpty());

    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openReleased(main, device, info, DeviceEditMode_QuickSettings);
    QVERIFY(frame);
    QuickSettingsWidget *quick = frame->quickPage();
    QVERIFY(!quick->toolButton("Id_Tool_TestEx"));
    ToolButtonIconAndArrow *test = quick->toolButton("Id_Tool_Test");
    QVERIFY(test);
    QCOMPARE(test->text(), QString("Test"));

    // A click on the button, away from its arrow, starts the run.
    device.clearFrames();
    const QPoint face(test->width() / 3, test->height() / 2);
    QTest::mouseClick(test, Qt::LeftButton, Qt::NoModifier, face);
    QVERIFY(!quick->isTestIdle());
    QCOMPARE(test->text(), tr_("#IDS_StopTest"));
    QCOMPARE(test->text(), QString("Stop test"));
    QVERIFY(test->isChecked());
    QVERIFY(DeviceFixture::waitFor([&] { return quick->testPane()->lines().size() >= 3; }, 10000));
    QVERIFY(!quick->isTestIdle()); // it goes on until it is stopped
    QVERIFY(sentCommands(device).contains("TESLIB"));
    const QStringList row = quick->testPane()->lines().first().split('\t');
    QCOMPARE(row.mid(0, 4), (QStringList{"QR Code", "QUORBIX DEMO READER", "19", "6.00"}));

    // The next click stops it.
    QTest::mouseClick(test, Qt::LeftButton, Qt::NoModifier, face);
    QVERIFY(DeviceFixture::waitFor([&] { return quick->isTestIdle() && !quick->isBusy(); }, 10000));
    QTRY_COMPARE(test->text(), QString("Test"));
    QVERIFY(!test->isChecked());
    QVERIFY(test->isPlainMode());
    QVERIFY(test->isEnabled());
    const QStringList sent = sentCommands(device);
    QCOMPARE(sent.count("TESLIB"), 1);
    // The end tells the reads, good reads and read rate.
    const QPair<int, int> summary = runSummaryToast(quick);
    QVERIFY(summary.first >= 3 && summary.second >= 3);
    bool shown = false;
    for (ToastLabel *t : quick->findChildren<ToastLabel *>())
        shown = shown || t->text().startsWith(QString("Reads: %1, good reads: %2, read rate: ").arg(summary.first).arg(summary.second));
    QVERIFY(shown);
    // No image polling goes on after the run.
    QTest::qWait(300);
    device.clearFrames();
    QTest::qWait(3 * frame->connector()->command()->images().imageParams().nInterval + 200);
    for (const QString &c : sentCommands(device))
        QVERIFY2(!c.startsWith("IMG"), qPrintable(c));
    // A third click starts a new run, which the fourth stops.
    QTest::mouseClick(test, Qt::LeftButton, Qt::NoModifier, face);
    QVERIFY(!quick->isTestIdle());
    QTest::mouseClick(test, Qt::LeftButton, Qt::NoModifier, face);
    QVERIFY(DeviceFixture::waitFor([&] { return quick->isTestIdle() && !quick->isBusy(); }, 10000));
    QCOMPARE(sentCommands(device).count("TESLIB"), 1);
}

void TstQuickEndToEnd::libraryTestRenameAndSave()
{
    QuickSettingsWidget::setRunTimings(shortTimings());
    setting("TestEx", "NumberOfTimes", 3000);
    setting("TestEx", "MatchingLevel", "0");
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    device.fake().control("runs read-ms 20");
    const VXDeviceInfoMap info = studiopath::releaseFake(device);
    QVERIFY(!info.isEmpty());

    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openReleased(main, device, info, DeviceEditMode_QuickSettings);
    QVERIFY(frame);
    QCOMPARE(frame->currentPage(), 0);
    QuickSettingsWidget *quick = frame->quickPage();
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    QVERIFY(model && model->journal().configLibCount() >= 3);

    // Library 2 chosen: the first tab edits it.
    ComboBoxEx *chooser = quick->configLibChooser();
    const int at = chooser->findData(2);
    QVERIFY(at >= 0);
    chooser->setCurrentIndex(at);
    QCOMPARE(quick->propertyTabs()->tabText(quick->propertyTabs()->indexOf(quick->currentSettingsContainer())),
             tr_("#IDS_ConfigLibSettings"));
    QVERIFY(bctest::userSets(quick->currentSettingsPage(), "EXPFET", 1250));
    auto libValue = [&](int id, const char *key) {
        QVariant v;
        return model->journal().configLib(id)
                && model->journal().configLib(id)->getValue(QLatin1String(key), v)
            ? v.toString()
            : QString();
    };
    QTRY_COMPARE(libValue(2, "EXPFET"), QString("1250"));
    QTRY_VERIFY_WITH_TIMEOUT(cltest::readLibraries(device.currentState({"MPCADD"}).value("MPCADD").toString())
                                 .size() >= 1,
                             5000);

    // The extended test's arrow: five reads on library 2.
    device.clearFrames();
    ToolButtonIconAndArrow *testEx = quick->toolButton("Id_Tool_TestEx");
    QVERIFY(testEx);
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<TestExSettingsDlg *>(w)) {
                dlg->form()->spinNumberOfTimes->setValue(5);
                dlg->okButton()->click();
            }
    });
    emit testEx->triggeredArrow();
    QVERIFY(DeviceFixture::waitFor([&] { return quick->isTestIdle() && !quick->isBusy(); }, 10000));
    const QString state = device.fake().query("runs-state", QStringLiteral("RUNS"));
    QStringList runs;
    for (const QJsonValue &v : QJsonDocument::fromJson(state.mid(state.indexOf('{')).toUtf8()).object().value("TESSRN").toArray())
        runs << v.toString();
    QCOMPARE(runs.size(), 1);
    QVERIFY2(runs.first().endsWith("B5C"), qPrintable(runs.first()));
    QVERIFY2(runs.first().contains("3B"), qPrintable(runs.first())); // library 2 is the reader's third set
    const QStringList sent = sentCommands(device);
    QVERIFY(sent.contains("TESSEN"));
    // The reads travel apart from the answers that end the run (the result stream has a
    // thread of its own): on a loaded machine the last ones reach the panes after it.
    QTRY_COMPARE_WITH_TIMEOUT(quick->testPane()->lines().size(), 5, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(quick->perfPane()->table()->item(0, 0)->text(), QString("5"), 10000);
    QVERIFY(testEx->isEnabled());
    QCOMPARE(testEx->text(), tr_("#IDS_StartDebug"));

    // The library button opens page 2; renaming library 1 there shows in the chooser.
    frame->configLibButton()->click();
    QCOMPARE(frame->currentPage(), 2);
    auto *libs = qobject_cast<ConfigLibSettingsWidget *>(frame->pageStack()->currentWidget());
    QVERIFY(libs);
    auto *nameButton = qobject_cast<QPushButton *>(libs->table()->cellWidget(libs->rowOf("_Name"), 1));
    QVERIFY(nameButton);
    {
        ModalAnswers answers({[](QWidget *d) {
            if (auto *dlg = qobject_cast<ConfigLibRenameDlg *>(d)) {
                dlg->editor()->setText(QStringLiteral("Packing east"));
                dlg->okButton()->click();
            } else {
                d->close();
            }
        }});
        nameButton->click();
        QCOMPARE(answers.seen, QStringList{"ConfigLibRenameDlg"});
    }
    QVERIFY(chooser->findText("Packing east", Qt::MatchContains) >= 0);
    // The fake keeps the last library written: the renamed one now.
    auto lastLibrary = [](const QJsonObject &state) {
        const QJsonArray libs = cltest::readLibraries(state.value("MPCADD").toString());
        return libs.isEmpty() ? QJsonObject() : libs.first().toObject();
    };
    QTRY_COMPARE(lastLibrary(device.currentState({"MPCADD"})).value("name").toString(), QString("Packing east"));

    // Home: the list names the library command; Save stores it with the name and the edit.
    QStringList rows;
    ModalAnswers answers({[&](QWidget *d) {
        if (auto *table = d->findChild<QTableWidget *>())
            for (int r = 0; r < table->rowCount(); ++r)
                if (QWidget *cell = table->cellWidget(r, 0))
                    rows << cell->toolTip();
        ModalAnswers::click("btnSave")(d);
    }});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(answers.seen.value(0), QString("ChangedCmdsListDlg"));
    QVERIFY2(rows.join(',').contains("MPCADD"), qPrintable(rows.join(',')));
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
    // Stored in library order, so the last one stored is library 2 with its edit.
    const QJsonObject stored = lastLibrary(device.storedState());
    QCOMPARE(stored.value("id").toInt(), 2);
    QVERIFY2(stored.value("commands").toString().contains("EXPFET1250"), qPrintable(stored.value("commands").toString()));
    QCOMPARE(model->journal().configLibName(1), QString("Packing east"));
}

// A network reader that decodes on the software trigger: the text rides behind the trigger's
// reply in the same write, a second one comes on its own later. The image view's trigger
// button sends the trigger while the command console is open; both texts reach the result
// pane and the console.
void TstQuickEndToEnd::triggeredResultsReachPaneAndConsole()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QVERIFY(device.fake().control("trigger-result " + QByteArray("CODE-TEXT\r\n").toHex() + " 1.5 "
                                  + QByteArray("LATER-TEXT\r\n").toHex()));
    const VXDeviceInfoMap info = studiopath::releaseFake(device);
    QVERIFY(!info.isEmpty());
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openReleased(main, device, info, DeviceEditMode_QuickSettings);
    QVERIFY(frame);
    QuickSettingsWidget *quick = frame->quickPage();
    auto *pane = qobject_cast<ResultOutputNetWidget *>(quick->outputPane());
    QVERIFY(pane); // a network reader's table pane
    auto *trigger = quick->imageView()->findChild<QAbstractButton *>("btn_trg");
    QVERIFY(trigger && trigger->isEnabled());
    QPushButton *consoleButton = quick->toolsBar()->button("Id_Btn_SendCmd");
    QVERIFY(consoleButton);

    // A small screen shows the settings first; the arrow brings the image and the panes.
    auto *viewArea = quick->findChild<QWidget *>("widgetView");
    if (viewArea && viewArea->isHidden())
        quick->findChild<QPushButton *>("btnExpand")->click();
    QVERIFY(pane->isVisible());

    device.clearFrames();
    QString consoleText;
    ModalAnswers answers({[&](QWidget *d) {
        auto *console = qobject_cast<SendCmdDlg *>(d);
        if (console) {
            trigger->click();
            DeviceFixture::waitFor([&] { return console->logView()->allText().contains("LATER-TEXT"); }, 10000);
            consoleText = console->logView()->allText();
        }
        d->close();
    }});
    consoleButton->click();
    QCOMPARE(answers.seen, QStringList{"SendCmdDlg"});
    QVERIFY2(sentCommands(device).contains("SCNTRG"), qPrintable(sentCommands(device).join(',')));
    QVERIFY2(consoleText.contains("CODE-TEXT") && consoleText.contains("LATER-TEXT"), qPrintable(consoleText));
    const QStringList rows = pane->lines();
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows.at(0).contains("CODE-TEXT") && rows.at(1).contains("LATER-TEXT"), qPrintable(rows.join('|')));
    // The rows are the user's as shown: the table holds them too.
    QCOMPARE(pane->tableModel()->rowCount(), 2);
    QDir().mkpath(VX_BINARY_DIR "/screenshots");
    QVERIFY(vxtest::shootScreen(quick, "quick-trigger-results"));

    // The same reader's results as they come framed: a bare 0x1020 payload names no type
    // either, a barcode set names its own.
    const QByteArray setText = "Barcode Symbology ID=20;Barcode Length=8;Barcode Data=SET-CODE!";
    const QByteArray set = "Total Barcode Length=8;Total Barcode Data=SET-CODE!" + QByteArray("\x10\x21x", 3)
                           + char(setText.size() >> 8) + char(setText.size() & 0xff) + setText;
    QVERIFY(device.fake().control("push-raw " + resultFrame(0x1020, "RAW-FRAME").toHex()));
    QVERIFY(DeviceFixture::waitFor([&] { return pane->tableModel()->rowCount() == 3; }, 10000));
    QVERIFY(device.fake().control("push-raw " + resultFrame(0x1021, set).toHex()));
    QVERIFY(DeviceFixture::waitFor([&] { return pane->tableModel()->rowCount() == 4; }, 10000));

    // Every row names its type: what the reader sent without one shows as not known, in the
    // user's words, with the code's length.
    const QString unknown = tr_("#IDS_UnknownSymbology");
    QVERIFY(!unknown.isEmpty() && !unknown.startsWith('#'));
    // The Chinese table has its own words for it.
    QHash<QString, QString> zh;
    QVERIFY(VXI18nUtil::loadTable(QStringLiteral(VX_SOURCE_DIR "/data/models/resources/i18n/zh_cn.xml"), &zh));
    QCOMPARE(zh.value("IDS_UnknownSymbology"), QString::fromUtf8("未知"));
    const QList<QStringList> expected{{unknown, "CODE-TEXT", "9"},
                                      {unknown, "LATER-TEXT", "10"},
                                      {unknown, "RAW-FRAME", "9"},
                                      {"QR Code", "SET-CODE", "8"}};
    ResultOutputTableViewModel *model = pane->tableModel();
    for (int r = 0; r < expected.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            cells << model->data(model->index(r, c)).toString().trimmed();
        QCOMPARE(cells, expected.at(r));
    }
    QVERIFY(vxtest::shootScreen(quick, "trigger_result_rows"));
}

VX_BARCODE_TEST_MAIN(TstQuickEndToEnd)
#include "tst_quickendtoend.moc"
