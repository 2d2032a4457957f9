// The workflow editor's screens as a user sees them, audited and written to
// build/screenshots: the node page of the sample workflow with a tool selected, its output
// page, the node property panel of the barcode tool at its pre-processing chain and of a new
// OCR tool at each application's settings, every group folding and nothing cut at the
// panel's edge, and the question Back asks after an edit.
#include "wfopen.h"

#include "visionimageview.h"
#include "visionimagewall.h"
#include "vxscreenaudit.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfoutputconfig.h"
#include "propertysettingpanel.h"
#include "pushbuttonex.h"
#include "savechangedtipdlg.h"
#include "vxcontrolbase.h"
#include "vxpropertywidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

using solutiontest::notOneColour;
using solutiontest::untranslated;

namespace {
// Three more captures, as a user takes them, so the image wall shows four pictures.
bool fillImageWall(VisionEditFrame *view)
{
    for (int i = 0; i < 3; ++i) {
        const int before = view->imageView()->imageWall()->entryCount();
        view->getImage(true);
        if (!visiontest::waitUntil([&] { return view->imageView()->imageWall()->entryCount() > before; }, 5000))
            return false;
    }
    QTest::qWait(200);
    return true;
}

using wftest::openPanel;

// The panel scrolled to the control whose id starts so, so the shot shows it.
VXControlBase *showControl(PropertySettingPanel *panel, const QString &id)
{
    VXControlBase *c = nullptr;
    for (VXControlBase *each : panel->propertyWidget()->findChildren<VXControlBase *>())
        if (each->item() && each->item()->id.startsWith(id))
            c = each;
    auto *scroll = panel->findChild<QScrollArea *>(QStringLiteral("scrollAreaClient"));
    if (!c || !c->widget() || !scroll)
        return nullptr;
    // Rows just shown are placed once their layout has run.
    QTest::qWait(50);
    // The property widget's page scrolls inside the panel's own area: both bring it in.
    for (QWidget *w = c->widget()->parentWidget(); w && w != panel; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(c->widget(), 0, 0);
    scroll->ensureWidgetVisible(c->widget(), 0, 0);
    QTest::qWait(100);
    return c->widget()->isVisible() ? c : nullptr;
}
// Every titled group of the panel folds and unfolds with its arrow, and what the panel shows
// with every group open lies within its width; the first fault, or nothing.
QString checkGroups(PropertySettingPanel *panel)
{
    QWidget *viewport = panel->findChild<QScrollArea *>(QStringLiteral("scrollAreaClient"))->viewport();
    int arrows = 0;
    for (QToolButton *b : panel->propertyWidget()->findChildren<QToolButton *>()) {
        if (b->property("vxPage").toString() != "groupExpand")
            continue;
        ++arrows;
        const QString id = b->parentWidget()->layout()->objectName();
        QWidget *content = nullptr;
        for (QWidget *w : b->parentWidget()->parentWidget()->findChildren<QWidget *>(id, Qt::FindDirectChildrenOnly))
            if (w->property("isGroupContentWidget").toBool())
                content = w;
        if (!content)
            return id + ": no rows";
        for (int i = 0; i < 2; ++i) {
            const bool was = content->isVisibleTo(panel);
            QTest::mouseClick(b, Qt::LeftButton);
            if (content->isVisibleTo(panel) == was)
                return id + (was ? ": did not fold" : ": did not unfold");
        }
        if (!content->isVisibleTo(panel))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    if (arrows == 0)
        return "no group arrows";
    QTest::qWait(100);
    for (VXControlBase *c : panel->propertyWidget()->findChildren<VXControlBase *>()) {
        for (QWidget *w : {static_cast<QWidget *>(c->label()), c->widget()}) {
            if (!w || !w->isVisibleTo(panel))
                continue;
            // Within the panel's area and within the page's own, whose scroll bar takes room.
            QList<QWidget *> views{viewport};
            for (QWidget *p = w->parentWidget(); p && p != panel; p = p->parentWidget())
                if (auto *area = qobject_cast<QScrollArea *>(p))
                    views << area->viewport();
            for (QWidget *view : views) {
                const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
                if (r.left() < 0 || r.right() >= view->width())
                    return QString("%1 at %2..%3 of %4").arg(c->item()->id).arg(r.left()).arg(r.right()).arg(view->width());
            }
        }
    }
    return QString();
}
} // namespace

class TestWorkflowScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void nodePage()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        QVERIFY(fillImageWall(w.view.get()));
        WFNodeListWidget *list = w.frame->nodePage()->nodeList();
        QVERIFY(list->count() > 5);
        list->setCurrentItem(list->findNode("wfA1b2C3n3")->listItem());
        list->findNode("wfA1b2C3n3")->setDetectionStatus(1);
        QTest::qWait(100);
        QVERIFY(untranslated(w.view.get()).isEmpty());
        QVERIFY(notOneColour(list));
        QVERIFY(notOneColour(list->findNode("wfA1b2C3n3")));
        QVERIFY(vxtest::shootScreen(w.view.get(), "workflow_edit"));
    }

    void outputPage()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        QVERIFY(fillImageWall(w.view.get()));
        QVERIFY(w.frame->switchToPage(11));
        QTest::qWait(100);
        QVERIFY(untranslated(w.view.get()).isEmpty());
        QVERIFY(notOneColour(w.frame->outputPage()->itemContainer()));
        QVERIFY(vxtest::shootScreen(w.view.get(), "workflow_outputs"));
    }

    // The barcode tool's panel at its pre-processing chain (under its label, not cut at the
    // panel's edge), and the question Back asks once an edit was made.
    void barcodePanel()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        QVERIFY(fillImageWall(w.view.get()));
        PropertySettingPanel *panel = openPanel(w.frame, w.frame->nodePage()->nodeList()->findNode("wfA1b2C3n3"));
        QVERIFY(panel);
        QVERIFY(untranslated(w.view.get()).isEmpty());
        QVERIFY(vxtest::shootScreen(w.view.get(), "workflow_panel_barcode"));
        // The locator's decimal settings are there too.
        QVERIFY(showControl(panel, "float-CONF_THRESH") && showControl(panel, "float-NMS_THRESH"));
        const QString groups = checkGroups(panel);
        QVERIFY2(groups.isEmpty(), qPrintable(groups));
        VXControlBase *chain = showControl(panel, "IPPSET");
        QVERIFY(chain);
        // Every button of the chain lies within the panel's width.
        QWidget *viewport = panel->findChild<QScrollArea *>(QStringLiteral("scrollAreaClient"))->viewport();
        const QList<QPushButton *> buttons = chain->widget()->findChildren<QPushButton *>();
        QVERIFY(buttons.size() >= 4);
        for (QPushButton *b : buttons) {
            const QRect r(b->mapTo(viewport, QPoint(0, 0)), b->size());
            QVERIFY2(r.left() >= 0 && r.right() < viewport->width(),
                     qPrintable(QString("%1 at %2..%3 of %4").arg(b->text()).arg(r.left()).arg(r.right()).arg(viewport->width())));
        }
        QVERIFY(vxtest::shootScreen(w.view.get(), "workflow_panel_preprocessing"));

        QTest::mouseClick(panel->propertyWidget()->findControl("zqKitOutPutRlst")->widget()->findChild<QCheckBox *>(),
                          Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(QMetaObject::invokeMethod(panel, "OnBtnOkClicked"));
        QVERIFY(QTest::qWaitFor([&] { return !qobject_cast<PropertySettingPanel *>(w.frame->currentPopupPanel()); }));
        bool shot = false;
        solutiontest::whenModal([&](QWidget *dlg) {
            QTest::qWait(200);
            shot = qobject_cast<SaveChangedTipDlg *>(dlg) && vxtest::shootScreen(dlg, "workflow_back_question");
            if (auto *tip = qobject_cast<SaveChangedTipDlg *>(dlg))
                tip->done(SaveChangedTipDlg::Cancel);
            else
                dlg->close();
        });
        QTest::mouseClick(w.frame->backButton(), Qt::LeftButton);
        QVERIFY(shot);
    }

    // A new OCR tool's panel: its parser's choices at their named defaults.
    void ocrPanel()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        QVERIFY(fillImageWall(w.view.get()));
        WFNodeEdit *page = w.frame->nodePage();
        page->nodeList()->setCurrentItem(page->nodeList()->findNode("wfA1b2C3n4")->listItem());
        bool picked = false;
        solutiontest::whenModal([&](QWidget *dlg) { picked = wftest::pickTool(dlg, "zqOCR"); });
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QVERIFY(picked);
        PropertySettingPanel *panel = openPanel(w.frame, page->nodeList()->currentNode());
        QVERIFY(panel);
        QVERIFY(untranslated(w.view.get()).isEmpty());
        QVERIFY(vxtest::shootScreen(w.view.get(), "workflow_panel_ocr"));
        // The parser's group opened with its title's arrow.
        bool opened = false;
        for (QToolButton *b : panel->propertyWidget()->findChildren<QToolButton *>()) {
            bool parser = false;
            for (QLabel *l : b->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                parser = parser || l->text() == "OCR parser";
            if (parser && b->property("vxPage").toString() == "groupExpand") {
                b->click();
                opened = true;
            }
        }
        QVERIFY(opened);
        QTest::qWait(100);
        QVERIFY(showControl(panel, "enum-zqDatePadDayType-pad_day_type"));
        QVERIFY(showControl(panel, "int-input_delimeter_eng"));
        QVERIFY(vxtest::shootScreen(w.view.get(), "workflow_panel_ocr_dates"));
        // The other applications' settings, each group folding and nothing cut at the edge.
        const struct {
            const char *application, *row, *shot;
        } states[] = {{"Documents", "int-TD2_used", "workflow_panel_ocr_documents"},
                      {"Defect reading", "float-score_thresh", "workflow_panel_ocr_defects"}};
        for (const auto &state : states) {
            VXControlBase *app = showControl(panel, "int-apptarget");
            QVERIFY(app);
            auto *choice = app->widget()->findChild<QComboBox *>();
            if (!choice)
                choice = qobject_cast<QComboBox *>(app->widget());
            QVERIFY(choice && choice->findText(state.application) >= 0);
            choice->setCurrentIndex(choice->findText(state.application));
            QTest::qWait(100);
            const QString groups = checkGroups(panel);
            QVERIFY2(groups.isEmpty(), qPrintable(QString(state.application) + ": " + groups));
            QVERIFY2(showControl(panel, state.row), state.row);
            QVERIFY(vxtest::shootScreen(w.view.get(), state.shot));
        }
    }
};

WORKFLOW_TEST_MAIN(TestWorkflowScreenshots)
#include "tst_workflowscreenshots.moc"
