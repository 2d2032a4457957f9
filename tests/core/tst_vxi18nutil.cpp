/*
 * Checks how interface texts are looked up and how the XML tables holding them are read.
 * initTestCase() stacks three sources on the shared VXI18nUtil instance: the shipped English
 * table, texts merged over it, and a device's own table; the lookup slots then show which source
 * answers. The table slots feed the same bytes to a fast scan and to the XML reader and require
 * equal results, with read() expected to behave like the XML reader whether or not the scan
 * accepts the input. damagedTables() has to stay last, because it replaces the device texts that
 * translate() relies on.
 */
#include "../common/coretest.h"

#include "vxconfig.h"
#include "vxi18ntable.h"
#include "vxi18nutil.h"

class TestVXI18nUtil : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        coretest::initConfigKeepingTestHandler();
        VXI18nUtil *i18n = VXI18nUtil::instance();
        QVERIFY(i18n->loadLanguage("en"));
        // IDS_Both is given here and again in the device table, so the text returned tells which
        // source answered: "studio" from here, "device" from the device. IDS_Var packs several
        // variants into one text.
        i18n->mergeTexts({{"IDS_Both", "studio"},
                          {"IDS_Var", "a:first|b:second|plain"},
                          {"ids_lower", "lower text"}});
        const QString device = coretest::root().path() + "/device";
        coretest::writeFile(device + "/i18n/en.xml",
                            "<language><group><property id=\"IDS_Both\">device</property></group>"
                            "<property id=\"\">skipped</property></language>");
        QVERIFY(i18n->loadDeviceTexts("QX-1", device));
    }

    void translate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // A key without a hash is literal text, not an id: it comes back as given, with any
        // variant joined by an underscore, and counts as found.
        QTest::newRow("no hash") << "Cancel" << "" << "Cancel" << true;
        QTest::newRow("no hash, variant") << "Cancel" << "x" << "Cancel_x" << true;
        QTest::newRow("shipped") << "#IDS_OK" << "" << "OK" << true;
        // For an unknown id the id itself, without its hash, becomes the text, and only the found
        // flag tells the difference.
        QTest::newRow("unknown") << "#IDS_Nope" << "" << "IDS_Nope" << false;
        QTest::newRow("unknown, variant") << "#IDS_Nope" << "v" << "IDS_Nope_v" << false;
        QTest::newRow("device wins") << "#IDS_Both" << "" << "device" << true;
        // The text is split at "|" and the part starting with "b:" is taken:
        // "a:first|b:second|plain" gives "second".
        QTest::newRow("variant b") << "#IDS_Var" << "b" << "second" << true;
        // A part without a colon serves as both name and text.
        QTest::newRow("variant without colon") << "#IDS_Var" << "plain" << "plain" << true;
        // No part is named c, so the result is built as for an unknown id, although IDS_Var itself
        // exists.
        QTest::newRow("variant missing") << "#IDS_Var" << "c" << "IDS_Var_c" << false;
        // Without a variant the stored text is returned unsplit, separators included.
        QTest::newRow("whole text") << "#IDS_Var" << "" << "a:first|b:second|plain" << true;
    }
    void translate()
    {
        QFETCH(QString, key);
        QFETCH(QString, variant);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Starts as the opposite of the expected value, so a call that never writes the flag fails
        // the row.
        bool wasFound = !found;
        QCOMPARE(VXI18nUtil::translate(key, variant, &wasFound), text);
        QCOMPARE(wasFound, found);
    }

    void textById()
    {
        // Unlike translate(), textById() does not see the device table: the same id gives "studio"
        // here and "device" there.
        QCOMPARE(VXI18nUtil::textById("IDS_Both"), QStringLiteral("studio"));
        // The id was merged in lower case and is asked for in upper case, so case does not matter
        // to this lookup.
        QCOMPARE(VXI18nUtil::textById("IDS_LOWER"), QStringLiteral("lower text"));
        // An absent id comes back in lower case, whereas translate() keeps the case it was given.
        QCOMPARE(VXI18nUtil::textById("IDS_Absent"), QStringLiteral("ids_absent"));
    }

    // The shipped tables take the scan, and it reads them as the XML reader does.
    void shippedTablesScanned()
    {
        for (const QString language : {"en", "zh_cn"}) {
            QFile file(QStringLiteral("%1/i18n/%2.xml").arg(VXConfig::resourcesDir(), language));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QByteArray bytes = file.readAll();
            QHash<QString, QString> scanned, parsed;
            QString error;
            QVERIFY2(VXI18nTable::readPlain(bytes, &scanned), qPrintable(language));
            QVERIFY(VXI18nTable::readWithXmlReader(bytes, &parsed, &error));
            // Two tables that are both nearly empty would also compare equal, so a minimum size
            // shows that the entries were really read.
            QVERIFY(scanned.size() > 1000);
            QCOMPARE(scanned, parsed);
        }
    }

    // Whatever a table holds, read() gives what the XML reader gives; "plain" says whether the
    // scan took it or handed it over.
    void tableReadAsTheXmlReaderReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("plain");
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        // Blanks around "=" and before ">", single quotes, and comments before, inside and after
        // the root are all within what the scan accepts.
        QTest::newRow("entries, comments") << decl + "<!-- a -->\n<language>\n  <!-- b - c -->\n"
                "  <property id=\"A\">one</property>\n  <property id = 'B' >two words</property >\n"
                "</language >\n<!-- end -->\n" << true;
        // Covers the five predefined entities and both numeric forms. &#x1F600; lies above U+FFFF
        // and needs two QChars, and a bare ">" is legal in text.
        QTest::newRow("references") << QByteArray("<language><property id=\"R\">a &amp; b &lt;c&gt; "
                "&quot;d&quot; &apos;e&apos; &#65;&#x4e2d;&#x1F600; x > y</property></language>") << true;
        // The row does not say which of the repeated entries wins or what becomes of the unnamed
        // one, only that both readers agree on it.
        QTest::newRow("empty, repeated and unnamed") << QByteArray("<?xml version=\"1.0\"?><language>"
                "<property id=\"E\"></property><property id=\"D\">first</property>"
                "<property id=\"D\">second</property><property id=\"\">lost</property></language>") << true;
        QTest::newRow("Chinese text") << QByteArray("<language><property id=\"Z\">\xe7\xa1\xae\xe5\xae\x9a"
                "</property></language>") << true;
        QTest::newRow("text across lines") << QByteArray("<language><property id=\"L\">a\n\tb</property></language>") << true;
        QTest::newRow("CDATA") << QByteArray("<language><property id=\"C\"><![CDATA[<b>]]></property></language>") << false;
        QTest::newRow("nested element") << QByteArray("<language><group><property id=\"N\">in <b>bold</b></property>"
                "</group></language>") << false;
        // An XML reader turns a carriage return plus line feed into a single line feed. Copying
        // the bytes would keep both, so such input is handed over.
        QTest::newRow("carriage returns") << QByteArray("<language>\r\n<property id=\"W\">a\r\nb</property></language>") << false;
        // XML normalises a tab inside an attribute to a blank, so the id is not the bytes between
        // the quotes.
        QTest::newRow("attribute with a tab") << QByteArray("<language><property id=\"a\tb\">t</property></language>") << false;
        QTest::newRow("second attribute") << QByteArray("<language><property id=\"X\" note=\"n\">t</property></language>") << false;
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf<language><property id=\"B\">t</property></language>") << false;
        // The two high bytes are Latin-1 and not valid UTF-8; they only make sense to a reader
        // that follows the declared encoding.
        QTest::newRow("Latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><language>"
                "<property id=\"G\">gr\xfc\xdf</property></language>") << false;
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE language><language><property id=\"T\">t</property></language>") << false;
        QTest::newRow("other root") << QByteArray("<strings><property id=\"O\">t</property></strings>") << false;
        // XML predefines only five named entities, and nbsp is not among them.
        QTest::newRow("unknown entity") << QByteArray("<language><property id=\"U\">&nbsp;</property></language>") << false;
        QTest::newRow("reference to NUL") << QByteArray("<language><property id=\"U\">&#0;</property></language>") << false;
        QTest::newRow("bare ampersand") << QByteArray("<language><property id=\"U\">a & b</property></language>") << false;
        // "]]>" may not appear in plain text under the XML rules, even with no CDATA section open.
        QTest::newRow("end of CDATA in text") << QByteArray("<language><property id=\"U\">a ]]> b</property></language>") << false;
        QTest::newRow("double hyphen in comment") << QByteArray("<language><!-- a -- b --></language>") << false;
        QTest::newRow("unclosed entry") << QByteArray("<language><property id=\"U\">text</language>") << false;
        QTest::newRow("wrong end tag") << QByteArray("<language><property id=\"U\">t</propertyx></language>") << false;
        QTest::newRow("content after root") << QByteArray("<language></language><language></language>") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("<language><property id=\"U\">\xc3\x28</property></language>") << false;
        QTest::newRow("truncated") << QByteArray("<language><property id=") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void tableReadAsTheXmlReaderReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, plain);
        // Each map starts with an old entry, which shows whether a reader replaces, extends or
        // leaves what the caller had.
        QHash<QString, QString> scanned{{"old", "kept when nothing is read"}}, read = scanned, parsed = scanned;
        QCOMPARE(VXI18nTable::readPlain(bytes, &scanned), plain);
        // A scan that gives up must not have touched the map, or entries read halfway would mix
        // with what the XML reader delivers afterwards.
        if (!plain)
            QCOMPARE(scanned.value("old"), QStringLiteral("kept when nothing is read"));
        QString readError, parseError;
        const bool readOk = VXI18nTable::read(bytes, &read, &readError);
        QCOMPARE(readOk, VXI18nTable::readWithXmlReader(bytes, &parsed, &parseError));
        QCOMPARE(read, parsed);
        // The error text is compared too, so a caller cannot tell from a failure which way the
        // table was read.
        QCOMPARE(readError, parseError);
        if (plain)
            QCOMPARE(scanned, parsed);
    }

    void damagedTables()
    {
        VXI18nUtil *i18n = VXI18nUtil::instance();
        const QString device = coretest::root().path() + "/broken";
        coretest::writeFile(device + "/i18n/en.xml", "<language><property id=");
        // Has to be announced before the call that warns; the test also fails if the message never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("malformed language table"));
        // The damaged table is reported but does not fail the call, unlike the missing folder
        // below.
        QVERIFY(i18n->loadDeviceTexts("QX-2", device));
        // With no usable device text, IDS_Both falls back to the merged one; the entry of the
        // device loaded before no longer answers.
        QCOMPARE(VXI18nUtil::translate("#IDS_Both"), QStringLiteral("studio"));
        QVERIFY(!i18n->loadDeviceTexts("QX-3", coretest::root().path() + "/missing"));
        QVERIFY(!i18n->loadLanguage("xx"));
        // A language that cannot be loaded leaves the texts of the current one in place.
        QCOMPARE(VXI18nUtil::translate("#IDS_OK"), QStringLiteral("OK"));
    }
};

VX_CORE_TEST_MAIN(TestVXI18nUtil)
#include "tst_vxi18nutil.moc"
