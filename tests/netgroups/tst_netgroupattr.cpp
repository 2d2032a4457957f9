// The group record: what it reads from a reader's answer, the group texts it writes, the
// device map it writes back and the two orders of the tree.
#include "netgroupstest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace ngtest;

// Data-driven checks of NetGroupAttr, filled either by parse() from raw bytes or by its
// constructor from a key/value map. A slot ending in _data supplies the rows, and Qt Test runs the
// slot of the same name once per row. Reading is checked first (fields, slave lists), then writing
// through toGroupText() and updateDeviceInfo(), and last the two comparison functions. The records
// are built anew inside the slots, so no state passes from one to the next. The splitting test
// also needs python3 on the path and the script in the test data directory.
class TstNetGroupAttr : public QObject
{
    Q_OBJECT
private slots:
    void parseFields_data();
    void parseFields();
    void slaveLists_data();
    void slaveLists();
    void groupTexts_data();
    void groupTexts();
    void textsSplitByTheReadersParser();
    void deviceInfoWrittenBack_data();
    void deviceInfoWrittenBack();
    void addSlaveSkipsCopies();
    void orders();

private:
    static QString field(const NetGroupAttr &r, const QString &name);
};

// Gathers the getters under the names used in the test rows. An unknown name gives "?", so a
// misspelt expectation fails instead of matching an empty value. The online flag becomes "1" or
// "0" so that it compares as text like the rest.
QString TstNetGroupAttr::field(const NetGroupAttr &r, const QString &name)
{
    const QMap<QString, QString> f { { "online", r.isOnline() ? "1" : "0" },
        { "productName", r.getProductName() }, { "serialNumber", r.getSerialNumber() },
        { "sn", r.getSN() }, { "grEn", r.getGrEn() }, { "grName", r.getGrName() },
        { "grMode", r.getGrMode() }, { "grModeMin", r.getGrModeMin() },
        { "grModeMax", r.getGrModeMax() }, { "grSyncMin", r.getGrSyncMin() },
        { "grSyncMinMin", r.getGrSyncMinMin() }, { "grSyncMinMax", r.getGrSyncMinMax() },
        { "grSyncMax", r.getGrSyncMax() }, { "grSyncMaxMin", r.getGrSyncMaxMin() },
        { "grSyncMaxMax", r.getGrSyncMaxMax() } };
    return f.value(name, "?");
}

void TstNetGroupAttr::parseFields_data()
{
    // The input column holds bytes, not a QString, so that decoding is part of what parse() is
    // tested for.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected"); // field=value
    // Blanks around the value are ignored here. A reader counts as offline when it says 0; the
    // next rows show that an empty value or a missing key leaves it online.
    QTest::newRow("offline with blanks") << QByteArray("Online= 0 ") << QStringList { "online=0" };
    QTest::newRow("online 1") << QByteArray("Online=1") << QStringList { "online=1" };
    QTest::newRow("online empty") << QByteArray("Online=") << QStringList { "online=1" };
    QTest::newRow("no online key") << QByteArray("Gr En=1") << QStringList { "online=1", "grEn=1" };
    // The product name loses its inner blanks as well, while the serial number keeps them: "S 1"
    // stays "S 1". getSN() and getSerialNumber() must agree.
    QTest::newRow("blanks") << QByteArray("Product Name=VXS FR 100;Serial Number=S 1")
                            << QStringList { "productName=VXSFR100", "serialNumber=S 1", "sn=S 1" };
    // Without a "<min-max>" part the whole text is the value, and the bounds fall back to 1 and
    // 48.
    QTest::newRow("value without range") << QByteArray(
        "Gr sync max=12") << QStringList { "grSyncMax=12", "grSyncMaxMin=1", "grSyncMaxMax=48" };
    QTest::newRow("range") << QByteArray("Gr mode=2<0-3>")
                           << QStringList { "grMode=2", "grModeMin=0", "grModeMax=3" };
    // A single number between the brackets serves as both the lower and the upper bound.
    QTest::newRow("one bound") << QByteArray("Gr mode=1<4>")
                               << QStringList { "grMode=1", "grModeMin=4", "grModeMax=4" };
    // Empty brackets count as no range, so the bounds are again 1 and 48 and not empty texts.
    QTest::newRow("empty range") << QByteArray(
        "Gr sync min=3<>") << QStringList { "grSyncMin=3", "grSyncMinMin=1", "grSyncMinMax=48" };
    // The closing bracket may be missing; "<2-5" still gives 2 and 5.
    QTest::newRow("unclosed range")
        << QByteArray("Gr mode=3<2-5") << QStringList { "grMode=3", "grModeMin=2", "grModeMax=5" };
    QTest::newRow("sync min") << QByteArray("Gr sync min=5<1-48>")
                              << QStringList { "grSyncMin=5", "grSyncMinMin=1", "grSyncMinMax=48" };
    // Value and bounds are kept as text with no check that they are numbers. Of "a-b-c" the first
    // two parts are taken and "c" is dropped.
    QTest::newRow("bounds not numbers") << QByteArray("Gr mode=x<a-b-c>")
                                        << QStringList { "grMode=x", "grModeMin=a", "grModeMax=b" };
    // The value ends at the second "=", so "=2" is lost. This is why a value containing "=" cannot
    // survive a round trip.
    QTest::newRow("two =") << QByteArray("Gr En=1=2") << QStringList { "grEn=1" };
    QTest::newRow("empty pieces") << QByteArray(";;Gr Name=A;;=;") << QStringList { "grName=A" };
    QTest::newRow("later wins") << QByteArray("Gr Name=A;Gr Name=B") << QStringList { "grName=B" };
    // Neither key matches: one differs in case, the other has a blank before "=". Key names are
    // not trimmed or folded, so the name stays empty.
    QTest::newRow("keys exact") << QByteArray("gr name=A;Gr Name =B") << QStringList { "grName=" };
    // Six bytes, three for each of the two characters; reading them as Latin-1 would give six
    // characters instead.
    QTest::newRow("utf-8") << QByteArray("Gr Name=\xe5\x8c\x85\xe8\xa3\x85")
                           << QStringList { QString::fromUtf8("grName=包装") };
}

void TstNetGroupAttr::parseFields()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    NetGroupAttr r;
    // The record starts from its defaults, so rows that omit a key also show what the default is,
    // as "online=1" does for a text without that key.
    r.parse(text);
    for (const QString &e : expected) {
        const QString name = e.section('=', 0, 0);
        // The field name stands on both sides so that a failure message says which field differed.
        QCOMPARE(name + "=" + field(r, name), e);
    }
}

void TstNetGroupAttr::slaveLists_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty") << "" << QStringList {};
    // Address parts above 255 wrap by 256: 300 - 256 = 44.
    QTest::newRow("one, address wrapped")
        << "<10.0.0.300,AA,SN1>" << QStringList { "10.0.0.44,AA,SN1" };
    QTest::newRow("two") << "<10.0.0.2,M2,S2>,<10.0.0.3,M3,S3>"
                         << QStringList { "10.0.0.2,M2,S2", "10.0.0.3,M3,S3" };
    // A part needs three fields to count. The short one is dropped without stopping the reading of
    // the parts after it.
    QTest::newRow("two-field part skipped")
        << "<10.0.0.2,M2>,<10.0.0.3,M3,S3>" << QStringList { "10.0.0.3,M3,S3" };
    // The parts are treated one by one: 256 becomes 0, and 0300 is read as decimal 300 and becomes
    // 44, where octal would have given 192. "-1" and "x" are left as they stand.
    QTest::newRow("address parts") << "<256.0300.-1.x,M,S>" << QStringList { "0.44.-1.x,M,S" };
    // A number too long for an integer must give 255, not 0. That is the remainder a clamped
    // maximum such as 2147483647 leaves when divided by 256.
    QTest::newRow("huge part") << "<99999999999999999999999.1.1.1,M,S>"
                               << QStringList { "255.1.1.1,M,S" };
    // Below 256 the part keeps its spelling: "010" is neither shortened to 10 nor read as octal 8.
    QTest::newRow("leading zeros kept below 256")
        << "<010.0.0.7,M,S>" << QStringList { "010.0.0.7,M,S" };
}

void TstNetGroupAttr::slaveLists()
{
    QFETCH(QString, value);
    QFETCH(QStringList, entries);
    NetGroupAttr r(reader("S1", "10.0.0.1", { { "Gr slave", value } }));
    QStringList got;
    for (const NetGroupSlave &s : r.getSlaves())
        got << s.toString();
    QCOMPARE(got, entries);
}

void TstNetGroupAttr::groupTexts_data()
{
    QTest::addColumn<Map>("map");
    QTest::addColumn<QString>("text");
    // With "Gr En" 0 the master's MAC and serial number go out empty and its address as 0.0.0.0.
    // The text stops there: the name in the map is not written.
    QTest::newRow("leave")
        << Map { { "Gr ID", "3" }, { "Serial Number", "S3" }, { "MAC Address", "M3" },
               { "Gr En", "0" }, { "Gr Role", "2" }, { "Gr Name", "A" },
               { "Ip Address", "10.0.0.3" } }
        << "Gr ID=3;Serial Number=S3;MAC Address=M3;Gr En=0;Gr Role=2;Gr Mst MAC=;Gr Mst SN=;"
           "Gr Mst IP=0.0.0.0;";
    QTest::newRow("master")
        << Map { { "Gr ID", "1" }, { "Serial Number", "S1" }, { "MAC Address", "M1" },
               { "Ip Address", "10.0.0.1" }, { "Gr En", "1" }, { "Gr Role", "1" },
               { "Gr Name", "Line A" }, { "Gr mode", "0<0-1>" }, { "Gr Mst IP", "9.9.9.9" },
               { "Gr Max", "4" }, { "Gr slave", "<10.0.0.2,M2,S2>,<10.0.0.3,M3,S3>" } }
        << "Gr ID=1;Serial Number=S1;MAC Address=M1;Gr En=1;Gr Role=1;Gr Mst MAC=M1;Gr Mst SN=S1;"
           "Gr Mst IP=10.0.0.1;Gr Name=Line A;Gr mode=0;Gr sync mode=0;Gr sync min=1;"
           "Gr sync max=1;Gr slave=<10.0.0.2,M2,S2>,<10.0.0.3,M3,S3>;";
    // With no slaves the "Gr slave" key is still written, with an empty value. A missing mode
    // stays empty, unlike the sync values, which have defaults.
    QTest::newRow("master alone")
        << Map { { "Gr ID", "1" }, { "Serial Number", "S1" }, { "MAC Address", "M1" },
               { "Gr En", "1" }, { "Gr Role", "1" }, { "Gr Name", "B" } }
        << "Gr ID=1;Serial Number=S1;MAC Address=M1;Gr En=1;Gr Role=1;Gr Mst MAC=M1;"
           "Gr Mst SN=S1;Gr Mst IP=;Gr Name=B;Gr mode=;Gr sync mode=0;Gr sync min=1;"
           "Gr sync max=1;Gr slave=;";
    // A slave passes on the master fields it holds. Its text has no "Gr slave" key, even though
    // the map carries one.
    QTest::newRow("slave")
        << Map { { "Gr ID", "2" }, { "Serial Number", "S2" }, { "MAC Address", "M2" },
               { "Ip Address", "10.0.0.2" }, { "Gr En", "1" }, { "Gr Role", "2" },
               { "Gr Name", "Line A" }, { "Gr Mst MAC", "M1" }, { "Gr Mst SN", "S1" },
               { "Gr Mst IP", "10.0.0.1" }, { "Gr sync min", "2<1-48>" }, { "Gr sync max", "9" },
               { "Gr slave", "<1.1.1.1,X,Y>" } }
        << "Gr ID=2;Serial Number=S2;MAC Address=M2;Gr En=1;Gr Role=2;Gr Mst MAC=M1;Gr Mst SN=S1;"
           "Gr Mst IP=10.0.0.1;Gr Name=Line A;Gr mode=;Gr sync mode=0;Gr sync min=2;"
           "Gr sync max=9;";
    // No text is written unless "Gr En" is 0, or is 1 with a role. This row and the next two miss
    // that condition in different ways and must give an empty text.
    QTest::newRow("no Gr En") << Map { { "Serial Number", "S1" }, { "MAC Address", "M1" } } << "";
    QTest::newRow("grouped, no role") << Map { { "Serial Number", "S1" }, { "Gr En", "1" } } << "";
    QTest::newRow("Gr En 2") << Map { { "Serial Number", "S1" }, { "Gr En", "2" },
        { "Gr Role", "1" } } << "";
}

void TstNetGroupAttr::groupTexts()
{
    QFETCH(Map, map);
    QFETCH(QString, text);
    QCOMPARE(NetGroupAttr(map).toGroupText(), text);
}

// Each text the studio writes reads back, in the readers' own way of splitting it, as the
// pairs meant; a value that carried ";" or "=" would not.
void TstNetGroupAttr::textsSplitByTheReadersParser()
{
    // The three shapes of text: a master with a Chinese name and an address that wraps, a slave,
    // and a reader leaving its group.
    const QList<Map> maps { master("S1", "10.0.0.1", QString::fromUtf8("包装线 B"),
                                { entry("S2", "10.0.0.2"), entry("S3", "10.0.0.300") }),
        slave("S2", "10.0.0.2", "Line A", "2", "S1", "10.0.0.1"),
        reader("S4", "10.0.0.4", { { "Gr En", "0" }, { "Gr Role", "2" }, { "Gr ID", "7" } }) };
    QStringList texts;
    QList<Map> meant;
    for (const Map &m : maps) {
        const NetGroupAttr r(m);
        texts << r.toGroupText();
        // The expected pairs come from the getters and not from the source map, because the record
        // has by then cut ranges and applied defaults.
        Map pairs { { "Gr ID", r.getGrID() }, { "Serial Number", r.getSerialNumber() },
            { "MAC Address", r.getMacAddress() }, { "Gr En", r.getGrEn() },
            { "Gr Role", r.getGrRole() } };
        if (r.getGrEn() == "0") {
            pairs.insert({ { "Gr Mst MAC", "" }, { "Gr Mst SN", "" }, { "Gr Mst IP", "0.0.0.0" } });
        } else {
            const bool isMaster = r.getGrRole() == "1";
            pairs.insert({ { "Gr Mst MAC", isMaster ? r.getMacAddress() : r.getGrMstMac() },
                { "Gr Mst SN", isMaster ? r.getSerialNumber() : r.getGrMstSn() },
                { "Gr Mst IP", isMaster ? r.getIpAddress() : r.getGrMstIp() },
                { "Gr Name", r.getGrName() }, { "Gr mode", r.getGrMode() },
                { "Gr sync mode", r.getGrSyncMode() }, { "Gr sync min", r.getGrSyncMin() },
                { "Gr sync max", r.getGrSyncMax() } });
            if (isMaster)
                pairs.insert("Gr slave", "<10.0.0.2,MAC-S2,S2>,<10.0.0.44,MAC-S3,S3>");
        }
        meant << pairs;
    }
    QProcess py;
    py.start("python3", { QStringLiteral(VX_TEST_DATA_DIR "/data/split_pairs.py") });
    QVERIFY(py.waitForStarted());
    // One text per line; the script answers with one JSON object per line in the same order, which
    // lets the loop below pair them by index.
    py.write(texts.join('\n').toUtf8() + '\n');
    // Ends the script's input. A script that reads to the end would otherwise keep waiting until
    // the ten seconds below run out.
    py.closeWriteChannel();
    QVERIFY(py.waitForFinished(10000));
    const QList<QByteArray> lines = py.readAllStandardOutput().trimmed().split('\n');
    // Must come before the loop: a failed comparison leaves the method, so meant.at(i) is not
    // reached with an index out of range.
    QCOMPARE(lines.size(), meant.size());
    for (int i = 0; i < lines.size(); ++i) {
        Map got;
        // A line that is not valid JSON gives an empty object, which then fails the comparison
        // below.
        const QJsonObject o = QJsonDocument::fromJson(lines.at(i)).object();
        for (auto it = o.begin(); it != o.end(); ++it)
            got.insert(it.key(), it.value().toString());
        QCOMPARE(got, meant.at(i));
    }
}

void TstNetGroupAttr::deviceInfoWrittenBack_data()
{
    QTest::addColumn<Map>("map");
    QTest::addColumn<Map>("expected"); // keys checked; "-" for a key that must stay absent
    const Map base { { "Serial Number", "S1" }, { "MAC Address", "M1" },
        { "Ip Address", "10.0.0.1" }, { "Gr ID", "4" }, { "Gr Name", "A" }, { "Gr Mst MAC", "MX" },
        { "Gr Mst SN", "SX" }, { "Gr Mst IP", "10.0.0.9" } };
    Map leave = base, mast = base, slav = base, other = base;
    // The role starts as 1 on purpose: leaving must write it back as 2.
    leave.insert({ { "Gr En", "0" }, { "Gr Role", "1" } });
    mast.insert({ { "Gr En", "1" }, { "Gr Role", "1" }, { "Gr slave", "<10.0.0.2,M2,S2>" },
        { "Gr mode", "1<0-1>" } });
    slav.insert({ { "Gr En", "1" }, { "Gr Role", "2" }, { "Gr mode", "1<0-1>" } });
    other.insert({ { "Gr En", "7" }, { "Gr Role", "1" } });
    QTest::newRow("leave") << leave
                           << Map { { "Gr En", "0" }, { "Gr Role", "2" }, { "Gr Mst MAC", "" },
                                  { "Gr Mst SN", "" }, { "Gr Mst IP", "0.0.0.0" },
                                  { "Gr Name", "A" }, { "Gr mode", "-" } };
    // "Gr sync max" is not in the source map; its default of 1 is written back all the same, and
    // the mode loses its range.
    QTest::newRow("master") << mast
                            << Map { { "Gr Role", "1" }, { "Gr Mst MAC", "M1" },
                                   { "Gr Mst SN", "S1" }, { "Gr Mst IP", "10.0.0.1" },
                                   { "Gr slave", "<10.0.0.2,M2,S2>" }, { "Gr mode", "1" },
                                   { "Gr sync max", "1" } };
    QTest::newRow("slave") << slav
                           << Map { { "Gr Role", "2" }, { "Gr Mst MAC", "MX" },
                                  { "Gr Mst SN", "SX" }, { "Gr Mst IP", "10.0.0.9" },
                                  { "Gr slave", "-" }, { "Gr mode", "1" } };
    // With a "Gr En" that is neither 0 nor 1 the master fields stay as they were, although the
    // role says master, and no mode is added.
    QTest::newRow("other Gr En") << other
                                 << Map { { "Gr En", "7" }, { "Gr ID", "4" },
                                        { "Gr Mst MAC", "MX" }, { "Gr mode", "-" } };
}

void TstNetGroupAttr::deviceInfoWrittenBack()
{
    QFETCH(Map, map);
    QFETCH(Map, expected);
    NetGroupAttr r(map);
    const QString before = r.toGroupText();
    r.updateDeviceInfo();
    QCOMPARE(r.toGroupText(), before); // the record itself is untouched
    const Map info = r.getDeviceInfo();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Absence needs contains(): value() gives an empty text for a missing key, which would
        // look the same as a key present with no value.
        if (it.value() == "-")
            QVERIFY2(!info.contains(it.key()), qPrintable(it.key()));
        else
            QCOMPARE(it.key() + "=" + info.value(it.key()), it.key() + "=" + it.value());
    }
}

// Two slaves are copies when address, MAC and serial number all agree after the address has
// wrapped: 258 - 256 = 2. A different serial number alone makes a new entry, appended at the end.
void TstNetGroupAttr::addSlaveSkipsCopies()
{
    NetGroupAttr m(master("S1", "10.0.0.1", "A", { "10.0.0.2,M2,S2" }));
    m.addSlave(NetGroupSlave("10.0.0.2", "M2", "S2"));
    QCOMPARE(m.getSlaves().size(), 1);
    m.addSlave(NetGroupSlave("10.0.0.258", "M2", "S2")); // the same address once wrapped
    QCOMPARE(m.getSlaves().size(), 1);
    m.addSlave(NetGroupSlave("10.0.0.2", "M2", "S9"));
    QCOMPARE(m.getSlaves().size(), 2);
    QCOMPARE(m.getSlaves().last().toString(), QString("10.0.0.2,M2,S9"));
}

void TstNetGroupAttr::orders()
{
    // The records share serial number and address, so the order can come only from the three
    // arguments.
    auto rec = [](const QString &en, const QString &key, const QString &id) {
        NetGroupAttr r(reader("S", "1.1.1.1", { { "Gr En", en }, { "Gr ID", id } }));
        r.setGroupKey(key);
        return r;
    };
    struct Case
    {
        NetGroupAttr a, b;
        bool less, reverse;
    };
    // Grouped records come first, then the group key decides, then the ID. The key outranks the
    // ID: "A1" with ID 9 precedes "A2" with ID 1. As text "10" precedes "9", because "1" sorts
    // before "9".
    const Case cases[] = {
        { rec("1", "B0", "5"), rec("0", "A0", "1"), true, false }, // grouped first
        { rec("", "A0", "1"), rec("0", "B0", "1"), true, false }, // both ungrouped: by key
        { rec("1", "A1", "9"), rec("1", "A2", "1"), true, false },
        { rec("1", "A0", "10"), rec("1", "A0", "9"), true, false }, // "Gr ID" as text here
        { rec("1", "A0", "2"), rec("1", "A0", "2"), false, false },
    };
    for (const Case &c : cases) {
        // Checked in both directions, since a comparison used for sorting must not call two
        // records less than each other. For equal records both answers must be false.
        QCOMPARE(groupOrderLess(c.a, c.b), c.less);
        QCOMPARE(groupOrderLess(c.b, c.a), c.reverse);
    }
    // This order compares the IDs as numbers, so 9 precedes 10, the opposite of groupOrderLess.
    QVERIFY(compareGroupId(rec("1", "", "9"), rec("1", "", "10")));
    QVERIFY(!compareGroupId(rec("1", "", "10"), rec("1", "", "9")));
    QVERIFY(compareGroupId(rec("1", "", "x"), rec("1", "", "1"))); // not a number: 0
    // An empty ID also counts as 0, so it equals "0" and is not less.
    QVERIFY(!compareGroupId(rec("1", "", ""), rec("1", "", "0")));
}

VX_TEST_APPLESS_MAIN(TstNetGroupAttr)
#include "tst_netgroupattr.moc"
