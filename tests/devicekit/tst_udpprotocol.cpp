// The discovery datagram: acceptance, pairs, base-station keys, ids, results, requests.
#include <QtTest>

#include "vxtestregistry.h"

#include "vxudpprotocol.h"

using namespace VXUdpProtocol;

namespace {

// A datagram written out byte by byte, independent of the kit's framing.
QByteArray datagram(quint8 code, const QByteArray &body, int lengthDelta = 0,
                    const QByteArray &magic = "VXSCAN")
{
    // A nonzero lengthDelta makes the header announce a length the body does not have. With 1, the
    // 53 bytes of kDevice are announced as 54.
    const quint32 n = quint32(body.size() + lengthDelta);
    QByteArray d = magic;
    // The header is twelve bytes: six of magic, this byte, the code and four of length.
    d += char(0x10);
    d += char(code);
    // High byte first. Each cast keeps the low eight bits of the shifted value, so a body of 47
    // bytes gives 00 00 00 2F.
    d += char(n >> 24);
    d += char(n >> 16);
    d += char(n >> 8);
    d += char(n);
    return d + body;
}

// Ends on a semicolon so that results() and localCodePage() can append more pairs. It holds both a
// MAC address and a serial number, and the id expected from it is the MAC.
const QByteArray kDevice = "Serial Number=S1;MAC Address=M1;Ip Address=127.0.0.5;";

} // namespace

// Qt Test runs the private slots as tests. A slot with a partner named ..._data runs once for each
// row that partner adds, and QFETCH reads the row's columns by name.
class TestUdpProtocol : public QObject
{
    Q_OBJECT
private slots:
    void accept_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("pairs"); // "key=value" of the map, sorted
        // One byte short of the header. The size is passed explicitly because the literal contains
        // NUL bytes, where a plain conversion would stop.
        QTest::newRow("11 bytes") << QByteArray("VXSCAN\x10\x31\0\0\0", 11) << false << "" << QStringList();
        QTest::newRow("other magic") << datagram(0x31, kDevice, 0, "VXSCAM") << false << "" << QStringList();
        QTest::newRow("small magic") << datagram(0x31, kDevice, 0, "vxscan") << true << "M1"
                                     << QStringList { "Ip Address=127.0.0.5", "MAC Address=M1",
                                                      "Serial Number=S1" };
        // The 19 bytes hold a pair that would give the id S1, so the refusal comes from the length
        // alone.
        QTest::newRow("body length 19") << datagram(0x31, "Serial Number=S1;ab") << false << ""
                                        << QStringList();
        // Announces one byte more than follows, as in a datagram that was cut short.
        QTest::newRow("length past the end") << datagram(0x31, kDevice, 1) << false << ""
                                             << QStringList();
        // The announced length ends the body: the six extra bytes form a proper pair, yet "junk"
        // must not appear in the map.
        QTest::newRow("bytes after the body ignored")
            << datagram(0x31, kDevice, 0) + "junk=1" << true << "M1"
            << QStringList { "Ip Address=127.0.0.5", "MAC Address=M1", "Serial Number=S1" };
        // A part is kept when it has exactly one equals sign. So "b=" stays with an empty value,
        // while the empty part, "c=x=y" and "d" are left out. With no MAC address, the serial
        // number becomes the id.
        QTest::newRow("parts a=1, empty, b=, c=x=y, d")
            << datagram(0x31, "a=1;;b=;c=x=y;d;Serial Number=S9;pad=xxxx") << true << "S9"
            << QStringList { "Serial Number=S9", "a=1", "b=", "pad=xxxx" };
        QTest::newRow("later key wins") << datagram(0x31, "Serial Number=1;Serial Number=2;x=yyyy")
                                        << true << "2"
                                        << QStringList { "Serial Number=2", "x=yyyy" };
        // The value is stored a second time under PRNQRY, and the original key stays.
        QTest::newRow("Product Code copied") << datagram(0x31, "Product Code=77;MAC Address=M7;")
                                             << true << "M7"
                                             << QStringList { "MAC Address=M7", "PRNQRY=77",
                                                              "Product Code=77" };
        // The pairs are well formed, but neither a MAC address nor a serial number is there to
        // make an id from.
        QTest::newRow("no id: dropped") << datagram(0x31, "Product Name=P;Ip Address=1.2.3.4;")
                                        << false << "" << QStringList();
        QTest::newRow("no pairs: dropped") << datagram(0x31, "no pairs in this body at all")
                                           << false << "" << QStringList();
    }
    void accept()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, accepted);
        QFETCH(QString, id);
        QFETCH(QStringList, pairs);
        Answer a;
        QCOMPARE(acceptAnswer(data, a), accepted);
        if (!accepted)
            return;
        QCOMPARE(a.deviceId, id);
        QStringList got;
        // The lists are compared in order, so a row must name its pairs as the map iterates them:
        // by key, capitals before small letters, "Serial Number" before "a".
        for (auto it = a.map.cbegin(); it != a.map.cend(); ++it)
            got << it.key() + '=' + it.value();
        QCOMPARE(got, pairs);
    }

    void baseStation_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sub");
        // The base's MAC address is the id, and sub_DEVICEID joins that id and the gun's serial
        // number with an underscore: M1 and G1 give M1_G1.
        QTest::newRow("with MAC") << QByteArray("Base Som=1;Base Serial Number=S1;Base MAC Address=M1;"
                                                "Gun Serial Number=G1;")
                                  << "M1" << "M1_G1";
        // Without a base MAC address the base's serial number takes its place, in the id and in
        // sub_DEVICEID alike.
        QTest::newRow("without MAC") << QByteArray("Base Som=1;Base Serial Number=S1;Gun Serial Number=G1;")
                                     << "S1" << "S1_G1";
    }
    void baseStation()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, id);
        QFETCH(QString, sub);
        Answer a;
        QVERIFY(acceptAnswer(datagram(0x32, body), a));
        QCOMPARE(a.deviceId, id);
        QCOMPARE(a.map.value("sub_DEVICEID"), sub);
        // value() also returns an empty string for a missing key, so the presence of the keys has
        // to be checked separately.
        QVERIFY(a.map.contains("Log Port") && a.map.contains("Base Log Port"));
        QVERIFY(a.map.value("Log Port").isEmpty());
        // With "Base Som" 1 the plain key shows the base's serial number, not the gun's G1.
        // handheldIdentity() expects the opposite.
        QCOMPARE(a.map.value("Serial Number"), QStringLiteral("S1"));
    }

    // Without "Base Som" 1 the map shows the handheld, the id stays the base's.
    void handheldIdentity()
    {
        Answer a;
        QVERIFY(acceptAnswer(datagram(0x32, "Base MAC Address=M1;Base Ip Address=127.0.0.9;"
                                            "Gun Product Name=HH;Gun Serial Number=G1;"
                                            "Gun AIBD Version=3;Base Product Name=BS;"),
                             a));
        QCOMPARE(a.deviceId, QStringLiteral("M1"));
        QCOMPARE(a.map.value("Product Name"), QStringLiteral("HH"));
        QCOMPARE(a.map.value("Serial Number"), QStringLiteral("G1"));
        // The address still comes from the base's key, although name, serial number and version
        // come from the gun's.
        QCOMPARE(a.map.value("Ip Address"), QStringLiteral("127.0.0.9"));
        QCOMPARE(a.map.value("AIBD Version"), QStringLiteral("3"));
        // The datagram brings no such date, and the key is then absent, unlike the log port keys
        // in baseStation(), which are present but empty.
        QVERIFY(!a.map.contains("Manufacturing Date"));
        QVERIFY(!a.map.contains("sub_DEVICEID"));
    }

    void results_data()
    {
        QTest::addColumn<quint8>("code");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("has");
        QTest::addColumn<int>("result");
        // Both keys are sent with different numbers to show which one wins: "Setting Result" gives
        // 3, and the 9 of Ret is not used.
        QTest::newRow("0x11 Setting Result") << quint8(0x11) << QByteArray("Setting Result=3;Ret=9;") << true << 3;
        QTest::newRow("0x11 Ret") << quint8(0x11) << QByteArray("Ret=0;") << true << 0;
        // For 0x11 a missing result means there is none to report. For 0x41, further down, the
        // same body reports -1.
        QTest::newRow("0x11 neither") << quint8(0x11) << QByteArray("x=1;") << false << 0;
        QTest::newRow("0x61 Ret") << quint8(0x61) << QByteArray("Ret=2;") << true << 2;
        QTest::newRow("0x41 Ret") << quint8(0x41) << QByteArray("Ret=1;") << true << 1;
        QTest::newRow("0x41 without Ret") << quint8(0x41) << QByteArray("x=1;") << true << -1;
        // Text that is no number becomes -1, so it cannot be taken for the 0 of a real "Ret=0".
        QTest::newRow("0x11 not a number") << quint8(0x11) << QByteArray("Ret=ok;") << true << -1;
        // Code 0x31 yields no result even when the body carries a Ret.
        QTest::newRow("scan answer") << quint8(0x31) << QByteArray("Ret=1;") << false << 0;
    }
    void results()
    {
        QFETCH(quint8, code);
        QFETCH(QByteArray, extra);
        QFETCH(bool, has);
        QFETCH(int, result);
        Answer a;
        QVERIFY(acceptAnswer(datagram(code, kDevice + extra), a));
        // No row expects this number, so a call that returns true without setting r fails the
        // comparison.
        int r = 12345;
        QCOMPARE(requestResult(a, r), has);
        if (has)
            QCOMPARE(r, result);
    }

    void scanRequest()
    {
        // A fixed time keeps the expected bytes constant. Month, day, hour, minute and second are
        // single digits, to show that each is padded with a zero.
        const QByteArray d = buildScanRequest(36513, QDateTime(QDate(2025, 2, 3), QTime(9, 5, 7)));
        const QByteArray body = "Answer Port=36513;SyncTime=2025-02-03 09:05:07;";
        // 18 bytes for the port pair and 29 for the time pair make 47, the 2F in the header below.
        QCOMPARE(body.size(), 47);
        QCOMPARE(d, QByteArray("VXSCAN\x10\x30\x00\x00\x00\x2F", 12) + body);
    }

    void requestSize()
    {
        // Twelve header bytes and 2036 of body make 2048, the largest request. One byte more gives
        // an empty array instead of a shortened request.
        QCOMPARE(sendCommand(BlinkRequest, QByteArray(2036, 'a')).size(), 2048);
        QVERIFY(sendCommand(BlinkRequest, QByteArray(2037, 'a')).isEmpty());
        // An empty body is still a valid request of twelve bytes, so an empty return value is
        // distinct from a request without a body.
        QCOMPARE(sendCommand(AliasRequest, {}), QByteArray("VXSCAN\x10\x60\0\0\0\0", 12));
    }

    void injection_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "Line 3 reader" << true;
        QTest::newRow("local text") << QString::fromUtf8("\xe4\xb8\x80\xe5\x8f\xb7") << true;
        // Requests are made of "key=value;" parts, so this value would end its own pair and add a
        // second one, "Use DHCP=1".
        QTest::newRow("semicolon") << "a;Use DHCP=1" << false;
        QTest::newRow("equals") << "a=b" << false;
        QTest::newRow("newline") << "a\nb" << false;
        // Built from a QChar, as a "\0" literal would convert to an empty string and test
        // something else.
        QTest::newRow("nul") << QString(QChar(0)) << false;
    }
    void injection()
    {
        QFETCH(QString, value);
        QFETCH(bool, safe);
        QCOMPARE(isSafeValue(value), safe);
    }

    void groupText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // A valid text has a serial number and a MAC address beside the group keys, and closes its
        // last pair with a semicolon. The next two rows each take one of the two away.
        QTest::newRow("group") << "Gr ID=1;Gr En=1;Gr Role=0;Serial Number=S1;MAC Address=M1;" << true;
        QTest::newRow("no serial") << "Gr ID=1;MAC Address=M1;" << false;
        QTest::newRow("no MAC") << "Gr ID=1;Serial Number=S1;" << false;
        QTest::newRow("no end") << "Gr ID=1" << false;
        QTest::newRow("answer port") << "Gr ID=1;Answer Port=9;" << false;
        QTest::newRow("duplicate") << "Gr ID=1;Gr ID=2;" << false;
        QTest::newRow("foreign key") << "Gr ID=1;Device IP Address=1.2.3.4;" << false;
        QTest::newRow("no value split") << "Gr ID=1=2;" << false;
        QTest::newRow("control byte") << "Gr Name=a\x01;" << false;
        QTest::newRow("empty") << "" << false;
    }
    void groupText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidGroupText(text), valid);
    }

    // The readers' code page: Chinese (and what GBK holds) in GBK's bytes, whatever this
    // machine's locale, every other character in the longer form of the same code page; read
    // back as written, so only half a surrogate pair is refused.
    void localCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Chinese") << QString::fromUtf8("一号") << QByteArray("\xd2\xbb\xba\xc5");
        QTest::newRow("held by GBK") << QString::fromUtf8("Zürich-é") << QByteArray("Z\xa8\xb9rich-\xa8\xa6");
        // GBK has no place for these two letters, so each takes four bytes.
        QTest::newRow("ä and ß") << QString::fromUtf8("äß") << QByteArray("\x81\x30\x8a\x31\x81\x30\x89\x38");
        QTest::newRow("outside the plane") << QString::fromUtf8("\xf0\x9f\x93\xa6") << QByteArray("\x94\x39\xe0\x34");
    }
    void localCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(localCodec()->fromUnicode(text), bytes);
        QCOMPARE(charactersNotEncodable(text), QString());
        Answer a;
        // The alias travels as raw code page bytes inside the body. The later bytes of a character
        // are digits 0x30 to 0x39 or lie from 0x40 up, so none can be mistaken for ";" (0x3B) or
        // "=" (0x3D) when the body is split.
        QVERIFY(acceptAnswer(datagram(0x31, kDevice + "P Alias=" + bytes + ";"), a));
        QCOMPARE(a.map.value("P Alias"), text);
        // 0xDC01 is the second half of a surrogate pair standing alone. Only that half is
        // returned, not the "a" before it.
        QCOMPARE(charactersNotEncodable(QString("a") + QChar(0xDC01)), QString(QChar(0xDC01)));
    }
};

VX_TEST_GUILESS_MAIN(TestUdpProtocol)
#include "tst_udpprotocol.moc"
