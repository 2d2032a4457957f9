// The antenna controls on the fake reader: the return-loss table, the port selection written
// and stored, and the adaptive power run with its report, its failure and its time limit.
#include "../common/modalanswers.h"
#include "rfidtest.h"

#include "comboboxex.h"
#include "resultoutputtableviewmodel.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"
#include "vxurfaedwidget.h"
#include "vxurfaeswidget.h"
#include "vxurfaupcontrol.h"
#include "vxurfaupwidget.h"
#include "vxurfhpcontrol.h"
#include "urfhpwidget.h"
#include "toolbuttonex.h"
#include "rfidsettingswidget.h"
#include "vxscreenaudit.h"
#include "waittingwidget.h"
#include "wmessagebox.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

QString cell(ResultOutputTableViewModel *model, int row, int column)
{
    QVariant v;
    model->cellData(row, column, v);
    return v.toString();
}


} // namespace

class TstRfidAntenna : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { rfidtest::registerControls(); }
    void returnLossTable();
    void returnLossWaitCountsAndCancels();
    void portSelection();
    void portsThenFrequencies();
    void adaptivePower();
    void adaptivePowerFails();
    void reportChart();
};

void TstRfidAntenna::returnLossTable()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(rfidtest::openPage(frame, device.deviceId(), "Antenna"));
    VXURFAEDWidget form(4);
    // The antenna control's dialog hands the form the frame's device.
    VXPageDeviceLink::handTo(&form, frame.deviceContext());
    QCOMPARE(form.antennaBox()->count(), 4);
    form.antennaBox()->setCurrentIndex(0);
    form.startButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(form.model()->rowCount(), 4, 5000);
    QCOMPARE(rfidtest::seen(device).last(), QString("URFAED1A"));
    QCOMPARE(cell(form.model(), 0, 0), QString("1"));
    QCOMPARE(cell(form.model(), 0, 1), QString("920625"));
    for (int r = 0; r < 4; ++r)
        QVERIFY(cell(form.model(), r, 3).toDouble() > 1.0);
    // A bad answer empties the table.
    QVERIFY(!form.showAnswer("0R92062515092062515D"));
    QCOMPARE(form.model()->rowCount(), 0);
    // The dialog of the page's control opens on the Limit's antennas.
    int antennas = 0;
    ModalAnswers answers({[&](QWidget *d) {
        if (auto *w = d->findChild<VXURFAEDWidget *>())
            antennas = w->antennaBox()->count();
        d->close();
    }});
    rfidtest::buttonOf(frame.settingsPage()->findChild<RfidPropertyWidget *>("Antenna"), "URFAED")->click();
    QCOMPARE(answers.seen, QStringList({"VXRfidFormDialog"}));
    QCOMPARE(antennas, 4);
}

// The measurement may take the reader a minute: its wait counts the seconds against that and
// can be left. A left wait drops the answer when it comes; the next command is served after it.
void TstRfidAntenna::returnLossWaitCountsAndCancels()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    QVERIFY(rfidtest::openPage(frame, device.deviceId(), "Antenna"));
    QVERIFY(device.script("URFAED", {"delay:2500"}));
    VXURFAEDWidget form(4);
    VXPageDeviceLink::handTo(&form, frame.deviceContext());
    form.resize(520, 400);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.startButton()->click();
    WaittingWidget *wait = nullptr;
    QTRY_VERIFY((wait = form.findChild<WaittingWidget *>()) && wait->isVisible());
    const QPointer<WaittingWidget> guard(wait);
    QVERIFY(wait->cancelButton()->isVisible());
    QCOMPARE(wait->cancelButton()->text(), VXI18nUtil::translate("#IDS_Cancel"));
    const QString first = VXI18nUtil::translate("#IDS_RfidWaitSeconds").arg(0).arg(60);
    QCOMPARE(wait->textLabel()->text(), first);
    QTRY_COMPARE_WITH_TIMEOUT(wait->textLabel()->text(), VXI18nUtil::translate("#IDS_RfidWaitSeconds").arg(1).arg(60),
                              3000);
    QVERIFY(vxtest::shootScreen(wait, "rfid-returnloss-wait"));
    wait->cancelButton()->click();
    QTRY_VERIFY(guard.isNull() || !guard->isVisible());
    QVERIFY(form.startButton()->isEnabled());
    // A job queued now runs after the measurement; by its end the dropped answer is in.
    bool behind = false;
    VXDeviceContext::commandOf(&form)->queue().processAsync(
        [](VXDeviceCommandPtr) { return VXJobResult(); },
        [&](VXDeviceCommandPtr, const VXJobResult &) { behind = true; });
    QTRY_VERIFY_WITH_TIMEOUT(behind, 10000);
    QCOMPARE(rfidtest::seen(device).last(), QString("URFAED1A"));
    QCOMPARE(form.model()->rowCount(), 0);
}

void TstRfidAntenna::portSelection()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    QVERIFY(page);
    VXControlBase *control = page->findControl("URFAES");
    QVERIFY(control);
    control->setStoredValue(QByteArray("1AA0AB1AC"));
    VXURFAESWidget form(control);
    QVERIFY(form.box(1)->isChecked() && !form.box(2)->isChecked() && form.box(3)->isChecked());
    QVERIFY(!form.box(4)->isChecked() && form.box(4)->isEnabled());
    QVERIFY(!form.box(5)->isEnabled());
    QCOMPARE(form.fromBox()->count(), 4);
    QCOMPARE(form.toBox()->currentText(), QString("4"));
    form.fromBox()->setCurrentIndex(2);
    form.toBox()->setCurrentIndex(1);
    form.onBtnSelect();
    QCOMPARE(form.selection(), QString("0AA1AB1AC0AD"));
    form.onBtnSelectAll();
    QCOMPARE(form.selection(), QString("1AA1AB1AC1AD"));
    form.onBtnClear();
    form.box(1)->setChecked(true);
    form.box(3)->setChecked(true);
    QCOMPARE(form.selection(), QString("1AA0AB1AC0AD"));
    // OK: the reader keeps the selection, the answer is the stored value, the box says so.
    QString said;
    bool closed = false;
    connect(&form, &VXURFAESWidget::onSignalsOK, [&] { closed = true; });
    {
        ModalAnswers answers({[&](QWidget *d) {
            if (auto *b = qobject_cast<WMessageBox *>(d))
                said = QTextDocumentFragment::fromHtml(b->messageLabel()->text()).toPlainText();
            d->close();
        }});
        form.onBtnOK();
        QTRY_VERIFY_WITH_TIMEOUT(closed, 5000);
    }
    QCOMPARE(said, VXI18nUtil::translate("#IDS_Save_Success"));
    QCOMPARE(rfidtest::seen(device).last(), QString("URFAES1AA0AB1AC0AD"));
    QCOMPARE(control->item()->value.toByteArray(), QByteArray("1AA0AB1AC0AD"));
    // A refusal keeps the dialog and the stored value.
    closed = false;
    said.clear();
    QVERIFY(device.script("URFAES", {"nak"}));
    form.box(2)->setChecked(true);
    {
        ModalAnswers refused({[&](QWidget *d) {
            if (auto *b = qobject_cast<WMessageBox *>(d))
                said = QTextDocumentFragment::fromHtml(b->messageLabel()->text()).toPlainText();
            d->close();
        }});
        form.onBtnOK();
        QTRY_COMPARE_WITH_TIMEOUT(said, VXI18nUtil::translate("#IDS_Save_Failed"), 5000);
        QVERIFY(!closed);
        QCOMPARE(control->item()->value.toByteArray(), QByteArray("1AA0AB1AC0AD"));
    }
    // The page button opens the dialog on the stored value, which closes.
    int checked = -1;
    ModalAnswers dialog({[&](QWidget *d) {
        if (auto *w = d->findChild<VXURFAESWidget *>())
            checked = int(w->box(1)->isChecked()) + int(w->box(3)->isChecked()) + int(w->box(2)->isChecked());
        d->close();
    }});
    rfidtest::buttonOf(page, "URFAES")->click();
    QCOMPARE(dialog.seen, QStringList({"VXRfidFormDialog"}));
    QCOMPARE(checked, 2);
}

// A port unticked and saved in its dialog, then a frequency added and saved from the tools
// bar: the save sends the frequency list alone, and nothing is left pending for the way home.
void TstRfidAntenna::portsThenFrequencies()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *antenna = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    QVERIFY(antenna);
    {
        ModalAnswers answers({[&](QWidget *d) {
                                  auto *w = d->findChild<VXURFAESWidget *>();
                                  if (!w) {
                                      d->close();
                                      return;
                                  }
                                  w->box(2)->setChecked(false);
                                  ModalAnswers saved({[](QWidget *box) { box->close(); }});
                                  w->onBtnOK();
                                  DeviceFixture::waitFor([&] { return !saved.seen.isEmpty(); });
                                  if (d->isVisible())
                                      d->close();
                              }});
        rfidtest::buttonOf(antenna, "URFAES")->click();
    }
    QCOMPARE(rfidtest::seen(device).last(), QString("URFAES1AA0AB1AC1AD"));
    QVERIFY(device.command()->journal().changedCmds().isEmpty());
    device.clearFrames();
    QVERIFY(device.fake().control("rfid-log clear"));

    RfidPropertyWidget *frequency = nullptr;
    for (ToolButtonEx *b : frame.settingsPage()->navButtons())
        if (b->objectName() == "Frequency") {
            b->click();
            frequency = qobject_cast<RfidPropertyWidget *>(frame.settingsPage()->pageStack()->currentWidget());
        }
    QVERIFY(frequency);
    auto *list = qobject_cast<VXUrfhpControlBase *>(frequency->findControl("URFFHP"));
    QVERIFY(list && list->editor());
    list->editor()->available()->setCurrentRow(0);
    list->editor()->button("btnAdd")->click();
    QTRY_COMPARE(device.command()->journal().changedCmds().size(), 1);
    auto *save = frame.settingsPage()->findChild<QPushButton *>("Id_Btn_SaveToDevice");
    QVERIFY(save);
    save->click();
    QTRY_VERIFY_WITH_TIMEOUT(device.command()->journal().changedCmds().isEmpty(), 10000);
    // The read-back that follows the save has ended too.
    QTRY_VERIFY_WITH_TIMEOUT(sentCommands(device).contains("*"), 10000);
    QTest::qWait(300);
    QStringList sets;
    for (const QString &c : sentCommands(device))
        if (c != "*" && c != "^" && c != "&" && c != "INTERF")
            sets << c;
    QCOMPARE(sets, QStringList({"URFFHP"}));
    // In the reader's own log: the frequency list stored with its value, no port selection
    // arrived at all (an empty one could switch every antenna off), no warning.
    QStringList stored;
    for (const QJsonValue &v : rfidtest::log(device)) {
        const QJsonObject e = v.toObject();
        QVERIFY2(!e.contains("warning"), qPrintable(e.value("warning").toString()));
        QVERIFY2(e.value("arrived").toString() != "URFAES", "a port selection reached the reader");
        if (e.contains("stored"))
            stored << e.value("stored").toString() + "=" + e.value("value").toString();
    }
    QCOMPARE(stored, QStringList({"URFFHP=920.625|921.125|921.625|922.125|922.625"}));
    QVERIFY2(device.command()->journal().changedCmds().isEmpty(),
             qPrintable(device.command()->journal().changedCmds().value(0).cmd));
    // Home asks nothing: there is nothing to save.
    ModalAnswers home({});
    QVERIFY(frame.canLeave());
    QVERIFY(home.seen.isEmpty());
}

void TstRfidAntenna::adaptivePower()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    QVERIFY(device.fake().control("adaptive-states 1,1,0"));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    auto *control = qobject_cast<VXURFAUPControl *>(page->findControl("URFAUP"));
    QVERIFY(control);
    QCOMPARE(control->powerBox()->minimum(), 5);
    QCOMPARE(control->powerBox()->maximum(), 30);
    QCOMPARE(control->powerBox()->value(), 30);
    control->powerBox()->setValue(25);
    // Before any run: said so, not a bare sign.
    QCOMPARE(control->resultLabel()->text(), VXI18nUtil::translate("#ID_ADAPTIVE_NOT_RUN"));
    int points = -1;
    ModalAnswers answers({[&](QWidget *d) {
        if (auto *w = d->findChild<VXURFAUPWidget *>())
            points = w->records().size();
        d->close();
    }});
    control->button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(answers.seen, QStringList({"VXRfidFormDialog"}), 10000);
    QCOMPARE(points, 5); // power points 5, 10, ..., 25
    const QString best = device.fake().query("value URFAPW", "VALUE").section(' ', -1);
    QVERIFY(!control->resultLabel()->text().isEmpty());
    QCOMPARE(device.command()->values().getValueString("URFAPW"), control->resultLabel()->text());
    const QStringList seen = rfidtest::seen(device);
    QCOMPARE(seen.first(), QString("URFAUP25"));
    QCOMPARE(seen.count("URFQAP"), 3);
    QVERIFY(seen.contains("URFQPR"));
    QCOMPARE(seen.last(), QString("URFAPW*"));
    Q_UNUSED(best)
}

void TstRfidAntenna::adaptivePowerFails()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    auto *control = qobject_cast<VXURFAUPControl *>(page->findControl("URFAUP"));
    QVERIFY(control);
    const QString ng = VXI18nUtil::translate("#ID_URFAUP_NG1");
    ModalAnswers answers({});
    // The reader reports a failure.
    QVERIFY(device.fake().control("adaptive-states 1,2"));
    control->button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(control->resultLabel()->text(), ng, 10000);
    // A reader that never finishes: the run ends at the time limit.
    control->resultLabel()->setText("\\");
    QVERIFY(device.fake().control("adaptive-states 1"));
    VXSettings::instance()->setValue("adaptiveTimeoutMs", 1200, "rfid");
    control->button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(control->resultLabel()->text(), ng, 10000);
    VXSettings::instance()->setValue("adaptiveTimeoutMs", 120000, "rfid");
    QVERIFY(answers.seen.isEmpty());
}

void TstRfidAntenna::reportChart()
{
    VXURFAUPWidget w;
    w.resize(700, 600);
    w.setResultText("25");
    w.setData("2512045");
    QCOMPARE(w.records().size(), 1);
    QCOMPARE(w.maxLabelCount(), 12);
    QCOMPARE(w.maxReadCount(), 45);
    QImage image(w.size(), QImage::Format_ARGB32);
    w.render(&image);
    // Drawn: the blue and red chart lines and the badges are there.
    bool blue = false;
    bool red = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue = blue || (c.blue() > 200 && c.red() < 120 && c.green() > 120);
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
        }
    QVERIFY(blue && red);
    w.setData("25120");
    QVERIFY(w.records().isEmpty());
    QCOMPARE(w.maxReadCount(), 0);

    // A short chart (a small window) labels fewer lines instead of stacking the values on
    // one another: labelled lines stay a text line apart, and the top one is always named.
    struct Case { int gap, text; QVector<int> lines; };
    for (const Case &c : {Case{20, 18, {5, 4, 3, 2, 1}}, Case{18, 18, {5, 4, 3, 2, 1}},
                          Case{10, 18, {5, 3, 1}}, Case{6, 18, {5, 2}}, Case{3, 18, {5}}, Case{0, 18, {5, 4, 3, 2, 1}}}) {
        const QVector<int> lines = VXURFAUPWidget::labelledLines(c.gap, c.text);
        QCOMPARE(lines, c.lines);
        for (int k = 1; k < lines.size() && c.gap > 0; ++k)
            QVERIFY((lines.at(k - 1) - lines.at(k)) * c.gap >= c.text);
    }
}

VX_RFID_TEST_MAIN(TstRfidAntenna)
#include "tst_rfidantenna.moc"
