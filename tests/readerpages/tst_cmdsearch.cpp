// The command search popup over a fake reader's index: which entries a text finds and in
// which order, that only a double click jumps (to the page of the live barcode or RFID
// frame), and that a popup whose device went away does nothing.
#include "../common/barcodetest.h"
#include "../common/barcodepagetest.h"
#include "devicefixture.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "codesettingwidget.h"
#include "quicksettingswidget.h"
#include "rfideditframe.h"
#include "rfidsettingswidget.h"
#include "rfidtoolswidget.h"
#include <QStackedWidget>
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxsearchcmd.h"
#include "vxcontrolbase.h"
#include "vxreadercontrols.h"
#include "vxpropertywidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {
QStringList rows(VXSearchCmd &popup)
{
    QStringList texts;
    for (int i = 0; i < popup.resultList()->count(); ++i)
        texts.append(popup.resultList()->item(i)->text());
    return texts;
}

VXPageItem entry(const char *cmd, const char *name, const char *page, int kind)
{
    VXPageItem item;
    item.cmd = QLatin1String(cmd);
    item.displayName = QString::fromUtf8(name);
    item.pageName = QLatin1String(page);
    item.pageId = QStringLiteral("0");
    item.pageKind = kind;
    item.controlType = QStringLiteral("ComboBox");
    return item;
}

// A small index in place of the device's own, keyed by command as the model keeps it.
void setIndex(VXDeviceCommand *model, const QList<VXPageItem> &items)
{
    QMap<QString, VXPageItem> &index = model->pages().pageItems();
    index.clear();
    for (const VXPageItem &i : items)
        index.insert(i.cmd, i);
}

QListWidgetItem *rowOf(VXSearchCmd &popup, const QString &cmd)
{
    for (int i = 0; i < popup.resultList()->count(); ++i)
        if (popup.resultList()->item(i)->data(Qt::UserRole).value<VXPageItem>().cmd == cmd)
            return popup.resultList()->item(i);
    return nullptr;
}
} // namespace

class TstCmdSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_device.stop(); }
    void hits_data();
    void hits();
    void realIndex();
    void returnOrDoubleClickOpensTheHit();
    void jumpToQuickPage();
    void everyHitShowsItsRow();
    void rfidFrame();
    void deviceGone();

private:
    DeviceFixture m_device;
};

void TstCmdSearch::initTestCase()
{
    registerReaderControls();
    bctest::registerControls();
    QVERIFY(m_device.start(DeviceFixture::Tcp));
}

void TstCmdSearch::hits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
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
    setIndex(m_device.command(), {entry("ZZZILL", "Other", "Page Other", 1),
                                  entry("BEPVOL", "Beep volume", "Page Device Settings", 1),
                                  entry("ILLENA", "Illumination", "Page Global Settings", 0),
                                  entry("QRYILL", "<b>Ill</b> level", "Page Other", 1),
                                  entry("AIMILL", "Aim fill light", "Page Device Settings", 1),
                                  entry("ILLCOL", "", "Page Global Settings", 0)});
    VXSearchCmd popup;
    popup.setCommand(m_device.command());
    QCOMPARE(popup.size(), QSize(380, 400));
    QVERIFY(popup.searchLine()->placeholderText() != "#IDS_Device_Searsh");
    popup.searchLine()->setText(text);
    QCOMPARE(rows(popup), expected);
    if (QListWidgetItem *row = rowOf(popup, "QRYILL"))
        QCOMPARE(row->toolTip(), QString("&lt;b&gt;Ill&lt;/b&gt; level_QRYILL"));
    m_device.command()->pages().pageItems().clear();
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
        QVERIFY(item.cmd > last);
        last = item.cmd;
        QVERIFY((item.displayName + item.cmd).contains("ill", Qt::CaseInsensitive));
    }
    QVERIFY(rowOf(popup, "ILLENA"));
}

// A single click only highlights a hit; Return on the highlighted hit (the field keeps the
// keys) or a double click opens its page.
void TstCmdSearch::returnOrDoubleClickOpensTheHit()
{
    BCodeEditFrame frame;
    frame.resize(1400, 760);
    frame.show();
    QVERIFY(frame.init(m_device.deviceId(), QVariant()));
    QCOMPARE(frame.currentPage(), 0);
    // An item of the "Interface" topic.
    const VXPageItem target = m_device.command()->pages().pageItems().value("AUTOUR");
    QCOMPARE(target.pageName, QString("Page Interface"));
    QCOMPARE(target.pageKind, 1);

    for (const bool byReturn : {true, false}) {
        frame.showPage(0);
        QCOMPARE(frame.currentPage(), 0);
        QPointer<VXSearchCmd> popup = new VXSearchCmd(&frame);
        popup->showForCommand(m_device.command());
        QVERIFY(popup->isVisible());
        popup->searchLine()->setText(target.cmd.toLower());
        QListWidgetItem *row = rowOf(*popup, target.cmd);
        QVERIFY(row);
        const QRect rect = popup->resultList()->visualItemRect(row);
        QTest::mouseClick(popup->resultList()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(frame.currentPage(), 0);
        QVERIFY(popup && popup->isVisible());
        if (byReturn)
            QTest::keyClick(popup->searchLine(), Qt::Key_Return);
        else
            QTest::mouseDClick(popup->resultList()->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(!popup || !popup->isVisible());
        QCOMPARE(frame.currentPage(), 1);
        delete popup;
    }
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
    QVERIFY(frame.init(m_device.deviceId(), QVariant(1)));
    QCOMPARE(frame.currentPage(), 1);
    VXSearchCmd popup;
    // The frame's tool bar opens the search inside the frame; here it is handed the frame's device.
    VXPageDeviceLink::handTo(&popup, frame.deviceContext());
    popup.setCommand(m_device.command());
    popup.searchLine()->setText("ill");
    QListWidgetItem *row = rowOf(popup, "ILLENA");
    QVERIFY(row);
    const VXPageItem item = row->data(Qt::UserRole).value<VXPageItem>();
    QCOMPARE(item.pageKind, 0);
    popup.openHit(row);
    QCOMPARE(frame.currentPage(), 0);
    QuickSettingsWidget *quick = frame.quickPage();
    QWidget *expected = item.pageName == "Page Global Settings" ? quick->globalContainer()
                                                                  : quick->currentSettingsContainer();
    QVERIFY(quick->propertyTabs()->indexOf(expected) >= 0);
    QCOMPARE(quick->propertyTabs()->currentWidget(), expected);
    // An item of a page the quick page does not show changes nothing.
    QWidget *before = quick->propertyTabs()->currentWidget();
    quick->refreshPages(QVariant::fromValue(entry("BEPVOL", "Beep", "Page Other", 0)));
    QCOMPARE(quick->propertyTabs()->currentWidget(), before);
}

void TstCmdSearch::everyHitShowsItsRow()
{
    // Each hit the popup offers for the device's own index, double-clicked: the frame shows a
    // page on which the setting's control is visible, holds something to operate, lies in
    // view and has the focus. What cannot be shown so is not offered.
    BCodeEditFrame frame;
    frame.resize(1400, 760);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.init(m_device.deviceId(), QVariant()));
    QStringList offered, failures;
    const QList<VXPageItem> entries = m_device.command()->pages().pageItems().values();
    for (const VXPageItem &entry : entries) {
        QPointer<VXSearchCmd> popup = new VXSearchCmd(&frame);
        popup->setCommand(m_device.command());
        popup->searchLine()->setText(entry.cmd);
        QListWidgetItem *row = rowOf(*popup, entry.cmd);
        if (!row) {
            delete popup;
            continue;
        }
        offered << entry.cmd;
        popup->openHit(row);
        QTRY_VERIFY(!popup || !popup->isVisible());
        delete popup;
        // The setting's own control, or for a symbology's enable command its tile's box.
        auto problem = [&]() -> QString {
            QWidget *w = nullptr;
            for (VXPropertyWidget *page : frame.findChildren<VXPropertyWidget *>())
                if (VXControlBase *c = page->findControl(entry.cmd))
                    if (c->widget() && c->widget()->isVisible())
                        w = c->widget();
            for (CodeItem *tile : frame.findChildren<CodeItem *>(entry.cmd))
                if (!w && tile->isVisible())
                    w = tile->checkBox();
            if (!w)
                return "no visible control";
            if (w->sizeHint().isEmpty())
                return "empty control";
            QScrollArea *area = nullptr;
            for (QWidget *p = w; p && !area; p = p->parentWidget())
                area = qobject_cast<QScrollArea *>(p);
            if (!area || !area->viewport()->rect().intersects(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size())))
                return "out of view";
            QWidget *focus = w->window()->focusWidget();
            if (!focus || (focus != w && !w->isAncestorOf(focus)))
                return "not focused";
            return QString();
        };
        DeviceFixture::waitFor([&] { return problem().isEmpty(); }, 5000);
        if (!problem().isEmpty())
            failures << QString("%1 (%2): %3").arg(entry.cmd, entry.pageName, problem());
        qDeleteAll(frame.findChildren<CodePopupWidget *>());
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    for (const char *cmd : {"BEPVOL", "128ENA", "C39MIN", "EXPFET", "AUTOUR"})
        QVERIFY2(offered.contains(cmd), cmd);
    // The serial settings show only on the RS232 interface: not offered on this TCP reader.
    QVERIFY2(!offered.contains("232BAD"), qPrintable(offered.join(",")));
    QVERIFY(offered.size() > 10);
}

void TstCmdSearch::rfidFrame()
{
    DeviceFixture rfid;
    QVERIFY(rfid.start(DeviceFixture::Tcp, QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml"),
                       {{"rfid", "1"}}));
    BCodeEditFrame barcode;
    QVERIFY(barcode.init(m_device.deviceId(), QVariant()));
    RFIDEditFrame frame;
    QVERIFY(frame.init(rfid.deviceId(), QVariant()));
    setIndex(rfid.command(), {entry("TRGMOD", "Trigger mode", "Page RFID IO", 1)});
    // Opened from the RFID page's tools bar, as the user does.
    QVERIFY(frame.settingsPage());
    RfidToolsWidget *bar = frame.settingsPage()->toolsBar();
    QVERIFY(bar->button("Id_Btn_SearchCmd"));
    bar->button("Id_Btn_SearchCmd")->click();
    QPointer<VXSearchCmd> opened = bar->findChild<VXSearchCmd *>();
    QVERIFY(opened);
    VXSearchCmd &popup = *opened;
    popup.searchLine()->setText("trigger");
    QCOMPARE(popup.resultList()->count(), 1);
    popup.openHit(popup.resultList()->item(0));
    // The RFID frame opens the page of the found setting; the barcode frame stays where it was.
    QVERIFY(frame.settingsPage());
    QWidget *shown = frame.settingsPage()->pageStack()->currentWidget();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QString("IO"));
    QCOMPARE(barcode.currentPage(), 0);
}

void TstCmdSearch::deviceGone()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    VXSearchCmd popup;
    popup.setCommand(device.command());
    popup.searchLine()->setText("ill");
    QVERIFY(popup.resultList()->count() > 0);
    auto *kept = new QListWidgetItem(*popup.resultList()->item(0));
    device.stop();
    popup.openHit(kept);
    QCOMPARE(frame.currentPage(), 0);
    popup.searchLine()->setText("il");
    QCOMPARE(popup.resultList()->count(), 0);
    delete kept;
}

VX_BARCODE_TEST_MAIN(TstCmdSearch)
#include "tst_cmdsearch.moc"
