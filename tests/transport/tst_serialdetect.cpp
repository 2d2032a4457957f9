// Serial settings detection against a fake device on a socat pty pair that answers only at
// chosen line settings (tests/peers/linegate.py).
#include <QtTest>

#include "../common/transporttest.h"

using namespace vxtest;

namespace {

struct Fake
{
    SocatPair pair;
    QProcess gate;
    // New answers for the next probes, and the log emptied.
    bool set(const QStringList &answers)
    {
        gate.write("set " + answers.join(' ').toUtf8() + "\n");
        probes();
        return gate.state() == QProcess::Running;
    }
    // Starts the gate without waiting for it, so two can start side by side.
    bool launch(const QStringList &answers)
    {
        if (!pair.start())
            return false;
        gate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gate.start("python3", QStringList { qEnvironmentVariable("VX_PEERS_DIR") + "/linegate.py",
                                            "--pty", pair.peer(), "--dut", pair.dut() }
                       + answers);
        return gate.waitForStarted(5000);
    }
    bool ready()
    {
        QElapsedTimer t;
        t.start();
        while (!gate.canReadLine() && t.elapsed() < 10000 && gate.state() == QProcess::Running)
            gate.waitForReadyRead(100);
        return gate.readLine().startsWith("READY");
    }
    // "RX <kind> <baud> <bits> <stop> <parity> <answered>" lines seen so far
    QStringList probes()
    {
        gate.write("mark\n");
        QByteArray text;
        QElapsedTimer t;
        t.start();
        while (!text.contains("MARK\n") && t.elapsed() < 10000) {
            gate.waitForReadyRead(50);
            text += gate.readAllStandardOutput();
        }
        QStringList out;
        for (const QByteArray &l : text.split('\n'))
            if (l.startsWith("RX "))
                out << QString::fromLatin1(l.mid(3));
        return out;
    }
    ~Fake()
    {
        gate.kill();
        gate.waitForFinished(2000);
    }
};

SerialSettings record(uint16_t port, uint8_t kind)
{
    SerialSettings s {};
    s.port = port;
    s.kind = kind;
    s.baud = 1234; // detection must reset it
    return s;
}

} // namespace

class TestSerialDetect : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    Fake m_fake;
    Fake m_second; // the silent port of portsInParallel

    void settings(const QString &lines)
    {
        QFile f(m_tmp.filePath("vxds.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[main]\n" + lines).toUtf8());
    }

private slots:
    void initTestCase()
    {
        qputenv("VX_DATASTREAM_INI", m_tmp.filePath("vxds.ini").toUtf8());
        qputenv("VX_TTY_SHADOW_DIR", m_tmp.path().toUtf8());
        QVERIFY(m_fake.launch({}));
        QVERIFY(m_second.launch({}));
        QVERIFY(m_fake.ready());
        QVERIFY(m_second.ready());
    }

    void detect_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<int>>("expected"); // baud, data bits, stop code, parity, status
        QTest::addColumn<QString>("probesSeen"); // kinds in order, "" for nothing sent
        QTest::newRow("9600 7 data bits even parity")
            << 8 << "" << QStringList { "--ping", "9600:8:0:2", "--frame", "9600:7:0:2" }
            << QList<int> { 9600, 7, 0, 2, 0 } << "";
        QTest::newRow("115200 8N1 first try")
            << 0 << "" << QStringList { "--ping", "115200:8:0:0", "--frame", "115200:8:0:0" }
            << QList<int> { 115200, 8, 0, 0, 0 } << "ping frame";
        QTest::newRow("ping without frame answer keeps the rate")
            << 8 << "" << QStringList { "--ping", "19200:8:0:0" }
            << QList<int> { 19200, 8, 0, 0, 0 } << "";
        QTest::newRow("old answer, DetectOld 0: fails at once")
            << 8 << "DetectOld=0\n"
            << QStringList { "--ping", "115200:*:*:*", "--old-frame", "115200:*:*:*", "--old",
                             "115200:7:0:0" }
            << QList<int> { 115200, 8, 0, 0, 0 } << "ping frame";
        QTest::newRow("old answer, DetectOld 2: fails at once")
            << 8 << "DetectOld=2\n"
            << QStringList { "--ping", "115200:*:*:*", "--old-frame-nak", "115200:*:*:*", "--old",
                             "115200:7:0:0" }
            << QList<int> { 115200, 8, 0, 0, 0 } << "ping frame";
        QTest::newRow("old answer, DetectOld 1: the 3H040 scan")
            << 8 << "DetectOld=1\n"
            << QStringList { "--ping", "115200:*:*:*", "--old-frame", "115200:*:*:*", "--old",
                             "115200:7:0:0" }
            << QList<int> { 115200, 7, 0, 0, 0 } << "";
        QTest::newRow("old answer, DetectOld 3: the 3H040 scan")
            << 8 << "DetectOld=3\n"
            << QStringList { "--ping", "115200:*:*:*", "--old-frame-nak", "115200:*:*:*",
                             "--old", "115200:8:2:0" }
            << QList<int> { 115200, 8, 2, 0, 0 } << "";
        QTest::newRow("SkipCOM passes the port over")
            << 8 << "SkipCOM=7\n" << QStringList { "--ping", "*:*:*:*" }
            << QList<int> { 0, 8, 0, 0, 0 } << "-";
        QTest::newRow("SerialDetectExtend 2 skips other kinds")
            << 8 << "SerialDetectExtend=2\n" << QStringList { "--ping", "*:*:*:*" }
            << QList<int> { 0, 8, 0, 0, 0 } << "-";
        QTest::newRow("SerialDetectExtend 4 takes kind 7 unprobed")
            << 7 << "SerialDetectExtend=4\n" << QStringList { "--ping", "*:*:*:*" }
            << QList<int> { 115200, 8, 0, 0, 0 } << "-";
        QTest::newRow("kind 6: virtual-port path, one ping")
            << 6 << "" << QStringList { "--ping", "115200:8:0:0", "--frame", "*:*:*:*" }
            << QList<int> { 115200, 8, 0, 0, 0 } << "ping";
        QTest::newRow("kind 7 silent: no rate")
            << 7 << "" << QStringList {} << QList<int> { 0, 8, 0, 0, 0 } << "ping";
        QTest::newRow("extended probe: 7 data bits odd parity")
            << 8 << "SerialDetectExtend=1\n"
            << QStringList { "--ping", "9600:7:0:1", "--frame", "9600:7:0:1" }
            << QList<int> { 9600, 7, 0, 1, 0 } << "";
    }
    void detect()
    {
        QFETCH(int, kind);
        QFETCH(QString, ini);
        QFETCH(QStringList, answers);
        QFETCH(QList<int>, expected);
        QFETCH(QString, probesSeen);
        settings(ini);
        Fake &fake = m_fake;
        QVERIFY(fake.set(answers));
        qputenv("VX_SERIAL_PORTS", ("7=" + fake.pair.dut()).toUtf8());
        SerialSettings r = record(7, uint8_t(kind));
        QCOMPARE(vxds_detect_serial_settings(&r, 1, 100), 1);
        QCOMPARE((QList<int> { r.baud, r.data_bits, r.stop_bits, r.parity, r.status }), expected);
        QCOMPARE(r.port, uint16_t(7));
        QCOMPARE(r.kind, uint8_t(kind));
        const QStringList seen = fake.probes();
        if (probesSeen == "-") {
            QVERIFY2(seen.isEmpty(), qPrintable(seen.join('|')));
        } else if (!probesSeen.isEmpty()) {
            QStringList kinds;
            for (const QString &s : seen)
                kinds << s.section(' ', 0, 0);
            QCOMPARE(kinds.join(' '), probesSeen);
        }
    }

    void failuresAndStatus()
    {
        settings("");
        Fake &fake = m_fake;
        QVERIFY(fake.set({ "--ping", "*:*:*:*" }));
        qputenv("VX_SERIAL_PORTS",
                ("7=" + fake.pair.dut() + ";9=/dev/vx-missing;10=/dev/null").toUtf8());
        vxds_handle h = vxds_create();
        SerialSettings open = record(7, 0);
        open.baud = 9600;
        open.data_bits = 8;
        int err = -1;
        QVERIFY(vxds_open_com(h, &open, &err));
        SerialSettings r[3] = { record(7, 8), record(9, 8), record(10, 8) };
        QCOMPARE(vxds_detect_serial_settings(r, 3, 100), 3);
        QCOMPARE(int(r[0].status), 5); // held by the stream
        QCOMPARE(int(r[1].status), 2); // no such port
        QCOMPARE(int(r[2].status), 1); // not a serial line
        for (const SerialSettings &s : r)
            QCOMPARE(s.baud, 0);
        vxds_destory(h);
        QCOMPARE(vxds_detect_serial_settings(r, 0, 100), 0);
        QCOMPARE(vxds_detect_serial_settings(nullptr, 3, 100), 0);
    }

    // Workers take one record each: an answering and a silent port in one call.
    void portsInParallel()
    {
        settings("");
        Fake &a = m_fake, &b = m_second;
        QVERIFY(a.set({ "--ping", "57600:8:0:0", "--frame", "57600:8:0:0" }));
        QVERIFY(b.set({}));
        qputenv("VX_SERIAL_PORTS", ("3=" + a.pair.dut() + ";4=" + b.pair.dut()).toUtf8());
        SerialSettings r[2] = { record(3, 0), record(4, 0) };
        QElapsedTimer t;
        t.start();
        QCOMPARE(vxds_detect_serial_settings(r, 2, 100), 2);
        QCOMPARE(r[0].baud, 57600);
        QCOMPARE(r[1].baud, 0);
        QVERIFY2(t.elapsed() < 3500, qPrintable(QString::number(t.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSerialDetect)
#include "tst_serialdetect.moc"
