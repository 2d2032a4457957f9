// The console's serial port list: the transport's enumeration in its COM numbering, each
// port once as "COM<n>", a pty handed over in the environment, and names read back.
#include "../common/mainwindowtest.h"
#include "devicefixture.h"
#include "os/serialports.h"

class TstSerialPorts : public QObject
{
    Q_OBJECT
private slots:
    void ptyListedOnce();
    void numberOfName_data();
    void numberOfName();
    void stopBits();
};

void TstSerialPorts::ptyListedOnce()
{
    SocatPtyPair pty;
    QVERIFY(pty.start());
    const QStringList before = serialPortNames();
    QVERIFY(!before.contains("COM213"));
    qputenv("VX_EXTRA_SERIAL_PORTS", pty.dut().toLocal8Bit());
    qputenv("VX_SERIAL_PORTS", ("213=" + pty.dut()).toLocal8Bit());
    const QList<SerialPortEntry> ports = serialPorts();
    qunsetenv("VX_EXTRA_SERIAL_PORTS");
    qunsetenv("VX_SERIAL_PORTS");
    QStringList names;
    int previous = 0;
    for (const SerialPortEntry &e : ports) {
        names << e.name;
        QCOMPARE(e.name, QStringLiteral("COM%1").arg(e.number));
        QVERIFY(e.number > previous); // ascending, each once
        previous = e.number;
    }
    QCOMPARE(names.count("COM213"), 1);
    QCOMPARE(names.size(), before.size() + 1);
    QCOMPARE(serialPortNumber(names.at(names.indexOf("COM213"))), 213);
}

void TstSerialPorts::numberOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("COM7") << "COM7" << 7;
    QTest::newRow("lower case, blanks") << " com12 " << 12;
    QTest::newRow("largest") << "COM65535" << 65535;
    QTest::newRow("too large") << "COM65536" << 0;
    QTest::newRow("zero") << "COM0" << 0;
    QTest::newRow("leading zero") << "COM07" << 0;
    QTest::newRow("device path") << "/dev/ttyS0" << 0;
    QTest::newRow("suffix") << "COM3x" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TstSerialPorts::numberOfName()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(serialPortNumber(name), number);
}

void TstSerialPorts::stopBits()
{
    // One and a half does not exist here; the transport codes two as 2.
    const auto choices = serialStopBitChoices();
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices.at(0), qMakePair(QString("1"), 0));
    QCOMPARE(choices.at(1), qMakePair(QString("2"), 2));
}

MW_TEST_MAIN(TstSerialPorts)
#include "tst_serialports.moc"
