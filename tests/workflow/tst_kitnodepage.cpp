// The kit controls where the user meets them: the sample camera's script tool added to an
// opened workflow, its node property panel bound and edited through its controls, and the
// node test document the fake camera receives carrying what the controls show.

#include "wfopen.h"

#include "propertysettingpanel.h"
#include "togglebutton.h"
#include "vxpropertywidget.h"
#include "vxscreenaudit.h"
#include "vxzqkitbenchmarktoggle.h"
#include "vxzqkitbuttongroup.h"
#include "vxzqkitcheckbox.h"
#include "vxzqkitedit.h"
#include "vxzqrectanglebox.h"
#include "vxzqscriptedit.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "zqkitinputedit.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>

namespace {

// The value of one parameter of the node under test in a TSTONE document.
QString paramOf(const QByteArray &solution, const QString &nodeUuid, const QString &param)
{
    QDomDocument doc;
    if (!doc.setContent(solution))
        return QStringLiteral("<not XML>");
    const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("Node"));
    for (int i = 0; i < nodes.size(); ++i) {
        const QDomElement node = nodes.at(i).toElement();
        if (node.attribute(QStringLiteral("Uuid")) != nodeUuid)
            continue;
        const QDomNodeList params = node.elementsByTagName(QStringLiteral("Param"));
        for (int j = 0; j < params.size(); ++j)
            if (params.at(j).toElement().attribute(QStringLiteral("Id")) == param)
                return params.at(j).toElement().text();
    }
    return QStringLiteral("<missing>");
}

} // namespace

class TestKitNodePage : public QObject
{
    Q_OBJECT
private slots:
    void scriptToolPanelReachesTheCamera()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFNodeEdit *page = w.frame->nodePage();
        WFNode *row = page->nodeList()->addNode(wftest::tool("zqScriptTool", "scrA1b2C3", -1, "Script"));
        QVERIFY(row);
        emit page->nodeList()->editNode(row->toolNode(), row->propertyValues());
        auto *panel = qobject_cast<PropertySettingPanel *>(w.frame->currentPopupPanel());
        QVERIFY(panel);
        VXPropertyWidget *pw = panel->propertyWidget();

        // The image input offers the camera image and earlier nodes' images; bind the camera.
        auto *image = qobject_cast<VXZqKitEdit *>(pw->findControl("image"));
        QVERIFY(image);
        QAction *camera = image->inputEdit()->findAction("ZQ_INPUT_IMAGE");
        QVERIFY(camera);
        QVERIFY(image->inputEdit()->findAction("NULL"));
        camera->trigger();
        QCOMPARE(image->value().toString(), "ZQ_INPUT_IMAGE:" + VXI18nUtil::translate("#IDS_CameraImage"));

        auto *benchmark = qobject_cast<VXZqKitBenchMarkToggle *>(pw->findControl("benchmark"));
        QTest::mouseClick(benchmark->toggle(), Qt::LeftButton);
        auto *area = qobject_cast<VXZqRectangleBox *>(pw->findControl("area"));
        static_cast<QSpinBox *>(area->bottomRight()->spinX())->setValue(5000); // clamped to 1280
        auto *mode = qobject_cast<VXZqKitButtonGroup *>(pw->findControl("mode"));
        mode->buttons().at(1)->click();
        auto *outputs = qobject_cast<VXZqKitCheckBox *>(pw->findControl("outputs"));
        outputs->boxes().at(2)->click();
        auto *script = qobject_cast<VXZqScriptEdit *>(pw->findControl("script"));
        script->editor()->setPlainText("report(count)");
        QCoreApplication::processEvents();

        // The camera's start sends log lines to the studio's log file: the audit's findings
        // belong on the test's output.
        qInstallMessageHandler(nullptr);
        QVERIFY(vxtest::shootScreen(panel, "workflow_kitpanel"));

        QSignalSpy done(page, &WFNodeEdit::doTestResult);
        QVERIFY(QMetaObject::invokeMethod(panel, "OnBtnTestOnceClicked"));
        QVERIFY(done.wait(10000));
        const QList<QByteArray> tests = w.payloads("TSTONE");
        QCOMPARE(tests.size(), 1);
        const QByteArray &doc = tests.first();
        QCOMPARE(paramOf(doc, "scrA1b2C3", "image"), image->value().toString());
        QCOMPARE(paramOf(doc, "scrA1b2C3", "benchmark"), QString("1"));
        QCOMPARE(paramOf(doc, "scrA1b2C3", "area"), QString("0,0,1280,480"));
        QCOMPARE(paramOf(doc, "scrA1b2C3", "mode"), QString("2"));
        QCOMPARE(paramOf(doc, "scrA1b2C3", "outputs"), QString("count|text|score"));
        QCOMPARE(paramOf(doc, "scrA1b2C3", "script"), QString("report(count)"));
    }
};

WORKFLOW_TEST_MAIN(TestKitNodePage)
#include "tst_kitnodepage.moc"
