// Update exports end to end: packages from mkpackage.py sent to bootloader_sim.py on a pty
// and over loopback TCP, the pre-check, block lists, validation drops.
#include <QJsonArray>
#include <QtTest>

#include "vxtestregistry.h"

#include "../common/firmwaretest.h"
#include "scripts.h"
#include "updatedriver.h"

namespace {

// The packages of the table, made once for every row.
const QByteArray kBin = R"({"kind":"bin","images":[{"code":"kern","size":1500},{"code":"flah","size":300,"number":2}]})";
// Holds a single image on purpose: the row using it is refused before transfer, so its content
// never reaches the reader.
const QByteArray kPakOne = R"({"kind":"pak","images":[{"code":"kern","size":100}]})";
// Order matters here: rows name images by position, so boot is 0, kern is 1 and flah is 2.
const QByteArray kPakThree = R"({"kind":"pak","images":[{"code":"boot","size":100},{"code":"kern","size":200},{"code":"flah","size":50}]})";
const QByteArray kNfp = R"({"kind":"nfp","numbers":{"devicetype":0},"images":[{"code":"kern","size":900}]})";

// Packages are built once in initTestCase, and each test copies the one it needs, starts its own
// simulator and opens a fresh handle on it. Only optionsAndMask works without simulator or
// package, because its calls must fail earlier.
class TestUpdateDriver : public QObject
{
    Q_OBJECT
    QByteArray m_registry; // dropped at the end, or its tables stay in /dev/shm

    QTemporaryDir m_dir;
    int m_serial = 0;

    struct Made
    {
        QString path;
        QJsonObject expect;
    };
    // Keyed by the exact bytes of the JSON description, so a row has to use one of the constants
    // above; the same JSON with other spacing would not be found.
    QMap<QByteArray, Made> m_made;

    // A row's own copy of a package made in initTestCase, under the row's suffix.
    QString package(const QByteArray &description, const char *suffix, QJsonObject *expect)
    {
        // The counter gives every copy a new name (pkg1.bin, pkg2.bin and so on). QFile::copy
        // refuses to overwrite, so a reused name would make the copy fail.
        const QString path = m_dir.filePath(QString("pkg%1.%2").arg(++m_serial).arg(suffix));
        const auto made = m_made.constFind(description);
        if (made == m_made.constEnd() || !QFile::copy(made->path, path))
            return QString();
        *expect = made->expect;
        return path;
    }

    // The expected images are kept as hex strings in package order; index counts from 0 and must
    // lie within that array.
    static QByteArray imageOf(const QJsonObject &expect, int index)
    {
        return QByteArray::fromHex(expect["images"].toArray()[index].toString().toLatin1());
    }

private slots:
    void initTestCase()
    {
        m_registry = vxtest::useOwnRegistry("ud");
        vxtest::useFastSettings(m_dir);
        // A description used by a row must also be listed here, or package() returns an empty path
        // and the row fails at its QVERIFY.
        const QList<QByteArray> all { kBin, kPakOne, kPakThree, kNfp };
        QStringList paths;
        for (int i = 0; i < all.size(); ++i)
            paths << m_dir.filePath(QString("made%1.pkg").arg(i));
        // Results are matched to descriptions by index, so the list, the paths and the returned
        // objects must keep the same order.
        const QList<QJsonObject> expects = vxtest::makePackages(all, paths);
        for (int i = 0; i < all.size(); ++i)
            m_made.insert(all[i], Made { paths[i], expects[i] });
    }

    void cleanupTestCase() { vxtest::dropRegistry(m_registry); }

    // Qt Test runs this before every data row as well. Without it the FWULUA script of one row
    // would still be set for the next: after "script drops everything", fromMemory would lose its
    // image too.
    void init() { vxds::fw::resetScripts(); }

    void optionsAndMask_data()
    {
        QTest::addColumn<uint32_t>("size");
        QTest::addColumn<uint32_t>("flags");
        QTest::addColumn<int>("wait");
        QTest::addColumn<uint32_t>("reserved");
        QTest::addColumn<uint32_t>("mask");
        QTest::addColumn<int>("error");
        // a valid request reaches the package, which does not exist: 15
        QTest::newRow("valid") << 32u << 6u << 60000 << 0u << 30u << 15;
        QTest::newRow("mask 0 is all kinds") << 32u << 0u << 0 << 0u << 0u << 15;
        // Bit 30 alone is enough without any kind bit, whereas bit 31 alone is refused below.
        QTest::newRow("extension images only") << 32u << 0u << 0 << 0u << 0x40000000u << 15;
        QTest::newRow("size 28") << 28u << 0u << 0 << 0u << 30u << 8;
        QTest::newRow("flag bit 0") << 32u << 1u << 0 << 0u << 30u << 8;
        // One past the 60000 accepted in the first row. It still fits 16 bits, so the cast in the
        // test does not wrap it into a valid wait.
        QTest::newRow("wait 60001") << 32u << 0u << 60001 << 0u << 30u << 8;
        QTest::newRow("reserved word") << 32u << 0u << 0 << 5u << 30u << 8;
        QTest::newRow("no kind bits") << 32u << 0u << 0 << 0u << 1u << 8;
        QTest::newRow("main only, no kind") << 32u << 0u << 0 << 0u << 0x80000000u << 8;
        // The low bits are the 30 (0x1E) of the valid row, so bits 30 and 31 being set together is
        // all that can cause the refusal.
        QTest::newRow("mode 3") << 32u << 0u << 0 << 0u << 0xC000001Eu << 8;
    }

    void optionsAndMask()
    {
        QFETCH(uint32_t, size);
        QFETCH(uint32_t, flags);
        QFETCH(int, wait);
        QFETCH(uint32_t, reserved);
        QFETCH(uint32_t, mask);
        QFETCH(int, error);
        UpdateOptions o {};
        o.size = size;
        o.flags = flags;
        o.boot_wait_ms = uint16_t(wait);
        o.reserved[2] = reserved;
        vxds_handle h = vxds_create();
        int err = -1;
        // The handle is never opened and the file does not exist. Error 8 therefore shows that the
        // arguments were refused before the file was looked for, and 15 that they passed.
        QCOMPARE(vxds_update_firmware_file_1(h, u"/nonexistent/x.bin", 1, mask, nullptr, &o, &err),
                 error == 0 ? 1 : 0);
        QCOMPARE(err, error);
        vxds_destory(h);
    }

    // A whole update: package file, pre-check, validation, transfer, images at the reader.
    void endToEnd_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("precheck");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("error");
        QTest::addColumn<QList<int>>("sent"); // images of the package the reader must get
        const QByteArray bin = kBin;
        const QByteArray match = R"({"queries":{"PRNQRY":"HW-BIN"}})";
        QTest::newRow("bin over a pty") << false << bin << QByteArray("bin") << match << 1
                                        << QByteArray() << 0 << QList<int> { 0, 1 };
        QTest::newRow("bin over TCP") << true << bin << QByteArray("bin") << match << 1
                                      << QByteArray() << 0 << QList<int> { 0, 1 };
        // The reader gives the same product answer that lets the bin rows through, so the refusal
        // comes from the package kind.
        QTest::newRow("pak cannot be pre-checked")
            << false << kPakOne
            << QByteArray("pak") << QByteArray(R"({"queries":{"PRNQRY":"HW-BIN","INTERF*":"1"}})") << 1
            << QByteArray() << 18 << QList<int> {};
        QTest::newRow("pak without pre-check sends kern and flah, never boot")
            << false
            << kPakThree
            << QByteArray("pak") << QByteArray(R"({"mode":"boot"})") << 0 << QByteArray() << 0
            << QList<int> { 1, 2 };
        // The product answer matches here; answering CPNQRY is what turns the result into 17.
        QTest::newRow("reader names its CPU")
            << false << bin << QByteArray("bin") << QByteArray(R"({"queries":{"CPNQRY":"A7","PRNQRY":"HW-BIN"}})")
            << 1 << QByteArray() << 17 << QList<int> {};
        // The trailing space is the point: "HW-BIN " must not match "HW-BIN", so the comparison
        // may not trim.
        QTest::newRow("other product")
            << false << bin << QByteArray("bin") << QByteArray(R"({"queries":{"PRNQRY":"HW-BIN ","INTERF*":"1"}})")
            << 1 << QByteArray() << 18 << QList<int> {};
        QTest::newRow("reader in its boot loader skips the product check")
            << false << bin << QByteArray("bin") << QByteArray(R"({"mode":"boot"})") << 1
            << QByteArray() << 0 << QList<int> { 0, 1 };
        // For kind 3 the script returns 0 and the image is dropped. For the other it returns 1
        // only if n equals the image length, so the arrival of image 0 also proves the third
        // argument.
        QTest::newRow("script drops the flash image")
            << false << bin << QByteArray("bin") << match << 1
            << QByteArray("function FirmwareValidation(kind, image, n) if kind == 3 then return 0 end return #image == n and 1 or 0 end")
            << 0 << QList<int> { 0 };
        // A boolean true does not count as the number 1, so both images are dropped and the update
        // ends with 14.
        QTest::newRow("script drops everything")
            << false << bin << QByteArray("bin") << match << 1
            << QByteArray("function FirmwareValidation() return true end") << 14 << QList<int> {};
    }

    void endToEnd()
    {
        QFETCH(bool, tcp);
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, suffix);
        QFETCH(QByteArray, scenario);
        QFETCH(int, precheck);
        QFETCH(QByteArray, script);
        QFETCH(int, error);
        QFETCH(QList<int>, sent);
        QJsonObject expect;
        const QString path = package(description, suffix, &expect);
        QVERIFY(!path.isEmpty());
        vxtest::BootSim sim;
        QVERIFY(sim.start(tcp, scenario));
        vxds_handle h = vxds_create();
        QVERIFY(sim.open(h));
        // Has to come before the update call, which runs the validation.
        if (!script.isEmpty())
            vxds_write_script("FWULUA", script.constData());
        UpdateStatus status {};
        int err = -1;
        const int ok = vxds_update_firmware_file_1(
            h, reinterpret_cast<const char16_t *>(path.utf16()), precheck, 30, &status, nullptr, &err);
        QCOMPARE(err, error);
        QCOMPARE(ok, error == 0 ? 1 : 0);
        // The simulator counts images as received, the package as stored. In the three-image pak
        // row, sim.image(0) is compared with package image 1.
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(sim.image(i), imageOf(expect, sent[i]));
        // One position past the last expected image must be empty, which catches an extra
        // transfer; for refused rows this is position 0.
        QVERIFY(sim.image(sent.size()).isEmpty());
        // Error 14 comes from validation, after the pre-check has passed, so it is left out. The
        // check applies to the rows ending in 17 or 18.
        if (error && error != 14 && !scenario.contains("\"boot\""))
            QVERIFY2(sim.lines().filter("RX switch").isEmpty(), "a refused pre-check sent a switch command");
        vxds_destory(h);
    }

    // Memory packages take the same road as files.
    void fromMemory()
    {
        QJsonObject expect;
        const QString path = package(kNfp, "nfp", &expect);
        QVERIFY(!path.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, R"({"mode":"boot"})"));
        vxds_handle h = vxds_create();
        QVERIFY(sim.open(h));
        int err = -1;
        // Bytes in memory have no file suffix, so the caller names the package type.
        QCOMPARE(vxds_update_firmware_data(h, bytes.constData(), size_t(bytes.size()), VXDS_MEM_NFP,
                                           30, nullptr, nullptr, &err), 1);
        QCOMPARE(err, 0);
        QCOMPARE(sim.image(0), imageOf(expect, 0));
        // Same handle and bytes with type 9, so only the type can be the cause. err still holds 0
        // from the first call, so the 10 must be newly written.
        QCOMPARE(vxds_update_firmware_data(h, bytes.constData(), size_t(bytes.size()), 9, 30,
                                           nullptr, nullptr, &err), 0);
        QCOMPARE(err, 10);
        vxds_destory(h);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestUpdateDriver)
#include "tst_updatedriver.moc"
