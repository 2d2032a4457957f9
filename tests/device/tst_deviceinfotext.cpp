// The device information text: lines in the studio's order and wording from the kit's
// information map, and the labels translated into the current language.
#include <QMutex>

#include "vxtestregistry.h"

#include "devicefixture.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"

#include <QTest>

namespace {
// A new connector is made for each call, so no row sees values left by an earlier one. No link is
// opened: the text comes from the map handed to updateDeviceInfo alone, in whatever language is
// loaded at the time.
QString infoTextOf(const VXDeviceInfoMap &info)
{
    VXDeviceConnector c;
    c.updateDeviceInfo("id", info);
    return c.deviceInfoText();
}
} // namespace

class TestDeviceInfoText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    // Qt runs this after each data row, also when a failed QCOMPARE has left the test early. The
    // loaded language is shared through the VXI18nUtil instance, so without this step a Chinese
    // row would change the labels the English rows compare.
    void cleanup() { VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")); }
    void infoText_data();
    void infoText();
    void translatedText_data();
    void translatedText();
    void translatedLabels_data();
    void translatedLabels();
};

void TestDeviceInfoText::infoText_data()
{
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << VXDeviceInfoMap{} << QString();
    // An empty value does not always drop its line: "Product Name" keeps its bare label, while the
    // empty "Decoder Version" is left out. The two kernel keys differ only in case and share one
    // label, with the capital key's K2 ahead of k1.
    QTest::newRow("main lines")
        << VXDeviceInfoMap{{"Product Name", ""}, {"Decoder Version", ""}, {"kernel Version", "k1"},
                           {"Kernel Version", "K2"}, {"Ip Address", "127.0.0.1"}}
        << QString("Product Name:\r\nKernel Version:K2\r\nKernel Version:k1\r\nIP:127.0.0.1\r\n");
    // The status line leads the text. This row gives "Online" as "0" and the first row of
    // translatedText_data gives "1", yet both expect offline; rows without the key have no status
    // line.
    QTest::newRow("offline first") << VXDeviceInfoMap{{"Online", "0"}, {"Serial Number", "S"}}
                                   << QString("Product Status:offline\r\nSerial Number:S\r\n");
    // Device values are not labels: they stay as the device reported them.
    QTest::newRow("value keeps label words")
        << VXDeviceInfoMap{{"Product Name", "Serial Number offline"}}
        << QString("Product Name:Serial Number offline\r\n");
    // The text under "AllInfos" is taken over as it is, and the address is added after it as one
    // more line.
    QTest::newRow("manual ip device") << VXDeviceInfoMap{{"ManuallyAddIPDevice", "1"}, {"AllInfos", "Firmware Version:1\r\n"},
                                                       {"Ip Address", "127.0.0.2"}}
                                      << QString("Firmware Version:1\r\nIP:127.0.0.2\r\n");
    // With a "Gun Product Name" key the lines come from the "Base ..." keys, shown without that
    // prefix. Neither the gun's name G nor the empty base name gives a line.
    QTest::newRow("base station") << VXDeviceInfoMap{{"Gun Product Name", "G"}, {"Base Product Name", ""},
                                                     {"Base Serial Number", "B1"}}
                                  << QString("Serial Number:B1\r\n");
    // Here "AllInfos" is the source of the main lines, so the separate "Product Name" must not
    // show up; only the port is added.
    QTest::newRow("self-described device with port")
        << VXDeviceInfoMap{{"Device Type", "1"}, {"AllInfos", "Firmware Version:2\r\n"}, {"COM", "ttyS3"},
                           {"Product Name", "not listed"}}
        << QString("Firmware Version:2\r\nCOM Port:ttyS3\r\n");
    // The reader's own text without a last line end, or with bare LFs: the line added after
    // it is a line of its own, not glued to the last value.
    QTest::newRow("port after text without last line end")
        << VXDeviceInfoMap{{"Device Type", "1"}, {"AllInfos", "Serial Number:7\r\nHardware Version: HW-1.2"}, {"COM", "102"}}
        << QString("Serial Number:7\r\nHardware Version: HW-1.2\r\nCOM Port:102\r\n");
    // Both kinds of line end must come out as "\r\n", the one between the two given lines as well
    // as the one added before the IP line.
    QTest::newRow("ip after bare line feeds")
        << VXDeviceInfoMap{{"ManuallyAddIPDevice", "1"}, {"AllInfos", "Firmware Version:1\nHardware Version:B1"},
                           {"Ip Address", "127.0.0.2"}}
        << QString("Firmware Version:1\r\nHardware Version:B1\r\nIP:127.0.0.2\r\n");
    QTest::newRow("empty system text adds no line") << VXDeviceInfoMap{{"Device Type", "1"}, {"COM", "ttyS1"}}
                                                   << QString("COM Port:ttyS1\r\n");
    // An empty gun name still selects the base lines, so the key's presence decides and not its
    // value. The empty OEM number is left out, and "Base Bt Version" gets the long Bluetooth
    // label.
    QTest::newRow("base lines need their keys")
        << VXDeviceInfoMap{{"Gun Product Name", ""}, {"Base Product Name", "B"}, {"Base OEM Serial Number", ""},
                           {"Base kernel Version", "k"}, {"Base Bt Version", "bt"}}
        << QString("Product Name:B\r\nKernel Version:k\r\nBluetooth Module Firmware Version:bt\r\n");
}

void TestDeviceInfoText::infoText()
{
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(QString, text);
    QCOMPARE(infoTextOf(info), text);
}

void TestDeviceInfoText::translatedText_data()
{
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline first")
        << VXDeviceInfoMap{{"Online", "1"}, {"Serial Number", "S1"}}
        << QString::fromUtf8("产品状态:离线\r\n序列号:S1\r\n");
    // Values are the device's own words, whatever labels they resemble.
    QTest::newRow("value holding labels")
        << VXDeviceInfoMap{{"Product Name", "Serial Number offline"}, {"Hardware Version", "Firmware Version"}}
        << QString::fromUtf8("产品名称:Serial Number offline\r\n硬件版本:Firmware Version\r\n");
    // "OEM Serial Number" contains "Serial Number", and the Bluetooth label contains "Firmware
    // Version". Replacing the shorter label first would leave a half-translated line.
    QTest::newRow("label inside a label")
        << VXDeviceInfoMap{{"OEM Serial Number", "O1"}, {"Bluetooth Module Firmware Version", "B2"}}
        << QString::fromUtf8("OEM 序列号:O1\r\n蓝牙模块固件版本:B2\r\n");
    // The port's value is itself a label word and must stay English, while the same words at the
    // start of the line above are translated.
    QTest::newRow("port line after the translation")
        << VXDeviceInfoMap{{"Device Type", "1"}, {"AllInfos", "Serial Number:7\r\n"}, {"COM", "Serial Number"}}
        << QString::fromUtf8("序列号:7\r\n串口:Serial Number\r\n");
    // Label and value are parted by ":" in every language: the panel splits there, and the
    // full-width colon of the Chinese label text lost the port's row.
    QTest::newRow("serial reader's port")
        << VXDeviceInfoMap{{"Device Type", "1"}, {"AllInfos", "Product Name:VXS-HR20\r\n"}, {"COM", "100"}}
        << QString::fromUtf8("产品名称:VXS-HR20\r\n串口:100\r\n");
    QTest::newRow("manual ip device")
        << VXDeviceInfoMap{{"ManuallyAddIPDevice", "1"}, {"AllInfos", "Decode Version:3\r\n"}, {"Ip Address", "127.0.0.3"}}
        << QString::fromUtf8("解码库版本:3\r\nIP:127.0.0.3\r\n");
}

void TestDeviceInfoText::translatedText()
{
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(QString, text);
    // The language must be loaded before the text is built, because the labels are translated
    // while infoTextOf runs. cleanup() sets it back to English.
    QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("zh_cn")));
    QCOMPARE(infoTextOf(info), text);
}

// These rows go straight to the translating function, without a map, so they can hold lines that
// no information map here produces.
void TestDeviceInfoText::translatedLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("translated");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short bluetooth label whole") << "BT Firmware Version:1" << QString::fromUtf8("蓝牙模块固件版本:1");
    QTest::newRow("both kernel spellings") << "kernel Version:a\r\nKernel Version:b"
                                           << QString::fromUtf8("内核版本:a\r\n内核版本:b");
    // A label counts only with the ":" after it; without one the line stays as it was.
    QTest::newRow("line without label") << "Firmware Version" << "Firmware Version";
    QTest::newRow("offline word only in its line") << "Product Status:offline\r\nProduct Name:offline"
                                                   << QString::fromUtf8("产品状态:离线\r\n产品名称:offline");
}

void TestDeviceInfoText::translatedLabels()
{
    QFETCH(QString, text);
    QFETCH(QString, translated);
    QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("zh_cn")));
    // The string is changed in place. QFETCH made a local copy, so the row's own data stays as it
    // was.
    VXDeviceConnector::translateInfoLabels(text);
    QCOMPARE(text, translated);
}

VX_TEST_MAIN(TestDeviceInfoText)
#include "tst_deviceinfotext.moc"
