// The solution editor's screens as a user sees them, audited and written to
// build/screenshots: the editor with unsaved changes, the solution manager, the new-workflow
// and workflow-settings dialogs and the output step, on the offline demo camera; the model
// and template managers and their import dialogs on the fake camera's groups.
#include "addwfdlg.h"
#include "changewfsettingdlg.h"
#include "commonoutputsetting.h"
#include "addwfnodedlg.h"
#include "devicefixture.h"
#include "propertysettingpanel.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxpropertyinfo.h"
#include "vxdeviceresource.h"
#include "importresdlg.h"
#include "importtemplatedlg.h"
#include "templatemanagedlg.h"
#include "resourcemanagedlg.h"
#include "vxcontrolcreator.h"
#include "vxpropertywidget.h"
#include "outputconfig.h"
#include "solutioneditframe.h"
#include "solutionmanagedlg.h"
#include "../common/solutiontest.h"
#include "../common/visiontest.h"
#include "vxscreenaudit.h"
#include "workflowlistitem.h"
#include "workflowlistwidget.h"
#include "workflowmanage.h"
#include "workflowregistration.h"
#include "vxcontrolbase.h"
#include "vxdeviceconnector.h"
#include "vxvisiontools.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

using solutiontest::notOneColour;
using solutiontest::untranslated;
using solutiontest::whenModal;

// Shows each screen on a real window, waits until it is exposed, checks that no untranslated text
// is left and that key widgets are not one flat colour, then hands it to shootScreen under a fixed
// name. Editor, solution manager and output step share the camera of initTestCase; the other slots
// either need none or start their own, some with generated resource files. Qt Test runs the slots
// in the order of their declaration, and stopping a fake camera logs out the shared one too, so a
// slot that uses the shared connector has to stand before modelManager.
class TestSolutionScreenshots : public QObject
{
    Q_OBJECT
private:
    // Shared state of the early slots. None of them saves, so the counts they check (two
    // workflows, two solutions) stay those of the demo data whichever of them ran before.
    DeviceFixture m_camera;

private slots:
    void initTestCase()
    {
        // The page controls, as main registers them.
        VXControlsMnt::instance()->registerDefaultControls();
        // A failed check here makes Qt Test skip the test slots, so they can use the connector
        // without checking it again.
        QVERIFY(m_camera.startCamera(DeviceFixture::Offline));
    }
    void cleanupTestCase() { m_camera.stop(); }

    void editorChanged()
    {
        // Declared before the editor and therefore destroyed after it: the editor is handed its
        // address, not a copy.
        visiontest::CameraContext context(m_camera.connector());
        SolutionEditFrame editor;
        VXPageDeviceLink::handTo(&editor, &context);
        editor.resize(434, 650);
        QVERIFY(editor.setDevice(m_camera.connector()));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *page = qobject_cast<WorkflowManage *>(editor.page(0));
        // Counted before the next line adds one, so the third row in the picture is known to be
        // the unsaved workflow and not part of the demo solution.
        QCOMPARE(page->list()->count(), 2);
        QVERIFY(page->list()->addWorkflow("Sort", "3"));
        QVERIFY(editor.hasUnsavedChanges());
        // Runs the event loop for a moment, so that the repaint for the added row is done before
        // the window is audited and grabbed.
        QTest::qWait(50);
        QVERIFY(untranslated(&editor).isEmpty());
        QVERIFY(notOneColour(page->list()));
        QVERIFY(vxtest::shootScreen(&editor, "vision_solutioneditor"));
    }

    // "New workflow" as the user opens it, from the solution editor: over the editor's page
    // its title bar, the close glyph among it, reads as over any other window.
    void newWorkflowFromTheEditor()
    {
        visiontest::CameraContext context(m_camera.connector());
        SolutionEditFrame editor;
        VXPageDeviceLink::handTo(&editor, &context);
        editor.resize(434, 650);
        QVERIFY(editor.setDevice(m_camera.connector()));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *page = qobject_cast<WorkflowManage *>(editor.page(0));
        // Found by object name: renaming the button in the page makes this null, and the check
        // below fails before the click.
        auto *add = page->findChild<QPushButton *>("btnAdd");
        QVERIFY(add);
        // Set only at the end of the hook. A failed check inside the lambda returns from the
        // lambda alone, and a dialog that does not open runs nothing, so the test of this flag
        // after the click is what shows that the picture was taken.
        bool shot = false;
        // The hook has to be in place before the click, because click() returns only after the
        // dialog it opens has been closed again.
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<AddWFDlg *>(w);
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            shot = vxtest::shootScreen(dialog, "vision_addworkflow_editor");
            // Ends the dialog's modal loop, which lets the click below return.
            dialog->reject();
        });
        add->click();
        QVERIFY(shot);
    }

    void solutionManager()
    {
        bool shot = false;
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<SolutionManageDlg *>(w);
            QVERIFY(dialog);
            // The list is filled while the dialog is already open, so the hook polls for the two
            // demo solutions instead of counting once.
            QVERIFY(visiontest::waitUntil([&] { return dialog->list()->count() == 2; }));
            // Rows count from 0, so this is the second solution; the picture then shows the dialog
            // with a selected row.
            dialog->list()->item(1)->setSelected(true);
            QTest::qWait(50);
            QVERIFY(untranslated(dialog).isEmpty());
            QVERIFY(notOneColour(dialog->list()));
            shot = vxtest::shootScreen(dialog, "vision_solutionmanager");
            dialog->reject();
        });
        SolutionManageDlg dialog;
        // Blocks until the hook rejects the dialog, hence the hook is set first and the flag is
        // read afterwards.
        dialog.exec(m_camera.connector());
        QVERIFY(shot);
    }

    // Needs no camera: both dialogs get their workflows as plain id and name pairs, and show()
    // instead of exec() keeps control in this slot, so no modal hook is needed.
    void workflowDialogs()
    {
        AddWFDlg add;
        add.setExistingWorkflows({{"1", "Inspect label"}, {"2", "Read codes"}});
        add.show();
        QVERIFY(QTest::qWaitForWindowExposed(&add));
        QVERIFY(untranslated(&add).isEmpty());
        QVERIFY(vxtest::shootScreen(&add, "vision_addworkflow"));
        // The settings dialog gets a pointer to this object, so it is declared first and outlives
        // the dialog.
        WorkflowData w;
        w.uuid = "wfD4e5F6";
        w.displayName = "Read codes";
        // Trigger 2 is also the second pair passed to the dialog below, with the same name: the
        // list of existing workflows includes the one being edited.
        w.triggerId = "2";
        ChangeWFSettingDlg settings;
        settings.setWorkflow(&w, {{"1", "Inspect label"}, {"2", "Read codes"}});
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QVERIFY(untranslated(&settings).isEmpty());
        QVERIFY(vxtest::shootScreen(&settings, "vision_workflowsettings"));
    }

    void outputStep()
    {
        visiontest::CameraContext context(m_camera.connector());
        OutputConfig page;
        VXPageDeviceLink::handTo(&page, &context);
        QVERIFY(page.setDevice(m_camera.connector()));
        // The Id given here is the key by which the page is asked for its item further down; the
        // two strings have to stay equal.
        QVERIFY(page.fromXml("<Outputs><Config Id=\"SolutionOutputs\" Enable=\"1\"/></Outputs>", {}));
        page.resize(434, 420);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(untranslated(&page).isEmpty());
        QVERIFY(notOneColour(&page));
        auto *item = qobject_cast<CommonOutputSetting *>(page.item("SolutionOutputs"));
        // A grab cannot tell whether the right control is there, so the result selector is looked
        // up by name in the item's property widget.
        QVERIFY(item->propertyWidget()->findControl("output_result"));
        QVERIFY(vxtest::shootScreen(&page, "vision_outputconfig"));
    }

    void modelManager()
    {
        // Declared before the camera that is started on a file inside it, so the folder is removed
        // only after the camera object is gone.
        QTemporaryDir dir;
        // Two groups: mg1 with three models, of which m2 has an empty operator, and mg2 without
        // models, so the picture shows both a filled and an empty group in the group list.
        coretest::writeFile(dir.filePath("resources.json"),
                            "{\"models\":[{\"UUID\":\"mg1\",\"Name\":\"Gauges\",\"SecondLevelNodes\":["
                            "{\"UUID\":\"m1\",\"Name\":\"Gauge_V1.2\",\"Operator\":\"zqOCR\",\"Path\":\"/p/m1\"},"
                            "{\"UUID\":\"m2\",\"Name\":\"Dial_V20240131_154500\",\"Operator\":\"\",\"Path\":\"/p/m2\"},"
                            "{\"UUID\":\"m3\",\"Name\":\"Counter\",\"Operator\":\"zqOCR\",\"Path\":\"/p/m3\"}]},"
                            "{\"UUID\":\"mg2\",\"Name\":\"Line B\",\"SecondLevelNodes\":[]}],\"templates\":[]}");
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Tcp, {"--resources", dir.filePath("resources.json")}));
        ResourceManageDlg dialog("zqOCR");
        QVERIFY(dialog.setSelectMode(camera.connector(), true));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Three rows although the dialog is opened for zqOCR and only m1 and m3 name that
        // operator: m2, which names none, is listed as well. Changing the operators in the file
        // above changes this count.
        QVERIFY(visiontest::waitUntil([&] { return dialog.modelList()->count() == 3; }));
        QTest::qWait(50);
        QVERIFY(untranslated(&dialog).isEmpty());
        QVERIFY(notOneColour(dialog.modelList()) && notOneColour(dialog.groupList()));
        QVERIFY(vxtest::shootScreen(&dialog, "vision_modelmanager"));
        ImportResDlg import;
        import.initFileRows({});
        import.nameEdit()->setText("Gauge");
        import.pathEdit()->setText("/home/user/models/Gauge-V1.3.zip");
        import.versionLabel()->setText("V1.3");
        import.show();
        // The fields were set directly through the dialog's widgets, so no file chooser has to be
        // driven to get a filled form.
        QVERIFY(QTest::qWaitForWindowExposed(&import));
        QVERIFY(untranslated(&import).isEmpty());
        QVERIFY(vxtest::shootScreen(&import, "vision_importmodel"));
    }

    // Works like modelManager, but the templates need real picture files, which are generated into
    // the temporary folder before the camera starts.
    void templateManager()
    {
        QTemporaryDir dir;
        const QStringList colours{"steelblue", "darkorange", "seagreen"};
        QByteArray items;
        for (int i = 0; i < colours.size(); ++i) {
            QProcess p;
            // Runs ImageMagick's convert, which must be on the path. It writes t0.png, t1.png and
            // t2.png, each 160 by 120 and fading from white to its own colour, so the thumbnails
            // can be told apart.
            p.start("convert", {"-size", "160x120", "gradient:white-" + colours.at(i), dir.filePath(QString("t%1.png").arg(i))});
            // waitForFinished also returns false if the program could not be started, so a machine
            // without convert fails here and not later with blank thumbnails.
            QVERIFY(p.waitForFinished(20000) && p.exitCode() == 0);
            // arg() fills the lowest-numbered marker left, so the order of the three calls
            // matters. For i = 1 the text starts with a comma and describes shot2, "Label 2", with
            // t1.png; for i = 0 the comma is left out to keep the array valid JSON.
            items += QStringLiteral("%1{\"UUID\":\"shot%2\",\"Name\":\"Label %2\",\"Operator\":\"\",\"Path\":\"/p\",\"Image\":\"t%3.png\"}")
                         .arg(i ? "," : "").arg(i + 1).arg(i).toUtf8();
        }
        // Written next to the pictures, because the Image entries are bare file names without a
        // folder.
        coretest::writeFile(dir.filePath("resources.json"), "{\"models\":[],\"templates\":[{\"UUID\":\"tg1\",\"Name\":\"Labels\",\"SecondLevelNodes\":["
                                                                + items + "]},{\"UUID\":\"tg2\",\"Name\":\"Boxes\",\"SecondLevelNodes\":[]}]}");
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Tcp, {"--resources", dir.filePath("resources.json")}));
        TemplateManageDlg dialog("zqMatch");
        QVERIFY(dialog.init(camera.connector(), true));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(visiontest::waitUntil([&] { return dialog.templateList()->count() == 3; }));
        // The row count says nothing about the thumbnails, so this wait is much longer than the 50
        // ms used elsewhere and leaves them time to arrive and be painted.
        QTest::qWait(600);
        QVERIFY(untranslated(&dialog).isEmpty());
        QVERIFY(notOneColour(dialog.templateList()));
        QVERIFY(vxtest::shootScreen(&dialog, "vision_templatemanager"));
        ImportTemplateDlg import;
        import.setup({}, true, 1280, 960);
        import.nameEdit()->setText("Label 4");
        import.pathEdit()->setText("/home/user/templates/Label 4.bmp");
        import.show();
        QVERIFY(QTest::qWaitForWindowExposed(&import));
        QVERIFY(untranslated(&import).isEmpty());
        QVERIFY(vxtest::shootScreen(&import, "vision_importtemplate"));
    }

    void toolPicker()
    {
        // Its own demo camera: stopping the fake cameras above logs every device out.
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        AddWFNodeDlg dialog;
        QVERIFY(dialog.init(camera.connector()->deviceResource(), {{"zqCamera", 1}}, QString()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Opens one tool group by its button's object name; the two tools counted below are those
        // listed after this click.
        dialog.findChild<QAbstractButton *>("grpRead")->click();
        QTest::qWait(50);
        QVERIFY(untranslated(&dialog).isEmpty());
        QVERIFY(dialog.toolList()->count() == 2 && notOneColour(dialog.toolList()));
        QVERIFY(vxtest::shootScreen(&dialog, "vision_toolpicker"));
    }

    // The barcode tool's node panel, as the workflow editor opens it: its kit group with the
    // camera's parameter description, the controls registered as the studio registers them,
    // and the test buttons.
    void propertyPanel()
    {
        // Has to come before setParam, which builds the controls the panel is searched for below.
        registerWorkflowControls();
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        QPointer<VXVisionTools> tools = camera.connector()->deviceResource()->visionTools();
        QVERIFY(tools);
        _tagVXPropertyInfo *pages = tools->loadToolProperty("zqAIBD");
        QVERIFY(pages);
        // Sets the button ids by hand on the loaded description, before the panel reads it.
        pages->buttons = QStringList{"ID_TEST_ONCE", "ID_TEST"};
        // The panel a node page opens, with the camera's context as its page hands it.
        VXDeviceContext context(VXDeviceContext::Editor::Vision);
        // The context is completed before the panel gets its address, so the panel finds a
        // connected camera from the start.
        context.setConnector(camera.connector());
        auto *panel = new PropertySettingPanel(&context);
        VXToolNode node;
        node.uuid = "n1";
        // The same key as in loadToolProperty above: node and description have to belong to one
        // tool.
        node.method = "zqAIBD";
        node.displayName = "Barcode";
        node.displayNo = 2;
        panel->setParam(node, pages, VXPropertyValue());
        panel->resize(434, 620);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Counts real control widgets, so a panel that shows its frame and buttons but could not
        // build the parameters fails here.
        QVERIFY(panel->findChildren<VXControlBase *>().size() >= 3);
        QVERIFY(untranslated(panel).isEmpty());
        QVERIFY(notOneColour(panel));
        QVERIFY(vxtest::shootScreen(panel, "vision_propertypanel"));
        panel->close();
    }

    // The camera hands the solution in use over spoiled: the editor says so, with Restore and
    // Solutions beneath.
    void editorSpoiledSolution()
    {
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Tcp, {"--solutions", visiontest::sampleFolder() + "/solutions",
                                                        "--garbled-solution", "text"}));
        visiontest::CameraContext context(camera.connector());
        SolutionEditFrame editor;
        VXPageDeviceLink::handTo(&editor, &context);
        editor.resize(434, 650);
        // Still expected to succeed: a spoiled solution does not make setDevice fail, it shows
        // only in isLoaded() below.
        QVERIFY(editor.setDevice(camera.connector()));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(!editor.isLoaded());
        // isVisible() is true only if the parents are shown as well, so these checks must follow
        // show().
        QVERIFY(editor.findChild<QWidget *>("btnRestore")->isVisible());
        QVERIFY(editor.findChild<QWidget *>("btnSolutions")->isVisible());
        QTest::qWait(50);
        QVERIFY(untranslated(&editor).isEmpty());
        QVERIFY(vxtest::shootScreen(&editor, "vision_solutioneditor_spoiled"));
    }
};

// The .moc file is included after this because the Q_OBJECT class is defined in a .cpp file, where
// its generated code has to be compiled in.
VISION_TEST_MAIN(TestSolutionScreenshots)
#include "tst_solutionscreenshots.moc"
