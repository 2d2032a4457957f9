// The tools' windows as a user sees them, with the fakes' content, through the screen audit
// (keys, clipping, overlap, contrast); each picture goes to build/screenshots/.
#include <QComboBox>
#include <QLabel>
#include <QAbstractButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "barcodeprogramming.h"
#include "batchfirmwareupgradewidget.h"
#include "checkupdatedlg.h"
#include "firmwaretest.h"
#include "firmwareupgradewidget.h"
#include "makebarcodewidget.h"
#include "printwidget.h"
#include "qstatisticsimagewidget.h"
#include "setcodedialog.h"
#include "statisticsdeviceslst.h"
#include "statisticseditframe.h"
#include "statisticseditwidget.h"
#include "statisticshistoryviewdlg.h"
#include "toolstest.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxdevicelogupdatedlg.h"
#include "vxloaclsettingdlg.h"
#include "vxscreenaudit.h"
#include "comboboxex.h"
#include "devicefixture.h"
#include "modalanswers.h"
#include "vxbarcodetoolmil.h"
#include "vxbarcodetoolmildialog.h"
#include "vxdevicecontext.h"
#include "vxquickselectiontool.h"
#include "vxquickselectiontooldialog.h"
#include "setuplabel.h"
#include "vxsettings.h"
#include "vxi18nutil.h"
#include "vxsyncdlg.h"
#include "vxsyncwidget.h"
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include "vxtestregistry.h"

namespace {
// Stands in for a camera picture: twelve white bars from x 200 to x 420 on a plain ground. The
// seed shifts only the red part, so seeds 0 to 3 give 90, 100, 110 and 120 and the cards can be
// told apart. A seed above 16 would pass 255 and make the colour invalid.
QPixmap sceneImage(int seed)
{
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(QColor(90 + seed * 10, 90, 100));
    QPainter p(&img);
    p.setPen(QPen(Qt::white, 6));
    for (int i = 0; i < 12; ++i)
        p.drawLine(200 + i * 20, 150, 200 + i * 20, 330);
    return QPixmap::fromImage(img);
}

VXDeviceInfoMap reader(int n)
{
    return { { "Product Name", "VXS-FR100" }, { "Serial Number", QString("FR-%1").arg(n) },
             { "Ip Address", QString("127.0.0.%1").arg(40 + n) }, { "Firmware Version", "V1.2.3" } };
}
} // namespace

// Most slots follow one course: fill a window with fixed content, show it, wait until it is
// exposed, then let shootScreen audit and picture it, where a false result fails the slot. The
// slots share m_dir and the application's singletons and run in the order they are declared, so
// what one leaves behind is there for the next. Picture names must differ, as they share one
// folder.
class TstToolScreenshots : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // QtTest runs this once before the other slots, so the settings are in place before any window
    // is built.
    void initTestCase() { vxtest::useFastSettings(m_dir); }

    // The picture has to fall inside a running upgrade, so the slot waits twice: until progress
    // shows, and after the picture until the run is over.
    void firmwareMidTransfer()
    {
        QJsonObject expect;
        const QString pkg = m_dir.filePath("shot.bin");
        vxtest::makePackage(R"({"kind":"bin","images":[{"code":"kern","size":20000},{"code":"appl","size":3000}]})", pkg);
        // The simulated device must be running before connectToDevice opens the port it answers
        // on.
        vxtest::BootSim sim;
        QVERIFY(sim.start(false, R"({"queries":{"PRNQRY":"HW-BIN"},"delay_ms":15})"));
        VXDeviceConnector connector;
        QVERIFY(VXDeviceKit::Instance()->connectToDevice("sim:COM7", 7, 115200, 8, 0, 0));
        // Filed under the same id as the connection just opened, so the info belongs to that
        // device.
        connector.updateDeviceInfo("sim:COM7", { { "Product Name", "VXS-FR100" }, { "COM", "7" } });
        FirmwareUpgradeWidget dlg(&connector, true);
        dlg.show();
        dlg.filePathEdit()->setText(pkg);
        dlg.findChild<QPushButton *>("btn_upgrade")->click();
        // Both conditions must hold at once: a bar that has moved and a log text with a tab in it.
        // With only one of them the picture could show an empty bar or a log without its progress
        // lines.
        QTRY_VERIFY_WITH_TIMEOUT(dlg.progressBar()->value() > 0 && dlg.progressLog()->toPlainText().contains('\t'), 20000);
        QVERIFY(vxtest::shootScreen(&dlg, "firmwareupgrade"));
        // The dialog, the connector and the simulator are locals of this slot; leaving before the
        // run ends would destroy them under a transfer still going on.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isRunning(), 30000);
        dlg.close();
    }

    void batchFirmware()
    {
        BatchFirmwareUpgradeWidget dlg;
        // Ids dev1 to dev4 are distinct, so each call brings in another reader instead of updating
        // an earlier one. No connection is opened and no upgrade is started.
        for (int i = 1; i <= 4; ++i)
            dlg.OnDeviceUpdated(QString("dev%1").arg(i), reader(i));
        // The same path as the package firmwareMidTransfer writes into the shared folder.
        dlg.filePathEdit()->setText(m_dir.filePath("shot.bin"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(vxtest::shootScreen(&dlg, "batchfirmware"));
        dlg.close();
    }

    void liveLog()
    {
        // On the heap because this dialog deletes itself once it is closed; the one in logDownload
        // does the same.
        auto *dlg = new VXDeviceLogDisplayDlg("screens");
        dlg->setLevelOptions({ "0", "1", "2", "3" });
        QList<stLogData> lines;
        const QStringList texts { QStringLiteral("设备启动完成"), QStringLiteral("触发模式：连续"), QStringLiteral("解码成功 条码 6901234567892"),
                                  QStringLiteral("网络连接已建立 127.0.0.41"), QStringLiteral("曝光时间调整为 400 微秒") };
        for (int i = 0; i < 20; ++i)
            lines.append({ QString("2024-05-06_07:08:%1").arg(i, 2, 10, QChar('0')), i % 4, texts.at(i % texts.size()) });
        // The lines go straight to the slot for parsed data, so no reader has to be connected.
        dlg->onLogDataParsed(lines);
        dlg->resize(1200, 700);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QVERIFY(vxtest::shootScreen(dlg, "devicelog_live"));
        dlg->close();
    }

    void logDownload()
    {
        // The readers are registered before the dialog is made, so that it finds them when it
        // builds its rows. The manager is a singleton, hence the clear() at the end: without it
        // the four would still be there for later slots.
        for (int i = 1; i <= 4; ++i)
            VXDeviceLogConnectManager::instance()->addDevice(QString("dev%1").arg(i), reader(i));
        auto *dlg = new VXDeviceLogUpdateDlg;
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QVERIFY(vxtest::shootScreen(dlg, "devicelog_download"));
        dlg->close();
        VXDeviceLogConnectManager::instance()->clear();
    }

    void statistics()
    {
        StatisticsEditFrame frame;
        StatisticsDevicesLst devices;
        for (int i = 1; i <= 4; ++i)
            devices.append({ QString("screen-%1").arg(i), reader(i) });
        QVERIFY(frame.enter(QVariant::fromValue(devices)));
        int seed = 0;
        for (StatisticsEditWidget *card : frame.cards()) {
            QString line;
            card->imageView()->setConnecting(false);
            // The figures grow with the seed: the first card gets 1250 and 1200, the fourth 1550
            // and 1470. Nothing here reads line afterwards.
            card->imageView()->setStatistics(1250 + seed * 100, 1200 + seed * 90, 36000, line);
            // The seed is raised only here, in the card's last step, so that its figures and its
            // picture come from the same seed.
            card->imageView()->setImage(sceneImage(seed++), false);
        }
        frame.resize(1230, 694);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(vxtest::shootScreen(&frame, "statistics"));
        // The frame's own close, the counterpart of enter(), and not QWidget::close(), which takes
        // no argument.
        frame.close(QVariant());
    }

    void statisticsHistory()
    {
        const QString path = m_dir.filePath("history.log");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One row per minute. The second count is always 96 % of the first, so the ratio reads the
        // same throughout: the first row is "2024-05-06 07:10:00,1000,960,96.00%,30.00", the last
        // has 07:17:00, 1350 and 1296.
        for (int i = 0; i < 8; ++i)
            f.write(QString("2024-05-06 07:%1:00,%2,%3,%4%,30.00\r\n")
                        .arg(10 + i)
                        .arg(1000 + i * 50)
                        .arg(960 + i * 48)
                        .arg(QString::number((960 + i * 48) * 100.0 / (1000 + i * 50), 'f', 2))
                        .toLatin1());
        // Closed before the dialog is given the path, as rows still in the file's buffer would be
        // missing from what it reads.
        f.close();
        StatisticsHistoryViewDlg dlg(path);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(vxtest::shootScreen(&dlg, "statistics_history"));
        dlg.close();
    }

    void checkUpdate()
    {
        CheckUpdateDlg dlg; // no server set: the check fails at once
        dlg.show();
        // Polled rather than compared once, since the status may change only when the event loop
        // runs after show().
        QTRY_COMPARE(dlg.statusLabel()->text(), toolstest::text("#IDS_UpgradeChecking_Failed"));
        QVERIFY(vxtest::shootScreen(&dlg, "checkupdate"));
        dlg.close();
    }

    void localSettings()
    {
        auto *dlg = new VXLoaclSettingDlg;
        dlg->resize(560, 700);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QVERIFY(vxtest::shootScreen(dlg, "localsettings"));
        dlg->close();
    }

    // Every caption and choice reads as words of the studio's language, not as its key
    // ("Local net dev fresh times"), and the Chinese studio shows them in Chinese.
    void localSettingsCaptions_data()
    {
        QTest::addColumn<QString>("language");
        // The value serves twice, as the language to load and as the end of the picture's name, so
        // the two rows do not overwrite each other's picture.
        QTest::newRow("en") << "en";
        QTest::newRow("zh_cn") << "zh_cn";
    }

    // Gathers the texts of labels, buttons and combo boxes into one list and then judges each
    // entry, so a failure prints the very caption that is wrong.
    void localSettingsCaptions()
    {
        QFETCH(QString, language);
        // Loaded before the dialog is built, so that its captions are looked up in this language.
        QVERIFY(VXI18nUtil::instance()->loadLanguage(language));
        // A failed QVERIFY returns from the slot at once; the guard puts English back on that way
        // out too. Otherwise the later slots would be pictured in Chinese.
        const auto back = qScopeGuard([] { VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")); });
        auto *dlg = new VXLoaclSettingDlg;
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->resize(560, 700);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QStringList texts;
        for (QLabel *l : dlg->findChildren<QLabel *>())
            if (l->isVisible())
                texts += l->text();
        for (QAbstractButton *b : dlg->findChildren<QAbstractButton *>())
            if (b->isVisible())
                texts += b->text();
        // Unlike labels and buttons, choices are taken from hidden boxes as well, and from the
        // whole list, not just the current item.
        for (QComboBox *c : dlg->findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                texts += c->itemText(i);
        // An empty text would match sameInBoth and also count towards the minimum below.
        texts.removeAll(QString());
        // Keeps the loop from passing on nothing, as it would with a dialog that shows hardly any
        // captions.
        QVERIFY(texts.size() > 20);
        // One such character anywhere is enough, so a caption mixing Chinese with a Latin
        // abbreviation passes.
        static const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        // Sizes with their unit ("1 GB") and numbers are the same in both languages.
        static const QRegularExpression sameInBoth(QStringLiteral("^[0-9 .:/()A-Z_-]*$|^[0-9]+ GB$"));
        for (const QString &text : qAsConst(texts)) {
            // The dialog's own name is the one caption that starts so by right.
            QVERIFY2(!text.startsWith(QLatin1String("Local ")) || text == QLatin1String("Local settings"), qPrintable(text));
            if (language == QLatin1String("zh_cn"))
                QVERIFY2(text.contains(cjk) || sameInBoth.match(text).hasMatch(), qPrintable(text));
        }
        QVERIFY(vxtest::shootScreen(dlg, "localsettings_" + language));
        dlg->close();
    }

    // A reader's pending edits as Code 128 setting codes, a data format among them.
    void settingCodeSheet()
    {
        BarcodeProgramming dlg;
        dlg.productName = "VXS-FR100";
        dlg.selectCodeType(1);
        // Drops whatever the dialog may already hold, so the sheet is built from just the two
        // commands that follow.
        dlg.clearCommands();
        dlg.addCommand("ILLTYP", "1");
        dlg.addCommand("DFMADD", "0123456789");
        // Called after the type and the commands are set, since the codes are made from both.
        dlg.buildCodeList();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.pdfOutput()->isEnabled());
        QVERIFY(vxtest::shootScreen(&dlg, "settingcode_sheet"));
        dlg.close();
    }

    // Pictured just as it opens, with no reader and no input.
    void settingCodeInterface()
    {
        SetCodeDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(vxtest::shootScreen(&dlg, "settingcode_interface"));
        dlg.close();
    }

    void settingCodePrint()
    {
        BarcodeProgramming sheet;
        sheet.productName = "VXS-FR100";
        sheet.setHeaderTexts("Line 3", "spare");
        sheet.selectCodeType(4);
        sheet.encodedData()->setText("ILLTYP1;FOCPOS5");
        sheet.onGenerate();
        // The header lines are written by hand after onGenerate(), with a fixed date, so the
        // picture does not change from run to run.
        sheet.sheet()->titleLine = "Title: Line 3";
        sheet.sheet()->productLine = "Product: VXS-FR100";
        sheet.sheet()->dateLine = "Date Built: 2026-01-05 09:30:00";
        sheet.sheet()->commentsLine = "Comments: spare";
        // The print window works on the sheet owned by the dialog above; declared later, it is
        // destroyed first and never outlives that sheet.
        PrintWidget dlg(sheet.sheet());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The preview lays out its pages only after it is shown, so an exposed window may still
        // have none.
        QTRY_VERIFY(dlg.preview()->pageCount() >= 1);
        QVERIFY(vxtest::shootScreen(&dlg, "settingcode_print"));
        dlg.close();
    }

    // Reader selection after Calculate: a liquid-lens reader mounted from its field of view.
    void quickSelection()
    {
        VXQuickSelectionToolDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        VXQuickSelectionTool *page = dlg.page();
        auto *devices = toolstest::child<ComboBoxEx>(page, "comboBox_Device");
        // There is no break, so the last liquid-lens reader stays selected. The loop relies on the
        // box listing the readers in the table's order.
        for (int i = 0; i < devices->count(); ++i)
            if (page->table().device(i)->LiquidLens)
                devices->setCurrentIndex(i);
        auto *setup = toolstest::child<ComboBoxEx>(page, "comboBox_Setup");
        // Looked up by its stored value, not by row, so the choices can be reordered without
        // changing what is picked here.
        setup->setCurrentIndex(setup->findData(int(MountFromFieldOfView)));
        toolstest::child<QSpinBox>(page, "spinBox_WidthN")->setValue(200);
        toolstest::child<QSpinBox>(page, "spinBox_Width_M")->setValue(150);
        // Must exist before the click so that it sees any message box the calculation opens; none
        // is expected, hence no answers and the check that nothing was seen.
        ModalAnswers answers({});
        toolstest::child<QPushButton>(page, "pushButton_Calc")->click();
        QVERIFY(answers.seen.isEmpty());
        // toInt() gives 0 for text that is not a number, so an empty or worded result fails here
        // as well.
        QVERIFY(toolstest::child<QLabel>(page, "label_Result_INSTALL_HEIGHT")->text().toInt() > 0);
        QVERIFY(!page->diagram()->heightText.isEmpty() && !page->diagram()->rangeText.isEmpty());
        QVERIFY(vxtest::shootScreen(&dlg, "quickselection"));
        dlg.close();
    }

    void moduleSize()
    {
        VXBarcodeToolMilDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        VXBarcodeToolMil *tool = dlg.tool();
        toolstest::child<QDoubleSpinBox>(tool, "doubleSpinBox_LEN")->setValue(30);
        toolstest::child<QDoubleSpinBox>(tool, "doubleSpinBox_Number")->setValue(31);
        toolstest::child<QPushButton>(tool, "pushButton_CALC")->click();
        // The tool's other choices stay as they are on opening, so this value depends on those
        // defaults too. The text is compared, which makes the six decimals part of what is
        // expected.
        QCOMPARE(toolstest::child<QLabel>(tool, "label_Right_Result")->text(), QString("10.545557"));
        QVERIFY(vxtest::shootScreen(&dlg, "modulesize"));
        dlg.close();
    }

    // The sync dialog with the records a fake reader pushed.
    void syncDialog()
    {
        const QString table = toolstest::syncReaderTable(m_dir.path(), FakeReaderProcess::sampleTable());
        QVERIFY(!table.isEmpty());
        QStringList records;
        // Twelve records a minute apart, from "2024/01/31,08:00:00,PARCEL-4711" to
        // "2024/01/31,08:11:00,PARCEL-4722".
        for (int i = 0; i < 12; ++i)
            records << QString("2024/01/31,08:%1:00,PARCEL-%2").arg(i, 2, 10, QChar('0')).arg(4711 + i);
        const QString path = m_dir.filePath("shot-records.txt");
        QVERIFY(toolstest::writeFile(path, records.join("\n").toUtf8()));
        VXSettings::instance()->setValue("quietMs", 300, "NSync");
        VXSettings::instance()->setValue("IsDisplayDate", 1, "NSync");
        DeviceFixture device;
        device.setStartConsumer(true);
        // The arguments name the records' file, so that file is written first, and they are set
        // before start() launches the reader with them.
        device.setFakeArgs({"--store-records", path, "--store-batch", "6", "150"});
        QVERIFY(device.start(DeviceFixture::Tcp, table));
        QPointer<VXDeviceConnector> c = device.connector();
        VXDeviceContext context(VXDeviceContext::Editor::Barcode);
        context.setConnector(c);
        {
            // The inner block destroys the dialog while the context, the connector and the reader
            // it works with still exist.
            VXSyncDlg dlg(&context);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            toolstest::child<QPushButton>(&dlg, "pushButton_getData")->click();
            // This would also hold if the fetch had never begun or had ended early; the count on
            // the next line rules out both.
            QTRY_VERIFY_WITH_TIMEOUT(!dlg.widget()->isFetching(), 15000);
            QCOMPARE(dlg.widget()->dataItems().size(), records.size());
            QVERIFY(toolstest::child<QPlainTextEdit>(&dlg, "plainTextEdit")->toPlainText().contains("PARCEL-4711"));
            QVERIFY(vxtest::shootScreen(&dlg, "syncdialog"));
            dlg.close();
        }
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp and not in a
// header.
TOOLS_TEST_MAIN(TstToolScreenshots)
#include "tst_toolscreenshots.moc"
