// Reading a settings export file back: the check codes, what is applied, what is refused.
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"
#include "vxsettingsfile.h"

#include "vxtestregistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Small export files are written to a temporary folder, then checked or imported through the
// settings file object, and the outcome is read from the return code, the list of failed names,
// the edit journal, the recorded frames and the fake device's stored state. One device, started
// before the first test, serves them all. Its model and journal are therefore shared state: a test
// that leaves pending edits must undo or clear them, because later tests expect an empty journal.
// Qt Test runs the slots in the order of their declaration.
class TestSettingsImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The shared device goes as soon as the last test has run, instead of living until the test
    // object is destroyed.
    void cleanupTestCase() { m_device.reset(); }
    void checkCodes_data();
    void checkCodes();
    void exportThenImportAppliesNothing();
    void refusedEntries_data();
    void refusedEntries();
    void appliedAsPendingEdits();
    void unlistedCommandsSentPermanently();
    void importAsAJob();

private:
    // The counter gives each call a new file, import1.xml first, so no test reads another's text.
    // The QFile closes when it goes out of scope, which flushes the text before the caller opens
    // the path.
    QString write(const QByteArray &text)
    {
        const QString path = m_dir.path() + QString("/import%1.xml").arg(++m_files);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    // Wraps the command lines in the same declaration, root and CR LF line ends that the export
    // writes. Root name and device type can be replaced to build files that must be refused.
    static QByteArray file(const QByteArray &commands, const QByteArray &root = "Quorbix",
                           const QByteArray &type = "VXS-FR100")
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root + " DeviceType=\"" + type + "\">\r\n"
            + commands + "</" + root + ">\r\n";
    }
    std::unique_ptr<DeviceFixture> m_device;
    QTemporaryDir m_dir;
    int m_files = 0;
};

// When initTestCase fails, Qt Test does not run the test functions, so they may use m_device
// without testing the pointer.
void TestSettingsImport::initTestCase()
{
    m_device = std::make_unique<DeviceFixture>();
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

// The rows fix the codes: 0 for a file that fits, 2 for one that is not accepted as XML, 3 for a
// wrong root and 4 for another device type. Code 1, for a file that is too large, is tested with
// the round trip.
void TestSettingsImport::checkCodes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("unknown");
    // One command the device knows and one it does not. Just ZZZZZZ may turn up in the unknown
    // list.
    const QByteArray two = "  <Command CommandName=\"BEPVOL\" Value=\"1\"/>\r\n  <Command CommandName=\"ZZZZZZ\" Value=\"1\"/>\r\n";
    QTest::newRow("fits") << file(two) << 0 << QStringList{"ZZZZZZ"};
    QTest::newRow("other spelling of the root") << file(two, "Qourbix") << 0 << QStringList{"ZZZZZZ"};
    // The root name is compared with its case. A refusal at this point comes before the commands
    // are looked at, so the unknown list stays empty.
    QTest::newRow("root in other case") << file(two, "quorbix") << 3 << QStringList{};
    // The device type is compared more loosely than the root: an underscore for the hyphen and
    // small letters still match VXS-FR100.
    QTest::newRow("prefix and case differ") << file(two, "Quorbix", "VXS_fr100") << 0 << QStringList{"ZZZZZZ"};
    // Unlike the wrong root, another device type does not stop the reading: the code is 4 and the
    // unknown commands are still listed.
    QTest::newRow("other device") << file(two, "Quorbix", "VXS-HR20") << 4 << QStringList{"ZZZZZZ"};
    QTest::newRow("not XML") << QByteArray("<Quorbix") << 2 << QStringList{};
    // This text is well-formed XML, yet it gets the same code as a broken file, because it
    // declares an entity.
    QTest::newRow("entities") << QByteArray("<!DOCTYPE Quorbix [<!ENTITY a \"b\">]><Quorbix/>") << 2 << QStringList{};
    // LUAADD and MPCADD are names used for writing scripts; they must not be reported as unknown.
    QTest::newRow("script under its export name")
        << file("  <Command CommandName=\"LUAADD\" Value=\"\"/>\r\n  <Command CommandName=\"MPCADD\" Value=\"\"/>\r\n")
        << 0 << QStringList{};
}

void TestSettingsImport::checkCodes()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QFETCH(QStringList, unknown);
    QStringList found;
    QCOMPARE(m_device->command()->settingsFile().checkImportFile(write(text), found), code);
    QCOMPARE(found, unknown);
}

// The file comes from the device's present state, so importing it must find no difference: no
// failed names, no pending edits and no command sent apart from the sleep time.
void TestSettingsImport::exportThenImportAppliesNothing()
{
    VXDeviceCommand *model = m_device->command();
    const QString path = m_dir.path() + "/exported.xml";
    QVERIFY(model->settingsFile().exportSettings(path));
    QStringList unknown;
    QCOMPARE(model->settingsFile().checkImportFile(path, unknown), 0);
    QVERIFY(unknown.isEmpty());
    // Earlier frames are dropped, so that what is recorded from here on belongs to the import.
    m_device->clearFrames();
    QStringList failed;
    QVERIFY(model->settingsFile().importSettings(path, failed));
    QVERIFY(failed.isEmpty());
    QVERIFY(model->journal().changedCmds().isEmpty());
    QVERIFY(model->journal().pendingImportCmds().isEmpty());
    // Nothing but the sleep time, which is always sent again.
    QStringList sent;
    // Gives frames still on their way time to be recorded; without the wait, a late one would
    // escape the check.
    QTest::qWait(100);
    for (const DeviceFrame &f : m_device->frames())
        sent += f.commands;
    sent.removeAll("ATLSLP");
    QVERIFY2(sent.isEmpty(), qPrintable(sent.join(',')));
    QFile big(m_dir.path() + "/big.xml");
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 17 << 20 is 17,825,792 spaces inside an otherwise valid frame, so code 1 can come from
    // nothing but the size.
    big.write(file(QByteArray(17 << 20, ' ')));
    big.close();
    QCOMPARE(model->settingsFile().checkImportFile(big.fileName(), unknown), 1);
}

// Each row is one entry that must be refused, with the name expected in the failed list. The name
// is reported just as it stood in the file, even when it is too long or in small letters.
void TestSettingsImport::refusedEntries_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("failed");
    // The header fits the 8 characters of print(1), but the eight zeros are not the script's
    // checksum.
    QTest::newRow("bad checksum") << QByteArray("<Command CommandName=\"LUAADD\" Value=\"8A0S0O8L00000000Cprint(1)\"/>") << "LUAADD";
    QTest::newRow("name too long") << QByteArray("<Command CommandName=\"BEPVOLX\" Value=\"1\"/>") << "BEPVOLX";
    QTest::newRow("name lower case") << QByteArray("<Command CommandName=\"bepvol\" Value=\"1\"/>") << "bepvol";
    // Sent as it stands, the text after the semicolon would act as a second command, INTERF0. That
    // is why the test looks for INTERF among the sent commands and in the device's state.
    QTest::newRow("value adds a command") << QByteArray("<Command CommandName=\"BEPVOL\" Value=\"1;INTERF0\"/>") << "BEPVOL";
    // The carriage return is written as &#13; because a literal one would reach the program as a
    // space.
    QTest::newRow("control byte") << QByteArray("<Command CommandName=\"PRESTR\" Value=\"a&#13;b\"/>") << "PRESTR";
    QTest::newRow("data format adds a command")
        << QByteArray("<Command CommandName=\"DFMADD\" Value=\"06999;INTERF0\"/>") << "DFMADD";
}

void TestSettingsImport::refusedEntries()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, failed);
    VXDeviceCommand *model = m_device->command();
    const QByteArray luaBefore = model->values().getValue("LUAQRY");
    m_device->clearFrames();
    QStringList list;
    // The return value is left aside here; the failed list tells which entry was refused.
    model->settingsFile().importSettings(write(file("  " + line + "\r\n")), list);
    QVERIFY2(list.contains(failed), qPrintable(list.join(',')));
    QTest::qWait(50);
    QStringList sent;
    for (const DeviceFrame &f : m_device->frames())
        sent += f.commands;
    // LUACLR is looked for as well: a script with a bad checksum must be refused before the script
    // on the device is cleared.
    QVERIFY2(!sent.contains("INTERF") && !sent.contains("LUACLR") && !sent.contains("LUAADD"), qPrintable(sent.join(',')));
    QCOMPARE(model->values().getValue("LUAQRY"), luaBefore);
    QCOMPARE(m_device->storedState().value("INTERF").toString(), QString("3"));
    // Rows share one journal, so whatever a row left there is removed before the next.
    model->journal().clearChangedCmds();
}

void TestSettingsImport::appliedAsPendingEdits()
{
    VXDeviceCommand *model = m_device->command();
    const QString script = "print(2)";
    // Both %1 markers take the script's length. For "print(2)" this gives 8A0S0O8L, the checksum
    // padded to eight hex digits, and C, the same form the export writes.
    const QString header
        = QString("%1A0S0O%1L%2C")
              .arg(script.size())
              .arg(VXDeviceScripts::crc32(script.toUtf8()), 8, 16, QLatin1Char('0'));
    QStringList failed;
    QVERIFY(model->settingsFile().importSettings(
        write(file("  <Command CommandName=\"BEPVOL\" Value=\"2\"/>\r\n"
                   "  <Command CommandName=\"LUAADD\" Value=\""
            + header.toUtf8() + script.toUtf8()
            + "\"/>\r\n"
              "  <Command CommandName=\"INTERF\" Value=\"1\"/>\r\n")),
        failed));
    QVERIFY(failed.isEmpty());
    QStringList cmds;
    for (const ChangedCmdInfo &e : model->journal().changedCmds())
        cmds << e.cmd;
    cmds.sort();
    // The imported LUAADD appears in the journal as LUAQRY, the name under which the model holds
    // the script. Sorting makes the comparison independent of the order of entry.
    QCOMPARE(cmds, (QStringList{"BEPVOL", "INTERF", "LUAQRY"}));
    // Temporary only; and the interface edit (a reboot item) was not sent at all.
    QCOMPARE(m_device->storedState().value("BEPVOL").toString(), QString("1"));
    QCOMPARE(m_device->storedState().value("INTERF").toString(), QString("3"));
    // The temporary values are taken back first and the journal is emptied afterwards, so the next
    // test starts from the stored settings.
    model->saveSequence().restoreChangedCmds(nullptr, true);
    model->journal().clearChangedCmds();
}

void TestSettingsImport::unlistedCommandsSentPermanently()
{
    VXDeviceCommand *model = m_device->command();
    QVERIFY(m_device->setAnswer("*", "NOSHOW", "0", DataResultNak));
    QStringList failed;
    // NOSHOW is in the device's table but answered NAK in the list: it goes out permanently.
    model->settingsFile().importSettings(
        write(file("  <Command CommandName=\"NOSHOW\" Value=\"5\"/>\r\n")), failed);
    // The entry must end in exactly one place, waiting in the pending list or named as failed. The
    // two checks that follow settle which: 0 pending and 1 failed.
    QCOMPARE(model->journal().pendingImportCmds().size() + failed.count("NOSHOW"), 1);
    QVERIFY(model->journal().pendingImportCmds().isEmpty()); // the device refused it
    QVERIFY(failed.contains("NOSHOW"));
}

void TestSettingsImport::importAsAJob()
{
    VXDeviceCommand *model = m_device->command();
    const QString path = write(file("  <Command CommandName=\"ILLENA\" Value=\"0\"/>\r\n"));
    bool done = false, result = false;
    // The import runs as a queue job. Its outcome travels as text in the job result to the second
    // function, which sets the flags the test waits for. The path is captured by value, so the job
    // does not depend on the test's own variable.
    model->queue().processAsync(
        [path](VXDeviceCommandPtr m) {
            QStringList failed;
            // The model pointer is tested first, so a job that is handed none reports "0" instead
            // of using it.
            const bool ok = m && m->settingsFile().importSettings(path, failed);
            return VXJobResult{{"ok", ok ? "1" : "0"}};
        },
        [&](VXDeviceCommandPtr, VXJobResult r) {
            done = true;
            result = r.value("ok") == "1";
        });
    QVERIFY(DeviceFixture::waitFor([&] { return done; }));
    QVERIFY(result);
    // Exactly one entry also relies on the earlier tests having left the journal empty.
    QCOMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(model->journal().changedCmds().first().cmd, QString("ILLENA"));
    model->saveSequence().restoreChangedCmds(nullptr, true);
}

VX_TEST_MAIN(TestSettingsImport)
#include "tst_settingsimport.moc"
