// Code-area strings both ways: the record layout and its numbering gaps, padding to the reader's
// area count, rounding of corners, reader numbers that do not fit an int, records that do not
// match, the record count as a bound only, and a written text read back.
#include "bcodeareastrings.h"

#include <QElapsedTimer>
#include <QTest>

#include "vxtestregistry.h"

using namespace BCodeAreaStrings;

class TstCodeAreaStrings : public QObject
{
    Q_OBJECT
private slots:
    void write_data();
    void write();
    void read_data();
    void read();
    void readAppendsAndKeepsWhatWasThere();
    void hugeCountsSizeNothing();
    void writtenTextReadsBack();
};

void TstCodeAreaStrings::write_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    const QStringList two{"0#rect#10,20|110,220", "k#rect#5.6,7.4|50.5,60.5"};
    QTest::newRow("padded to the count") << two << 4 << "4S0I10L20T110R220B1I6L7T51R61B2I0L0T0R0B3I0L0T0R0B";
    QTest::newRow("count -1: as many as given") << two << -1 << "2S0I10L20T110R220B1I6L7T51R61B";
    QTest::newRow("more entries than the count") << two << 1 << "1S0I10L20T110R220B1I6L7T51R61B";
    QTest::newRow("no entries, count 2") << QStringList() << 2 << "2S0I0L0T0R0B1I0L0T0R0B";
    QTest::newRow("no entries, count -1") << QStringList() << -1 << "0S";
    // A negative header could never be read back: any negative count counts the entries.
    QTest::newRow("other negative count") << two << -7 << "2S0I10L20T110R220B1I6L7T51R61B";
    QTest::newRow("short corner skipped, its index unused")
        << QStringList{"7#rect#10,20|110", "1#rect#1,2|30,40"} << -1 << "2S1I1L2T30R40B";
    QTest::newRow("angle dropped") << QStringList{"3#rect#10,20|110,220|45"} << -1 << "1S0I10L20T110R220B";
    QTest::newRow("point entries skipped") << QStringList{"p#point#5,6", "0#rect#1,2|30,40"} << -1
                                           << "2S1I1L2T30R40B";
    QTest::newRow("no #rect#: from the sixth character") << QStringList{"abcde10,20|30,40"} << -1
                                                          << "1S0I10L20T30R40B";
    QTest::newRow("halves round upward") << QStringList{"0#rect#2.5,-0.5|3.49,-1.5"} << -1 << "1S0I3L0T3R-1B";
    QTest::newRow("not a number reads 0") << QStringList{"0#rect#x,20|30,"} << -1 << "1S0I0L20T30R0B";
    // Reader numbers: anything beyond an int, or no finite number at all, reads 0.
    QTest::newRow("beyond int reads 0") << QStringList{"0#rect#1e12,20|3000000000,-3000000000"} << -1
                                        << "1S0I0L20T0R0B";
    QTest::newRow("inf and nan read 0") << QStringList{"0#rect#inf,nan|-inf,7"} << -1 << "1S0I0L0T0R7B";
}

void TstCodeAreaStrings::write()
{
    QFETCH(QStringList, entries);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(toCodeAreaString(entries, count), expected);
}

void TstCodeAreaStrings::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("padded text") << "4S0I10L20T110R220B1I6L7T51R61B2I0L0T0R0B3I0L0T0R0B" << true
                                 << QStringList{"0#rect#10,20|110,220", "1#rect#6,7|51,61"};
    QTest::newRow("small s in the header") << "2s0I1L1T9R9B" << false << QStringList();
    QTest::newRow("count 0") << "0S0I1L1T9R9B" << false << QStringList();
    QTest::newRow("no count") << "S0I1L1T9R9B" << false << QStringList();
    QTest::newRow("no header") << "0I1L1T9R9B" << false << QStringList();
    QTest::newRow("empty") << "" << false << QStringList();
    QTest::newRow("small record letters") << "1S0i1l1t9r9b" << true << QStringList{"0#rect#1,1|9,9"};
    QTest::newRow("no more records than the count") << "1S0I1L1T9R9B1I2L2T8R8B" << true
                                                    << QStringList{"0#rect#1,1|9,9"};
    QTest::newRow("one pixel wide") << "2S0I5L5T5R9B" << false << QStringList();
    QTest::newRow("one pixel high") << "1S0I5L5T9R5B" << false << QStringList();
    QTest::newRow("right left of left") << "1S0I9L1T1R9B" << false << QStringList();
    QTest::newRow("empty record between, index as written")
        << "3S0I1L1T9R9B1I0L0T0R0B02I5L5T20R20B" << true << QStringList{"0#rect#1,1|9,9", "02#rect#5,5|20,20"};
    QTest::newRow("text that is no record is passed over")
        << "2S garbage 0I1L1T9R9B;1I-5L1T9R9B 3I2L2T40R40B" << true
        << QStringList{"0#rect#1,1|9,9", "3#rect#2,2|40,40"};
    // Each record is read once, however much text stands before it.
    QTest::newRow("text before a record: read once") << "3Sxxxxxxxxxxxxxxxxxxxxxx0I1L1T9R9B" << true
                                                      << QStringList{"0#rect#1,1|9,9"};
    QTest::newRow("count beyond int reads 0") << "99999999999S0I1L1T9R9B" << false << QStringList();
    QTest::newRow("edge beyond int reads 0") << "1S0I99999999999L1T9R9B" << true << QStringList{"0#rect#0,1|9,9"};
    QTest::newRow("index beyond int kept as written") << "1S99999999999I1L1T9R9B" << true
                                                      << QStringList{"99999999999#rect#1,1|9,9"};
    QTest::newRow("negative count") << "-3S0I1L1T9R9B" << false << QStringList();
}

void TstCodeAreaStrings::read()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, entries);
    QStringList got;
    QCOMPARE(fromCodeAreaString(text, got), ok);
    QCOMPARE(got, entries);
}

void TstCodeAreaStrings::readAppendsAndKeepsWhatWasThere()
{
    QStringList list{"x#point#1,2"};
    QVERIFY(fromCodeAreaString(QStringLiteral("2S0I1L1T9R9B1I3L3T30R30B"), list));
    QCOMPARE(list, (QStringList{"x#point#1,2", "0#rect#1,1|9,9", "1#rect#3,3|30,30"}));
    QVERIFY(!fromCodeAreaString(QStringLiteral("1S0I0L0T0R0B"), list));
    QCOMPARE(list.size(), 3);
}

void TstCodeAreaStrings::hugeCountsSizeNothing()
{
    QElapsedTimer clock;
    clock.start();
    // The reader's count bounds the reading loop only.
    QStringList got;
    QVERIFY(fromCodeAreaString(QStringLiteral("2147483647S0I1L1T9R9B"), got));
    QCOMPARE(got, QStringList{"0#rect#1,1|9,9"});
    // A reader's area limit pads with empty records, but not without end.
    const QString text = toCodeAreaString({QStringLiteral("0#rect#1,1|9,9")}, 2147483647);
    QVERIFY(text.startsWith(QLatin1String("2147483647S0I1L1T9R9B1I0L0T0R0B")));
    QVERIFY2(text.size() < 64 * 1024, qPrintable(QString::number(text.size())));
    got.clear();
    QVERIFY(fromCodeAreaString(text, got));
    QCOMPARE(got, QStringList{"0#rect#1,1|9,9"});
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void TstCodeAreaStrings::writtenTextReadsBack()
{
    // Whole-pixel areas survive a round trip; the written text of what was read is the text.
    const QString text = QStringLiteral("5S0I0L0T1279R959B1I10L20T110R220B2I0L0T0R0B3I6L7T51R61B4I0L0T0R0B");
    QStringList entries;
    QVERIFY(fromCodeAreaString(text, entries));
    QCOMPARE(entries.size(), 3);
    // Renumbered by position: the areas move up, the count keeps the reader's slots.
    QCOMPARE(toCodeAreaString(entries, 5),
             QStringLiteral("5S0I0L0T1279R959B1I10L20T110R220B2I6L7T51R61B3I0L0T0R0B4I0L0T0R0B"));
}

VX_TEST_GUILESS_MAIN(TstCodeAreaStrings)
#include "tst_codeareastrings.moc"
