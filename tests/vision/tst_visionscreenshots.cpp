// The vision screens as a user sees them, audited and written to build/screenshots: the run
// view after eight results of the demo camera, the image settings (both pages), the save
// question and the result display of the demo solution.
#include "devicefixture.h"
#include "pushbuttonex.h"
#include "resultdisplaydlg.h"
#include "resultdisplaytree.h"
#include "savechangedtipdlg.h"
#include "solutioneditframe.h"
#include "visioneditframe.h"
#include "visionimagesettingdlg.h"
#include "visionimageview.h"
#include "visionimageviewprivate.h"
#include "visionimagewall.h"
#include "visionimagewidget.h"
#include "resultstatewidgetex.h"
#include "visionresultoutput.h"
#include "../common/visiontest.h"
#include "vxi18nutil.h"
#include "vxscreenaudit.h"
#include "vxuihelper.h"

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {

// Not a single colour: some pixel differs clearly from the first.
bool varied(QWidget *w)
{
    // Grabs the widget as it would be painted and samples every third pixel in both directions,
    // about one in nine, which is enough to find a drawn element without reading the whole
    // picture.
    const QImage img = w->grab().toImage();
    // A widget of zero size gives a null image; it counts as not varied, and it must be caught
    // before pixel (0, 0) is read.
    if (img.isNull())
        return false;
    const QColor first = img.pixelColor(0, 0);
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QColor c = img.pixelColor(x, y);
            // The differences of the three channels are added. Against white, (235, 235, 235)
            // gives exactly 60 and is still the same colour; (234, 235, 235) gives 61 and counts
            // as different.
            if (qAbs(c.red() - first.red()) + qAbs(c.green() - first.green()) + qAbs(c.blue() - first.blue()) > 60)
                return true;
        }
    return false;
}

// Collects texts that still show their translation key instead of words. Hidden widgets are
// skipped, so call it after show(), and again for each page of a stack.
QStringList keysShown(QWidget *top)
{
    QStringList keys;
    for (QLabel *l : top->findChildren<QLabel *>())
        if (l->isVisible() && l->text().startsWith("#IDS_"))
            keys << l->text();
    // QAbstractButton takes in check boxes, radio buttons and tool buttons as well as push
    // buttons; texts in lists or line edits are not looked at.
    for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().startsWith("#IDS_"))
            keys << b->text();
    return keys;
}

} // namespace

// Drives each screen into a known state, checks it with keysShown and partly with varied, and then
// takes the picture. The run views and the result display use the offline camera started once in
// initTestCase; the two settings and question dialogs need no camera.
class TestVisionScreenshots : public QObject
{
    Q_OBJECT
private:
    DeviceFixture m_camera;

private slots:
    void initTestCase() { QVERIFY(m_camera.startCamera(DeviceFixture::Offline)); }
    void cleanupTestCase() { m_camera.stop(); }

    void runView()
    {
        VisionEditFrame frame;
        frame.resize(1500, 950);
        QVERIFY(frame.init(m_camera.deviceId(), QVariant()));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::mouseClick(frame.findChild<PushButtonEx *>("btnRun"), Qt::LeftButton);
        QVERIFY(visiontest::waitUntil([&] { return frame.shownResults() >= 8; }, 10000));
        QTest::mouseClick(frame.findChild<PushButtonEx *>("btnStop"), Qt::LeftButton);
        // Run comes back into view once the stop has taken effect; only then can the queue below
        // drain for good.
        QVERIFY(visiontest::waitUntil([&] { return frame.findChild<PushButtonEx *>("btnRun")->isVisible(); }, 5000));
        QVERIFY(visiontest::waitUntil([&] { return frame.queuedResults() == 0; }, 3000));
        QTest::qWait(200);
        // At least eight results went through, yet the wall holds four entries.
        QCOMPARE(frame.imageView()->imageWall()->entryCount(), 4);
        QVERIFY(keysShown(&frame).isEmpty());
        // The casts give the braced list one element type, which a range-based for needs to deduce
        // it.
        for (QWidget *part : {static_cast<QWidget *>(frame.imageView()->imageWidget()),
                              static_cast<QWidget *>(frame.imageView()->imageWall()),
                              static_cast<QWidget *>(frame.resultStatics()),
                              static_cast<QWidget *>(frame.resultOutput())})
            QVERIFY2(varied(part), qPrintable(part->objectName()));
        QVERIFY(vxtest::shootScreen(&frame, "vision_runview"));
    }

    // 5 MP pictures at fit-to-window, pushed faster than the display rate: the verdict badge
    // and the mark labels at their screen size, and how many results were skipped.
    void runView5MP()
    {
        VisionEditFrame frame;
        frame.resize(1500, 950);
        QVERIFY(frame.init(m_camera.deviceId(), QVariant()));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.imageView()->imageWall()->clearRecentImages();
        // 2448 × 2048 is 5,013,504 pixels, the 5 MP of the name.
        QImage picture(2448, 2048, QImage::Format_RGB888);
        picture.fill(QColor(70, 78, 86));
        {
            // The inner block ends the painter before the picture is saved.
            QPainter p(&picture);
            p.fillRect(QRect(700, 500, 1100, 1000), QColor(190, 190, 170));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        // Positions are in picture pixels. The circle spans x 830 to 1670 and y 580 to 1420,
        // inside the bright rectangle drawn above, and the text starts 40 pixels above its top
        // edge.
        const QByteArray marks = "{\"position\":[{\"uuid\":\"n1\",\"elements\":["
                                 "{\"type\":\"circle\",\"id\":\"hole\",\"points\":[[1250,1000]],\"radius\":420},"
                                 "{\"type\":\"zqkit_text\",\"id\":\"Barcode 1: 4006381333931\",\"points\":[[760,460]]}]}]}";
        qint64 now = 5000000;
        // The frame now reads its time from the local variable, which stands still while the
        // twelve results are pushed; the skip count therefore does not depend on the speed of the
        // machine.
        frame.clock = [&] { return now; };
        QSignalSpy shown(frame.imageView()->viewPrivate(), &VisionImageViewPrivate::imageShown);
        for (int i = 0; i < 12; ++i) {
            QByteArray payload;
            VXUIHelper::appendLengthPrefixedField(
                payload, "JsonResult",
                QStringLiteral("{\"CountMsg\":{\"CurStat\":0,\"TotalOK\":%1,\"TotalNG\":%2,\"CurTime\":41.5}}")
                    .arg(1190 + i).arg(21).toUtf8());
            VXUIHelper::appendLengthPrefixedField(payload, "OutputImg", png);
            VXUIHelper::appendLengthPrefixedField(payload, "imgType", "png");
            VXUIHelper::appendLengthPrefixedField(payload, "OutputPos", marks);
            // A direct call by name: it returns after the frame has taken the result, with no
            // event loop in between, so all twelve are in before the clock moves.
            QMetaObject::invokeMethod(&frame, "OnMessageReceived", Qt::DirectConnection,
                                      Q_ARG(QByteArray, visiontest::pushFrame(payload)));
        }
        // Moves the frame's clock on, so that results held back by the display rate come due.
        now += 5000;
        QVERIFY(visiontest::waitUntil([&] { return frame.queuedResults() == 0; }, 5000));
        // An empty queue is not enough: pictures are still being decoded after they leave it, and
        // the badge can only be measured on the finished one.
        QVERIFY(visiontest::waitUntil([&] { return frame.imageView()->viewPrivate()->decodesPending() == 0; }, 10000));
        QTest::qWait(300);
        // Seven of twelve shown means five skipped. The expected text is built from the same
        // translation, so the check holds in any language.
        QCOMPARE(frame.resultStatics()->noteLabel()->text(),
                 VXI18nUtil::translate("#IDS_Vision_ShownOf").replace("%1", "7").replace("%2", "12"));
        // The NG badge on the screen: rows of red about 120 pixels wide (the frame's top edge,
        // red across the whole picture, is no badge row).
        VisionImageWidget *widget = frame.imageView()->imageWidget();
        const QImage screen = widget->grab().toImage();
        int widest = 0;
        for (int y = 0; y < screen.height(); y += 2) {
            int run = 0, longest = 0;
            for (int x = 0; x < screen.width(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                // Length of the red stretch ending at this pixel, back to 0 at any other colour:
                // red, red, grey, red gives 1, 2, 0, 1, and longest stays 2.
                run = c.red() > 150 && c.green() < 90 && c.blue() < 90 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest < screen.width() / 2)
                widest = std::max(widest, longest);
        }
        // Allows 20 pixels either way around 120. With no red at all widest stays 0 and the check
        // fails, printing the measured value.
        QVERIFY2(widest >= 100 && widest <= 140, qPrintable(QString::number(widest)));
        QVERIFY(keysShown(&frame).isEmpty());
        QVERIFY(vxtest::shootScreen(&frame, "vision_runview_5mp"));
    }

    void imageSettings()
    {
        VisionImageSettingDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(keysShown(&dlg).isEmpty());
        QVERIFY(vxtest::shootScreen(&dlg, "vision_imagesettings"));
        dlg.menuList()->setCurrentRow(1);
        QCOMPARE(dlg.pageStack()->currentIndex(), 1);
        // Asked again because the labels of the second page were hidden during the first check.
        QVERIFY(keysShown(&dlg).isEmpty());
        QVERIFY(vxtest::shootScreen(&dlg, "vision_imagesettings_save"));
        dlg.reject();
    }

    void saveQuestion()
    {
        SaveChangedTipDlg dlg;
        dlg.setTipText(VXI18nUtil::translate("#IDS_SaveSolution_Tips"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(keysShown(&dlg).isEmpty());
        QVERIFY(vxtest::shootScreen(&dlg, "vision_savechanged"));
        dlg.reject();
    }

    void resultDisplay()
    {
        visiontest::CameraContext context(m_camera.connector());
        // This editor is not shown; it only loads the demo solution so that its workflows can be
        // passed to the dialog. It is declared first and so outlives the dialog.
        SolutionEditFrame editor;
        VXPageDeviceLink::handTo(&editor, &context);
        QVERIFY(editor.setDevice(m_camera.connector()));
        ResultDisplayDlg dlg;
        dlg.setSolution(m_camera.connector(), editor.workflows(), {});
        QCOMPARE(dlg.tree()->topLevelItemCount(), 2);
        // Ticks the box in the second column of the first workflow's second child, so the picture
        // has a chosen entry.
        dlg.tree()->topLevelItem(0)->child(1)->setCheckState(1, Qt::Checked);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(keysShown(&dlg).isEmpty());
        QVERIFY(vxtest::shootScreen(&dlg, "vision_resultdisplay"));
        dlg.reject();
    }
};

VISION_TEST_MAIN(TestVisionScreenshots)
#include "tst_visionscreenshots.moc"
