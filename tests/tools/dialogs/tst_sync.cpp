// The device data sync against the fake reader over loopback TCP as the current device: the
// commands it receives, the pushed records in the view and the output file, the settings, and
// the spreadsheet and CSV files read back by Python's openpyxl and csv.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "comboboxex.h"
#include "devicefixture.h"
#include "modalanswers.h"
#include "syncrecords.h"
#include "toolstest.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxsettings.h"
#include "vxsyncdlg.h"
#include "vxsyncwidget.h"
#include "vxtestregistry.h"
#include "vxuihelper.h"

using toolstest::child;
using toolstest::writeFile;

namespace {
// Writes one key of the "NSync" group. The sync widget takes these keys up when it is built, so a
// test sets them before it creates the widget or the dialog.
void setSync(const char *key, const QVariant &v) { VXSettings::instance()->setValue(QLatin1String(key), v, "NSync"); }

// The settings object is a singleton that outlives each test, so init() runs this before every
// test and data row; otherwise what one dialog saved would decide how the next one opens.
void clearSyncSettings()
{
    // The keys are removed rather than blanked, so that the widget falls back to its own defaults,
    // which the "first opening" row checks. The key spellings must match those the widget uses,
    // "Sepeartor" included.
    for (const char *k : {"Time", "TimeFormat", "IsText", "IsSaveToFile", "FilePath", "IsWindows", "Sepeartor",
                          "IsDisplaySN", "IsDisplayDate"})
        VXSettings::instance()->remove(QStringLiteral("NSync"), QLatin1String(k));
    // Long enough that a loaded machine's pauses between a reader's batches never read as
    // the end of a fetch; short enough to keep the fetches quick.
    setSync("quietMs", 1500);
}

// Runs python3 on a script with arguments; its standard output.
QByteArray syncPython(const QString &script, const QStringList &args, int *code = nullptr)
{
    QProcess p;
    p.start("python3", QStringList{"-c", script} + args);
    p.waitForFinished(30000);
    if (code)
        *code = p.exitCode();
    // The error text goes to the test log and not into the result, because callers parse standard
    // output as JSON.
    if (p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return p.readAllStandardOutput();
}
} // namespace

// Each test that needs a reader keeps its own DeviceFixture as a local and hands its connector to
// the shared m_context; the dialogs get their device from there. The temporary folder and the
// reader table are shared by the whole run.
class TstSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { clearSyncSettings(); }
    // Runs when the test's local DeviceFixture is already gone, so the next test starts with no
    // current device instead of the last one's connector.
    void cleanup() { m_context.setConnector(nullptr); }
    void recordSplitting_data();
    void recordSplitting();
    void recordsAcrossPushes();
    void clockAnswers();
    void linesAndExtensions();
    void settingsRestore_data();
    void settingsRestore();
    void pathChoiceFollowsFileType();
    void noDeviceDoesNothing();
    void openingSendsFormatClockAndFormats();
    void deleteAsksFirst();
    void fetchIntoViewAndFile();
    void fetchEarlyExits_data();
    void fetchEarlyExits();
    void csvAndUnixLinesReadBack();
    void spreadsheetReadBack();

private:
    // A logged-in fake reader with stored records, the current device.
    bool startReader(DeviceFixture &device, const QStringList &records, const QString &batch = "4 150");
    // The sync commands the fake reader has recorded since it started, in order of arrival. The
    // list only grows, so tests skip what they have already checked with mid().
    QStringList seen(DeviceFixture &device);
    // Lives as long as the test object, so files stay from one test to the next: a test that needs
    // a fresh output file has to use its own name or remove the file first.
    QTemporaryDir m_dir;
    QString m_table;
    // The device the dialogs work on, as a tool host hands it.
    VXDeviceContext m_context { VXDeviceContext::Editor::Barcode };
};

// The table is built once and reused by every reader start. If this check fails, Qt Test skips the
// test functions, so none of them runs without a table.
void TstSync::initTestCase()
{
    m_table = toolstest::syncReaderTable(m_dir.path(), FakeReaderProcess::sampleTable());
    QVERIFY(!m_table.isEmpty());
}

bool TstSync::startReader(DeviceFixture &device, const QStringList &records, const QString &batch)
{
    // The time in the name gives each reader start its own record file.
    const QString path = m_dir.filePath(QString("records-%1.txt").arg(QDateTime::currentMSecsSinceEpoch()));
    // One record per line with a closing line feed: {"a", "b"} becomes "a\nb\n", and an empty list
    // leaves a file with a single line feed.
    if (!writeFile(path, records.join("\n").toUtf8() + "\n"))
        return false;
    device.setStartConsumer(true);
    // The arguments must be set before start(), which launches the fake with them. The batch text
    // "4 150" splits into "4" records a batch and "150" ms between batches.
    device.setFakeArgs({"--store-records", path, "--store-batch", batch.section(' ', 0, 0), batch.section(' ', 1, 1)});
    if (!device.start(DeviceFixture::Tcp, m_table))
        return false;
    QPointer<VXDeviceConnector> c = device.connector();
    // The context gets the connector only after a successful start; a false return leaves it
    // without a device.
    m_context.setConnector(c);
    return true;
}

QStringList TstSync::seen(DeviceFixture &device)
{
    QStringList out;
    // A reply that is not a JSON array gives an empty list here, which looks like "nothing
    // received yet"; callers that expect a command therefore poll with QTRY_COMPARE.
    for (const QJsonValue &v : QJsonDocument::fromJson(device.fake().query("wls-seen", "WLSSEEN").toUtf8()).array())
        out << v.toString();
    return out;
}

void TstSync::recordSplitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("records"); // stamp|data
    // The stamp ends at the second comma, and later commas belong to the data:
    // "2024/01/31,23:59:59" and "ABC,123".
    QTest::newRow("stamped") << "2024/01/31,23:59:59,ABC,123" << "\r\n" << QStringList{"2024/01/31,23:59:59|ABC,123"};
    QTest::newRow("no stamp") << "ABC" << "\r\n" << QStringList{"|ABC"};
    // Fewer than two commas means no stamp, and the whole text, comma included, is data.
    QTest::newRow("one comma") << "AB,C" << "\r\n" << QStringList{"|AB,C"};
    QTest::newRow("empty data") << "d,t," << "\r\n" << QStringList{"d,t|"};
    // Empty pieces are dropped, so separators at either end or doubled in the middle add no
    // records.
    QTest::newRow("separators at ends and doubled") << "\r\nA\r\n\r\nB\r\n" << "\r\n" << QStringList{"|A", "|B"};
    QTest::newRow("case-sensitive separator") << "aXbxc" << "X" << QStringList{"|a", "|bxc"};
    QTest::newRow("no separator: one record") << "A\r\nB" << "" << QStringList{"|A\r\nB"};
    QTest::newRow("nothing") << "" << "" << QStringList{};
}

void TstSync::recordSplitting()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, records);
    QStringList got;
    for (const QString &r : SyncRecords::splitRecords(text, separator)) {
        // The two steps are checked as a chain: the text is cut into records, then each record
        // into stamp and data. They are joined with "|", so an expected value that begins with "|"
        // has an empty stamp.
        const SyncRecords::Record rec = SyncRecords::splitStamp(r);
        got << rec.first + "|" + rec.second;
    }
    QCOMPARE(got, records);
}

void TstSync::recordsAcrossPushes()
{
    VXSyncWidget w;
    QVERIFY(w.prepareRecordOutput());
    w.setRecordSeparator("\r\n");
    // Pushes cut inside a record and inside the separator; the last record has no terminator.
    for (const char *push : {"d,t,AB", "C\r", "\nd,t,DEF\r\n\r\n", "GH"})
        w.takePushedText(QString::fromLatin1(push));
    // "d,t,AB" and "C\r" wait until the next push brings "\n" and completes ABC. The doubled
    // separator after DEF adds nothing, and "GH" is held back, since more of it could still come.
    QCOMPARE(w.dataItems(), QStringList({"ABC", "DEF"}));
    // Flushing is what turns the unterminated rest into a record; without it the last record of a
    // fetch would be lost whenever the reader sends no closing separator.
    w.flushPushedText();
    QCOMPARE(w.dataItems(), QStringList({"ABC", "DEF", "GH"}));
    // A record without a stamp still adds an empty one, which keeps the two lists parallel: index
    // 2 is "GH" in one and "" in the other.
    QCOMPARE(w.timeStamps(), QStringList({"d,t", "d,t", ""}));
    // Without a separator every push is one record.
    w.setRecordSeparator(QString());
    w.takePushedText("x\r\ny");
    QCOMPARE(w.dataItems().last(), QString("x\r\ny"));
}

void TstSync::clockAnswers()
{
    // The answer is fourteen digits, year to second, and a trailing CR LF is accepted.
    const QDateTime t = SyncRecords::parseClock("20240131235959\r\n");
    QCOMPARE(t, QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
    // In turn: thirteen digits, 31 February, thirteen digits again, hour 24, a punctuated date,
    // nothing, and fifteen digits. Each must give an invalid time rather than a shifted or
    // rolled-over one.
    for (const QByteArray bad : {QByteArray("2024013123595"), QByteArray("20240231120000"), QByteArray("2024013124000"),
                                 QByteArray("20240131240000"), QByteArray("2024-1-31 23:5"), QByteArray(),
                                 QByteArray("202401312359590")})
        QVERIFY2(!SyncRecords::parseClock(bad).isValid(), bad.constData());
    QCOMPARE(SyncRecords::parseBatchMode("1"), 1);
    // Text that is no number counts as mode 0. The fetch relies on this when it puts the mode
    // back: see the "mode not a number" row, which ends with "WLSBAT0".
    QCOMPARE(SyncRecords::parseBatchMode("abc"), 0);
    QCOMPARE(SyncRecords::parseBatchMode(""), 0);
}

void TstSync::linesAndExtensions()
{
    SyncRecords::LineOptions o;
    o.showSerialNumber = o.showTimeStamp = true;
    o.separator = SyncRecords::fieldSeparator(1);
    QCOMPARE(SyncRecords::buildLine("S", {"T", "D"}, o), QString("S;T;D"));
    // An empty stamp keeps its place between the separators, so the data stays in the same column
    // on every line.
    QCOMPARE(SyncRecords::buildLine("S", {"", "D"}, o), QString("S;;D"));
    o.separator = SyncRecords::fieldSeparator(2);
    QCOMPARE(SyncRecords::buildLine("S", {"T", "D"}, o), QString("S\tT\tD"));
    // An index outside the list falls back to the comma.
    QCOMPARE(SyncRecords::fieldSeparator(7), QString(","));
    QCOMPARE(SyncRecords::lineEnd(0), QString("\r\n"));
    QCOMPARE(SyncRecords::lineEnd(1), QString("\n"));
    o.showSerialNumber = false;
    o.separator = ",";
    QCOMPARE(SyncRecords::buildLine("S", {"T", "a,\"b\""}, o), QString("T,a,\"b\"")); // TXT as it is
    o.csv = true;
    // For CSV the field is wrapped in quotes and its inner quotes doubled, so a,"b" becomes
    // "a,""b""". T holds nothing special and stays bare.
    QCOMPARE(SyncRecords::buildLine("S", {"T", "a,\"b\""}, o), QString("T,\"a,\"\"b\"\"\""));
    // Type 0 wants ".txt" and type 1 ".csv". Only these two endings are swapped, whatever their
    // case; another ending such as ".log" is kept and the new one added. An ending that already
    // fits keeps its own case, and an empty path stays empty.
    const struct
    {
        QString path;
        int type;
        QString want;
    } ext[] = {{"", 1, ""}, {"/x/a.TXT", 1, "/x/a.csv"}, {"/x/a.csv", 0, "/x/a.txt"}, {"/x/a", 1, "/x/a.csv"},
               {"/x/a.log", 0, "/x/a.log.txt"}, {"/x/a.txt", 0, "/x/a.txt"}, {"/x/a.CSV", 1, "/x/a.CSV"}};
    for (const auto &e : ext)
        QCOMPARE(SyncRecords::switchExtension(e.path, e.type), e.want);
}

void TstSync::settingsRestore_data()
{
    QTest::addColumn<QVariantMap>("saved");
    QTest::addColumn<QString>("want"); // format, file type, line end, separator
    QTest::newRow("first opening") << QVariantMap() << "CN TXT Windows ,";
    // A saved TimeFormat of 0 selects US and 1 selects EU. This is not the digit sent to the
    // reader, where US goes out as "WLSTSF2" and CN as "WLSTSF0".
    QTest::newRow("ones") << QVariantMap{{"IsText", 1}, {"IsWindows", 1}, {"TimeFormat", 0}, {"Sepeartor", "tab"}}
                          << "US CSV Unix tab";
    // An index of 5 is in neither list and gives the first entry. The separator is matched by its
    // exact text, so "TAB" is not found and the comma is used.
    QTest::newRow("out of range") << QVariantMap{{"IsText", 5}, {"IsWindows", 5}, {"TimeFormat", 1}, {"Sepeartor", "TAB"}}
                                  << "EU TXT Windows ,";
}

void TstSync::settingsRestore()
{
    QFETCH(QVariantMap, saved);
    QFETCH(QString, want);
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        setSync(qPrintable(it.key()), it.value());
    // The two seconds leave room for an edit field that holds whole seconds only, which could
    // otherwise seem older than the moment taken here.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    VXSyncWidget w;
    const QString format = child<QRadioButton>(&w, "radioButton_US")->isChecked()   ? "US"
                           : child<QRadioButton>(&w, "radioButton_EU")->isChecked() ? "EU"
                           : child<QRadioButton>(&w, "radioButton_CN")->isChecked() ? "CN"
                                                                                      : "none";
    QCOMPARE(QStringList({format, child<ComboBoxEx>(&w, "comboBox_fileType")->currentText(),
                          child<ComboBoxEx>(&w, "comboBox_lineFormat")->currentText(),
                          child<ComboBoxEx>(&w, "comboBox_separator")->currentText()})
                 .join(' '),
             want);
    QVERIFY(child<QDateTimeEdit>(&w, "dateTimeEdit_time")->dateTime() >= before);
    QVERIFY(!child<QCheckBox>(&w, "checkBox_saveToFile")->isChecked());
    QVERIFY(w.filePath().isEmpty());
    // Closing writes them back; a saved time returns.
    child<QDateTimeEdit>(&w, "dateTimeEdit_time")->setDateTime(QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
    w.saveSettings();
    QCOMPARE(VXSettings::instance()->value("Time", "NSync", QString()).toString(), QString("20230506070809"));
    // A second widget reads the settings afresh, which shows that the time went through the store
    // and not through the first widget.
    VXSyncWidget again;
    QCOMPARE(child<QDateTimeEdit>(&again, "dateTimeEdit_time")->dateTime(), QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
}

void TstSync::pathChoiceFollowsFileType()
{
    VXSyncWidget w;
    QStringList kinds;
    QString answer = m_dir.filePath("chosen");
    // The hook stands in for the file dialog and an empty list means the user cancelled. It
    // captures locals by reference, so it must be taken out before this function ends.
    VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
        kinds << kind;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    w.onPathClicked();
    QCOMPARE(kinds, QStringList{"savefile"});
    // The answer "chosen" has no ending; the file type is still the default TXT, so ".txt" is
    // added.
    QCOMPARE(w.filePath(), m_dir.filePath("chosen.txt"));
    auto *type = child<ComboBoxEx>(&w, "comboBox_fileType");
    auto *shown = child<QLineEdit>(&w, "lineEdit_autoName");
    type->setCurrentIndex(1);
    QCOMPARE(w.filePath(), m_dir.filePath("chosen.csv"));
    QCOMPARE(shown->text(), w.filePath());
    // A cancelled choice changes nothing.
    answer.clear();
    w.onPathClicked();
    VXUIHelper::setDialogHook({});
    QCOMPARE(w.filePath(), m_dir.filePath("chosen.csv"));
    // The folder of the accepted choice is remembered, and the cancelled one has not cleared it.
    QCOMPARE(VXSettings::instance()->value("dir", "output_export", QString()).toString(), m_dir.path());
}

void TstSync::noDeviceDoesNothing()
{
    VXSyncDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // With no answers prepared, the helper only records boxes that open; the list must still be
    // empty after all the clicks.
    ModalAnswers answers({});
    for (const char *b : {"pushButton_getTime", "pushButton_setTime", "pushButton_deleteData", "pushButton_getData"})
        QTest::mouseClick(child<QPushButton>(&dlg, b), Qt::LeftButton);
    child<QRadioButton>(&dlg, "radioButton_US")->click();
    QTest::qWait(50);
    QVERIFY(answers.seen.isEmpty());
    QVERIFY(!dlg.widget()->isFetching());
    dlg.close();
}

void TstSync::openingSendsFormatClockAndFormats()
{
    DeviceFixture device;
    QVERIFY(startReader(device, {}));
    setSync("TimeFormat", 1);
    VXSyncDlg dlg(&m_context);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(child<QRadioButton>(&dlg, "radioButton_EU")->isChecked());
    // Opening tells the reader the format shown, once.
    QTRY_COMPARE(seen(device), QStringList{"WLSTSF1"});
    // Time for a second, unwanted command to arrive; without the wait, the comparison below could
    // pass too early.
    QTest::qWait(200);
    QCOMPARE(seen(device), QStringList{"WLSTSF1"});
    // Set the clock, read it back.
    auto *edit = child<QDateTimeEdit>(&dlg, "dateTimeEdit_time");
    edit->setDateTime(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 50)));
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_setTime"), Qt::LeftButton);
    QTRY_COMPARE(seen(device), (QStringList{"WLSTSF1", "WLSTMS20240131235950"}));
    // A date far from the one just sent, so that only the reader's answer can bring 2024 back into
    // the field.
    edit->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_getTime"), Qt::LeftButton);
    QTRY_VERIFY(edit->dateTime().date() >= QDate(2024, 1, 31));
    // The clock was set ten seconds before midnight, so the answer may already lie in the next
    // day; the limit leaves a little over a minute for a slow machine.
    QVERIFY(edit->dateTime() < QDateTime(QDate(2024, 2, 1), QTime(0, 1)));
    // Only the button turning on sends.
    child<QRadioButton>(&dlg, "radioButton_US")->click();
    child<QRadioButton>(&dlg, "radioButton_CN")->click();
    // Index 0 is the format sent at opening, 1 the clock being set and 2 the request to read it;
    // the two format changes follow from index 3.
    QTRY_COMPARE(seen(device).mid(3), QStringList({"WLSTSF2", "WLSTSF0"}));
    // A refusal says so.
    VXNotifier::clearToastCalls();
    QVERIFY(device.script("WLSTSF", {"nak"}));
    child<QRadioButton>(&dlg, "radioButton_EU")->click();
    QTRY_COMPARE(toolstest::toastTexts(), QStringList{toolstest::text("#ID_SYNC20")});
    dlg.close();
}

void TstSync::deleteAsksFirst()
{
    DeviceFixture device;
    QVERIFY(startReader(device, {"a,b,c"}));
    VXSyncDlg dlg(&m_context);
    dlg.show();
    // Opening told the reader its time format first; what the test does follows it.
    QTRY_COMPARE(seen(device).value(0), QString("WLSTSF0"));
    {
        // The second button declines. The block ends the helper's life before the next one is
        // prepared.
        ModalAnswers answers({ModalAnswers::second()});
        QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_deleteData"), Qt::LeftButton);
        QCOMPARE(answers.seen, QStringList{"WMessageBox"});
    }
    // Nothing is expected here, so there is nothing to poll for: the wait gives a wrongly sent
    // command time to show up.
    QTest::qWait(150);
    QCOMPARE(seen(device).mid(1), QStringList());
    {
        ModalAnswers answers({ModalAnswers::first()});
        QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_deleteData"), Qt::LeftButton);
    }
    QTRY_COMPARE(seen(device).mid(1), QStringList{"WLSCLF"});
    // Saving to a file without a path: a message, nothing sent.
    child<QCheckBox>(&dlg, "checkBox_saveToFile")->setChecked(true);
    QStringList texts;
    {
        // The label texts are collected while the box is open, because it is closed, and may be
        // gone, by the time the click returns.
        ModalAnswers answers({[&texts](QWidget *d) {
            for (QLabel *l : d->findChildren<QLabel *>())
                texts << l->text();
            d->close();
        }});
        QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_getData"), Qt::LeftButton);
        QCOMPARE(answers.seen.size(), 1);
    }
    QVERIFY(texts.join('|').contains(toolstest::text("#ID_SYNC18")));
    QTest::qWait(100);
    QCOMPARE(seen(device).mid(1), QStringList{"WLSCLF"});
    dlg.close();
}

void TstSync::fetchIntoViewAndFile()
{
    QStringList records;
    // These 22 records and the three below make 25; in batches of four that is six full ones and a
    // last one with a single record.
    for (int i = 0; i < 22; ++i)
        records << QString("2024/01/31,23:59:%1,CODE-%2").arg(i, 2, 10, QChar('0')).arg(i);
    records << "NOSTAMP" << QString::fromUtf8("2024/02/01,00:00:00,条码 ünï") << "2024/02/01,00:00:01,A,B";
    DeviceFixture device;
    QVERIFY(startReader(device, records, "4 150"));
    const QString out = m_dir.filePath("fetch.txt");
    // Existing content shows that the fetch appends to the file and does not replace it.
    QVERIFY(writeFile(out, "before\r\n"));
    setSync("FilePath", out);
    setSync("IsSaveToFile", 1);
    setSync("IsDisplaySN", 1);
    setSync("IsDisplayDate", 1);
    setSync("Sepeartor", ";");
    // Seven batches: the quiet time is well above their gaps however late each comes.
    const int quiet = 2500;
    setSync("quietMs", quiet);
    VXSyncDlg dlg(&m_context);
    dlg.show();
    // Opening told the reader its time format first; what the test does follows it.
    QTRY_COMPARE(seen(device).value(0), QString("WLSTSF0"));
    VXSyncWidget *w = dlg.widget();
    QCOMPARE(w->quietMs(), quiet);
    const QString sn = device.connector()->deviceInfo("Serial Number");
    QElapsedTimer took;
    // The second round separates two behaviours: the records in the widget start over, so their
    // count stays 25, while the file goes on growing.
    for (int round = 0; round < 2; ++round) {
        took.start();
        QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_getData"), Qt::LeftButton);
        QVERIFY(w->isFetching());
        QTRY_VERIFY_WITH_TIMEOUT(!w->isFetching(), 20000);
        // Seven batches at least 150 ms apart (the link hands each on once it has been quiet
        // a moment), then the quiet time after the last one: a bound that load only widens.
        QVERIFY2(took.elapsed() >= 7 * 150 + quiet - 20, qPrintable(QString::number(took.elapsed())));
        // A fetch sends four commands: it asks for the current mode, switches to mode 2, starts
        // the push and puts the earlier mode 1 back. Round 0 starts at index 1, after the opening
        // format, and round 1 at index 5.
        QCOMPARE(seen(device).mid(1 + round * 4), QStringList({"WLSBAT*", "WLSBAT2", "WLSSBT", "WLSBAT1"}));
        QCOMPARE(w->dataItems().size(), records.size());
    }
    // No values in the fake's request lines.
    for (const DeviceFrame &f : device.fake().frames())
        for (const QString &c : f.commands)
            QVERIFY2(!c.startsWith("WLSBAT") || c.size() == 6, qPrintable(c));
    QCOMPARE(w->timeStamps().at(3), QString("2024/01/31,23:59:03"));
    QCOMPARE(w->dataItems().at(22), QString("NOSTAMP"));
    QCOMPARE(w->timeStamps().at(22), QString());
    QCOMPARE(w->dataItems().at(24), QString("A,B"));
    const QStringList view = child<QPlainTextEdit>(&dlg, "plainTextEdit")->toPlainText().split('\n');
    QCOMPARE(view.size(), records.size());
    QCOMPARE(view.at(0), sn + ";2024/01/31,23:59:00;CODE-0");
    QCOMPARE(view.at(22), sn + ";;NOSTAMP");
    // The file: what was there, then both fetches' lines, UTF-8, CR LF.
    const QByteArray file = toolstest::readFile(out);
    QVERIFY(file.startsWith("before\r\n"));
    // "before\r\n" is eight bytes. Splitting at the line feed leaves a CR at the end of each line
    // and one empty piece after the last, hence 2 * 25 + 1 = 51.
    const QList<QByteArray> lines = file.mid(8).split('\n');
    QCOMPARE(lines.size(), 2 * records.size() + 1);
    QCOMPARE(lines.at(23), (sn + QString::fromUtf8(";2024/02/01,00:00:00;条码 ünï\r")).toUtf8());
    // Index 25 is the first line of the second fetch and must equal the first line of the first.
    QCOMPARE(lines.at(records.size()), lines.at(0));
    QVERIFY(lines.last().isEmpty());
    // Ordinary decode results after the fetch are no records.
    QVERIFY(device.fake().control("push-results " + m_dir.filePath("fetch.txt").toUtf8() + " 1 64"));
    QTest::qWait(200);
    QCOMPARE(w->dataItems().size(), records.size());
    dlg.close();
}

void TstSync::fetchEarlyExits_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sent");
    // The request that the script answers is not in the expected list, so "WLSBAT*" is absent
    // here. "abc" reads as mode 0, and 0 is what the fetch puts back.
    QTest::newRow("mode not a number") << "WLSBAT" << "reply abc" << QStringList{"WLSBAT2", "WLSSBT", "WLSBAT0"};
    // Without a known mode there is nothing to put back later, so the fetch ends before it changes
    // anything.
    QTest::newRow("mode refused") << "WLSBAT" << "nak" << QStringList{};
    // The mode was already switched when the push was refused, so it still has to be put back to
    // 1.
    QTest::newRow("push refused") << "WLSSBT" << "nak" << QStringList{"WLSBAT*", "WLSBAT2", "WLSBAT1"};
}

void TstSync::fetchEarlyExits()
{
    QFETCH(QString, command);
    QFETCH(QString, script);
    QFETCH(QStringList, sent);
    DeviceFixture device;
    QVERIFY(startReader(device, {"x,y,z"}));
    // A reply with a value goes through the fake's control channel and mid(6) cuts off "reply "; a
    // refusal is scripted through the fixture.
    if (script.startsWith("reply "))
        QVERIFY(device.fake().control(QString("reply %1 %2").arg(command, script.mid(6)).toUtf8()));
    else
        QVERIFY(device.script(command, {script}));
    VXSyncDlg dlg(&m_context);
    dlg.show();
    // Opening told the reader its time format first; what the test does follows it.
    QTRY_COMPARE(seen(device).value(0), QString("WLSTSF0"));
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_getData"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.widget()->isFetching(), 15000);
    // Lets a late command arrive, so that the comparison also proves nothing more was sent.
    QTest::qWait(100);
    QCOMPARE(seen(device).mid(1), sent);
}

void TstSync::csvAndUnixLinesReadBack()
{
    DeviceFixture device;
    QVERIFY(startReader(device, {"d,t,plain", "d,t,with;semi", "d,t,say \"hi\"", "d,t,tab\there", "d,t,=1+1"}));
    const QString out = m_dir.filePath("out.csv");
    setSync("FilePath", out);
    setSync("IsSaveToFile", 1);
    setSync("IsText", 1);
    setSync("IsWindows", 1);
    setSync("IsDisplayDate", 1);
    for (const char *sep : {";", "tab", ","}) {
        // A fetch appends, so without this the rows of the previous separator would still be in
        // the file and the count of five would fail.
        QFile::remove(out);
        setSync("Sepeartor", sep);
        {
            // The dialog lives only in this block, so the file is read after the widget has gone.
            VXSyncDlg dlg(&m_context);
            QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_getData"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dlg.widget()->isFetching(), 15000);
        }
        const QByteArray bytes = toolstest::readFile(out);
        // IsWindows set to 1 selects the second line end, a bare line feed.
        QVERIFY2(!bytes.contains('\r') && bytes.endsWith('\n'), bytes.constData());
        const QString delim = QString(sep) == "tab" ? "\t" : sep;
        const QByteArray parsed = syncPython(
            "import csv,json,sys\n"
            "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8'),delimiter=sys.argv[2]))\n"
            "print(json.dumps(rows))",
            {out, delim});
        const QJsonArray rows = QJsonDocument::fromJson(parsed).array();
        QCOMPARE(rows.size(), 5);
        // Whichever separator is in use, some field contains it: the semicolon and the tab in the
        // data, the comma in the stamp "d,t". Two fields per row therefore come back only if such
        // fields were quoted.
        const QStringList data{"plain", "with;semi", "say \"hi\"", "tab\there", "=1+1"};
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonArray r = rows.at(i).toArray();
            QCOMPARE(r.size(), 2);
            QCOMPARE(r.at(0).toString(), QString("d,t"));
            QCOMPARE(r.at(1).toString(), data.at(i));
        }
    }
}

void TstSync::spreadsheetReadBack()
{
    DeviceFixture device;
    QVERIFY(startReader(device, {"2024/01/31,10:00:00,=1+1", QString::fromUtf8("2024/01/31,10:00:01,条码"), "NOSTAMP"}));
    VXSyncDlg dlg(&m_context);
    dlg.show();
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_getData"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.widget()->isFetching(), 15000);
    QCOMPARE(dlg.widget()->dataItems().size(), 3);
    // No column checked: no file dialog.
    int asked = 0;
    // Given without an ending; the export adds ".xlsx", and the file is opened under that name
    // below.
    QString path = m_dir.filePath("records");
    VXUIHelper::setDialogHook([&](const QString &, const QString &) {
        ++asked;
        return QStringList{path};
    });
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_export"), Qt::LeftButton);
    QCOMPARE(asked, 0);
    // Time, Time, Data.
    child<ComboBoxEx>(&dlg, "comboBox_title1")->setCurrentText("Time");
    child<ComboBoxEx>(&dlg, "comboBox_title2")->setCurrentText("Time");
    child<ComboBoxEx>(&dlg, "comboBox_title3")->setCurrentText("Data");
    for (const char *c : {"checkBox_title1", "checkBox_title2", "checkBox_title3"})
        child<QCheckBox>(&dlg, c)->setChecked(true);
    VXNotifier::clearToastCalls();
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_export"), Qt::LeftButton);
    VXUIHelper::setDialogHook({});
    QCOMPARE(asked, 1);
    QCOMPARE(toolstest::toastTexts(), QStringList{toolstest::text("#IDS_ExportExcel_Success")});
    int code = -1;
    // The script prints two lines of JSON, first the cell values and then the cell types; the type
    // tells text from a formula where the value alone looks the same.
    const QByteArray dump = syncPython("import json,sys,openpyxl\n"
                                   "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                   "print(json.dumps([[c.value for c in r] for r in ws.iter_rows()]))\n"
                                   "print(json.dumps([[c.data_type for c in r] for r in ws.iter_rows()]))",
                                   {path + ".xlsx"}, &code);
    QCOMPARE(code, 0);
    const QList<QByteArray> parts = dump.trimmed().split('\n');
    QCOMPARE(parts.size(), 2);
    const QJsonArray rows = QJsonDocument::fromJson(parts.at(0)).array();
    // A title row and three records.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).toArray(), QJsonArray({"Time", "Time", "Data"}));
    QCOMPARE(rows.at(1).toArray(), QJsonArray({"2024/01/31,10:00:00", "2024/01/31,10:00:00", "=1+1"}));
    QCOMPARE(rows.at(2).toArray().at(2).toString(), QString::fromUtf8("条码"));
    // The record without a stamp leaves its time cell empty; a null in the JSON also reads as an
    // empty string here.
    QCOMPARE(rows.at(3).toArray().at(0).toString(), QString());
    // "=1+1" is text, not a formula.
    QCOMPARE(QJsonDocument::fromJson(parts.at(1)).array().at(1).toArray().at(2).toString(), QString("s"));
    dlg.close();
}

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it, or the program does not link.
TOOLS_TEST_MAIN(TstSync)
#include "tst_sync.moc"
