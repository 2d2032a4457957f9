// Moving nodes of the sample workflow with their move buttons, against the fake camera: a tool
// reads only the tools above it, so an input whose source a move puts after it goes back to
// what a new tool starts with, as after a delete, and the notice names it; the row, the node's
// panel, a single test's document and the workflow saved to the camera (read back with
// xmllint) agree. A move that keeps every source above its reader changes no binding and shows
// no notice. The rows build their move buttons hidden (the list shows none): they are clicked
// as built, and every move goes through them.
#include "wfopen.h"

#include "propertysettingpanel.h"
#include "pushbuttonex.h"
#include "toastlabel.h"
#include "vxcontrolbase.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxpropertywidget.h"
#include "vxscreenaudit.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisiontools.h"
#include "vxzqkitedit.h"
#include "vxzqscriptedit.h"
#include "texteditex.h"
#include "wfnode.h"
#include "wfnodecondition.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "zqkitinputedit.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>

using solutiontest::whenModal;
using VXText::tr_;
using wftest::okPanel;
using wftest::saveAndWait;
using wftest::xpath;

namespace {

// The sample workflow: camera n1, benchmark map n2, barcode n3 (camera image), blob meter n4
// (image from n3's result image, position from n2), condition n5 comparing n3's code count
// (branches IF n6 with n7, ELSE n8 with n9), loop n10 with n11 in its body.
QString node(const char *n) { return QStringLiteral("wfA1b2C3") + QLatin1String(n); }

// A binding's entry id, the part the camera reads; the text after the ":" is the label the
// panel takes from its menu entry, which may read otherwise than a description's default.
QString entryOf(const QString &binding) { return binding.section(QLatin1Char(':'), 0, 0); }

QString kitValue(const VXPropertyValue &values, const QString &id)
{
    for (const VXPropertyGroups &page : values) {
        const auto group = page.constFind(WFNode::conditionsGroupId());
        if (group != page.constEnd() && group->contains(id))
            return group->value(id).value.toString();
    }
    return QStringLiteral("<no %1>").arg(id);
}

QString controlValue(PropertySettingPanel *panel, const QString &id)
{
    VXControlBase *c = panel && panel->propertyWidget() ? panel->propertyWidget()->findControl(id) : nullptr;
    return c ? c->value().toString() : QStringLiteral("<no control %1>").arg(id);
}

bool offers(PropertySettingPanel *panel, const QString &id, const QString &entry)
{
    auto *edit = qobject_cast<VXZqKitEdit *>(panel->propertyWidget()->findControl(id));
    return edit && edit->inputEdit()->findAction(entry);
}

// What a new tool of the method starts with for the kit input.
QString freshValue(wftest::OpenWorkflow &w, const QString &method, const QString &id)
{
    QPointer<VXDeviceResource> resource = w.device.connector() ? w.device.connector()->deviceResource() : nullptr;
    QPointer<VXVisionTools> tools = resource ? resource->visionTools() : nullptr;
    QString function;
    VXPropertyValue defaults;
    if (!tools || !tools->getToolProperty(method, function, defaults))
        return QStringLiteral("<no tool %1>").arg(method);
    return kitValue(defaults, id);
}

ToastLabel *shownToast(QWidget *window, const QString &text)
{
    for (ToastLabel *t : window->findChildren<ToastLabel *>())
        if (t->text() == text && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

class TestWFNodeMoves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<SOLOperation>("SOLOperation"); }

    void aScriptIsNoBinding()
    {
        // A script whose text holds a "#" before its first ":" names no node: moves, deletes
        // and saves leave it as typed.
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFEditFrame *frame = w.frame;
        WFNodeEdit *page = frame->nodePage();
        WFNodeListWidget *list = page->nodeList();
        list->setCurrentItem(list->findNode(node("n4"))->listItem());
        whenModal([](QWidget *dlg) { QVERIFY(wftest::pickTool(dlg, "zqScriptTool")); });
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        WFNode *script = list->currentNode();
        QVERIFY(script && script->method() == "zqScriptTool");
        PropertySettingPanel *panel = wftest::openPanel(frame, script);
        QVERIFY(panel);
        auto *edit = qobject_cast<VXZqScriptEdit *>(panel->propertyWidget()->findControl("script"));
        QVERIFY(edit);
        const QString text("x = 1 # one\nif x: report(x)");
        edit->editor()->setPlainText(text);
        QVERIFY(okPanel(frame, panel));
        QCOMPARE(kitValue(script->propertyValues(), "script"), text);
        // n4 moved above its source: its image is reset, the script is not.
        WFNode *reader = list->findNode(node("n4"));
        QTest::mouseClick(reader->moveButton(WFNodeUp), Qt::LeftButton);
        QVERIFY(!page->lostSourcesNotice().isEmpty());
        QVERIFY2(!page->lostSourcesNotice().contains(script->displayText(true)), qPrintable(page->lostSourcesNotice()));
        QCOMPARE(kitValue(script->propertyValues(), "script"), text);
        QVERIFY(saveAndWait(w));
        QTemporaryDir dir;
        const QString saved = dir.filePath("saved.zq");
        coretest::writeFile(saved, VXUIHelper::parseNamedFields(w.payloads("SOLSAV").last()).value("solData"));
        QCOMPARE(xpath(saved, QString("string(//Node[@Uuid='%1']/Property//Param[@Id='script'])").arg(script->uuid())),
                 text);
    }

    void aLoadedBindingToALaterToolIsNamedAtSave()
    {
        // A stored workflow whose barcode tool n3 reads the blob meter n4 after it: opening it
        // changes nothing; Save sends the input at its default and the notice says so.
        QTemporaryDir folder;
        const QDir sample(visiontest::sampleFolder() + "/solutions");
        for (const QString &name : sample.entryList(QDir::Files))
            QVERIFY(QFile::copy(sample.filePath(name), folder.filePath(name)));
        QDomDocument solution;
        QVERIFY(solution.setContent(coretest::readFile(folder.filePath("demo.zq"))));
        const QString forward = node("n4") + "#result_image:Blob meter 3.Result image";
        bool bound = false;
        const QDomNodeList nodes = solution.elementsByTagName("Node");
        for (int i = 0; i < nodes.size() && !bound; ++i) {
            if (nodes.at(i).toElement().attribute("Uuid") != node("n3"))
                continue;
            const QDomNodeList params = nodes.at(i).toElement().elementsByTagName("Param");
            for (int j = 0; j < params.size() && !bound; ++j) {
                QDomElement p = params.at(j).toElement();
                if (p.attribute("Id") == "img") {
                    p.firstChild().setNodeValue(forward);
                    bound = true;
                }
            }
        }
        QVERIFY(bound);
        coretest::writeFile(folder.filePath("demo.zq"), solution.toByteArray(-1));

        wftest::OpenWorkflow w;
        QVERIFY(w.open(0, {"--solutions", folder.path()}));
        WFEditFrame *frame = w.frame;
        WFNodeEdit *page = frame->nodePage();
        WFNode *barcode = page->nodeList()->findNode(node("n3"));
        QVERIFY(barcode);
        QCOMPARE(kitValue(barcode->propertyValues(), "img"), forward);
        QVERIFY(!frame->saveButton()->isEnabled());
        // An edit elsewhere: the ELSE branch tool's panel confirmed.
        PropertySettingPanel *panel = wftest::openPanel(frame, page->nodeList()->findNode(node("n9")));
        QVERIFY(panel);
        QVERIFY(okPanel(frame, panel));
        QVERIFY(saveAndWait(w));
        QCOMPARE(page->lostSourcesNotice(), tr_("#IDS_Inputs_Saved_Without_Source").arg("Barcode 2: Input image"));
        QVERIFY(shownToast(page->window(), page->lostSourcesNotice()));
        const QString fresh = freshValue(w, "zqAIBD", "img");
        QCOMPARE(kitValue(barcode->propertyValues(), "img"), fresh);
        QTemporaryDir dir;
        const QString saved = dir.filePath("saved.zq");
        coretest::writeFile(saved, VXUIHelper::parseNamedFields(w.payloads("SOLSAV").last()).value("solData"));
        QCOMPARE(xpath(saved, QString("string(//Node[@Uuid='%1']/Property//Param[@Id='img'])").arg(node("n3"))), fresh);
    }

    void movesKeepEverySourceAboveItsReader_data()
    {
        // Moves: "node/up" or "node/down", clicked in turn on the row's move button; "new" is
        // a blob meter added into the IF branch after n7 and bound to n7's result image.
        // Lost: "node/input" reset by the last move; the moves before it reset nothing.
        // Kept: "node/input=source" bindings that must still name their source afterwards.
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("lost");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("panelOpen");
        QTest::addColumn<QString>("notice");
        QTest::newRow("reader moved above its source, its panel open")
            << QStringList{"n4/up"} << QStringList{"n4/img"} << QStringList{"n4/pos_correct=n2", "n5/c1=n3"} << true
            << "Blob meter 3: Input image";
        QTest::newRow("source moved below its reader")
            << QStringList{"n3/down"} << QStringList{"n4/img"} << QStringList{"n4/pos_correct=n2", "n5/c1=n3"} << false
            << "Blob meter 3: Input image";
        QTest::newRow("condition moved past a reader, then above its operand's source")
            << QStringList{"n5/up", "n5/up"} << QStringList{"n5/c1"} << QStringList{"n4/img=n3"} << false
            << "Condition 4: codes";
        QTest::newRow("loop with its body moved above the condition: nothing lost")
            << QStringList{"n10/up"} << QStringList{} << QStringList{"n4/img=n3", "n5/c1=n3"} << false << QString();
        QTest::newRow("tool in a branch moved above its source in the branch")
            << QStringList{"new/up"} << QStringList{"new/img"} << QStringList{"n4/img=n3"} << false << QString();
    }

    void movesKeepEverySourceAboveItsReader()
    {
        QFETCH(QStringList, moves);
        QFETCH(QStringList, lost);
        QFETCH(QStringList, kept);
        QFETCH(bool, panelOpen);
        QFETCH(QString, notice);
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFEditFrame *frame = w.frame;
        WFNodeEdit *page = frame->nodePage();
        WFNodeListWidget *list = page->nodeList();
        // Rows are reordered only by their move buttons: the list offers no drag.
        QVERIFY(!list->dragEnabled() && list->dragDropMode() == QAbstractItemView::NoDragDrop);

        QHash<QString, QString> uuids;
        for (const char *n : {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n10", "n11"})
            uuids.insert(QLatin1String(n), node(n));
        if (moves.join(',').contains("new")) {
            // A blob meter after the IF branch's barcode tool, its image bound to that tool.
            WFNode *then = list->findNode(node("n7"));
            QVERIFY(then);
            list->setCurrentItem(then->listItem());
            whenModal([](QWidget *dlg) { QVERIFY(wftest::pickTool(dlg, "zqBlobMeter")); });
            QTest::mouseClick(page->addButton(), Qt::LeftButton);
            WFNode *added = list->currentNode();
            QVERIFY(added && added->method() == "zqBlobMeter" && added->parentNode() == list->findNode(node("n6")));
            uuids.insert("new", added->uuid());
            PropertySettingPanel *panel = wftest::openPanel(frame, added);
            QVERIFY(panel);
            auto *edit = qobject_cast<VXZqKitEdit *>(panel->propertyWidget()->findControl("img"));
            QAction *entry = edit ? edit->inputEdit()->findAction(node("n7") + "#result_image") : nullptr;
            QVERIFY(entry);
            entry->trigger();
            QVERIFY(okPanel(frame, panel));
            QVERIFY(kitValue(added->propertyValues(), "img").startsWith(node("n7") + "#result_image:"));
            notice = added->displayText(true) + ": Input image";
        }
        const QString before = page->lostSourcesNotice();
        QVERIFY(before.isEmpty());

        // What a binding names now: a kit input's value, or a comparison's left side.
        auto bound = [&](const QString &target) {
            const QString uuid = uuids.value(target.section('/', 0, 0));
            const QString input = target.section('/', 1);
            WFNode *row = list->findNode(uuid);
            if (!row)
                return QStringLiteral("<no row %1>").arg(uuid);
            if (auto *condition = qobject_cast<WFNodeCondition *>(row)) {
                for (const CompareOpData &c : condition->conditionData().compareOps)
                    if (c.id == input)
                        return c.left_dep_value;
                return QStringLiteral("<no comparison %1>").arg(input);
            }
            return kitValue(row->propertyValues(), input);
        };
        QHash<QString, QString> keptValues;
        for (const QString &k : kept) {
            const QString target = k.section('=', 0, 0);
            keptValues.insert(target, bound(target));
            QVERIFY2(keptValues.value(target).startsWith(uuids.value(k.section('=', 1)) + "#"),
                     qPrintable(k + " before: " + keptValues.value(target)));
        }
        for (const QString &l : lost)
            QVERIFY2(bound(l).contains('#'), qPrintable(l + " before: " + bound(l)));

        // The reader of the first lost input, with its panel open during the moves when asked.
        const QString readerUuid = lost.isEmpty() ? QString() : uuids.value(lost.first().section('/', 0, 0));
        PropertySettingPanel *panel = nullptr;
        if (panelOpen) {
            panel = wftest::openPanel(frame, list->findNode(readerUuid));
            QVERIFY(panel);
        }
        for (int i = 0; i < moves.size(); ++i) {
            WFNode *row = list->findNode(uuids.value(moves.at(i).section('/', 0, 0)));
            QVERIFY(row);
            const int at = list->row(row->listItem());
            const bool up = moves.at(i).endsWith("/up");
            QToolButton *button = row->moveButton(up ? WFNodeUp : WFNodeDown);
            QVERIFY2(button, qPrintable(moves.at(i)));
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(list->row(row->listItem()) != at, qPrintable(moves.at(i) + " did not move"));
            if (i + 1 < moves.size() || lost.isEmpty())
                QVERIFY2(page->lostSourcesNotice().isEmpty(), qPrintable(moves.at(i) + ": " + page->lostSourcesNotice()));
        }
        // A container takes its subtree along.
        QVERIFY(list->findNode(node("n11"))->parentNode() == list->findNode(node("n10")));
        QCOMPARE(list->row(list->findNode(node("n11"))->listItem()), list->row(list->findNode(node("n10"))->listItem()) + 1);

        if (!lost.isEmpty()) {
            const QString shown = page->lostSourcesNotice();
            QCOMPARE(shown, tr_("#IDS_Inputs_Source_Moved_After").arg(notice));
            ToastLabel *toast = shownToast(page->window(), shown);
            QVERIFY(toast);
            // The window with the reader's panel showing the reset input, the notice (a window
            // of its own), and the node list in its new order.
            if (panelOpen) {
                QVERIFY(vxtest::shootScreen(page->window(), "workflow_move_lost_source"));
                QVERIFY(vxtest::shootScreen(toast, "workflow_move_lost_source_notice"));
            } else if (QTest::currentDataTag() == QLatin1String("source moved below its reader")) {
                list->scrollToTop();
                QVERIFY(vxtest::shootScreen(page, "workflow_move_lost_source_list"));
            }
        }

        // The row: kit inputs back at a new tool's value, a comparison's side left empty.
        QHash<QString, QString> fresh;
        for (const QString &l : lost) {
            WFNode *row = list->findNode(uuids.value(l.section('/', 0, 0)));
            const QString input = l.section('/', 1);
            const QString want = qobject_cast<WFNodeCondition *>(row) ? QString() : freshValue(w, row->method(), input);
            QVERIFY2(!want.contains('#'), qPrintable(want));
            fresh.insert(l, want);
            QCOMPARE(bound(l), want);
        }
        for (auto k = keptValues.constBegin(); k != keptValues.constEnd(); ++k)
            QCOMPARE(bound(k.key()), k.value());

        // The panel: the one open during the move shows what the row holds; opened afresh,
        // it no longer offers the source that now comes after it.
        for (const QString &l : lost) {
            WFNode *row = list->findNode(uuids.value(l.section('/', 0, 0)));
            if (qobject_cast<WFNodeCondition *>(row))
                continue;
            const QString input = l.section('/', 1);
            if (!panel) {
                panel = wftest::openPanel(frame, row);
                QVERIFY(panel);
            }
            QCOMPARE(panel->toolNode().uuid, row->uuid());
            QCOMPARE(entryOf(controlValue(panel, input)), entryOf(fresh.value(l)));
            QVERIFY(okPanel(frame, panel));
            panel = wftest::openPanel(frame, row);
            QVERIFY(panel);
            QCOMPARE(entryOf(controlValue(panel, input)), entryOf(fresh.value(l)));
            const QString source = l.startsWith("new/") ? node("n7") : node("n3");
            QVERIFY(!offers(panel, input, source + "#result_image"));
            // A single test of the reader sends the workflow up to it: its source, now after
            // it, is not in that document, and the reader names it nowhere.
            QSignalSpy tested(page, &WFNodeEdit::doTestResult);
            const int testsBefore = w.payloads("TSTONE").size();
            QVERIFY(QMetaObject::invokeMethod(panel, "OnBtnTestOnceClicked"));
            QVERIFY(tested.wait(10000));
            const QList<QByteArray> tests = w.payloads("TSTONE");
            QCOMPARE(tests.size(), testsBefore + 1);
            QTemporaryDir testDir;
            const QString testFile = testDir.filePath("test.zq");
            coretest::writeFile(testFile, tests.last());
            QCOMPARE(xpath(testFile, QString("string((//Nodes[@Uuid='master']//Node)[last()]/@Uuid)")), row->uuid());
            QCOMPARE(xpath(testFile, QString("count(//Nodes//*[@Uuid='%1'])").arg(source)), QString("0"));
            QCOMPARE(entryOf(xpath(testFile, QString("string(//Node[@Uuid='%1']/Property//Param[@Id='%2'])")
                                                 .arg(row->uuid(), input))),
                     entryOf(fresh.value(l)));
            QVERIFY(okPanel(frame, panel));
            panel = nullptr;
        }
        if (panel)
            QVERIFY(okPanel(frame, panel));

        // The workflow saved to the camera holds the same.
        QVERIFY(saveAndWait(w));
        const QList<QByteArray> saves = w.payloads("SOLSAV");
        QTemporaryDir dir;
        const QString saved = dir.filePath("saved.zq");
        coretest::writeFile(saved, VXUIHelper::parseNamedFields(saves.last()).value("solData"));
        auto savedParam = [&](const QString &uuid, const QString &id) {
            return xpath(saved, QString("string(//*[@Uuid='%1']/Property//Param[@Id='%2'])").arg(uuid, id));
        };
        auto savedLeft = [&](const QString &uuid, const QString &id) {
            const QJsonArray compares = QJsonDocument::fromJson(savedParam(uuid, "conditions").toUtf8())
                                            .object()
                                            .value("conditions")
                                            .toArray();
            for (const QJsonValue &c : compares)
                if (c.toObject().value("id").toString() == id)
                    return c.toObject().value("left_dep_value").toString();
            return QStringLiteral("<no comparison %1>").arg(id);
        };
        auto savedBound = [&](const QString &target) {
            const QString uuid = uuids.value(target.section('/', 0, 0));
            const QString input = target.section('/', 1);
            return qobject_cast<WFNodeCondition *>(list->findNode(uuid)) ? savedLeft(uuid, input) : savedParam(uuid, input);
        };
        for (const QString &l : lost)
            QCOMPARE(entryOf(savedBound(l)), entryOf(fresh.value(l)));
        for (auto k = keptValues.constBegin(); k != keptValues.constEnd(); ++k)
            QCOMPARE(savedBound(k.key()), k.value());
        // The saved order is the list's: the moved nodes stand where the list shows them.
        QStringList listed, written;
        for (WFNode *row : list->allNodes())
            listed << row->uuid();
        const QStringList inDocument
            = xpath(saved, QString("//Workflow[@Uuid='wfA1b2C3']//*[@Index]/@Uuid")).split(QRegularExpression("\\s+"));
        for (const QString &attribute : inDocument)
            written << attribute.section('"', 1, 1);
        QCOMPARE(written, listed);
    }
};

WORKFLOW_TEST_MAIN(TestWFNodeMoves)
#include "tst_wfnodemoves.moc"
