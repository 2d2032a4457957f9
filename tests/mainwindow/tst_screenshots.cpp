// Pictures of the studio for review: the main window as it starts, and the home page with
// a virtual device selected (build/screenshots/).
#include "mainwindowtest.h"
#include "devicelistwidget.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QApplication>
#include <QScreen>
#include <QStackedWidget>

class TstScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowAndHomePage();
};

void TstScreenshots::mainWindowAndHomePage()
{
    const QString dir = QStringLiteral(VX_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(200);
    QVERIFY(frame.grab().save(dir + QStringLiteral("/mainwindow.png")));

    WDeviceList *list = frame.homePage()->deviceList()->allDevicesList();
    WDeviceGroupItem *virt = list->findGroup(QStringLiteral("ID_DEVGROUP_VIRTUAL"));
    WDeviceGroupItem *fixed = list->findGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT"));
    QVERIFY(virt && fixed && !fixed->items().isEmpty());
    QTest::mouseClick(virt->title(), Qt::LeftButton);
    QTest::mouseClick(fixed->title(), Qt::LeftButton);
    QTest::qWait(50);
    QTest::mousePress(fixed->items().first(), Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(frame.homePage()->infoStack()->currentWidget()->objectName(), QString("pageDeviceInfo"));
    QTest::qWait(200);
    QVERIFY(frame.grab().save(dir + QStringLiteral("/homepage.png")));
}

MW_TEST_MAIN(TstScreenshots)
#include "tst_screenshots.moc"
