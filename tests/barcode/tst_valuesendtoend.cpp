// Values shown as the reader holds them, through the main window against the fake reader
// over TCP: a value outside a combo's options shows as itself, a reader whose range answer
// labels other values than the page gets its own options (and the pick reaches it), a silent
// reader is told apart from a refusing one, the compare dialog labels both columns, and an
// image whose size the reader does not report is shown from its answer or explained.
#include "../common/barcodepagetest.h"
#include "../common/barcodetest.h"
#include "devicefixture.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "../common/tablefixture.h"
#include "vxdeviceimages.h"
#include "vxdevicevalues.h"
#include "vxscreenaudit.h"

#include "bcodeeditframe.h"
#include "bcodeimageview.h"
#include "bcodeimageview_p.h"
#include "bcodeimagewidget.h"
#include "comparewidget.h"
#include "quicksettingswidget.h"
#include "tabwidgetex.h"
#include "toastlabel.h"
#include "toolbuttonex.h"
#include "vxcommoncontrols.h"
#include "vxdevicecommand.h"
#include "vxi18nutil.h"
#include "vxsettings.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

namespace valuese2e {

QComboBox *comboOf(VXControlBase *control)
{
    return control ? qobject_cast<QComboBox *>(control->widget()) : nullptr;
}

QStringList itemTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QString textOf_(const char *key) { return VXI18nUtil::translate(QString::fromLatin1(key)); }

// The fake reader with the sample table changed, opened from the home page.
BCodeEditFrame *openWith(MainFrame &main, DeviceFixture &device, const QString &table, DeviceEditMode mode)
{
    if (!device.connect(DeviceFixture::Tcp, table))
        return nullptr;
    const VXDeviceInfoMap info = studiopath::releaseFake(device);
    return info.isEmpty() ? nullptr : studiopath::openReleased(main, device, info, mode);
}

// The window as the user sees it, in <build>/screenshots.
bool shoot(QWidget *w, const QString &name)
{
    QTest::qWait(100);
    return vxtest::shootScreen(w, name);
}

} // namespace valuese2e

using namespace valuese2e;
using bctest::toastTexts;

class TstValuesEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }
    void init() { MainFrame::clearToastCalls(); }
    void settingsAsTheReaderHoldsThem();
    void imageWithoutReportedSize();
    void wideRangeReachesTheReader();

private:
    TableFixture m_tables;
};

void TstValuesEndToEnd::settingsAsTheReaderHoldsThem()
{
    // Baud rate 8 and 6 data bits are none of the page's options; the trigger modes the reader takes (5, 6)
    // are none of the page's (0, 1, 2), and it labels them after a range.
    const QString table = m_tables.write({{"232BAD", "8", "0:9600|1:19200|2:38400|3:57600|4:115200"},
                                          {"232DAT", "6", "7:7 bits|8:8 bits"},
                                          {"TRGMOD", "5", "5-6_5:Edge|6:Gate"}});
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = openWith(main, device, table, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    QPointer<VXDeviceCommand> model = frame->connector()->command();

    CommandPropertyWidget *iface = studiopath::openTopic(frame, "Page Interface.xml");
    QVERIFY(iface);
    QComboBox *baud = comboOf(iface->findControl("232BAD"));
    QVERIFY(baud);
    QCOMPARE(baud->currentText(), QString("8 (unknown)"));
    QVERIFY2(baud->toolTip().contains("8"), qPrintable(baud->toolTip()));
    QCOMPARE(iface->findControl("232BAD")->value().toString(), QString("8"));
    // The same for a row on show (baud rate waits for the RS232 interface).
    QComboBox *bits = comboOf(iface->findControl("232DAT"));
    QVERIFY(bits && bits->isVisible());
    QCOMPARE(bits->currentText(), QString("6 (unknown)"));
    QCOMPARE(itemTexts(bits), (QStringList{"7 bits", "8 bits", "6 (unknown)"}));
    QVERIFY(shoot(&main, "values-unknown-option.png"));

    CommandPropertyWidget *settings = studiopath::openTopic(frame, "Page Device Settings.xml");
    QVERIFY(settings);
    QComboBox *trigger = comboOf(settings->findControl("TRGMOD"));
    QVERIFY(trigger);
    QCOMPARE(itemTexts(trigger), (QStringList{"Edge", "Gate"}));
    QCOMPARE(trigger->currentText(), QString("Edge"));
    device.clearFrames();
    trigger->setCurrentIndex(trigger->findText("Gate"));
    QTRY_COMPARE(device.currentState({"TRGMOD"}).value("TRGMOD").toString(), QString("6"));
    QVERIFY(toastTexts().isEmpty());

    // Compare, from the tools menu: defaults against the values in use, labelled alike.
    QStringList shown;
    ModalAnswers answers({[&](QWidget *d) {
        auto *dlg = qobject_cast<CompareWidget *>(d);
        if (dlg) {
            CompareDefaultWidget *page = dlg->defaultPage();
            dlg->tabs()->setCurrentWidget(page);
            page->showUnmatchedBox()->click();
            QTableWidget *t = page->table();
            for (int r = 0; r < t->rowCount(); ++r)
                if (t->item(r, 1)->data(Qt::UserRole).toString() == "TRGMOD")
                    shown << t->item(r, 2)->text() << t->item(r, 3)->text();
            shoot(dlg, "values-compare-labels.png");
        }
        d->close();
    }});
    // The reader's default is 5; the acknowledged edit (6) is the current value.
    auto *tools = qobject_cast<QToolButton *>(frame->toolBarButton("Id_Btn_Tools"));
    QVERIFY(tools && tools->menu());
    QAction *compare = tools->menu()->findChild<QAction *>("menu_compare");
    QVERIFY(compare);
    compare->trigger();
    QCOMPARE(answers.seen, QStringList{"CompareWidget"});
    QCOMPARE(shown, (QStringList{"Edge", "Gate"}));

    // The reader drops the link instead of answering: the toast says it did not answer, not
    // that it refused, and the page shows the value the reader had.
    QVERIFY(device.script("TRGMOD", {"close"}));
    trigger->setCurrentIndex(trigger->findText("Edge"));
    QTRY_VERIFY_WITH_TIMEOUT(!toastTexts().isEmpty(), 15000);
    QCOMPARE(toastTexts().first(),
             QString("%1 Edge %2").arg(textOf_("#IDS_Cmd_TRGMOD"), textOf_("#IDS_SendFail_NoAnswer")));
    QTRY_COMPARE(trigger->currentText(), QString("Gate"));
}

// The reader's scan timeout runs 0-4000000000, beyond an int spin box (which made it 0-0 and
// showed the reader's value as 0): the page shows the value the reader holds and sends every
// value of the range as typed; one beyond the range is refused with the range in words.
void TstValuesEndToEnd::wideRangeReachesTheReader()
{
    const QString table = m_tables.write({{"SCNTMO", "3999999999", "0-4000000000"}});
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = openWith(main, device, table, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Scanning Options.xml");
    QVERIFY(page);
    VXControlBase *control = page->findControl("SCNTMO");
    QVERIFY(control);
    auto *box = qobject_cast<QAbstractSpinBox *>(control->widget());
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->text(), QString("3999999999"));
    QCOMPARE(control->value().toString(), QString("3999999999"));
    QVERIFY(shoot(&main, "scan-timeout-held.png"));
    const QString delay = device.currentState({"SCNDLY"}).value("SCNDLY").toString();
    QVERIFY(!delay.isEmpty());

    struct Case
    {
        const char *typed;
        const char *held; // by the reader afterwards
        bool refused;
    };
    const QList<Case> cases{{"4000000000", "4000000000", false},
                            {"2147483648", "2147483648", false},
                            {"4000000001", "2147483648", true},
                            {"1000", "1000", false}};
    for (const Case &c : cases) {
        MainFrame::clearToastCalls();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE(device.currentState({"SCNTMO"}).value("SCNTMO").toString(), QString::fromLatin1(c.held));
        if (c.refused) {
            QCOMPARE(control->value().toString(), QString::fromLatin1(c.held));
            // The box's own toast names the typed number and the range in full.
            QStringList shown;
            for (ToastLabel *t : box->window()->findChildren<ToastLabel *>())
                shown << t->text();
            const QString expected = VXI18nUtil::translate("#IDS_Value_OutOfRange")
                                         .arg(textOf_("#IDS_Cmd_SCNTMO"), "4000000001", "0", "4000000000");
            QVERIFY2(shown.contains(expected), qPrintable(shown.join('|') + " / " + expected));
            ToastLabel *toast = nullptr;
            for (ToastLabel *t : box->window()->findChildren<ToastLabel *>())
                if (t->text() == expected)
                    toast = t;
            QVERIFY(toast);
            QTRY_VERIFY(toast->isVisible());
            QVERIFY(shoot(&main, "scan-timeout-refused.png"));
            QVERIFY(shoot(toast, "scan-timeout-refused-toast.png")); // a window of its own
        } else {
            QVERIFY2(toastTexts().isEmpty(), qPrintable(toastTexts().join('|')));
        }
        // The scan delay stays below the timeout (its maximum is the timeout less one) and
        // keeps its own value: nothing the user did not type goes to the reader.
        QCOMPARE(device.currentState({"SCNDLY"}).value("SCNDLY").toString(), delay);
    }
    QVERIFY(shoot(&main, "scan-timeout-wide-range.png"));
}

void TstValuesEndToEnd::imageWithoutReportedSize()
{
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = openWith(main, device, m_tables.write({}, {"IMGGWH"}), DeviceEditMode_QuickSettings);
    QVERIFY(frame && frame->quickPage() && frame->quickPage()->imageView());
    BCodeImageViewPrivate *view = frame->quickPage()->imageView()->privateView();
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    QVERIFY(!model->values().isCmdSupported("IMGGWH"));

    // A plain image answer carries no size: nothing to show, and the user is told why, once
    // for a Play however many answers come.
    device.clearFrames();
    QVERIFY(view->playButton());
    view->playButton()->click();
    QVERIFY(DeviceFixture::waitFor([&] { return sentCommands(device).count("IMGGET") >= 3; }, 10000));
    QVERIFY(view->stopButton());
    view->stopButton()->click();
    QCOMPARE(toastTexts(), QStringList{textOf_("#IDS_NoImageSize")});
    MainFrame::clearToastCalls();
    device.clearFrames();
    QVERIFY(view->toolButton("#IDS_GetImage"));
    view->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(view->isFetchIdle());
    QVERIFY(sentCommands(device).contains("IMGGET"));
    QTRY_COMPARE(toastTexts(), QStringList{textOf_("#IDS_NoImageSize")});

    // Answers that carry their sizes ("2T") are shown at the size the data fills.
    VXSettings::instance()->setValue("cmd", "2,0,0,0,0", "IMGGET");
    model->images().loadImageParams();
    MainFrame::clearToastCalls();
    view->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(view->isFetchIdle());
    QTRY_COMPARE(view->imageWidget()->pixmap().size(), QSize(640, 480));
    QVERIFY(toastTexts().isEmpty());

    // Play polls the reader, and each answer is shown.
    QVERIFY(view->playButton());
    device.clearFrames();
    view->playButton()->click();
    QVERIFY(DeviceFixture::waitFor([&] { return sentCommands(device).count("IMGGET") >= 2; }, 10000));
    QVERIFY(view->stopButton());
    view->stopButton()->click();
    QVERIFY(toastTexts().isEmpty());
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
}

VX_BARCODE_TEST_MAIN(TstValuesEndToEnd)
#include "tst_valuesendtoend.moc"
