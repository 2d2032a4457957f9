// The barcode image as a user reaches it: home page -> the fake reader (its demo picture over
// TCP, multi-area mode, AI images on) -> Quick settings. A decode image and an AI image with
// their results drawn; the area menu's grid reaching the reader and its flash; the result
// field chooser's choice stored and drawn. Menus and dialogs are answered from a timer, as a
// user would click them.
#include "imageviewtest.h"
#include "../common/modalanswers.h"

#include "addroisettingdlg.h"
#include "bcodeeditframe.h"
#include "bcodemarkkit.h"
#include "bcoderoikit.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "quicksettingswidget.h"
#include "setbarcodeinfofielddlg.h"
#include "vxdeviceimages.h"
#include "vxhostwindow.h"
#include "vxmarkdatastream.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <functional>

using namespace ivtest;

namespace {

// Runs step on the first popup menu or modal dialog (of that class) that shows, from a timer,
// while the caller sits in the menu's or dialog's own loop.
void whenShown(const char *className, std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    const QByteArray name(className);
    int tries = 0;
    QObject::connect(timer, &QTimer::timeout, [timer, name, step, tries]() mutable {
        QWidget *w = QApplication::activePopupWidget();
        if (!w || !w->inherits(name.constData()))
            w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->inherits(name.constData())) {
            timer->stop();
            timer->deleteLater();
            step(w);
        } else if (++tries > 250) {
            timer->stop();
            timer->deleteLater();
            if (QWidget *stray = QApplication::activePopupWidget())
                stray->close();
        }
    });
    timer->start();
}

// As a click does: the menu closes, then the entry triggers (the menu lives until its loop ends).
void triggerMenuEntry(QWidget *menu, const QString &id)
{
    QAction *action = menu->findChild<QAction *>(id);
    menu->close();
    if (action)
        action->trigger();
}

int countIn(const QList<DeviceFrame> &frames, const QString &prefix)
{
    int n = 0;
    for (const DeviceFrame &f : frames)
        for (const QString &c : f.commands)
            n += c.startsWith(prefix) ? 1 : 0;
    return n;
}

// Reddish text pixels (the result lines' labels) in a rectangle of the picture, as shown.
int labelPixels(BCodeImageWidget *w, const QRectF &picture)
{
    const QImage shot = w->grab().toImage();
    const QRect r = w->view()->mapFromScene(w->item()->mapToScene(picture)).boundingRect() & shot.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += (c.red() > 170 && c.green() < 90 && c.blue() < 90) ? 1 : 0;
        }
    return n;
}

// The colour shown at a picture point that best fits `fits` within two screen pixels: an
// outline 2 image pixels wide may fall beside the exact point at a small view scale.
QColor shownNear(BCodeImageWidget *w, const QPointF &picture, const std::function<bool(const QColor &)> &fits)
{
    const QImage shot = w->grab().toImage();
    const QPoint at = w->view()->mapFromScene(w->item()->mapToScene(picture));
    for (int dy = 0; dy <= 2; ++dy)
        for (int dx = 0; dx <= 2; ++dx)
            for (const QPoint &d : {QPoint(dx, dy), QPoint(-dx, dy), QPoint(dx, -dy), QPoint(-dx, -dy)}) {
                const QColor c = shot.pixelColor(at + d);
                if (fits(c))
                    return c;
            }
    return shot.pixelColor(at);
}
bool isGreen(const QColor &c) { return c.green() > 150 && c.red() < 120 && c.blue() < 120; }
bool isBlue(const QColor &c) { return c.blue() > c.red() + 40 && c.blue() > c.green() + 40; }

} // namespace

class TstBCodeImageE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void decodeAndAiImages();
    void chosenFieldIsStoredAndDrawn();
    // Last: the flash save's toast and the reads after it would close a menu opened meanwhile.
    void gridOfAreasReachesTheReader();
    void cleanupTestCase();

private:
    std::unique_ptr<DeviceFixture> m_device;
    std::unique_ptr<MainFrame> m_main;
    BCodeEditFrame *m_frame = nullptr;
    BCodeImageView *m_view = nullptr;
    BCodeImageWidget *widget() const { return m_view->imageWidget(); }
};

void TstBCodeImageE2e::initTestCase()
{
    registerBarcodeMarks();
    VXSettings *s = VXSettings::instance();
    s->setValue("cmd", "0,0,0,0,0", "IMGGET");
    s->setValue("ai", "0", "IMGGET");
    s->setValue("nodraw", QVariant(), "MARKKIT");
    m_device = std::make_unique<DeviceFixture>();
    m_main = std::make_unique<MainFrame>();
    m_main->resize(1500, 900);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

    // The reader: the demo picture, the multi-area mode, AI images on (its IMGLIE answer 1),
    // the demo's results.
    DeviceFixture &device = *m_device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    for (const QByteArray &c :
         {"image " + demoPicture().toUtf8(), QByteArray("set CADENA * 3"), QByteArray("set IMGLIE ^ 1"),
          "result-json GLI " + sourcePath("data/samples/barcode-results/imggli.json").toUtf8()})
        QVERIFY2(device.fake().control(c), c.constData());
    QFile tgt(sourcePath("data/samples/barcode-results/imgtgt-5.txt"));
    QVERIFY(tgt.open(QIODevice::ReadOnly));
    QVERIFY(device.fake().control("result-text 5 " + tgt.readAll().trimmed()));
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    QVERIFY(DeviceFixture::waitFor([&] { return !device.connector() || !device.connector()->isConnected(); }));

    // Home page -> the reader -> Quick settings.
    MainPageClient *home = m_main->homePage();
    home->OnDeviceClicked(device.deviceId(), info);
    home->connectToEdit(DeviceEditMode_QuickSettings);
    QVERIFY(DeviceFixture::waitFor([&] { return m_main->getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000));
    auto *panel = qobject_cast<DeviceEditClient *>(m_main->pages()->currentWidget());
    m_frame = panel ? qobject_cast<BCodeEditFrame *>(panel->currentFrame()) : nullptr;
    QVERIFY(m_frame);
    m_view = m_frame->quickPage()->imageView();
    QVERIFY(m_view);
    // The multi-area tool with the reader's limit (1-8S).
    QTRY_COMPARE(widget()->roiTool().value("toolId").toString(), QString("3"));
    QCOMPARE(widget()->roiTool().value("maxCount").toInt(), 8);
}

void TstBCodeImageE2e::decodeAndAiImages()
{
    DeviceFixture &device = *m_device;
    BCodeImageViewPrivate *p = m_view->privateView();

    // A good read pushed by the reader with auto-save on: the page fetches that read's image.
    VXSettings::publishLocalSetting("autoSaveImage", "1");
    QTemporaryDir dir;
    const QString stream = dir.filePath("read.bin");
    QProcess gen;
    gen.start("python3", {sourcePath("tests/device/tools/resultgen.py"), "--out", stream, "--json", dir.filePath("read.json"),
                          "--count", "1", "--seed", "3"});
    QVERIFY(gen.waitForFinished(20000));
    QCOMPARE(gen.exitCode(), 0);
    device.clearFrames();
    QVERIFY(device.fake().control("push-results " + stream.toUtf8() + " 3 48"));
    QTRY_VERIFY_WITH_TIMEOUT(countIn(device.frames(), "IMGTGT") >= 1, 15000);
    QTRY_VERIFY(p->isFetchIdle());
    QTRY_COMPARE(widget()->overlay().resultCount(), 2);
    VXSettings::publishLocalSetting("autoSaveImage", "0");
    // The reader holds a result text for kind 5 alone: the two codes came with a 5T request.
    QCOMPARE(countIn(device.frames(), "IMGTGT"), 1);
    QCOMPARE(widget()->pixmap().size(), QSize(1280, 960));
    const QVector<VXMarkBase *> marks = widget()->item()->markKit()->marks();
    QCOMPARE(marks.size(), 1);
    QVERIFY(qobject_cast<VXMarkDataStream *>(marks.first()));
    QCOMPARE(widget()->overlay().code(1).points[1], QPoint(1137, 360));
    QTest::qWait(50);
    // Green on the QR code's top edge and the Code 128's left edge.
    for (const QPointF &edge : {QPointF(290, 324), QPointF(670, 500)}) {
        const QColor c = shownNear(widget(), edge, isGreen);
        QVERIFY2(isGreen(c), qPrintable(c.name()));
    }

    // The pixel read-out follows the mouse: the picture point and its colour.
    QWidget *viewport = widget()->view()->viewport();
    const QPoint over = widget()->view()->mapFromScene(widget()->item()->mapToScene(QPointF(300.4, 200.4)));
    const QPoint pt = widget()->item()->mapFromScene(widget()->view()->mapToScene(over)).toPoint();
    QMouseEvent move(QEvent::MouseMove, over, viewport->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    const int grey = qGray(widget()->pixmap().toImage().pixel(pt));
    QVERIFY(!p->pixelReadout()->isHidden()); // (the page folds the view area away on a small screen)
    QCOMPARE(p->pixelReadout()->text(),
             QStringLiteral("X %1  Y %2   R %3  G %3  B %3").arg(pt.x()).arg(pt.y()).arg(grey));

    // An AI image: AI on in the image settings, then Get image.
    VXSettings::instance()->setValue("ai", "1", "IMGGET");
    p->deviceCommandObject()->images().loadImageParams();
    device.clearFrames();
    p->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(p->isFetchIdle());
    QTRY_COMPARE(countIn(device.frames(), "IMGGLI"), 1);
    QTRY_COMPARE(widget()->overlay().boxes().size(), 2);
    QCOMPARE(widget()->overlay().resultCount(), 2);
    QCOMPARE(widget()->overlay().box(1).points[2], QPoint(1152, 675));
    QTest::qWait(50);
    // The AI box around the Code 128 is blue.
    const QColor box = shownNear(widget(), QPointF(900, 345), isBlue);
    QVERIFY2(isBlue(box), qPrintable(box.name()));
    VXSettings::instance()->setValue("ai", "0", "IMGGET");
    m_view->privateView()->deviceCommandObject()->images().loadImageParams();
}

void TstBCodeImageE2e::gridOfAreasReachesTheReader()
{
    DeviceFixture &device = *m_device;
    BCodeImageWidget *w = widget();
    device.clearFrames();
    // Right click -> "Add areas" -> 2 x 2 -> OK, then Close.
    bool menuHadEntry = false, dialogSeen = false;
    whenShown("QMenu", [&](QWidget *menu) {
        menuHadEntry = menu->findChild<QAction *>("ID_ADD_ROI") != nullptr;
        whenShown("AddROISettingDlg", [&](QWidget *dlg) {
            dialogSeen = true;
            dlg->findChild<QSpinBox *>("spinXCount")->setValue(2);
            dlg->findChild<QSpinBox *>("spinYCount")->setValue(2);
            dlg->findChild<QAbstractButton *>("IDD_OK")->click();
            // It stays open for another grid; the user closes it.
            QTimer::singleShot(50, dlg, [dlg] { dlg->findChild<QAbstractButton *>("IDD_CANCEL")->click(); });
        });
        triggerMenuEntry(menu, "ID_ADD_ROI");
    });
    QWidget *viewport = w->view()->viewport();
    const QPoint at = w->view()->mapFromScene(w->item()->mapToScene(QPointF(640, 150)));
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &e);
    QVERIFY(menuHadEntry);
    QVERIFY(dialogSeen);

    // Four areas, 10-pixel margins and gaps on the 1280 x 960 picture.
    QTRY_COMPARE(w->roiRects().size(), 4);
    QCOMPARE(w->roiRects().first(), QRect(QPoint(10, 10), QPoint(634, 474)));
    QTRY_VERIFY(countIn(device.frames(), "CADMRI") >= 1);
    const QString sent = device.currentState({"CADMRI"}).value("CADMRI").toString();
    for (const char *area : {"0I10L10T634R474B", "1I645L10T1269R474B", "2I10L485T634R949B", "3I645L485T1269R949B"})
        QVERIFY2(sent.contains(area), qPrintable(sent));

    // Save to the reader's flash: the four areas are what it keeps.
    ModalAnswers answers({ModalAnswers::first(), ModalAnswers::first()});
    QAbstractButton *save = m_frame->toolBarButton("Id_Btn_SaveToDevice");
    QVERIFY(save);
    save->click();
    QTRY_COMPARE(device.storedState().value("CADMRI").toString(), sent);
}

void TstBCodeImageE2e::chosenFieldIsStoredAndDrawn()
{
    BCodeImageWidget *w = widget();
    // A decode image again, so the lines are there to count.
    QFile tgt(sourcePath("data/samples/barcode-results/imgtgt-5.txt"));
    QVERIFY(tgt.open(QIODevice::ReadOnly));
    m_view->privateView()->showImageEx(w->pixmap(), "IMGTGT5T0R0F#" + tgt.readAll().trimmed());
    QCOMPARE(w->overlay().resultCount(), 2);
    QTest::qWait(50);
    // The lines below the QR code: labels start at its left edge.
    const QRectF lines(160, 580, 140, 200);
    const int before = labelPixels(w, lines);

    // The chooser lists what the reader the edit frame edits offers (all nine fields here).
    QVERIFY(VXOpenFrames::frame<BCodeEditFrame>() && VXOpenFrames::frame<BCodeEditFrame>()->connector()
            && VXOpenFrames::frame<BCodeEditFrame>()->connector()->command());

    // Right click -> "Result fields" -> tick contrast -> OK.
    QStringList rows;
    bool menuSeen = false, dialogSeen = false;
    whenShown("QMenu", [&](QWidget *menu) {
        menuSeen = true;
        whenShown("SetBarcodeInfoFieldDlg", [&](QWidget *dlg) {
            dialogSeen = true;
            auto *chooser = static_cast<SetBarcodeInfoFieldDlg *>(dlg);
            rows = chooser->rowLetters();
            if (QCheckBox *c = chooser->fieldBox("C"))
                c->click();
            dlg->findChild<QAbstractButton *>("IDD_OK")->click();
        });
        triggerMenuEntry(menu, "ID_SET_BARCODE_INFOFIELD");
    });
    QVERIFY2(!QApplication::activePopupWidget() && !QApplication::activeModalWidget(),
             QApplication::activePopupWidget() ? QApplication::activePopupWidget()->metaObject()->className()
             : QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "");
    QWidget *viewport = w->view()->viewport();
    const QPoint at = w->view()->mapFromScene(w->item()->mapToScene(QPointF(640, 900)));
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &e);
    QVERIFY(menuSeen);
    QVERIFY(dialogSeen);
    // The reader offers all nine fields ("ABCDEFGHI").
    QCOMPARE(rows.size(), 9);
    QCOMPARE(VXSettings::instance()->value("nodraw", "MARKKIT", QVariant()).toString(), QString("X,D,A,Q"));
    QVERIFY(w->item()->markKit()->infoFields().contrast);
    w->item()->update();
    QTest::qWait(50);
    const int after = labelPixels(w, lines);
    QVERIFY2(after > before + 40, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
}

void TstBCodeImageE2e::cleanupTestCase()
{
    VXSettings::instance()->setValue("nodraw", QVariant(), "MARKKIT");
    if (!m_frame)
        return;
    ModalAnswers answers({ModalAnswers::click("btnSave"), ModalAnswers::first(), ModalAnswers::first()});
    m_frame->toolBarButton("Id_Btn_MainPage")->click();
    QTRY_COMPARE(m_main->getCurPanelId(), MainFramePanel_Home);
    m_main.reset();
    m_device.reset();
}

VX_BARCODE_TEST_MAIN(TstBCodeImageE2e)
#include "tst_bcodeimage_e2e.moc"
