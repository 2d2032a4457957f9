// The reader controls as a user reaches them: the home page opens the fake reader over TCP
// on the advanced page, topic "Reader controls". A typed Lua script reaches the reader in
// "LUAADD" pieces, a syntax error sends nothing, the vibration button stores its strength,
// an AI OCR row and OK give "SOPCFG" its document, and an accepted restart command leaves
// for the home page. The Scripts tab also on the offline FR100.
#include "../common/barcodetest.h"
#include "../common/barcodepagetest.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "devicefixture.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "spinboxex.h"
#include "toolbuttonex.h"
#include "vxaiocr.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxluacontrol.h"
#include "vxqsciscintilla.h"
#include "vxreadercontrols.h"
#include "vxvibrat.h"
#include "vxscreenaudit.h"
#include "vxwlsclpbutton.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"
#include "devicelistwidget.h"

#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {
CommandPropertyWidget *openReaderControls(BCodeEditFrame *frame)
{
    return studiopath::openTopic(frame, QStringLiteral("Page Reader Controls.xml"));
}

QString pythonView(const QString &base64)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,base64\n"
                            "d=json.loads(base64.b64decode(sys.argv[1]).decode('utf-8'),object_pairs_hook=lambda p:p)\n"
                            "print(repr(d))"),
             base64});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

class TstReaderControlsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        bctest::registerControls();
        registerReaderControls();
    }
    void fakeReaderOverTcp();
    void scriptsOnTheOfflineReader();
};

void TstReaderControlsE2E::fakeReaderOverTcp()
{
    DeviceFixture device;
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(device.connect(DeviceFixture::Tcp));
    const VXDeviceInfoMap info = studiopath::releaseFake(device);
    QVERIFY(!info.isEmpty());
    BCodeEditFrame *frame = studiopath::openReleased(main, device, info, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    CommandPropertyWidget *page = openReaderControls(frame);
    QVERIFY(page);

    // Lua: a syntax error shows ERROR and sends nothing; a valid script goes in pieces.
    page->tabWidget()->setCurrentIndex(3);
    auto *lua = qobject_cast<VXLuaControl *>(page->findControl("LUAQRY"));
    QVERIFY(lua);
    device.clearFrames();
    lua->editor()->setText("local = 1");
    QCOMPARE(lua->statusLabel()->text(), QString("ERROR"));
    emit lua->editor()->lostFocus();
    QTest::qWait(200);
    QVERIFY(!sentCommands(device).contains("LUAADD"));
    const QString script = QStringLiteral("local n = 0\nfor i = 1, 40 do n = n + i end\nreturn n -- sum\n");
    lua->editor()->setText(script);
    QCOMPARE(lua->statusLabel()->text(), QString("OK"));
    emit lua->editor()->lostFocus();
    const QString scriptHex = QString::fromLatin1(script.toUtf8().toHex().toUpper());
    QTRY_COMPARE_WITH_TIMEOUT(device.currentState({"LUAQRY"}).value("LUAQRY").toString(), scriptHex, 10000);
    QVERIFY(sentCommands(device).contains("LUAADD"));
    QCOMPARE(lua->value().toString(), scriptHex);

    // The vibration set button stores its strength on the reader.
    page->tabWidget()->setCurrentIndex(0);
    auto *vib = qobject_cast<VXVIBRAT *>(page->findControl("VIBSTR"));
    QVERIFY(vib);
    vib->spinBox()->setValue(2);
    vib->setButton()->click();
    QTRY_COMPARE(device.storedState().value("VIBSTR").toString(), QString("2"));

    // AI OCR: one row more and OK; the page sends the new document.
    page->tabWidget()->setCurrentIndex(4);
    auto *ocr = qobject_cast<VXAIOCR *>(page->findControl("SOPCFG"));
    QVERIFY(ocr);
    VXAIOCR::setDialogHook([](VXSOPCFG *d) {
        QTimer::singleShot(0, d, [d] {
            d->addUnitRow(d->offeredUnits().last());
            d->okButton()->click();
        });
    });
    ocr->settingButton()->click();
    VXAIOCR::setDialogHook({});
    QTRY_VERIFY_WITH_TIMEOUT(device.currentState({"SOPCFG"}).value("SOPCFG").toString() == ocr->value().toString(), 10000);
    const QString view = pythonView(ocr->value().toString());
    QVERIFY2(view.contains("('sopID', 2), ('sopName', 'Date recognition')"), qPrintable(view));
    QVERIFY2(view.contains("('sopName', 'Legacy check')"), qPrintable(view));

    // The restart with the edits above pending: the pending list is asked about first, as
    // Home asks; Cancel there sends nothing and stays.
    page->tabWidget()->setCurrentIndex(0);
    auto *restart = qobject_cast<VXWLSCLPButton *>(page->findControl("WLSCLP"));
    QVERIFY(restart);
    QVERIFY(!frame->connector()->command()->journal().changedCmds().isEmpty());
    device.clearFrames();
    {
        bool shot = false;
        ModalAnswers cancel({[&shot](QWidget *d) {
            shot = vxtest::shootScreen(d, QStringLiteral("restart-pending-changes"));
            ModalAnswers::click("btnCancel")(d);
        }});
        restart->button()->click();
        QTRY_COMPARE(cancel.seen, QStringList{"ChangedCmdsListDlg"});
        QVERIFY(shot);
    }
    QTest::qWait(200);
    QVERIFY(!sentCommands(device).contains("WLSCLP"));
    QCOMPARE(main.getCurPanelId(), MainFramePanel_DeviceEdit);
    // Save, then the confirmed restart: the edits are on the reader before it restarts, the
    // command reaches it and the studio goes home.
    ModalAnswers answers({ModalAnswers::click("btnSave"), ModalAnswers::first()});
    restart->button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(sentCommands(device).contains("WLSCLP"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(main.getCurPanelId(), MainFramePanel_Home, 10000);
    QCOMPARE(answers.seen.size(), 2);
    QCOMPARE(answers.seen.first(), QString("ChangedCmdsListDlg"));
    // The save went out before the restart command.
    const QStringList sent = sentCommands(device);
    QVERIFY2(sent.indexOf("WLSCLP") > 0, qPrintable(sent.join(' ')));
}

void TstReaderControlsE2E::scriptsOnTheOfflineReader()
{
    MainFrame main;
    main.resize(1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QString id = QStringLiteral("offLine_VXS-FR100");
    const VXDeviceInfoMap info = studiopath::listedDevice(main, id);
    QVERIFY(!info.isEmpty());
    BCodeEditFrame *frame = studiopath::openDevice(main, id, info, DeviceEditMode_AdvancedSettings);
    CommandPropertyWidget *page = openReaderControls(frame);
    QVERIFY(page);
    page->tabWidget()->setCurrentIndex(3);
    auto *lua = qobject_cast<VXLuaControl *>(page->findControl("LUAQRY"));
    QVERIFY(lua);
    lua->editor()->setText("return 1");
    QCOMPARE(lua->statusLabel()->text(), QString("OK"));
    emit lua->editor()->lostFocus();
    QTRY_COMPARE(frame->connector()->command()->journal().getEditedValueString("LUAQRY"),
        lua->value().toString());
    QVERIFY(page->findControl("SCRDAT"));
    ModalAnswers none({ModalAnswers::click("btnDiscard")});
    frame->toolBarButton("Id_Btn_MainPage")->click();
}

VX_BARCODE_TEST_MAIN(TstReaderControlsE2E)
#include "tst_readercontrols_e2e.moc"
