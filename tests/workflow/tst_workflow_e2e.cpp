// The workflow editor as a user reaches it: the main window, the fake camera over loopback
// TCP, the home page's device row, the vision mode, a workflow's edit button. A tool added
// from the picker by a double click, its image bound to the camera, a region drawn with its
// ROI control on the picture; a single test of it (the camera's TSTONE document read back
// with xmllint) and Save (the camera's SOLSAV document read back by Python).
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "propertysettingpanel.h"
#include "pushbuttonex.h"
#include "visiongraphicsitem.h"
#include "visiongraphicsview.h"
#include "visionimagewidget.h"
#include "vxpropertywidget.h"
#include "vxroicontrolbase.h"
#include "vxuihelper.h"
#include "vxzqkitedit.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfopen.h"
#include "zqkitinputedit.h"
#include "visionimageview.h"
#include "visionimagewall.h"
#include "vxnotifier.h"

#include <QAction>
#include <QStackedWidget>
#include <QSignalSpy>

using solutiontest::whenModal;

namespace {

QString runTool(const QString &program, const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        return QStringLiteral("<timed out>");
    const QString out = QString::fromUtf8(p.readAll()).trimmed();
    return p.exitCode() == 0 ? out : QStringLiteral("<exit %1> ").arg(p.exitCode()) + out;
}

QString xpath(const QString &file, const QString &expression)
{
    return runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
}

// Mouse events on the picture at image coordinates.
void sendAt(VisionImageWidget *w, QEvent::Type type, const QPointF &image, Qt::MouseButton button,
            Qt::MouseButtons buttons)
{
    QWidget *viewport = w->view()->viewport();
    const QPoint local = w->view()->mapFromScene(w->item()->mapToScene(image));
    QMouseEvent e(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

void drag(VisionImageWidget *w, const QPointF &from, const QPointF &to)
{
    sendAt(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendAt(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        sendAt(w, QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::NoButton, Qt::LeftButton);
    sendAt(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// An ROI entry "id#rect#x1,y1|x2,y2|angle" within two image pixels of the rectangle (the
// screen's pixels are coarser than the picture's at this zoom).
bool nearRect(const QString &entry, const QRectF &want)
{
    const QStringList parts = entry.split('#');
    if (parts.size() != 3 || parts.at(1) != "rect")
        return false;
    const QStringList fields = parts.at(2).split('|');
    if (fields.size() < 2)
        return false;
    const QStringList a = fields.at(0).split(','), b = fields.at(1).split(',');
    if (a.size() != 2 || b.size() != 2)
        return false;
    const QRectF got(QPointF(a.at(0).toDouble(), a.at(1).toDouble()), QPointF(b.at(0).toDouble(), b.at(1).toDouble()));
    return qAbs(got.left() - want.left()) <= 2 && qAbs(got.top() - want.top()) <= 2
        && qAbs(got.right() - want.right()) <= 2 && qAbs(got.bottom() - want.bottom()) <= 2;
}

} // namespace

class TestWorkflowE2e : public QObject
{
    Q_OBJECT
private:
    DeviceFixture m_camera;
    std::unique_ptr<MainFrame> m_main;
    VisionEditFrame *m_view = nullptr;
    QTemporaryDir m_dump;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<SOLOperation>("SOLOperation");
        QVERIFY(m_camera.connectCamera(wftest::sampleCameraArgs()));
        const VXDeviceInfoMap info = m_camera.connector()->deviceInfoMap();
        m_camera.connector()->disconnectDevice(true);
        QVERIFY(DeviceFixture::waitFor([&] { return !m_camera.connector() || !m_camera.connector()->isConnected(); }));
        m_main = std::make_unique<MainFrame>();
        m_main->resize(1500, 950);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        MainPageClient *home = m_main->homePage();
        home->OnDeviceClicked(m_camera.deviceId(), info);
        home->connectToEdit(DeviceEditMode_Vision);
        QVERIFY(DeviceFixture::waitFor([&] { return m_main->getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000));
        auto *panel = qobject_cast<DeviceEditClient *>(m_main->pages()->currentWidget());
        m_view = panel ? qobject_cast<VisionEditFrame *>(panel->currentFrame()) : nullptr;
        QVERIFY(m_view);
        QVERIFY(m_camera.fake().control("dump " + m_dump.path().toUtf8()));
    }

    void cleanupTestCase()
    {
        m_main.reset();
        m_camera.stop();
    }

    void addBindDrawTestSave()
    {
        SolutionEditFrame *editor = m_view->solutionEditor();
        QVERIFY(editor);
        auto *workflows = qobject_cast<WorkflowManage *>(editor->page(0));
        QVERIFY(workflows && workflows->list()->count() == 2);
        workflows->list()->items().at(0)->button("btnEdit")->click();
        auto *frame = qobject_cast<WFEditFrame *>(editor->popupPanel("WFEditFrame"));
        QVERIFY(frame);
        QVERIFY(DeviceFixture::waitFor([&] { return sentCommands(m_camera).contains("RUNQTR"); }));
        QTest::qWait(400);
        WFNodeEdit *page = frame->nodePage();
        WFNodeListWidget *list = page->nodeList();

        // A tool after the benchmark map, picked by a double click on its tile.
        list->setCurrentItem(list->findNode("wfA1b2C3n2")->listItem());
        bool picked = false;
        whenModal([&](QWidget *dlg) { picked = wftest::pickTool(dlg, "zqScriptTool"); });
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QVERIFY(picked);
        WFNode *tool = list->currentNode();
        QVERIFY(tool);
        QCOMPARE(tool->method(), QString("zqScriptTool"));
        QCOMPARE(list->allNodes().indexOf(tool), 2);
        const QString uuid = tool->uuid();

        // Its panel: the image bound to the camera, a rectangle drawn on the picture.
        QTest::mouseClick(tool->findChild<QToolButton *>("btnEdit"), Qt::LeftButton);
        auto *panel = qobject_cast<PropertySettingPanel *>(frame->currentPopupPanel());
        QVERIFY(panel);
        QTest::qWait(300);
        VXPropertyWidget *pw = panel->propertyWidget();
        auto *image = qobject_cast<VXZqKitEdit *>(pw->findControl("image"));
        QVERIFY(image);
        QAction *camera = image->inputEdit()->findAction("ZQ_INPUT_IMAGE");
        QVERIFY(camera);
        camera->trigger();
        auto *roi = static_cast<VXRoiControlBase *>(pw->findControl("zqKitROI"));
        QVERIFY(roi);
        PushButtonEx *rect = nullptr;
        for (PushButtonEx *b : roi->shapeButtons())
            if (b->objectName() == "rect")
                rect = b;
        QVERIFY(rect);
        QTest::mouseClick(rect, Qt::LeftButton);
        VisionImageWidget *picture = m_view->getImageWidget();
        // The captured picture stays shown while the panel is open: the region is drawn on it.
        QVERIFY(DeviceFixture::waitFor([&] { return picture->item()->boundingRect().width() == 1280; }, 10000));
        // The region is drawn on the camera's own capture (its 8-bit grey picture).
        QTest::qWait(100);
        drag(picture, QPointF(300, 200), QPointF(700, 500));
        QCoreApplication::processEvents();
        QMap<QString, QString> drawnInfo;
        QVERIFY(picture->roiInfo(uuid, drawnInfo));

        // Test once: the document ends with the tool, its ROIs at the dragged coordinates.
        QSignalSpy done(page, &WFNodeEdit::doTestResult);
        QVERIFY(QMetaObject::invokeMethod(panel, "OnBtnTestOnceClicked"));
        QVERIFY(done.wait(10000));
        QVERIFY(done.at(0).at(1).toBool());
        const QList<QByteArray> tests = wftest::dumpedPayloads(m_dump, "TSTONE");
        QCOMPARE(tests.size(), 1);
        const QString testFile = m_dump.filePath("test.xml");
        coretest::writeFile(testFile, tests.first());
        QCOMPARE(runTool("xmllint", {"--noout", testFile}), QString());
        QCOMPARE(xpath(testFile, "string((//Nodes[@Uuid='master']/Node)[last()]/@Uuid)"), uuid);
        QCOMPARE(xpath(testFile, "count(//Workflow/*)"), QString("2"));
        const QString drawn = xpath(testFile, QString("string(//ROIs/ROI/Node[@Uuid='%1'])").arg(uuid));
        QVERIFY2(nearRect(drawn, QRectF(QPointF(300, 200), QPointF(700, 500))), qPrintable(drawn));
        QCOMPARE(xpath(testFile, QString("string(//Node[@Uuid='%1']//Param[@Id='image'])").arg(uuid)),
                 image->value().toString());

        // OK on the panel, then Save: the camera stores the edited workflow.
        QVERIFY(QMetaObject::invokeMethod(panel, "OnBtnOkClicked"));
        QTRY_VERIFY(!qobject_cast<PropertySettingPanel *>(frame->currentPopupPanel()));
        QVERIFY(frame->saveButton()->isEnabled());
        QTest::mouseClick(frame->saveButton(), Qt::LeftButton);
        QVERIFY(!frame->saveButton()->isEnabled());
        const QList<QByteArray> saves = wftest::dumpedPayloads(m_dump, "SOLSAV");
        QCOMPARE(saves.size(), 1);
        const QString savedFile = m_dump.filePath("saved.zq");
        coretest::writeFile(savedFile, VXUIHelper::parseNamedFields(saves.first()).value("solData"));
        QStringList order;
        for (WFNode *row : list->allNodes())
            order << row->uuid();
        const QString expect = QStringLiteral(
            "{\"workflows\":[{\"DisplayName\":\"Inspect label\",\"TriggerId\":\"1\",\"NeedFullResult\":\"1\",\"bare\":false,"
            "\"nodes\":[\"%1\"],\"rois\":{\"%2\":\"%3\",\"wfA1b2C3n3\":\"#rect#200,160|1080,800\"}},"
            "{\"DisplayName\":\"Read codes\",\"TriggerId\":\"2\",\"NeedFullResult\":\"1\",\"bare\":false}],"
            "\"outputs\":{\"SolutionOutputs\":\"1\"}}")
                                   .arg(order.join("\",\""), uuid, drawn.section('#', 1, -1));
        QCOMPARE(runTool("python3", {VX_SOURCE_DIR "/tests/vision/check_solution.py", savedFile, expect}),
                 QString("check_solution: ok"));

        // Back leaves without a question: everything is saved.
        QSignalSpy finished(frame, &WorkflowEditorFrame::editFinished);
        QTest::mouseClick(frame->backButton(), Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        QTRY_VERIFY(!editor->popupPanel("WFEditFrame"));
    }
};

WORKFLOW_TEST_MAIN(TestWorkflowE2e)
#include "tst_workflow_e2e.moc"
