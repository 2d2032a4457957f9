// The information panel and the device card: rows from the device's information text
// (reused, hidden, split at the first colon), the kept selection, the area's height, the
// card's port line, and the copy menu read back from the X clipboard with xclip.
#include "../common/mainwindowtest.h"
#include "devicecardwidget.h"
#include "deviceinfowidget.h"
#include "labelex.h"
#include "mainframe.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QTimer>

namespace {
// A local device: its information text is "AllInfos" as it stands.
QPointer<VXDeviceConnector> device(VXDeviceConnector &c, const QString &allInfos, const VXDeviceInfoMap &more = {})
{
    // These three entries are defaults: a key that also stands in "more" overwrites its default in
    // the loop, because insert replaces the value of an existing key.
    VXDeviceInfoMap info{{"Device Type", "1"}, {"Product Name", "VXS-FR100"}, {"AllInfos", allInfos}};
    for (auto it = more.begin(); it != more.end(); ++it)
        info.insert(it.key(), it.value());
    c.updateDeviceInfo("dev", info);
    // The QPointer does not own the connector. It stays with the calling test, and the pointer
    // turns null once that local is destroyed.
    return &c;
}

// Rows as "key|value". It asks isHidden rather than isVisible because several tests never show the
// panel, and children of an unshown window are not visible even when nothing has hidden them.
QStringList shownRows(const DeviceInfoWidget &w)
{
    QStringList out;
    for (const DeviceInfoWidget::Row &r : w.rows())
        if (r.used && !r.key->isHidden())
            out << r.key->text() + "|" + r.value->text();
    return out;
}
} // namespace

// Qt Test runs the private slots in declared order and calls a "_data" slot first to fill the
// table of its namesake. Widgets and connectors are local to a slot, but the language is shared
// through VXI18nUtil::instance().
class TstDeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void portRowInEveryLanguage();
    void rowsReusedAndHidden();
    void selectionKept();
    void areaHeight();
    void card_data();
    void card();
    void copyMenu();
};

void TstDeviceInfo::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // The key keeps its colon and the value loses the blanks around it: "Firmware: 1.2 " becomes
    // "Firmware:" and "1.2".
    QTest::newRow("plain") << "Serial Number:S1\r\nFirmware: 1.2 \r\n" << QStringList{"Serial Number:|S1", "Firmware:|1.2"};
    QTest::newRow("MAC keeps its colons") << "MAC Address:02:51:00:00:00:41\r\n"
                                          << QStringList{"MAC Address:|02:51:00:00:00:41"};
    // Three of the four lines give no row: "banner line" has no colon, " : orphan" has only a
    // blank before it, and one is empty.
    QTest::newRow("no colon, empty key, empty lines skipped")
        << "banner line\r\n : orphan\r\n\r\nModel:X\r\n" << QStringList{"Model:|X"};
    QTest::newRow("markup stays text") << "Note:<b>bold</b>\r\n" << QStringList{"Note:|<b>bold</b>"};
}

void TstDeviceInfo::rows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    DeviceInfoWidget w;
    VXDeviceConnector c;
    w.setConnector(device(c, text));
    QCOMPARE(shownRows(w), rows);
    // The whole text stays for "copy all", unshown lines and line ends included.
    QCOMPARE(w.fullText(), c.deviceInfoText());
    // Compares the start only, so text that the connector adds after the given lines would be
    // accepted.
    QVERIFY(w.fullText().startsWith(text));
    // QLabel guesses at markup by default, so the key needs the plain format set on it. The value
    // is a line edit, read-only so that it can be selected but not changed.
    for (const DeviceInfoWidget::Row &r : w.rows()) {
        QCOMPARE(r.key->textFormat(), Qt::PlainText);
        QVERIFY(r.value->isReadOnly());
    }
    // A null connector leaves the panel as it is.
    w.setConnector(nullptr);
    QCOMPARE(shownRows(w), rows);
}

// A serial reader's port is a row of the panel in Chinese as in English (the Chinese label's
// full-width colon once hid it).
void TstDeviceInfo::portRowInEveryLanguage()
{
    const struct
    {
        const char *language, *row;
    } cases[] = {{"en", "COM Port:|100"}, {"zh_cn", "串口:|100"}};
    for (const auto &c : cases) {
        // The language is loaded before the panel and the connector are built, so that both work
        // in it from the start.
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QLatin1String(c.language)));
        DeviceInfoWidget w;
        VXDeviceConnector connector;
        w.setConnector(device(connector, "Serial Number:S1\r\n", {{"COM", "100"}}));
        QVERIFY2(shownRows(w).contains(QString::fromUtf8(c.row)), qPrintable(shownRows(w).join(" / ")));
    }
    // Back to English, since later slots compare English texts, for example "Copy" in copyMenu().
    QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
}

// Takes one panel through 4, 1 and 6 lines. Rows are not removed when the text gets shorter: 4
// stay, 3 of them unused, and the longer text then adds 2.
void TstDeviceInfo::rowsReusedAndHidden()
{
    DeviceInfoWidget w;
    VXDeviceConnector a, b, c;
    w.setConnector(device(a, "A:1\r\nB:2\r\nC:3\r\nD:4\r\n"));
    QCOMPARE(w.rows().size(), 4);
    // The address of the first value edit is kept to prove reuse: rebuilt rows could show the same
    // text, but in another widget.
    const QLineEdit *first = w.rows().first().value;
    w.setConnector(device(b, "X:9\r\n"));
    QCOMPARE(w.rows().size(), 4);
    QCOMPARE(w.rows().first().value, first);
    int used = 0;
    for (const DeviceInfoWidget::Row &r : w.rows()) {
        used += r.used;
        QCOMPARE(r.key->isHidden(), !r.used);
        QCOMPARE(r.value->isHidden(), !r.used);
    }
    QCOMPARE(used, 1);
    w.setConnector(device(c, "1:a\r\n2:b\r\n3:c\r\n4:d\r\n5:e\r\n6:f\r\n"));
    QCOMPARE(w.rows().size(), 6);
    QCOMPARE(w.rows().first().value, first);
    QCOMPARE(shownRows(w).first(), QString("1:|a"));
}

void TstDeviceInfo::selectionKept()
{
    DeviceInfoWidget w;
    VXDeviceConnector a, b;
    w.setConnector(device(a, "A:first value\r\nB:other\r\n"));
    // Selects "fir". After the change of device the whole new value is selected, 19 characters and
    // not the first 3, while the row without a selection stays without one.
    w.rows().at(0).value->setSelection(0, 3);
    w.setConnector(device(b, "A:second device value\r\nB:more\r\n"));
    QCOMPARE(w.rows().at(0).value->selectedText(), QString("second device value"));
    QVERIFY(!w.rows().at(1).value->hasSelectedText());
}

void TstDeviceInfo::areaHeight()
{
    DeviceInfoWidget w;
    w.resize(900, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    VXDeviceConnector a, b;
    w.setConnector(device(a, "A:1\r\nB:2\r\nC:3\r\n"));
    // 40 for a row plus 10: three rows make 130, which fits the panel.
    QCOMPARE(w.scrollArea()->height(), 3 * 40 + 10);
    QString many;
    for (int i = 0; i < 30; ++i)
        many += QStringLiteral("K%1:v\r\n").arg(i);
    // Thirty rows would need 30 * 40 + 10 = 1210 in a window 400 high, so the area stops at the
    // panel's height less 20.
    w.setConnector(device(b, many));
    const int panel = w.findChild<QWidget *>("panelDeviceInfo")->height();
    QCOMPARE(w.scrollArea()->height(), panel - 20);
    // The picture is left out on small screens.
    QCOMPARE(w.findChild<QWidget *>("widgetPicture")->isHidden(), !MainFrame::isScreenLargerThan(1024, 768));
}

void TstDeviceInfo::card_data()
{
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<QString>("port");
    // With both a port and an address present the port wins.
    QTest::newRow("serial device with an address too")
        << VXDeviceInfoMap{{"COM", "COM7"}, {"Ip Address", "127.0.0.5"}} << "COM:COM7";
    QTest::newRow("network device") << VXDeviceInfoMap{{"Ip Address", "127.0.0.5"}} << "IP:127.0.0.5";
    // With neither key the line keeps what the previous device put there, the COM1 that card()
    // sets up first.
    QTest::newRow("neither: unchanged") << VXDeviceInfoMap{} << "COM:COM1";
}

void TstDeviceInfo::card()
{
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(QString, port);
    DeviceCardWidget card;
    VXDeviceConnector before, c;
    // This first device leaves a port line and a picture on the card, so that the checks below can
    // tell kept values from new ones.
    before.updateDeviceInfo("b", {{"Product Name", "VXS-HR20"}, {"Serial Number", "OLD"}, {"COM", "COM1"}});
    card.setConnector(&before);
    const QImage picture = card.pictureLabel()->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(!picture.isNull());
    info.insert("Serial Number", "SN<9>");
    info.insert("Product Name", "VXS-FR100");
    c.updateDeviceInfo("d", info);
    card.setConnector(&c);
    QCOMPARE(card.nameLabel()->fullText(), QString("VXS-FR100"));
    QCOMPARE(card.serialLabel()->fullText(), QString("SN:SN<9>"));
    QCOMPARE(card.serialLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(card.portLabel()->text(), port);
    // A picture once shown stays.
    QCOMPARE(card.pictureLabel()->pixmap(Qt::ReturnByValue).toImage(), picture);
    card.setConnector(nullptr);
    QCOMPARE(card.portLabel()->text(), port);
    // Without a product name the card says so.
    VXDeviceConnector nameless;
    nameless.updateDeviceInfo("n", {{"Serial Number", "N"}});
    card.setConnector(&nameless);
    QCOMPARE(card.nameLabel()->fullText(), QString("UNKNOW"));
    // The missing product name affects the name line alone; the serial number is there and stays
    // shown.
    QVERIFY(!card.serialLabel()->isHidden());
    // An offline model's card: no empty "SN:" line and no empty port line.
    DeviceCardWidget offline;
    VXDeviceConnector model;
    model.updateDeviceInfo("offLine_VXS-HR20", {{"offLine", "1"}, {"Product Name", "VXS-HR20"}});
    // This needs a fresh card: one that had shown a port would keep that line for a device without
    // port and address.
    offline.setConnector(&model);
    QCOMPARE(offline.nameLabel()->fullText(), QString("VXS-HR20"));
    QVERIFY(offline.serialLabel()->isHidden());
    QVERIFY(offline.portLabel()->isHidden());
}

void TstDeviceInfo::copyMenu()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the X clipboard needs an X server (run under xvfb-run)");
    DeviceInfoWidget w;
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    VXDeviceConnector c;
    // The middle line has no colon and gets no row, so the MAC address is row 1, not row 2.
    w.setConnector(device(c, "Serial Number:S-77\r\nbanner without colon\r\nMAC Address:02:51:00:00:00:41\r\n"));
    QLineEdit *mac = w.rows().at(1).value;
    QCOMPARE(mac->text(), QString("02:51:00:00:00:41"));

    const auto clipboard = []() -> QString {
        QProcess xclip;
        xclip.start("xclip", {"-o", "-selection", "clipboard"});
        // The studio owns the selection: it must keep answering while xclip reads.
        QElapsedTimer t;
        t.start();
        // QProcess::waitForFinished would not do here: it blocks the event loop that has to serve
        // xclip. If xclip cannot be started the state returns to NotRunning, the output is empty
        // and the comparison fails.
        while (xclip.state() != QProcess::NotRunning && t.elapsed() < 5000)
            QTest::qWait(10);
        return QString::fromUtf8(xclip.readAllStandardOutput());
    };
    for (const char *action : {"actCopy", "actCopyAll"}) {
        QString chosen;
        // Armed before the event is sent, so that it can fire while the menu is open even if
        // sendEvent does not return until the menu closes.
        QTimer::singleShot(100, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *a = menu->findChild<QAction *>(action);
            chosen = a ? a->text() : QString();
            if (a)
                a->trigger();
            // trigger() runs the action without closing the popup, so it is closed by hand. With
            // no popup the lambda returns early, "chosen" stays empty and the check below fails.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), mac->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(mac, &event);
        // It copies: it is called so (the compare dialog's "take over" is a text of its own).
        QCOMPARE(chosen, QString(qstrcmp(action, "actCopy") == 0 ? "Copy" : "Copy all"));
        // Nothing is selected in the edit, so "Copy" has to give the row's whole value.
        const QString expected = qstrcmp(action, "actCopy") == 0 ? mac->text() : c.deviceInfoText();
        QCOMPARE(clipboard(), expected);
    }
    // Without this check the "Copy all" comparison would also pass if the line were missing from
    // both sides.
    QVERIFY(c.deviceInfoText().contains("banner without colon\r\n"));
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it;
// otherwise its meta-object is undefined at link time.
MW_TEST_MAIN(TstDeviceInfo)
#include "tst_deviceinfo.moc"
