// Screenshots of the device panel's dialogs with realistic content (build/screenshots/): the
// compare dialog on the offline reader with the sample settings file, the console with a few
// exchanges with the fake reader, the console on its own pty port, and the camera's device
// settings.
#include "mainwindowtest.h"
#include "adddevicedlg.h"
#include "comparewidget.h"
#include "ipeditwidget.h"
#include "devicefixture.h"
#include "devicesettingsdlg.h"
#include "mainwindowtest.h"
#include "ftpsettingdialog.h"
#include "ftpsettingwidget.h"
#include "vxcontrolcreator.h"
#include "sendcmddlg.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxscreenaudit.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

class TstPanelShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void compare();
    void console();
    void consolePort();
    void deviceSettings();
    void addDevice();
    void ftpSettings();

private:
    bool save(QWidget *w, const QString &name);
    QString m_dir = QStringLiteral(VX_BINARY_DIR "/screenshots");
};

void TstPanelShots::initTestCase()
{
    VXControlsMnt::instance()->registerDefaultControls();
    QDir().mkpath(m_dir);
}

bool TstPanelShots::save(QWidget *w, const QString &name)
{
    w->show();
    QTest::qWait(150);
    return vxtest::shootScreen(w, name);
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

MW_TEST_MAIN(TstPanelShots)
#include "tst_panelshots.moc"
