// Matching a package against the reader: area tables, versions, expanded entries, and the
// query exchange with bootloader_sim.py in application mode.
#include <QtTest>

#include "vxtestregistry.h"

#include <cstring>

#include "datastream.h"
#include "../common/firmwaretest.h"
#include "identify.h"

namespace fw = vxds::fw;

namespace {

// Drives the package-matching functions in vxds::fw with small hand-written inputs, then with a
// simulated reader. This helper builds the package side as a KernelEntry, and parseAreaTable turns
// comma-separated text into the reader side. checkUpdateEFP2Block takes both, returns whether the
// entry fits and reports a subclass through its last argument. Only the last slot opens a stream;
// it also creates the private registry that cleanupTestCase drops.
KernelEntry entry(const char *prefix, uint32_t kind, uint32_t number, const char *record,
                  const char *area = "", uint32_t value = 0, const char *v1 = "",
                  const char *v2 = "", const char *cls = "A001")
{
    // Zeroed, so fields without a parameter, such as base_system, start at 0. The string copies
    // below have no length check, so test strings must fit the fields.
    KernelEntry e {};
    std::strcpy(e.prefix, prefix);
    e.kind = kind;
    e.number = number;
    std::strcpy(e.record, record);
    std::strcpy(e.area, area);
    e.area_value = value;
    std::strcpy(e.version_first, v1);
    std::strcpy(e.version_second, v2);
    // Exactly 4 bytes are copied, without a terminator, so cls needs at least four characters.
    std::memcpy(e.image_class, cls, 4);
    return e;
}

class TestFwIdentify : public QObject
{
    Q_OBJECT
    QByteArray m_registry; // dropped at the end, or its tables stay in /dev/shm

private slots:
    void cleanupTestCase() { vxtest::dropRegistry(m_registry); }

    void areaTables_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("texts");
        QTest::addColumn<int>("values");
        // The number of commas decides how the fields after the first list are read. The fifth
        // field is a second list in a line with 4 commas, but the texts in a line with 5.
        QTest::newRow("4 commas: a second area list")
            << QByteArray("MAIN,V1.00.00,ABCD,syskern|appflah-3,bootboot\r\n") << 1 << 2 << 1 << 0 << 0;
        QTest::newRow("5 commas: texts and values")
            << QByteArray("MAIN,V1.00.00,ABCD,syskern|appflah-3,0|area1,0|1f\r\n") << 1 << 2 << 0 << 2 << 2;
        // Two texts and two values stand beside one item in each list, so both columns run on
        // across the first and the second list.
        QTest::newRow("6 commas: second list, texts and values")
            << QByteArray("MAIN,V1,ABCD,syskern,xxflah-2,0|t,0|a\r\n") << 1 << 1 << 1 << 2 << 2;
        QTest::newRow("3 commas: first list only")
            << QByteArray("MAIN,V1,ABCD,syskern|appappl\r\n") << 1 << 2 << 0 << 0 << 0;
        // Only a line closed by a line end counts, so record B is dropped here and the next row,
        // with the line end added, gives two.
        QTest::newRow("text after the last line end is ignored")
            << QByteArray("A,V1,C,syskern\r\nB,V2,C,sysappl") << 1 << 1 << 0 << 0 << 0;
        QTest::newRow("two records") << QByteArray("A,V1,C,syskern\r\nB,V2,C,sysappl\r\n") << 2 << 1 << 0 << 0 << 0;
        // A line without an area list yields no record at all, rather than one with empty lists.
        QTest::newRow("too few fields") << QByteArray("A,V1\r\n") << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << 0 << 0;
    }

    void areaTables()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, records);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, texts);
        QFETCH(int, values);
        const fw::AreaTable t = fw::parseAreaTable(text.toStdString());
        QCOMPARE(int(t.size()), records);
        // Without a record there is no t[0] to look at.
        if (!records)
            return;
        QCOMPARE(int(t[0].first.size()), first);
        QCOMPARE(int(t[0].second.size()), second);
        QCOMPARE(int(t[0].texts.size()), texts);
        QCOMPARE(int(t[0].values.size()), values);
    }

    void areaItems()
    {
        // An item is a name followed by a four-letter kind code and an optional number: appflah-3
        // splits into app, flah and 3. In the two last fields a plain 0 leaves its item unflagged,
        // while area1 and 1f flag the second one.
        const fw::AreaTable t = fw::parseAreaTable("MAIN,V1.00.00,ABCD,syskern|appflah-3|oddxxxx,0|area1|0,0|1f|0\r\n");
        QCOMPARE(QString(t[0].name), QString("MAIN"));
        QCOMPARE(t[0].first[0].kind, uint32_t(VXDS_BLOCK_KERN));
        QCOMPARE(QString::fromStdString(t[0].first[0].name), QString("sys"));
        QCOMPARE(t[0].first[1].kind, uint32_t(VXDS_BLOCK_FLAH));
        QCOMPARE(t[0].first[1].number, 3u);
        uint32_t raw = 0;
        // The expected value is built from the same four bytes in memory, so the check holds for
        // either byte order.
        std::memcpy(&raw, "xxxx", 4);
        QCOMPARE(t[0].first[2].kind, raw); // an unknown code is kept as it is
        QVERIFY(!t[0].texts[0].flagged);
        QVERIFY(t[0].texts[1].flagged);
        // Values are hexadecimal without a 0x: the text 1f gives 31.
        QCOMPARE(t[0].values[1].value, 0x1fu);
        QVERIFY(t[0].values[1].flagged);
    }

    void versions()
    {
        // The strings differ first at '1' against '9', so V1.10 sorts below V1.9 although ten is
        // the larger number.
        QVERIFY(fw::compareVersion("V1.10", "V1.9") < 0); // byte order, as the readers compare
        // V1.00.00 already fills the eight compared characters, so the X and the Y are not looked
        // at.
        QCOMPARE(fw::compareVersion("V1.00.00X", "V1.00.00Y"), 0); // 8 characters only
        QVERIFY(fw::compareVersion("V1.00.01", "V1.00.00") > 0);
    }

    void entries_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("area");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("v1");
        QTest::addColumn<bool>("fits");
        // The record holds version V2.00.00 and two items; only the second, the flash item, has a
        // text (area1) and a value (0x1f) to compare with. The area "x" in the rows below equals
        // neither text, so it does not decide them.
        const QByteArray sys = "MAIN,V2.00.00,ABCD,syskern|appflah-3,0|area1,0|1f\r\n";
        QTest::newRow("kernel fits") << sys << QByteArray() << QByteArray("s") << 2 << 0 << QByteArray("x") << 0 << QByteArray() << true;
        QTest::newRow("flash of that number") << sys << QByteArray() << QByteArray("s") << 3 << 3 << QByteArray("x") << 0 << QByteArray() << true;
        // The table has flash number 3 and the entry asks for 4, yet it fits: the number does not
        // decide here.
        QTest::newRow("flash of another number") << sys << QByteArray() << QByteArray("s") << 3 << 4 << QByteArray("x") << 0 << QByteArray() << true;
        QTest::newRow("no such kind") << sys << QByteArray() << QByteArray("s") << 4 << 0 << QByteArray("x") << 0 << QByteArray() << false;
        // A flagged value refuses the entry when it is equal, so a match in this column means no
        // fit.
        QTest::newRow("area value flagged and equal") << sys << QByteArray() << QByteArray("s") << 3 << 3 << QByteArray("x") << 0x1f << QByteArray() << false;
        // v1 is a lower bound on the record's version: V2.00.00 is below V3.00.00, so the entry is
        // refused.
        QTest::newRow("record version below the bound") << sys << QByteArray() << QByteArray("s") << 2 << 0 << QByteArray("x") << 0 << QByteArray("V3.00.00") << false;
        // Only eight characters count, so the bound V2.00.00-rc equals the record's V2.00.00 and
        // is met.
        QTest::newRow("bound equal in 8 characters") << sys << QByteArray() << QByteArray("s") << 2 << 0 << QByteArray("x") << 0 << QByteArray("V2.00.00-rc") << true;
        QTest::newRow("prefix x never fits") << sys << sys << QByteArray("x") << 2 << 0 << QByteArray("x") << 0 << QByteArray() << false;
        QTest::newRow("base table for b") << QByteArray() << sys << QByteArray("b") << 2 << 0 << QByteArray("x") << 0 << QByteArray() << true;
        // Prefix s reads the system table only; a matching record in the base table does not stand
        // in for it.
        QTest::newRow("empty table") << QByteArray() << sys << QByteArray("s") << 2 << 0 << QByteArray("x") << 0 << QByteArray() << false;
        // Kind 4 is found in the second list here. Its text is the second one, after the "0" that
        // belongs to syskern, and equality refuses the entry.
        QTest::newRow("second-list text equal")
            << QByteArray("MAIN,V2,ABCD,syskern,sysappl,0|areaX,0|0\r\n") << QByteArray() << QByteArray("s") << 4 << 0
            << QByteArray("areaX") << 0 << QByteArray() << false;
    }

    void entries()
    {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, prefix);
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(QByteArray, area);
        QFETCH(int, value);
        QFETCH(QByteArray, v1);
        QFETCH(bool, fits);
        const KernelEntry e = entry(prefix.constData(), uint32_t(kind), uint32_t(number), "MAIN",
                                    area.constData(), uint32_t(value), v1.constData());
        // Starts at a value the function is not expected to give, so the check at the end shows
        // that it was set.
        int subclass = -1;
        QCOMPARE(fw::checkUpdateEFP2Block(e, fw::parseAreaTable(base.toStdString()),
                                      fw::parseAreaTable(system.toStdString()), subclass),
                 fits);
        // Holds for rows that do not fit as well: the subclass follows from the entry, here class
        // A001, and not from the verdict.
        QCOMPARE(subclass, 1);
    }

    void subclasses()
    {
        const fw::AreaTable t = fw::parseAreaTable("MAIN,V2,ABCD,syskern\r\n");
        int subclass = -1;
        // Class B001 gives subclass 0; once base_system is set, the same entry gives 2.
        KernelEntry e = entry("s", 2, 0, "MAIN", "", 0, "", "", "B001");
        fw::checkUpdateEFP2Block(e, t, t, subclass);
        QCOMPARE(subclass, 0);
        e.base_system = 1;
        // The flag is global and outlives a call, so it is cleared first; otherwise an earlier
        // call could have set it.
        fw::g_has_base_system = false;
        fw::checkUpdateEFP2Block(e, t, t, subclass);
        QCOMPARE(subclass, 2);
        QVERIFY(fw::g_has_base_system.load());
    }

    // The query exchange, the probe and the connect check against the simulator.
    void queries()
    {
        // Comes before the handle is created, so that the stream works with this test's own
        // registry.
        m_registry = vxtest::useOwnRegistry("id");
        QTemporaryDir dir;
        vxtest::useFastSettings(dir);
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, R"({"queries":{"PRNQRY":"X1-PRO","INTERF*":"ok","BASQSY":"1"}})"));
        vxds_handle h = vxds_create();
        QVERIFY(sim.open(h));
        // The C handle is cast straight to the stream class, so the internal functions run on the
        // stream that the C API opened.
        auto *ds = static_cast<vxds::DataStream *>(h);
        char answer[64];
        // The result is the answer's length, and the next line compares just that many bytes.
        QCOMPARE(fw::queryDevice(ds, answer, sizeof answer, "PRNQRY"), 6);
        QCOMPARE(QByteArray(answer, 6), QByteArray("X1-PRO"));
        // Six characters do not go into three bytes; the result is 0 and not a shortened answer.
        QCOMPARE(fw::queryDevice(ds, answer, 3, "PRNQRY"), 0); // does not fit the buffer
        // The simulator was given no answer for this query, and that too reads as 0.
        QCOMPARE(fw::queryDevice(ds, answer, sizeof answer, "CPNQRY"), 0);
        QVERIFY(fw::probeApplication(ds, 500, 1));
        QVERIFY(fw::checkConnect(ds));
        QVERIFY(fw::checkProductEFP(ds, "X1-PRO", ""));
        QVERIFY(!fw::checkProductEFP(ds, "X1-PRO ", "")); // a trailing blank differs
        vxds_destory(h);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestFwIdentify)
#include "tst_fwidentify.moc"
