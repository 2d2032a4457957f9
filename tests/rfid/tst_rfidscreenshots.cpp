// The RFID screens as a user sees them, audited and written to build/screenshots: the frame
// after an inventory, the return-loss table, the port selection, the adaptive power report,
// the tag read form and the frequency list. None shows a text key, a password or one colour.
#include "../common/modalanswers.h"
#include "rfidtest.h"

#include "resultoutputtableviewmodel.h"
#include "rfidformdialog.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxhexedit.h"
#include "vxi18nutil.h"
#include "vxscreenaudit.h"
#include "vxtagaccesscontrol.h"
#include "vxtagaccessform.h"
#include "vxurfaedwidget.h"
#include "vxurfaeswidget.h"
#include "vxurfaupwidget.h"
#include "wmessagebox.h"
#include "vxpropertyinfo.h"
#include "rfideditframe.h"
#include "rfidpropertywidget.h"
#include "rfidsettingswidget.h"

#include "comboboxex.h"
#include "comparewidget.h"
#include "tabwidgetex.h"
#include "spinboxex.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace {

// Every text a user can read in the tree: labels, buttons, plain line edits, list rows.
QStringList shownTexts(QWidget *top)
{
    QStringList texts;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->echoMode() == QLineEdit::Normal)
            texts << e->text();
        if (auto *list = qobject_cast<QListWidget *>(w))
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        if (auto *t = qobject_cast<QTableView *>(w))
            for (int c = 0; t->model() && c < t->model()->columnCount(); ++c)
                texts << t->model()->headerData(c, Qt::Horizontal).toString();
    }
    return texts;
}

bool manyColours(const QString &name)
{
    const QImage image(vxtest::screenshotDir() + "/" + name + ".png");
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// Shoots a screen after checking what it shows.
bool shoot(QWidget *top, const QString &name, const QString &secret = QString())
{
    const QString all = shownTexts(top).join('\n');
    if (all.contains("#ID") || all.contains("ID_FRDTEXT") || all.contains("IDS_")) {
        qWarning() << name << "shows a text key:" << all;
        return false;
    }
    if (!secret.isEmpty() && all.contains(secret)) {
        qWarning() << name << "shows the password";
        return false;
    }
    return vxtest::shootScreen(top, name) && manyColours(name);
}

} // namespace

class TstRfidScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { rfidtest::registerControls(); }
    void frameAfterInventory();
    void antennaDialogs();
    void tagReadForm();
    void frequencyList();
    void antennaQueries();
    void tagFormStates();
    void inventoryRunning();
    void compareMasked();
};

void TstRfidScreenshots::frameAfterInventory()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(rfidtest::showFrame(frame, device.deviceId()));
    RFIDSettingsWidget *page = frame.settingsPage();
    page->findChild<QSpinBox *>("spinBox_Syn")->setValue(400);
    page->findChild<QPushButton *>("pushButton_Syn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->inventoryRunning(), 10000);
    QTRY_COMPARE(page->tagModel()->rowCount(), 20);
    QVERIFY(!page->navButtons().isEmpty());
    QVERIFY(page->pageStack()->currentWidget());
    QVERIFY(shoot(&frame, "rfid_frame"));
}

void TstRfidScreenshots::antennaDialogs()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *antenna = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    QVERIFY(antenna);
    {
        auto *form = new VXURFAEDWidget(4);
        // As the antenna control opening it does: the dialog works on the frame's device.
        VXRfidFormDialog dlg(frame.deviceContext(), QStringLiteral("#ID_FRDTEXT_URFAED"), QSize(500, 500), form);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The start button holds its whole text, with room around it.
        QVERIFY2(form->startButton()->width() >= form->startButton()->fontMetrics().horizontalAdvance(
                                                        form->startButton()->text()) + 16,
                 qPrintable(QString::number(form->startButton()->width())));
        QVERIFY(shoot(&dlg, "rfid_antenna_before"));
        // The wait shows over this dialog, not behind it over the main window.
        QVERIFY(device.script("URFAED", {"delay:800"}));
        form->startButton()->click();
        QTRY_VERIFY(dlg.findChild<WaittingWidget *>() && dlg.findChild<WaittingWidget *>()->isVisible());
        QCOMPARE(dlg.findChild<WaittingWidget *>()->host(), &dlg);
        QVERIFY(vxtest::shootScreen(dlg.findChild<WaittingWidget *>(), "rfid_antenna_waiting"));
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.findChild<WaittingWidget *>(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(form->model()->rowCount(), 4, 5000);
        QVERIFY(shoot(&dlg, "rfid_antenna"));
    }
    {
        auto *form = new VXURFAESWidget(antenna->findControl("URFAES"));
        VXRfidFormDialog dlg(frame.deviceContext(), QStringLiteral("#ID_FRDTEXT_URFAES_DLG"), QSize(500, 400), form);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(shoot(&dlg, "rfid_ports"));
    }
    {
        auto *report = new VXURFAUPWidget;
        report->setResultText("26");
        report->setData("050301210080251512062201610225140323016041");
        VXRfidFormDialog dlg(frame.deviceContext(), QStringLiteral("#ID_URFAUP_ADAPTIVERESULT"), QSize(600, 500),
                             report);
        dlg.resize(900, 700);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(report->records().size() > 1);
        QVERIFY(shoot(&dlg, "rfid_adaptive"));
    }
}

void TstRfidScreenshots::tagReadForm()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *tag = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(tag);
    auto *form = new VXTagAccessForm(qobject_cast<VXTagAccessControl *>(tag->findControl("URFTRD")));
    VXRfidFormDialog dlg(frame.deviceContext(), QStringLiteral("#ID_READ_TAG"), QSize(540, 400), form);
    dlg.resize(820, 440);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    form->matchField()->setText(rfidtest::kTag1, true);
    QTest::keyClicks(form->passwordField()->lineEdit(), "1A2B3C01");
    form->areaBox()->setCurrentIndex(3);
    form->countBox()->setValue(4);
    QVERIFY(shoot(&dlg, "rfid_tagread", "1A2B3C01"));
    // Nor with its pairs apart.
    QVERIFY(!shownTexts(&dlg).join('\n').contains("1A 2B"));

    // The reader answers after the studio gave up: the form says so, and shows what it read.
    form->timeoutBox()->setValue(100);
    QVERIFY(device.fake().control(QByteArray::number(form->waitLimitMs() + 1000).prepend("tag-op-delay ")));
    const QString readOk = VXI18nUtil::translate(QStringLiteral("#ID_READ_TAG_OK"));
    QStringList shots;
    {
        // The "no answer" box left open: the late answer is added to it as well.
        ModalAnswers answers({[&](QWidget *d) {
            if (shoot(&dlg, "rfid_tagread_latewaiting", "1A2B3C01"))
                shots << "waiting";
            auto *box = qobject_cast<WMessageBox *>(d);
            QTRY_VERIFY_WITH_TIMEOUT(box && box->messageLabel()->text().contains(readOk.toHtmlEscaped()), 5000);
            if (shoot(d, "rfid_tagread_late_box"))
                shots << "box";
            d->close();
        }});
        form->sendButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.seen.size(), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(shots.size(), 2, 8000);
    }
    QVERIFY(form->lateRow()->text().endsWith(readOk));
    QVERIFY(shoot(&dlg, "rfid_tagread_late", "1A2B3C01"));
    QVERIFY(device.fake().control("tag-op-delay 0"));
}

void TstRfidScreenshots::frequencyList()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    frame.resize(1500, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.settingsPage()->navButtons().at(3)->click();
    QWidget *page = frame.settingsPage()->pageStack()->currentWidget();
    QVERIFY(page && page->objectName() == "Frequency");
    QVERIFY(shoot(&frame, "rfid_frequency"));
}

// The port query's lines and the antenna connection box as the reader answers them, and a
// port selection on a reader with two usable ports.
void TstRfidScreenshots::antennaQueries()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *antenna = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    QVERIFY(antenna);
    bool shotPorts = false;
    {
        ModalAnswers answers({[&](QWidget *d) {
            shotPorts = shoot(d, "rfid_portquery");
            // The colons of a column line up whatever the number's width.
            auto *a = d->findChild<QLabel *>("label_1");
            auto *b = d->findChild<QLabel *>("label_29");
            shotPorts = shotPorts && a && b && a->mapTo(d, QPoint()).x() == b->mapTo(d, QPoint()).x();
            d->close();
        }});
        rfidtest::buttonOf(antenna, "URFAEQ")->click();
        QTRY_COMPARE(answers.seen, QStringList({"VXRfidFormDialog"}));
    }
    QVERIFY(shotPorts);
    bool shotBox = false;
    {
        ModalAnswers answers({[&](QWidget *d) {
            shotBox = shoot(d, "rfid_antennaconnection");
            d->close();
        }});
        rfidtest::buttonOf(antenna, "URFAQY")->click();
        QTRY_COMPARE(answers.seen, QStringList({"WMessageBox"}));
    }
    QVERIFY(shotBox);
    _tagVXPropertyItem item = *antenna->findControl("URFAES")->item();
    item.limit = "1AA1AB";
    item.value = QByteArray("1AA0AB");
    VXControlBase *control = VXControlsMnt::instance()->createControl("URFAES", nullptr);
    QWidget parent;
    QVERIFY(control->create(&item, &parent));
    auto *form = new VXURFAESWidget(control);
    // A control outside any page: its dialog has no device, as the control opening it would.
    VXRfidFormDialog dlg(nullptr, QStringLiteral("#ID_FRDTEXT_URFAES_DLG"), QSize(500, 400), form);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // An unusable port is drawn unlike a usable one.
    QVERIFY(form->box(3)->palette().color(QPalette::Disabled, QPalette::WindowText)
            != form->box(2)->palette().color(QPalette::Active, QPalette::WindowText)
            || !form->box(3)->isEnabled());
    QVERIFY(shoot(&dlg, "rfid_ports_two"));
    delete control;
}

// The tag forms in the states a user meets: masked hint, the wait for the reader, the kill's
// question, the refused zero kill password and a silent reader.
void TstRfidScreenshots::tagFormStates()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *tag = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(tag);
    auto *kill = new VXTagAccessForm(qobject_cast<VXTagAccessControl *>(tag->findControl("URFTKL")));
    VXRfidFormDialog dlg(frame.deviceContext(), QStringLiteral("#ID_KILL_TAG"), QSize(540, 400), kill);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    kill->matchField()->setText(rfidtest::kTag1, true);
    QVERIFY(shoot(&dlg, "rfid_tagkill_masked"));
    QStringList shots;
    {
        ModalAnswers answers({[&](QWidget *d) {
            if (shoot(d, "rfid_tagkill_zero"))
                shots << "zero";
            d->close();
        }});
        kill->sendButton()->click();
        QTRY_COMPARE(answers.seen.size(), 1);
    }
    QTest::keyClicks(kill->passwordField()->lineEdit(), "5E6F7001");
    QVERIFY(device.fake().control("tag-op-delay silent"));
    kill->timeoutBox()->setValue(100);
    {
        ModalAnswers answers({[&](QWidget *d) {
                                  if (shoot(d, "rfid_tagkill_confirm"))
                                      shots << "confirm";
                                  ModalAnswers::first()(d);
                              },
                              [&](QWidget *d) {
                                  if (shoot(d, "rfid_tagkill_noanswer"))
                                      shots << "noanswer";
                                  d->close();
                              }});
        kill->sendButton()->click();
        QTRY_VERIFY(kill->isRunning());
        QTest::qWait(600);
        if (shoot(&dlg, "rfid_tagkill_waiting", "5E6F7001"))
            shots << "waiting";
        QTRY_COMPARE_WITH_TIMEOUT(answers.seen.size(), 2, 15000);
    }
    QCOMPARE(shots, QStringList({"zero", "confirm", "waiting", "noanswer"}));
    QVERIFY(device.fake().control("tag-op-delay 0"));
}

// An endless inventory while it runs: the rows and counters in view, the stop beside them.
void TstRfidScreenshots::inventoryRunning()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    frame.resize(1500, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    RFIDSettingsWidget *page = frame.settingsPage();
    page->findChild<QSpinBox *>("spinBox_Asyn")->setValue(0);
    page->findChild<QPushButton *>("pushButton_Asyn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->tagModel()->rowCount() >= 20, 10000);
    QTest::qWait(1200);
    QVERIFY(page->inventoryRunning());
    QVERIFY(shoot(&frame, "rfid_inventory_running"));
    page->stopButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->inventoryRunning(), 20000);
}

// Compare configuration on a reader: the tag password masked as its page masks it, and none of
// the command controls (input level, tag read, write, lock, kill) among the settings.
void TstRfidScreenshots::compareMasked()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    QVERIFY(device.setAnswer("*", "TAGPWD", "1A2B3C4D"));
    QVERIFY(device.resync());
    CompareWidget dlg{QPointer<VXDeviceCommand>(device.command())};
    dlg.tabs()->setCurrentWidget(dlg.defaultPage());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CompareDefaultWidget *page = dlg.defaultPage();
    page->refreshTable();
    QTableWidget *t = page->table();
    QStringList cmds;
    int password = -1;
    for (int r = 0; r < t->rowCount(); ++r) {
        cmds << t->item(r, 1)->data(Qt::UserRole).toString();
        if (cmds.last() == "TAGPWD")
            password = r;
    }
    for (const char *c : {"URFGIN", "URFTKL", "URFTLK", "URFTRD", "URFTWR"})
        QVERIFY2(!cmds.contains(c), c);
    QVERIFY2(password >= 0, qPrintable(cmds.join(',')));
    QCOMPARE(t->item(password, 3)->text(), QString("********"));
    QCOMPARE(t->item(password, 3)->toolTip(), QString("********"));
    // Masked, yet told apart from the default.
    QCOMPARE(t->item(password, 3)->background().color(), QColor(234, 177, 119));
    QVERIFY(shoot(&dlg, "rfid_compare", "1A2B3C4D"));
}

VX_RFID_TEST_MAIN(TstRfidScreenshots)
#include "tst_rfidscreenshots.moc"
