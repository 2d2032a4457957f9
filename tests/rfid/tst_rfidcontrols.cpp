// The RFID command controls: their registration, the pure readers of the reader's answers and
// writers of its parameters, and the query controls against the fake RFID reader.
#include "../common/modalanswers.h"
#include "rfidtest.h"

#include "rfidanswers.h"
#include "toolbuttonex.h"
#include "vxdevicecommand.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxurfaeq.h"
#include "wmessagebox.h"

#include <QLabel>
#include <QProcess>
#include <QTest>

using namespace RfidAnswers;

// Checks the RFID command controls at two levels. The first tests feed fixed answer strings to the
// free functions of RfidAnswers and compare the parsed rows, port vectors and texts, with no
// device involved. The later ones start the fake reader, open one of its pages in an edit frame,
// click a control's button and look at the dialog, label or toast that results. Dialogs are modal,
// so a ModalAnswers object has to exist before the click that raises one. The controls are
// registered once for the whole run, while the list of toasts is emptied before each test.
class TstRfidControls : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test; the tests that create controls by key or open
    // pages depend on it.
    void initTestCase() { rfidtest::registerControls(); }
    // Runs before each test function, so a toast found by a test was raised during that test and
    // not left over from an earlier one.
    void init() { VXNotifier::clearToastCalls(); }
    void registration();
    void commandControlHoldsNoValue();
    void vswrAgainstPython();
    void returnLossAnswers();
    void portQueryLines();
    void portSelectionTexts();
    void powerRecordsAndScales();
    void antennaAndLevelAnswers();
    void noReaderSendsNothing();
    void portQueryOnTheReader();
    void refusalsAreTold();
    void antennaAndLevelOnTheReader();
};

void TstRfidControls::registration()
{
    const QStringList keys{"URFAED", "URFAEQ", "URFAES", "URFAUPCTRL", "URFAQY", "URFGI",
                           "URFTKL", "URFTLK", "URFTRD", "URFTWR", "URFHP"};
    VXControlCreator *registry = VXControlCreator::instance();
    for (const QString &k : keys) {
        const VXControlCreator::Entry *e = registry->entry(k);
        QVERIFY2(e && e->creator, qPrintable(k));
        // QString compares a null string equal to an empty one, so this check alone would accept
        // an entry whose return type was never set. The isNull check after it is what demands a
        // string that is set but empty.
        QCOMPARE(e->returnType, QString(""));
        QVERIFY(!e->returnType.isNull());
    }
    // A second registration keeps the first.
    const auto first = registry->entry("URFAES")->creator;
    registerRfidControls();
    // The repeat is reported as a success although it changes nothing: the null creator and the
    // "int" type passed here must not show up in the entry, which the next two checks confirm.
    QVERIFY(registry->registerControl("URFAES", nullptr, nullptr, "int"));
    QVERIFY(registry->entry("URFAES")->creator == first);
    QCOMPARE(registry->entry("URFAES")->returnType, QString(""));
}

namespace {
// The parent a control reports to: counts its value-changed reports.
class ReportCounter : public QObject
{
public:
    int valueChanges = 0;
    // Counts the report and still hands the event to QObject, so the counter behaves as an
    // ordinary parent. The event type is the result of a call, hence the comparison with if.
    bool event(QEvent *e) override
    {
        if (e->type() == VXControlEvents::valueChanged())
            ++valueChanges;
        return QObject::event(e);
    }
};
} // namespace

void TstRfidControls::commandControlHoldsNoValue()
{
    VXControlBase *c = VXControlsMnt::instance()->createControl("URFAEQ", nullptr);
    QVERIFY(qobject_cast<VXURFAEQ *>(c));
    // The control takes the call but value() stays invalid, so code that collects values from a
    // page finds none here.
    c->setValue(QVariant("1AA"));
    QVERIFY(!c->value().isValid());
    // Created without a parent, so the test has to delete it.
    delete c;
    // A re-read that brings a command control a new stored value (the reader's answer to its
    // own command) is no edit: nothing reported, nothing changed, the stored value kept.
    for (const char *key : {"URFAED", "URFAEQ", "URFAES", "URFAUPCTRL", "URFAQY", "URFGI", "URFTKL", "URFTLK",
                            "URFTRD", "URFTWR"}) {
        ReportCounter reports;
        QWidget page;
        _tagVXPropertyItem item;
        item.id = QString::fromLatin1(key);
        item.displayName = item.id;
        item.limit = "1AA1AB1AC1AD";
        // The counter is the parent that would receive value-changed reports; the page passed to
        // create() is only the widget the control is built on.
        VXControlBase *control = VXControlsMnt::instance()->createControl(key, &reports);
        QVERIFY2(control && control->create(&item, &page), key);
        control->setChangedTips(true);
        // The stored value is changed behind the control's back, after create() was given the
        // item. With change tips on, a control that compared its own value with the item would now
        // call itself changed.
        item.value = QByteArray("1AA0AB1AC1AD");
        QVERIFY2(!control->isChanged(), key);
        // Restore, change and commit are the three calls that could write to the item or send a
        // report. The checks below want the item to keep its bytes, even though changeValue was
        // given a different value.
        control->restoreValue(true);
        control->changeValue(QVariant("0AA"));
        control->commitValue();
        QCOMPARE(reports.valueChanges, 0);
        QCOMPARE(item.value.toByteArray(), QByteArray("1AA0AB1AC1AD"));
        QVERIFY(!control->value().isValid());
        // Deleted here, while the item and the page it was created with still exist.
        delete control;
    }
}

void TstRfidControls::vswrAgainstPython()
{
    // Covers both ends of the three-digit field and values between. A loss of 0 gives a ratio of 1
    // and so a zero divisor, which has to come out as 0.00 rather than as infinity.
    const QList<int> losses{0, 1, 5, 37, 100, 150, 199, 250, 999};
    QStringList args;
    for (int l : losses)
        args << QString::number(l);
    QProcess py;
    // The same formula, worked out apart: 10^(x/200) as an amplitude ratio.
    py.start("python3", QStringList{"-c",
                                    "import sys\n"
                                    "for a in sys.argv[1:]:\n"
                                    "    r = 10 ** (int(a) / 200)\n"
                                    "    print('%.2f' % ((r + 1) / (r - 1) if abs(r - 1) > 1e-6 else 0.0))\n"}
                 + args);
    QVERIFY(py.waitForFinished(10000));
    // Python prints one line per loss; skipping empty parts drops the piece after the last
    // newline, so the two lists match index by index.
    const QStringList expected = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(expected.size(), losses.size());
    for (int i = 0; i < losses.size(); ++i)
        QCOMPARE(vswrText(QString::number(losses.at(i))), expected.at(i));
    QCOMPARE(vswrText("000"), QString("0.00"));
    QCOMPARE(vswrText(""), QString("0.00"));
    // Worked by hand: 10^(150/200) is about 5.623, and 6.623 / 4.623 gives 1.43.
    QCOMPARE(vswrText("150"), QString("1.43"));
}

void TstRfidControls::returnLossAnswers()
{
    QVector<ReturnLossRow> rows;
    // The answer is "0R", then records of nine digits, then "D". Here 920625 is the frequency and
    // 150 the return loss.
    QVERIFY(readReturnLoss("0R920625150D", rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].index, QString("1"));
    QCOMPARE(rows[0].frequency, QString("920625"));
    QCOMPARE(rows[0].returnLoss, QString("150"));
    QCOMPARE(rows[0].vswr, QString("1.43"));
    // Two records: 092062 with 000, and 092112 with 012. Leading zeros are dropped, so the
    // frequency reads 92062, the second loss 12, and a loss of 000 becomes an empty text while its
    // VSWR is still given as 0.00.
    QVERIFY(readReturnLoss("0R092062000092112012D", rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].frequency, QString("92062"));
    QCOMPARE(rows[0].returnLoss, QString());
    QCOMPARE(rows[0].vswr, QString("0.00"));
    QCOMPARE(rows[1].returnLoss, QString("12"));
    // In turn: a record one digit short, a wrong first digit, no prefix, no records without and
    // with the end mark, an empty answer, and a prefix in the wrong order. The rows still hold the
    // two records from above, so the loop also shows that a failed read empties them.
    const char *bad[] = {"0R92062515D", "1R920625150D", "920625150D", "0R", "0RD", "", "R0920625150D"};
    for (const char *answer : bad)
        QVERIFY2(!readReturnLoss(answer, rows) && rows.isEmpty(), answer);
    // The number before the letter counts, taken from the end of a range if there is one. Text
    // without a number gives 0, and a huge number is cut to MaxAntennas, which bounds whatever is
    // sized by the result.
    QCOMPARE(antennaCount("1-4A"), 4);
    QCOMPARE(antennaCount("4A"), 4);
    QCOMPARE(antennaCount("1-8A"), 8);
    QCOMPARE(antennaCount("B"), 0);
    QCOMPARE(antennaCount("1-99999999A"), MaxAntennas);
}

void TstRfidControls::portQueryLines()
{
    // Each port is a state digit followed by a two-letter tag, so "1AA0AB" says port 1 is on and
    // port 2 is off. The other 30 entries stay at -1, which means not mentioned and differs from
    // off.
    const QVector<int> states = portStates("1AA0AB");
    QCOMPARE(states.size(), 32);
    QCOMPARE(states[0], 1);
    QCOMPARE(states[1], 0);
    for (int i = 2; i < 32; ++i)
        QCOMPARE(states[i], -1);
    // The number is padded to three characters before the colon, so one-digit and two-digit ports
    // line up.
    QCOMPARE(portLine(1, 1, "on", "off", "?"), QString("1  : <font color='blue'>on</font>"));
    QCOMPARE(portLine(2, 0, "on", "off", "?"), QString("2  : <font color='#c00000'>off</font>"));
    QCOMPARE(portLine(10, -1, "on", "off", "?"), QString("10 : <font color='black'>?</font>"));
    // Our own texts only; still escaped.
    QCOMPARE(portLine(3, 1, "<b>", "", ""), QString("3  : <font color='blue'>&lt;b&gt;</font>"));
    QCOMPARE(portTag(1), QString("AA"));
    QCOMPARE(portTag(8), QString("AH"));
    // Ports go in groups of eight: the first letter is the group and the second the place in it.
    // Port 9 is therefore BA, port 32 is DH, and 33 is out of range and gives an empty tag.
    QCOMPARE(portTag(9), QString("BA"));
    QCOMPARE(portTag(32), QString("DH"));
    QCOMPARE(portTag(33), QString());
}

void TstRfidControls::portSelectionTexts()
{
    const QVector<bool> usable = usablePorts("1AA1AB1AC1AD");
    QCOMPARE(usable.count(true), 4);
    QVERIFY(usable[0] && usable[3] && !usable[4]);
    const QVector<bool> checked = checkedPorts("1AA0AB1AC");
    QVERIFY(checked[0] && !checked[1] && checked[2] && !checked[3]);
    // Each usable port is written with its state, and ports that are not usable are left out. AD
    // is usable but missing from the checked text, so it is written as 0 rather than skipped.
    QCOMPARE(portSelection(usable, checked), QString("1AA0AB1AC0AD"));
    QCOMPARE(portSelection(usablePorts("12"), checked), QString());
    QCOMPARE(usablePorts("").count(true), 0);
}

void TstRfidControls::powerRecordsAndScales()
{
    QVector<PowerRecord> r;
    // A record is seven digits: two for the power, two for the labels and three for the reads, so
    // 2512045 is 25, 12 and 45.
    QVERIFY(readPowerRecords("2512045", r));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].power, 25);
    QCOMPARE(r[0].labels, 12);
    QCOMPARE(r[0].reads, 45);
    QVERIFY(readPowerRecords("05010011003020", r));
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[1].reads, 20);
    // Empty, one digit short, a complete record followed by a short one, and a letter inside. One
    // bad record rejects the whole answer, and no rows are left behind.
    for (const char *bad : {"", "251204", "2512045251204", "25A2045"})
        QVERIFY2(!readPowerRecords(bad, r) && r.isEmpty(), bad);
    // The top of the scale is 5 up to a value of 5, then the next multiple of ten: 12 gives 20. A
    // value that is already a multiple, such as 10 or 50, stays as it is.
    const QList<QPair<int, int>> tops{{0, 5}, {5, 5}, {6, 10}, {10, 10}, {12, 20}, {45, 50}, {50, 50}, {51, 60}};
    for (const auto &t : tops)
        QCOMPARE(scaleTop(t.first), t.second);
    int lo = 0, hi = 0;
    QVERIFY(powerRange("5-30", lo, hi) && lo == 5 && hi == 30);
    QVERIFY(powerRange("5|30", lo, hi) && lo == 5 && hi == 30);
    // Text after an underscore is ignored. A single number or a reversed range is refused, so a
    // caller that checks the result gets a low bound below the high one.
    QVERIFY(powerRange("5-30_x", lo, hi) && lo == 5 && hi == 30);
    QVERIFY(!powerRange("5", lo, hi));
    QVERIFY(!powerRange("", lo, hi));
    QVERIFY(!powerRange("30-5", lo, hi));
    QVERIFY(chosenBounds("4-16", lo, hi) && lo == 4 && hi == 16);
    QVERIFY(!chosenBounds("16", lo, hi));
}

void TstRfidControls::antennaAndLevelAnswers()
{
    QCOMPARE(antennaLines("1A0B", "Ant", "on", "off"), QString("Ant1:on\r\nAnt2:off\r\n"));
    // The number comes from the letter and not from the position: H is antenna 8 although it
    // stands second.
    QCOMPARE(antennaLines("1A1H", "Ant", "on", "off"), QString("Ant1:on\r\nAnt8:on\r\n"));
    // A state other than 1 reads as off.
    QCOMPARE(antennaLines("2C", "Ant", "on", "off"), QString("Ant3:off\r\n"));
    QCOMPARE(antennaLines("", "Ant", "on", "off"), QString());
    QCOMPARE(level("1"), 1);
    QCOMPARE(level("0"), 0);
    // Text other than "1" counts as low; only an empty answer gives -1, which keeps no answer
    // apart from a low level.
    QCOMPARE(level("2"), 0);
    QCOMPARE(level("abc"), 0);
    QCOMPARE(level(""), -1);
}

void TstRfidControls::noReaderSendsNothing()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    // A page of the reader, but no frame edits it, so it has no device: the button does nothing.
    RfidPropertyWidget page;
    page.setDeviceless(true);
    QVERIFY(page.initRfidPages(device.command(), "Page RFID Antenna.xml"));
    QVERIFY(!VXOpenFrames::frame<RFIDEditFrame>());
    QPushButton *b = rfidtest::buttonOf(&page, "URFAEQ");
    QVERIFY(b);
    ModalAnswers answers({});
    b->click();
    // Time for a command or dialog to turn up late; without the wait the two checks for nothing
    // would pass too early.
    QTest::qWait(200);
    QVERIFY(answers.seen.isEmpty());
    QVERIFY(rfidtest::seen(device).isEmpty());
}

void TstRfidControls::portQueryOnTheReader()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    QVERIFY(page);
    // The frame time-out is the reader's own again after the query.
    const int before = device.connector()->setTimeOut7E01(4321);
    QStringList lines;
    // Runs while the dialog is open. It only collects texts and closes the dialog; the comparisons
    // wait until the click has been dealt with, since a failed check in here would leave just the
    // lambda.
    ModalAnswers answers({[&](QWidget *d) {
        // The port number stands in a column of its own, so the colons line up.
        for (int n = 1; n <= 32; ++n) {
            auto *number = d->findChild<QLabel *>(QStringLiteral("labelPort_%1").arg(n));
            auto *l = d->findChild<QLabel *>(QStringLiteral("label_%1").arg(n));
            if (number && l)
                lines << number->text() + "|" + l->text();
        }
        d->close();
    }});
    rfidtest::buttonOf(page, "URFAEQ")->click();
    QTRY_COMPARE(answers.seen, QStringList({"VXRfidFormDialog"}));
    QCOMPARE(lines.size(), 32);
    const QString on = VXI18nUtil::translate("#ID_FRDTEXT_URFAEQ_INFO2").toHtmlEscaped();
    const QString off = VXI18nUtil::translate("#ID_FRDTEXT_URFAEQ_INFO1").toHtmlEscaped();
    QCOMPARE(lines[0], QString("1|: <font color='blue'>%1</font>").arg(on));
    QCOMPARE(lines[3], QString("4|: <font color='#c00000'>%1</font>").arg(off));
    // Port 5 is not in the reader's answer, so it is shown as unknown, in black.
    QVERIFY(lines[4].contains("black"));
    QCOMPARE(device.connector()->setTimeOut7E01(before), 4321);
}

void TstRfidControls::refusalsAreTold()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    QVERIFY(page);
    const int before = device.connector()->setTimeOut7E01(4321);
    // Makes the reader refuse the command, so the control has to raise a toast and open no dialog.
    QVERIFY(device.script("URFAEQ", {"nak"}));
    ModalAnswers answers({});
    rfidtest::buttonOf(page, "URFAEQ")->click();
    const QString failed = VXI18nUtil::translate("#IDS_RfidCommand_Failed");
    QTRY_VERIFY(rfidtest::toastTexts().contains(failed));
    QVERIFY(answers.seen.isEmpty());
    // Restored after a refusal as after an answer.
    QCOMPARE(device.connector()->setTimeOut7E01(before), 4321);
    // Without this the toast of the first refusal would satisfy the check for the second command.
    VXNotifier::clearToastCalls();
    QVERIFY(device.script("URFAQY", {"nak"}));
    rfidtest::buttonOf(page, "URFAQY")->click();
    QTRY_VERIFY(rfidtest::toastTexts().contains(failed));
    QVERIFY(answers.seen.isEmpty());
}

void TstRfidControls::antennaAndLevelOnTheReader()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Antenna");
    QVERIFY(page);
    QString text;
    ModalAnswers answers({[&](QWidget *d) {
        if (auto *box = qobject_cast<WMessageBox *>(d))
            text = box->messageLabel()->text();
        d->close();
    }});
    rfidtest::buttonOf(page, "URFAQY")->click();
    QTRY_COMPARE(answers.seen, QStringList({"WMessageBox"}));
    const QString ant = VXI18nUtil::translate("#ID_TAG_ANT");
    QVERIFY2(text.contains(ant + "1:" + VXI18nUtil::translate("#ID_TAG_ANT_URFAQY_CONNECTED")), qPrintable(text));
    QVERIFY(text.contains(ant + "4:" + VXI18nUtil::translate("#ID_TAG_ANT_URFAQY_UNCONNECTED")));
    // One line per antenna, no empty one between them.
    QCOMPARE(text.count(ant), 4);
    QVERIFY2(!text.contains('\r') && !text.contains("\n\n") && !text.contains("<br><br>")
                 && !text.contains("<br/><br/>") && !text.contains("<br />\n<br />"),
             qPrintable(text));

    // The level shows where the title was; a garbled one shows nothing.
    RfidPropertyWidget *io = rfidtest::openPage(frame, device.deviceId(), "IO");
    QVERIFY(io);
    VXControlBase *levelControl = io->findControl("URFGIN");
    QVERIFY(levelControl && levelControl->label());
    QVERIFY(levelControl->label()->text().isEmpty());
    rfidtest::buttonOf(io, "URFGIN")->click();
    // The label was empty before the click, so this text can only come from the reader's answer.
    QTRY_COMPARE(levelControl->label()->text(), VXI18nUtil::translate("#ID_LEVEL_HIGH"));
    QVERIFY(device.setAnswer("*", "URFGIN", "abc"));
    rfidtest::buttonOf(io, "URFGIN")->click();
    // The label still shows the high level from the first click, so an empty text proves that the
    // failed read cleared it.
    QTRY_VERIFY(levelControl->label()->text().isEmpty());
    QVERIFY(rfidtest::toastTexts().contains(VXI18nUtil::translate("#IDS_RfidCommand_Failed")));
}

VX_RFID_TEST_MAIN(TstRfidControls)
#include "tst_rfidcontrols.moc"
