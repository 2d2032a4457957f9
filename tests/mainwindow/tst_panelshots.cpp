// Screenshots of the device panel's dialogs with realistic content (build/screenshots/): the
// compare dialog on the offline reader with the sample settings file, the console with a few
// exchanges with the fake reader, the console on its own pty port, and the camera's device
// settings; every dialog of the main window and of its navigation bar, shown, audited and
// closed.
#include "aboutdlg.h"
#include "visionservices.h"
#include "adddevicedlg.h"
#include "batchfirmwareupgradewidget.h"
#include "changenetworksettingdlg.h"
#include "checkupdatedlg.h"
#include "comparewidget.h"
#include "tabwidgetex.h"
#include "devicealiasdlg.h"
#include "devicefixture.h"
#include "devicesettingsdlg.h"
#include "firmwareupgradewidget.h"
#include "ftpsettingdialog.h"
#include "ftpsettingwidget.h"
#include "../common/homeselect.h"
#include "ipeditwidget.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "../common/mainwindowtest.h"
#include "navbutton.h"
#include "sendcmddlg.h"
#include "statisticssettingwidget.h"
#include "studioregistration.h"
#include "toolbuttonex.h"
#include "setcodedialog.h"
#include "vxquickselectiontooldialog.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxpixelcontrast.h"
#include "vxscreenaudit.h"
#include "vxuihelper.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"
#include "wmessagebox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

class TstPanelShots : public QObject
{
    Q_OBJECT
private slots:
    // A closed statistics frame logs out on a later turn of the loop, as it does in the
    // running studio: the loop turns before the program ends.
    void cleanupTestCase() { QTest::qWait(300); }
    void initTestCase();
    void compare();
    void compareAsItOpens();
    void console();
    void consolePort();
    void deviceSettings();
    void addDevice();
    void ftpSettings();
    void mainDialogs_data();
    void mainDialogs();
    void navigation_data();
    void navigation();
    void statisticsPage();

private:
    bool save(QWidget *w, const QString &name);
    QString m_dir = QStringLiteral(VX_BINARY_DIR "/screenshots");
};

void TstPanelShots::initTestCase()
{
    VXControlsMnt::instance()->registerDefaultControls();
    registerStudioPanels();
    // The camera's device settings read its pages through its tool catalogue.
    registerVisionServices();
    QDir().mkpath(m_dir);
}

bool TstPanelShots::save(QWidget *w, const QString &name)
{
    w->show();
    QTest::qWait(150);
    return vxtest::shootScreen(w, name);
}

// "Default vs current" as the dialog opens, no filter ticked: the reader's settings listed,
// each a command, none a page's panel file.
void TstPanelShots::compareAsItOpens()
{
    DeviceFixture offline;
    QVERIFY(offline.start(DeviceFixture::Offline));
    CompareWidget dlg{QPointer<VXDeviceCommand>(offline.command())};
    dlg.tabs()->setCurrentWidget(dlg.defaultPage());
    dlg.resize(1200, 700);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget *table = dlg.defaultPage()->table();
    QTRY_VERIFY(table->rowCount() > 20);
    for (int r = 0; r < table->rowCount(); ++r)
        QVERIFY2(!table->item(r, 1)->text().contains(".xml"), qPrintable(table->item(r, 1)->text()));
    QVERIFY(save(&dlg, "compare-open.png"));
}

void TstPanelShots::compare()
{
    DeviceFixture offline;
    QVERIFY(offline.start(DeviceFixture::Offline));
    CompareWidget dlg{QPointer<VXDeviceCommand>(offline.command())};
    VXUIHelper::setDialogHook([](const QString &, const QString &) {
        return QStringList{QStringLiteral(VX_SOURCE_DIR "/data/samples/settings/VXS-HR20-settings.xml")};
    });
    CompareXmlWidget *page = dlg.filePage();
    page->showUnmatchedBox()->click();
    // The note on the two commands the reader does not know is closed.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<WMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(20);
    page->findChild<QPushButton *>("btnBrowse")->click();
    QTest::qWait(300);
    page->refreshTable();
    VXUIHelper::setDialogHook({});
    QVERIFY(page->table()->rowCount() >= 5);
    dlg.resize(1200, 700);
    QVERIFY(save(&dlg, "compare.png"));
}

void TstPanelShots::console()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    auto *dlg = new SendCmdDlg(QPointer<VXDeviceConnector>(device.connector()));
    dlg->resize(1200, 720);
    for (const char *c : {"QRYSYS", "BEPVOL*", "#BEPVOL2", "QRYPDN"}) {
        const int before = dlg->records().size();
        dlg->commandBox()->setEditText(c);
        dlg->OnBtnSendClicked();
        QTRY_COMPARE(dlg->records().size(), before + 2);
    }
    dlg->OnBarcodeReceived("0123456789012");
    dlg->findChildren<QCheckBox *>().at(2)->click(); // request and response tags
    QVERIFY(save(dlg, "console.png"));
    delete dlg;
}

void TstPanelShots::consolePort()
{
    SocatPtyPair pty;
    FakeReaderProcess fake;
    QVERIFY(pty.start());
    QVERIFY(fake.start({"--pty", pty.peer()}));
    qputenv("VX_EXTRA_SERIAL_PORTS", pty.dut().toUtf8());
    qputenv("VX_SERIAL_PORTS", "42=" + pty.dut().toUtf8());
    auto *dlg = new SendCmdDlg;
    dlg->resize(1200, 720);
    const int i = dlg->portBox()->findText(pty.dut());
    QVERIFY(i >= 0);
    dlg->portBox()->setCurrentIndex(i);
    dlg->openButton()->click();
    QVERIFY(dlg->isPortOpen());
    dlg->commandBox()->setEditText("QRYSYS");
    dlg->OnBtnSendClicked();
    QTRY_COMPARE(dlg->records().size(), 2);
    QVERIFY(save(dlg, "console-port.png"));
    delete dlg;
    qunsetenv("VX_EXTRA_SERIAL_PORTS");
    qunsetenv("VX_SERIAL_PORTS");
}

void TstPanelShots::deviceSettings()
{
    DeviceFixture camera;
    QVERIFY(camera.start(DeviceFixture::Tcp, VX_SOURCE_DIR "/tests/peers/models/visioncamera.xml",
                         {{"ZQI SUPPORT", "1"}}));
    DeviceSettingsDlg dlg;
    dlg.init(QPointer<VXDeviceConnector>(camera.connector()));
    QVERIFY(dlg.pages()->count() == 1);
    QVERIFY(save(&dlg, "devicesettings.png"));
    // Every choice is readable whole beside its arrow ("Continuous" of the trigger mode).
    int combos = 0;
    for (QComboBox *c : dlg.findChildren<QComboBox *>()) {
        if (!c->isVisible())
            continue;
        ++combos;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.currentText = c->currentText();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i)
            // Some room between the text and the arrow: the style draws the text inset.
            QVERIFY2(c->fontMetrics().horizontalAdvance(c->itemText(i)) + 8 <= field.width(),
                     qPrintable(QStringLiteral("%1: %2 in %3 px").arg(c->objectName(), c->itemText(i)).arg(field.width())));
    }
    QVERIFY(combos > 0);
    // Each page of the list has a picture of its own: the first and second page's pictures,
    // each taken while its page is not the chosen one, differ.
    QList<NavButton *> pages;
    for (NavButton *b : dlg.findChildren<NavButton *>())
        if (b->isVisible())
            pages << b;
    QVERIFY(pages.size() >= 2);
    const auto picture = [](NavButton *b) {
        return b->grab().toImage().copy(10, (b->height() - 40) / 2, 40, 40).convertToFormat(QImage::Format_RGB32);
    };
    QVERIFY(pages.at(0)->isChecked() && !pages.at(1)->isChecked());
    const QImage second = picture(pages.at(1));
    QTest::mouseClick(pages.at(1), Qt::LeftButton);
    QTRY_VERIFY(pages.at(1)->isChecked() && !pages.at(0)->isChecked());
    QTest::mouseMove(&dlg, QPoint(dlg.width() - 5, dlg.height() - 5));
    QVERIFY(picture(pages.at(0)) != second);
}

void TstPanelShots::addDevice()
{
    AddDeviceDlg dlg;
    QVERIFY(save(&dlg, "adddevice.png"));
    const QImage shot = dlg.grab().toImage();
    // Each label is whole, colon included.
    for (QLabel *l : dlg.findChildren<QLabel *>()) {
        if (!l->isVisible() || !dlg.contentWidget()->isAncestorOf(l) || l->text().isEmpty()
            || dlg.addressEdit()->isAncestorOf(l))
            continue;
        QVERIFY2(l->text().endsWith(':'), qPrintable(l->text()));
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), qPrintable(l->text()));
    }
    // Every octet field can be seen: its box stands out from the page around it.
    for (int i = 0; i < 4; ++i) {
        QLineEdit *f = dlg.addressEdit()->field(i);
        QVERIFY(f->isVisible() && f->width() >= f->fontMetrics().horizontalAdvance("255"));
        const QRect r(f->mapTo(&dlg, QPoint(0, 0)), f->size());
        QSet<QRgb> colours;
        for (int x = r.left(); x <= r.right(); ++x)
            colours << shot.pixel(x, r.top()) << shot.pixel(x, r.center().y());
        QVERIFY2(colours.size() > 1, qPrintable(QString::number(i)));
    }
}

void TstPanelShots::ftpSettings()
{
    FtpSettingDialog dlg;
    QVERIFY(save(&dlg, "ftpsettings.png"));
    FtpSettingWidget *w = dlg.settingWidget();
    // The folder row keeps to the label and field columns of the other rows.
    QCOMPARE(w->dirLineEdit()->x(), w->userLineEdit()->x());
    QVERIFY(w->dirButton()->geometry().left() > w->dirLineEdit()->geometry().right());
    QVERIFY(w->dirButton()->geometry().right() <= w->width());
    dlg.reject();
}

using DialogFactory = std::function<WDialogEx *()>;
Q_DECLARE_METATYPE(DialogFactory)

void TstPanelShots::mainDialogs_data()
{
    QTest::addColumn<DialogFactory>("make");
    const QMap<QString, QString> network{{"Serial Number", "DEMO-FR1"}, {"MAC Address", "02:51:00:00:00:41"},
                                         {"Ip Address", "127.0.0.41"}, {"SubNetmask", "255.0.0.0"},
                                         {"Gateway Address", "127.0.0.1"}, {"Use DHCP", "0"}};
    QTest::newRow("about") << DialogFactory([] { return new AboutDlg; });
    QTest::newRow("networksettings") << DialogFactory([network] {
        auto *d = new ChangeNetworkSettingDlg;
        d->setDeviceInfo(network, QStringLiteral("DEMO-FR1"), {{"Product Name", "VXS-FR100"}});
        return d;
    });
    QTest::newRow("devicealias") << DialogFactory([network] {
        QMap<QString, QString> info = network;
        info.insert(QStringLiteral("Product Name"), QStringLiteral("VXS-FR100"));
        info.insert(QStringLiteral("L Alias"), QStringLiteral("Line A entry"));
        return new DeviceAliasEditDlg(info);
    });
    QTest::newRow("console-nodevice") << DialogFactory([] { return new SendCmdDlg; });
    QTest::newRow("statistics") << DialogFactory([] { return new StatisticsSettingWidget; });
    QTest::newRow("checkupdate") << DialogFactory([] { return new CheckUpdateDlg; });
    QTest::newRow("firmwareupgrade")
        << DialogFactory([] { return new FirmwareUpgradeWidget(QPointer<VXDeviceConnector>(), false); });
}

// Each dialog wears the studio's title bar, passes the audit as shown and closes from it.
void TstPanelShots::mainDialogs()
{
    QFETCH(DialogFactory, make);
    QPointer<WDialogEx> dlg = make();
    QVERIFY(dlg);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dlg->titleWidget() && dlg->titleWidget()->isVisible());
    QVERIFY(!dlg->titleLabel()->text().isEmpty() && !dlg->titleLabel()->text().startsWith('#'));
    QTest::qWait(100);
    QVERIFY(vxtest::shootScreen(dlg, QStringLiteral("dialog-%1").arg(QLatin1String(QTest::currentDataTag()))));
    // Every field to type in shows its box: its top edge stands out from the page above it.
    const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QLineEdit *f : dlg->findChildren<QLineEdit *>()) {
        if (!f->isVisible() || qobject_cast<QComboBox *>(f->parentWidget()))
            continue;
        const QRect r(f->mapTo(dlg, QPoint(0, 0)), f->size());
        const QRgb edge = vxtest::commonest(shot, QRect(r.left() + 2, r.top(), r.width() - 4, 1));
        const QRgb page = vxtest::commonest(shot, QRect(r.left() + 2, r.top() - 2, r.width() - 4, 1));
        QVERIFY2(edge != page, qPrintable(QStringLiteral("%1 at %2,%3").arg(f->objectName()).arg(r.x()).arg(r.y())));
    }
    QVERIFY(dlg->closeButton() && dlg->closeButton()->isVisible());
    dlg->closeButton()->click();
    QTRY_VERIFY(!dlg || !dlg->isVisible());
    delete dlg.data();
}

void TstPanelShots::navigation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialogClass");
    QTest::newRow("home") << "Id_Btn_MainPage" << QString() << QString();
    QTest::newRow("settings-local") << "Id_Btn_Settings" << "menu_local_setting" << "VXLoaclSettingDlg";
    QTest::newRow("settings-ftp") << "Id_Btn_Settings" << "menu_ftp" << "FtpSettingDialog";
    QTest::newRow("tools-quickselection") << "Id_Btn_Tools" << "menu_pActQuickSelectiontool"
                                          << "VXQuickSelectionToolDialog";
    QTest::newRow("tools-logupdate") << "Id_Btn_Tools" << "menu_log_update" << "VXDeviceLogUpdateDlg";
    QTest::newRow("tools-console") << "Id_Btn_Tools" << "menu_cmd" << "SendCmdDlg";
    QTest::newRow("statistics") << "Id_Btn_Statistics" << QString() << "StatisticsSettingWidget";
    QTest::newRow("batchupgrade") << "Id_Btn_BatchSetting" << QString() << "BatchFirmwareUpgradeWidget";
    QTest::newRow("settingcodes") << "Id_Btn_SETUP" << QString() << "SetCodeDialog";
}

// Each entry of the navigation bar: the full window and the dialog it opens, audited while
// the dialog is up, then the dialog closed from its title bar.
void TstPanelShots::navigation()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QString, dialogClass);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    MainPageClient *home = frame.homePage();
    // The statistics entry works on a selected device.
    mwtest::selectListedDevice(home, QStringLiteral("offLine_VXS-HR20"));
    auto *entry = home->findChild<QAbstractButton *>(button);
    QVERIFY(entry && entry->isVisible());
    QVERIFY2(!entry->text().isEmpty() && !entry->text().startsWith('#'), qPrintable(entry->text()));
    if (dialogClass.isEmpty()) {
        entry->click();
        QTest::qWait(100);
        // The entry of the page shown stays marked, clicked again or not.
        QVERIFY(entry->isChecked());
        QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("navigation-%1").arg(tag)));
        return;
    }

    QString shown, title;
    bool dialogPasses = false, frameless = false, closedByTitle = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<WDialogEx *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        watcher.stop();
        shown = QString::fromLatin1(dlg->metaObject()->className());
        title = dlg->titleLabel() ? dlg->titleLabel()->text() : QString();
        frameless = dlg->windowFlags() & Qt::FramelessWindowHint;
        dialogPasses = vxtest::shootScreen(dlg, QStringLiteral("navigation-%1").arg(tag));
        if (QAbstractButton *close = dlg->closeButton())
            close->click();
        closedByTitle = !dlg->isVisible();
        if (!closedByTitle)
            dlg->reject();
    });
    watcher.start(50);
    if (action.isEmpty()) {
        entry->click();
    } else {
        auto *tb = qobject_cast<QToolButton *>(entry);
        QVERIFY(tb && tb->menu());
        QAction *a = tb->menu()->findChild<QAction *>(action);
        QVERIFY(a);
        QVERIFY2(!a->text().isEmpty() && !a->text().startsWith('#'), qPrintable(a->text()));
        a->trigger();
    }
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown, dialogClass);
    QVERIFY(frameless);
    QVERIFY2(!title.isEmpty() && !title.startsWith('#'), qPrintable(title));
    QVERIFY(dialogPasses);
    QVERIFY(closedByTitle);
    // Closed: the window is the user's again, as it was.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(frame.getCurPanelId(), MainFramePanel_Home);
    QVERIFY(vxtest::auditScreen(&frame));
}

// The page the statistics entry leads to once devices are ticked, as a full window, and the
// way back home from it.
void TstPanelShots::statisticsPage()
{
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const VXDeviceInfoMap reader{{"Product Name", "VXS-FR100"}, {"Serial Number", "DEMO-FR1"},
                                 {"Ip Address", "127.0.0.41"}};
    const QList<QPair<QString, VXDeviceInfoMap>> devices{qMakePair(QStringLiteral("DEMO-FR1"), reader)};
    frame.showPanel(MainFramePanel_DeviceEdit, QString(), DeviceEditMode_Statistics, QVariant::fromValue(devices));
    QTRY_COMPARE(frame.getCurPanelId(), MainFramePanel_DeviceEdit);
    QTest::qWait(100);
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("navigation-statistics-page")));
    auto *home = frame.pages()->currentWidget()->findChild<QAbstractButton *>(QStringLiteral("Id_Btn_MainPage"));
    QVERIFY(home && home->isVisible());
    home->click();
    QTRY_COMPARE(frame.getCurPanelId(), MainFramePanel_Home);
}

MW_TEST_MAIN(TstPanelShots)
#include "tst_panelshots.moc"
