// The test settings dialogs store what the runs read, in software.ini (read back with Python's
// configparser), and keep the two counted tests' values apart.

#include "../common/barcodetest.h"

#include "comboboxex.h"
#include "spinboxex.h"
#include "testsettingsdlg.h"
#include "vxdevicecommand.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Drives the settings dialogs through their own widgets and buttons, then checks what was stored.
// The plain dialog is checked through VXSettings and by opening a second dialog on the stored
// values. The counted dialogs take a group name, and their results are read from the ini file by a
// separate Python process, so a value held only in memory would not pass. Both tests work on the
// same settings store, so values left there by one dialog show up in the next one opened on them.
class TstTestSettings : public QObject
{
    Q_OBJECT

    // software.ini as another program reads it.
    static QString iniValue(const QString &group, const QString &key)
    {
        const QString path = coretest::dataDir() + QStringLiteral("/Quorbix/software.ini");
        QProcess py;
        py.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\n"
                                 "c.optionxform=str\nc.read(sys.argv[1],encoding='utf-8')\n"
                                 "print(c.get(sys.argv[2],sys.argv[3],fallback='<none>'))"),
                  path, group, key});
        py.waitForFinished(10000);
        return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    }

private slots:
    void plainTestWithoutLibraries()
    {
        TestSettingsDlg dlg(QPointer<VXDeviceCommand>(), nullptr);
        // No device model: the chooser stays empty and OK stores 0.
        QCOMPARE(dlg.form()->comboConfigLib->count(), 0);
        QCOMPARE(dlg.form()->spinTimeOffset->value(), 3000);
        // isVisibleTo asks whether the box would show if the dialog did, so it works before
        // show().
        QVERIFY(!dlg.form()->checkSaveNgImage->isVisibleTo(&dlg));
        dlg.form()->spinTimeOffset->setValue(100);
        dlg.form()->checkAutoTrigger->setChecked(true);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // exec() blocks, so the click is queued first and runs inside its event loop. It is queued
        // after the exposure wait, which also processes events and would fire it too early.
        QTimer::singleShot(0, &dlg, [&] { dlg.okButton()->click(); });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(VXSettings::instance()->value("configLibIndex", "test").toInt(), 0);
        QCOMPARE(VXSettings::instance()->value("timeOffset", "test").toInt(), 100);
        QCOMPARE(VXSettings::instance()->value("autoTrigger", "test").toInt(), 1);
        QCOMPARE(VXSettings::instance()->value("SaveNgImage", "test").toInt(), 0);
        // Typing above the maximum gives the maximum.
        TestSettingsDlg again(QPointer<VXDeviceCommand>(), nullptr);
        QCOMPARE(again.form()->spinTimeOffset->value(), 100);
        QVERIFY(again.form()->checkAutoTrigger->isChecked());
        again.form()->spinTimeOffset->selectAll();
        QTest::keyClicks(again.form()->spinTimeOffset, "99999");
        // Makes the spin box parse the typed text now, without Return or a loss of focus.
        again.form()->spinTimeOffset->interpretText();
        QCOMPARE(again.form()->spinTimeOffset->value(), 30000);
    }

    void countedTestsKeepTheirGroups()
    {
        // Clears stored counts so that both dialogs open at the default of 3000.
        VXSettings::instance()->remove("TestEx", "NumberOfTimes");
        VXSettings::instance()->remove("TestTrigger", "NumberOfTimes");
        TestExSettingsDlg ex("TestEx", true, nullptr);
        TestExSettingsDlg trigger("TestTrigger", false, nullptr);
        QCOMPARE(ex.form()->spinNumberOfTimes->value(), 3000);
        QCOMPARE(trigger.form()->spinNumberOfTimes->value(), 3000);
        QVERIFY(ex.form()->checkMatching->isVisibleTo(&ex));
        QCOMPARE(ex.form()->checkMatching->text(), VXText::tr_("#IDS_MatchingLevel"));
        QVERIFY(!trigger.form()->checkMatching->isVisibleTo(&trigger));
        ex.form()->spinNumberOfTimes->setValue(5);
        ex.form()->checkMatching->setChecked(true);
        QTimer::singleShot(0, &ex, [&] { ex.okButton()->click(); });
        QCOMPARE(ex.exec(), int(QDialog::Accepted));
        // Cancel stores nothing.
        trigger.form()->spinNumberOfTimes->setValue(9);
        QTimer::singleShot(0, &trigger, [&] { trigger.cancelButton()->click(); });
        QCOMPARE(trigger.exec(), int(QDialog::Rejected));
        QCOMPARE(iniValue("TestEx", "NumberOfTimes"), QString("5"));
        QCOMPARE(iniValue("TestEx", "MatchingLevel"), QString("1"));
        // Neither the cancelled 9 nor the 5 accepted for TestEx may appear in this group.
        QCOMPARE(iniValue("TestTrigger", "NumberOfTimes"), QString("<none>"));
        QCOMPARE(TestExSettingsDlg("TestTrigger", false).form()->spinNumberOfTimes->value(), 3000);
    }
};

VX_BARCODE_TEST_MAIN(TstTestSettings)
#include "tst_testsettings.moc"
