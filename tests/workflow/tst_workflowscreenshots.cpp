// The workflow editor's screens as a user sees them, audited and written to
// build/screenshots: the node page of the sample workflow with a tool selected, and its
// output page.
#include "wfopen.h"

#include "visionimageview.h"
#include "visionimagewall.h"
#include "vxscreenaudit.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfoutputconfig.h"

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
};

WORKFLOW_TEST_MAIN(TestWorkflowScreenshots)
#include "tst_workflowscreenshots.moc"
