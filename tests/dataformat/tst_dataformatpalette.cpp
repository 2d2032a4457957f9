// The compiled-in opcode palette: classes and opcodes in table order, each opcode's inputs
// against a table of our own, every text key it names translated in the English table; a
// missing or broken palette leaves an empty (or partial) palette, never a crash.
#include "dataformattest.h"
#include "dataformatcmdconfig.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The tests check the palette from two sides: through the lookups of DataFormatCmdConfig, where
// class names lead to opcodes and opcodes to names and inputs, and through the raw text of the
// palette file, whose keys are searched for in the English table. Expected values are written out
// here and not taken from the palette, so a changed opcode, input or order fails. The last test
// feeds in files of its own to show how much of a damaged palette survives.
class TstDataFormatPalette : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { dftest::registerControls(); }
    void classesAndOpcodes();
    void parameters_data();
    void parameters();
    void everyKeyHasEnglishText();
    void unreadablePalettes();
};

void TstDataFormatPalette::classesAndOpcodes()
{
    DataFormatCmdConfig palette;
    const QStringList classes{"Send", "Insertion", "Deprecation", "Loop", "Substitution", "Prohibition",
                              "ForwardSearch", "BackwardSearch", "MovingThePointer", "Comparing", "Latency"};
    // Class names come back translated, so the expected list is passed through the same
    // translation and holds in whatever language is active.
    QStringList expected;
    for (const QString &c : classes)
        expected << VXI18nUtil::translate("#IDS_DataFmtCls_" + c);
    QCOMPARE(palette.classificationNames(), expected);
    QStringList opcodes;
    for (const QString &name : palette.classificationNames()) {
        for (const auto &f : palette.cmdsOfClassification(name)) {
            opcodes << f.first;
            // The name listed with an opcode and the one found by direct lookup must agree. A name
            // still starting with IDS_ would be a key without a translation.
            QCOMPARE(f.second, palette.cmdName(f.first));
            QVERIFY(!f.second.startsWith("IDS_"));
        }
    }
    // The opcodes of all 11 classes in one run, 29 in total. The order matters because it is the
    // order the lookups hand them out in.
    QCOMPARE(opcodes, QString("F1 B9 F2 F3 E9 F4 B3 B4 B5 B8 EE E4 BA FB F8 E6 EC ED B0 F9 E7 B1 F5 F6 F7 EA FE B2 EF").split(' '));
    QVERIFY(palette.cmdsOfClassification("no such class").isEmpty());
    QVERIFY(palette.cmdName("ZZ").isEmpty());
    QVERIFY(palette.cmdName("f1").isEmpty()); // opcodes match exactly
    QVERIFY(palette.cmdParams("ZZ").isEmpty());
}

void TstDataFormatPalette::parameters_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("params"); // type:length:max, space-separated
    // An empty last part means the input has no maximum: CHAR:1: is one character, while NUM:2:99
    // is two digits up to 99. An empty string stands for an opcode without inputs.
    const char *rows[][2] = {
        {"F1", "CHAR:1:"}, {"B9", "CHAR:9999:"}, {"F2", "NUM:2:99 CHAR:1:"}, {"F3", "CHAR:1: CHAR:1:"},
        {"E9", "NUM:2:99"}, {"F4", "CHAR:1: NUM:2:99"}, {"B3", ""}, {"B4", ""}, {"B5", "KEY:99:"}, {"B8", ""},
        {"EE", "NUM:2:99"}, {"E4", "CHAR:15: CHAR:15:"}, {"BA", "NUM:2:99 CHAR:99: CHAR:99:"}, {"FB", "CHAR:15:"},
        {"F8", "CHAR:1:"}, {"E6", "CHAR:1:"}, {"EC", ""}, {"ED", ""}, {"B0", "CHAR:9999:"}, {"F9", "CHAR:1:"},
        {"E7", "CHAR:1:"}, {"B1", "CHAR:9999:"}, {"F5", "NUM:2:99"}, {"F6", "NUM:2:99"}, {"F7", ""}, {"EA", ""},
        {"FE", "CHAR:1:"}, {"B2", "CHAR:9999:"}, {"EF", "NUM:4:4995"},
    };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << r[0] << r[1];
}

void TstDataFormatPalette::parameters()
{
    QFETCH(QString, cmd);
    QFETCH(QString, params);
    // Static, so the palette is loaded once and shared by all the data rows; the test only reads
    // from it.
    static DataFormatCmdConfig palette;
    QStringList got;
    for (const DataFormatCmdParam &p : palette.cmdParams(cmd)) {
        got << p.type + ':' + p.length + ':' + p.max;
        QVERIFY2(!p.note.isEmpty() && !p.note.startsWith("IDS_"), qPrintable(p.note));
    }
    QCOMPARE(got.join(' '), params);
    QVERIFY(!palette.cmdDescription(cmd).startsWith("IDS_"));
}

void TstDataFormatPalette::everyKeyHasEnglishText()
{
    QFile palette(DataFormatCmdConfig::paletteFile());
    QVERIFY(palette.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(palette.readAll());
    QFile en(VX_SOURCE_DIR "/data/models/resources/i18n/en.xml");
    QVERIFY(en.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(en.readAll());
    int keys = 0;
    // The capture leaves out the #, since the table's ids are written without it. Searching the
    // raw text finds keys in any element, even one the lookups never return.
    QRegularExpressionMatchIterator it = QRegularExpression("#(IDS_[A-Za-z0-9_]+)").globalMatch(text);
    while (it.hasNext()) {
        const QString key = it.next().captured(1);
        ++keys;
        QVERIFY2(table.contains(QString("<property id=\"%1\">").arg(key)), qPrintable(key));
    }
    // That is 11 + 58 + 28 = 97 keys; repeated keys count each time. The 28 matches the inputs
    // listed in parameters_data(), so a new opcode or input changes both places.
    QCOMPARE(keys, 11 + 29 * 2 + 28); // classes, names and descriptions, one note per input
}

void TstDataFormatPalette::unreadablePalettes()
{
    QTemporaryDir dir;
    DataFormatCmdConfig missing(dir.filePath("none.xml"), nullptr);
    QVERIFY(missing.classificationNames().isEmpty());
    QVERIFY(missing.cmdName("F1").isEmpty());

    // Broken inside the second class: the first class stays, nothing of the second.
    QFile broken(dir.filePath("broken.xml"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<dataformat><classification><classification_name>A</classification_name>"
                 "<function><cmd>F1</cmd><name>one</name><lineedit><type>CHAR</type><length>1</length></lineedit></function>"
                 "</classification><classification><classification_name>B</classification_name>"
                 "<function><cmd>B3</cmd><name>three</name></functio");
    // Closing writes the buffered text to disk; before that the palette could read an incomplete
    // or empty file.
    broken.close();
    DataFormatCmdConfig partial(broken.fileName(), nullptr);
    QCOMPARE(partial.classificationNames(), QStringList{"A"});
    QCOMPARE(partial.cmdName("F1"), QString("one"));
    QCOMPARE(partial.cmdParams("F1").size(), 1);
    // B3 was complete except for its end tag, yet it is not found: a class counts only once it has
    // been read to its end.
    QVERIFY(partial.cmdName("B3").isEmpty());
}

DF_TEST_MAIN(TstDataFormatPalette)
#include "tst_dataformatpalette.moc"
