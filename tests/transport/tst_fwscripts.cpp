// Firmware-validation scripts: the verdicts, the registry, the fetch from a reader, and a
// sandbox that device scripts cannot leave.
#include <QtTest>

#include "vxtestregistry.h"

#include "bootloader.h"
#include "datastream.h"
#include "../common/firmwaretest.h"
#include "scripts.h"

namespace {

// Runs Lua validation scripts against a small image and checks the verdict, then checks where
// scripts come from and how they are replaced. judge() carries each verdict row: it empties the
// script store, writes one script, describes an image as an UpdateBlock and returns what
// runFirmwareValidation says. Scripts written through the C API and scripts fetched from a reader
// are kept apart, and the last slots show what clearing and refetching do to each. The store is
// global, so the slots that run or fetch scripts reset it first.
class TestFwScripts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static bool judge(const QByteArray &script, uint32_t kind = 2, int size = 64)
    {
        vxds::fw::resetScripts();
        // The script is passed as a C string without a length, so it must not contain a zero byte.
        vxds_write_script("FWULUA", script.constData());
        const QByteArray image(size, 'i');
        vxds::fw::UpdateBlock b;
        // The block only points into image, which therefore has to live until the validation has
        // returned.
        b.data = reinterpret_cast<const uint8_t *>(image.constData());
        b.length = uint32_t(image.size());
        b.kind = kind;
        return vxds::fw::runFirmwareValidation(b, "FWULUA", "FirmwareValidation");
    }

private slots:
    void initTestCase()
    {
        // Low caps of 2,000,000 instructions and 8 MB let the runaway rows end quickly. The
        // directory is a member because the settings and the escape rows use it in later slots.
        vxtest::useFastSettings(m_dir, "LuaInstructionLimit=2000000\nLuaMemoryLimitMB=8\n");
    }

    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1") << QByteArray("function FirmwareValidation() return 1 end") << true;
        QTest::newRow("0") << QByteArray("function FirmwareValidation() return 0 end") << false;
        // A float counts if it has no fraction: 2.0 passes as a non-zero whole number, while 2.5
        // is refused although it is not zero.
        QTest::newRow("2.0 is whole") << QByteArray("function FirmwareValidation() return 2.0 end") << true;
        QTest::newRow("2.5 refuses") << QByteArray("function FirmwareValidation() return 2.5 end") << false;
        // Lua's own idea of truth does not apply; the result has to be a number.
        QTest::newRow("true refuses") << QByteArray("function FirmwareValidation() return true end") << false;
        // Lua would convert '1' in arithmetic, but no such conversion is made for the verdict.
        QTest::newRow("string refuses") << QByteArray("function FirmwareValidation() return '1' end") << false;
        QTest::newRow("nothing refuses") << QByteArray("function FirmwareValidation() end") << false;
        QTest::newRow("error refuses") << QByteArray("function FirmwareValidation() error('no') end") << false;
        // The script loads and runs without error but leaves no function to call, and that
        // refuses.
        QTest::newRow("no function") << QByteArray("x = 1") << false;
        QTest::newRow("syntax error") << QByteArray("function (") << false;
        // The function receives the kind, the image bytes and their length. With judge()'s
        // defaults these are 2, 64 times 'i', and 64.
        QTest::newRow("arguments") << QByteArray(
            "function FirmwareValidation(k, img, n) return (k == 2 and #img == n and n == 64 and img:sub(1,1) == 'i') and 1 or 0 end")
                                   << true;
        // Decoding gives 3, so the row passes only if the module can be loaded and works.
        QTest::newRow("cjson is there") << QByteArray(
            "local j = require('cjson') function FirmwareValidation() return j.decode('{\"a\":3}').a end")
                                        << true;
        // escapes: every one fails, none has an effect
        QTest::newRow("os.execute") << QByteArray(
            "function FirmwareValidation() os.execute('touch " + QFile::encodeName(m_dir.filePath("pwned")) + "') return 1 end")
                                    << false;
        QTest::newRow("io.open") << QByteArray(
            "function FirmwareValidation() io.open('" + QFile::encodeName(m_dir.filePath("pwned")) + "', 'w') return 1 end")
                                 << false;
        // This require stands outside the function, so the script already fails while it is being
        // loaded.
        QTest::newRow("require os") << QByteArray("local os = require 'os' function FirmwareValidation() return 1 end") << false;
        QTest::newRow("package.loadlib") << QByteArray(
            "function FirmwareValidation() package.loadlib('libc.so.6', 'system') return 1 end") << false;
        QTest::newRow("dofile") << QByteArray("function FirmwareValidation() dofile('/etc/passwd') return 1 end") << false;
        QTest::newRow("loadfile") << QByteArray("function FirmwareValidation() loadfile('/etc/passwd') return 1 end") << false;
        QTest::newRow("string.dump") << QByteArray(
            "function FirmwareValidation() local f = load(string.dump(function() return 1 end)) return f() end") << false;
        // The Lua source spells the header with escapes, so no zero byte goes through the C
        // string. load reports failure by returning nil, which the script turns into 0; a loaded
        // chunk would give 1 and fail the row.
        QTest::newRow("binary chunk") << QByteArray(
            "function FirmwareValidation() local f, e = load('\\27Lua\\84\\0') if f then return 1 end return 0 end") << false;
        // The counterpart to the two rows above: load itself stays usable for source text.
        QTest::newRow("load of text still works") << QByteArray(
            "function FirmwareValidation() return load('return 7')() end") << true;
        QTest::newRow("endless loop") << QByteArray("function FirmwareValidation() while true do end end") << false;
        // The inner pcall catches the error raised at the limit and the outer loop starts over, so
        // a limit that raises one catchable error would not end this script.
        QTest::newRow("loop that swallows its limit") << QByteArray(
            "function FirmwareValidation() while true do pcall(function() while true do end end) end end") << false;
        // 1 << 32 asks for 4 GiB in a single library call, which takes hardly any instructions, so
        // the memory cap has to stop it.
        QTest::newRow("string.rep to gigabytes") << QByteArray(
            "function FirmwareValidation() local s = string.rep('x', 1 << 32) return #s end") << false;
        // Here no single request is huge; the table has to run into a cap as it grows.
        QTest::newRow("memory in small steps") << QByteArray(
            "function FirmwareValidation() local t = {} for i = 1, 1e9 do t[i] = i end return 1 end") << false;
    }

    void verdicts()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, accepted);
        QElapsedTimer t;
        t.start();
        QCOMPARE(judge(script), accepted);
        // A refusal that comes late is a failure too: the caps, and not the patience of the test
        // run, must end a script.
        QVERIFY2(t.elapsed() < 10000, "a cap did not end the script");
        // Checked apart from the verdict, since a script could create the file first and be
        // refused afterwards.
        QVERIFY(!QFile::exists(m_dir.filePath("pwned")));
    }

    void registry()
    {
        // Drops whatever the verdict rows wrote, so that the first check really runs without an
        // entry.
        vxds::fw::resetScripts();
        const QByteArray image(8, 'x');
        vxds::fw::UpdateBlock b;
        b.data = reinterpret_cast<const uint8_t *>(image.constData());
        b.length = 8;
        b.kind = 1;
        // no entry: accepted
        QVERIFY(vxds::fw::runFirmwareValidation(b, "FWULUA", "FirmwareValidation"));
        // The result tells whether there was anything to clear: 0 here, 1 after the write below.
        QCOMPARE(vxds_clear_script("FWULUA"), 0);
        vxds_write_script("FWULUA", "function FirmwareValidation() return 0 end");
        QVERIFY(!vxds::fw::runFirmwareValidation(b, "FWULUA", "FirmwareValidation"));
        // cleared: back to the device script, which is empty: accepted
        QCOMPARE(vxds_clear_script("FWULUA"), 1);
        QVERIFY(vxds::fw::runFirmwareValidation(b, "FWULUA", "FirmwareValidation"));
        // names are exact
        QCOMPARE(vxds_clear_script("fwulua"), 0);
    }

    void hexDecoding_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        // A last digit without a partner becomes a byte of its own: 41 42 4 gives A, B and 0x04.
        QTest::newRow("odd length") << QByteArray("41424") << true << QByteArray("AB\x04");
        QTest::newRow("mixed case") << QByteArray("6a4B") << true << QByteArray("jK");
        QTest::newRow("empty") << QByteArray() << true << QByteArray();
        // One bad digit fails the whole text, even though 41 before it is valid; the next row
        // shows that blanks are not skipped either.
        QTest::newRow("not hex") << QByteArray("41zz") << false << QByteArray();
        QTest::newRow("blank") << QByteArray("41 42") << false << QByteArray();
    }

    void hexDecoding()
    {
        QFETCH(QByteArray, hex);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        std::string out;
        QCOMPARE(vxds::fw::decodeHexScript(hex.toStdString(), out), ok);
        // The output is compared only after success; what a failed call leaves in it is not fixed
        // here.
        if (ok)
            QCOMPARE(QByteArray::fromStdString(out), bytes);
    }

    // The reader's script is fetched; a reader without one (or with a broken answer) leaves
    // no script of an earlier reader behind.
    void fetchFromReader()
    {
        vxds::fw::resetScripts();
        const QByteArray refuse = "function FirmwareValidation() return 0 end";
        vxtest::BootSim first;
        // The script travels as hex, which needs no escaping inside the JSON string.
        QVERIFY(first.start(true, R"({"queries":{"FWULUA":")" + refuse.toHex() + R"("}})"));
        vxds_handle h = vxds_create();
        QVERIFY(first.open(h));
        vxds::fw::fetchDeviceScript(static_cast<vxds::DataStream *>(h), "FWULUA");
        QCOMPARE(QByteArray::fromStdString(vxds::fw::deviceScript("FWULUA")), refuse);
        // The result is 1 for a fetched script too, but the script itself stays, as the next line
        // shows.
        QCOMPARE(vxds_clear_script("FWULUA"), 1); // only fetched: nothing visible changes
        QCOMPARE(QByteArray::fromStdString(vxds::fw::deviceScript("FWULUA")), refuse);
        // The handle is closed but kept, so the second reader is opened on the same stream object.
        vxds_close(h);
        vxtest::BootSim second;
        // 4142 alone would decode to AB. The empty result below shows that neither this valid
        // start nor the first reader's script is kept.
        QVERIFY(second.start(true, R"({"queries":{"FWULUA":"4142zz"}})"));
        QVERIFY(second.open(h));
        vxds::fw::fetchDeviceScript(static_cast<vxds::DataStream *>(h), "FWULUA");
        QVERIFY(vxds::fw::deviceScript("FWULUA").empty());
        vxds_destory(h);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestFwScripts)
#include "tst_fwscripts.moc"
