// The settings export file: what it holds, in which order, and that other readers read it.
#include "devicefixture.h"
#include "vxconfig.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicesync.h"
#include "vxeditjournal.h"
#include "vxsettingsfile.h"

#include "vxtestregistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {
// (name, value) of every Command element, as Python's ElementTree reads the file.
QList<QPair<QString, QString>> readWithPython(const QString &path, QString *root)
{
    // Runs the script to its end before reading the output. If Python cannot be started the output
    // is empty, the JSON array is empty too, and the caller gets an empty list with "/" as the
    // root, so its comparisons fail instead of crashing.
    QProcess python;
    // The script prints one array: root tag, DeviceType, then the [name, value] pairs.
    // iter('Command') walks the whole tree in document order, so the order of the list is the
    // order in the file. The path travels as argv[1] and needs no quoting inside the script.
    python.start("python3", {"-c", "import sys, json, xml.etree.ElementTree as E\n"
                                   "r = E.parse(sys.argv[1]).getroot()\n"
                                   "print(json.dumps([r.tag, r.get('DeviceType'), [[c.get('CommandName'), c.get('Value')] for c in r.iter('Command')]]))",
                             path});
    python.waitForFinished(10000);
    const QJsonArray top = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Tag and device type are joined into one string, such as "Quorbix/VXS-FR100", so a caller can
    // compare both at once. A caller that needs just the commands passes null.
    if (root)
        *root = top.at(0).toString() + "/" + top.at(1).toString();
    QList<QPair<QString, QString>> lines;
    for (const QJsonValue &v : top.at(2).toArray())
        lines.append({v.toArray().at(0).toString(), v.toArray().at(1).toString()});
    return lines;
}
} // namespace

// Each test builds its own device and its own temporary folder, because both change state that the
// other must not see: stored answers and pending edits in the first, the application folder and
// the process's file-size limit in the second.
class TestSettingsExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void exportedFile();
    void failedExportKeepsTheOldFile();
};

// The answers are set between connect() and login(), so that the login loads them into the model
// from which the export is written. The file is then judged three ways: as raw bytes, by xmllint,
// and by the names and values Python finds in it.
void TestSettingsExport::exportedFile()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    // The value holds the characters XML reserves, so an unescaped write would break the file or
    // change the text read back.
    QVERIFY(device.setAnswer("*", "SUFSTR", "<a&\"b\">"));
    QVERIFY(device.setAnswer("*", "LUAQRY", "print(1)"));
    QVERIFY(device.setAnswer("*", "QRYPDN", ""));
    QVERIFY(device.setAnswer("*", "DFMADD", "069999999999F5"));
    QCOMPARE(device.login(), 0);
    VXDeviceCommand *model = device.command();
    model->journal().addChangedCmd(
        { "BEPVOL", "", "2", "2", 0 }); // pending edits are exported as saved
    // XML parsers turn a literal tab or line break inside an attribute into a space. The value
    // comes back unchanged below only if these characters were written as character references.
    model->journal().addChangedCmd({"PRESTR", "", "<a & \"b\">\tline\r\nnext", "", 0});
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.xml";
    QVERIFY(model->settingsFile().exportSettings(path));

    QFile f(path);
    // Opened without the Text flag, so that Qt does not translate line ends and the CR LF pairs
    // stay visible to the checks.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Quorbix DeviceType=\"VXS-FR100\">\r\n"));
    QVERIFY2(bytes.endsWith("</Quorbix>\r\n"), bytes.right(40).toHex().constData());
    // Equal counts mean that each line feed follows a carriage return; one bare line feed would
    // make the left side larger.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    QProcess lint;
    lint.start("xmllint", {"--noout", path});
    // xmllint is optional: where it cannot be started this step is passed over, and the Python
    // reading below still parses the file.
    if (lint.waitForStarted(5000)) {
        QVERIFY(lint.waitForFinished(10000));
        QCOMPARE(lint.exitCode(), 0);
    }

    QString root;
    const auto lines = readWithPython(path, &root);
    QCOMPARE(root, QString("Quorbix/VXS-FR100"));
    // The list keeps order and duplicates, while the map holds one value per name. Order and count
    // are therefore checked on the list, the contents on the map.
    QStringList names;
    QMap<QString, QString> values;
    for (const auto &l : lines) {
        names << l.first;
        values.insert(l.first, l.second);
    }
    QCOMPARE(values.value("PRESTR"), QString("<a & \"b\">\tline\r\nnext"));
    QCOMPARE(values.value("BEPVOL"), QString("2"));
    QCOMPARE(values.value("SUFSTR"), QString("<a&\"b\">"));
    // The script is stored under the query name LUAQRY but leaves under LUAADD, with a header in
    // front. For "print(1)", 8 characters long, the header is 8A0S0O8L, a checksum of eight hex
    // digits and C, then the script itself.
    QVERIFY(!names.contains("LUAQRY"));
    QVERIFY(values.value("LUAADD").startsWith("8A0S0O8L"));
    QVERIFY(values.value("LUAADD").endsWith("Cprint(1)"));
    QVERIFY(!names.contains("DFMQCU"));
    QCOMPARE(names.count("DFMADD"), 1);
    // The stored formats are written as numbered entries in a single DFMADD value. Entry 0 carries
    // the answer set above, and entry 1 is present though it is empty.
    QVERIFY(values.value("DFMADD").startsWith("Data Format 0:069999999999F5;\r\nData Format 1:;"));
    QVERIFY(!names.contains("DLPSET")); // its page item is not exportable
    QVERIFY(!names.contains("DBGCNT"));
    QVERIFY(!names.contains("ATLPAS")); // restricted by the rule file
    QVERIFY(!names.contains("QRYPDN")); // answered without a value
    // Data formats, then the sleep time, then the end commands in their own order.
    const int dfm = names.indexOf("DFMADD"), atl = names.indexOf("ATLSLP");
    // The test for dfm >= 0 is needed: with DFMADD missing, dfm is -1, and a sleep time at index 0
    // would satisfy atl == dfm + 1.
    QVERIFY(dfm >= 0 && atl == dfm + 1);
    QCOMPARE(names.mid(atl + 1), (QStringList{"INTERF", "232BAD"}));
    QStringList ordinary = names.mid(0, dfm);
    // The commands up to and including TRGMOD must be in alphabetical order. Those between TRGMOD
    // and DFMADD are not checked for order.
    QStringList pageCmds = ordinary.mid(0, ordinary.indexOf("TRGMOD") + 1);
    QStringList sorted = pageCmds;
    sorted.sort();
    QCOMPARE(pageCmds, sorted);

    // The first export's command set is kept.
    QVERIFY(device.setAnswer("*", "NEWCMD", "1"));
    // The read-back brings NEWCMD into the model after the first export, so an export that
    // gathered its commands afresh would be one line longer.
    QVERIFY(model->sync().syncSettingsEx(false, false));
    QVERIFY(model->settingsFile().exportSettings(path));
    QCOMPARE(readWithPython(path, nullptr).size(), lines.size());
}

// Three causes of failure are tried: no page files, a missing target folder, and a write that is
// cut short. Where a file already stood at the path, its 16 bytes must survive. A last export
// without obstacles shows that the earlier refusals came from those causes.
void TestSettingsExport::failedExportKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.xml";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the first export");
    old.close();
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Offline));
    // The page files are gone: the export cannot decide what to write.
    QTemporaryDir empty;
    VXConfig::setAppDirOverride(empty.path());
    // The result is kept and checked after the folder is set back. A failing QVERIFY returns from
    // the function at once, and the override is static, so it would outlive this test.
    const bool ok = device.command()->settingsFile().exportSettings(path);
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    QVERIFY(!ok);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the first export"));
    QVERIFY(!device.command()->settingsFile().exportSettings(dir.path() + "/no/such/folder/x.xml"));
    // A volume that fills part way (a file-size limit on this process): reported failed, and
    // the old file stays as it was.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    rlimit before {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limit = before;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    limit.rlim_cur = 200;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool cut = device.command()->settingsFile().exportSettings(path);
    // Set back before the result is checked, since an early return would leave the 200-byte limit
    // on whatever the process writes afterwards.
    setrlimit(RLIMIT_FSIZE, &before);
    QVERIFY(!cut);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the first export"));
    QVERIFY(device.command()->settingsFile().exportSettings(path));
    // A complete file larger than 200 bytes shows that the limit really cut the earlier attempt.
    QVERIFY(QFileInfo(path).size() > 200);
}

VX_TEST_MAIN(TestSettingsExport)
#include "tst_settingsexport.moc"
