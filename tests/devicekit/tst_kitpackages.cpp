// Firmware package descriptions through the kit, on packages written by mkpackage.py.
#include "vxdevicekit.h"

#include "vxtestregistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestKitPackages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void descriptions_data();
    void descriptions();
    void unreadableAndIfp();
    void unpackedIfp();

private:
    QJsonObject make(const QByteArray &description, const QString &file);
    QTemporaryDir m_dir;
};

void TestKitPackages::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QJsonObject TestKitPackages::make(const QByteArray &description, const QString &file)
{
    QProcess p;
    p.start("python3", { VX_SOURCE_DIR "/tests/peers/mkpackage.py", description, file });
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

void TestKitPackages::descriptions_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("text");
    QTest::newRow("bin, model from product info")
        << QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":64}],
                          "texts":{"hardwareName":"HW1","version":"V2","productInfo":"PI"}})")
        << "bin"
        << "PI"
        << " version: V2\r\n hardwareName: HW1\r\n productInfo: PI\r\n date: 2024-05-01\r\n "
           "specialInfo: special\r\n";
    QTest::newRow("bin, no product info: the hardware name")
        << QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":64}],
                          "texts":{"hardwareName":"HW1","version":"V2","productInfo":""}})")
        << "BIN"
        << "HW1"
        << "";
    QTest::newRow("pak")
        << QByteArray(R"({"kind":"pak","images":[{"code":"kern","size":64}],
                          "texts":{"firmwareVersion":"F3","decoderVersion":"D4"}})")
        << "pak"
        << "HW-PAK"
        << " firmwareVersion: F3\r\n hardwareVersion: HW-PAK\r\n decoderVersion: D4\r\n";
}

void TestKitPackages::descriptions()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, suffix);
    QFETCH(QString, model);
    QFETCH(QString, text);
    const QString file = m_dir.path() + "/" + QString::number(qHash(description)) + "." + suffix;
    const QJsonObject expected = make(description, file);
    QVERIFY(!expected.isEmpty());
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QString first, second, third;
    QVERIFY(kit->getPakInfo(file, first, second, third, nullptr));
    QCOMPARE(first, model);
    QCOMPARE(second, expected.value("hardwareName").toString());
    QCOMPARE(third, expected.value("version").toString());
    QString info;
    QVERIFY(kit->getPakInfo(file, info));
    if (!text.isEmpty())
        QCOMPARE(info, text);
}

void TestKitPackages::unreadableAndIfp()
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QString a = "a", b = "b", c = "c";
    QVERIFY(!kit->getPakInfo(m_dir.path() + "/missing.bin", a, b, c, nullptr));
    QCOMPARE(a + b + c, QStringLiteral("abc"));
    // The description is written from an empty record; the result is the reader's.
    QString info = "keep";
    QVERIFY(!kit->getPakInfo(m_dir.path() + "/missing.pak", info));
    QCOMPARE(
        info, QStringLiteral(" firmwareVersion: \r\n hardwareVersion: \r\n decoderVersion: \r\n"));
    info = "keep";
    QVERIFY(!kit->getPakInfo(m_dir.path() + "/missing.xyz", info));
    QCOMPARE(info, QStringLiteral("keep"));
    // An .ifp package that is not the one unpacked: true, texts untouched.
    QVERIFY(kit->getPakInfo(m_dir.path() + "/other.ifp", a, b, c, nullptr));
    QCOMPARE(a + b + c, QStringLiteral("abc"));
    QVERIFY(!kit->getPakInfo(m_dir.path() + "/other.ifp", info));
    QVERIFY(kit->isIfp("/x/y.IFP"));
    QVERIFY(!kit->isIfp("/x/y.ifp.bak"));
    QVERIFY(!kit->isIfp("/x/noext"));
    QVERIFY(!kit->extractIfpFile(m_dir.path() + "/other.ifp"));
    QVERIFY(!kit->extractIfpFile(QString()));
}

void TestKitPackages::unpackedIfp()
{
    const QString file = m_dir.path() + "/good.ifp";
    QProcess p;
    p.start("python3", { VX_SOURCE_DIR "/tests/peers/mkpackage.py", "--ifp", "good", file });
    QVERIFY(p.waitForFinished(20000) && p.exitCode() == 0);
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QVERIFY(kit->isIfp(file));
    QVERIFY(kit->extractIfpFile(file));
    // The unpacked package is described by its firmware file.
    QString model, name, version;
    QVERIFY(kit->getPakInfo(file, model, name, version, nullptr));
    QCOMPARE(model, QStringLiteral("product info"));
    QCOMPARE(name, QStringLiteral("HW-BIN"));
    QCOMPARE(version, QStringLiteral("V1.00.001"));
    QString info = "keep";
    QVERIFY(!kit->getPakInfo(file, info));
    QCOMPARE(info, QStringLiteral("keep"));
}

VX_TEST_GUILESS_MAIN(TestKitPackages)
#include "tst_kitpackages.moc"
