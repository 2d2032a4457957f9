// Self-learning: the library written into the parameters, the form's rows, ranges, height and
// text order, and runs on the fake reader with their outcome messages, the stop request and
// the save of pending edits before a run, and the reader's removal over a pty pair.

#include "quicktest.h"
#include "quickselflearning.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"

#include "comboboxex.h"
#include "../common/modalanswers.h"
#include "selflearningform.h"
#include "togglebutton.h"
#include "usbdevicemanager.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace qstest;

namespace {
const QString kRanges = QStringLiteral("0-2AN0-1AA1-500AB1-3000AC0-2AD0-1AE1-100AF1-100AG1-16AH1-16AI0-1AJ0-1AK0-1AL0-3AM0-2AO");
const QString kParams = QStringLiteral("0AA20AB500AC0AD0AE10AF40AG1AH8AI0AJ0AK0AL0AM0AN1AO");

bool waitLearningDone(QuickFixture &f)
{
    return DeviceFixture::waitFor([&] { return f.quick->selfLearning()->isIdle() && !f.toasts().isEmpty(); }, 8000);
}
} // namespace

class TstSelfLearning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }

    void libraryIntoParams_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<int>("chooser");
        QTest::addColumn<QString>("expected");
        QTest::newRow("library 4") << "1AA3AM7AN" << 4 << "1AA5AM7AN";
        QTest::newRow("current settings") << "1AA3AM7AN" << 255 << "1AA0AM7AN";
        QTest::newRow("at the start") << "3AM7AN" << 1 << "2AM7AN";
        QTest::newRow("no digits before") << "AM7AN" << 0 << "1AM7AN";
        QTest::newRow("no AM") << "1AA7AN" << 2 << "1AA7AN";
        QTest::newRow("first AM only") << "12AM3AM" << 9 << "10AM3AM";
    }
    void libraryIntoParams()
    {
        QFETCH(QString, params);
        QFETCH(int, chooser);
        QFETCH(QString, expected);
        QCOMPARE(QuickSelfLearning::withConfigLib(params, chooser), expected);
    }

    void formRows()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        QPointer<VXDeviceCommand> cmd = device.command();
        {
            // No codes named: no rows, the smallest size, an empty text on Start.
            SelfLearningForm empty(cmd, QString(), QString(), QString(), false);
            QCOMPARE(empty.visibleRows(), 0);
            QCOMPARE(empty.size(), QSize(460, 160));
            QVERIFY(!empty.findChild<QPushButton *>("btnSave"));
            QTimer::singleShot(0, &empty, &SelfLearningForm::start);
            QCOMPARE(empty.exec(), 11);
            QCOMPARE(empty.currentParams(), QString());
        }
        SelfLearningForm form(cmd, kParams, kParams, kRanges + "-1-5AP", true);
        // Brightness automatic and codes static: the exposure and code rows are hidden.
        const int rows = form.visibleRows();
        QVERIFY(!form.param("AF")->visible);
        QVERIFY(!form.param("AB")->visible);
        // A bound that is not two numbers around one "-" leaves the row out.
        QVERIFY(!form.param("AP")->present);
        QVERIFY(!form.param("AP")->label->isVisibleTo(&form));
        // Libraries: AM is present, written, never shown.
        if (cmd->capabilities().isSupportMPCADD()) {
            QVERIFY(form.param("AM")->present);
            QVERIFY(!form.param("AM")->visible);
        }
        const int height = form.height();
        auto *aa = static_cast<ComboBoxEx *>(form.param("AA")->editor);
        aa->setCurrentIndex(aa->findData(1));
        QCOMPARE(form.visibleRows(), rows + 2);
        QCOMPARE(form.height(), height + 76);
        aa->setCurrentIndex(aa->findData(0));
        QCOMPARE(form.height(), height);
        // Hidden rows keep their values; the text is in code order with AM between AL and AN.
        QCOMPARE(form.paramText(), kParams);
        // Limits of a pair: leaving the minimum above the maximum pulls it down.
        auto *ae = static_cast<ComboBoxEx *>(form.param("AE")->editor);
        ae->setCurrentIndex(ae->findData(1));
        auto *minimum = static_cast<SpinBoxFocusOut *>(form.param("AF")->editor);
        auto *maximum = static_cast<SpinBoxFocusOut *>(form.param("AG")->editor);
        maximum->setValue(50);
        minimum->setValue(90);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(minimum, &out);
        QCOMPARE(minimum->value(), 50);
        maximum->setValue(20);
        QApplication::sendEvent(maximum, &out);
        QCOMPARE(maximum->value(), 50);
        // Values outside the range are clamped into it; Initialize brings the initial text back.
        form.applyParamText("900AB");
        QCOMPARE(form.param("AB")->value, 500);
        form.initialize();
        QCOMPARE(form.param("AB")->value, 20);
    }

    void runs_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("message");
        const QString error = tr_("#IDS_SelfLearningError_Tips");
        QTest::newRow("failed") << 1 << 0 << 0 << tr_("#IDS_SelfLearning_Failed");
        QTest::newRow("failed, counts differ") << 1 << 2 << 1 << error.arg(2).arg(1);
        QTest::newRow("multi-area, counts differ") << 3 << 2 << 1 << error.arg(2).arg(1);
        QTest::newRow("multi-area") << 3 << 0 << 1 << tr_("#IDS_SelfLearning_UnsupportMultiArea");
        QTest::newRow("burst mode") << 4 << 3 << 3 << tr_("#IDS_SelfLearning_UnsupportBurstMode");
    }
    void runs()
    {
        QFETCH(int, result);
        QFETCH(int, user);
        QFETCH(int, found);
        QFETCH(QString, message);
        QuickFixture f;
        QVERIFY(f.start());
        f.device.fake().control("runs learn-ms 150");
        f.device.fake().control("learn-result " + QByteArray::number(result));
        f.device.fake().control("learn-counts " + QByteArray::number(user) + " " + QByteArray::number(found));
        ToolButtonIconAndArrow *button = f.tool("Id_Tool_SelfLearning");
        QVERIFY(button);
        emit button->clickedButton(false);
        QCOMPARE(button->text(), tr_("#IDS_StopLearning"));
        QVERIFY(!f.tool("Id_Tool_Monitor")->isEnabled());
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->learningProgress()->isVisible() || !f.toasts().isEmpty(); }));
        QVERIFY(waitLearningDone(f));
        QCOMPARE(f.toasts(), QStringList{message});
        QVERIFY(!f.quick->learningProgress()->isVisible());
        QCOMPARE(button->text(), tr_("#IDS_StartLearning"));
        QVERIFY(f.tool("Id_Tool_Monitor")->isEnabled());
        // The chosen entry (the settings in force) went into the parameters.
        QCOMPARE(f.seen("ATLSTP").size(), 1);
        QVERIFY(f.seen("ATLSTP").first().contains("0AM"));
        QVERIFY(f.sent().contains("ATLSOP"));
    }

    void success()
    {
        QuickFixture f;
        QVERIFY(f.start());
        f.device.fake().control("runs learn-ms 100");
        f.quick->selfLearning()->toggle();
        QVERIFY(waitLearningDone(f));
        const QString expected = f.device.command()->capabilities().isSupportMPCADD()
            ? tr_("#IDS_SelfLearning_Success_Result").arg(tr_("#IDS_CurrentConfigLib"))
            : tr_("#IDS_SelfLearning_Success");
        QCOMPARE(f.toasts(), QStringList{expected});
        // The counts are only asked after a failure.
        QVERIFY(!f.sent().contains("ATLQLP"));
    }

    void stopDuringRun()
    {
        QuickFixture f;
        QVERIFY(f.start());
        f.device.fake().control("runs learn-ms 60000");
        ToolButtonIconAndArrow *button = f.tool("Id_Tool_SelfLearning");
        emit button->clickedButton(false);
        QVERIFY(DeviceFixture::waitFor([&] { return f.sentCount("ATLQLS") >= 2; }));
        emit button->clickedButton(false);
        QVERIFY(!button->isEnabled());
        QVERIFY(waitLearningDone(f));
        QCOMPARE(f.toasts(), QStringList{tr_("#IDS_SelfLearning_Stop")});
        QVERIFY(button->isEnabled());
    }

    // Unplugging the reader (the udev monitor names the node it was opened on) ends the run.
    void removalEndsRun()
    {
        QuickFixture f;
        QVERIFY(f.start(DeviceFixture::Pty));
        f.device.fake().control("runs learn-ms 60000");
        ToolButtonIconAndArrow *button = f.tool("Id_Tool_SelfLearning");
        emit button->clickedButton(false);
        QVERIFY(DeviceFixture::waitFor([&] { return f.sentCount("ATLQLS") >= 2; }));
        QElapsedTimer clock;
        clock.start();
        const QString node = qEnvironmentVariable("VX_SERIAL_PORTS").section('=', 1);
        QVERIFY(!node.isEmpty());
        emit USBDeviceManager::instance()->signal_DeviceArrival(false, true, node);
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->selfLearning()->isIdle(); }));
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(button->text(), tr_("#IDS_StartLearning"));
        QVERIFY(button->isEnabled());
        QVERIFY(f.tool("Id_Tool_Monitor")->isEnabled());
    }

    // A run re-reads the settings and drops the history: pending edits are decided first.
    void pendingEditsFirst()
    {
        QuickFixture f;
        QVERIFY(f.start());
        f.device.fake().control("runs learn-ms 100");
        ChangedCmdInfo edit;
        edit.cmd = QStringLiteral("BEPVOL");
        edit.value = QStringLiteral("2");
        f.device.command()->journal().addChangedCmd(edit);
        {
            ModalAnswers cancel({ModalAnswers::click("btnCancel")});
            f.quick->selfLearning()->toggle();
            QCOMPARE(cancel.seen, QStringList{"SaveChangedCmdsTipDlg"});
        }
        QVERIFY(f.quick->selfLearning()->isIdle());
        QVERIFY(f.seen("ATLSTP").isEmpty());
        QVERIFY(!f.device.command()->journal().changedCmds().isEmpty());
        ModalAnswers save({ModalAnswers::click("btnSave")});
        f.quick->selfLearning()->toggle();
        QVERIFY(waitLearningDone(f));
        QCOMPARE(f.seen("ATLSTP").size(), 1);
        QCOMPARE(f.device.storedState().value("BEPVOL").toString(), QString("2"));
    }
};

VX_BARCODE_TEST_MAIN(TstSelfLearning)
#include "tst_selflearningrun.moc"
