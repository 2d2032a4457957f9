// The result pane as a user reaches it: home page -> the fake reader -> Quick settings. The
// reader pushes a stream of results; the pane's rows are those results in order, and Report
// writes them to a spreadsheet that openpyxl reads back.
#include "imageviewtest.h"
#include "resultpanetest.h"
#include "../barcode/modalanswers.h"

#include "bcodeeditframe.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "quicksettingswidget.h"
#include "toolbuttonex.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStackedWidget>
#include <QTemporaryDir>

class TstImageViewStudioPanes : public QObject
{
    Q_OBJECT
private slots:
    void pushedResultsFillThePaneAndTheReport();
};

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
    QCOMPARE(expected.size(), 120);

    VXSettings::instance()->setValue("head", QString(11, '1'), "NetOutputHead");
    DeviceFixture device;
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(device.connect(DeviceFixture::Tcp));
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
    QVERIFY2(DeviceFixture::waitFor([&] { return model->rowCount() >= expected.size(); }, 15000),
             qPrintable(QString("%1 of %2 rows").arg(model->rowCount()).arg(expected.size())));
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->data(model->index(r, 1)).toString();
    QCOMPARE(rows, expected);

    // Report from the pane's tool bar: the dialog answers a name, the spreadsheet holds the rows.
    const QString report = dir.filePath("report.xlsx");
    VXUIHelper::setDialogHook([report](const QString &, const QString &) { return QStringList{report}; });
    MainFrame::clearToastCalls();
    pane->initToolBar()->findChild<ToolButtonEx *>("btnReport")->click();
    VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
    QCOMPARE(MainFrame::toastCalls().value(0).text, VXI18nUtil::translate("#IDS_ExportExcel_Success"));
    const QList<QStringList> back = rptest::readBack(report);
    QCOMPARE(back.size(), expected.size() + 1);
    QCOMPARE(back[0].value(1), VXI18nUtil::translate("#IDS_Data"));
    for (int r = 0; r < expected.size(); ++r)
        QCOMPARE(back[r + 1].value(1), expected[r]);

    ModalAnswers answers({ModalAnswers::click("btnSave"), ModalAnswers::first(), ModalAnswers::first()});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

VX_BARCODE_TEST_MAIN(TstImageViewStudioPanes)
#include "tst_imageviewstudio_panes.moc"
