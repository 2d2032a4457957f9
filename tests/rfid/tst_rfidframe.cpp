// The RFID edit frame and its settings page: the current frame, binding to a reader, the tool
// bar and navigation built once, another reader taking the page over, the command search,
// leaving with pending changes, a tag password kept out of sight, and the offline VXS-RF10.
#include "../common/modalanswers.h"
#include "rfidtest.h"

#include "../common/barcodepagetest.h"
#include "resultoutputtableviewmodel.h"
#include "rfidtagtable.h"
#include "rfidtoolswidget.h"
#include "studioregistration.h"
#include "vxcontrolbase.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxeditjournal.h"
#include "vxhostwindow.h"
#include "vxpageitem.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

#include <memory>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Works the RFID edit frame through its own buttons, dialogs and command search, and checks both
// what the user sees and what the reader received. Apart from the bookkeeping of open frames, the
// tests share one path: start a DeviceFixture, hand its device id to init() on the frame, then
// work on the widget settingsPage() returns. The fixture is declared before the frame, so the
// frame is destroyed first, while the connector and command it uses still exist. The small helpers
// reduce widgets to string lists, which lets a test compare a whole bar or menu at once, order
// included.
QStringList toolBarNames(RFIDEditFrame &frame)
{
    QStringList names;
    // Direct children only, so a button inside a nested widget is not listed. A button built twice
    // appears twice, which is what the repeated init() in bindAndBuildOnce looks for.
    for (QToolButton *b : frame.toolBarStrip()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        names << b->objectName();
    return names;
}

QStringList menuOf(RFIDEditFrame &frame, const char *button)
{
    QStringList names;
    // A missing button or one without a menu gives an empty list, so the caller's comparison fails
    // instead of the test crashing.
    auto *b = qobject_cast<QToolButton *>(frame.toolBarButton(QLatin1String(button)));
    if (b && b->menu())
        for (QAction *a : b->menu()->actions())
            names << a->objectName();
    return names;
}

// Every text a widget tree shows or offers as a tool tip.
QStringList textsOf(QWidget *root)
{
    QStringList texts;
    // The search goes down the whole tree but leaves out root itself, whose own tool tip is not
    // collected.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        texts << w->toolTip();
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        // text() returns the real characters even when the field paints dots, so a masked field
        // has to be skipped or its hidden password would count as shown.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            if (e->echoMode() == QLineEdit::Normal)
                texts << e->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
    }
    return texts;
}

} // namespace

// QtTest runs the slots in the order declared. Each test destroys the frames it made, since
// VXOpenFrames outlives a single test and currentFrame expects it to start empty.
class TstRfidFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        rfidtest::registerControls();
        registerStudioPanels();
    }
    void currentFrame();
    void bindAndBuildOnce();
    void navigationFromTheLayout();
    void anotherReaderTakesThePage();
    void searchOpensThePage();
    void everyShownItemIsFound();
    void leaveWithPendingChanges();
    void tagPasswordStaysHidden();
    void offlineReaderInventories();
};

// The frames live on the heap so the test can pick the order they go in; a plain delete runs the
// destructor at once, and the next line can check the result.
void TstRfidFrame::currentFrame()
{
    QVERIFY(!VXOpenFrames::frame<RFIDEditFrame>());
    auto *older = new RFIDEditFrame;
    QCOMPARE(VXOpenFrames::frame<RFIDEditFrame>(), older);
    auto *newer = new RFIDEditFrame;
    QCOMPARE(VXOpenFrames::frame<RFIDEditFrame>(), newer);
    // The older one going leaves the newer current; the newer going leaves none.
    delete older;
    QCOMPARE(VXOpenFrames::frame<RFIDEditFrame>(), newer);
    delete newer;
    QVERIFY(!VXOpenFrames::frame<RFIDEditFrame>());
    auto *third = new RFIDEditFrame;
    auto *fourth = new RFIDEditFrame;
    // No fallback to an older frame: with the fourth gone the lookup gives null, although the
    // third is still open.
    delete fourth;
    QVERIFY(!VXOpenFrames::frame<RFIDEditFrame>());
    delete third;
}

void TstRfidFrame::bindAndBuildOnce()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    // Before a reader: nothing to locate, no tag, no page.
    frame.locatePageItem(VXPageItem());
    QCOMPARE(frame.selectedTagKey(), QString());
    // A refused init() leaves the frame empty but usable: it builds neither page nor bar, and the
    // init() with a real device id then succeeds on the same frame.
    QVERIFY(!frame.init("not-logged-in", QVariant()));
    QVERIFY(!frame.settingsPage());
    QVERIFY(toolBarNames(frame).isEmpty());

    QVERIFY(frame.init(device.deviceId(), QVariant()));
    RFIDSettingsWidget *page = frame.settingsPage();
    QVERIFY(page);
    const QStringList bar{"Id_Btn_MainPage", "Id_Btn_Settings", "Id_Btn_Tools", "Id_Btn_AdvancedSettings"};
    QCOMPARE(toolBarNames(frame), bar);
    QCOMPARE(menuOf(frame, "Id_Btn_Settings"), QStringList({"menu_local_setting", "menu_ftp"}));
    QCOMPARE(menuOf(frame, "Id_Btn_Tools"), QStringList({"menu_compare"}));
    QVERIFY(frame.toolBarButton("Id_Btn_AdvancedSettings")->isChecked());
    // Again: the same buttons once each, the same page.
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    QCOMPARE(toolBarNames(frame), bar);
    // A second button group would betray a bar built twice even if the button names still matched.
    QCOMPARE(frame.toolBarStrip()->findChildren<QButtonGroup *>().size(), 1);
    QCOMPARE(frame.settingsPage(), page);
    // Counts the pages inside the frame, to catch one that was created again but not returned by
    // settingsPage().
    QCOMPARE(frame.findChildren<RFIDSettingsWidget *>().size(), 1);
    QCOMPARE(VXDeviceContext::of(&frame)->connector().data(), device.connector());
    // Compare opens its dialog.
    auto *tools = qobject_cast<QToolButton *>(frame.toolBarButton("Id_Btn_Tools"));
    // Has to exist before the action fires, because the dialog opens inside trigger().
    ModalAnswers answers({});
    tools->menu()->findChild<QAction *>("menu_compare")->trigger();
    QCOMPARE(answers.seen.size(), 1);
}

void TstRfidFrame::navigationFromTheLayout()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    RFIDSettingsWidget *page = frame.settingsPage();
    QStringList ids;
    for (ToolButtonEx *b : page->navButtons()) {
        ids << b->objectName();
        // The button text is padded with two spaces; the tool tip must carry no such padding, so
        // it cannot be a plain copy of the text.
        QVERIFY(b->text().startsWith("  "));
        QVERIFY(!b->toolTip().startsWith(" ") && !b->toolTip().isEmpty());
        QVERIFY(b->property("propertyId").toString().endsWith(".xml"));
    }
    // The order matters beyond this check: other steps pick pages by position, at(2) for Tag and
    // at(3) for Frequency.
    QCOMPARE(ids, QStringList({"Inventory", "Antenna", "Tag", "Frequency", "Communication", "IO"}));
    QVERIFY(page->navButtons().first()->isChecked());
    QWidget *first = page->pageStack()->currentWidget();
    QVERIFY(first && first->objectName() == "Inventory");
    // A page once built is shown again, not built again.
    page->navButtons().at(2)->click();
    QWidget *tag = page->pageStack()->currentWidget();
    QCOMPARE(tag->objectName(), QString("Tag"));
    page->navButtons().at(0)->click();
    page->navButtons().at(2)->click();
    QCOMPARE(page->pageStack()->currentWidget(), tag);
    // Two of the six pages exist, Inventory and Tag, the only ones visited. Pages are built on the
    // first visit, and going back and forth adds none.
    QCOMPARE(page->pageStack()->findChildren<RfidPropertyWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    QVERIFY(qobject_cast<RfidPropertyWidget *>(tag)->findControl("URFTRD"));
    // A page file named in another case is found in the folder all the same.
    VXPropertyValue values;
    std::unique_ptr<_tagVXPropertyInfo> io(
        device.command()->pages().loadRfidPages("page rfid io.XML", &values, QString()));
    QVERIFY(io && !io->pages.isEmpty());
}

void TstRfidFrame::anotherReaderTakesThePage()
{
    DeviceFixture one;
    DeviceFixture two;
    QVERIFY(rfidtest::startReader(one));
    QVERIFY(rfidtest::startReader(two));
    RFIDEditFrame frame;
    // Opening Tag leaves pages built for the first reader, so the later count of one shows they
    // were removed from the stack and not merely hidden.
    QVERIFY(rfidtest::openPage(frame, one.deviceId(), "Tag"));
    RFIDSettingsWidget *page = frame.settingsPage();
    QCOMPARE(page->connector().data(), one.connector());
    // The second reader: the page edits it, with buttons and pages of its own only.
    QVERIFY(frame.init(two.deviceId(), QVariant()));
    QCOMPARE(frame.settingsPage(), page);
    QCOMPARE(page->connector().data(), two.connector());
    // Six and not twelve: the second reader's buttons replace the first's.
    QCOMPARE(page->navButtons().size(), 6);
    const auto pages = page->pageStack()->findChildren<RfidPropertyWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first()->command().data(), two.command());
    // Inventories now go to the second reader.
    page->findChild<QSpinBox *>("spinBox_Syn")->setValue(300);
    page->findChild<QPushButton *>("pushButton_Syn")->click();
    // The click only starts the inventory, so the test polls with the event loop running until the
    // job is over.
    QTRY_VERIFY_WITH_TIMEOUT(!page->inventoryRunning(), 10000);
    // The spin box value goes into the command as it stands: 300 becomes URFISY300.
    QCOMPARE(rfidtest::seen(two), QStringList({"URFISY300"}));
    QVERIFY(rfidtest::seen(one).isEmpty());
}

void TstRfidFrame::searchOpensThePage()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    VXPageItem item;
    item.cmd = "URFFHP";
    item.pageName = "Page RFID Frequency";
    item.pageId = "Frequency";
    frame.locatePageItem(item);
    RFIDSettingsWidget *page = frame.settingsPage();
    QCOMPARE(page->pageStack()->currentWidget()->objectName(), QString("Frequency"));
    // Arriving by search must check the navigation button just as a click on it would.
    QVERIFY(page->navButtons().at(3)->isChecked());
    // An unknown page changes nothing.
    item.pageName = "Page Nowhere";
    frame.locatePageItem(item);
    QCOMPARE(page->pageStack()->currentWidget()->objectName(), QString("Frequency"));
}

// Every item the antenna and frequency pages show, as the tools bar's search finds it: offered
// once, and its hit (Return on it) shows its page with its control.
void TstRfidFrame::everyShownItemIsFound()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    frame.resize(1400, 800);
    // isVisible() is true only when every ancestor is shown, so with a hidden frame the visibility
    // checks below would all fail.
    frame.show();
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    RFIDSettingsWidget *page = frame.settingsPage();
    const struct
    {
        const char *cmd, *page;
    } items[] = {{"URFAED", "Antenna"}, {"URFAEQ", "Antenna"}, {"URFAQY", "Antenna"},
                 {"URFAES", "Antenna"}, {"URFAUP", "Antenna"}, {"URFFHP", "Frequency"}};
    for (const auto &item : items) {
        // Back to Inventory before each item. Otherwise the second Antenna item would pass merely
        // because the first had already opened that page.
        page->navButtons().first()->click();
        VXSearchCmd popup(&frame);
        popup.setScope(RfidToolsWidget::searchScope());
        popup.setLocator([page](const VXPageItem &hit) { page->refreshPages(QVariant::fromValue(hit)); });
        popup.setCommand(device.command());
        // The rows are read straight after this call with no event loop in between, so the search
        // has to fill the list before setText() returns.
        popup.searchLine()->setText(QString::fromLatin1(item.cmd));
        QListWidgetItem *row = nullptr;
        for (int i = 0; i < popup.resultList()->count(); ++i)
            if (popup.resultList()->item(i)->text().endsWith(QLatin1Char('_') + QLatin1String(item.cmd)))
                row = popup.resultList()->item(i);
        QVERIFY2(row, item.cmd);
        popup.resultList()->setCurrentItem(row);
        QTest::keyClick(popup.searchLine(), Qt::Key_Return);
        QCOMPARE(page->pageStack()->currentWidget()->objectName(), QString::fromLatin1(item.page));
        bool shown = false;
        for (VXPropertyWidget *w : page->pageStack()->currentWidget()->findChildren<VXPropertyWidget *>())
            if (VXControlBase *c = w->findControl(QString::fromLatin1(item.cmd)))
                shown = shown || (c->widget() && c->widget()->isVisible());
        // findChildren() does not return the widget it is called on, so the current page is asked
        // separately from the property widgets nested in it.
        if (auto *w = qobject_cast<VXPropertyWidget *>(page->pageStack()->currentWidget()))
            if (VXControlBase *c = w->findControl(QString::fromLatin1(item.cmd)))
                shown = shown || (c->widget() && c->widget()->isVisible());
        QVERIFY2(shown, item.cmd);
    }
}

void TstRfidFrame::leaveWithPendingChanges()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    VXDeviceCommand *model = device.command();
    // The change goes straight into the journal, so the test needs no page control to produce one.
    model->journal().addChangedCmd({"TAGMOD", "", "0", "0", 0});
    // Starts as true, so a false afterwards proves that the handler ran and that canLeave()
    // refused.
    bool nested = true;
    {
        // The handler runs while the click below is still in progress and the list is open. Each
        // ModalAnswers lives for one click, so seen holds only that click's dialogs.
        ModalAnswers answers({[&](QWidget *d) {
            nested = frame.canLeave();
            ModalAnswers::click("btnCancel")(d);
        }});
        frame.toolBarButton("Id_Btn_MainPage")->click();
        // One name only: the nested canLeave() was refused without opening a second list.
        QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    }
    // Cancel stays; a second leave while the list is open is refused at once.
    QVERIFY(!nested);
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QVERIFY(!frame.settingsPage()->inventoryState()->closing);
    {
        ModalAnswers answers({ModalAnswers::click("btnNotSave")});
        frame.toolBarButton("Id_Btn_MainPage")->click();
        QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    }
    // Leaving without saving drops the pending change, and only then is the page marked as
    // closing.
    QVERIFY(model->journal().changedCmds().isEmpty());
    QVERIFY(frame.settingsPage()->inventoryState()->closing);
}

void TstRfidFrame::tagPasswordStaysHidden()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    VXControlBase *pwd = page->findControl("TAGPWD");
    QVERIFY(pwd && pwd->isSecret());
    QVERIFY(bctest::userSets(page, "TAGPWD", "13572468"));
    // Eight characters give six stars, so the mask does not reveal the length.
    QCOMPARE(pwd->maskedText("13572468"), QString("******"));
    // Not in tool tips or labels of the page, nor in the list of pending changes.
    QVERIFY(!textsOf(page).join('|').contains("13572468"));
    QStringList listed;
    ModalAnswers answers({[&](QWidget *d) {
        // The texts are copied before Cancel is clicked, while the dialog and its widgets still
        // exist.
        listed = textsOf(d);
        ModalAnswers::click("btnCancel")(d);
    }});
    frame.toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    // Without this check an empty list would pass the password check below without proving
    // anything.
    QVERIFY(!listed.isEmpty());
    QVERIFY2(!listed.join('|').contains("13572468"), qPrintable(listed.join('|')));
}

void TstRfidFrame::offlineReaderInventories()
{
    DeviceFixture device;
    device.setStartConsumer(true);
    QVERIFY(device.start(DeviceFixture::Offline, QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXS-RF10.xml"),
                         {{"rfid", "1"}, {"Product Name", "VXS-RF10 UHF Reader"}}));
    RFIDEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    RFIDSettingsWidget *page = frame.settingsPage();
    QCOMPARE(page->navButtons().size(), 6);
    page->findChild<QSpinBox *>("spinBox_Syn")->setValue(300);
    page->findChild<QPushButton *>("pushButton_Syn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->inventoryRunning(), 10000);
    // Polled, because the last rows may reach the model after the running flag has dropped.
    QTRY_COMPARE(page->tagModel()->rowCount(), 12);
    QVariant epc;
    page->tagModel()->cellData(0, 0, epc);
    QCOMPARE(epc.toString(), QString("E28011602000A1B2C3D40000"));
    // A continuous run stops at once: the stopped reader sends its end record.
    page->findChild<QSpinBox *>("spinBox_Asyn")->setValue(400);
    page->findChild<QPushButton *>("pushButton_Asyn")->click();
    // The test clicks no stop here; the run has to end by itself within five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!page->inventoryRunning(), 5000);
    // One pass over 12 tags, not 24: the counts of the two runs do not add up.
    QCOMPARE(page->tagTable().readCount(), qint64(12));
}

VX_RFID_TEST_MAIN(TstRfidFrame)
#include "tst_rfidframe.moc"
