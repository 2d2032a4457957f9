// The node page and the output page of an opened workflow: the tool limit, where add goes
// and what it opens, loading, writing with an open panel, the image outputs offered to the
// output page, and the output page's Config element.
#include "wfopen.h"

#include "commonoutputsetting.h"
#include "propertysettingpanel.h"
#include "pushbuttonex.h"
#include "togglebutton.h"
#include "vxcontrolbase.h"
#include "vxdevicecontext.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfoutputconfig.h"
#include "vxsolutiondoc.h"

#include <QComboBox>
#include <QDomDocument>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>

using solutiontest::whenModal;

namespace {

QStringList optionValues(const QVariantList &options)
{
    QStringList out;
    for (const QVariant &v : options)
        out << v.value<VXFeatureInfo>().value;
    return out;
}

QString outputsXml(WFOutputConfig *page)
{
    QString xml;
    page->toXml(xml, QVariant());
    return xml;
}

} // namespace

class TestWFNodeEdit : public QObject
{
    Q_OBJECT

private slots:
    void toolLimitAndAddButton()
    {
        QTemporaryDir dir;
        const QString login = dir.filePath("login.json");
        coretest::writeFile(login, R"({"imgHeight":960,"imgWidht":1280,"maxSolutions":8,"maxTemplates":20,)"
                                   R"("maxTools":3,"maxWorkflows":8,"resId":"VXS-VC200"})");
        wftest::OpenWorkflow w;
        QVERIFY(w.open(0, {"--login", login}));
        WFNodeEdit *page = w.frame->nodePage();
        WFNodeListWidget *list = page->nodeList();
        QCOMPARE(page->toolLimit(), 3);
        // The sample workflow already holds more than three tools.
        QVERIFY(!page->addButton()->isEnabled());
        QVERIFY(!page->maxTipsLabel()->isHidden());
        QVERIFY(page->maxTipsLabel()->text().contains("3"));
        page->clearButton()->click();
        QCOMPARE(list->count(), 2);
        QVERIFY(page->addButton()->isEnabled());
        QVERIFY(page->maxTipsLabel()->isHidden());
        // Add opens the picker; the picked tool goes after the current row, numbered.
        list->setCurrentRow(1);
        for (int i = 0; i < 3; ++i) {
            whenModal([](QWidget *dlg) { QVERIFY(wftest::pickTool(dlg, "zqBlobMeter")); });
            page->addButton()->click();
        }
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->nodeAt(2)->toolNode().displayNo, 2);
        QCOMPARE(list->nodeAt(4)->toolNode().displayNo, 4);
        QVERIFY(!page->addButton()->isEnabled());
        QVERIFY(!page->maxTipsLabel()->isHidden());
        list->nodeAt(3)->findChild<QToolButton *>("btnDelete")->click();
        QCOMPARE(list->count(), 4);
        QVERIFY(page->addButton()->isEnabled());
        QVERIFY(page->maxTipsLabel()->isHidden());
        QVERIFY(page->isChanged());
        QVERIFY(w.frame->saveButton()->isEnabled());
    }

    void addButtonFollowsTheCurrentRow()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFNodeEdit *page = w.frame->nodePage();
        WFNodeListWidget *list = page->nodeList();
        QCOMPARE(page->toolLimit(), 16);
        auto current = [&](const QString &uuid) { list->setCurrentItem(list->findNode(uuid)->listItem()); };
        current("wfA1b2C3n1"); // the camera: the benchmark map follows
        QVERIFY(!page->addButton()->isEnabled());
        current("wfA1b2C3n2");
        QVERIFY(page->addButton()->isEnabled());
        current("wfA1b2C3n6"); // a branch
        if (list->findNode("wfA1b2C3n6")->nodeKind() == WFNode::Branch)
            QVERIFY(!page->addButton()->isEnabled());
        current("wfA1b2C3n7"); // a tool inside the branch
        QVERIFY(page->addButton()->isEnabled());
        // Add with a tool of a branch current: the picked tool joins that branch after it.
        whenModal([](QWidget *dlg) { QVERIFY(wftest::pickTool(dlg, "zqEdgeGauge")); });
        page->addButton()->click();
        WFNode *branch = list->findNode("wfA1b2C3n6");
        QCOMPARE(branch->childNodes().size(), 2);
        QCOMPARE(branch->childNodes().at(1)->method(), QString("zqEdgeGauge"));
        QCOMPARE(list->currentNode(), branch->childNodes().at(1));
        // A branch row's own add opens the picker for that branch; a condition's does not
        // (its flow adds branches) and, without a flow installed here, adds nothing.
        bool picked = false;
        whenModal([&](QWidget *dlg) { picked = wftest::pickTool(dlg, "zqBlobMeter"); });
        emit branch->add(branch->uuid());
        QVERIFY(picked);
        QCOMPARE(branch->childNodes().size(), 3);
        QCOMPARE(branch->childNodes().last()->method(), QString("zqBlobMeter"));
        WFNode *condition = list->findNode("wfA1b2C3n5");
        if (condition->nodeKind() == WFNode::Condition) {
            int branchFlow = 0;
            WFNodeEdit::setAddBranchFlow([&](WFNodeEdit *, WFNode *row) -> WFNode * {
                if (row == condition)
                    ++branchFlow;
                return nullptr;
            });
            const int rows = list->count();
            emit condition->add(condition->uuid());
            QCOMPARE(branchFlow, 1);
            QCOMPARE(list->count(), rows);
            WFNodeEdit::setAddBranchFlow({});
        }
    }

    void loadingAndWriting()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFNodeEdit *page = w.frame->nodePage();
        WFNodeListWidget *list = page->nodeList();
        // An empty Nodes element gives the two fixed nodes, numbered 0 and 1, and counts as a change.
        page->clearChanged();
        QVERIFY(page->fromXml("<Nodes Uuid=\"master\"/>", QVariant()));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->nodeAt(0)->toolNode().displayNo, 0);
        QCOMPARE(list->nodeAt(1)->toolNode().displayNo, 1);
        QCOMPARE(list->nodeAt(0)->displayText(true), VXI18nUtil::translate("#IDS_Tool_CameraSettings"));
        QVERIFY(page->isChanged());
        QVERIFY(page->fromXml("not xml", QVariant()));
        QCOMPARE(list->count(), 2);
        QVERIFY(!page->fromXml("<Outputs/>", QVariant()));
        QCOMPARE(list->count(), 0);
        // A stored list loads without counting as a change.
        page->clearChanged();
        QString storedNodes;
        QVERIFY(VXSolution_FindNodes(w.frame->workflow().xml, "Nodes", storedNodes));
        QVERIFY(page->fromXml(storedNodes, QVariant()));
        QVERIFY(list->count() > 5);
        QVERIFY(!page->isChanged());

        // Writing while a panel is open stores the panel's values in the row first.
        WFNode *barcode = list->findNode("wfA1b2C3n3");
        QVERIFY(barcode);
        emit list->editNode(barcode->toolNode(), barcode->propertyValues());
        auto *panel = qobject_cast<PropertySettingPanel *>(w.frame->currentPopupPanel());
        QVERIFY(panel);
        QString level;
        for (const QString &id : panel->propertyWidget()->controlMap().keys())
            if (id.startsWith("int-AIBD_LOG_LVL"))
                level = id;
        QVERIFY(!level.isEmpty());
        QVERIFY(panel->propertyWidget()->setValue(level, QString("4")));
        QString xml;
        QVERIFY(page->toXml(xml, QVariant()));
        _tagVXPropertyParam stored;
        QVERIFY(VXPropertyWidget::findParam(barcode->propertyValues(), level, stored));
        QCOMPARE(stored.value.toString(), QString("4"));
        // The panel's values are the node's current settings.
        VXPropertyValue values;
        QVERIFY(page->getNodeSettings(barcode->toolNode(), values));
        QVERIFY(!page->getNodeSettings(VXToolNode(), values));
        // The inputs of the panel offer the outputs of the nodes above; the camera image first.
        const _tagVXPropertyItem *img = panel->propertyWidget()->pageSet()->findPropertyInfo("img");
        QVERIFY(img);
        const QStringList offered = optionValues(img->elements.value("StringList").toList());
        QVERIFY(offered.size() >= 2);
        QCOMPARE(offered.first(), QString("ZQ_INPUT_IMAGE"));
        QVERIFY(offered.contains("wfA1b2C3n2#template_reference_image"));
        // Writing with a node under test ends at that node.
        QVERIFY(page->toXml(xml, QVariant::fromValue(VXNodeData(list->findNode("wfA1b2C3n2")->toolNode()))));
        QVERIFY(!xml.contains("wfA1b2C3n3"));
    }

    void panelControlsReachTheCamera()
    {
        // A node panel's controls are built before the panel is placed over the editor, so
        // they reach the camera's device context through the panel itself: detached, as
        // while it is built, every control still finds the camera.
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFNodeListWidget *list = w.frame->nodePage()->nodeList();
        WFNode *barcode = list->findNode("wfA1b2C3n3");
        QVERIFY(barcode);
        emit list->editNode(barcode->toolNode(), barcode->propertyValues());
        auto *panel = qobject_cast<PropertySettingPanel *>(w.frame->currentPopupPanel());
        QVERIFY(panel);
        const QList<VXControlBase *> controls = panel->propertyWidget()->controlMap().values();
        QVERIFY(!controls.isEmpty());
        QWidget *host = panel->parentWidget();
        QVERIFY(host);
        panel->setParent(nullptr);
        QStringList lost;
        for (VXControlBase *control : controls)
            if (VXDeviceContext::connectorOf(control).data() != w.device.connector())
                lost << control->objectName();
        QVERIFY2(VXDeviceContext::connectorOf(panel).data() == w.device.connector(), "the panel itself");
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(',')));
        panel->setParent(host);
        panel->show();
        // The context goes with the camera's frame: the panel finds nothing once it is gone.
        panel->setParent(nullptr);
        std::unique_ptr<PropertySettingPanel> alone(panel);
        w.view.reset();
        QVERIFY(!VXDeviceContext::of(alone.get()));
    }

    void imageOutputsReachTheOutputPage()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFNodeEdit *page = w.frame->nodePage();
        page->clearButton()->click();
        page->nodeList()->setCurrentRow(1);
        whenModal([](QWidget *dlg) { QVERIFY(wftest::pickTool(dlg, "zqAIBD")); });
        page->addButton()->click();
        WFNode *barcode = page->nodeList()->nodeAt(2);
        const QStringList options = optionValues(page->imageOutputOptions());
        // None, the camera image, the benchmark map's template image and the barcode's two images.
        const QString camera = page->nodeList()->nodeAt(0)->uuid();
        const QString map = page->nodeList()->nodeAt(1)->uuid();
        QCOMPARE(options, (QStringList{"NULL", camera + ".ZQ_INPUT_IMAGE", map + ".template_reference_image",
                                       barcode->uuid() + ".result_image", barcode->uuid() + ".region_image"}));
        // The output page's choices followed the added node.
        auto *item = qobject_cast<CommonOutputSetting *>(w.frame->outputPage()->item("WorkflowOutputs"));
        VXControlBase *image = item->propertyWidget()->findControl("output_image");
        QVERIFY2(image, qPrintable(QStringList(item->propertyWidget()->controlMap().keys()).join(",")));
        QVERIFY(w.frame->switchToPage(11));
        auto *combo = image->widget()->findChild<QComboBox *>();
        if (!combo)
            combo = qobject_cast<QComboBox *>(image->widget());
        QVERIFY(combo);
        for (const QString &option : options)
            QVERIFY2(combo->findData(option) >= 0, qPrintable(option));
    }

    void outputConfigElement()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFOutputConfig *outputs = w.frame->outputPage();
        auto *item = qobject_cast<CommonOutputSetting *>(outputs->item("WorkflowOutputs"));
        QVERIFY(item);
        // Switched off, the Config still carries its Property.
        item->toggle()->setChecked(false);
        emit item->toggle()->checkedChanged(false);
        QVERIFY(outputs->isChanged());
        QDomDocument doc;
        QVERIFY(doc.setContent(outputsXml(outputs)));
        const QDomElement config = doc.documentElement().firstChildElement("Config");
        QCOMPARE(config.attribute("Id"), QString("WorkflowOutputs"));
        QCOMPARE(config.attribute("Enable"), QString("0"));
        QVERIFY(!config.firstChildElement("Property").isNull());
        outputs->clearChanged();
        QVERIFY(!outputs->isChanged());
        // A Config of another item leaves the defaults; a later Config of the same Id wins;
        // a root of another name still loads the defaults.
        QVERIFY(outputs->fromXml("<Outputs><Config Id=\"Other\" Enable=\"0\"/></Outputs>", QVariant()));
        QVERIFY(outputs->fromXml("<Outputs><Config Id=\"WorkflowOutputs\" Enable=\"0\"/>"
                                 "<Config Id=\"WorkflowOutputs\" Enable=\"1\"/></Outputs>", QVariant()));
        QVERIFY(item->toggle()->isChecked());
        QVERIFY(outputs->fromXml("<Nodes/>", QVariant()));
        // Without a device the page cannot load.
        WFOutputConfig alone;
        QVERIFY(!alone.fromXml(QString(), QVariant()));
    }
};

WORKFLOW_TEST_MAIN(TestWFNodeEdit)
#include "tst_wfnodeedit.moc"
