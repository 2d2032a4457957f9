// The kit's own block transfer through the network adaptor to bootloader_sim.py on
// loopback TCP: both package forms, corrupt packages and refusals.
#include <QtTest>

#include "vxtestregistry.h"

#include "../common/firmwaretest.h"
#include "vxnettransfer.h"
#include "vxnetworkadaptor.h"

namespace {

// Each transfer row builds a package, starts a simulated bootloader with a scenario, sends the
// package and then compares three things: the result with its code, the lines the simulator logged
// and the image bytes it received.
class TestNetTransfer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_serial = 0;

    // Writes a numbered file, pkg1 for the first, so no row reuses another's. expect takes what
    // makePackage() reports, whose "images" list holds the image bytes as hex.
    QString package(const QByteArray &description, const char *suffix, QJsonObject *expect)
    {
        const QString path = m_dir.filePath(QString("pkg%1.%2").arg(++m_serial).arg(suffix));
        *expect = vxtest::makePackage(description, path);
        return path;
    }

private slots:
    // The row name matters too: transfer() corrupts the package of any row whose name contains
    // "broken CRC".
    void transfer_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<int>>("order");     // package images in the order received
        QTest::addColumn<QStringList>("expected"); // log lines in this order
        QTest::addColumn<int>("code");             // the failure's code, 0 on success
        // The order column indexes this list: 0 is kern, 1 appl and 2 boot.
        const QByteArray bin = R"({"kind":"bin","images":[{"code":"kern","size":1500},{"code":"appl","size":100},)"
                               R"({"code":"boot","size":600}]})";
        // The images go out in reverse: boot, appl, kern, with "@NextDown" between them.
        QTest::newRow("bin, boot image first") << bin << QByteArray("bin") << QByteArray("{}") << true
                                               << QList<int> { 2, 1, 0 }
                                               << QStringList { "RX switch upGrade ack", "RX param !FileType:boot",
                                                                "RX param @NextDown", "RX param !FileType:appl",
                                                                "RX param @NextDown", "RX param !FileType:kern", "RX param @Exit" } << 0;
        QTest::newRow("bin, next answered with 0x06") << bin << QByteArray("bin") << QByteArray(R"({"next_ack":true})")
                                                      << true << QList<int> { 2, 1, 0 } << QStringList { "RX param @Exit" } << 0;
        // the second and third "<" arrive after the pause that follows the first
        QTest::newRow("bin, probes answered late") << bin << QByteArray("bin") << QByteArray(R"({"delay_ms":20})")
                                                   << true << QList<int> { 2, 1, 0 } << QStringList { "RX param @Exit" } << 0;
        QTest::newRow("bin, erase first") << bin << QByteArray("bin") << QByteArray(R"({"start":["4"]})") << true
                                          << QList<int> { 2, 1, 0 } << QStringList { "RX param >Erase" } << 0;
        // The image marked as not local comes last, after a second switch, and its type is sent as
        // "flah" with number 7, not as "exfl".
        const QByteArray nfp = R"({"kind":"nfp","images":[{"code":"kern","size":900},{"code":"flah","size":300,"number":5},)"
                               R"({"code":"exfl","size":200,"number":7,"local":false}]})";
        QTest::newRow("nfp, local then extension") << nfp << QByteArray("nfp") << QByteArray("{}") << true
                                                   << QList<int> { 0, 1, 2 }
                                                   << QStringList { "RX switch upDate ack", "RX param !FileType:kern",
                                                                    "RX param @NextBlock", "RX param !FileType:flah:5",
                                                                    "RX switch-in-boot upBlock", "RX param !FileType:flah:7",
                                                                    "RX param @Exit" } << 0;
        // A ".pak" goes from its own header as the transport library sends it: kernel and flash
        // images, never its boot image, no "@NextDown" between them.
        const QByteArray pak = R"({"kind":"pak","images":[{"code":"boot","size":400},{"code":"kern","size":1300},)"
                               R"({"code":"flah","size":700}]})";
        // The lengths 1300 and 700 are those of images 1 and 2; image 0 is the boot image that
        // stays behind.
        QTest::newRow("pak, kernel and flash") << pak << QByteArray("pak") << QByteArray("{}") << true
                                               << QList<int> { 1, 2 }
                                               << QStringList { "RX switch upDate ack", "RX param !DataLens:1300",
                                                                "RX param !FileType:kern", "RX probe boot",
                                                                "RX param !DataLens:700", "RX param !FileType:flah",
                                                                "RX param @Exit" }
                                               << 0;
        // The suffix reaches the file name as "PK2", so the package form has to be recognised
        // whatever its case.
        QTest::newRow("pk2, upper-case suffix") << QByteArray(R"({"kind":"pk2","images":[{"code":"kern","size":900}]})")
                                                << QByteArray("PK2") << QByteArray("{}") << true << QList<int> { 0 }
                                                << QStringList { "RX param !FileType:kern", "RX param @Exit" } << 0;
        // No order and no lines: such a row also makes transfer() check that no switch command
        // reached the simulator.
        QTest::newRow("pak with a broken CRC") << pak << QByteArray("pak") << QByteArray("{}") << false << QList<int> {}
                                               << QStringList {} << 209;
        QTest::newRow("data frame answered with an error") << bin << QByteArray("bin") << QByteArray(R"({"bang_at_frame":1})")
                                                           << false << QList<int> {} << QStringList { "RX param @Exit" } << 213;
        QTest::newRow("bin with a broken CRC") << bin << QByteArray("bin") << QByteArray("{}") << false << QList<int> {}
                                               << QStringList {} << 209;
        // A refused switch gives 207, whereas a refused parameter or a bad reply after it gives
        // 211 and an error on the data gives 213.
        QTest::newRow("upGrade refused") << bin << QByteArray("bin") << QByteArray(R"({"switch":{"upGrade":"nak"}})")
                                         << false << QList<int> {} << QStringList { "RX switch upGrade nak" } << 207;
        // Even after a refused parameter "@Exit" must still be sent.
        QTest::newRow("frame size refused") << bin << QByteArray("bin") << QByteArray(R"({"refuse":["!FrameSize"]})")
                                            << false << QList<int> {} << QStringList { "RX param !FrameSize:512", "RX param @Exit" } << 211;
        // 600 is the size of the boot image, the first one sent, so the transfer fails on its
        // first image.
        QTest::newRow("reply with a bad CRC") << bin << QByteArray("bin") << QByteArray(R"({"bad_reply_crc":["!DataLens"]})")
                                              << false << QList<int> {} << QStringList { "RX param !DataLens:600", "RX param @Exit" } << 211;
        QTest::newRow("write error at the end") << bin << QByteArray("bin") << QByteArray(R"({"finish":"!"})")
                                                << false << QList<int> {} << QStringList { "RX param @Exit" } << 213;
    }

    void transfer()
    {
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, suffix);
        QFETCH(QByteArray, scenario);
        QFETCH(bool, ok);
        QFETCH(QList<int>, order);
        QFETCH(QStringList, expected);
        QFETCH(int, code);
        QJsonObject expect;
        // Inserted before the closing brace, so {"kind":"bin"} would become
        // {"kind":"bin","corrupt":"crc"}.
        if (QByteArray(QTest::currentDataTag()).contains("broken CRC"))
            description.insert(description.size() - 1, R"(,"corrupt":"crc")");
        const QString path = package(description, suffix, &expect);
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, scenario));
        VXNetworkAdaptor adaptor;
        QVERIFY(adaptor.connect_to_tcp("127.0.0.1", quint16(sim.port), false));
        UpdateStatus status {};
        // Starts at a value no row expects, so success must really store 0.
        int error = -1;
        QCOMPARE(adaptor.updateFirmware(path, &status, 0, &error), ok);
        QCOMPARE(error, code);
        const QStringList lines = sim.lines();
        // Looks for the expected lines as a subsequence: other lines may lie between them, but the
        // order must hold. Stepping past a match makes a repeated line such as "@NextDown" need a
        // second occurrence.
        int at = 0;
        for (const QString &want : expected) {
            while (at < lines.size() && lines[at] != want)
                ++at;
            QVERIFY2(at < lines.size(), qPrintable(want + " missing in:\n" + lines.join('\n')));
            ++at;
        }
        // Image i as received is compared with the package image that order[i] names: for "bin"
        // the first one must equal images[2]. Failing rows have an empty order and compare nothing
        // here.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(sim.image(i).toHex(), expect["images"].toArray()[order[i]].toString().toLatin1());
        // Failure without expected lines marks the corrupt packages, which must be refused before
        // the first switch command.
        if (!ok && expected.isEmpty())
            QVERIFY2(lines.filter("RX switch").isEmpty(), "a refused package reached the reader");
        // toLower() brings in the "PK2" row; "pak" needs its own test because it does not begin
        // with "pk".
        if (suffix.toLower().startsWith("pk") || suffix == "pak")
            QVERIFY(lines.filter("@NextDown").isEmpty() && lines.filter("!FileType:boot").isEmpty());
        // Kinds are listed in the order sent: kern is 2 and flah 3 here, and in the "bin" case
        // below boot is 1, appl 4 and kern 2.
        if (ok && suffix == "pak")
            QCOMPARE(QList<int>({ status.block_kinds[0], status.block_kinds[1] }), QList<int>({ 2, 3 }));
        if (ok && suffix == "bin")
            QCOMPARE(QList<int>({ status.block_kinds[0], status.block_kinds[1], status.block_kinds[2] }),
                     QList<int>({ 1, 4, 2 }));
    }

    // A file too short to be a package and a missing one are refused with different codes, 209 and
    // 215, over one open connection.
    void shortFile()
    {
        const QString path = m_dir.filePath("short.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(399, 'x'));
        // Closing writes out QFile's buffer; until then the adaptor could find an empty file.
        f.close();
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, "{}"));
        VXNetworkAdaptor adaptor;
        QVERIFY(adaptor.connect_to_tcp("127.0.0.1", quint16(sim.port), false));
        UpdateStatus status {};
        // Zero is the code for success, so the failure must overwrite it.
        int error = 0;
        QVERIFY(!adaptor.updateFirmware(path, &status, 0, &error));
        QCOMPARE(error, 209);
        QVERIFY(!adaptor.updateFirmware(m_dir.filePath("missing.bin"), &status, 0, &error));
        QCOMPARE(error, 215);
        // The simulator logs in its own time; the pause lets a stray line show up before the check
        // that nothing was received.
        QTest::qWait(50);
        QVERIFY(sim.lines().filter("RX").isEmpty());
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestNetTransfer)
#include "tst_nettransfer.moc"
