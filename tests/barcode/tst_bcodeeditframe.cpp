// The barcode edit frame on a logged-in fake reader over TCP: the page of the edit mode, the
// toolbar as the device's capabilities decide it, pages kept or made fresh, the device log's
// levels, leaving with pending changes, stream mode and the setting-code sheet.
#include "../common/barcodetest.h"
#include "../common/modalanswers.h"
#include "studioregistration.h"
#include "../common/tablefixture.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "changedcmdslistdlg.h"
#include "configlibsettingswidget.h"
#include "quicksettingswidget.h"
#include "barcodeprogramming.h"
#include "makebarcodewidget.h"
#include "vxeditjournal.h"
#include "vxhostwindow.h"
#include "vxquickselectiontooldialog.h"
#include "vxsyncdlg.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxdevicecommand.h"
#include "vxi18nutil.h"

#include <QComboBox>

#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace {
// Global because a Qt message handler is a plain function that cannot carry state. debugLevels()
// sets it to zero before each row.
int g_warnings = 0;
// Has to hold the replaced handler while countWarnings is installed, since each message is passed
// on through it.
QtMessageHandler g_previousFrameHandler = nullptr;
// Counts warnings alone and forwards messages of every kind, so the test log stays complete.
void countWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg)
        ++g_warnings;
    g_previousFrameHandler(type, ctx, msg);
}

// A JSON list of n libraries (ids 0..n-1), the first enabled when asked.
QByteArray libraries(int n, bool firstEnabled)
{
    QStringList libs;
    // libraries(2, true) gives ids 0 and 1, named "Line A" and "Line B", with enable 1 and 0. The
    // letter is counted up from 'A', so names stay letters up to n = 26.
    for (int i = 0; i < n; ++i)
        libs.append(QStringLiteral(R"({"id":%1,"name":"Line %2","enable":%3,"commands":"BEPVOL1;"})")
                        .arg(i)
                        .arg(QChar('A' + i))
                        .arg(i == 0 && firstEnabled ? 1 : 0));
    // With n = 0 the result is an empty list, "[]", and not an empty text.
    return "[" + libs.join(',').toUtf8() + "]";
}

// Gives object names in menu order, so comparisons hold in any language. A missing button and a
// button without a menu both give an empty list, and an action without an object name appears as
// an empty string.
QStringList menuEntries(BCodeEditFrame &frame, const char *button)
{
    QStringList names;
    auto *b = qobject_cast<QToolButton *>(frame.toolBarButton(QLatin1String(button)));
    if (b && b->menu())
        for (QAction *a : b->menu()->actions())
            names.append(a->objectName());
    return names;
}
} // namespace

// Each slot that needs a reader starts its own, because the command table given to start() decides
// which buttons and menu entries the frame builds, and edits left in the journal would change how
// the next frame is left. The usual path is table, reader, then frame.init(); after that the test
// drives the toolbar or emits a page's signal and reads the current page, the journal and the log
// channel. Modal dialogs block the caller, so a ModalAnswers object is set up before the call that
// opens one.
class TstBCodeEditFrame : public QObject
{
    Q_OBJECT
private slots:
    // The studio's dialogs, which the frame opens through the device panel.
    void initTestCase() { registerStudioPanels(); }
    void openByMode_data();
    void openByMode();
    void notLoggedIn();
    void configLibButton_data();
    void configLibButton();
    void syncEntry_data();
    void syncEntry();
    void menuDialogs_data();
    void menuDialogs();
    void pagesKeptOrFresh();
    void debugLevels_data();
    void debugLevels();
    void deviceLogDialog();
    void leaveWithPendingChanges();
    void deviceGoneLeaves();
    void streamMode();
    void settingCodeSheet();

private:
    // Shared by the slots: write() makes a command table and returns what DeviceFixture::start()
    // takes. Its first list gives commands with value and range, its second names commands the
    // reader shall not know.
    TableFixture m_tables;
};

// The row names count modes from 1, while the page index starts at 0.
void TstBCodeEditFrame::openByMode_data()
{
    QTest::addColumn<QVariant>("param");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("checked");
    QTest::newRow("mode 1: invalid param") << QVariant() << 0 << "Id_Btn_QuickSettings";
    QTest::newRow("mode 2: param 1") << QVariant(1) << 1 << "Id_Btn_AdvancedSettings";
}

void TstBCodeEditFrame::openByMode()
{
    QFETCH(QVariant, param);
    QFETCH(int, page);
    QFETCH(QString, checked);
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    BCodeEditFrame frame;
    // The frame can be found among the open frames as soon as it is constructed, before init().
    QCOMPARE(VXOpenFrames::frame<BCodeEditFrame>(), &frame);
    QVERIFY(frame.init(device.deviceId(), param));
    QCOMPARE(frame.connector().data(), device.connector());
    QCOMPARE(frame.currentPage(), page);
    QVERIFY(frame.toolBarButton(checked)->isChecked());
    // init() also opens the device's log channel; leaving the frame closes it again, as
    // leaveWithPendingChanges() checks.
    QVERIFY(VXDeviceLogConnectManager::instance()->isDeviceConnected(device.deviceId()));
    QVERIFY(frame.pageStack()->currentWidget());
    // The strip in its order, the library button only with library support.
    QStringList order;
    // Direct children alone are taken, so buttons nested deeper in the strip do not disturb the
    // order.
    for (QToolButton *b : frame.toolBarStrip()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        order.append(b->objectName());
    QCOMPARE(order, (QStringList{"Id_Btn_MainPage", "Id_Btn_Settings", "Id_Btn_Tools", "Id_Btn_ConfigLibSettings",
                                 "Id_Btn_QuickSettings", "Id_Btn_AdvancedSettings"}));
    QCOMPARE(menuEntries(frame, "Id_Btn_Settings"), (QStringList{"menu_local_setting", "menu_ftp"}));
    // A second init on the same frame builds the strip anew and keeps the pages.
    QPointer<QWidget> shown = frame.pageStack()->currentWidget();
    QVERIFY(frame.init(device.deviceId(), param));
    QCOMPARE(frame.pageStack()->currentWidget(), shown.data());
    // Six again and not twelve: the buttons of the first init() must be gone by now, without
    // waiting for the event loop.
    QCOMPARE(frame.toolBarStrip()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly).size(), 6);
}

// A failed init() has to leave an empty but usable frame: no buttons, no page, and calls that are
// refused without harm.
void TstBCodeEditFrame::notLoggedIn()
{
    BCodeEditFrame frame;
    QVERIFY(!frame.init(QStringLiteral("not-logged-in"), QVariant(1)));
    QVERIFY(frame.toolBarStrip()->findChildren<QToolButton *>().isEmpty());
    QVERIFY(!frame.showPage(0));
    // -1 stands for no page, since 0 is already the quick page.
    QCOMPARE(frame.currentPage(), -1);
    // Without a device the way back and the pages do nothing, and leaving is allowed.
    frame.OnSlotConfigLibStreamMode(true);
    QCOMPARE(frame.pageStack()->count(), 0);
}

// The button exists when the reader knows MPCADD. It is visible from two libraries on, provided
// IPPOPM is 0; streamMode() covers the case of exactly two. The text follows a different rule and
// depends on whether a library is enabled.
void TstBCodeEditFrame::configLibButton_data()
{
    QTest::addColumn<bool>("hasMpcadd");
    QTest::addColumn<QByteArray>("libraries");
    QTest::addColumn<QString>("ippopm");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("textKey");
    const QByteArray three = libraries(3, true);
    // The expected text stays empty because the test returns before reading it when there is no
    // button.
    QTest::newRow("no library support") << false << QByteArray() << "0" << false << false << QString();
    QTest::newRow("0 libraries") << true << QByteArray() << "0" << true << false << "#IDS_ConfigLib_Disable";
    QTest::newRow("1 library") << true << libraries(1, true) << "0" << true << false
                               << "#IDS_ConfigLib_Enable";
    QTest::newRow("3 libraries") << true << three << "0" << true << true << "#IDS_ConfigLib_Enable";
    // Still visible, because the count decides that; with none enabled just the text changes.
    QTest::newRow("3 libraries, none enabled")
        << true << libraries(3, false) << "0" << true
        << true << "#IDS_ConfigLib_Disable";
    // The same three libraries as above, so the hidden button can come from IPPOPM alone.
    QTest::newRow("3 libraries, stream mode (IPPOPM 1)") << true << three << "1" << true << false
                                                         << "#IDS_ConfigLib_Enable";
}

void TstBCodeEditFrame::configLibButton()
{
    QFETCH(bool, hasMpcadd);
    // From here on the name means the data column and hides the helper function libraries().
    QFETCH(QByteArray, libraries);
    QFETCH(QString, ippopm);
    QFETCH(bool, exists);
    QFETCH(bool, visible);
    QFETCH(QString, textKey);
    // The libraries reach the reader as its "set MPCADD * ..." answer, read at the next sync.
    const QString table = hasMpcadd ? m_tables.write({{"IPPOPM", "0", "0-1"}}) : m_tables.write({}, {"MPCADD"});
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp, table));
    if (hasMpcadd) {
        const QString text = libraries.isEmpty() ? QString() : TableFixture::configLibs(libraries);
        // A list that was given must produce an answer text; otherwise the row would quietly test
        // a reader without libraries.
        QVERIFY(libraries.isEmpty() || !text.isEmpty());
        QVERIFY(device.setAnswer("*", "MPCADD", text));
    }
    QVERIFY(device.setAnswer("*", "IPPOPM", ippopm));
    // The model learns the new answers at this sync, so both have to be set before it.
    QVERIFY(device.resync());
    // Checks the model before the frame is built, so a wrong count is not mistaken for a toolbar
    // error. The expected number is how often "id" occurs in the JSON, once per library: 3 for
    // three libraries.
    if (hasMpcadd)
        QCOMPARE(device.command()->journal().configLibCount(),
            libraries.isEmpty() ? 0 : libraries.count("\"id\""));
    BCodeEditFrame frame;
    frame.resize(1400, 700);
    frame.show();
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    QToolButton *button = frame.configLibButton();
    QCOMPARE(button != nullptr, exists);
    // The accessor and the lookup by name have to agree on whether the button exists.
    QCOMPARE(frame.toolBarButton("Id_Btn_ConfigLibSettings") != nullptr, exists);
    if (!button)
        return;
    QCOMPARE(button->isVisible(), visible);
    // The expected text is translated at run time, so the test holds in any language; surrounding
    // blanks in the button text are ignored.
    QCOMPARE(button->text().trimmed(), VXI18nUtil::translate(textKey));
    QVERIFY(button->minimumWidth() >= 140);
}

void TstBCodeEditFrame::syncEntry_data()
{
    QTest::addColumn<bool>("wlsbat");
    QTest::newRow("device knows WLSBAT") << true;
    QTest::newRow("device without WLSBAT") << false;
}

// The whole list is compared, so the sync entry must come last and its absence must not shift or
// remove the others.
void TstBCodeEditFrame::syncEntry()
{
    QFETCH(bool, wlsbat);
    const QString table = wlsbat ? m_tables.write({{"WLSBAT", "0", "0-1"}}) : m_tables.write({}, {"WLSBAT"});
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp, table));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    QStringList expected{"menu_pActQuickSelectiontool", "menu_barcode", "menu_compare", "menu_training"};
    if (wlsbat)
        expected.append("menu_sync");
    QCOMPARE(menuEntries(frame, "Id_Btn_Tools"), expected);
}

// The third column is the class name that ModalAnswers records for the dialog it saw.
void TstBCodeEditFrame::menuDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("quick selection tool") << "Id_Btn_Tools" << "menu_pActQuickSelectiontool"
                                          << "VXQuickSelectionToolDialog";
    QTest::newRow("setting code") << "Id_Btn_Tools" << "menu_barcode" << "BarcodeProgramming";
    QTest::newRow("compare") << "Id_Btn_Tools" << "menu_compare" << "CompareWidget";
    QTest::newRow("sync") << "Id_Btn_Tools" << "menu_sync" << "VXSyncDlg";
    QTest::newRow("training") << "Id_Btn_Tools" << "menu_training" << "VXTrainingIndexDlg";
}

void TstBCodeEditFrame::menuDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QString, dialog);
    DeviceFixture device;
    // WLSBAT has to be in the table for all rows, because the sync row finds no menu entry without
    // it.
    QVERIFY(device.start(DeviceFixture::Tcp, m_tables.write({{"WLSBAT", "0", "0-1"}})));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    auto *b = qobject_cast<QToolButton *>(frame.toolBarButton(button));
    QAction *a = b && b->menu() ? b->menu()->findChild<QAction *>(action) : nullptr;
    QVERIFY(a);
    // Each opens modally and closes again.
    ModalAnswers answers({[](QWidget *d) { d->close(); }});
    a->trigger();
    // Comparing the whole list also fails when a second dialog opens or none does.
    QCOMPARE(answers.seen, QStringList{dialog});
}

// The quick and advanced pages are made once and kept; the library page is made anew at each
// request, even when it is already in front.
void TstBCodeEditFrame::pagesKeptOrFresh()
{
    const QString table = m_tables.write(
        {{"MPCADD", TableFixture::configLibs(libraries(2, false)), QString()}});
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp, table));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    QuickSettingsWidget *quick = frame.quickPage();
    QVERIFY(quick);
    // The advanced page is not built until it is asked for.
    QVERIFY(!frame.advancedPage());
    QVERIFY(frame.showPage(1));
    AdvancedSettingsWidget *advanced = frame.advancedPage();
    QVERIFY(advanced);

    QVERIFY(frame.showPage(2));
    // A guarded pointer, so the later check can tell that the page was really deleted.
    QPointer<ConfigLibSettingsWidget> first = qobject_cast<ConfigLibSettingsWidget *>(frame.pageStack()->currentWidget());
    QVERIFY(first);
    QCOMPARE(frame.currentPage(), 2);
    // The page hears the model's pushes.
    emit device.command()->cmdChanged({"BEPVOL"}, false);
    // The count is read straight after the signal, so the page must be connected directly and not
    // through the event queue.
    QCOMPARE(first->cmdChangedCount(), 1);
    QVERIFY(frame.showPage(2));
    auto *second = qobject_cast<ConfigLibSettingsWidget *>(frame.pageStack()->currentWidget());
    QVERIFY(second && second != first);
    // Deletion asked for with deleteLater() waits for an event loop, which the test does not run
    // here, so those events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    // Back to the kept pages: the same objects, the library page gone from the stack.
    QVERIFY(frame.showPage(0));
    QCOMPARE(frame.quickPage(), quick);
    QVERIFY(frame.showPage(1));
    QCOMPARE(frame.advancedPage(), advanced);
    // The two kept pages remain; a library page left behind would make it three.
    QCOMPARE(frame.pageStack()->count(), 2);
    // An unknown page number is refused and the current page stays as it was.
    QVERIFY(!frame.showPage(3));
    QCOMPARE(frame.currentPage(), 1);
}

// In the answer '|' separates parts and '-' joins the two ends of a range, both included. Thus
// "0-3|7" gives 0, 1, 2, 3 and 7.
void TstBCodeEditFrame::debugLevels_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<int>("warnings");
    QTest::newRow("ranges and single levels") << "0-3|7" << QStringList{"0", "1", "2", "3", "7"} << 0;
    QTest::newRow("one level") << "5" << QStringList{"5"} << 0;
    // An empty answer is a normal case and gives no warning.
    QTest::newRow("no answer") << "" << QStringList{} << 0;
    // The backward range is skipped without a warning, and the parts after it are still read.
    QTest::newRow("descending range gives nothing of it") << "3-1|4" << QStringList{"4"} << 0;
    // This would be 100,000,000 levels, so the range is refused with one warning and not expanded.
    QTest::newRow("one range too large") << "0-99999999" << QStringList{} << 1;
    // Each range has 40,001 levels and would fit alone; together they make 80,002, above the limit
    // of 65,536. The whole list comes back empty and not cut short.
    QTest::newRow("too many all together") << "0-40000|0-40000" << QStringList{} << 1;
}

void TstBCodeEditFrame::debugLevels()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, levels);
    QFETCH(int, warnings);
    g_warnings = 0;
    // The handler is installed around this one call, so warnings from elsewhere are not counted.
    g_previousFrameHandler = qInstallMessageHandler(countWarnings);
    const QStringList got = BCodeEditFrame::debugLevelOptions(answer);
    // Put back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the counting handler in place.
    qInstallMessageHandler(g_previousFrameHandler);
    QCOMPARE(got, levels);
    QCOMPARE(g_warnings, warnings);
    // The cap itself: a range of exactly 65,536 levels is expanded.
    QCOMPARE(BCodeEditFrame::debugLevelOptions("0-65535").size(), 65536);
}

void TstBCodeEditFrame::deviceLogDialog()
{
    DeviceFixture device;
    // The range of DBGLVL is where the dialog's levels come from; they are expanded as in
    // debugLevels().
    QVERIFY(device.start(DeviceFixture::Tcp, m_tables.write({{"DBGLVL", "0", "0-3|7"}})));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    frame.OnSignalBtnDeviceLogClicked();
    QPointer<VXDeviceLogDisplayDlg> dlg = qobject_cast<VXDeviceLogDisplayDlg *>(frame.deviceLogDialog());
    QVERIFY(dlg && dlg->isVisible());
    QCOMPARE(dlg->deviceId(), device.deviceId());
    QCOMPARE(dlg->levelOptions(), (QStringList{"0", "1", "2", "3", "7"}));
    // A second request while it lives changes nothing.
    frame.OnSignalBtnDeviceLogClicked();
    // The same object must still be there, so the second request has neither replaced the dialog
    // nor opened another.
    QCOMPARE(frame.deviceLogDialog(), static_cast<QDialog *>(dlg.data()));
    dlg->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlg);
    // The frame must forget the closed dialog, or the next request would find it taken and open
    // nothing.
    QVERIFY(!frame.deviceLogDialog());
    frame.OnSignalBtnDeviceLogClicked();
    QVERIFY(frame.deviceLogDialog());
}

// Leaves the same frame twice with one pending change: cancelled first, then without saving. What
// the first attempt must keep is what the second must clear.
void TstBCodeEditFrame::leaveWithPendingChanges()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    VXDeviceCommand *model = device.command();
    model->journal().addChangedCmd({"BEPVOL", "", "2", "2", 0});
    // Opened so that the test can see whether the log is stopped together with its channel.
    frame.OnSignalBtnDeviceLogClicked();
    QPointer<VXDeviceLogDisplayDlg> log = qobject_cast<VXDeviceLogDisplayDlg *>(frame.deviceLogDialog());

    // Cancel in the list keeps the frame, the history and the log channel; a second leave
    // asked while the list is open answers false at once.
    bool nested = true;
    {
        ModalAnswers answers({[&](QWidget *d) {
            // Asked from inside the open list: the answer has to come at once, without a second
            // list on top.
            nested = frame.canLeave();
            ModalAnswers::click("btnCancel")(d);
        }});
        frame.toolBarButton("Id_Btn_MainPage")->click();
        // One entry shows that the nested request opened no list of its own.
        QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    }
    QVERIFY(!nested);
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QVERIFY(VXDeviceLogConnectManager::instance()->isDeviceConnected(device.deviceId()));
    QVERIFY(log && !log->receiveStopped());

    // Not save: the value from before editing goes back, the log closes with its channel.
    {
        ModalAnswers answers({ModalAnswers::click("btnNotSave")});
        frame.toolBarButton("Id_Btn_MainPage")->click();
        QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    }
    QVERIFY(model->journal().changedCmds().isEmpty());
    QVERIFY(!VXDeviceLogConnectManager::instance()->isDeviceConnected(device.deviceId()));
    // Either is accepted: the dialog already deleted, or still there but no longer receiving.
    QVERIFY(!log || log->receiveStopped());
    // Exactly one close: the cancelled attempt must not have closed the page already.
    QCOMPARE(frame.quickPage()->closeCount(), 1);
    // Nothing pending: leaving asks nothing.
    ModalAnswers none({});
    QVERIFY(frame.canLeave());
    QVERIFY(none.seen.isEmpty());
}

void TstBCodeEditFrame::deviceGoneLeaves()
{
    // A reader that went away with edits pending must not keep the user in the frame, nor
    // the studio open.
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    // Copied now, because it is needed to ask about the log channel after the reader has stopped.
    const QString id = device.deviceId();
    device.command()->journal().addChangedCmd({"BEPVOL", "", "2", "2", 0});
    device.stop();
    // The frame holds a guarded reference to the connector, which has to be empty once the reader
    // is gone.
    QVERIFY(!frame.connector());
    ModalAnswers none({});
    // Closing the studio and leaving the frame are two separate ways out, and neither may ask
    // about the pending edit: there is no reader left to save it to.
    QVERIFY(frame.canClose());
    frame.toolBarButton("Id_Btn_MainPage")->click();
    QVERIFY(none.seen.isEmpty());
    QVERIFY(!VXDeviceLogConnectManager::instance()->isDeviceConnected(id));
    // The other buttons do nothing without a device.
    frame.toolBarButton("Id_Btn_AdvancedSettings")->click();
    QVERIFY(!frame.advancedPage());
}

// What happens when stream mode is reported depends on where the report comes from. Pages that
// remain usable stay in front, while the library page gives way to the quick page.
void TstBCodeEditFrame::streamMode()
{
    const QString libs = TableFixture::configLibs(libraries(2, true));
    DeviceFixture device;
    // Two libraries and IPPOPM 0 make the button visible at the start, so hiding it is a real
    // change.
    QVERIFY(device.start(DeviceFixture::Tcp, m_tables.write({{"MPCADD", libs, QString()}, {"IPPOPM", "0", "0-1"}})));
    BCodeEditFrame frame;
    frame.resize(1400, 700);
    frame.show();
    QVERIFY(frame.init(device.deviceId(), QVariant(1)));
    QVERIFY(frame.configLibButton()->isVisible());
    QuickSettingsWidget *quick = nullptr;

    // From the advanced page: the button hides, the page stays.
    emit frame.advancedPage()->OnSignalConfigLibStreamMode(true);
    QCOMPARE(frame.currentPage(), 1);
    QVERIFY(!frame.configLibButton()->isVisible());
    emit frame.advancedPage()->OnSignalConfigLibStreamMode(false);
    QVERIFY(frame.configLibButton()->isVisible());

    // From the library page: back to the quick page.
    frame.configLibButton()->click();
    QCOMPARE(frame.currentPage(), 2);
    auto *libsPage = qobject_cast<ConfigLibSettingsWidget *>(frame.pageStack()->currentWidget());
    QVERIFY(libsPage);
    emit libsPage->OnSignalConfigLibStreamMode(true);
    QCOMPARE(frame.currentPage(), 0);
    // Fetched here and not earlier, because the frame opened on the advanced page and the quick
    // page has to exist first.
    quick = frame.quickPage();
    QVERIFY(frame.toolBarButton("Id_Btn_QuickSettings")->isChecked());

    // From the quick page: stays; a direct call (the compare dialog's) returns to it.
    QVERIFY(frame.showPage(1));
    emit quick->OnSignalConfigLibStreamMode(true);
    QCOMPARE(frame.currentPage(), 1);
    frame.OnSlotConfigLibStreamMode(true);
    QCOMPARE(frame.currentPage(), 0);
    // The quick page hears every report made while it exists.
    QCOMPARE(quick->streamModeCalls(), (QList<bool>{true, true}));
    // A renamed library reaches the quick page's chooser.
    emit libsPage->OnSignalConfigLibNameChange(1, QStringLiteral("Line B"));
    // The entry is found by library id, kept as item data, and not by its position in the list.
    QCOMPARE(quick->configLibChooser()->itemText(quick->configLibChooser()->findData(1)), QString("Line B"));
}

void TstBCodeEditFrame::settingCodeSheet()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    VXDeviceCommand *model = device.command();
    // The numbered lines make the blocks differ from each other, so a repeated or swapped block
    // would be noticed.
    QByteArray script;
    for (int i = 0; script.size() < 600; ++i)
        script += "print(" + QByteArray::number(i) + ")\n";
    // Exactly 600 bytes, so the last block is a short one and not another full 256.
    script.truncate(600);
    model->journal().addChangedCmd({"BEPVOL", "", "2", "2", 0});
    model->journal().addChangedCmd({"LUAADD", "", QString::fromLatin1(script), QVariant(), 0});
    model->journal().addChangedCmd({"ILLENA", "", "0", "Off", 0});

    // Copied out inside the callback, since the sheet is read while it is open and has been closed
    // when the call returns.
    QStringList commands;
    QString product;
    QStringList codes;
    ModalAnswers answers({[&](QWidget *d) {
        if (auto *sheet = qobject_cast<BarcodeProgramming *>(d)) {
            commands = sheet->commands();
            product = sheet->productName;
            codes = sheet->sheet()->codeTexts();
        }
        // Outside the condition, so a dialog of another class is closed too and cannot block the
        // test; the list of seen dialogs then shows the mismatch.
        d->close();
    }});
    frame.OnMenuActionTriggered_Barcode();
    QCOMPARE(answers.seen, QStringList{"BarcodeProgramming"});
    QCOMPARE(product, device.connector()->productName());
    QStringList names;
    // The first six characters are the command name, as in BEPVOL or LUAADD.
    for (const QString &c : qAsConst(commands))
        names.append(c.left(6));
    // History order; the script in three 256-byte blocks (256 + 256 + 88).
    QCOMPARE(names, (QStringList{"BEPVOL", "LUAADD", "LUAADD", "LUAADD", "ILLENA"}));
    // The command is the name followed by the value. ILLENA0 below shows that the value "0" is
    // used and not the display text "Off".
    QCOMPARE(commands.first(), QString("BEPVOL2"));
    QCOMPARE(commands.last(), QString("ILLENA0"));
    // Just the end is compared, because the command carries more in front of the script text.
    QVERIFY(commands.at(1).endsWith(QString::fromLatin1(script.left(256))));
    QVERIFY(commands.at(2).endsWith(QString::fromLatin1(script.mid(256, 256))));
    QVERIFY(commands.at(3).endsWith(QString::fromLatin1(script.mid(512))));
    // One byte more must not match: the third block starts at 512 and does not repeat the last
    // byte of the second.
    QVERIFY(!commands.at(3).endsWith(QString::fromLatin1(script.mid(511))));
    // The sheet opened built: its first code carries the first commands, batched.
    QVERIFY(!codes.isEmpty());
    // A code starts with '@' and has ';' between its commands, so the short BEPVOL2 shares its
    // code with the first script block.
    QVERIFY(codes.first().startsWith("@BEPVOL2;LUAADD"));
}

VX_BARCODE_TEST_MAIN(TstBCodeEditFrame)
#include "tst_bcodeeditframe.moc"
