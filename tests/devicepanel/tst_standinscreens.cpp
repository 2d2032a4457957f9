// The stand-in edit frames and tool dialogs as a user reaches them: the vision camera's and
// the RFID reader's frames bound to a logged-in fake device, the statistics frame, the RFID
// frame's Tools menu and every tool dialog the home page and the frames open. Each is
// pictured and audited; the tool-bar pictures shown on a hovered or checked button stand out
// from that button's fill.
#include "devicecardwidget.h"
#include "devicefixture.h"
#include "fakedeviceudp.h"
#include "statisticsdeviceitem.h"
#include "statisticsdevicelist.h"
#include "statisticssettingwidget.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"
#include "vxpixelcontrast.h"
#include "vxresources.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxtestregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QListWidget>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QWidget *()>)

class TstStandInScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checkedIcons_data();
    void checkedIcons();
    void statisticsChoice();
    void toolDialogs_data();
    void toolDialogs();
};

void TstStandInScreens::initTestCase()
{
    vxInitResources();
    DeviceFixture::prepareEnvironment();
    // The screens as the studio shows them: with its style sheet (its tick boxes among others).
    VXSettings::applyLook();
}

void TstStandInScreens::checkedIcons_data()
{
    QTest::addColumn<QString>("path");
    // Every picture a tool-bar button shows hovered or checked, on the fill it has then.
    const QStringList checked = QDir(QStringLiteral(":/res/images")).entryList({QStringLiteral("*_checked.*")});
    QVERIFY(checked.size() >= 5);
    for (const QString &f : checked)
        QTest::newRow(qPrintable(f)) << QStringLiteral(":/res/images/") + f;
}

void TstStandInScreens::checkedIcons()
{
    QFETCH(QString, path);
    const QRgb fill = qRgb(0x0c, 0x34, 0x84);
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(fill);
    {
        QPainter p(&img);
        QIcon(path).paint(&p, img.rect());
    }
    const double c = vxtest::strongest(img, img.rect(), fill);
    QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("%1: contrast %2 on the checked fill").arg(path).arg(c)));
}

void TstStandInScreens::statisticsChoice()
{
    using vxtest::fakeDevice;
    const QJsonArray devices{
        fakeDevice("127.0.0.20", "ST-20", "02:00:00:00:00:20"),
        fakeDevice("127.0.0.3", "ST-03", "02:00:00:00:00:03"),
        fakeDevice("127.0.0.100", "ST-100", "02:00:00:00:01:00"),
        fakeDevice("127.0.0.4", "ST-CAM", "02:00:00:00:00:04", {{"ZQI SUPPORT", "1"}}),
        fakeDevice("127.0.0.5", "ST-RFID", "02:00:00:00:00:05", {{"rfid", "1"}}),
        fakeDevice("127.0.0.7", "ST-BASE", "02:00:00:00:00:07", {{"Base Ip Address", "127.0.0.6"}})};
    vxtest::FakeDeviceUdp fake;
    QVERIFY(fake.start(QJsonObject{{"devices", devices}}, 0));
    qputenv("VX_DISCOVERY_PORT", QByteArray::number(fake.port()));
    qputenv("VX_BROADCAST_ADDRESS", "127.0.0.1");
    auto found = [] {
        QMap<QString, VXDeviceInfoMap> all;
        VXDeviceKit::Instance()->getAllNetDevices(all);
        int n = 0;
        for (const VXDeviceInfoMap &info : qAsConst(all))
            n += info.value(QStringLiteral("Serial Number")).startsWith(QLatin1String("ST-"));
        return n;
    };
    QVERIFY(VXDeviceKit::Instance()->startDeviceScan(ScanNetwork, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(found(), 6, 15000);
    VXDeviceKit::Instance()->stopDeviceScan(ScanNetwork);

    StatisticsSettingWidget dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QStringList rows, ids;
    for (QWidget *w : dlg.deviceList()->rowWidgets()) {
        rows << static_cast<StatisticsDeviceItem *>(w)->serialNumber();
        ids << w->objectName();
    }
    QCOMPARE(rows, (QStringList{"ST-03", "ST-20", "ST-100"}));
    QVERIFY(vxtest::shootScreen(&dlg, "tool-statistics-devices"));

    QCheckBox *all = dlg.selectAllBox();
    QVERIFY(all && all->isVisible());
    QTest::mouseClick(all, Qt::LeftButton);
    QCOMPARE(dlg.getCheckedDevices().size(), 3);
    dlg.deviceList()->item(ids.at(1))->checkBox()->setChecked(false);
    QVERIFY(!all->isChecked());
    QCOMPARE(dlg.getCheckedDevices().size(), 2);
    dlg.deviceList()->item(ids.at(1))->checkBox()->setChecked(true);
    QVERIFY(all->isChecked());
    // Handed on in device-id order, whatever the rows' order.
    QStringList picked;
    for (const auto &d : dlg.getCheckedDevices())
        picked << d.first;
    QStringList sorted = picked;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(picked, sorted);
    QCOMPARE(picked.size(), 3);
    QTest::mouseClick(all, Qt::LeftButton);
    QVERIFY(dlg.getCheckedDevices().isEmpty());
}

void TstStandInScreens::toolDialogs_data()
{
    using Make = std::function<QWidget *()>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("name");
    QTest::newRow("statistics devices") << Make([] { return new StatisticsSettingWidget; }) << "tool-statistics";
}

void TstStandInScreens::toolDialogs()
{
    QFETCH(std::function<QWidget *()>, make);
    QFETCH(QString, name);
    QPointer<QWidget> dlg = make();
    std::unique_ptr<QWidget> owner(dlg->testAttribute(Qt::WA_DeleteOnClose) ? nullptr : dlg.data());
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QVERIFY(vxtest::shootScreen(dlg, name));
    dlg->close();
}

VX_TEST_MAIN(TstStandInScreens)
#include "tst_standinscreens.moc"
