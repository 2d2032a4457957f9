// The command search popup over a fake reader's index: which entries a text finds and in
// which order, that only a double click jumps (to the page of the live barcode or RFID
// frame), and that a popup whose device went away does nothing.
#include "barcodetest.h"
#include "devicefixture.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "quicksettingswidget.h"
#include "rfideditframe.h"
#include "vxdevicecommand.h"
#include "vxsearchcmd.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {
// The texts in the order of display, so a comparison covers both which entries were found and how
// they are sorted.
QStringList rows(VXSearchCmd &popup)
{
    QStringList texts;
    for (int i = 0; i < popup.resultList()->count(); ++i)
        texts.append(popup.resultList()->item(i)->text());
    return texts;
}

// A kind of 0 leads to the quick page (frame page 0), and 1 to the advanced page (frame page 1).
// The name is read as UTF-8, the command and page as Latin-1.
VXPageItem entry(const char *cmd, const char *name, const char *page, int kind)
{
    VXPageItem item;
    item.cmd = QLatin1String(cmd);
    item.displayName = QString::fromUtf8(name);
    item.pageName = QLatin1String(page);
    item.pageId = QStringLiteral("0");
    item.pageKind = kind;
    return item;
}

// A small index in place of the device's own, keyed by command as the model keeps it.
void setIndex(VXDeviceCommand *model, const QList<VXPageItem> &items)
{
    // The reference changes the model's own map, not a copy. Being a QMap, it iterates in command
    // order whatever the order of insertion, and a second entry with the same command would
    // replace the first.
    QMap<QString, VXPageItem> &index = model->pageItems();
    index.clear();
    for (const VXPageItem &i : items)
        index.insert(i.cmd, i);
}

// Identifies a row by the item stored with it, not by its text, which also contains the display
// name. Gives nullptr when the search did not find the command.
QListWidgetItem *rowOf(VXSearchCmd &popup, const QString &cmd)
{
    for (int i = 0; i < popup.resultList()->count(); ++i)
        if (popup.resultList()->item(i)->data(Qt::UserRole).value<VXPageItem>().cmd == cmd)
            return popup.resultList()->item(i);
    return nullptr;
}
} // namespace

// Most tests share one connected reader and thus one command index, and Qt Test runs them in the
// order declared here. A test that needs another kind of reader, or has to stop it, starts its own
// fixture.
class TstCmdSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_device.stop(); }
    void hits_data();
    void hits();
    void realIndex();
    void onlyDoubleClickJumps();
    void jumpToQuickPage();
    void rfidFrame();
    void deviceGone();

private:
    DeviceFixture m_device;
};

void TstCmdSearch::initTestCase()
{
    QVERIFY(m_device.start(DeviceFixture::Tcp));
}

void TstCmdSearch::hits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // An empty text lists nothing rather than the whole index, and blanks count as empty.
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blanks only") << "   " << QStringList{};
    // Lower case finds upper-case names and commands; in command order, each entry once.
    QTest::newRow("ill") << "ill"
                         << QStringList{"Aim fill light_AIMILL", "ILLCOL", "Illumination_ILLENA",
                                        "<b>Ill</b> level_QRYILL", "Other_ZZZILL"};
    QTest::newRow("surrounding blanks trimmed") << "  VOL " << QStringList{"Beep volume_BEPVOL"};
    QTest::newRow("no hit") << "xyz" << QStringList{};
}

void TstCmdSearch::hits()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Entered out of order on purpose: ZZZILL comes first here and last in the expected rows, so
    // the order seen cannot be that of insertion.
    setIndex(m_device.command(), {entry("ZZZILL", "Other", "Page Other", 1),
                                  entry("BEPVOL", "Beep volume", "Page Device Settings", 1),
                                  entry("ILLENA", "Illumination", "Page Global Settings", 0),
                                  entry("QRYILL", "<b>Ill</b> level", "Page Other", 1),
                                  entry("AIMILL", "Aim fill light", "Page Device Settings", 1),
                                  entry("ILLCOL", "", "Page Global Settings", 0)});
    VXSearchCmd popup;
    popup.setCommand(m_device.command());
    QCOMPARE(popup.size(), QSize(380, 400));
    // The raw key as placeholder would mean that the text was not translated.
    QVERIFY(popup.searchLine()->placeholderText() != "#IDS_Device_Searsh");
    popup.searchLine()->setText(text);
    QCOMPARE(rows(popup), expected);
    // Applies only to searches that list QRYILL. The row shows the name as it is, but a tooltip
    // would render the tags as rich text, so there they must be escaped.
    if (QListWidgetItem *row = rowOf(popup, "QRYILL"))
        QCOMPARE(row->toolTip(), QString("&lt;b&gt;Ill&lt;/b&gt; level_QRYILL"));
    // The later tests work on the reader's own entries, so the small index must not stay behind.
    // They rely on an emptied index being filled again.
    m_device.command()->pageItems().clear();
}

void TstCmdSearch::realIndex()
{
    // The device's own index: every hit holds the text and the order is by command.
    VXSearchCmd popup;
    popup.setCommand(m_device.command());
    popup.searchLine()->setText("ill");
    QVERIFY(popup.resultList()->count() > 0);
    QString last;
    for (int i = 0; i < popup.resultList()->count(); ++i) {
        const VXPageItem item = popup.resultList()->item(i)->data(Qt::UserRole).value<VXPageItem>();
        // Strictly greater checks two things at once: ascending order and no command listed twice.
        // The empty start value lets any first command pass.
        QVERIFY(item.cmd > last);
        last = item.cmd;
        QVERIFY((item.displayName + item.cmd).contains("ill", Qt::CaseInsensitive));
    }
    QVERIFY(rowOf(popup, "ILLENA"));
}

void TstCmdSearch::onlyDoubleClickJumps()
{
    BCodeEditFrame frame;
    frame.resize(1400, 760);
    frame.show();
    // Without a page argument the frame opens on page 0, so the jump to the advanced page can be
    // seen as a change to 1.
    QVERIFY(frame.init(m_device.deviceId(), QVariant()));
    QCOMPARE(frame.currentPage(), 0);
    // An item of the "Interface" topic.
    VXPageItem target;
    // Keeps the first match in command order; once target has a command, the last condition shuts
    // out the rest.
    for (const VXPageItem &i : m_device.command()->pageItems())
        if (i.pageName == "Page Interface" && i.pageKind == 1 && target.cmd.isEmpty())
            target = i;
    QVERIFY(!target.cmd.isEmpty());

    // The popup may be deleted when it closes after a jump. The QPointer then turns null, which is
    // why the checks below test it before using it.
    QPointer<VXSearchCmd> popup = new VXSearchCmd(&frame);
    popup->showForCommand(m_device.command());
    QVERIFY(popup->isVisible());
    // Lower case again, and the text may find more than one entry, so the row is looked up by its
    // command.
    popup->searchLine()->setText(target.cmd.toLower());
    QListWidgetItem *row = rowOf(*popup, target.cmd);
    QVERIFY(row);
    // Taken in viewport coordinates, which is why the clicks go to the viewport and not to the
    // list widget itself.
    const QRect rect = popup->resultList()->visualItemRect(row);
    // Return and a single click both have to leave the frame on page 0 and the popup open; only
    // then does the double click prove anything.
    QTest::keyClick(popup->searchLine(), Qt::Key_Return);
    QTest::mouseClick(popup->resultList()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(frame.currentPage(), 0);
    QVERIFY(popup && popup->isVisible());

    QTest::mouseDClick(popup->resultList()->viewport(), Qt::LeftButton, {}, rect.center());
    // Closing may take a turn of the event loop, so this polls, and accepts a popup that is
    // deleted as well as one that is hidden.
    QTRY_VERIFY(!popup || !popup->isVisible());
    QCOMPARE(frame.currentPage(), 1);
    AdvancedSettingsWidget *advanced = frame.advancedPage();
    QVERIFY(advanced);
    // The topic of the item is the checked navigator button.
    bool topicChecked = false;
    for (QAbstractButton *b : advanced->findChildren<QAbstractButton *>())
        if (b->isChecked() && b->property("propertyId").toString().startsWith("Page Interface"))
            topicChecked = true;
    QVERIFY(topicChecked);
}

void TstCmdSearch::jumpToQuickPage()
{
    BCodeEditFrame frame;
    frame.resize(1400, 760);
    frame.show();
    // Starts on page 1, so that arriving at page 0 is the work of the jump.
    QVERIFY(frame.init(m_device.deviceId(), QVariant(1)));
    QCOMPARE(frame.currentPage(), 1);
    VXSearchCmd popup;
    popup.setCommand(m_device.command());
    popup.searchLine()->setText("ill");
    QListWidgetItem *row = rowOf(popup, "ILLENA");
    QVERIFY(row);
    const VXPageItem item = row->data(Qt::UserRole).value<VXPageItem>();
    QCOMPARE(item.pageKind, 0);
    // Calls the handler directly, so the popup need not be visible.
    popup.onItemDoubleClicked(row);
    QCOMPARE(frame.currentPage(), 0);
    QuickSettingsWidget *quick = frame.quickPage();
    // The tab depends on the page name of the item: global settings have their own container, and
    // other quick items belong to the current settings.
    QWidget *expected = item.pageName == "Page Global Settings" ? quick->globalContainer()
                                                                  : quick->currentSettingsContainer();
    // Makes sure that the container really is a tab before it is compared with the current one.
    QVERIFY(quick->propertyTabs()->indexOf(expected) >= 0);
    QCOMPARE(quick->propertyTabs()->currentWidget(), expected);
    // An item of a page the quick page does not show changes nothing.
    QWidget *before = quick->propertyTabs()->currentWidget();
    // The kind is 0, so the item is meant for the quick page, but "Page Other" has no tab there.
    quick->refreshPages(QVariant::fromValue(entry("BEPVOL", "Beep", "Page Other", 0)));
    QCOMPARE(quick->propertyTabs()->currentWidget(), before);
}

void TstCmdSearch::rfidFrame()
{
    DeviceFixture rfid;
    QVERIFY(rfid.start(DeviceFixture::Tcp, QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml"),
                       {{"rfid", "1"}}));
    // Both frames are alive at the same time, each on its own reader, so the popup has two
    // possible targets and must pick the one that belongs to its command.
    BCodeEditFrame barcode;
    QVERIFY(barcode.init(m_device.deviceId(), QVariant()));
    RFIDEditFrame frame;
    QVERIFY(frame.init(rfid.deviceId(), QVariant()));
    setIndex(rfid.command(), {entry("RFPOWR", "Reader power", "Page RFID", 1)});
    VXSearchCmd popup;
    popup.setCommand(rfid.command());
    popup.searchLine()->setText("power");
    QCOMPARE(popup.resultList()->count(), 1);
    popup.onItemDoubleClicked(popup.resultList()->item(0));
    // The RFID frame gets it; the barcode frame stays where it was.
    QCOMPARE(frame.locatedItems().size(), 1);
    QCOMPARE(frame.locatedItems().first().cmd, QString("RFPOWR"));
    // The item has kind 1, which would have taken a barcode frame to page 1.
    QCOMPARE(barcode.currentPage(), 0);
}

void TstCmdSearch::deviceGone()
{
    // Its own reader, because stopping the shared one would affect the rest of the class.
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    VXSearchCmd popup;
    popup.setCommand(device.command());
    popup.searchLine()->setText("ill");
    QVERIFY(popup.resultList()->count() > 0);
    // The list owns its items and may drop them when the device goes or the search changes. The
    // copy keeps the stored entry and belongs to no list, so the test deletes it itself.
    auto *kept = new QListWidgetItem(*popup.resultList()->item(0));
    device.stop();
    popup.onItemDoubleClicked(kept);
    QCOMPARE(frame.currentPage(), 0);
    // The text has to differ, since setting the same text again emits no change. Whatever contains
    // "ill" also contains "il", so the empty result comes from the missing device and not from the
    // search text.
    popup.searchLine()->setText("il");
    QCOMPARE(popup.resultList()->count(), 0);
    delete kept;
}

VX_BARCODE_TEST_MAIN(TstCmdSearch)
#include "tst_cmdsearch.moc"
