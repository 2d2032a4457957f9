// The connector around a firmware update: the connection comes back when the reader never
// left its application, the progress outputs, frame-size limits.
#include <QtTest>

#include "vxtestregistry.h"

#include "../common/firmwaretest.h"
#include "frames.h"
#include "vxdeviceconnectorprivate.h"

namespace {

// The scenarios map PRNQRY to X1, so a reply that holds X1 shows that the request made the whole
// trip to the simulated reader and back.
const QByteArray kPrnQuery = frames::shortFrame("#PRNQRY");

// Each test starts its own simulator and connector; only the temporary directory is shared.
// Package files therefore need a different name wherever their content differs.
class TestConnectorFirmware : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void refusedPackageKeepsTheConnection_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<int>("answer"); // of a request after the update
        // The package itself is bad here: its description asks for a corrupt crc, while the
        // simulator is given no special answer to the switch.
        QTest::newRow("package refused before any switch") << QByteArray(R"({"queries":{"PRNQRY":"X1"}})") << true << 0;
        // The package is sound, but the simulator answers the upGrade switch with a nak, so the
        // update fails at a later point than in the row above.
        QTest::newRow("switch refused") << QByteArray(R"({"queries":{"PRNQRY":"X1"},"switch":{"upGrade":"nak"}})") << false << 0;
    }

    void refusedPackageKeepsTheConnection()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(bool, corrupt);
        QFETCH(int, answer);
        // The first letter of the row's tag picks the file: "package refused..." gives p1.bin,
        // "switch refused" gives p2.bin. Another tag starting with p would write over p1.bin.
        const QString path = m_dir.filePath(QString("p%1.bin").arg(QTest::currentDataTag()[0] == 'p' ? 1 : 2));
        vxtest::makePackage(corrupt ? R"({"kind":"bin","images":[{"code":"kern","size":500}],"corrupt":"crc"})"
                                    : R"({"kind":"bin","images":[{"code":"kern","size":500}]})",
                            path);
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, scenario));
        VXDeviceConnectorPrivate connector;
        QVERIFY(connector.connectToDevice("127.0.0.1", quint16(sim.port), false));
        int index = 0, kind = 0, phase = 0, progress = 0;
        QVERIFY(!connector.firmware().getUpdateFirmwareState(index, kind, phase, progress)); // none runs
        int error = 0;
        // Both rows must fail here; the error code is passed in but not compared, so the test does
        // not tell one refusal from the other.
        QVERIFY(!connector.firmware().updateFirmwareFile(path, 0, &error));
        QByteArray reply;
        // There is no connectToDevice between the failed update and this request, so an answer
        // proves the connector is usable again by itself.
        QCOMPARE(connector.sendBinaryMessage(kPrnQuery, reply, 3000), answer);
        QVERIFY(reply.contains("X1"));
    }

    // A reader on loopback answers faster than any poll: the kit's own transfers still note
    // every step of every block, in order, for the dialog's log; a poll that comes after the
    // end finds them all, and the next update starts a list of its own.
    void everyStepNoted_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QString>("suffix");
        // One kind for each image, in package order: kern is 2, flah is 3 and appl is 4.
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("pak: kernel and flash") << QByteArray(R"({"kind":"pak","images":[{"code":"kern","size":24000},{"code":"flah","size":4000}]})")
                                              << "pak" << QList<int> { 2, 3 };
        QTest::newRow("bin: kernel and application") << QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":3000},{"code":"appl","size":700}]})")
                                                     << "bin" << QList<int> { 2, 4 };
    }

    void everyStepNoted()
    {
        QFETCH(QByteArray, package);
        QFETCH(QString, suffix);
        QFETCH(QList<int>, kinds);
        const QString path = m_dir.filePath("steps." + suffix);
        vxtest::makePackage(package, path);
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, R"({"queries":{"PRNQRY":"X1"},"reboot_on_close":true})"));
        VXDeviceConnectorPrivate connector;
        QVERIFY(connector.connectToDevice("127.0.0.1", quint16(sim.port), false));
        QVERIFY(connector.firmware().takeSteps().isEmpty());
        QString wanted, got;
        // Written as block/kind/step, with steps 0 to 3 for each block. The pak row expects "0/2/0
        // 0/2/1 0/2/2 0/2/3 1/3/0 1/3/1 1/3/2 1/3/3 ", so a missing, repeated or swapped step
        // changes the string.
        for (int b = 0; b < kinds.size(); ++b)
            for (int step = 0; step < 4; ++step)
                wanted += QString("%1/%2/%3 ").arg(b).arg(kinds[b]).arg(step);
        // The second run uses the same connector, so steps left over from the first would show up
        // in its list.
        for (int run = 0; run < 2; ++run) {
            int error = 0;
            QVERIFY2(connector.firmware().updateFirmwareFile(path, 0, &error), qPrintable(QString::number(error)));
            got.clear();
            for (const VXFirmwareStep &s : connector.firmware().takeSteps())
                got += QString("%1/%2/%3 ").arg(s.blockIndex).arg(s.blockKind).arg(s.step);
            QCOMPARE(got, wanted);
            // Taking the steps also empties the list.
            QVERIFY(connector.firmware().takeSteps().isEmpty());
            // The next run needs an open connection to the simulator after a completed update.
            QVERIFY(connector.connectToDevice("127.0.0.1", quint16(sim.port), false));
        }
    }

    void frameSizes()
    {
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, "{}"));
        VXDeviceConnectorPrivate connector;
        QCOMPARE(connector.frameSize(), 512);
        QVERIFY(connector.connectToDevice("127.0.0.1", quint16(sim.port), false));
        // The limit is set through the firmware object but read back from the connector: 0 gives
        // 512, 5000000 is cut to 4194304, and 4096 lies between the two and is kept.
        connector.firmware().setFrameSizeLimited(0);
        QCOMPARE(connector.frameSize(), 512);
        connector.firmware().setFrameSizeLimited(5000000);
        QCOMPARE(connector.frameSize(), 4194304);
        connector.firmware().setFrameSizeLimited(4096);
        QCOMPARE(connector.frameSize(), 4096);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestConnectorFirmware)
#include "tst_connectorfirmware.moc"
