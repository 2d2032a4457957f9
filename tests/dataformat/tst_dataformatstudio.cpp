// The editors as a user reaches them in the studio: the home page opens the fake reader
// over TCP on the advanced page; the prefix/suffix topic's Setting opens the reader's data
// formats, a new entry is composed in the edit dialog and the frame's save sends it; the
// scanning topic's licence control sends its switch, clears the reader's fields, reports a
// refused clear, and survives being closed while a clear is under way.
#include "dataformattest.h"
#include "devicefixture.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "bcodetoolswidget.h"
#include "dataformatcmdedit.h"
#include "dataformatdialogs.h"
#include "deviceeditclient.h"
#include "vxdevicecontext.h"
#include "mainpageclient.h"
#include "toolbuttonex.h"
#include "vxdataformat.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxlicensecode.h"
#include "vxpropertyinfo.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"
#include "devicelistwidget.h"
#include "wmessagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

QStringList sentWith(DeviceFixture &device, const QString &cmd)
{
    QStringList out;
    for (const DeviceFrame &f : device.frames()) {
        if (f.commands.contains(cmd))
            out << f.commands.join(',');
    }
    return out;
}

// A scripted reply in place before the next request: the kit's control call can return on
// the "OK" a state query left behind, so a query that waits for its own answer follows.
bool scriptNow(DeviceFixture &device, const QString &cmd, const QStringList &replies)
{
    return device.script(cmd, replies) && !device.storedState().isEmpty();
}

// Confirms whatever the save asks (message boxes, the changed-settings list).
struct SaveAnswers
{
    SaveAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            for (const char *name : {"btnSave", "IDD_OK"}) {
                if (auto *b = w->findChild<QAbstractButton *>(name)) {
                    b->click();
                    return;
                }
            }
        });
        timer.start(20);
    }
    QTimer timer;
};
} // namespace

class TstDataFormatStudio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { dftest::registerControls(); }
    void dataFormatsThroughTheFrame();
    void licenceThroughTheFrame();
    void offlineHandHeld();
    void deviceLimitCapped();

private:
    BCodeEditFrame *openFromHome(MainFrame &main, DeviceFixture &device);
    void save(BCodeEditFrame *frame);
};

BCodeEditFrame *TstDataFormatStudio::openFromHome(MainFrame &main, DeviceFixture &device)
{
    if (!device.connect(DeviceFixture::Tcp))
        return nullptr;
    // The reader holds two data formats (lines without the ";" a short answer cannot carry).
    const QByteArray formats("Data Format 0:069999999999F503F141B3\r\nData Format 1:169999990012B8\r\n"
                             "Data Format 2:\r\nData Format 3:\r\n");
    if (!device.fake().control("sethex DFMQCU * " + formats.toHex()))
        return nullptr;
    const VXDeviceInfoMap info = studiopath::releaseFake(device);
    if (info.isEmpty())
        return nullptr;
    return studiopath::openReleased(main, device, info, DeviceEditMode_AdvancedSettings);
}

void TstDataFormatStudio::save(BCodeEditFrame *frame)
{
    SaveAnswers answers;
    MainFrame::clearToastCalls();
    frame->advancedPage()->toolsBar()->button("Id_Btn_SaveToDevice")->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        frame->connector()->command()->journal().changedCmds().isEmpty(), 10000);
    // The save's answer, and its toast, may come after the list is empty: a later step must
    // not take that toast for its own.
    const QString saved = dftest::tr_("#IDS_SaveChangedCmds_Success");
    auto toasted = [&saved] {
        const auto calls = MainFrame::toastCalls();
        return std::any_of(calls.cbegin(), calls.cend(), [&saved](const auto &t) { return t.text == saved; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(toasted(), 10000);
}

void TstDataFormatStudio::dataFormatsThroughTheFrame()
{
    DeviceFixture device;
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    BCodeEditFrame *frame = openFromHome(main, device);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Prefix Suffix.xml");
    QVERIFY(page);
    auto *control = qobject_cast<VXDataFormat *>(page->findControl("DFMADD"));
    QVERIFY(control);
    QCOMPARE(control->editContext(), QString("BCodeEdit"));
    const QString before = "069999999999F503F141B3|169999990012B8";
    QCOMPARE(control->value().toString(), before);
    QVERIFY(!control->label()->text().contains('*'));
    // The clear-all action beside it is a button with its caption; its label carries the colon.
    VXControlBase *clearAll = page->findControl("DFMCAL");
    QVERIFY(clearAll && clearAll->widget());
    const QList<QPushButton *> clearButtons = clearAll->widget()->findChildren<QPushButton *>();
    QCOMPARE(clearButtons.size(), 1);
    QCOMPARE(clearButtons.first()->text(), QString("Clear"));
    // In the frame the control shows the reader's list (or the pending edit), whatever it is given.
    control->setValue("169999990001B4");
    QCOMPARE(control->value().toString(), before);

    // Setting: the reader's entries under its slot names; Add composes F1 "A".
    QStringList rows, slotNames, preview;
    dftest::onModal<DataFormatListDlg>([&](DataFormatListDlg *list) {
        for (int r = 0; r < list->table()->rowCount(); ++r)
            rows << qobject_cast<QLineEdit *>(list->table()->cellWidget(r, 3))->text();
        slotNames = list->slotNames().values();
        dftest::onModal<DataFormatEditDlg>([&](DataFormatEditDlg *edit) {
            edit->toolBox()->findChild<QPushButton *>("F1")->click();
            QTest::keyClick(edit->cmdEdit()->paramLineEdits().value(0), 'A');
            edit->cmdEdit()->addButton()->click();
            edit->button("btnOK")->click();
        });
        list->addButton()->click();
        preview = list->preview()->toPlainText().split('\n', Qt::SkipEmptyParts);
        list->okButton()->click();
    });
    control->settingButton()->click();
    QCOMPARE(rows, QStringList({"F503F141B3", "B8"}));
    QCOMPARE(slotNames, QStringList({"Data Format 0", "Data Format 1", "Data Format 2", "Data Format 3"}));
    // The new rule joins slot 0's in the preview, in words.
    QCOMPARE(preview.value(0), QString("Data Format 0:"));
    QCOMPARE(preview.value(2).trimmed(), QString("All Symbologies, any length: Send all and a character \"A\""));
    const QString after = before + "|069999999999F141";
    QCOMPARE(control->value().toString(), after);
    QVERIFY2(control->label()->text().contains('*'), qPrintable(control->label()->text()));

    QTRY_COMPARE(frame->connector()->command()->journal().changedCmds().size(), 1);
    device.clearFrames();
    save(frame);
    // The save clears the reader's formats and sends the whole list in the same frame.
    QTRY_VERIFY(!sentWith(device, "DFMADD").isEmpty());
    QVERIFY(sentWith(device, "DFMADD").first().startsWith("DFMCAL,DFMADD"));
    QCOMPARE(device.currentState({"DFMADD"}).value("DFMADD").toString(), after);
    // Read again, the reader's formats hold the new entry in line 0.
    QByteArray formats;
    QCOMPARE(int(frame->connector()->sendCommand(DataProtocolShort, "DFMQCU", formats, QByteArray(), nullptr, 3000)),
             int(DataResultAck));
    QCOMPARE(QString::fromLatin1(formats).split("\r\n").value(0),
             QString("Data Format 0:069999999999F503F141B3|069999999999F141"));

    // A reader text with a ";" inside an entry stays in the list but never reaches the wire.
    control->setRawValue("Data Format 0:069999999999B3;;\r\n");
    dftest::onModal<DataFormatListDlg>([&](DataFormatListDlg *list) { list->okButton()->click(); });
    control->settingButton()->click();
    // Refused as a setting: the control goes back to the reader's formats.
    QTRY_COMPARE(control->value().toString(), QString("069999999999F503F141B3|069999999999F141|169999990012B8"));
    QTest::qWait(100);
    QVERIFY(frame->connector()->command()->journal().changedCmds().isEmpty());
    device.clearFrames();
    frame->advancedPage()->toolsBar()->button("Id_Btn_SaveToDevice")->click();
    QTest::qWait(200);
    QVERIFY(sentWith(device, "DFMADD").isEmpty());

}

void TstDataFormatStudio::licenceThroughTheFrame()
{
    DeviceFixture device;
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    BCodeEditFrame *frame = openFromHome(main, device);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Scanning Options.xml");
    QVERIFY(page);
    auto *control = qobject_cast<VXLicenseCode *>(page->findControl("DLPSET"));
    QVERIFY(control);
    // The picker has its own label, not a neighbour's.
    QVERIFY2(control->label()->text().startsWith("Driving-licence fields"), qPrintable(control->label()->text()));
    // The reader's limit (synced DLPQSZ) replaces the page's MaxLength.
    QCOMPARE(control->maxLength(), 1000);
    QCOMPARE(control->valueText(), QString("00045d005e00"));
    QVERIFY(!control->isChanged());

    control->advancedBox()->click();
    QCOMPARE(control->valueText(), QString("10045d015e00"));
    QTRY_COMPARE(frame->connector()->command()->journal().changedCmds().size(), 1);
    save(frame);
    QCOMPARE(device.storedState().value("DLPSET").toString(), QString("10045d015e00"));

    // Clear: the reader clears its fields and is asked again; nothing is left to send.
    device.clearFrames();
    MainFrame::clearToastCalls();
    control->clearButton()->click();
    QTRY_COMPARE(control->valueText(), QString("0000"));
    QVERIFY(!sentWith(device, "DLPCLR").isEmpty());
    QVERIFY(!sentWith(device, "DLPSET").isEmpty());
    QCOMPARE(device.currentState({"DLPSET"}).value("DLPSET").toString(), QString("0000"));
    QVERIFY(control->selection().isEmpty());
    QVERIFY(!control->advancedBox()->isChecked());
    QVERIFY(frame->connector()->command()->journal().changedCmds().isEmpty());
    QCOMPARE(frame->connector()->command()->values().getValueString("DLPSET"), QString("0000"));
    QVERIFY(!control->label()->text().contains('*'));
    // With the reader cleared, a switch ticked is an edit; unticked again, the edit is dropped.
    control->advancedBox()->click();
    QTRY_COMPARE(frame->connector()->command()->journal().changedCmds().size(), 1);
    QVERIFY(control->isChanged());
    control->advancedBox()->click();
    QTRY_VERIFY(frame->connector()->command()->journal().changedCmds().isEmpty());
    QVERIFY(!control->isValueChanged("00045d005e00"));

    // A refused clear says so and changes nothing.
    control->setValue("10085d015e00145a0d31");
    QVERIFY(scriptNow(device, "DLPCLR", {"nak"}));
    control->clearButton()->click();
    QTRY_VERIFY(!MainFrame::toastCalls().isEmpty());
    QCOMPARE(MainFrame::toastCalls().first().text, dftest::tr_("#IDS_SaveChangedCmds_Failed_2"));
    QCOMPARE(control->valueText(), QString("10085d015e00145a0d31"));
    QCOMPARE(control->selection().size(), 3);

    // A control closed while its clear is under way: the completion leaves it alone.
    QVERIFY(scriptNow(device, "DLPCLR", {"delay:500"}));
    _tagVXPropertyItem item;
    item.id = "DLPSET";
    item.controlType = "LICENSECODE";
    QWidget host;
    // A page of the frame's.
    VXPageDeviceLink::handTo(&host, frame->deviceContext());
    auto *doomed = new VXLicenseCode;
    QVERIFY(doomed->create(&item, &host));
    doomed->clearButton()->click();
    delete doomed;
    QTRY_VERIFY_WITH_TIMEOUT(!sentWith(device, "DLPSET").isEmpty() && device.currentState({"DLPSET"}).value("DLPSET").toString() == "0000", 5000);
    QTest::qWait(300);
    QCOMPARE(control->valueText(), QString("10085d015e00145a0d31"));
}

void TstDataFormatStudio::offlineHandHeld()
{
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QString id = QStringLiteral("offLine_VXS-HR20");
    const VXDeviceInfoMap info = studiopath::listedDevice(main, id);
    QVERIFY(!info.isEmpty());
    BCodeEditFrame *frame = studiopath::openDevice(main, id, info, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Prefix Suffix.xml");
    QVERIFY(page);
    auto *formats = qobject_cast<VXDataFormat *>(page->findControl("DFMADD"));
    QVERIFY(formats);
    QCOMPARE(formats->value().toString(), QString("069999999999F503F141B3|169999990012B8"));
    page = studiopath::openTopic(frame, "Page Scanning Options.xml");
    QVERIFY(page);
    auto *licence = qobject_cast<VXLicenseCode *>(page->findControl("DLPSET"));
    QVERIFY(licence);
    QCOMPARE(licence->maxLength(), 500);
    QCOMPARE(licence->valueText(), QString("00045d005e00"));
}

void TstDataFormatStudio::deviceLimitCapped()
{
    // A reader reporting more than the three-digit payload count can carry gets the cap.
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QVERIFY(device.setAnswer("^", "DLPQSZ", "5000"));
    QVERIFY(device.resync());
    _tagVXPropertyItem item;
    item.id = "DLPSET";
    item.controlType = "LICENSECODE";
    item.attributes.insert("MaxLength", "300");
    QWidget host;
    VXDeviceContext context(VXDeviceContext::Editor::Barcode);
    context.setConnector(device.connector());
    VXPageDeviceLink::handTo(&host, &context);
    VXLicenseCode c;
    QVERIFY(c.create(&item, &host));
    QCOMPARE(c.maxLength(), 2003);
}

DF_TEST_MAIN(TstDataFormatStudio)
#include "tst_dataformatstudio.moc"
