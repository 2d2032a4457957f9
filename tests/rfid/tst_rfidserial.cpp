// The fake RFID reader on a socat pty pair: the studio's serial enumeration finds it, tells it
// an RFID reader by its answer to the RFID probe, lists it among the local devices, and its
// settings button opens the RFID frame, whose inventory reads the tags over the line.
#include "../common/studiopath.h"
#include "rfidtest.h"

#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "resultoutputtableviewmodel.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fake's RFID table with the answers a serial scan identifies a reader by.
QString serialTable(const QString &folder)
{
    // An empty return stands for every failure here, be it an unreadable table, bad XML or an
    // unwritable output file; the caller tests for it before the fake is started.
    QFile xml(rfidtest::table());
    QDomDocument doc;
    if (!xml.open(QIODevice::ReadOnly) || !doc.setContent(&xml))
        return QString();
    QJsonObject commands;
    for (QDomElement c = doc.documentElement().firstChildElement("Command"); !c.isNull();
         c = c.nextSiblingElement("Command")) {
        // The default serves as the current value too: a Default of " 5 " gives value "5" and
        // default "5". A missing element reads as empty text.
        const QString def = c.firstChildElement("Default").text().trimmed();
        commands.insert(c.firstChildElement("CommandName").text().trimmed(),
                        QJsonObject{{"value", def}, {"default", def}, {"list", c.firstChildElement("SettingsList").text()}});
    }
    auto query = [&](const char *name, const QString &value) {
        commands.insert(QLatin1String(name), QJsonObject{{"value", value}, {"query", true}});
    };
    // These go in after the loop because insert() replaces an existing key: a command of the same
    // name in the table gives way to the query answer.
    query("QRYSYS", "VXS-RF10 UHF reader");
    query("QRYPDN", "Product Name: VXS-RF10");
    query("QRYPSN", "Serial Number:RFSERIAL1");
    query("QRYFWV", "Firmware Version: 1.0.0");
    const QString path = folder + "/rfidserial.json";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    // The QFile destructor flushes and closes the file on return, so the path handed back names a
    // complete table.
    out.write(QJsonDocument(QJsonObject{{"commands", commands}}).toJson());
    return path;
}

} // namespace

class TstRfidSerial : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { rfidtest::registerControls(); }
    void foundOnTheSerialLine();
};

void TstRfidSerial::foundOnTheSerialLine()
{
    // Locals are destroyed in reverse order: the main window goes first, then the fake, then the
    // folder with its table, and the pty pair last.
    SocatPtyPair pty;
    QVERIFY(pty.start());
    QTemporaryDir dir;
    const QString table = serialTable(dir.path());
    QVERIFY(!table.isEmpty());
    FakeReaderProcess fake;
    QVERIFY(fake.start({"--pty", pty.peer(), "--answer-ping", "--rfid-tags", rfidtest::tagsFile()}, table));
    // The studio gets the dut end, the fake holds the peer end. Both variables are set before
    // MainFrame exists, so a scan sees them however early it runs.
    qputenv("VX_EXTRA_SERIAL_PORTS", pty.dut().toLocal8Bit());
    qputenv("VX_SERIAL_PORTS", ("214=" + pty.dut()).toLocal8Bit());
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    QString id;
    VXDeviceInfoMap info;
    QVERIFY(DeviceFixture::waitFor(
        [&] {
            // There is no break, so the last matching row wins; id and info are set together and
            // describe the same row.
            for (WDeviceGroupItem *g : main.homePage()->deviceList()->allDevicesList()->groups())
                for (WBaseDeviceListItem *row : g->items())
                    if (row->objectName().contains(":COM")) {
                        id = row->objectName();
                        info = row->deviceInfos();
                    }
            return !id.isEmpty();
        },
        30000));
    QCOMPARE(info.value("rfid"), QString("1"));
    main.homePage()->OnDeviceClicked(id, info);
    QTest::mouseClick(main.homePage()->actionButton("Id_Btn_AdvancedSettings"), Qt::LeftButton);
    QVERIFY(DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000));
    // The cast gives null for another page type, hence the check before each pointer is used.
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    QVERIFY(panel);
    auto *frame = qobject_cast<RFIDEditFrame *>(panel->currentFrame());
    QVERIFY(frame);
    RFIDSettingsWidget *page = frame->settingsPage();
    QCOMPARE(page->navButtons().size(), 6);
    page->findChild<QSpinBox *>("spinBox_Syn")->setValue(500);
    page->findChild<QPushButton *>("pushButton_Syn")->click();
    QVERIFY(DeviceFixture::waitFor([&] { return !page->inventoryRunning(); }, 15000));
    // Retried, so rows that reach the model after inventoryRunning() turns false still count.
    QTRY_COMPARE(page->tagModel()->rowCount(), 20);
    qunsetenv("VX_EXTRA_SERIAL_PORTS");
    qunsetenv("VX_SERIAL_PORTS");
}

VX_RFID_TEST_MAIN(TstRfidSerial)
#include "tst_rfidserial.moc"
