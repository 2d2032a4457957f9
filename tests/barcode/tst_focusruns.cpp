// Focus runs: the point dialog's click to pixel (edges, margins, no picture), the choice
// dialog, auto and point focus on the fake reader and where the new lens position goes, the
// time limit, the studio closing during a run, and the reader's removal over a pty pair.

#include "quicktest.h"
#include "quickfocusrun.h"
#include "vxdevicecommand.h"
#include "vxdeviceimages.h"

#include "bcodepropertywidget.h"
#include "configlib.h"
#include "focusdialogs.h"
#include "usbdevicemanager.h"

#include <QCheckBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

using namespace qstest;

namespace {
// A generated picture to click on.
QPixmap picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(60, 60, 60));
    QPainter p(&image);
    p.setPen(QPen(Qt::white, 3));
    for (int x = 0; x < w; x += 40)
        p.drawLine(x, 0, x, h);
    p.fillRect(w / 3, h / 3, w / 3, h / 3, QColor(230, 230, 230));
    return QPixmap::fromImage(image);
}

void click(QWidget *w, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Answers the next point dialog with a click at a fraction of its picture; keeps where.
QRect g_clickedRect;
QPoint g_clickedAt;
void clickPointDialogLater(double fx, double fy)
{
    QTimer::singleShot(50, [fx, fy] {
        auto *dlg = qobject_cast<SelectPointFocusDlg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        dlg->layoutImage();
        g_clickedRect = dlg->imageRect();
        g_clickedAt = QPoint(g_clickedRect.left() + int(g_clickedRect.width() * fx),
                             g_clickedRect.top() + int(g_clickedRect.height() * fy));
        click(dlg, g_clickedAt);
    });
}
// An auto focus the reader never finishes, with a limit far beyond the test's wait, polled
// twice already.
bool startLongFocus(QuickFixture &f)
{
    QuickRunTimings t = shortTimings();
    t.focusLimitMs = 30000;
    QuickSettingsWidget::setRunTimings(t);
    f.device.fake().control("focus-stuck");
    f.quick->focusRun()->startAuto();
    return DeviceFixture::waitFor([&] { return f.sentCount("FOCQAT") >= 2; });
}
} // namespace

class TstFocusRuns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }
    void init() { MainFrame::clearToastCalls(); }

    void clickToPixel_data()
    {
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("expected");
        // A 640 x 480 image in 400 x 300 fills the dialog.
        QTest::newRow("centre") << QSize(400, 300) << true << QPoint(200, 150) << QPoint(320, 240);
        QTest::newRow("right and bottom edge") << QSize(400, 300) << true << QPoint(400, 300) << QPoint(640, 480);
        QTest::newRow("top left") << QSize(400, 300) << true << QPoint(0, 0) << QPoint(0, 0);
        // 500 x 300: the picture is 400 wide, 50 px of black on either side.
        QTest::newRow("left margin") << QSize(500, 300) << true << QPoint(10, 150) << QPoint(0, 240);
        QTest::newRow("right margin") << QSize(500, 300) << true << QPoint(495, 150) << QPoint(640, 240);
        // Nothing shown: the whole dialog is the picture.
        QTest::newRow("no picture") << QSize(500, 300) << false << QPoint(250, 150) << QPoint(320, 240);
    }
    void clickToPixel()
    {
        QFETCH(QSize, dialog);
        QFETCH(bool, withPicture);
        QFETCH(QPoint, at);
        QFETCH(QPoint, expected);
        SelectPointFocusDlg dlg(640, 480, withPicture ? picture(640, 480) : QPixmap());
        dlg.resize(dialog);
        dlg.layoutImage();
        click(&dlg, at);
        QCOMPARE(dlg.result(), 11);
        QCOMPARE(QPoint(dlg.pointX(), dlg.pointY()), expected);
    }

    void choiceDialog()
    {
        for (bool showAlternate : {true, false}) {
            setting("FOCPOS", "check", "1");
            AutoFocusSettingDlg dlg;
            dlg.init(showAlternate);
            QCOMPARE(dlg.size(), QSize(240, 160));
            QCOMPARE(dlg.alternateBox()->isVisibleTo(&dlg), showAlternate);
            QVERIFY(dlg.alternateBox()->isChecked());
            dlg.alternateBox()->setChecked(false);
            auto *point = dlg.findChild<QPushButton *>("btnPointFocus");
            QTimer::singleShot(0, point, &QPushButton::click);
            QCOMPARE(dlg.exec(), 11);
            QCOMPARE(VXSettings::instance()->value("check", "FOCPOS").toString().toInt(), 0);
        }
    }

    void autoFocusStoresPosition()
    {
        QuickFixture f;
        QVERIFY(f.start());
        setting("FOCPOS", "check", "1");
        QVERIFY(f.tool("Id_Tool_AutoFocus"));
        emit f.tool("Id_Tool_AutoFocus")->clickedButton(false);
        QVERIFY(!f.quick->focusRun()->isIdle());
        // The pointer was on the button when the waiting overlay covered it.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(f.tool("Id_Tool_AutoFocus"), &enter);
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->focusRun()->isIdle(); }));
        QVERIFY(!f.tool("Id_Tool_AutoFocus")->isHovered());
        QCOMPARE(bctest::toastTexts(), QStringList{tr_("#IDS_FocusPositionIs").arg(57)});
        QCOMPARE(tr_("#IDS_FocusPositionIs").arg(107), QString("Focus position: 107"));
        QVERIFY(f.sent().contains("FOCAUT"));
        // The page's Focus position field shows the new position.
        VXControlBase *field = f.quick->currentSettingsPage()->findControl("FOCPOS");
        if (!field)
            field = f.quick->globalPage()->findControl("FOCPOS");
        QVERIFY(field);
        QTRY_COMPARE(field->value().toString(), QString("57"));
        // The settings in force take the new position as a temporary setting.
        QCOMPARE(f.device.currentState({"FOCPOS"}).value("FOCPOS").toString(), QString("57"));
    }

    void pointFocusSendsPoint()
    {
        QuickFixture f;
        QVERIFY(f.start());
        f.quick->imageView()->imageWidget()->setImage(picture(640, 480), VXMarkMap());
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        clickPointDialogLater(0.5, 0.5);
        f.quick->focusRun()->startPoint();
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->focusRun()->isIdle(); }));
        const QStringList points = f.seen("FOCPOT");
        QCOMPARE(points.size(), 1);
        // The device image size (IMGGWH of the sample) scales the click.
        const ImageRequestParams image = f.device.command()->images().imageParams();
        const QRect r = g_clickedRect;
        QCOMPARE(points.first(), QString("%1X%2Y")
                                     .arg(image.nWidth * (g_clickedAt.x() - r.left()) / r.width())
                                     .arg(image.nHeight * (g_clickedAt.y() - r.top()) / r.height()));
        // Escape: no focus, a toast on the page.
        QTimer::singleShot(50, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                QTest::keyClick(w, Qt::Key_Escape);
        });
        f.quick->focusRun()->startPoint();
        QVERIFY(f.quick->focusRun()->isIdle());
        QCOMPARE(f.toasts(), QStringList{tr_("#IDS_CancelOperation")});
        QCOMPARE(f.seen("FOCPOT").size(), 1);
    }

    void stuckFocusEndsAtLimit()
    {
        QuickFixture f;
        QVERIFY(f.start());
        f.device.fake().control("focus-stuck");
        QElapsedTimer t;
        t.start();
        f.quick->focusRun()->startAuto();
        QVERIFY(f.quick->isBusy());
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->focusRun()->isIdle(); }));
        QVERIFY(t.elapsed() >= shortTimings().focusLimitMs);
        QCOMPARE(bctest::toastTexts(), QStringList{tr_("#IDS_AutoFocus_Failed")});
        QVERIFY(!f.quick->isBusy());
    }

    // Closing the studio stops the model: the run ends then, not at its limit.
    void closeDuringFocus()
    {
        QuickSettingsWidget::setRunTimings(shortTimings());
        QuickFixture f;
        QVERIFY(f.start());
        QVERIFY(startLongFocus(f));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(f.frame->stopBusy());
        QVERIFY(clock.elapsed() < 5000);
        QuickSettingsWidget::setRunTimings(shortTimings());
    }

    // The udev monitor names the node the reader was opened on; the run ends then, not at its
    // limit, and says it failed.
    void removalEndsFocus()
    {
        QuickFixture f;
        QVERIFY(f.start(DeviceFixture::Pty));
        QVERIFY(startLongFocus(f));
        QElapsedTimer clock;
        clock.start();
        // Another node going away leaves the run alone.
        emit USBDeviceManager::instance()->signal_DeviceArrival(false, true, QStringLiteral("/dev/ttyUSB9"));
        QTest::qWait(200);
        QVERIFY(!f.quick->focusRun()->isIdle());
        const QString node = qEnvironmentVariable("VX_SERIAL_PORTS").section('=', 1);
        QVERIFY(!node.isEmpty());
        emit USBDeviceManager::instance()->signal_DeviceArrival(false, true, node);
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->focusRun()->isIdle(); }));
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(bctest::toastTexts(), QStringList{tr_("#IDS_AutoFocus_Failed")});
        QVERIFY(!f.quick->isBusy());
        QuickSettingsWidget::setRunTimings(shortTimings());
    }
};

VX_BARCODE_TEST_MAIN(TstFocusRuns)
#include "tst_focusruns.moc"
