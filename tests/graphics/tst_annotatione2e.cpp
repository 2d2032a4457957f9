/*
 * Drives the annotation viewer through one long session with synthetic mouse and key events, then
 * checks the shapes, the OCR record and the exported files. The scenario is a single chain: the
 * shapes drawn first are undone, labelled and finally looked for in the export, so a step moved or
 * dropped changes what later checks expect. The shape kit is fetched once and follows whichever
 * picture is current. Modal menus and prompts are answered by timers armed beforehand, and the
 * folder dialog by a hook.
 */
#include "../common/annotationfixtures.h"
#include "annotationviewerwindow.h"
#include "vxconfig.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsroirect.h"
#include "vxi18nutil.h"
#include "vximageviewwidget.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include "vxtestregistry.h"

#include <QtTest>

#include <cmath>

namespace {

// Sorted by name, so indices are stable: label_03 is picture 0 and part_01 is picture 1, the order
// the export checks rely on.
QStringList samplePictures()
{
    QDir dir(QStringLiteral(VX_SOURCE_DIR "/data/samples/training"));
    QStringList out;
    for (const QString &name : dir.entryList({"*.png"}, QDir::Files, QDir::Name))
        out << dir.absoluteFilePath(name);
    return out;
}

// Keeps the kit's own order, so comparisons with the result check the order of shapes as well as
// their kinds.
QStringList typesOf(VXGraphicsROIKit *kit)
{
    QStringList out;
    for (auto *s : kit->currentROIs())
        out << s->typeName();
    return out;
}

} // namespace

// The viewer as a user works it, mouse and keys only.
class TestAnnotationE2e : public QObject
{
    Q_OBJECT

private slots:
    // English must be loaded because the context menu's entry is later compared with the literal
    // "Add".
    void initTestCase()
    {
        annotest::useTestFont();
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
    }

    void annotateSwitchCutAndExport()
    {
        const QStringList pictures = samplePictures();
        QCOMPARE(pictures.size(), 3);
        AnnotationViewerWindow window(pictures);
        window.show();
        QApplication::setActiveWindow(&window);
        // Keyboard shortcuts work only in an active window, so nothing is sent before activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        VXImageViewWidget *view = window.view();
        VXGraphicsROIKit *kit = view->item()->roiKit();
        // Takes points in image coordinates and turns them into viewport positions; at() exposes
        // the same mapping for the hand-built event further down.
        annotest::Mouse m{view->view(), view->item()};
        auto tool = [&](const char *name) { QTest::mouseClick(window.findChild<QToolButton *>(name), Qt::LeftButton); };
        auto press = [&](const char *name) { QTest::mouseClick(window.findChild<QAbstractButton *>(name), Qt::LeftButton); };

        // Picture 1: a rectangle and a polygon.
        tool("tool_rect");
        m.drag({100, 100}, {300, 200});
        tool("tool_polygon");
        m.click({400, 100});
        m.click({600, 120});
        // The double click supplies the last corner and ends the polygon.
        m.doubleClick({500, 300});
        QCOMPARE(typesOf(kit), (QStringList{"rect", "polygon"}));
        QCOMPARE(window.labelList()->topLevelItemCount(), 2);

        // Ctrl+D: picture 2, empty, gets a circle.
        QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(window.pictureList()->currentRow(), 1);
        QCOMPARE(kit->shapeCount(), 0);
        tool("tool_circle");
        m.drag({300, 200}, {360, 200});
        QCOMPARE(typesOf(kit), QStringList{"circle"});

        // Ctrl+A: picture 1's shapes and undo steps are back.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(window.pictureList()->currentRow(), 0);
        QCOMPARE(typesOf(kit), (QStringList{"rect", "polygon"}));
        // The polygon was the last step before the switch, so undoing it leaves only the rectangle
        // and shows that the history came back, not just the final shapes.
        press("annotation_undo");
        QCOMPARE(typesOf(kit), QStringList{"rect"});
        QCOMPARE(window.labelList()->topLevelItemCount(), 1);
        // The label list: a double click on the row, a label typed, and the shape carries it.
        QTreeWidget *list = window.labelList();
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the list.
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        // As a mouse sends it: a click, then the second press as a double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTRY_VERIFY(list->viewport()->findChild<QLineEdit *>());
        QLineEdit *editor = list->viewport()->findChild<QLineEdit *>();
        QTest::keyClicks(editor, "bolt");
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        QTRY_COMPARE(kit->currentROIs().first()->roiText(), QStringLiteral("bolt"));
        QTRY_COMPARE(list->topLevelItem(0)->text(2), QStringLiteral("bolt"));

        // OCR mode: a rectangle, right click, "#IDS_Add" chosen, "A1" typed.
        auto *ocr = window.findChild<QCheckBox *>("annotation_ocr");
        // Aims at the box near the left edge: the centre of a check box stretched by its layout
        // can lie outside its clickable part.
        QTest::mouseClick(ocr, Qt::LeftButton, Qt::NoModifier, QPoint(8, ocr->height() / 2));
        QCOMPARE(kit->nodeId(), QStringLiteral("OCR_ANNOTATION"));
        tool("tool_rect");
        m.drag({80, 60}, {230, 190});
        // Only the new rectangle is counted; the one labelled "bolt" is not among the current
        // shapes in this mode.
        QCOMPARE(kit->currentROIs().size(), 1);
        auto *cut = static_cast<VXGraphicsROIRect *>(kit->currentROIs().first());
        tool("tool_select");
        bool typed = false;
        // Armed before the right click because the menu runs its own event loop inside that
        // event's delivery. A failed check in here leaves only the lambda, so the flag tested
        // afterwards is what proves that the whole sequence ran.
        QTimer::singleShot(50, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction *add = menu->findChild<QAction *>("annotation_add");
            QVERIFY(add);
            QCOMPARE(add->text(), QStringLiteral("Add"));
            // Armed before Return is pressed, since the prompt is modal and would hold up any code
            // after the key press.
            QTimer::singleShot(50, [&] {
                auto *prompt = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                QVERIFY(prompt);
                QLineEdit *edit = prompt->findChild<QLineEdit *>();
                QTest::keyClicks(edit, "A1");
                QTest::keyClick(edit, Qt::Key_Return);
                typed = true;
            });
            // The keyboard, not a click: a menu ignores a release that follows its opening too
            // closely, which a loaded machine makes a matter of timing.
            QCOMPARE(menu->actions().first(), add);
            QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(menu->activeAction(), add);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at = m.at(cut->rect().center());
        // QTest's mouse click on a widget does not produce a context menu event, so one is built
        // with both the local and the global position.
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, view->view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->view()->viewport(), &right);
        QVERIFY(typed);
        QCOMPARE(window.ocr().templates().size(), 1);
        const VXOcrTemplate &t = window.ocr().templates().first();
        QCOMPARE(t.label, QStringLiteral("A1"));
        QCOMPARE(t.roiUuid, cut->roiUUID());
        QCOMPARE(cut->roiText(), QStringLiteral("A1"));
        // The record's bytes are the picture's own grey pixels under the cut.
        const QRectF r = cut->rect();
        auto round = [](double v) { return int(std::floor(v + 0.5)); };
        // A QRect made from two corners includes both: edges at 80 and 230 give a width of 151,
        // not 150. Halves round up, so 79.5 becomes 80.
        const QRect crop(QPoint(round(r.left()), round(r.top())), QPoint(round(r.right()), round(r.bottom())));
        const QImage grey = QImage(pictures.first()).convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(t.imageWidth, double(crop.width()));
        QCOMPARE(t.imageHeight, double(crop.height()));
        // Copied row by row because QImage pads its scan lines to four bytes, while the record
        // holds the rows tightly packed. At one byte per pixel, the left column is also the byte
        // offset; a 151 by 131 crop gives 19781 bytes.
        QByteArray want;
        for (int y = crop.top(); y <= crop.bottom(); ++y)
            want.append(reinterpret_cast<const char *>(grey.constScanLine(y)) + crop.left(), crop.width());
        QCOMPARE(t.imageData, want);

        // Export: one LabelMe document per picture, through the folder dialog.
        QTemporaryDir out;
        // The hook holds a reference to the temporary folder, so it is cleared right after the
        // export, before that folder goes out of scope.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            return kind == QLatin1String("opendir") ? QStringList{out.path()} : QStringList();
        });
        press("annotation_export");
        VXUIHelper::setDialogHook({});
        const QStringList files = QDir(out.path()).entryList({"*.json"}, QDir::Files, QDir::Name);
        // The third picture was never opened, yet it gets a document too.
        QCOMPARE(files, (QStringList{"label_03.json", "part_01.json", "part_02.json"}));
        QStringList paths;
        for (const QString &f : files)
            paths << out.filePath(f);
        int code = -1;
        const QByteArray report = annotest::runPython("check_labelme.py", paths, &code);
        QVERIFY2(code == 0, report.constData());
        QFile first(paths.first());
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QJsonObject doc = QJsonDocument::fromJson(first.readAll()).object();
        QCOMPARE(doc.value("imageWidth").toInt(), 1000);
        // The rectangle and the OCR cut are both exported although they were drawn in different
        // modes; the undone polygon is not.
        QCOMPARE(doc.value("shapes").toArray().size(), 2);
        QStringList labels;
        for (const QJsonValue &v : doc.value("shapes").toArray())
            labels << v.toObject().value("label").toString();
        QVERIFY(labels.contains("A1"));
        QVERIFY(labels.contains("bolt"));
        QFile second(paths.at(1));
        QVERIFY(second.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(second.readAll()).object().value("shapes").toArray().first().toObject()
                     .value("shape_type").toString(),
                 QStringLiteral("circle"));
        // A folder that cannot be written is reported, not claimed.
        QVERIFY(!window.exportTo("/proc/no-such-folder"));
    }
};

VX_TEST_MAIN(TestAnnotationE2e)
#include "tst_annotatione2e.moc"
