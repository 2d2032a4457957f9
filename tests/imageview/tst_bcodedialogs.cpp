// The multi-area dialog: what it shows from the settings it is given, which grids its OK
// accepts and refuses, what it reports, and that it stays open until Close. Screenshots of
// the dialog and of the area context menu over a small scene go to <build>/screenshots.
#include "../common/barcodetest.h"
#include "vxscreenaudit.h"

#include "roikittest.h"

#include "addroisettingdlg.h"
#include "toastlabel.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsView>
#include <QMenu>
#include <QProcess>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

using ivtest::shotPath;

namespace {
// Looks the child up by object name at any depth; the callers use the pointer unchecked, so a box
// renamed in the dialog must be renamed in these tests too.
QSpinBox *spin(const QWidget &dlg, const char *name) { return dlg.findChild<QSpinBox *>(QLatin1String(name)); }
QString label(const QWidget &dlg, const char *name) { return dlg.findChild<QLabel *>(QLatin1String(name))->text(); }

// x count, y count, x spacing, y spacing, top, bottom, left, right.
void fill(const QWidget &dlg, const QList<int> &v)
{
    // The order here is the order of every value list below: the i-th value goes to the i-th box.
    // A shorter list leaves the remaining boxes as they were, and a list may hold at most eight
    // values.
    const char *names[] = {"spinXCount", "spinYCount", "spinXSpacing", "spinYSpacing",
                           "spinTopSpacing", "spinBottomSpacing", "spinLeftSpacing", "spinRightSpacing"};
    // A QSpinBox clamps what it is given, so the settings that set the ranges must come first.
    // With a 1280 pixel wide image, an x spacing of 1300 would silently become 1279.
    for (int i = 0; i < v.size(); ++i)
        spin(dlg, names[i])->setValue(v.at(i));
}

// Counts the toasts that exist under the dialog, visible or not, so a test can tell one refusal
// from none or from two.
int toasts(const QWidget &dlg) { return dlg.findChildren<ToastLabel *>().size(); }

// The demo reader's picture (a gzipped PGM), read back with gzip itself.
QPixmap demoPixmap()
{
    // Needs gzip on the path. If it fails, the image data is empty and the pixmap null, which the
    // caller's size check catches.
    QProcess gz;
    gz.start("gzip", {"-dc", QStringLiteral(VX_SOURCE_DIR "/data/samples/images/demo-reader.pgm.gz")});
    gz.waitForFinished(10000);
    return QPixmap::fromImage(QImage::fromData(gz.readAllStandardOutput(), "PGM"));
}
} // namespace

// Each test builds its own dialog or kit rig, so no values, toasts or signals carry over from one
// to the next.
class TstBCodeDialogs : public QObject
{
    Q_OBJECT
private slots:
    void showsTheSettings();
    void refusedSettingsKeepTheStart();
    void okChecksTheGrid_data();
    void okChecksTheGrid();
    void reportsEveryAcceptedGridAndStaysOpen();
    void opensModallyAndCloses();
    void multiAreaScreenshot();
    void areaMenuScreenshot();
};

void TstBCodeDialogs::showsTheSettings()
{
    AddROISettingDlg dlg;
    QCOMPARE(dlg.windowTitle(), QString("Add multiple areas"));
    QCOMPARE(dlg.size(), QSize(280, 500));
    // The two sizes differ on purpose: the image size sets the spin box ranges, while the reader's
    // size appears only in the label.
    QVERIFY(dlg.setSettings({{"resolution", QSize(1280, 960)}, {"maxcount", 16}, {"devResolution", QSize(2592, 1944)}}));
    QCOMPARE(label(dlg, "labelResolution"), QString("2592 x 1944"));
    QCOMPARE(label(dlg, "labelMaxCount"), QString("16"));
    // Either count alone may reach the whole limit, as in 16 x 1 or 1 x 16; the product is judged
    // only on OK.
    QCOMPARE(spin(dlg, "spinXCount")->maximum(), 16);
    QCOMPARE(spin(dlg, "spinYCount")->maximum(), 16);
    for (const char *n : {"spinXSpacing", "spinLeftSpacing", "spinRightSpacing"})
        QCOMPARE(spin(dlg, n)->maximum(), 1279);
    for (const char *n : {"spinYSpacing", "spinTopSpacing", "spinBottomSpacing"})
        QCOMPARE(spin(dlg, n)->maximum(), 959);
    QCOMPARE(spin(dlg, "spinXCount")->minimum(), 1);
    QCOMPARE(dlg.cancelButton()->text(), QString("Close"));

    // Without the reader's size the label tells it is unknown.
    AddROISettingDlg bare;
    QVERIFY(bare.setSettings({{"resolution", QSize(640, 480)}, {"maxcount", 4}}));
    // This is how a default-constructed QSize prints, not a special text.
    QCOMPARE(label(bare, "labelResolution"), QString("-1 x -1"));
}

void TstBCodeDialogs::refusedSettingsKeepTheStart()
{
    AddROISettingDlg dlg;
    // Both the image size and the maximum count are required. Each of these calls lacks one, and
    // the second does not complete the first: the label stays empty and the boxes keep their
    // starting values and ranges.
    QVERIFY(!dlg.setSettings({{"resolution", QSize(1280, 960)}}));
    QVERIFY(!dlg.setSettings({{"maxcount", 9}}));
    QCOMPARE(label(dlg, "labelMaxCount"), QString());
    QCOMPARE(spin(dlg, "spinXCount")->value(), 3);
    QCOMPARE(spin(dlg, "spinXCount")->maximum(), 99);
    QCOMPARE(spin(dlg, "spinXSpacing")->value(), 10);
    // Without an image size every grid is refused.
    QSignalSpy changed(&dlg, &AddROISettingDlg::settingChanged);
    dlg.show();
    // The smallest possible grid, so its refusal can't come from its spacing or margins.
    fill(dlg, {1, 1, 0, 0, 0, 0, 0, 0});
    dlg.okButton()->click();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(toasts(dlg), 1);
}

// Across the width a grid fits when gaps, both margins and at least one pixel per column come to
// no more than the image width; rows follow the same rule with the height. Columns times rows must
// also stay within the maximum count, the limit itself included.
void TstBCodeDialogs::okChecksTheGrid_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<bool>("accepted");
    const QSize big(1280, 960), narrow(100, 960), low(1280, 100);
    QTest::newRow("3x3 within 9") << big << 9 << QList<int>{3, 3, 10, 10, 10, 10, 10, 10} << true;
    // 4 x 3 = 12 areas exceed 9, though the pixels would suffice.
    QTest::newRow("4x3 over 9") << big << 9 << QList<int>{4, 3, 10, 10, 10, 10, 10, 10} << false;
    QTest::newRow("100 px, 3 columns") << narrow << 99 << QList<int>{3, 1, 10, 10, 10, 10, 10, 10} << true;
    // 7 gaps, two margins and a pixel per column: 70 + 20 + 8 = 98.
    QTest::newRow("100 px, 8 columns") << narrow << 99 << QList<int>{8, 1, 10, 10, 10, 10, 10, 10} << true;
    // 80 for the gaps, 20 for the margins and 9 for the columns make 109, over 100.
    QTest::newRow("100 px, 9 columns") << narrow << 99 << QList<int>{9, 1, 10, 10, 10, 10, 10, 10} << false;
    QTest::newRow("100 px high, 8 rows") << low << 99 << QList<int>{1, 8, 10, 10, 10, 10, 10, 10} << true;
    QTest::newRow("100 px high, 9 rows") << low << 99 << QList<int>{1, 9, 10, 10, 10, 10, 10, 10} << false;
    QTest::newRow("one pixel per cell, exact") << QSize(3, 3) << 9 << QList<int>{3, 3, 0, 0, 0, 0, 0, 0} << true;
    // Four areas are within 16, so the refusal comes from the width alone: 4 columns need 4 pixels
    // and there are 3.
    QTest::newRow("cells of no pixel") << QSize(3, 3) << 16 << QList<int>{4, 1, 0, 0, 0, 0, 0, 0} << false;
    // 10 + 10 + 1 = 21, one more than the width; the next row has exactly 21.
    QTest::newRow("margins fill the width") << QSize(20, 20) << 9 << QList<int>{1, 1, 0, 0, 0, 0, 10, 10} << false;
    QTest::newRow("margins leave a pixel") << QSize(21, 21) << 9 << QList<int>{1, 1, 0, 0, 10, 10, 10, 10} << true;
    // The kit's "no limit": only the image bounds the grid.
    QTest::newRow("no limit") << QSize(100, 100) << 0 << QList<int>{12, 12, 0, 0, 0, 0, 0, 0} << true;
    // 98 gaps of one pixel plus 99 columns need 197 pixels.
    QTest::newRow("no limit, too many") << QSize(100, 100) << 0 << QList<int>{99, 1, 1, 0, 0, 0, 0, 0} << false;
}

void TstBCodeDialogs::okChecksTheGrid()
{
    QFETCH(QSize, image);
    QFETCH(int, maxCount);
    QFETCH(QList<int>, values);
    QFETCH(bool, accepted);
    AddROISettingDlg dlg;
    QVERIFY(dlg.setSettings({{"resolution", image}, {"maxcount", maxCount}}));
    dlg.show();
    fill(dlg, values);
    // Attached after the boxes are filled, so it counts just what the click on OK reports.
    QSignalSpy changed(&dlg, &AddROISettingDlg::settingChanged);
    dlg.okButton()->click();
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    QCOMPARE(toasts(dlg), accepted ? 0 : 1);
    if (!accepted)
        QCOMPARE(dlg.findChild<ToastLabel *>()->text(), QString("The areas do not fit the image or exceed the maximum number"));
    QVERIFY(dlg.isVisible());
}

void TstBCodeDialogs::reportsEveryAcceptedGridAndStaysOpen()
{
    AddROISettingDlg dlg;
    QVERIFY(dlg.setSettings({{"resolution", QSize(1000, 600)}, {"maxcount", 10}}));
    dlg.show();
    // Eight different values, so two swapped keys in the reported map would show.
    fill(dlg, {3, 2, 11, 12, 13, 14, 15, 16});
    QSignalSpy changed(&dlg, &AddROISettingDlg::settingChanged);
    dlg.okButton()->click();
    dlg.okButton()->click();
    QCOMPARE(changed.count(), 2);
    const QVariantMap m = changed.at(0).at(0).toMap();
    const QVariantMap expected{{"col", 3}, {"row", 2}, {"col_spacing", 11}, {"row_spacing", 12},
                               {"top_spacing", 13}, {"bottom_spacing", 14}, {"left_spacing", 15},
                               {"right_spacing", 16}};
    QCOMPARE(m, expected);
    QVERIFY(dlg.isVisible());
    // Still the initial result: OK reports through the signal and must not call accept(), which
    // would set 1.
    QCOMPARE(dlg.result(), 0);
}

void TstBCodeDialogs::opensModallyAndCloses()
{
    AddROISettingDlg dlg;
    QVERIFY(dlg.setSettings({{"resolution", QSize(1000, 600)}, {"maxcount", 10}}));
    QSignalSpy changed(&dlg, &AddROISettingDlg::settingChanged);
    bool shown = false;
    // Queued before exec(), which blocks; the timer fires inside the dialog's own event loop. What
    // it sees is stored and checked once exec() has returned.
    QTimer::singleShot(0, &dlg, [&] {
        shown = dlg.isVisible() && QApplication::activeModalWidget() == &dlg;
        dlg.okButton()->click();
        dlg.cancelButton()->click();
    });
    // Close gives Rejected even after an accepted grid, so a caller must rely on the signal, not
    // on this value.
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QVERIFY(shown);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!dlg.isVisible());
}

void TstBCodeDialogs::multiAreaScreenshot()
{
    AddROISettingDlg dlg;
    QVERIFY(dlg.setSettings({{"resolution", QSize(1280, 960)}, {"maxcount", 16}, {"devResolution", QSize(1280, 960)}}));
    fill(dlg, {2, 2, 20, 20, 40, 40, 40, 40});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::qWait(50);
    QVERIFY(vxtest::auditScreen(&dlg));
    const QImage shot = dlg.grab().toImage();
    QCOMPARE(shot.size(), QSize(280, 500));
    QVERIFY(shot.save(shotPath("bcode-multiarea-dialog.png")));
}

void TstBCodeDialogs::areaMenuScreenshot()
{
    const QPixmap picture = demoPixmap();
    QCOMPARE(picture.size(), QSize(1280, 960));
    roikittest::KitRig rig(picture.size(), picture);
    QVERIFY(rig.tool("3", 9));
    // Each area is (1280 - 120 - 40) / 2 = 560 wide and (960 - 120 - 40) / 2 = 400 high. The
    // second starts at x 660, y 60, so the point (900, 300) used below lies inside it.
    rig.kit->addGridAreas({{"col", 2}, {"row", 2}, {"col_spacing", 40}, {"row_spacing", 40},
                           {"left_spacing", 60}, {"right_spacing", 60}, {"top_spacing", 60}, {"bottom_spacing", 60}},
                          picture.size());
    QCOMPARE(rig.kit->areas().size(), 4);
    QGraphicsView view(&rig.scene);
    view.setBackgroundBrush(Qt::black);
    view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    view.resize(700, 540);
    view.fitInView(rig.item, Qt::KeepAspectRatio);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Fitted again because showing the view can change its viewport size, and the menu position
    // below depends on the final scale.
    view.fitInView(rig.item, Qt::KeepAspectRatio);
    // A right click inside the second area.
    const QPointF at(900, 300);
    rig.hover(at);
    std::unique_ptr<QMenu> menu(rig.kit->createContextMenu(at));
    const QPoint local = view.mapFromScene(rig.item->mapToScene(at));
    // popup() returns at once, unlike exec(), so the test can go on to grab the open menu.
    menu->popup(view.viewport()->mapToGlobal(local));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    QTest::qWait(50);
    QVERIFY(vxtest::auditScreen(&view));
    QVERIFY(vxtest::auditScreen(menu.get()));
    QImage shot = view.grab().toImage();
    {
        // The menu is a window of its own and missing from the view's grab, so it is painted in at
        // its place. The inner scope ends the painter before the image is saved.
        QPainter p(&shot);
        p.drawPixmap(view.mapFromGlobal(menu->pos()), menu->grab());
    }
    QVERIFY(shot.save(shotPath("bcode-area-menu.png")));
    QCOMPARE(menu->actions().first()->text(), QString("Delete this area"));
    menu->close();
}

VX_BARCODE_TEST_MAIN(TstBCodeDialogs)
#include "tst_bcodedialogs.moc"
