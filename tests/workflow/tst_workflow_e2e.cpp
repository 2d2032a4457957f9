// The workflow editor as a user reaches it: the main window, the fake camera over loopback
// TCP, the home page's device row, the vision mode, a workflow's edit button. In one chain: a
// tool added from the picker by a double click, its image bound to the camera, a region drawn
// with its ROI control on the picture; a single test of it (the camera's TSTONE document read
// back with xmllint); a condition comparing an output with 5, an IF bound to it and an ELSE; a
// loop with the OCR tool in its body, whose OCR templates are picked on the camera and
// modified (RUNTPL, then an AMOLOD holding only "temp.json"); a pre-processing chain on the
// barcode tool; the camera node's focus found by the camera; then Save (the camera's SOLSAV
// document read back by Python and xmllint). A second session edits the barcode frame's
// library pre-processing popup on the fake reader.
#include "../common/configlibtest.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "../common/modelpickanswer.h"
#include "addbranchnodedlg.h"
#include "comboboxex.h"
#include "compareopeditdlg.h"
#include "configlib.h"
#include "conditioneditdlg.h"
#include "configlibdialogs.h"
#include "configlibsettingswidget.h"
#include "ocrannotationhook.h"
#include "resourcemanagedlg.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxpreimagecontrol.h"
#include "vxpreimagedlg.h"
#include "vxsettings.h"
#include "vxzip.h"
#include "vxzqautofocus.h"
#include "vxzqkitmodel.h"
#include "wfnodecondition.h"
#include "wfnodeloop.h"
#include "wmessagebox.h"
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
#include "devicecontrolstest.h"
#include "zqkitinputedit.h"
#include "visionimageview.h"
#include "visionimagewall.h"
#include "vxnotifier.h"
#include "toastlabel.h"
#include "vxscreenaudit.h"
#include "wfnodenormal.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QPushButton>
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

using wftest::xpath;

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

// The entry of an operand edit's menu naming this output, and its typed-value entry.
QAction *menuEntry(ZqKitInputEdit *edit, const QString &id)
{
    for (QAction *a : edit->findChildren<QAction *>())
        if (!a->menu() && a->objectName() == id)
            return a;
    return nullptr;
}

QAction *typedValue(ZqKitInputEdit *edit)
{
    for (QAction *a : edit->findChildren<QAction *>())
        if (!a->menu() && a->objectName().isEmpty() && a->property("TYPE").toString() == "FIXED")
            return a;
    return nullptr;
}

QJsonObject jsonObject(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

} // namespace

class TestWorkflowE2e : public QObject
{
    Q_OBJECT
private:
    DeviceFixture m_camera;
    std::unique_ptr<MainFrame> m_main;
    VisionEditFrame *m_view = nullptr;
    QTemporaryDir m_dump;

    // The row's tool picked from the node page's Add with the row current: the new row.
    static WFNode *addAfter(WFNodeEdit *page, WFNode *row, const QString &method)
    {
        page->nodeList()->setCurrentItem(row->listItem());
        bool picked = false;
        whenModal([&](QWidget *dlg) { picked = wftest::pickTool(dlg, method); });
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        WFNode *added = page->nodeList()->currentNode();
        return picked && added != row && added->method() == method ? added : nullptr;
    }

    // The row's property panel, opened with its edit button.
    static PropertySettingPanel *openPanel(WFEditFrame *frame, WFNode *row)
    {
        auto *edit = row ? row->findChild<QToolButton *>("btnEdit") : nullptr;
        if (!edit)
            return nullptr;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::qWait(300);
        return qobject_cast<PropertySettingPanel *>(frame->currentPopupPanel());
    }

    static bool okPanel(WFEditFrame *frame, PropertySettingPanel *panel) { return wftest::okPanel(frame, panel); }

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

    // The first workflow's editor, opened from its row's edit button.
    WFEditFrame *editFirstWorkflow(SolutionEditFrame *editor)
    {
        auto *workflows = editor ? qobject_cast<WorkflowManage *>(editor->page(0)) : nullptr;
        if (!workflows || workflows->list()->count() != 2)
            return nullptr;
        workflows->list()->items().at(0)->button("btnEdit")->click();
        return qobject_cast<WFEditFrame *>(editor->popupPanel("WFEditFrame"));
    }

    void addBindDrawTestSave()
    {
        SolutionEditFrame *editor = m_view->solutionEditor();
        QVERIFY(editor);
        WFEditFrame *frame = editFirstWorkflow(editor);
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

        QVERIFY(okPanel(frame, panel));

        // A condition after the barcode tool comparing its code count with 5, from its edit button.
        auto *condition = qobject_cast<WFNodeCondition *>(addAfter(page, list->findNode("wfA1b2C3n3"), "zqConditionNode"));
        QVERIFY(condition);
        QString leftId, compareId;
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<ConditionEditDlg *>(w);
            if (!d) {
                w->close();
                return;
            }
            whenModal(
                [&](QWidget *c) {
                    auto *op = qobject_cast<CompareOpEditDlg *>(c);
                    QAction *left = op ? menuEntry(op->leftEdit(), "wfA1b2C3n3#code_count") : nullptr;
                    if (!left) {
                        c->close();
                        return;
                    }
                    leftId = left->objectName();
                    left->trigger();
                    if (QAction *typed = typedValue(op->rightEdit()))
                        typed->trigger();
                    QTest::keyClicks(op->rightEdit()->lineEdit(), "5");
                    QTest::keyClicks(op->nameEdit(), "five");
                    op->okButton()->click();
                },
                d);
            d->addCompareButton()->click();
            QList<CompareOpData> compares;
            QList<LogicOpData> logics;
            d->operations(compares, logics);
            if (compares.size() == 1)
                compareId = compares.first().id;
            // The editor keeps what it holds; its title bar's close ends it.
            d->closeButton()->click();
        });
        QTest::mouseClick(condition->editButton(), Qt::LeftButton);
        QVERIFY2(!leftId.isEmpty() && !compareId.isEmpty(), qPrintable(leftId + "/" + compareId));
        QCOMPARE(condition->conditionData().compareOps.size(), 1);

        // An IF bound to it and an ELSE, from the condition's add button.
        whenModal([](QWidget *w) {
            if (auto *d = qobject_cast<AddBranchNodeDlg *>(w)) {
                d->operationList()->setCurrentRow(0);
                d->okButton()->click();
            } else {
                w->close();
            }
        });
        QTest::mouseClick(condition->addButton(), Qt::LeftButton);
        whenModal([](QWidget *w) {
            if (auto *d = qobject_cast<AddBranchNodeDlg *>(w)) {
                d->kindCombo()->setCurrentText("ELSE");
                d->okButton()->click();
            } else {
                w->close();
            }
        });
        QTest::mouseClick(condition->addButton(), Qt::LeftButton);
        QCOMPARE(condition->childNodes().size(), 2);
        const QString ifUuid = condition->childNodes().at(0)->uuid(), elseUuid = condition->childNodes().at(1)->uuid();

        // A loop after the condition, the OCR tool in its body.
        auto *loop = qobject_cast<WFNodeLoop *>(addAfter(page, condition, "zqLoopNode"));
        QVERIFY(loop);
        picked = false;
        whenModal([&](QWidget *dlg) { picked = wftest::pickTool(dlg, "zqOCR"); });
        QTest::mouseClick(loop->addButton(), Qt::LeftButton);
        QVERIFY(picked);
        QCOMPARE(loop->childNodes().size(), 1);
        WFNode *ocr = loop->childNodes().first();
        QCOMPARE(ocr->method(), QString("zqOCR"));
        // Its panel: the OCR templates picked on the camera, then modified with the annotation
        // hook: RUNTPL for that model, an upload holding only "temp.json".
        const QByteArray annotated = R"({"templates":[{"name":"Digits","marks":2}],"unprocesseds":[]})";
        QByteArray handedTemplates;
        // The hook stands in for the annotation workbench; Modify is offered only with one.
        OcrAnnotationHook::set([&](const QByteArray &, const QByteArray &templates) {
            handedTemplates = templates;
            OcrAnnotationHook::Result r;
            r.saved = true;
            r.data = annotated;
            return r;
        });
        panel = openPanel(frame, ocr);
        QVERIFY(panel);
        // Application 3 reads against templates: its settings hold the template picker.
        VXControlBase *target = panel->propertyWidget()->findControl("int-apptarget%0");
        auto *targetCombo = target && target->widget() ? target->widget()->findChild<QComboBox *>() : nullptr;
        if (!targetCombo && target)
            targetCombo = qobject_cast<QComboBox *>(target->widget());
        QVERIFY(targetCombo);
        const int singence = targetCombo->findData("3");
        QVERIFY(singence >= 0);
        targetCombo->setCurrentIndex(singence);
        auto *model = qobject_cast<VXZqKitModel *>(panel->propertyWidget()->findControl("char*-user_templates%80"));
        QVERIFY(model && model->modifyButton());
        {
            // Once the camera's groups are listed: the OCR templates group, then its model.
            ModalAnswers answers({visiontest::pickModelAnswer([](ResourceManageDlg *manager) -> QWidget * {
                if (manager->groupList()->count() == 0)
                    return nullptr;
                if (QWidget *tile = manager->modelList()->findChild<QWidget *>("mdl0003"))
                    return tile;
                manager->selectGroup("mgrp0002");
                return nullptr;
            })});
            model->widget()->findChild<PushButtonEx *>("btnSelectModel")->click();
            QCOMPARE(answers.seen, QStringList{"ResourceManageDlg"});
        }
        QCOMPARE(model->resource().uuid, QString("mdl0003"));
        QVERIFY(m_camera.fake().control("tool-reset"));
        QVERIFY(m_camera.fake().control(("runtpl " + visiontest::sampleFolder() + "/templates/ocr-temp.zip").toUtf8()));
        QString message;
        {
            ModalAnswers answers({dctest::okKeeping(&message)});
            model->modifyButton()->click();
            QVERIFY(DeviceFixture::waitFor([&] { return !message.isEmpty(); }, 10000));
        }
        OcrAnnotationHook::set({});
        QVERIFY2(message.contains(VXI18nUtil::translate("#IDS_ImportModel_success")), qPrintable(message));
        // The camera's own templates (the archive it answered RUNTPL with) reached the annotation.
        QVERIFY(handedTemplates.contains("491d6e4f5e6666bf") && handedTemplates.contains("a45cc5a91cb994b2"));
        const QStringList runtpl = dctest::focusRequests(m_camera).filter(QRegularExpression("^RUNTPL "));
        QCOMPARE(runtpl.size(), 1);
        QCOMPARE(jsonObject(runtpl.first().mid(7))["SecondLevelNodes-UUID"].toString(), QString("mdl0003"));
        const QStringList uploads = QDir(m_dump.path()).entryList({"*-AMOLOD.data"});
        QCOMPARE(uploads.size(), 1);
        const QStringList listed = runTool("python3", {"-m", "zipfile", "-l", m_dump.filePath(uploads.first())}).split('\n');
        QCOMPARE(listed.size(), 2); // heading and the one entry
        QVERIFY2(listed.at(1).startsWith("temp.json "), qPrintable(listed.join('|')));
        QMap<QString, QByteArray> entries;
        QVERIFY(VXZip::decompressFromMemory(coretest::readFile(m_dump.filePath(uploads.first())), entries));
        QCOMPARE(entries.value("temp.json"), annotated);
        const QString modelValue = model->value().toString();
        QVERIFY(okPanel(frame, panel));

        // A pre-processing step added on the barcode tool.
        panel = openPanel(frame, list->findNode("wfA1b2C3n3"));
        QVERIFY(panel);
        auto *chain = qobject_cast<VXPreImageControl *>(panel->propertyWidget()->findControl("IPPSET"));
        QVERIFY(chain && chain->editor());
        const QString chainBefore = chain->value().toString();
        chain->editor()->typeCombo()->setCurrentIndex(1);
        chain->editor()->addButton()->click();
        const QString chainValue = chain->value().toString();
        QVERIFY2(chainValue != chainBefore, qPrintable(chainValue));
        QVERIFY(okPanel(frame, panel));

        // The camera node's focus, found by the camera (three polls counting down, then 640).
        panel = openPanel(frame, list->findNode("wfA1b2C3n1"));
        QVERIFY(panel);
        auto *focus = qobject_cast<VXZqAutoFocus *>(panel->propertyWidget()->findControl("FocusPos"));
        QVERIFY(focus && focus->focusButton());
        QVERIFY(m_camera.fake().control("tool-reset"));
        QVERIFY(m_camera.fake().control("focus 3 640"));
        message.clear();
        {
            ModalAnswers answers({dctest::clickLater("btnAutoFocus"), dctest::okKeeping(&message),
                                  [](QWidget *dlg) { static_cast<QDialog *>(dlg)->reject(); }});
            focus->focusButton()->click();
            QCOMPARE(answers.seen, (QStringList{"AutoFocusDlg", "WMessageBox", "AutoFocusDlg"}));
        }
        QVERIFY2(message.contains("640"), qPrintable(message));
        QCOMPARE(focus->value().toString(), QString("640"));
        const QStringList focusRuns = dctest::focusRequests(m_camera);
        QCOMPARE(focusRuns.first(), QString("FOCAUT 1"));
        QCOMPARE(focusRuns.count("FOCQAT *"), 4);
        QCOMPARE(focusRuns.last(), QString("FOCPOS *"));
        QVERIFY(okPanel(frame, panel));
        // Save: the camera stores the edited workflow.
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
        QCOMPARE(runTool("xmllint", {"--noout", savedFile}), QString());
        // What the camera stored of each step, read back with xmllint.
        auto param = [&](const QString &node, const QString &id) {
            return xpath(savedFile, QString("string(//*[@Uuid='%1']/Property//Param[@Id='%2'])").arg(node, id));
        };
        const QJsonArray compares = jsonObject(param(condition->uuid(), "conditions"))["conditions"].toArray();
        QCOMPARE(compares.size(), 1);
        QCOMPARE(compares.at(0)["id"].toString(), compareId);
        QCOMPARE(compares.at(0)["left_dep_value"].toString(), leftId);
        QCOMPARE(compares.at(0)["right_dep_type"].toString(), QString("FIXED"));
        QCOMPARE(compares.at(0)["right_dep_value"].toString(), QString("5"));
        QCOMPARE(xpath(savedFile, QString("count(//Node[@Uuid='%1']/Nodes[@Method='zqBranchNode'])").arg(condition->uuid())),
                 QString("2"));
        QCOMPARE(jsonObject(param(ifUuid, "conditions"))["conditions"].toObject()["id"].toString(), condition->uuid() + "#" + compareId);
        QCOMPARE(param(elseUuid, "conditions"), QString("{}"));
        QCOMPARE(xpath(savedFile, QString("string(//Node[@Uuid='%1']/Nodes[@Uuid='%1']/Node/@Method)").arg(loop->uuid())),
                 QString("zqOCR"));
        QCOMPARE(param(ocr->uuid(), "int-apptarget%0"), QString("3"));
        QCOMPARE(param(ocr->uuid(), "char*-user_templates%80"), modelValue);
        QVERIFY2(modelValue.contains("\"uuid\":\"mdl0003\""), qPrintable(modelValue));
        QCOMPARE(param("wfA1b2C3n3", "IPPSET"), chainValue);
        QCOMPARE(param("wfA1b2C3n1", "FocusPos"), QString("640"));

        // Back leaves without a question: everything is saved.
        QSignalSpy finished(frame, &WorkflowEditorFrame::editFinished);
        QTest::mouseClick(frame->backButton(), Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        QTRY_VERIFY(!editor->popupPanel("WFEditFrame"));
    }

    // A tool whose outputs feed another is deleted: the inputs bound to it go back to what a
    // new tool starts with, the user is told which, and row, panel and the camera's copy agree;
    // a later edit of that node does not bring the old bindings back.
    void deletingABoundToolResetsItsInputs()
    {
        SolutionEditFrame *editor = m_view->solutionEditor();
        QVERIFY(editor);
        WFEditFrame *frame = editFirstWorkflow(editor);
        QVERIFY(frame);
        QTest::qWait(400);
        WFNodeEdit *page = frame->nodePage();
        WFNodeListWidget *list = page->nodeList();
        // The workflow's barcode tool feeds a new gauge after it.
        WFNode *source = list->findNode("wfA1b2C3n3");
        QVERIFY(source && source->method() == "zqAIBD");
        WFNode *gauge = addAfter(page, source, "zqScriptTool");
        QVERIFY(gauge);
        const QString sourceUuid = source->uuid(), gaugeUuid = gauge->uuid();
        // What a new gauge starts with, read before its inputs are bound.
        auto *fresh = openPanel(frame, gauge);
        QVERIFY(fresh);
        auto valueOf = [](PropertySettingPanel *panel, const char *id) {
            VXControlBase *c = panel->propertyWidget()->findControl(id);
            return c ? c->value().toString() : QString("<no control %1>").arg(id);
        };
        const QString freshImage = valueOf(fresh, "image");
        QVERIFY(okPanel(frame, fresh));

        auto bind = [&](PropertySettingPanel *panel, const char *control, const QString &output) {
            auto *edit = qobject_cast<VXZqKitEdit *>(panel->propertyWidget()->findControl(control));
            QAction *action = edit ? edit->inputEdit()->findAction(sourceUuid + "#" + output) : nullptr;
            if (action)
                action->trigger();
            return action != nullptr;
        };
        auto *panel = openPanel(frame, gauge);
        QVERIFY(panel);
        QVERIFY(bind(panel, "image", "result_image"));
        QVERIFY(okPanel(frame, panel));
        QTest::mouseClick(frame->saveButton(), Qt::LeftButton);
        QCOMPARE(wftest::dumpedPayloads(m_dump, "SOLSAV").size(), 2);
        QVERIFY(wftest::dumpedPayloads(m_dump, "SOLSAV").last().contains(sourceUuid.toUtf8() + "#result_image"));

        // Deleted while the gauge's panel is open on another of its values.
        panel = openPanel(frame, gauge);
        QVERIFY(panel);
        QTest::mouseClick(source->findChild<QToolButton *>("btnDelete"), Qt::LeftButton);
        QTRY_VERIFY(!list->findNode(sourceUuid));
        const QString notice = page->lostSourcesNotice();
        QVERIFY2(notice.contains(gauge->displayText(true) + ": image"), qPrintable(notice));
        // The comparison the last session made on the barcode tool's code count lost its left side.
        QVERIFY2(notice.contains(": five"), qPrintable(notice));
        ToastLabel *toast = nullptr;
        for (ToastLabel *t : page->window()->findChildren<ToastLabel *>())
            if (t->text() == notice && t->isVisible())
                toast = t;
        QVERIFY(toast);
        QVERIFY(vxtest::shootScreen(m_main.get(), "workflow_inputs_lost_source"));
        QVERIFY(vxtest::shootScreen(toast, "workflow_inputs_lost_source_notice"));
        // The row and the panel, opened again on the gauge, show what a new gauge has.
        auto *row = qobject_cast<WFNodeNormal *>(list->findNode(gaugeUuid));
        QVERIFY(row);
        for (const VXFeatureInfo &f : [&] {
                 QList<VXFeatureInfo> infos;
                 for (const QVariant &v : row->kitInputsOfTypes("ZQ_IMAGE_INFO|zqLocatorContext"))
                     infos << v.value<VXFeatureInfo>();
                 return infos;
             }())
            QVERIFY2(!f.text.toString().contains(sourceUuid), qPrintable(f.text.toString()));
        panel = qobject_cast<PropertySettingPanel *>(frame->currentPopupPanel());
        QVERIFY(panel && panel->toolNode().uuid == gaugeUuid);
        QCOMPARE(valueOf(panel, "image"), freshImage);
        // The panel confirmed and saved: no binding to the deleted tool reaches the camera.
        QVERIFY(okPanel(frame, panel));
        QTest::mouseClick(frame->saveButton(), Qt::LeftButton);
        const QList<QByteArray> saves = wftest::dumpedPayloads(m_dump, "SOLSAV");
        QCOMPARE(saves.size(), 3);
        const QString savedFile = m_dump.filePath("saved-after-delete.zq");
        coretest::writeFile(savedFile, VXUIHelper::parseNamedFields(saves.last()).value("solData"));
        // No binding anywhere in the workflows names the deleted tool, a condition's included.
        QCOMPARE(xpath(savedFile, QString("count(//Param[contains(., '%1#')])").arg(sourceUuid)), QString("0"));
        auto param = [&](const QString &id) {
            return xpath(savedFile, QString("string(//*[@Uuid='%1']/Property//Param[@Id='%2'])").arg(gaugeUuid, id));
        };
        QCOMPARE(param("image"), freshImage);
        QSignalSpy finished(frame, &WorkflowEditorFrame::editFinished);
        QTest::mouseClick(frame->backButton(), Qt::LeftButton);
        QTRY_VERIFY(!editor->popupPanel("WFEditFrame"));
    }

    // Another session, on the fake reader offering a pre-processing chain (methods 1, 2 with
    // strengths 1 to 3, and 5): the barcode frame's library button, the library page's
    // pre-processing popup with the chain editor; the chain built there reaches the reader.
    void libraryPopupReachesTheReader()
    {
        m_main.reset();
        DeviceFixture reader;
        QVERIFY(reader.connect(DeviceFixture::Tcp));
        QVERIFY(reader.setAnswer("^", "IPPPRE", "0ZI1-4ZS1|2|5ZF0AB1-3AC0AF"));
        const VXDeviceInfoMap info = studiopath::releaseFake(reader);
        QVERIFY(!info.isEmpty());
        MainFrame main;
        QVERIFY(studiopath::showMain(main));
        BCodeEditFrame *frame = studiopath::openReleased(main, reader, info, DeviceEditMode_QuickSettings);
        QVERIFY(frame);
        QPointer<VXDeviceCommand> model = frame->connector()->command();
        QVERIFY(model && model->journal().configLibCount() > 0);
        frame->configLibButton()->click();
        auto *libs = qobject_cast<ConfigLibSettingsWidget *>(frame->pageStack()->currentWidget());
        QVERIFY(libs);
        auto *button = qobject_cast<QPushButton *>(libs->table()->cellWidget(libs->rowOf("IPPPRE"), 0));
        QVERIFY(button);
        QStringList offered;
        {
            ModalAnswers answers({[&offered](QWidget *d) {
                auto *popup = qobject_cast<PreImagePopupDlg *>(d);
                VXPreImageDlg *chain = popup ? popup->editor() : nullptr;
                if (!chain) {
                    d->close();
                    return;
                }
                for (int i = 0; i < chain->typeCombo()->count(); ++i)
                    offered << chain->typeCombo()->itemText(i);
                // Method 2 at its strongest, then OK.
                chain->typeCombo()->setCurrentIndex(1);
                chain->valueCombo()->setCurrentIndex(chain->valueCombo()->findData(3));
                chain->addButton()->click();
                popup->okButton()->click();
            }});
            button->click();
            QCOMPARE(answers.seen, QStringList{"PreImagePopupDlg"});
        }
        QCOMPARE(offered.size(), 3);
        const QString chain("0ZI4ZS2ZF3AC0ZF0AA0ZF0AA0ZF0AA");
        const int lib = model->journal().configLibs().firstKey();
        QVariant kept;
        QVERIFY(model->journal().configLib(lib)
            && model->journal().configLib(lib)->getValue("IPPPRE", kept));
        QCOMPARE(kept.toString(), chain);
        // What the reader holds now: the library's block with the chain.
        auto sentLibrary = [&reader] {
            const QJsonArray sent = cltest::readLibraries(reader.currentState({"MPCADD"}).value("MPCADD").toString());
            return sent.isEmpty() ? QJsonObject() : sent.first().toObject();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!sentLibrary().isEmpty(), 10000);
        const QJsonObject library = sentLibrary();
        QCOMPARE(library.value("id").toInt(), lib);
        const QString commands = library.value("commands").toString();
        QVERIFY2(commands.contains("IPPPRE" + chain) || commands.contains(",PRE" + chain), qPrintable(commands));
    }
};

WORKFLOW_TEST_MAIN(TestWorkflowE2e)
#include "tst_workflow_e2e.moc"
