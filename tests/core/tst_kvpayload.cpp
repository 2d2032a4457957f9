/*
 * Pins down the byte format of named fields and the little-endian integer helpers. A field is one
 * byte of key length, the key in UTF-8, four bytes of value length with the lowest first, then the
 * value. Fields are appended one after another to a buffer, and parseNamedFields() turns such a
 * buffer back into a map. The cases compare exact bytes, so a change of layout shows up here
 * first.
 */
#include "../common/coretest.h"

#include "vxuihelper.h"

using Fields = QMap<QString, QByteArray>;

class TestKvPayload : public QObject
{
    Q_OBJECT
private slots:
    void writeLayout()
    {
        QByteArray buffer;
        QVERIFY(VXUIHelper::appendLengthPrefixedUtf8(buffer, "solId", "3"));
        // 1 + 5 + 4 + 1 bytes make 11. The size is given because the data holds zero bytes, and
        // "3" is a literal of its own because it would otherwise be read as part of the hex escape
        // before it.
        QCOMPARE(buffer, QByteArray("\x05solId\x01\x00\x00\x00" "3", 11));
    }

    // The limit is what one length byte can hold, counted in encoded bytes and not in characters:
    // 100 two-byte characters take 200 and pass, 128 take 256 and fail.
    void keyLimits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("255 bytes") << QString(255, 'k') << true;
        QTest::newRow("256 bytes") << QString(256, 'k') << false;
        QTest::newRow("100 two-byte chars") << QString(100, QChar(0xe9)) << true;
        QTest::newRow("128 two-byte chars") << QString(128, QChar(0xe9)) << false;
        QTest::newRow("empty") << QString() << false;
    }
    void keyLimits()
    {
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        QByteArray buffer("prefix");
        QCOMPARE(VXUIHelper::appendLengthPrefixedField(buffer, key, "v"), accepted);
        // A refused key must leave no half-written field, or whatever is appended next would be
        // misread.
        if (!accepted)
            QCOMPARE(buffer, QByteArray("prefix"));
    }

    void roundTripWithEmptyValue()
    {
        QByteArray buffer;
        VXUIHelper::appendLengthPrefixedUtf8(buffer, "solId", "7");
        VXUIHelper::appendLengthPrefixedField(buffer, "empty", QByteArray());
        // 70000 does not fit into 16 bits, so this value needs more than the two low length bytes.
        VXUIHelper::appendLengthPrefixedField(buffer, "imgData", QByteArray(70000, '\x01'));
        VXUIHelper::appendLengthPrefixedUtf8(buffer, QString::fromUtf8("名前"), QString::fromUtf8("值"));
        const Fields fields = VXUIHelper::parseNamedFields(buffer);
        QCOMPARE(fields.size(), 4);
        // value() gives an empty array for an absent key too, so only contains() proves that the
        // empty field survived.
        QVERIFY(fields.contains("empty"));
        QCOMPARE(fields.value("empty"), QByteArray());
        QCOMPARE(fields.value("imgData").size(), 70000);
        QCOMPARE(fields.value(QString::fromUtf8("名前")), QString::fromUtf8("值").toUtf8());
    }

    // Fields before the damage are kept and the damaged one is dropped. In "value one short" the
    // second field announces two bytes and only one follows; in "missing length bytes" one of the
    // four is there.
    void damaged_data()
    {
        QByteArray good;
        VXUIHelper::appendLengthPrefixedUtf8(good, "a", "1");
        QByteArray second;
        VXUIHelper::appendLengthPrefixedUtf8(second, "b", "22");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("zero key length") << QByteArray("\x00" "abc", 4) << QStringList{};
        QTest::newRow("value one short") << good + second.left(second.size() - 1) << QStringList{"a"};
        QTest::newRow("missing length bytes") << good + QByteArray("\x01" "b\x01", 3) << QStringList{"a"};
        // Read as a signed number the length is -1.
        QTest::newRow("negative length")
            << good + QByteArray("\x01" "b\xff\xff\xff\xff" "x", 7) << QStringList{"a"};
        // The length is 2147483647 with no data behind it; added to a 32-bit offset it would
        // overflow, so it has to be compared with the bytes left.
        QTest::newRow("huge length") << good + QByteArray("\x01" "b\xff\xff\xff\x7f", 6)
                                     << QStringList{"a"};
        QTest::newRow("last wins") << good + second + good << QStringList{"a", "b"};
        // The key length says 3, yet the key ends at the zero byte, and the field is still stepped
        // over by its full length.
        QTest::newRow("nul in key") << QByteArray("\x03" "a\0b\x01\0\0\0" "v", 9) << QStringList{"a"};
    }
    void damaged()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, keys);
        QCOMPARE(VXUIHelper::parseNamedFields(payload).keys(), keys);
    }

    // 258 is 0x0102 and so starts with byte 02. The 16-bit form keeps the low half only: 65536
    // becomes two zero bytes and reads back as 0, while the negative rows show that the sign
    // survives.
    void integers_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("le32");
        QTest::addColumn<QByteArray>("le16");
        QTest::addColumn<int>("back16");
        QTest::newRow("258") << 258 << QByteArray("\x02\x01\x00\x00", 4) << QByteArray("\x02\x01") << 258;
        QTest::newRow("-1") << -1 << QByteArray("\xff\xff\xff\xff") << QByteArray("\xff\xff") << -1;
        QTest::newRow("-2") << -2 << QByteArray("\xfe\xff\xff\xff") << QByteArray("\xfe\xff") << -2;
        QTest::newRow("32767") << 32767 << QByteArray("\xff\x7f\x00\x00", 4) << QByteArray("\xff\x7f") << 32767;
        QTest::newRow("65536") << 65536 << QByteArray("\x00\x00\x01\x00", 4) << QByteArray("\x00\x00", 2) << 0;
    }
    void integers()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, le32);
        QFETCH(QByteArray, le16);
        QFETCH(int, back16);
        QCOMPARE(VXUIHelper::int32ToBytesLE(value), le32);
        QCOMPARE(VXUIHelper::bytesToInt32(le32), value);
        QCOMPARE(VXUIHelper::int16ToBytesLE(value), le16);
        QCOMPARE(VXUIHelper::bytesToInt16(le16), back16);
    }

    // Too few bytes give 0, which a caller cannot tell from an encoded zero.
    void shortArrays()
    {
        QCOMPARE(VXUIHelper::bytesToInt32(QByteArray("\x01\x02\x03", 3)), 0);
        QCOMPARE(VXUIHelper::bytesToInt16(QByteArray("\x01")), 0);
        QCOMPARE(VXUIHelper::bytesToInt32(QByteArray()), 0);
    }
};

VX_CORE_TEST_MAIN(TestKvPayload)
#include "tst_kvpayload.moc"
