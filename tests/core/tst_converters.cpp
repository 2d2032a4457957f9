/*
 * Checks the byte and text conversions of VXUIHelper, mostly with tables of input and expected
 * output. The display rows turn bytes into text for a mode number and the parse rows turn text
 * back into bytes, while roundTripEveryByte joins the two directions. The other slots cover hex
 * input, decoding with a choice of charset, escaping of control characters and character names. No
 * state is shared, so the slots don't depend on their order.
 */
#include "../common/coretest.h"

#include "vxuihelper.h"

#include <QTextCodec>

class TestConverters : public QObject
{
    Q_OBJECT
private slots:
    void display_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        // Modes 0 to 3 write a number and one blank for each byte. Binary is padded to eight
        // digits and hex to two, but octal and decimal show the byte as signed: 0xff is -1, and
        // 0x80 is -128, which is -200 in octal.
        QTest::newRow("ff bin") << QByteArray("\xff") << 0 << "11111111 ";
        QTest::newRow("ff oct") << QByteArray("\xff") << 1 << "-1 ";
        QTest::newRow("ff dec") << QByteArray("\xff") << 2 << "-1 ";
        QTest::newRow("ff hex") << QByteArray("\xff") << 3 << "ff ";
        QTest::newRow("05 bin") << QByteArray("\x05") << 0 << "00000101 ";
        QTest::newRow("05 dec") << QByteArray("\x05") << 2 << "5 ";
        QTest::newRow("05 hex") << QByteArray("\x05") << 3 << "05 ";
        QTest::newRow("0x80 oct") << QByteArray("\x80") << 1 << "-200 ";
        QTest::newRow("empty bin") << QByteArray() << 0 << "";
        QTest::newRow("empty hex") << QByteArray() << 3 << "";
        // Modes 4 and 9 decode characters instead, so no blank is added, and the two bytes c3 a9
        // give one letter.
        QTest::newRow("latin1") << QByteArray("\xe9") << 4 << QString::fromUtf8("é");
        QTest::newRow("utf8") << QByteArray("\xc3\xa9") << 9 << QString::fromUtf8("é");
    }
    void display()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QCOMPARE(VXUIHelper::bytesToDisplayText(bytes, mode), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("dec blanks") << "  65   66 " << 2 << QByteArray("AB");
        // Numbers keep their low byte: 255 and -1 both give 0xff, and 256 gives 0x00. The explicit
        // length is needed because a plain literal would end at its NUL.
        QTest::newRow("dec wrap") << "255 -1 256" << 2 << QByteArray("\xff\xff\x00", 3);
        // A word that is no number becomes a zero byte and is not skipped. The literal is split
        // since "\x00A" would be read as the single byte 0x0a.
        QTest::newRow("hex junk") << "zz 41" << 3 << QByteArray("\x00" "A", 2);
        QTest::newRow("oct both") << "377 -1" << 1 << QByteArray("\xff\xff");
        QTest::newRow("bin") << "1000001" << 0 << QByteArray("A");
        // The euro sign has no Latin-1 code and turns into a question mark.
        QTest::newRow("latin1") << QString::fromUtf8("é€") << 4 << QByteArray("\xe9?");
        QTest::newRow("utf8") << QString::fromUtf8("é") << 7 << QByteArray("\xc3\xa9");
        // Only blanks part the numbers, so this is one unreadable word and gives one zero byte.
        QTest::newRow("tab is no separator") << "41\t42" << 3 << QByteArray("\x00", 1);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QCOMPARE(VXUIHelper::textToBytesByMode(text, mode), bytes);
    }

    // Bytes from 0x80 up are the hard part: their signed octal and decimal forms must parse back
    // to the same byte.
    void roundTripEveryByte()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all += char(i);
        for (int mode : {0, 1, 2, 3, 4}) {
            const QByteArray back =
                VXUIHelper::textToBytesByMode(VXUIHelper::bytesToDisplayText(all, mode), mode);
            QVERIFY2(back == all, qPrintable(QString::number(mode)));
        }
    }

    void hexHelpers()
    {
        // An odd count of digits is filled up in front, so ABC is read as 0a bc.
        QCOMPARE(VXUIHelper::hexToText("ABC"), QString::fromUtf8(QByteArray("\x0a\xbc")));
        QCOMPARE(VXUIHelper::hexToText("e4b8ad"), QString::fromUtf8("中"));
        QCOMPARE(VXUIHelper::hexTextToBytes("41 00 42"), QByteArray("A B"));
        // 0x100 is stored as its low byte 00, while "0" and the unreadable "zz" both come out as
        // blanks.
        QCOMPARE(VXUIHelper::hexTextToBytes("100 0 zz"), QByteArray("\x00  ", 3));
        // Dropping x, the dash and both z leaves 01f, which is put in upper case and grouped in
        // pairs from the left.
        QCOMPARE(VXUIHelper::removeNonHexChars("0x1f-Zz"), QStringLiteral("01 F"));
        QCOMPARE(VXUIHelper::removeNonHexChars("0a1b2"), QStringLiteral("0A 1B 2"));
        QCOMPARE(VXUIHelper::removeNonHexChars(""), QString());
    }

    void decoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("text");
        QTest::newRow("escaped controls") << QByteArray("H\r\n ") << true << "H<CR><LF>< >";
        QTest::newRow("nul as blank") << QByteArray("A\0B", 3) << false << "A B";
        QTest::newRow("del") << QByteArray("\x7f") << true << "<DEL>";
        // These four bytes are not valid UTF-8 but form two GBK characters.
        QTest::newRow("gbk") << QByteArray("\xc4\xe3\xba\xc3") << false << QString::fromUtf8("你好");
        QTest::newRow("utf8") << QByteArray("\xe4\xbd\xa0") << true << QString::fromUtf8("你");
        QByteArray ascii;
        for (int c = 0; c < 0x80; ++c)
            ascii += char(c);
        // Without escaping only NUL changes, to a blank; the other 127 bytes stay as they are.
        QTest::newRow("every ascii byte") << ascii << false << QString(" ") + QString::fromUtf8(ascii.mid(1));
        // Bytes that fit neither UTF-8 nor GBK are shown one by one as Latin-1.
        QTest::newRow("latin1 fallback") << QByteArray("\xff\xff") << false << QString::fromUtf8("ÿÿ");
    }
    void decoded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, escape);
        QFETCH(QString, text);
        QCOMPARE(VXUIHelper::bytesToDecodedText(bytes, escape), text);
    }

    void escaped()
    {
        // With true, CR and LF stay real line breaks while the tab is still named; with false they
        // are named too.
        QCOMPARE(VXUIHelper::bytesToEscapedText("A\r\n\t", true), QStringLiteral("A\r\n<HT>"));
        QCOMPARE(VXUIHelper::bytesToEscapedText("A\r\n ", false), QStringLiteral("A<CR><LF>< >"));
        QCOMPARE(VXUIHelper::bytesToEscapedText("\xc3\xa9", false), QString::fromUtf8("Ã©"));
        QCOMPARE(VXUIHelper::bytesToEscapedText(QByteArray(), true), QString());
    }

    void names()
    {
        QCOMPARE(VXUIHelper::controlCharNames().size(), 34);
        QCOMPARE(VXUIHelper::charDisplayName(0), QStringLiteral("NUL"));
        QCOMPARE(VXUIHelper::charDisplayName(32), QStringLiteral(" "));
        QCOMPARE(VXUIHelper::charDisplayName(0x7f), QStringLiteral("DEL"));
        QCOMPARE(VXUIHelper::charDisplayName(0x85), QStringLiteral(" "));
        QCOMPARE(VXUIHelper::charDisplayName(0x30), QStringLiteral("0"));
        QCOMPARE(VXUIHelper::charDisplayName(233), QString::fromUtf8("é"));
    }

    void digits()
    {
        QVERIFY(!VXUIHelper::isDigitsOnly(""));
        QVERIFY(VXUIHelper::isDigitsOnly("0123"));
        QVERIFY(!VXUIHelper::isDigitsOnly("12a"));
        // Arabic-Indic digits are digits to Unicode, but only 0 to 9 may pass here.
        QVERIFY(!VXUIHelper::isDigitsOnly(QString::fromUtf8("١٢٣")));
    }
};

VX_CORE_TEST_MAIN(TestConverters)
#include "tst_converters.moc"
