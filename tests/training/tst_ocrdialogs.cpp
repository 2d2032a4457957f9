// The OCR annotation dialogs on the real annotation view: the picture tree by group, picture
// switches that store and bring back each picture's rectangles, navigation inside a group, a
// rectangle cut into a template through the add dialog, label edits, deleting templates, the
// close question, the add and batch-label dialogs, and their screenshots.

#include "ocrtest.h"

#include "../common/annotationfixtures.h"

#include "imageitemwidget.h"
#include "ocrannotationrun.h"
#include "ocritemwidget.h"
#include "ocroperwidget.h"
#include "ocrpicdataitemsmanager.h"
#include "ocrtempletsitemsmanager.h"
#include "trainingservices.h"
#include "trainroistore.h"
#include "vxaddocrdialog.h"
#include "vxbatchlabeldlg.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsimageview.h"
#include "vxgraphicsroirect.h"
#include "vximageviewwidget.h"
#include "vxocrannotationdlg.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxtrainingentry.h"
#include "vxtrainingindexdlg.h"
#include "vxtrainingmaindlg.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace ocrdialogstests {
using namespace ocrtest;

// Two groups that count (the middle element has no array): pictures 40x30 and 36x24, then 30x20.
void loadCamera()
{
    // This shape travels with the first picture but does not reach the view by loading alone.
    // Under the recording store that picture starts with no rectangles, so switchingPictures
    // counts one after drawing one. The screenshots test calls addOcrItemMarks to bring such
    // shapes in.
    const QJsonArray shapes{shape({{4, 4}, {14, 4}, {14, 12}, {4, 12}}, "polygon", "7")};
    QVERIFY(OCRPicDataItemsManager::instance()->loadUnprocessed(
        text({group({picture(40, 30, 10, shapes), picture(36, 24, 80)}), QJsonObject{{"x", 1}},
              group({picture(30, 20, 150)})})));
    // Widths chosen for the list's scaling check in treeAndList: A at 12x16 fits the column as it
    // is, B at 300x40 has to be shrunk.
    QVERIFY(OCRTempletsItemsManager::instance()->loadFromJson(text({templet("A", 12, 16), templet("B", 300, 40)})));
}

// Looks a picture up by its place in the manager's order, independently of the tree, so the tree's
// rows can be checked against it. A group of 0 means the first group, any other value the second.
// The second group has index 1 although its array is the third element loaded, because the element
// without an array takes no number. Returns an empty string when the group has no such child.
QString uuidAt(int group, int child)
{
    QVector<OCRPicDataItem> items = OCRPicDataItemsManager::instance()->items();
    // Counts only pictures of the wanted group, since the && stops before seen++ for the others.
    // For uuidAt(0, 1) the first picture compares 0 with 1 and raises seen, then the second
    // compares 1 with 1 and is returned.
    int seen = 0;
    for (const OCRPicDataItem &p : items)
        if (p.groupIndex() == (group == 0 ? 0 : 1) && seen++ == child)
            return p.uuid();
    return {};
}

// An annotation dialog on screen with shortcuts to the parts the tests drive. The managers have to
// be loaded before one is constructed, as the tree and the template list are checked straight
// afterwards without any further call to fill them.
struct Dialog
{
    // Has to stay the first member: members are initialised in declaration order, and the three
    // pointers below are read out of the finished dialog. They point into it and are of no use
    // once it is destroyed.
    VXOCRAnnotationDlg dlg;
    QTreeWidget *tree = dlg.pictureTree();
    VXImageViewWidget *view = dlg.operWidget()->imageView();
    VXGraphicsROIKit *kit = view->item()->roiKit();

    Dialog()
    {
        // Shown without exec(), so the test goes on running while the dialog is open. The wait
        // gives the window time to be laid out, which click() needs for its positions. Its result
        // is dropped: a window that is not reported as exposed does not fail the test here.
        dlg.show();
        (void)QTest::qWaitForWindowExposed(&dlg);
    }
    void click(QTreeWidgetItem *item)
    {
        // Scrolling comes first because visualItemRect() answers in viewport coordinates, and a
        // row scrolled out of sight would give a point outside the viewport. The click goes to the
        // viewport, since that is the widget which receives an item view's mouse events.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QApplication::processEvents();
    }
    // The group must exist, because topLevelItem() gives null for an index out of range and
    // child() is called on it directly. A missing child comes back as null.
    QTreeWidgetItem *picture(int group, int child) { return tree->topLevelItem(group)->child(child); }
    // The view owns the picture-step shortcuts: they work while it has the focus.
    void key(Qt::Key k)
    {
        view->view()->setFocus();
        QTest::keyClick(view->view(), k, Qt::ControlModifier);
    }
    annotest::Mouse mouse() const { return annotest::Mouse{view->view(), view->item()}; }
    // Draws a rectangle with the rectangle tool and cuts it into a template named text.
    void cut(const QPointF &from, const QPointF &to, const QString &text)
    {
        // A picture must be showing before this is called, as the tools do nothing without one.
        // The tool is set back to the mouse after the drag, so that the steps that follow act on
        // the finished rectangle instead of drawing another.
        QTest::mouseClick(dlg.operWidget()->rectButton(), Qt::LeftButton);
        mouse().drag(from, to);
        QTest::mouseClick(dlg.operWidget()->mouseButton(), Qt::LeftButton);
        // Both handlers are set up before the context menu is requested, because the menu and the
        // add dialog hold up the code that opens them. The order at run time is: menu opens, the
        // timer below triggers its add action, the add dialog opens, and this handler types the
        // text and confirms with Return.
        whenModal<VXAddOCRDialog>([text](VXAddOCRDialog *add) {
            QVERIFY(add);
            QTest::keyClicks(add->itemWidget()->lineEdit(), text);
            QTest::keyClick(add->itemWidget()->lineEdit(), Qt::Key_Return);
        });
        QTimer::singleShot(50, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // The action is looked up while the menu is still open, then the menu is closed, and
            // only then is the pointer checked. QVERIFY leaves the lambda on failure, so checking
            // earlier would leave the popup standing. Closing before trigger() also means that the
            // add dialog does not open underneath an active popup.
            QAction *add = menu->findChild<QAction *>(QStringLiteral("annotation_add"));
            menu->close();
            QVERIFY(add);
            add->trigger();
        });
        // The middle of the rectangle is sure to hit it: for {10, 6} to {17, 11} that is picture
        // point (13.5, 8.5), which at() turns into a viewport position. The event carries that
        // position both for the viewport and for the screen.
        const QPoint p = mouse().at((from + to) / 2);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, view->view()->viewport()->mapToGlobal(p));
        QApplication::sendEvent(view->view()->viewport(), &e);
        QApplication::processEvents();
    }
};

class TestOcrDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screens as the studio shows them: with its style sheet (its tick boxes among others).
        // The test font after it: label positions are pinned against its metrics.
        VXSettings::applyLook();
        annotest::useTestFont();
        // Set before any test runs, since the tests of refused runs count the entries in
        // VXNotifier::toastCalls().
        qputenv("VX_RECORD_TOASTS", "1");
        // Titles, button texts and messages are compared with their English wording throughout, so
        // the language is fixed here instead of being taken from the machine.
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
        registerTrainingServices();
    }
    // Qt Test calls this before each test function and again before each data row. It therefore
    // also undoes what the previous test left behind: an annotation run swaps in TrainRoiStore and
    // another train type, and the template tests edit and delete entries.
    void init()
    {
        m_store.reads.clear();
        m_store.writes.clear();
        VXAnnotationStore::setInstance(&m_store);
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("OCR_ANNOTATION"));
        loadCamera();
    }
    // The store is a member of this test object, so the global pointer is cleared before the
    // object goes away.
    void cleanupTestCase() { VXAnnotationStore::setInstance(nullptr); }

    void treeAndList()
    {
        Dialog d;
        QCOMPARE(d.dlg.windowTitle(), QStringLiteral("OCR template annotation"));
        QCOMPARE(d.tree->topLevelItemCount(), 2);
        // A group row carries its index in WhatsThisRole, while a picture row carries the
        // picture's uuid in the same role, as checked a few lines below.
        QCOMPARE(d.tree->topLevelItem(0)->data(0, Qt::WhatsThisRole).toString(), QStringLiteral("0"));
        QCOMPARE(d.tree->topLevelItem(1)->data(0, Qt::WhatsThisRole).toString(), QStringLiteral("1"));
        QCOMPARE(d.tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(d.tree->topLevelItem(1)->childCount(), 1);
        QVERIFY(d.tree->topLevelItem(0)->isExpanded());
        QCOMPARE(d.picture(1, 0)->data(0, Qt::WhatsThisRole).toString(), uuidAt(1, 0));
        auto *shown = dynamic_cast<ImageItemWidget *>(d.tree->itemWidget(d.picture(0, 0), 0));
        QVERIFY(shown);
        QCOMPARE(shown->pictureLabel()->pixmap(Qt::ReturnByValue).size(), QSize(40, 30));

        QListWidget *list = d.dlg.templateList();
        QCOMPARE(list->count(), 2);
        // The list shows the templates in the manager's order. Both the list entry and its widget
        // carry the template's uuid, which is what ties an edit or a deletion in the list to the
        // right template.
        const QVector<OCRTempletItem> templates = OCRTempletsItemsManager::instance()->items();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(list->item(i)->data(Qt::WhatsThisRole).toString(), templates[i].uuid());
            QCOMPARE(d.dlg.templateWidget(i)->objectName(), templates[i].uuid());
            QCOMPARE(d.dlg.templateWidget(i)->text(), templates[i].label());
        }
        // A template wider than the column is scaled to it; a narrow one keeps its size.
        const QSize small = d.dlg.templateWidget(0)->pictureWidget()->pictureLabel()->pixmap(Qt::ReturnByValue).size();
        const QSize wide = d.dlg.templateWidget(1)->pictureWidget()->pictureLabel()->pixmap(Qt::ReturnByValue).size();
        QCOMPARE(small, QSize(12, 16));
        // Compares the proportions by cross multiplication, so no division is rounded. The limit
        // of 300 allows the height to be off by one pixel. At a width of 200 the exact height is
        // 26.67: a height of 27 gives |8100 - 8000| = 100 and passes, 25 gives |7500 - 8000| = 500
        // and fails.
        QVERIFY2(wide.width() < 300 && qAbs(wide.height() * 300 - wide.width() * 40) <= 300,
                 qPrintable(QStringLiteral("%1x%2").arg(wide.width()).arg(wide.height())));

        // Nothing shown yet: the tools do nothing.
        const QString before = d.dlg.operWidget()->rectButton()->styleSheet();
        // The chosen tool is visible in its button's style sheet, so an unchanged style sheet
        // shows that the click did not select the rectangle tool.
        QTest::mouseClick(d.dlg.operWidget()->rectButton(), Qt::LeftButton);
        QCOMPARE(d.dlg.operWidget()->rectButton()->styleSheet(), before);
        QVERIFY(!d.dlg.operWidget()->polygonButton()->isVisible());
        d.dlg.close();
    }

    void switchingPictures()
    {
        Dialog d;
        const QString a = uuidAt(0, 0), b = uuidAt(0, 1), c = uuidAt(1, 0);
        d.click(d.picture(0, 0));
        QCOMPARE(d.dlg.operWidget()->currentImageUuid(), a);
        QCOMPARE(d.view->imagePath(), a);
        QCOMPARE(d.view->item()->pixmap().size(), QSize(40, 30));
        // The test pictures are filled by the rule base + x + 3 * y, cut to one byte. With base
        // 10, the pixel at (3, 2) is 10 + 3 + 6 = 19. A picture mixed up with its neighbour, whose
        // base is 80, would fail here.
        QCOMPARE(d.view->item()->pixmap().toImage().pixelColor(3, 2).red(), (10 + 3 + 6) & 0xff);
        // Showing a picture asks the store for its marks once, by uuid. Nothing is written,
        // because no picture was shown before whose marks would have to be kept.
        QCOMPARE(m_store.reads, QStringList{a});
        QVERIFY(m_store.writes.isEmpty());

        // The rectangle tool draws; the same picture again is neither stored nor reloaded.
        QTest::mouseClick(d.dlg.operWidget()->rectButton(), Qt::LeftButton);
        QVERIFY(d.dlg.operWidget()->rectButton()->styleSheet().contains("rgb(12, 52, 132)"));
        QVERIFY(d.dlg.operWidget()->mouseButton()->styleSheet().contains("transparent"));
        // The rectangle exists only in the view at this point. It reaches the store when another
        // row is selected, not when it is drawn, which is why the writes are still empty after the
        // second click on the same picture.
        d.mouse().drag({5, 5}, {20, 15});
        QCOMPARE(d.kit->currentROIs().size(), 1);
        d.click(d.picture(0, 0));
        QCOMPARE(m_store.reads, QStringList{a});
        QVERIFY(m_store.writes.isEmpty());

        // Ctrl+D: the next picture of the group; a's rectangle is stored under its uuid.
        d.key(Qt::Key_D);
        QCOMPARE(d.tree->currentItem(), d.picture(0, 1));
        QCOMPARE(m_store.writes, QStringList{a});
        QCOMPARE(m_store.shapes(a).size(), 1);
        // The rectangle of the first picture must not stay on the second one, which has no marks
        // of its own.
        QCOMPARE(d.kit->currentROIs().size(), 0);
        d.key(Qt::Key_D); // the last of its group: navigation stays inside it
        QCOMPARE(d.tree->currentItem(), d.picture(0, 1));
        QCOMPARE(d.dlg.operWidget()->currentImageUuid(), b);
        d.key(Qt::Key_A);
        QCOMPARE(d.tree->currentItem(), d.picture(0, 0));
        QCOMPARE(d.kit->currentROIs().size(), 1); // back from the store
        d.key(Qt::Key_A);
        QCOMPARE(d.tree->currentItem(), d.picture(0, 0));

        // A group row names no picture: a's marks are kept, nothing is shown.
        m_store.writes.clear();
        d.click(d.tree->topLevelItem(1));
        QCOMPARE(m_store.writes, QStringList{a});
        QVERIFY(d.view->item()->pixmap().isNull());
        QCOMPARE(d.kit->currentROIs().size(), 0);
        // From a group row the same keys move between group rows and do not go into the pictures:
        // forward stays on the last group, back lands on the first group's row.
        d.key(Qt::Key_D); // the last group
        QCOMPARE(d.tree->currentItem(), d.tree->topLevelItem(1));
        d.key(Qt::Key_A);
        QCOMPARE(d.tree->currentItem(), d.tree->topLevelItem(0));
        d.click(d.picture(1, 0));
        QCOMPARE(d.view->imagePath(), c);
        QCOMPARE(d.view->item()->pixmap().size(), QSize(30, 20));

        // The 1:1 button shows the picture again without touching the marks.
        m_store.writes.clear();
        // Both lists are emptied so that one check can show that the button neither saves nor
        // reloads the marks.
        m_store.reads.clear();
        QTest::mouseClick(d.dlg.operWidget()->oriSizeButton(), Qt::LeftButton);
        QCOMPARE(d.view->item()->pixmap().size(), QSize(30, 20));
        QVERIFY(m_store.writes.isEmpty() && m_store.reads.isEmpty());
        d.dlg.close();
    }

    // A rectangle cut through the add dialog becomes a template; label edits follow it onto the
    // rectangle, while the camera's own templates change only in the list.
    void cutAndRelabel()
    {
        Dialog d;
        d.click(d.picture(0, 0));
        d.cut({10, 6}, {17, 11}, QStringLiteral("Z9"));
        QListWidget *list = d.dlg.templateList();
        QCOMPARE(list->count(), 3);
        const QVector<OCRTempletItem> templates = OCRTempletsItemsManager::instance()->items();
        QCOMPARE(templates.size(), 3);
        const OCRTempletItem cut = templates[2];
        QCOMPARE(cut.label(), QStringLiteral("Z9"));
        QCOMPARE(d.dlg.templateWidget(2)->objectName(), cut.uuid());
        QCOMPARE(d.dlg.templateWidget(2)->text(), QStringLiteral("Z9"));
        // value(0) gives null for an empty list, so the check on the next line also covers a
        // rectangle that was never drawn. The cast itself is unchecked and relies on the rectangle
        // tool having made the region.
        auto *rect = static_cast<VXGraphicsROIRect *>(d.kit->currentROIs().value(0));
        QVERIFY(rect);
        // The template remembers the uuid of the rectangle it was cut from. This link is what lets
        // a later label edit reach the rectangle.
        QCOMPARE(cut.roiUuid(), rect->roiUUID());
        QCOMPARE(rect->roiText(), QStringLiteral("Z9"));
        // The crop is the picture's own bytes, the rows of the cut.
        const QRect r(10, 6, 8, 6);
        QCOMPARE(QSizeF(cut.imageWidth(), cut.imageHeight()), QSizeF(r.size()));
        // Built from the fill rule of the test picture, row by row and with no padding between
        // rows, 48 bytes in all. The first is 10 + 10 + 18 = 38, the last 10 + 17 + 33 = 60.
        // Swapped axes or padded rows would show up here.
        QByteArray expected;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                expected.append(char((10 + x + 3 * y) & 0xff));
        QCOMPARE(cut.imageData(), expected);
        QCOMPARE(cut.imageBinData(), lowBits(expected));

        QSignalSpy cutSpy(d.dlg.templateWidget(2), &OCRItemWidget::setROIGraphicsText);
        // setText() emits textChanged but not textEdited, so this only passes if the label follows
        // every change of the text and not just typed ones. The manager and the rectangle are both
        // up to date as soon as the call returns.
        d.dlg.templateWidget(2)->lineEdit()->setText(QStringLiteral("Z8"));
        QCOMPARE(OCRTempletsItemsManager::instance()->item(cut.uuid()).label(), QStringLiteral("Z8"));
        QCOMPARE(rect->roiText(), QStringLiteral("Z8"));
        QCOMPARE(cutSpy.count(), 1);

        // A template loaded from the camera was not cut from a rectangle in this dialog, so its
        // edit must not send the signal that relabels one.
        QSignalSpy cameraSpy(d.dlg.templateWidget(0), &OCRItemWidget::setROIGraphicsText);
        d.dlg.templateWidget(0)->lineEdit()->setText(QStringLiteral("Q"));
        QCOMPARE(OCRTempletsItemsManager::instance()->items()[0].label(), QStringLiteral("Q"));
        QCOMPARE(cameraSpy.count(), 0);
        QCOMPARE(rect->roiText(), QStringLiteral("Z8"));

        // The cut comes back with its text after a trip to another picture.
        d.key(Qt::Key_D);
        // The two steps write the marks and read them back. The region is then fetched from the
        // kit again, and the earlier rect pointer is not used any more, because leaving the
        // picture clears its rectangles from the view.
        d.key(Qt::Key_A);
        QCOMPARE(d.kit->currentROIs().size(), 1);
        QCOMPARE(d.kit->currentROIs().value(0)->roiText(), QStringLiteral("Z8"));
        d.dlg.close();
    }

    void deleteTemplates()
    {
        Dialog d;
        QListWidget *list = d.dlg.templateList();
        OCRTempletItem extra;
        extra.setLabel("C");
        // Added straight to the manager, not through a dialog. The second dialog is opened
        // afterwards and has to list it: two templates from init() and this one make three.
        OCRTempletsItemsManager::instance()->addItem(extra);
        d.dlg.close();
        Dialog e;
        list = e.dlg.templateList();
        QCOMPARE(list->count(), 3);
        const QVector<OCRTempletItem> before = OCRTempletsItemsManager::instance()->items();

        // Nothing ticked, nothing current: nothing goes.
        list->setCurrentItem(nullptr);
        e.dlg.deleteAction()->trigger();
        QCOMPARE(list->count(), 3);

        // The menu offers select all until every entry is ticked.
        e.dlg.templateWidget(1)->setChecked(true);
        // Which of the two actions is offered is decided when the menu is about to show. Emitting
        // the signal by hand runs that step without opening a popup that would hold up the test.
        emit e.dlg.contextMenu()->aboutToShow();
        QVERIFY(e.dlg.selectAllAction()->isVisible() && !e.dlg.unselectAllAction()->isVisible());
        e.dlg.selectAllAction()->trigger();
        for (int i = 0; i < 3; ++i)
            QVERIFY(e.dlg.templateWidget(i)->isChecked());
        emit e.dlg.contextMenu()->aboutToShow();
        QVERIFY(!e.dlg.selectAllAction()->isVisible() && e.dlg.unselectAllAction()->isVisible());
        e.dlg.unselectAllAction()->trigger();
        for (int i = 0; i < 3; ++i)
            QVERIFY(!e.dlg.templateWidget(i)->isChecked());

        // Ticked entries go, the current one stays.
        list->setCurrentRow(0);
        e.dlg.templateWidget(1)->setChecked(true);
        e.dlg.templateWidget(2)->setChecked(true);
        e.dlg.deleteAction()->trigger();
        QCOMPARE(list->count(), 1);
        QCOMPARE(OCRTempletsItemsManager::instance()->items().size(), 1);
        QCOMPARE(OCRTempletsItemsManager::instance()->items()[0].uuid(), before[0].uuid());
        // None ticked: the current entry alone.
        list->setCurrentRow(0);
        e.dlg.deleteAction()->trigger();
        QCOMPARE(list->count(), 0);
        QVERIFY(OCRTempletsItemsManager::instance()->items().isEmpty());

        // An empty list shows no menu.
        bool popup = false;
        // The timer fires during the 150 ms wait below. Should a menu open after all, it is closed
        // here, so the test fails instead of hanging. The wait has to be longer than the timer, as
        // the lambda writes to a local variable.
        QTimer::singleShot(100, [&popup] {
            popup = QApplication::activePopupWidget() != nullptr;
            if (popup)
                QApplication::activePopupWidget()->close();
        });
        emit list->customContextMenuRequested(QPoint(5, 5));
        QTest::qWait(150);
        QVERIFY(!popup);
        e.dlg.close();
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK saves") << true;
        QTest::newRow("Cancel closes without saving") << false;
    }
    void closeQuestion()
    {
        QFETCH(bool, ok);
        Dialog d;
        // Escape and Enter do not end the run.
        QTest::keyClick(&d.dlg, Qt::Key_Escape);
        QTest::keyClick(&d.dlg, Qt::Key_Return);
        QVERIFY(d.dlg.isVisible());
        // There is no result while the dialog is open; it is put together on closing.
        QVERIFY(d.dlg.resultData().isEmpty());

        QString question;
        // Set up before the close button is clicked, because the question is modal and the click
        // does not return until it is answered.
        whenModal<WMessageBox>([ok, &question](WMessageBox *box) {
            QVERIFY(box);
            question = box->messageLabel()->text();
            (ok ? box->okButton() : box->cancelButton())->click();
        });
        d.dlg.closeButton()->click();
        QVERIFY(trainingtest::waitUntil([&] { return !d.dlg.isVisible(); }, 5000));
        QVERIFY(question.contains("Save the OCR annotation result?"));
        QCOMPARE(d.dlg.isSaveResult(), ok);
        // The result is filled in for both answers, so its being non-empty says nothing about the
        // user's choice. Code that uses the dialog has to ask isSaveResult().
        QCOMPARE(d.dlg.resultData(), OCRTempletsItemsManager::instance()->toJson());
        QCOMPARE(QJsonDocument::fromJson(d.dlg.resultData()).object().value("templates").toArray().size(), 2);
    }

    void addDialog()
    {
        QImage cut(30, 12, QImage::Format_Grayscale8);
        cut.fill(90);
        const QVector<OCRTempletItem> before = OCRTempletsItemsManager::instance()->items();
        {
            VXAddOCRDialog add(cut);
            QCOMPARE(add.windowTitle(), QStringLiteral("Add"));
            QVERIFY(add.minimumSize().width() >= 500 && add.minimumSize().height() >= 400);
            QVERIFY(!add.itemWidget()->checkBox()->isVisible());
            QCOMPARE(add.okButton()->text(), QStringLiteral("OK"));
            QCOMPARE(add.cancelButton()->text(), QStringLiteral("Cancel"));
            // Enter with nothing typed accepts; typing touches no template.
            whenModal<VXAddOCRDialog>([](VXAddOCRDialog *w) {
                QVERIFY(w);
                QTest::keyClicks(w->itemWidget()->lineEdit(), "x");
                // Typing and clearing again covers a field that was changed and ends up empty,
                // which is accepted just like an untouched one. Key_Enter is the keypad key; cut()
                // confirms with Key_Return, so both are covered.
                w->itemWidget()->lineEdit()->clear();
                QTest::keyClick(w->itemWidget()->lineEdit(), Qt::Key_Enter);
            });
            QCOMPARE(add.exec(), 1);
            QCOMPARE(add.text(), QString());
        }
        // In the template list an edit goes to the manager at once. The add dialog must keep its
        // text to itself until the caller reads it, so every label has to be the same as before.
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(OCRTempletsItemsManager::instance()->items()[i].label(), before[i].label());
        {
            VXAddOCRDialog add(cut);
            // Escape cancels this dialog with result 0, unlike the annotation dialog, which
            // ignores the key.
            whenModal<VXAddOCRDialog>([](VXAddOCRDialog *w) { QTest::keyClick(w, Qt::Key_Escape); });
            QCOMPARE(add.exec(), 0);
        }
        {
            VXAddOCRDialog add(cut);
            whenModal<VXAddOCRDialog>([](VXAddOCRDialog *w) {
                QTest::keyClicks(w->itemWidget()->lineEdit(), "K7");
                w->okButton()->click();
            });
            QCOMPARE(add.exec(), 1);
            QCOMPARE(add.text(), QStringLiteral("K7"));
        }
    }

    void batchLabelDialog()
    {
        {
            VXBatchLabelDlg dlg;
            QCOMPARE(dlg.size(), QSize(350, 220));
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Batch annotation"));
            QCOMPARE(dlg.confirmButton()->text(), QStringLiteral("OK"));
            whenModal<VXBatchLabelDlg>([](VXBatchLabelDlg *w) {
                // The text contains markup characters on purpose: it has to come back exactly as
                // typed, neither escaped nor stripped.
                QTest::keyClicks(w->lineEdit(), "cat <b>");
                w->confirmButton()->click();
            });
            QCOMPARE(dlg.exec(), 1);
            QCOMPARE(dlg.text(), QStringLiteral("cat <b>"));
        }
        {
            VXBatchLabelDlg dlg; // an empty text is accepted as well
            whenModal<VXBatchLabelDlg>([](VXBatchLabelDlg *w) { w->confirmButton()->click(); });
            QCOMPARE(dlg.exec(), 1);
            QCOMPARE(dlg.text(), QString());
        }
        {
            VXBatchLabelDlg dlg;
            whenModal<VXBatchLabelDlg>([](VXBatchLabelDlg *w) { w->closeButton()->click(); });
            QCOMPARE(dlg.exec(), 0);
        }
    }

    // The workflow editor's hook on the sample camera's archive: the camera's regions are drawn,
    // a region cut into "A1" reaches the result, the project's type comes back afterwards.
    void annotationRunOnSampleArchive_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("saved") << true;
        QTest::newRow("not saved") << false;
    }
    void annotationRunOnSampleArchive()
    {
        QFETCH(bool, keep);
        // Takes the two arrays out of the archive with a short Python script that prints them as
        // one JSON object. The script is given no argument here, so it opens the path put in for
        // %1.
        const QByteArray arrays = python(QStringLiteral(
            "import sys, json, zipfile\n"
            "d = json.loads(zipfile.ZipFile(sys.argv[1] if len(sys.argv) > 1 else '%1').read('temp.json'))\n"
            "print(json.dumps({'u': d['unprocesseds'], 't': d['templates']}))\n")
                                             .arg(QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXS-VC200/templates/ocr-temp.zip")));
        const QJsonObject doc = QJsonDocument::fromJson(arrays).object();
        // Unreadable output parses to an empty object, so a failure of the script or the archive
        // stops the test here and not at some later comparison.
        QVERIFY(!doc.isEmpty());
        const QByteArray u = QJsonDocument(doc.value("u").toArray()).toJson();
        const QByteArray t = QJsonDocument(doc.value("t").toArray()).toJson();
        // The run works on the real shape store, so the recording one from init() is replaced. The
        // train type is set to something other than OCR to make both the switch during the run and
        // the return afterwards visible.
        VXAnnotationStore::setInstance(TrainRoiStore::instance());
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("OBJECT_DETECTION"));

        QStringList seen;
        // Runs inside the dialog's own event loop while runOcrAnnotation() is waiting below. A
        // failing check only leaves this lambda, not the test function, so the texts are collected
        // in seen and compared after the run.
        whenModal<VXOCRAnnotationDlg>([&seen, keep](VXOCRAnnotationDlg *dlg) {
            QVERIFY(dlg);
            QCOMPARE(TrainProjectInfo::instance()->trainType(), QStringLiteral("OCR_ANNOTATION"));
            QCOMPARE(dlg->pictureTree()->topLevelItemCount(), 2);
            QCOMPARE(dlg->pictureTree()->topLevelItem(0)->childCount(), 2);
            QCOMPARE(dlg->templateList()->count(), 2);
            QTreeWidgetItem *first = dlg->pictureTree()->topLevelItem(0)->child(0);
            QTest::mouseClick(dlg->pictureTree()->viewport(), Qt::LeftButton, {},
                              dlg->pictureTree()->visualItemRect(first).center());
            VXImageViewWidget *view = dlg->operWidget()->imageView();
            const QList<VXGraphicsROIBase *> regions = view->item()->roiKit()->currentROIs();
            for (VXGraphicsROIBase *r : regions)
                seen << r->roiText();
            QVERIFY(!regions.isEmpty());
            const annotest::Mouse mouse{view->view(), view->item()};
            // The third region's own box gives the point for the context menu, so no position from
            // the sample picture has to be written into the test.
            const QRectF box = static_cast<VXGraphicsROIRect *>(regions.value(2))->rect();
            whenModal<VXAddOCRDialog>([](VXAddOCRDialog *add) {
                QVERIFY(add);
                QTest::keyClicks(add->itemWidget()->lineEdit(), "A1");
                QTest::keyClick(add->itemWidget()->lineEdit(), Qt::Key_Return);
            });
            QTimer::singleShot(50, [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QAction *add = menu->findChild<QAction *>(QStringLiteral("annotation_add"));
                QVERIFY(add);
                QCOMPARE(add->text(), QStringLiteral("Add"));
                menu->close();
                add->trigger();
            });
            const QPoint p = mouse.at(box.center());
            QContextMenuEvent e(QContextMenuEvent::Mouse, p, view->view()->viewport()->mapToGlobal(p));
            QApplication::sendEvent(view->view()->viewport(), &e);
            QApplication::processEvents();
            QCOMPARE(dlg->templateList()->count(), 3);
            whenModal<WMessageBox>([keep](WMessageBox *box) {
                QVERIFY(box);
                (keep ? box->okButton() : box->cancelButton())->click();
            });
            dlg->closeButton()->click();
        });
        // Starts with a leftover value, so that an empty result after a run that is not saved
        // proves that the run cleared it.
        QByteArray result = "stale";
        QCOMPARE(runOcrAnnotation(u, t, &result), keep);
        QCOMPARE(seen, (QStringList{"0", "1", "2", "3"}));
        QCOMPARE(TrainProjectInfo::instance()->trainType(), QStringLiteral("OBJECT_DETECTION"));
        // The run takes its pictures' marks out of the shape store again when it ends, whether or
        // not the result is saved.
        QVERIFY(!TrainRoiStore::instance()->contains(OCRPicDataItemsManager::instance()->items().value(0).uuid()));
        if (!keep) {
            QVERIFY(result.isEmpty());
            return;
        }
        const QJsonArray written = QJsonDocument::fromJson(result).object().value("templates").toArray();
        QCOMPARE(written.size(), 3);
        QCOMPARE(written[0].toObject().value("label").toString(), QStringLiteral("0"));
        // A template that was not touched keeps its hashid from the input through loading and
        // saving.
        QCOMPARE(written[0].toObject().value("hashid").toString(), doc.value("t").toArray()[0].toObject().value("hashid").toString());
        const QJsonObject cut = written[2].toObject();
        QCOMPARE(cut.value("label").toString(), QStringLiteral("A1"));
        QVERIFY(cut.value("image_width").toDouble() > 10 && cut.value("image_height").toDouble() > 10);
        // The image is stored as base64 with one byte per pixel, so the decoded size must be
        // exactly width times height.
        QCOMPARE(QByteArray::fromBase64(cut.value("image_data").toString().toLatin1()).size(),
                 cut.value("image_width").toInt() * cut.value("image_height").toInt());
    }

    // With a training window open its annotation stays untouched: the run is refused.
    void annotationRunRefusedWhileTrainingOpen()
    {
        trainingtest::makeProject(QStringLiteral("open"), QStringLiteral("OBJECT_DETECTION"));
        // Stands in for the project selection dialog and reports a created project, so that
        // opening goes on to the training window without anyone clicking. An empty runner is put
        // back right after use, so later tests are not affected.
        VXTrainingEntry::setIndexRunner([](VXTrainingIndexDlg &) { return int(VXTrainingIndexDlg::ProjectCreated); });
        VXTrainingEntry::openForProduct(QStringLiteral("VXS-FR100"));
        VXTrainingEntry::setIndexRunner({});
        QVERIFY(VXTrainingEntry::isOpen());
        VXNotifier::clearToastCalls();
        bool opened = false;
        // The handler is called with null if no dialog turns up within 500 ms. If one does, it is
        // rejected, so that a run wrongly let through fails the test instead of blocking it.
        whenModal<VXOCRAnnotationDlg>([&opened](VXOCRAnnotationDlg *dlg) {
            opened = dlg != nullptr;
            if (dlg)
                dlg->reject();
        }, 500);
        QByteArray result = "stale";
        // The data is readable on purpose, so the refusal can only come from the open training
        // window.
        QVERIFY(!runOcrAnnotation(text({group({picture(8, 8)})}), "[]", &result));
        // Longer than the 500 ms limit above: the handler must have finished before opened is
        // checked, and it writes to that local variable.
        QTest::qWait(600);
        QVERIFY(!opened);
        QVERIFY(result.isEmpty());
        QCOMPARE(TrainProjectInfo::instance()->trainType(), QStringLiteral("OBJECT_DETECTION"));
        QCOMPARE(VXNotifier::toastCalls().size(), 1);
        QVERIFY(VXNotifier::toastCalls().last().text.contains("Close the model training window first"));
        // The window has to go before the next test, as a run is refused for as long as one is
        // open.
        delete VXTrainingEntry::mainDialog();
        QVERIFY(!VXTrainingEntry::isOpen());
    }

    void annotationRunRefusesUnreadableData()
    {
        VXNotifier::clearToastCalls();
        QByteArray result = "stale";
        // One bad argument at a time: first pictures that are valid JSON but not an array, then an
        // empty picture list with templates that are not JSON. Each call reports once, which makes
        // the two toasts counted below.
        QVERIFY(!runOcrAnnotation("{\"not\": \"an array\"}", "[]", &result));
        QVERIFY(!runOcrAnnotation("[]", "nope", &result));
        QVERIFY(result.isEmpty());
        QCOMPARE(VXNotifier::toastCalls().size(), 2);
        QVERIFY(VXNotifier::toastCalls().last().text.contains("OCR template data cannot be read"));
    }

    void screenshots()
    {
        // Pictures of printed text, as a camera's OCR tool delivers them.
        const QJsonArray found{shape({{150, 12}, {184, 12}, {184, 68}, {150, 68}}, "rect", "2")};
        // Replaces the pictures loaded by init(). This has to come before addOcrItemMarks(), which
        // takes the marks from the pictures the manager holds at that moment.
        QVERIFY(OCRPicDataItemsManager::instance()->loadUnprocessed(
            text({group({textPicture(240, 80, "A1B2", found), textPicture(240, 80, "C3D4")}),
                  group({textPicture(240, 80, "7X9")})})));
        QVERIFY(OCRTempletsItemsManager::instance()->loadFromJson("[]"));
        const OCRPicDataItem first = OCRPicDataItemsManager::instance()->items().value(0);
        for (const auto &[label, r] : {std::make_pair("B", QRect(119, 12, 31, 56))}) {
            OCRTempletItem t;
            t.setLabel(QString::fromLatin1(label));
            t.setImageWidth(r.width());
            t.setImageHeight(r.height());
            t.setImageChannels(r.width());
            t.setImageData(first.cropImageData(r));
            t.setImageBinData(first.cropBinData(r));
            OCRTempletsItemsManager::instance()->addItem(t);
        }
        // The camera's regions drawn from the shape store, as the workflow editor's run has them.
        VXAnnotationStore::setInstance(TrainRoiStore::instance());
        QVERIFY(TrainRoiStore::instance()->addOcrItemMarks());
        {
            Dialog d;
            d.click(d.picture(0, 0));
            // The one region is the shape given with the first picture, which shows that the marks
            // came through the store.
            QCOMPARE(d.kit->currentROIs().size(), 1);
            // Both ends count here too: columns 56 to 86 and rows 12 to 67 make 31 by 56 pixels,
            // the same size as the template B added above. With the second cut the list then holds
            // three entries.
            d.cut({56, 12}, {86, 67}, QStringLiteral("A"));
            d.cut({88, 12}, {117, 67}, QStringLiteral("1"));
            // Goes through every widget in the dialog. One without a text property gives an
            // invalid value, which reads as an empty string and passes.
            for (QWidget *w : d.dlg.findChildren<QWidget *>())
                QVERIFY2(!w->property("text").toString().contains("#ID"), qPrintable(w->objectName()));
            QVERIFY(vxtest::shootScreen(&d.dlg, "ocrannotation"));
            QVERIFY(notOneColour(d.dlg.grab().toImage()));
            QVERIFY(!d.view->item()->pixmap().isNull());
            QCOMPARE(d.dlg.templateList()->count(), 3);
            whenModal<WMessageBox>([](WMessageBox *box) { box->cancelButton()->click(); });
            d.dlg.closeButton()->click();
            QVERIFY(trainingtest::waitUntil([&] { return !d.dlg.isVisible(); }, 5000));
        }
        // Empties the shared store, so that the marks of these pictures do not stay behind after
        // the dialog.
        TrainRoiStore::instance()->clear();
        {
            const OCRPicDataItem p = OCRPicDataItemsManager::instance()->items().value(0);
            // Cuts out the region given with the picture: columns 150 to 184 and rows 12 to 68
            // make 35 by 57 pixels.
            VXAddOCRDialog add(p.toImage().copy(150, 12, 35, 57));
            add.show();
            QVERIFY(QTest::qWaitForWindowExposed(&add));
            QTest::keyClicks(add.itemWidget()->lineEdit(), "2");
            // The title bar names the dialog (a window title alone is not shown in it).
            QCOMPARE(add.titleLabel()->text(), QStringLiteral("Add"));
            QVERIFY(vxtest::shootScreen(&add, "addocr"));
            QVERIFY(notOneColour(add.grab().toImage()));
            add.reject();
        }
        {
            VXBatchLabelDlg dlg;
            dlg.show();
            (void)QTest::qWaitForWindowExposed(&dlg);
            QVERIFY(vxtest::shootScreen(&dlg, "batchlabel"));
            QVERIFY(notOneColour(dlg.grab().toImage()));
            dlg.reject();
        }
    }

private:
    // Tells a drawn screen from a blank one by comparing every third pixel of every third row with
    // the top left one, at most 117 * 74 = 8658 comparisons for a 350x220 image. A difference that
    // lies only between the sampled points is not noticed. The image must not be empty, as its
    // first pixel is read without a check.
    static bool notOneColour(const QImage &image)
    {
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (image.pixel(x, y) != first)
                    return true;
        return false;
    }

    // Records which uuids were read and written, in order. It is registered by address in init(),
    // so it has to live as long as the tests run.
    RecordingStore m_store;
};

} // namespace ocrdialogstests

using ocrdialogstests::TestOcrDialogs;
VX_CORE_TEST_MAIN(TestOcrDialogs)
#include "tst_ocrdialogs.moc"
