// The reader fields topic as a user reaches it: the home page opens the fake reader over
// TCP on Advanced settings, "Reader fields" shows the Illumination and Data formats tabs,
// and what the user does there reaches the device: an LED zone click, the factory data
// formats once the user agreed, a pattern from the builder (sent whole, "," included), a colour range. The
// Illumination tab also on the offline FR100, HR20 and EM10.
#include "../common/barcodetest.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "readertest.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "devicefixture.h"
#include "ledpanels.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "regexpdialog.h"
#include "regexpwidget.h"
#include "toolbuttonex.h"
#include "vxcolorrange.h"
#include "vxcommoncontrols.h"
#include "vxdataformatcontrols.h"
#include "vxdefaultbutton.h"
#include "vxdeviceconnector.h"
#include "vxledcontrol.h"
#include "vxi18nutil.h"
#include "wdevicelist.h"
#include "wmessagebox.h"
#include "wdevicelistitem.h"
#include "devicelistwidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

namespace {
// Waits end when the device has the value; the bound only matters on a loaded machine.
constexpr int kDeviceWaitMs = 20000;

CommandPropertyWidget *openReaderFields(BCodeEditFrame *frame)
{
    return studiopath::openTopic(frame, QStringLiteral("Page Reader Fields.xml"));
}

bool showTab(VXPropertyWidget *page, const QString &pageId)
{
    QTabWidget *tabs = page->tabWidget();
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        if (page->currentPageId() == pageId)
            return true;
    }
    return false;
}

// Clicks the centre of a picture point of the panel.
void clickPicture(LedBasePanel *panel, int x, int y)
{
    const QPoint p(x * panel->width() / panel->imageSize().width(), y * panel->height() / panel->imageSize().height());
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, p);
}

// The builder opened from the pattern item: empty it, add the digit block with a count,
// OK. Nested dialogs are answered from timers started before the click that opens them.
void buildPattern(const QString &count)
{
    QTimer::singleShot(50, [count] {
        auto *dlg = qobject_cast<RegExpDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        RegExpWidget *w = dlg->builder();
        w->form()->clearButton->click();
        QTimer::singleShot(50, [count] {
            auto *c = qobject_cast<RegExpCustomCountDialog *>(QApplication::activeModalWidget());
            QVERIFY(c);
            c->countWidget()->countEdit()->setText(count);
            c->countWidget()->okButton()->click();
        });
        w->blockButton("pushButton_digit")->click();
        w->form()->okButton->click();
    });
}

QString sentLine(DeviceFixture &device)
{
    QStringList all;
    for (const DeviceFrame &f : device.frames())
        all << f.commands.join(",");
    return all.join(";");
}
} // namespace

class TestFieldControlsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VXControlsMnt::instance()->registerDefaultControls();
        registerDataFormatControls();
        registerReaderControls();
    }

    void readerFieldsOverTcp()
    {
        DeviceFixture device;
        QVERIFY(device.connect(DeviceFixture::Tcp));
        QVERIFY(device.fake().control("sethex DFMQFA * " + QByteArray("069990000000X1").toHex()));
        const VXDeviceInfoMap info = studiopath::releaseFake(device);
        QVERIFY(!info.isEmpty());
        MainFrame main;
        main.resize(1500, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        BCodeEditFrame *frame = studiopath::openReleased(main, device, info, DeviceEditMode_AdvancedSettings, 60000);
        CommandPropertyWidget *page = openReaderFields(frame);
        QVERIFY(page);
        QVERIFY(showTab(page, "FieldsIllumination"));

        // An LED zone: the fake gets the panel's code.
        auto *led = qobject_cast<VXLedControl *>(page->findControl("ILLZON"));
        QVERIFY(led);
        LedBasePanel *leds = led->ledPanel();
        QCOMPARE(QString(leds->metaObject()->className()), QString("LedTavrent730_1Panel"));
        QTest::qWait(50);
        const int before = leds->ledValue();
        clickPicture(leds, 250, 85); // the top row
        QVERIFY(leds->ledValue() != before);
        QTRY_COMPARE_WITH_TIMEOUT(device.currentState({"ILLZON"}).value("ILLZON").toString(), QString::number(leds->ledValue()), kDeviceWaitMs);

        // A colour range added with the dialog left as it opens.
        auto *colours = qobject_cast<VXColorRange *>(page->findControl("COLRNG"));
        QVERIFY(colours);
        QTimer::singleShot(50, [] {
            auto *dlg = qobject_cast<ColorRangeEditDlg *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->okButton()->click();
        });
        colours->addButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(device.currentState({"COLRNG"}).value("COLRNG").toString(), QString("1|80,100,100,150,100,150"), kDeviceWaitMs);
        QCOMPARE(colours->value().toString(), QString("1|80,100,100,150,100,150"));

        QVERIFY(showTab(page, "FieldsDataFormats"));
        // The factory formats replace every data format: the user is asked first, and
        // Cancel leaves the reader's formats alone.
        auto *restore = qobject_cast<VXDefaultButton *>(page->findControl("DFMDEF"));
        QVERIFY(restore);
        const QString formatsBefore = device.currentState({"DFMQCU"}).value("DFMQCU").toString();
        device.clearFrames();
        QString asked;
        auto question = [&](QWidget *d) {
            if (auto *box = qobject_cast<WMessageBox *>(d))
                asked = box->messageLabel()->text() + " [" + box->okButton()->text() + "|" + box->cancelButton()->text() + "]";
        };
        {
            ModalAnswers ask({[&](QWidget *d) { question(d); ModalAnswers::second()(d); }});
            restore->button()->click();
            QCOMPARE(ask.seen, QStringList{"WMessageBox"});
        }
        QCOMPARE(asked, WMessageBox::messageMarkup(VXI18nUtil::translate("#IDS_RestoreDataFormat_Tips"), false) + " ["
                            + VXI18nUtil::translate("#IDS_OK|Cancel") + "]");
        QTest::qWait(100);
        QVERIFY2(!sentLine(device).contains("DFMQFA") && !sentLine(device).contains("DFMCAL"), qPrintable(sentLine(device)));
        QCOMPARE(device.currentState({"DFMQCU"}).value("DFMQCU").toString(), formatsBefore);
        // OK: the factory list is asked for, then the formats are cleared and written.
        device.clearFrames();
        {
            ModalAnswers ask({ModalAnswers::first()});
            restore->button()->click();
            QCOMPARE(ask.seen, QStringList{"WMessageBox"});
        }
        QTRY_VERIFY_WITH_TIMEOUT(sentLine(device).contains("DFMADD"), kDeviceWaitMs);
        const QString sent = sentLine(device);
        QVERIFY2(sent.indexOf("DFMQFA") >= 0 && sent.indexOf("DFMQFA") < sent.indexOf("DFMCAL,DFMADD"), qPrintable(sent));
        QTRY_VERIFY_WITH_TIMEOUT(device.currentState({"DFMQCU"}).value("DFMQCU").toString().contains("069990000000X1"), kDeviceWaitMs);

        // The pattern item opens the builder; its pattern goes out whole.
        auto *pattern = qobject_cast<VXRegularExpressionEdit *>(page->findControl("RGXFLT"));
        QVERIFY(pattern);
        auto *open = pattern->widget()->findChild<QPushButton *>();
        QVERIFY(open);
        for (const auto &row : {qMakePair(QString("8"), QString("[0-9]{8}")), qMakePair(QString("2,5"), QString("[0-9]{2,5}"))}) {
            buildPattern(row.first);
            open->click();
            QCOMPARE(pattern->value().toString(), row.second);
            QTRY_COMPARE_WITH_TIMEOUT(device.currentState({"RGXFLT"}).value("RGXFLT").toString(), row.second, kDeviceWaitMs);
        }
        ModalAnswers leave({ModalAnswers::click("btnDiscard"), ModalAnswers::first()});
        frame->toolBarButton("Id_Btn_MainPage")->click();
    }

    void illuminationOffline_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("panelClass");
        QTest::addColumn<bool>("selectAll");
        QTest::newRow("FR100") << "offLine_VXS-FR100" << "LedTavrent730_1Panel" << true;
        QTest::newRow("HR20") << "offLine_VXS-HR20" << "LedVorlixPanel" << false;
        QTest::newRow("EM10") << "offLine_VXS-EM10" << "LedDefaultPanel" << true;
    }
    void illuminationOffline()
    {
        QFETCH(QString, device);
        QFETCH(QString, panelClass);
        QFETCH(bool, selectAll);
        MainFrame main;
        main.resize(1500, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const VXDeviceInfoMap info = studiopath::listedDevice(main, device);
        QVERIFY(!info.isEmpty());
        BCodeEditFrame *frame = studiopath::openDevice(main, device, info, DeviceEditMode_AdvancedSettings, 60000);
        CommandPropertyWidget *page = openReaderFields(frame);
        QVERIFY(page);
        QVERIFY(showTab(page, "FieldsIllumination"));
        auto *led = qobject_cast<VXLedControl *>(page->findControl("ILLZON"));
        QVERIFY(led);
        QCOMPARE(QString(led->ledPanel()->metaObject()->className()), panelClass);
        QCOMPARE(led->selectAllCheckBox() != nullptr, selectAll);
        QVERIFY(led->widget()->isVisible());
        ModalAnswers leave({ModalAnswers::click("btnDiscard"), ModalAnswers::first()});
        frame->toolBarButton("Id_Btn_MainPage")->click();
        QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
    }
};

VX_BARCODE_TEST_MAIN(TestFieldControlsE2E)
#include "tst_fieldcontrols_e2e.moc"
