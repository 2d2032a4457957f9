// The focus control and its dialog against the fake camera over loopback TCP: the range a
// page item gives, the polling run and its answers, point focus, the poll limit, closing.
#include "devicelesspages.h"
#include "../common/modalanswers.h"
#include "autofocusdlg.h"
#include "devicecontrolstest.h"
#include "imagecliplabel.h"
#include "spinboxex.h"
#include "vxcontrolcreator.h"
#include "vxpropertywidget.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxtestregistry.h"
#include "vxzqautofocus.h"
#include "wmessagebox.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>

using dctest::clickLater;
using dctest::focusRequests;
using dctest::okKeeping;

// One TCP camera serves all tests but offlineCamera and is reset before each test function and
// data row, so a test sees only the requests it caused. Runs are started in two ways: focusCommand
// returns the position as text, empty when the run fails, while doFocus ends in a message box that
// the test has to answer.
class TestAutoFocusControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dctest::registerControls());
        m_device = new DeviceFixture;
        QVERIFY(m_device->startCamera(DeviceFixture::Tcp));
        // Keeps the run that never finishes in failedRuns short; that test reads the value back
        // through focusTimeoutMs().
        VXSettings::instance()->setValue("FocusTimeoutMs", 500, "VISION");
    }
    void cleanupTestCase()
    {
        delete m_device;
    }
    void init()
    {
        // Tests compare whole request lists and queue scripted answers, so leftovers of an earlier
        // test would shift both.
        QVERIFY(m_device->fake().control("tool-reset"));
    }

    void range_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::newRow("attributes, any case") << "minimum=\"10\" MAXIMUM=\"500\" Step=\"5\"" << 10 << 500 << 5;
        // A Limit of two parts replaces Minimum and Maximum, so the range is 0 to 1000 and not 10
        // to 500. The text from the underscore on is dropped.
        QTest::newRow("dash, tail cut") << "Minimum=\"10\" Maximum=\"500\" Limit=\"0-1000_abc\"" << 0 << 1000 << 1;
        QTest::newRow("bar") << "Minimum=\"10\" Maximum=\"500\" Limit=\"0|1000\"" << 0 << 1000 << 1;
        // A Limit that does not split into exactly two parts is ignored, and the range stays at 10
        // to 500; the next row shows the same for three parts.
        QTest::newRow("one part") << "Minimum=\"10\" Maximum=\"500\" Limit=\"7\"" << 10 << 500 << 1;
        QTest::newRow("three parts") << "Minimum=\"10\" Maximum=\"500\" Limit=\"1|2|3\"" << 10 << 500 << 1;
        // The unreadable minimum becomes 0 and does not spoil the maximum beside it.
        QTest::newRow("not numbers") << "Minimum=\"x\" Maximum=\"900\"" << 0 << 900 << 1;
    }
    void range()
    {
        QFETCH(QString, attributes);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, step);
        DevicelessPages w;
        w.setProperty(dctest::page(dctest::item("FOCUS", "ZqAutoFocus", attributes)));
        auto *c = qobject_cast<VXZqAutoFocus *>(w.findControl("FOCUS"));
        QVERIFY(c && c->spinBox());
        QCOMPARE(c->spinBox()->minimum(), minimum);
        QCOMPARE(c->spinBox()->maximum(), maximum);
        QCOMPARE(c->spinBox()->singleStep(), step);
        // No device: a plain spin box.
        QVERIFY(!c->focusButton());
    }

    void valueForms()
    {
        DevicelessPages w;
        w.setProperty(dctest::page(dctest::item("FOCUS", "ZqAutoFocus", "Limit=\"100-1000\" Default=\"300\"")));
        VXControlBase *c = w.findControl("FOCUS");
        QCOMPARE(c->value().toString(), QString("300"));
        // An empty string means no value, not zero: zero would have been raised to 100, the lower
        // end of the range.
        c->setValue(QString());
        QCOMPARE(c->value().toString(), QString("300"));
        // Not a number reads as 0, held within the range.
        c->setValue(QString("abc"));
        QCOMPARE(c->value().toString(), QString("100"));
        c->setValue(QString("640"));
        QCOMPARE(c->value().toString(), QString("640"));
        // A null variant is treated like the empty string and leaves 640 in place.
        c->setValue(QVariant());
        QCOMPARE(c->value().toString(), QString("640"));
    }

    // FOCQAT answered 3, 1, 0: three polls without images, then the position.
    void pollsUntilZero()
    {
        DeviceFixture &d = *m_device;
        QVERIFY(d.fake().control("focus 9 640"));
        // These queued answers come before the camera's own countdown, which would stay above zero
        // for nine polls. The run therefore ends at the third poll.
        for (const char *r : {"reply FOCQAT 3", "reply FOCQAT 1", "reply FOCQAT 0"})
            QVERIFY(d.fake().control(r));
        AutoFocusDlg dlg;
        QVERIFY(!dlg.setConnector(nullptr));
        QVERIFY(dlg.setConnector(d.connector()));
        dlg.findChild<QCheckBox *>("chkPlayImage")->setChecked(false);
        QCOMPARE(dlg.focusCommand(false, QPoint()), QString("640"));
        // FOCPOS may be asked only after the poll that answered 0; before that the position is not
        // final.
        QCOMPARE(focusRequests(d), (QStringList{"FOCAUT 1", "FOCQAT *", "FOCQAT *", "FOCQAT *", "FOCPOS *"}));
    }

    // The whole path from the page: the control's button, the dialog, its Auto focus button,
    // the result message, the new value on the page.
    void controlTakesThePosition()
    {
        DeviceFixture &d = *m_device;
        dctest::CurrentDevice current(d.connector());
        QVERIFY(d.fake().control("focus 2 640"));
        DevicelessPages w;
        // The device must be handed over before setProperty builds the page, because the control
        // makes its focus button at that time; range() shows the control without one.
        current.handTo(&w);
        w.setProperty(dctest::page(dctest::item("FOCUS", "ZqAutoFocus", "Limit=\"0-1000\" Default=\"100\"")));
        auto *c = qobject_cast<VXZqAutoFocus *>(w.findControl("FOCUS"));
        QVERIFY(c && c->focusButton());
        QString message;
        // One step for each modal window, in the order they open. The dialog appears twice because
        // it is the active window again once the message box is closed; the last step rejects it
        // so that the click below can return.
        ModalAnswers answers({clickLater("btnAutoFocus"), okKeeping(&message),
                              [](QWidget *dlg) { static_cast<QDialog *>(dlg)->reject(); }});
        c->focusButton()->click();
        QCOMPARE(answers.seen, (QStringList{"AutoFocusDlg", "WMessageBox", "AutoFocusDlg"}));
        QVERIFY2(message.contains("640"), qPrintable(message));
        QCOMPARE(c->value().toString(), QString("640"));
        QVERIFY(c->isChanged());
        // "focus 2" is answered 2, 1, 0, which makes three polls.
        QCOMPARE(focusRequests(d).count("FOCQAT *"), 3);
    }

    // A position that is no number ("12a"), and a camera that never ends: failed runs, the
    // value stays; the run ends near the poll limit of the setting.
    void failedRuns()
    {
        DeviceFixture &d = *m_device;
        AutoFocusDlg dlg;
        dlg.setConnector(d.connector());
        QSignalSpy values(&dlg, &AutoFocusDlg::valueChanged);
        QString message;
        // The first poll already ends this run, so the failure comes from the position alone:
        // "12a" is refused as a whole and not read as 12.
        QVERIFY(d.fake().control("focus 0 12a"));
        {
            ModalAnswers answers({okKeeping(&message)});
            dlg.doFocus(false, QPoint());
        }
        QCOMPARE(values.count(), 0);
        QVERIFY2(message.contains(VXI18nUtil::translate("#IDS_Focus_Failed_Tips")), qPrintable(message));
        // A failed run must leave the tools usable, or the user could not try again.
        QVERIFY(dlg.findChild<QWidget *>("widgetTool")->isEnabled());

        QCOMPARE(AutoFocusDlg::focusTimeoutMs(), 500);
        QVERIFY(d.fake().control("tool-reset"));
        // The countdown is far too long to reach zero, so only the poll limit can end the run.
        QVERIFY(d.fake().control("focus 1000000 5"));
        QElapsedTimer t;
        t.start();
        QCOMPARE(dlg.focusCommand(false, QPoint()), QString());
        // The lower bound shows that the limit was really waited out; the upper one is wide to
        // allow for slow machines.
        QVERIFY2(t.elapsed() >= 500 && t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!focusRequests(d).contains("FOCPOS *"));
        // A start the camera refuses sends nothing more.
        QVERIFY(d.fake().control("tool-reset"));
        // The refusal is scripted after the reset, which would otherwise drop it.
        QVERIFY(d.script("FOCAUT", {"nak"}));
        QCOMPARE(dlg.focusCommand(false, QPoint()), QString());
        QCOMPARE(focusRequests(d), QStringList{"FOCAUT 1"});
    }

    // Point focus is a mode: the start button turns picking on, and either a click in the image or
    // the stop button turns it off. The test takes both ways out and checks that onClose() agrees
    // only outside the mode.
    void pointFocusAndClosing()
    {
        DeviceFixture &d = *m_device;
        QVERIFY(d.fake().control("focus 0 700"));
        AutoFocusDlg dlg;
        dlg.setConnector(d.connector());
        QFile frame(visiontest::sampleFolder() + "/images/frame1.png");
        QVERIFY(frame.open(QIODevice::ReadOnly));
        auto *label = dlg.findChild<ImageClipLabel *>("labImageView");
        label->setImageData(frame.readAll());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dctest::translated(&dlg));
        QVERIFY(vxtest::shootScreen(&dlg, "workflow_autofocus"));
        dlg.findChild<QPushButton *>("btnStartPointFocus")->click();
        QVERIFY(label->pickMode());
        QVERIFY(dlg.findChild<QWidget *>("widgetPointFocus")->isVisible());
        // Closing while a point is awaited is refused; the mode stays.
        {
            ModalAnswers answers({ModalAnswers::first()});
            QVERIFY(!dlg.onClose());
            QCOMPARE(answers.seen, QStringList{"WMessageBox"});
        }
        QVERIFY(label->pickMode());
        QSignalSpy values(&dlg, &AutoFocusDlg::valueChanged);
        {
            // The click starts the run at once and its result box blocks the emit, so the answer
            // has to be in place first.
            ModalAnswers answers({ModalAnswers::first()});
            // The signal is emitted directly, so the point reaches the camera as given: (640, 480)
            // becomes "640X480Y".
            emit label->mouseClick(QPoint(640, 480));
        }
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.first().at(0).toInt(), 700);
        QCOMPARE(focusRequests(d).first(), QString("FOCPOT 640X480Y"));
        QVERIFY(!dlg.findChild<QWidget *>("widgetPointFocus")->isVisible());
        QVERIFY(dlg.onClose());
        // Cancel leaves the mode without a run.
        dlg.findChild<QPushButton *>("btnStartPointFocus")->click();
        dlg.findChild<QPushButton *>("btnStopPointFocus")->click();
        QVERIFY(!label->pickMode());
        // Nothing is awaited any more, so closing needs no message box; an open box would hang the
        // test here.
        QVERIFY(dlg.onClose());
        dlg.close();
    }

    // The offline demo camera focuses too: 2, 1, 0, then position 512.
    void offlineCamera()
    {
        // A local camera, so the shared TCP one takes no part in this test.
        DeviceFixture offline;
        QVERIFY(offline.startCamera(DeviceFixture::Offline));
        AutoFocusDlg dlg;
        dlg.setConnector(offline.connector());
        QCOMPARE(dlg.focusCommand(true, QPoint(12, 34)), QString("512"));
        // The second run gets the full countdown again, and the flag and point of the first leave
        // no trace.
        QCOMPARE(dlg.focusCommand(false, QPoint()), QString("512"));
    }

private:
    // Null until initTestCase has registered the controls; cleanupTestCase deletes it, which does
    // nothing on null.
    DeviceFixture *m_device = nullptr;
};

VISION_TEST_MAIN(TestAutoFocusControl)
#include "tst_autofocuscontrol.moc"
