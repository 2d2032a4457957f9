// The result pane as a user reaches it: home page -> the fake reader -> Quick settings. The
// reader pushes a stream of results; the pane's rows are those results in order, and Report
// writes them to a spreadsheet that openpyxl reads back.
#include "imageviewtest.h"
#include "resultpanetest.h"
#include "../common/modalanswers.h"

#include "bcodeeditframe.h"
#include "bcodeimageview.h"
#include "bcodeimageview_p.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "quicksettingswidget.h"
#include "toolbuttonex.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStackedWidget>
#include <QTemporaryDir>

// Both tests let one run of a Python generator write a binary stream and the JSON list of what it
// holds, have the fake reader push the stream, and compare a pane's table with the JSON. The first
// goes through the main window to the quick page's own pane, then exports the rows and decodes two
// bitmaps on the same session. The second wires a standalone test pane straight to the connector's
// signal. Pushed data arrives asynchronously, so the checks wait on a count before they read rows.
class TstImageViewStudioPanes : public QObject
{
    Q_OBJECT
private slots:
    void pushedResultsFillThePaneAndTheReport();
    void pushedTestResultsFillTheTestPane();
};

// The steps build on each other: the report must hold just the pushed rows, so it is written
// before the bitmaps add theirs.
void TstImageViewStudioPanes::pushedResultsFillThePaneAndTheReport()
{
    QTemporaryDir dir;
    const QString stream = dir.filePath("results.bin"), wanted = dir.filePath("results.json");
    QProcess gen;
    gen.start("python3", {VX_SOURCE_DIR "/tests/device/tools/resultgen.py", "--out", stream, "--json", wanted,
                          "--count", "120", "--seed", "28"});
    QVERIFY(gen.waitForFinished(20000));
    QCOMPARE(gen.exitCode(), 0);
    QFile json(wanted);
    QVERIFY(json.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const QJsonValue &v : QJsonDocument::fromJson(json.readAll()).array())
        expected << v.toString();
    // Guards the waits below: with an empty list they would pass at once and prove nothing.
    QCOMPARE(expected.size(), 120);

    VXSettings::instance()->setValue("head", QString(11, '1'), "NetOutputHead");
    DeviceFixture device;
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(device.connect(DeviceFixture::Tcp));
    // The first connection only supplies the device info. It is closed, and the close awaited,
    // before the home page opens its own from that info; the connector may be gone by then, hence
    // the null test.
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    QVERIFY(DeviceFixture::waitFor([&] { return !device.connector() || !device.connector()->isConnected(); }));
    main.homePage()->OnDeviceClicked(device.deviceId(), info);
    main.homePage()->connectToEdit(DeviceEditMode_QuickSettings);
    QTRY_COMPARE_WITH_TIMEOUT(main.getCurPanelId(), MainFramePanel_DeviceEdit, 20000);
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    auto *frame = panel ? qobject_cast<BCodeEditFrame *>(panel->currentFrame()) : nullptr;
    QVERIFY(frame);
    auto *pane = qobject_cast<ResultOutputNetWidget *>(frame->quickPage()->outputPane());
    QVERIFY(pane);

    QVERIFY(device.fake().control("push-results " + stream.toUtf8() + " 5 48"));
    ResultOutputTableViewModel *model = pane->tableModel();
    // Waiting for at least the expected count lets surplus rows through to the full list
    // comparison, which then fails on extra, missing or reordered results.
    QVERIFY2(DeviceFixture::waitFor([&] { return model->rowCount() >= expected.size(); }, 15000),
             qPrintable(QString("%1 of %2 rows").arg(model->rowCount()).arg(expected.size())));
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->data(model->index(r, 1)).toString();
    QCOMPARE(rows, expected);

    // Report from the pane's tool bar: the dialog answers a name, the spreadsheet holds the rows.
    const QString report = dir.filePath("report.xlsx");
    VXUIHelper::setDialogHook([report](const QString &, const QString &) { return QStringList{report}; });
    // Emptied first so that entry 0 below is the export's own toast.
    MainFrame::clearToastCalls();
    pane->initToolBar()->findChild<ToolButtonEx *>("btnReport")->click();
    // The hook is cleared right after the click, so it answers no later dialog in this process.
    VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
    QCOMPARE(MainFrame::toastCalls().value(0).text, VXI18nUtil::translate("#IDS_ExportExcel_Success"));
    const QList<QStringList> back = rptest::readBack(report);
    // One heading row comes on top of the data: 120 results give 121 rows, and result r is in
    // sheet row r + 1.
    QCOMPARE(back.size(), expected.size() + 1);
    QCOMPARE(back[0].value(1), VXI18nUtil::translate("#IDS_Data"));
    for (int r = 0; r < expected.size(); ++r)
        QCOMPARE(back[r + 1].value(1), expected[r]);

    // Two bitmaps from the view's menu: each decoded by the reader in turn, a row each. The fake
    // answers with the CRC of the raw pixels it got: exactly w x h grey bytes, rows top-down.
    const QString big = dir.filePath("device-size.bmp"), small = dir.filePath("small-palette.bmp");
    QProcess magick;
    magick.start("convert", {"-size", "1280x960", "gradient:red-blue", "-type", "TrueColor", "BMP3:" + big});
    QVERIFY(magick.waitForFinished(20000) && magick.exitCode() == 0);
    // The odd width matters: 301 one-byte pixels are padded to 304 bytes per row in a BMP, so
    // padding sent as pixels would change the CRC. The reader should get 301 x 199 = 59899 bytes.
    magick.start("convert", {"-size", "301x199", "plasma:fractal", "-seed", "3", "-colors", "200", "-type", "Palette",
                             "-compress", "None", "BMP3:" + small});
    QVERIFY(magick.waitForFinished(20000) && magick.exitCode() == 0);
    // The weights add up to 256, so the shift by 8 keeps the range: white stays 255, pure red
    // gives 77 * 255 >> 8 = 76. The channels are widened first because the products overflow 8
    // bits. The paths travel as one comma-joined argument, so neither may contain a comma.
    const QJsonValue crcs = rptest::python(QStringLiteral(
        "import sys, json, zlib, cv2, numpy\n"
        "out = []\n"
        "for f in sys.argv[1].split(','):\n"
        "    b, g, r = [c.astype(numpy.uint32) for c in cv2.split(cv2.imread(f, cv2.IMREAD_COLOR))]\n"
        "    grey = ((77 * r + 151 * g + 28 * b) >> 8).astype(numpy.uint8)\n"
        "    out.append('CRC%08X' % (zlib.crc32(grey.tobytes()) & 0xFFFFFFFF))\n"
        "print(json.dumps(out))\n"), big + "," + small);
    QCOMPARE(crcs.toArray().size(), 2);
    // The pushed rows stay in the table, so the decoded files are expected at 120 and 121.
    const int before = model->rowCount();
    BCodeImageWall *wall = frame->quickPage()->imageView()->imageWall();
    const int filed = wall->count();
    frame->quickPage()->imageView()->privateView()->decodeStart({big, small});
    QVERIFY(DeviceFixture::waitFor([&] { return model->rowCount() >= before + 2; }, 20000));
    QCOMPARE(model->rowCount(), before + 2);
    // For a decoded file column 0 carries its path and column 1 the reader's answer.
    QCOMPARE(model->data(model->index(before, 0)).toString(), big);
    QCOMPARE(model->data(model->index(before, 1)).toString(), crcs.toArray().at(0).toString());
    QCOMPARE(model->data(model->index(before + 1, 0)).toString(), small);
    QCOMPARE(model->data(model->index(before + 1, 1)).toString(), crcs.toArray().at(1).toString());
    // Each file is filed on the wall with its path, which comes back when its picture is picked.
    QCOMPARE(wall->count(), filed + 2);
    // The wall puts the newest entry first, so the second file is at 0.
    QCOMPARE(wall->entries().at(0)->fileText, small.toUtf8());
    QCOMPARE(wall->entries().at(1)->fileText, big.toUtf8());

    // Prepared before the click, since leaving the page may ask questions while the click is still
    // being handled.
    ModalAnswers answers({ModalAnswers::click("btnSave"), ModalAnswers::first(), ModalAnswers::first()});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

// Test records as the reader pushes them (resultgen --test), through the connector's result
// thread into the extended test pane: one row per code in order, failed reads counted.
void TstImageViewStudioPanes::pushedTestResultsFillTheTestPane()
{
    QTemporaryDir dir;
    const QString stream = dir.filePath("tests.bin"), wanted = dir.filePath("tests.json");
    QProcess gen;
    gen.start("python3", {VX_SOURCE_DIR "/tests/device/tools/resultgen.py", "--out", stream, "--json", wanted,
                          "--count", "60", "--seed", "5", "--test"});
    QVERIFY(gen.waitForFinished(20000));
    QCOMPARE(gen.exitCode(), 0);
    QFile json(wanted);
    QVERIFY(json.open(QIODevice::ReadOnly));
    QStringList codes;
    int failed = 0;
    for (const QJsonValue &record : QJsonDocument::fromJson(json.readAll()).array()) {
        // An empty record is a failed read. For example [["A","B"],[],["C"]] gives codes A, B, C
        // and one failure in three reads.
        failed += record.toArray().isEmpty() ? 1 : 0;
        for (const QJsonValue &c : record.toArray())
            codes << c.toString();
    }

    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QCOMPARE(device.login(), 0);
    VXDeviceConnector *c = device.connector();
    // A channel without a device type parses the raw stream in the consumer.
    c->connectCommandChannel("Usb 1");
    c->setResultMode(1);
    ResultOutputTestExWidget pane;
    // The pane gets a null command, so its rows can come only from the signal connected below.
    pane.setDataSource(QPointer<VXDeviceCommand>(), false);
    pane.init();
    pane.testMode = 3;
    // With the pane as context the lambda runs in the pane's thread even when the signal comes
    // from another, and the connection ends with the pane. It is made before the push so that no
    // early batch is missed.
    QObject::connect(c, &VXDeviceConnector::batTestResultReceived, &pane,
                     [&pane](QList<STRU_TEST_RESULT_INFO> list, bool) { pane.addTestResults(list); });
    QVERIFY(device.fake().control("push-results " + stream.toUtf8() + " 3 64"));
    int reads = 0, good = 0, time = 0;
    // The wait counts reads, not rows, because a record may add several rows or none.
    QVERIFY2(DeviceFixture::waitFor([&] {
                 pane.counters(reads, good, time);
                 return reads >= 60;
             }, 15000),
             qPrintable(QString("%1 of 60 reads").arg(reads)));
    QCOMPARE(good, 60 - failed);
    QStringList rows;
    for (int r = 0; r < pane.tableModel()->rowCount(); ++r)
        rows << pane.tableModel()->data(pane.tableModel()->index(r, 1)).toString();
    // Equality also shows that failed reads leave no blank rows.
    QCOMPARE(rows, codes);
}

VX_BARCODE_TEST_MAIN(TstImageViewStudioPanes)
#include "tst_imageviewstudio_panes.moc"
