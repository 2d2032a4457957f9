// Settings file and log writers. Each case loads a fresh copy of the library from a folder
// of its own, so it starts from the state at load and its ini and log files sit beside it.
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

#include "vxtestregistry.h"

#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <thread>
#include <vector>

#include "logging.h"
#include "../common/transporttest.h"

using namespace vxtest;

namespace {

// A copy of libVXDataStream loaded under a name of our choosing; its exports by pointer.
struct LibCopy
{
    QTemporaryDir dir;
    QString path;
    // Null until load() gets that far. The pointers below take their types from the declared
    // exports through decltype, so a changed signature shows up at compile time in the calls made
    // here.
    void *handle = nullptr;
    decltype(&::VXSetLogLevel) setLogLevel = nullptr;
    decltype(&::VXSetLogFileLevel) setFileLevel = nullptr;
    decltype(&::logout_line) line = nullptr;
    decltype(&::logout_line_u) lineU = nullptr;
    decltype(&::logout_line_err) lineErr = nullptr;
    decltype(&::logout_line_socket_err) lineSocketErr = nullptr;
    decltype(&::vxds_create) create = nullptr;
    decltype(&::vxds_destory) destroy = nullptr;
    decltype(&::vxds_open_usb) openUsb = nullptr;
    decltype(&::vxds_close) close = nullptr;
    decltype(&::vxds_is_open) isOpen = nullptr;
    decltype(&::vxds_read_ex) readEx = nullptr;
    decltype(&::vxds_write) write = nullptr;

    QString file(const QString &name) const { return dir.path() + "/" + name; }
    void writeFile(const QString &name, const QByteArray &text) const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }
    QByteArray log() const
    {
        // A missing file reads as empty, so a test that must tell the two apart checks for the
        // file itself. The name is fixed too, which is why copyUsesItsOwnFiles() opens its log on
        // its own.
        QFile f(file("libVXDataStream.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Copies the library under `name`, with `ini` beside it as libVXDataStream.ini.
    bool load(const QString &name = "libVXDataStream.so", const QByteArray &ini = {},
        const QString &iniName = "libVXDataStream.ini")
    {
        path = file(name);
        if (!QFile::copy(QStringLiteral(VX_APP_DIR "/libVXDataStream.so"), path))
            return false;
        // The ini has to be in place before dlopen, because settings such as Infinite are read
        // while the library loads. With empty text no ini is created.
        if (!ini.isEmpty())
            writeFile(iniName, ini);
        // A copy at a new path is a separate object to the dynamic loader, with its own globals.
        // RTLD_LOCAL keeps its exports out of the symbol lookup of objects loaded later.
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qWarning("%s", dlerror());
            return false;
        }
        // The chain stops at the first export that cannot be found and load() returns false, so
        // after a successful load each of these pointers can be called.
        return get(setLogLevel, "VXSetLogLevel") && get(setFileLevel, "VXSetLogFileLevel")
            && get(line, "logout_line") && get(lineU, "logout_line_u")
            && get(lineErr, "logout_line_err") && get(lineSocketErr, "logout_line_socket_err")
            && get(create, "vxds_create") && get(destroy, "vxds_destory")
            && get(openUsb, "vxds_open_usb") && get(close, "vxds_close")
            && get(isOpen, "vxds_is_open") && get(readEx, "vxds_read_ex")
            && get(write, "vxds_write");
    }
    template<typename F> bool get(F &f, const char *name)
    {
        f = reinterpret_cast<F>(dlsym(handle, name));
        return f != nullptr;
    }
    // Writes one line through writer 0 (narrow), 1 (wide), 2 (error) or 3 (socket error).
    void writeLine(int writer, int level, const char *text) const
    {
        // The first two writers take the text as an argument, so a percent sign in it is not read
        // as a format. The two error writers take no format and append the current errno to the
        // text.
        switch (writer) {
        case 0:
            line(level, "settings_log.cpp", 10, "%s", text);
            break;
        case 1:
            lineU(level, "settings_log.cpp", 11, u"%hs", text);
            break;
        case 2:
            lineErr(level, "settings_log.cpp", 12, text);
            break;
        default:
            lineSocketErr(level, "settings_log.cpp", 13, text);
            break;
        }
    }
};

// Everything the library writes to its debugger output (stderr) while this lives.
struct StderrCapture
{
    QTemporaryFile file;
    // -1 means that stderr is not redirected, either because take() has already run or because dup
    // failed.
    int saved = -1;
    StderrCapture()
    {
        file.open();
        // Text still buffered must reach the real stderr before descriptor 2 is switched, or it
        // would end up in the capture. Redirecting the descriptor also catches output from the
        // loaded copy.
        fflush(stderr);
        saved = dup(2);
        dup2(file.handle(), 2);
    }
    QByteArray take()
    {
        // The original stderr is restored once; a later call skips this and just reads the file
        // again. That lets the destructor call take() as well, so a check that returns early from
        // a test still gets stderr back.
        if (saved >= 0) {
            fflush(stderr);
            dup2(saved, 2);
            ::close(saved);
            saved = -1;
        }
        // Opened anew by name, because descriptor 2 shared its file offset with the temporary file
        // and that offset now stands at the end.
        QFile f(file.fileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    ~StderrCapture() { take(); }
};

QList<QByteArray> lines(const QByteArray &text)
{
    // Text ending in a newline splits into one empty part too many: "a\r\nb\r\n" gives three parts
    // and two lines. Empty text gives one empty part and so zero lines, which levels() relies on
    // for silent cases.
    QList<QByteArray> out = text.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out; // each still ends with '\r'
}

bool validUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    // Passing a state makes the decoder count malformed bytes, and hold back a sequence cut off at
    // the end, where it would otherwise just put in replacement characters.
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

unsigned threadId()
{
    return unsigned(syscall(SYS_gettid));
}

// Captures the source file, line number, local time and thread id in upper-case hex. The match
// ends right after "] - ", so capturedEnd() is where the message starts.
const QRegularExpression k_prefix(
    QStringLiteral("^([^(]+)\\((\\d+)\\) : \\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) "
                   "([0-9A-F]+)\\] - "));

} // namespace

// Tests the settings reader directly and the log writers through private copies of the library. A
// typical case loads a LibCopy, sets the log level and then the file level, captures stderr,
// writes, and compares what reached stderr with what reached the log file. Levels and the file
// state live inside the loaded copy, so a case cannot inherit them from the one before. The last
// cases drive a pseudo terminal to see settings from the ini take effect on real reads and writes.
class TestSettingsLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_ipc = useOwnRegistry("setlog"); }
    void cleanupTestCase() { dropRegistry(m_ipc); }
    // Runs after each data row, even a failed one, so an override does not leak into the next
    // library load.
    void cleanup() { qunsetenv("VX_DATASTREAM_INI"); }
    void profileReader_data();
    void profileReader();
    void levels_data();
    void levels();
    void lineFormat_data();
    void lineFormat();
    void longLinesAreCutOnACharacter_data();
    void longLinesAreCutOnACharacter();
    void eightThreadsNeverInterleave();
    void unwritableLogTurnsTheFileOff();
    void waitsAreTracedAtLevel6_data();
    void waitsAreTracedAtLevel6();
    void copyUsesItsOwnFiles_data();
    void copyUsesItsOwnFiles();
    void finiteWaitLimitKeepsTheReaderAlive();

private:
    QByteArray m_ipc;
};

void TestSettingsLog::profileReader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("value") << QByteArray("[main]\nInfinite=200\n") << 200;
    QTest::newRow("first key wins") << QByteArray("[main]\nInfinite=5\nInfinite=6\n") << 5;
    QTest::newRow("leading digits") << QByteArray("[main]\nInfinite=12abc\n") << 12;
    // A key that is present but has no digits gives 0, as does an empty value. The default of -7
    // is kept for a key that cannot be found in the wanted section.
    QTest::newRow("no digits") << QByteArray("[main]\nInfinite=abc\n") << 0;
    QTest::newRow("empty value") << QByteArray("[main]\nInfinite=\n") << 0;
    QTest::newRow("negative") << QByteArray("[main]\nInfinite=-15\n") << -15;
    QTest::newRow("missing key") << QByteArray("[main]\nNextTimeout=1\n") << -7;
    QTest::newRow("empty file") << QByteArray() << -7;
    QTest::newRow("other section") << QByteArray("[other]\nInfinite=3\n[main]\n") << -7;
    QTest::newRow("key outside any section") << QByteArray("Infinite=3\n") << -7;
    QTest::newRow("case and spaces") << QByteArray("[ MAIN ]\n  infinite = 44 \n") << 44;
    QTest::newRow("CRLF") << QByteArray("[main]\r\nInfinite=77\r\n") << 77;
    QTest::newRow("comment") << QByteArray("[main]\n;Infinite=3\nInfinite=4\n") << 4;
    // The value does not fit an int and is clamped to the maximum, not wrapped.
    QTest::newRow("too large") << QByteArray("[main]\nInfinite=99999999999\n") << INT_MAX;
    // The long line is dropped whole. Had it been read, even in part, the first key would have won
    // with a huge number in place of 9.
    QTest::newRow("line over 8 KiB skipped")
        << QByteArray("[main]\nInfinite=1" + QByteArray(9000, '0') + "\nInfinite=9\n") << 9;
    // The dropped section header does not end [main], so the key after it still belongs there.
    QTest::newRow("section line over 8 KiB skipped")
        << QByteArray("[main]\n[" + QByteArray(9000, 'x') + "]\nInfinite=8\n") << 8;
}

void TestSettingsLog::profileReader()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(vxds::profile_int(text.toStdString(), "main", "Infinite", -7), value);
}

void TestSettingsLog::levels_data()
{
    QTest::addColumn<int>("logLevel"); // -1: not set
    QTest::addColumn<int>("fileLevel");
    QTest::addColumn<int>("secondLogLevel"); // set after the file level
    QTest::addColumn<int>("lineLevel");
    QTest::addColumn<bool>("toOutput");
    QTest::addColumn<bool>("toFile");
    // Until a level is set, even a level 2 line reaches neither sink.
    QTest::newRow("state at load") << -1 << -1 << -1 << 2 << false << false;
    QTest::newRow("log 9 is ignored") << 3 << -1 << 9 << 3 << true << false;
    QTest::newRow("log 9 is ignored, 4 above") << 3 << -1 << 9 << 4 << false << false;
    // The file level cannot exceed the log level: 5 is cut to 3, so a level 4 line goes nowhere,
    // while in the next row a level 3 line goes to both.
    QTest::newRow("file capped by the log level") << 3 << 5 << -1 << 4 << false << false;
    QTest::newRow("file capped, at the cap") << 3 << 5 << -1 << 3 << true << true;
    QTest::newRow("file below log, between") << 6 << 2 << -1 << 4 << true << false;
    QTest::newRow("file below log, at file") << 6 << 2 << -1 << 2 << true << true;
    // File level 7 is out of range and ignored. The file stays off as at load, so even a level 1
    // line reaches stderr alone.
    QTest::newRow("file 7 keeps the level") << 6 << 7 << -1 << 1 << true << false;
    // Lowering the log level from 5 to 2 pulls the file level down with it: level 4 is silent in
    // both sinks and level 2 passes in both.
    QTest::newRow("log lowered later") << 5 << 5 << 2 << 4 << false << false;
    QTest::newRow("log lowered later, at it") << 5 << 5 << 2 << 2 << true << true;
}

void TestSettingsLog::levels()
{
    QFETCH(int, logLevel);
    QFETCH(int, fileLevel);
    QFETCH(int, secondLogLevel);
    QFETCH(int, lineLevel);
    QFETCH(bool, toOutput);
    QFETCH(bool, toFile);
    LibCopy lib;
    QVERIFY(lib.load());
    if (logLevel >= 0)
        lib.setLogLevel(unsigned(logLevel));
    if (fileLevel >= 0)
        lib.setFileLevel(fileLevel);
    // Has to follow the file level, since the rows that use it after a file level check how a
    // later change affects that level.
    if (secondLogLevel >= 0)
        lib.setLogLevel(unsigned(secondLogLevel));
    StderrCapture out;
    for (int writer = 0; writer < 4; ++writer)
        lib.writeLine(writer, lineLevel, qPrintable(QString("marker%1").arg(writer)));
    const QByteArray output = out.take();
    QCOMPARE(lines(output).size(), toOutput ? 4 : 0);
    // The file is created by the first line that goes into it, so a silent case must leave no file
    // at all.
    QCOMPARE(QFile::exists(lib.file("libVXDataStream.log")), toFile);
    const QByteArray log = lib.log();
    for (int writer = 0; writer < 4; ++writer) {
        const QByteArray marker = "marker" + QByteArray::number(writer);
        QCOMPARE(output.contains(marker), toOutput);
        QCOMPARE(log.contains(marker), toFile);
    }
}

void TestSettingsLog::lineFormat_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("narrow") << 0 << 0 << QString("narrow -7 温度 003.1 ff");
    QTest::newRow("wide") << 1 << 0 << QString("wide|narrow|bare|42|Grüße 温度 😀");
    QTest::newRow("error") << 2 << ENOENT
                           << QString("open: ErrorNo=2 ErrorMsg=No such file or directory");
    // The error number is printed in hex: ECONNREFUSED is 111 on Linux, hence 6f.
    QTest::newRow("socket error") << 3 << ECONNREFUSED
                                  << QString("connect: ErrorNo=6f ErrorMsg=Connection refused");
}

void TestSettingsLog::lineFormat()
{
    QFETCH(int, writer);
    QFETCH(int, error);
    QFETCH(QString, message);
    LibCopy lib;
    QVERIFY(lib.load());
    lib.setLogLevel(6);
    lib.setFileLevel(6);
    StderrCapture out;
    // One millisecond of slack on either side allows for the log stamp being cut to whole
    // milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    // Set after the clock is read and right before the writer runs, so no other call can change
    // errno in between.
    errno = error;
    switch (writer) {
    case 0:
        QCOMPARE(lib.line(2, "narrow.cpp", 101, "%s %d %ls %05.1f %x", "narrow", -7, u"温度",
                     3.14159, 255),
            0);
        break;
    case 1:
        // In the wide writer %ls, %s and %ws take UTF-16 strings and %hs a narrow one. The narrow
        // writer above accepts UTF-16 for %ls too, although wchar_t is four bytes wide on Linux.
        QCOMPARE(lib.lineU(2, "narrow.cpp", 101, u"%ls|%hs|%s|%d|%ws", u"wide", "narrow", u"bare",
                     42, u"Grüße 温度 😀"),
            0);
        break;
    case 2:
        lib.lineErr(2, "narrow.cpp", 101, "open");
        QCOMPARE(errno, error); // the writer leaves the caller's error as it found it
        break;
    default:
        lib.lineSocketErr(2, "narrow.cpp", 101, "connect");
        QCOMPARE(errno, error);
        break;
    }
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    const QByteArray output = out.take();
    const QByteArray log = lib.log();
    QCOMPARE(output, log); // the same line to both sinks
    QVERIFY(log.endsWith("\r\n"));
    QCOMPARE(lines(log).size(), 1);
    const QString text = QString::fromUtf8(log.chopped(2));
    const QRegularExpressionMatch m = k_prefix.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    QCOMPARE(m.captured(1), QString("narrow.cpp"));
    QCOMPARE(m.captured(2), QString("101"));
    const QDateTime at = QDateTime::fromString(m.captured(3), "yyyy-MM-dd HH:mm:ss.zzz");
    QVERIFY2(at >= before && at <= after, qPrintable(m.captured(3)));
    // The log holds the kernel's thread id, so the test must ask gettid for it; a pthread handle
    // would not match.
    QCOMPARE(m.captured(4).toUInt(nullptr, 16), threadId());
    // the socket writer prints the thread id bare, the others at least four digits wide
    if (writer == 3)
        QCOMPARE(m.captured(4), QString::number(threadId(), 16).toUpper());
    else
        QCOMPARE(m.captured(4), QString("%1").arg(threadId(), 4, 16, QChar('0')).toUpper());
    QCOMPARE(text.mid(m.capturedEnd()), message);
}

void TestSettingsLog::longLinesAreCutOnACharacter_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("count");
    QTest::newRow("short line kept whole") << 0 << QString("ab") << 50;
    // This and the rows below exceed 8192 bytes once encoded, for instance 3000 characters of
    // three bytes make 9000. The first row, at 100 bytes, stays well under.
    QTest::newRow("ASCII") << 0 << QString("a") << 9000;
    QTest::newRow("two-byte") << 0 << QString("ü") << 5000;
    QTest::newRow("three-byte") << 0 << QString("温") << 3000;
    QTest::newRow("four-byte") << 0 << QString("😀") << 2500;
    QTest::newRow("three-byte, wide writer") << 1 << QString("温") << 3000;
    QTest::newRow("four-byte, wide writer") << 1 << QString("😀") << 2500;
}

void TestSettingsLog::longLinesAreCutOnACharacter()
{
    QFETCH(int, writer);
    QFETCH(QString, unit);
    QFETCH(int, count);
    LibCopy lib;
    QVERIFY(lib.load());
    lib.setLogLevel(2);
    lib.setFileLevel(2);
    const QString message = unit.repeated(count);
    const QByteArray utf8 = message.toUtf8();
    StderrCapture out;
    if (writer == 0)
        lib.line(2, "cut.cpp", 1, "%s", utf8.constData());
    else
        lib.lineU(2, "cut.cpp", 1, u"%ls", reinterpret_cast<const char16_t *>(message.utf16()));
    out.take();
    const QByteArray log = lib.log();
    QCOMPARE(lines(log).size(), 1);
    QVERIFY(log.endsWith("\r\n"));
    // The limit of 8192 bytes covers the whole line, with prefix and closing CR LF.
    QVERIFY2(log.size() <= 8192, qPrintable(QString::number(log.size())));
    QVERIFY(validUtf8(log));
    const QRegularExpressionMatch m = k_prefix.match(QString::fromUtf8(log));
    QVERIFY(m.hasMatch());
    const QByteArray kept = log.mid(log.indexOf("] - ") + 4).chopped(2);
    QVERIFY(utf8.startsWith(kept));
    const int unitBytes = unit.toUtf8().size();
    QCOMPARE(kept.size() % unitBytes, 0); // whole characters only
    // The size difference is the prefix plus CR LF, so this asks whether the full text would have
    // fitted. If not, the cut must be tight: with three-byte characters the line has to reach 8190
    // bytes, because at 8189 one more would still fit.
    if (utf8.size() + log.size() - kept.size() <= 8192)
        QCOMPARE(kept, utf8);
    else // cut as late as a whole character allows
        QVERIFY2(log.size() > 8192 - unitBytes, qPrintable(QString::number(log.size())));
}

void TestSettingsLog::eightThreadsNeverInterleave()
{
    LibCopy lib;
    QVERIFY(lib.load());
    lib.setLogLevel(4);
    lib.setFileLevel(4);
    constexpr int threads = 8;
    constexpr int perThread = 200;
    auto padding = [](int t, int j) { return (t * 131 + j * 617) % 3000; };
    StderrCapture out;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while earlier workers are still
        // running.
        workers.emplace_back([&, t] {
            for (int j = 0; j < perThread; ++j) {
                const QByteArray text = "T" + QByteArray::number(t) + " L" + QByteArray::number(j)
                    + " " + QByteArray(padding(t, j), 'x');
                // errno belongs to the thread. Clearing it once the text is built gives the error
                // writers the fixed ending that the pattern below expects.
                errno = 0;
                lib.writeLine(t % 4, 4, text.constData());
            }
        });
    }
    for (std::thread &w : workers)
        w.join();
    const QRegularExpression tail(
        QStringLiteral("^T(\\d) L(\\d+) (x*)(: ErrorNo=0 ErrorMsg=Success)?\\r$"));
    const QByteArray sinks[] = { lib.log(), out.take() };
    for (const QByteArray &sink : sinks) {
        std::vector<int> next(threads, 0);
        const QList<QByteArray> all = lines(sink);
        QCOMPARE(all.size(), threads * perThread);
        for (const QByteArray &l : all) {
            const QString text = QString::fromLatin1(l);
            const QRegularExpressionMatch p = k_prefix.match(text);
            QVERIFY2(p.hasMatch(), qPrintable(text.left(200)));
            const QRegularExpressionMatch m = tail.match(text.mid(p.capturedEnd()));
            QVERIFY2(m.hasMatch(), qPrintable(text.left(200)));
            const int t = m.captured(1).toInt();
            const int j = m.captured(2).toInt();
            // Together with the total of 1600 lines this proves that nothing is lost or doubled: a
            // gap, a repeat or a swap within a thread breaks the count.
            QCOMPARE(j, next[size_t(t)]++); // each thread's lines in its own order
            QCOMPARE(m.captured(3).size(), padding(t, j));
            // Threads 2, 3, 6 and 7 use the error writers, and just their lines carry the errno
            // text.
            QCOMPARE(!m.captured(4).isEmpty(), t % 4 >= 2);
        }
    }
}

void TestSettingsLog::unwritableLogTurnsTheFileOff()
{
    LibCopy lib;
    QVERIFY(lib.load());
    // A folder with the log's name makes opening the file fail, whatever rights the test runs
    // with. It must exist before the first line is written.
    QVERIFY(QDir(lib.dir.path()).mkdir("libVXDataStream.log")); // no file can be opened there
    lib.setLogLevel(2);
    lib.setFileLevel(2);
    StderrCapture out;
    for (int writer = 0; writer < 4; ++writer)
        lib.writeLine(writer, 2, qPrintable(QString("marker%1").arg(writer)));
    const QList<QByteArray> all = lines(out.take());
    // Four markers and one complaint. The failure is reported once although four different writers
    // run into it, and no marker is lost from stderr.
    QCOMPARE(all.size(), 5);
    int complaints = 0;
    for (const QByteArray &l : all)
        complaints += l.contains("file logging is off") ? 1 : 0;
    QCOMPARE(complaints, 1);
    const QByteArray output = all.join('\n');
    for (int writer = 0; writer < 4; ++writer)
        QCOMPARE(output.count("marker" + QByteArray::number(writer)), 1);
}

void TestSettingsLog::waitsAreTracedAtLevel6_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("level 6") << 6;
    QTest::newRow("level 5") << 5;
}

void TestSettingsLog::waitsAreTracedAtLevel6()
{
    QFETCH(int, level);
    LibCopy lib;
    QVERIFY(lib.load());
    lib.setLogLevel(unsigned(level));
    lib.setFileLevel(level);
    StderrCapture out;
    PtyPair pty;
    QVERIFY(pty.open());
    vxds_handle h = lib.create();
    const DeviceEntry e = entryFor(QString::fromLatin1(pty.slavePath), VXDS_TYPE_SERIAL_PATH);
    int err = -1;
    QCOMPARE(lib.openUsb(h, &e, 3, &err), 1);
    lib.close(h);
    lib.destroy(h);
    out.take();
    const QString log = QString::fromUtf8(lib.log());
    for (const char *function : { "DataStream::open", "vxds_close" }) {
        for (const char *edge : { "Begin", "End" }) {
            // Expects a message such as "name.cpp(12)-vxds_close WaitForSingleObject Begin". The
            // multiline option lets $ match at each line end, and the \r before it has to be
            // spelled out.
            const QRegularExpression trace(
                QStringLiteral("\\] - [\\w.]+\\(\\d+\\)-%1 WaitForSingleObject %2\\r$")
                    .arg(QRegularExpression::escape(function), edge),
                QRegularExpression::MultilineOption);
            QCOMPARE(log.contains(trace), level == 6);
        }
    }
    // Wider than the loop above: at level 5 no wait of any kind may be traced, from whichever
    // function.
    QCOMPARE(log.contains("WaitFor"), level == 6);
}

void TestSettingsLog::copyUsesItsOwnFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("iniName");
    QTest::addColumn<QString>("logName");
    QTest::addColumn<bool>("override");
    QTest::addColumn<int>("slave");
    QTest::newRow("plain name") << "libVXDataStream.so"
                                << "libVXDataStream.ini"
                                << "libVXDataStream.log" << false << 9;
    // Everything from ".so" on is dropped, so a version suffix does not change the ini and log
    // names. A name without an extension is used as it stands.
    QTest::newRow("versioned name") << "libVXDataStream.so.1"
                                    << "libVXDataStream.ini"
                                    << "libVXDataStream.log" << false << 9;
    QTest::newRow("no extension") << "VXDataStream"
                                  << "VXDataStream.ini"
                                  << "VXDataStream.log" << false << 9;
    // The ini beside the library says 9 and the override says 12, so the slave number shows which
    // one was read. The log name still follows the library.
    QTest::newRow("VX_DATASTREAM_INI wins") << "libVXDataStream.so"
                                            << "libVXDataStream.ini"
                                            << "libVXDataStream.log" << true << 12;
}

void TestSettingsLog::copyUsesItsOwnFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, iniName);
    QFETCH(QString, logName);
    QFETCH(bool, override);
    QFETCH(int, slave);
    QTemporaryDir elsewhere;
    const QString other = elsewhere.path() + "/other.ini";
    if (override) {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[main]\nInfinite=300\nModbusSlave=12\n");
        f.close();
        // Must be set before load(), which reads Infinite, and stay set until the opens below,
        // which read ModbusSlave.
        qputenv("VX_DATASTREAM_INI", QFile::encodeName(other));
    }
    LibCopy lib;
    QVERIFY(lib.load(name, "[main]\nInfinite=200\nModbusSlave=9\n", iniName));
    lib.setLogLevel(5);
    lib.setFileLevel(5);
    StderrCapture out;

    // "Infinite", read at load, bounds a read that asks to wait for ever
    PtyPair pty;
    QVERIFY(pty.open());
    vxds_handle h = lib.create();
    DeviceEntry e = entryFor(QString::fromLatin1(pty.slavePath), VXDS_TYPE_SERIAL_PATH);
    int err = -1;
    QCOMPARE(lib.openUsb(h, &e, 3, &err), 1);
    char buf[8];
    QElapsedTimer t;
    t.start();
    QCOMPARE(lib.readEx(h, buf, 8, -1, -1, &err), 0);
    const int limit = override ? 300 : 200;
    // Five milliseconds early covers timer rounding. The two seconds on top leave room for a busy
    // machine, yet still tell a bounded wait from an endless one.
    QVERIFY2(t.elapsed() >= limit - 5 && t.elapsed() < limit + 2000,
        qPrintable(QString::number(t.elapsed())));
    lib.close(h);

    // "ModbusSlave", read at each open, addresses the requests
    PtyPair line;
    QVERIFY(line.open());
    e = entryFor(QString::fromLatin1(line.slavePath), VXDS_TYPE_MODBUS_MASTER);
    QCOMPARE(lib.openUsb(h, &e, 3, &err), 1);
    // The write returns 1 for success, not the number of bytes.
    QCOMPARE(lib.write(h, "hi", 2), 1);
    const QByteArray request = line.receive(6);
    // The request starts with the slave address, then 0x42, then the data. The escape ends before
    // "hi" because h is no hex digit. The last two of the six bytes are not compared.
    QCOMPARE(request.left(4), QByteArray(1, char(slave)) + "\x42hi");
    lib.close(h);
    lib.destroy(h);
    out.take();

    QFile log(lib.file(logName));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QByteArray text = log.readAll();
    QVERIFY2(text.contains("ModbusSlave=" + QByteArray::number(slave) + "\r\n"),
        text.left(2000).constData());
    // nothing else was written beside it
    QStringList files = QDir(lib.dir.path()).entryList(QDir::Files);
    files.sort();
    // The folder may hold the library copy, its ini and its log. In the override row the other ini
    // lies in a folder of its own, so the list is the same.
    QStringList expected { name, iniName, logName };
    expected.sort();
    QCOMPARE(files, expected);
}

void TestSettingsLog::finiteWaitLimitKeepsTheReaderAlive()
{
    LibCopy lib;
    QVERIFY(lib.load("libVXDataStream.so", "[main]\nInfinite=200\n"));
    vxds_handle h = lib.create();
    QThread::msleep(600); // the idle reader's wait runs out three times
    // The second round reuses the handle after another idle spell of 250 ms, longer than the 200
    // ms limit. It shows that the reader survives a wait that ran out after a close as well as
    // before the first open.
    for (int round = 0; round < 2; ++round) {
        PtyPair pty;
        QVERIFY(pty.open());
        const DeviceEntry e = entryFor(QString::fromLatin1(pty.slavePath), VXDS_TYPE_SERIAL_PATH);
        int err = -1;
        QCOMPARE(lib.openUsb(h, &e, 3, &err), 1);
        QVERIFY(pty.send("ping"));
        char buf[8] = {};
        // Unlike the write, the read returns a byte count. Getting the four bytes shows that the
        // reader is still passing data on after its waits ran out.
        QCOMPARE(lib.readEx(h, buf, 4, 2000, 200, &err), 4);
        QCOMPARE(QByteArray(buf, 4), QByteArray("ping"));
        QCOMPARE(lib.write(h, "pong", 4), 1);
        QCOMPARE(pty.receive(4), QByteArray("pong"));
        lib.close(h);
        QCOMPARE(lib.isOpen(h), 0);
        QThread::msleep(250); // idle again past the limit
    }
    lib.destroy(h);
}

VX_TEST_GUILESS_MAIN(TestSettingsLog)
#include "tst_settings_log.moc"
