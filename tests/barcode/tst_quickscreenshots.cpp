// Pictures of the quick page's frames and dialogs with realistic content, in
// <build>/screenshots: the page mid-test on the fake reader (under Xvfb: it needs a large
// screen), the performance view, the self-learning form, both test settings dialogs and
// the two focus dialogs. Every visible text is translated.

#include "quicktest.h"
#include "quickreadtests.h"
#include "vxdevicecommand.h"
#include "vxscreenaudit.h"

#include "focusdialogs.h"
#include "selflearningform.h"
#include "tabwidgetex.h"
#include "testsettingsdlg.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTabBar>
#include <QPainter>
#include <QtTest>

using namespace qstest;

namespace {
QString dir()
{
    const QString d = QStringLiteral(VX_BINARY_DIR "/screenshots");
    QDir().mkpath(d);
    return d;
}

// A key without a text shows as itself, with or without its '#'.
bool isKey(const QString &text)
{
    // The trim matters because some captions are padded with leading spaces, which would otherwise
    // hide the '#' or the prefix.
    const QString t = text.trimmed();
    return t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1String("IDS_")) || t.startsWith(QLatin1String("ID_"));
}

// Stops at the first key found and logs it. findChildren walks the whole subtree but leaves out
// root itself, so root's own text is not checked. Hidden widgets are passed over, so root has to
// be shown before the call.
bool hasUntranslated(QWidget *root)
{
    // In the return below the comma operator ends the expression: the warning is streamed first,
    // then true is the value returned.
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisible() && isKey(l->text()))
            return qWarning() << "untranslated" << l->objectName() << l->text(), true;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && isKey(b->text()))
            return qWarning() << "untranslated" << b->objectName() << b->text(), true;
    // Tab captions belong to the bar and are no labels or buttons, so the two searches above miss
    // them.
    for (QTabBar *t : root->findChildren<QTabBar *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->isVisible() && isKey(t->tabText(i)))
                return qWarning() << "untranslated tab" << t->tabText(i), true;
    return false;
}

// Showing comes first, since the text check sees visible widgets only. An untranslated text
// returns false before any picture is taken, and the caller's QVERIFY then fails.
bool save(QWidget *w, const char *name)
{
    w->show();
    QTest::qWait(150);
    if (hasUntranslated(w))
        return false;
    return vxtest::shootScreen(w, QLatin1String(name));
}

// A generated camera picture: a label with a barcode-like pattern on a grey ground.
QPixmap scene(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(70 + (x + y) % 40, 70 + (x + y) % 40, 75 + (x + y) % 40));
    QPainter p(&image);
    const QRect label(w / 4, h / 3, w / 2, h / 3);
    p.fillRect(label, QColor(235, 235, 225));
    int x = label.left() + 20;
    // Even steps paint a bar, odd ones leave the ground as a gap. The widths repeat every five
    // steps as 2, 4, 6, 3, 5, so the painted bars run 2, 6, 5, 4, 3. Both ends keep a 20 pixel
    // margin.
    for (int i = 0; x < label.right() - 20; ++i) {
        const int bar = 2 + (i * 7) % 5;
        // The bars start 15 pixels below the label's top and end 30 above its bottom, which leaves
        // room for the digits.
        if (i % 2 == 0)
            p.fillRect(x, label.top() + 15, bar, label.height() - 45, Qt::black);
        x += bar + 1;
    }
    p.setPen(Qt::black);
    p.drawText(label.adjusted(0, 0, 0, -8), Qt::AlignBottom | Qt::AlignHCenter, QStringLiteral("4006381333931"));
    return QPixmap::fromImage(image);
}
} // namespace

class TstQuickScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }

    void quickSettingsMidTest()
    {
        if (!MainFrame::isScreenLargerThan(1024, 768))
            QSKIP("offscreen's screen is 800 x 600: run under Xvfb");
        QuickFixture f;
        QVERIFY(f.start());
        f.device.fake().control("runs read-ms 150");
        f.device.fake().control("noread 2");
        f.frame->resize(1560, 940);
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        f.quick->imageView()->imageWidget()->setImage(scene(1280, 960), VXMarkMap());
        // At 150 ms a read, 1000 reads take about 150 s, so the run is still going when the
        // picture is taken; the twelve rows need only about 2 s.
        setting("TestEx", "NumberOfTimes", 1000);
        f.quick->readTests()->toggleTestEx();
        QVERIFY(DeviceFixture::waitFor([&] { return f.quick->testPane()->lines().size() >= 12; }, 10000));
        QTest::qWait(300);
        QVERIFY(save(f.frame.get(), "quicksettings.png"));
        // The second toggle asks the run to stop, and the wait lets it finish before the fixture
        // is destroyed.
        f.quick->readTests()->toggleTestEx();
        QVERIFY(f.waitTestIdle());
    }

    void perfAnalysis()
    {
        PerfAnalysisWidget w;
        w.resize(900, 320);
        // The three sums are running totals, not values per step. Each step adds 10 reads: step 3
        // has 8 good ones, step 5 has 9, and step 38 meets both conditions and has 7. The totals
        // end at 400 reads and 384 good.
        int total = 0, good = 0, time = 0;
        for (int i = 0; i < 40; ++i) {
            total += 10;
            good += 10 - (i % 7 == 3 ? 2 : 0) - (i % 11 == 5 ? 1 : 0);
            time += 10 * (11 + (i * 5) % 9);
            // The updates follow each other without a pause, so the timer is reset to keep the
            // time since the previous one from counting.
            w.pointTimer().invalidate();
            w.updateStatistics(total, good, time);
        }
        QVERIFY(save(&w, "perfanalysis.png"));
        w.chartTabs()->setCurrentIndex(1);
        QVERIFY(save(&w, "perfanalysis-time.png"));
    }

    void dialogs()
    {
        // Declared outside the blocks so that it outlives the dialogs given its command. Each
        // block destroys its dialog before the next one is shown.
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        QPointer<VXDeviceCommand> cmd = device.command();
        {
            SelfLearningForm form(cmd, "1AA20AB500AC0AD1AE10AF40AG1AH8AI0AJ1AK0AL0AM0AN1AO",
                                  "0AA20AB500AC0AD0AE10AF40AG1AH8AI0AJ0AK0AL0AM0AN1AO",
                                  "0-2AN0-1AA1-500AB1-3000AC0-2AD0-1AE1-100AF1-100AG1-16AH1-16AI0-1AJ0-1AK0-1AL0-3AM0-2AO",
                                  true);
            QVERIFY(save(&form, "selflearning.png"));
            // A form that refused to close would still be visible and fail the check below.
            form.close();
            QVERIFY(!form.isVisible());
        }
        {
            TestSettingsDlg dlg(cmd);
            QVERIFY(save(&dlg, "testsettings.png"));
            dlg.reject();
            QVERIFY(!dlg.isVisible());
        }
        {
            TestExSettingsDlg dlg("TestEx", true);
            QVERIFY(save(&dlg, "testexsettings.png"));
            dlg.reject();
            QVERIFY(!dlg.isVisible());
        }
        {
            AutoFocusSettingDlg dlg;
            dlg.init(true);
            QVERIFY(save(&dlg, "autofocus.png"));
            dlg.reject();
            QVERIFY(!dlg.isVisible());
        }
        {
            // The width and height passed are those of the generated picture; keep the two in
            // step.
            SelectPointFocusDlg dlg(1280, 960, scene(1280, 960));
            dlg.resize(720, 480);
            QVERIFY(save(&dlg, "pointfocus.png"));
            dlg.reject();
            QVERIFY(!dlg.isVisible());
        }
    }
};

// The class is defined in a .cpp file, so its generated meta-object code has to be included after
// it.
VX_BARCODE_TEST_MAIN(TstQuickScreenshots)
#include "tst_quickscreenshots.moc"
