// Reader selection and device data sync through the running studio: the home page's Tools
// menu opens the wizard, which works out a liquid-lens mounting; then a fake reader with
// stored records is opened from the device list and its Tools menu's sync fetches them into
// the view and a file, and deletes them after asking.
#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include "comboboxex.h"
#include "modalanswers.h"
#include "setuplabel.h"
#include "studiopath.h"
#include "studioregistration.h"
#include "toolstest.h"
#include "vxquickselectiontool.h"
#include "vxquickselectiontooldialog.h"
#include "vxsettings.h"
#include "vxsyncdlg.h"
#include "vxsyncwidget.h"
#include "vxtestregistry.h"

// Both tests drive modal dialogs through ModalAnswers handlers that copy results into locals,
// which are compared once the dialog is closed. They share the "NSync" settings, so each writes
// the keys it depends on before opening the main window. The temporary directory lasts as long as
// the test object and holds the reader table, the stored records and the saved output.
class TstToolsEndToEnd : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this once before the test slots, so the panels are registered before either of
    // them builds a MainFrame.
    void initTestCase() { registerStudioPanels(); }
    void readerSelectionThenSync();
    void syncOnTheOfflineReader();
};

void TstToolsEndToEnd::readerSelectionThenSync()
{
    using toolstest::child;
    const QString table
        = toolstest::syncReaderTable(m_dir.path(), FakeReaderProcess::sampleTable());
    QVERIFY(!table.isEmpty());
    const QString records = m_dir.filePath("records.txt");
    QVERIFY(toolstest::writeFile(records,
        "2024/01/31,08:00:00,PARCEL-1\n2024/01/31,08:00:01,PARCEL-2\n"
        "2024/01/31,08:00:02,PARCEL-3\n"));
    const QString out = m_dir.filePath("records-out.txt");
    VXSettings::instance()->setValue("quietMs", 300, "NSync");
    VXSettings::instance()->setValue("IsSaveToFile", 1, "NSync");
    VXSettings::instance()->setValue("FilePath", out, "NSync");

    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    // Home page, Tools, reader selection.
    auto *tools = qobject_cast<QToolButton *>(
        main.homePage()->findChild<QAbstractButton *>("Id_Btn_Tools"));
    QVERIFY(tools && tools->menu());
    QAction *quick = tools->menu()->findChild<QAction *>("menu_pActQuickSelectiontool");
    QVERIFY(quick);
    QString height, range;
    bool calculated = false;
    {
        // The handler must exist before the menu action is triggered, and its scope ends before
        // the sync dialog's handler is made. A dialog of another type is closed with calculated
        // still false, so the wait below fails.
        ModalAnswers wizard({ [&](QWidget *d) {
            auto *dlg = qobject_cast<VXQuickSelectionToolDialog *>(d);
            if (!dlg) {
                d->close();
                return;
            }
            VXQuickSelectionTool *page = dlg->page();
            auto *devices = child<ComboBoxEx>(page, "comboBox_Device");
            // There is no break, so the last liquid-lens device wins. Row i of the box has to be
            // device i of the table.
            for (int i = 0; i < devices->count(); ++i)
                if (page->table().device(i)->LiquidLens)
                    devices->setCurrentIndex(i);
            auto *setup = child<ComboBoxEx>(page, "comboBox_Setup");
            // Looked up by the stored value, so the order of the box's rows does not matter.
            setup->setCurrentIndex(setup->findData(int(MountFromFieldOfView)));
            child<QSpinBox>(page, "spinBox_WidthN")->setValue(200);
            child<QSpinBox>(page, "spinBox_Width_M")->setValue(150);
            child<QPushButton>(page, "pushButton_Calc")->click();
            calculated = true;
            height = child<QLabel>(page, "label_Result_INSTALL_HEIGHT")->text();
            range = page->diagram()->rangeText;
            dlg->close();
        } });
        quick->trigger();
        QTRY_VERIFY(calculated);
        // The whole list is compared, so an extra dialog such as a message box fails the test too.
        QCOMPARE(wizard.seen, QStringList { "VXQuickSelectionToolDialog" });
    }
    // toInt gives 0 for empty or non-numeric text, so this also rejects a missing result.
    QVERIFY2(height.toInt() > 0, qPrintable(height));
    QVERIFY2(range.startsWith(toolstest::text("#ID_RANGE") + "["), qPrintable(range));

    // The fake reader from the device list; its Tools menu; Get data.
    DeviceFixture device;
    device.setFakeArgs({ "--store-records", records, "--store-batch", "2", "150" });
    BCodeEditFrame *frame
        = studiopath::openFake(main, device, DeviceEditMode_QuickSettings, 20000, table);
    QVERIFY(frame);
    auto *frameTools = qobject_cast<QToolButton *>(frame->toolBarButton("Id_Btn_Tools"));
    QVERIFY(frameTools && frameTools->menu());
    QAction *sync = frameTools->menu()->findChild<QAction *>("menu_sync");
    QVERIFY(sync);
    // Asks the fake afresh on each call. A reply that is not a JSON array gives an empty list, so
    // a polling caller simply tries again.
    auto seen = [&device] {
        QStringList out;
        for (const QJsonValue &v :
            QJsonDocument::fromJson(device.fake().query("wls-seen", "WLSSEEN").toUtf8()).array())
            out << v.toString();
        return out;
    };
    QStringList atOpening, view;
    bool done = false;
    ModalAnswers syncRun({ [&](QWidget *d) {
        auto *dlg = qobject_cast<VXSyncDlg *>(d);
        if (!dlg) {
            d->close();
            return;
        }
        // Lets the event loop run so the command sent on opening can arrive; the snapshot must be
        // taken before Get data adds its own.
        QTest::qWait(200);
        atOpening = seen();
        child<QPushButton>(dlg, "pushButton_getData")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->widget()->isFetching(), 15000);
        view = child<QPlainTextEdit>(dlg, "plainTextEdit")->toPlainText().split('\n');
        // Delete asks first; OK sends it.
        ModalAnswers ask({ ModalAnswers::first() });
        // The answerer above has to be alive for this click, since the question opens while the
        // outer handler is still running.
        child<QPushButton>(dlg, "pushButton_deleteData")->click();
        QTRY_VERIFY_WITH_TIMEOUT(seen().contains("WLSCLF"), 10000);
        done = true;
        dlg->close();
    } });
    sync->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    // value(0) gives an empty string if no dialog came up, so the comparison fails instead of
    // reading past the end. Later entries are left unchecked.
    QCOMPARE(syncRun.seen.value(0), QString("VXSyncDlg"));
    QCOMPARE(atOpening, QStringList { "WLSTSF0" }); // the shown time format, on opening
    // Order and repeats count: the fetch's commands come after the time format, and WLSCLF comes
    // last, after the records were read.
    QCOMPARE(seen(), QStringList({ "WLSTSF0", "WLSBAT*", "WLSBAT2", "WLSSBT", "WLSBAT1", "WLSCLF" }));
    QCOMPARE(view, QStringList({ "PARCEL-1", "PARCEL-2", "PARCEL-3" }));
    // Only the third field is kept: "2024/01/31,08:00:00,PARCEL-1" becomes "PARCEL-1". In the file
    // every record, the last included, ends in CR LF.
    QCOMPARE(toolstest::readFile(out), QByteArray("PARCEL-1\r\nPARCEL-2\r\nPARCEL-3\r\n"));
}

// The offline demo reader has the sync entry: it takes a record format, refuses a clock (it
// keeps none), and a fetch ends after the quiet time with nothing stored.
void TstToolsEndToEnd::syncOnTheOfflineReader()
{
    using toolstest::child;
    // The settings object is shared and the other test turns saving on, so it is turned off here
    // explicitly.
    VXSettings::instance()->setValue("IsSaveToFile", 0, "NSync");
    VXSettings::instance()->setValue("quietMs", 300, "NSync");
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame
        = studiopath::openOffline(main, "VXS-FR100", DeviceEditMode_QuickSettings);
    QVERIFY(frame);
    auto *tools = qobject_cast<QToolButton *>(frame->toolBarButton("Id_Btn_Tools"));
    QVERIFY(tools && tools->menu());
    QAction *sync = tools->menu()->findChild<QAction *>("menu_sync");
    QVERIFY(sync);
    bool done = false;
    QStringList toasts, formatToasts;
    ModalAnswers run({ [&](QWidget *d) {
        auto *dlg = qobject_cast<VXSyncDlg *>(d);
        if (!dlg) {
            d->close();
            return;
        }
        VXNotifier::clearToastCalls();
        child<QRadioButton>(dlg, "radioButton_US")->click();
        // A toast that should not appear cannot be polled for, so a fixed time is allowed before
        // the list is copied. The copy must precede the clock click, which adds a toast of its
        // own.
        QTest::qWait(300);
        formatToasts = toolstest::toastTexts();
        // The demo reader keeps no settable clock: the refusal shows.
        child<QPushButton>(dlg, "pushButton_setTime")->click();
        QTRY_COMPARE(toolstest::toastTexts().size(), 1);
        toasts = toolstest::toastTexts();
        child<QPushButton>(dlg, "pushButton_getData")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->widget()->isFetching(), 10000);
        // Carries the result itself: if any item was fetched, done stays false and the wait after
        // the trigger fails.
        done = dlg->widget()->dataItems().isEmpty();
        dlg->close();
    } });
    sync->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QCOMPARE(run.seen.value(0), QString("VXSyncDlg"));
    QVERIFY2(formatToasts.isEmpty(), qPrintable(formatToasts.join('|')));
    QCOMPARE(toasts, QStringList { toolstest::text("#ID_SYNC20") });
}

TOOLS_TEST_MAIN(TstToolsEndToEnd)
#include "tst_tools_endtoend.moc"
