// The node rows and the node list on one tree fixture: display numbers, where new rows go,
// moves that carry subtrees, removal order, clearing, the Nodes XML written (with a test
// override) and read back, and the option lists later nodes are offered.
#include "workflowtest.h"

#include "statebutton.h"
#include "vxi18nutil.h"
#include "vxiconhelper.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxuihelper.h"
#include "wfimagebutton.h"
#include "wfnode.h"
#include "wfnodelistwidget.h"
#include "wfnodenormal.h"

#include <QBoxLayout>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// A container row of the test's own method: writes its children inside a "Nodes" element of
// its uuid, as a loop body is written.
class TestBoxRow : public WFNode
{
public:
    explicit TestBoxRow(QWidget *parent) : WFNode(parent) {}
    int nodeKind() const override { return Loop; }
    void refreshDisplay() override {}
    // The index and the found flag go by reference through the whole walk: every row written draws
    // its number from the same counter, and a row that turns out to be the override raises found
    // so that the callers above it can stop adding siblings.
    QDomElement toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found) override
    {
        QDomElement element = makeNodeElement(doc, index, QStringLiteral("Node"));
        // The check for an empty uuid keeps an ordinary write, which carries no override, from
        // matching a row. When this row is the match its children are not written, so a test of a
        // container ends with the container's own element.
        found = !override.uuid.isEmpty() && override.uuid == uuid();
        element.appendChild(VXPropertyWidget::exportElement(m_values, doc));
        // A match further down comes back through found as well. In a test of b1 the box still
        // gets its Nodes element, holding b1 alone.
        if (!found)
            element.appendChild(makeChildrenElement(doc, index, QStringLiteral("Nodes"), override, found));
        return element;
    }
};

const QString BoxMethod = QStringLiteral("tstBox");

// The initializer runs before main, so the row type is known before a fixture adds its first box.
// BoxMethod has to stay above this line, because namespace-scope objects of one source file are
// initialized in the order they are written. displayNumbers checks the result.
const bool boxRegistered = WFNodeListWidget::registerRowType(
    BoxMethod, [](QWidget *parent) -> WFNode * { return new TestBoxRow(parent); });

// The order of the rows as the flat list holds them, children directly below their container. The
// list keeps this order apart from the child lists of the containers, so tests of adding and
// moving compare this result together with childOrder.
QStringList rowOrder(const WFNodeListWidget &list)
{
    QStringList out;
    for (WFNode *row : list.allNodes())
        out << row->uuid();
    return out;
}

QStringList childOrder(const WFNode *node)
{
    QStringList out;
    for (WFNode *child : node->childNodes())
        out << child->uuid();
    return out;
}

// camera, benchmark map, then: a, box{b1, b2}, c
struct Fixture
{
    WFNodeListWidget list;
    Fixture()
    {
        list.resize(400, 600);
        add(wftest::tool(QStringLiteral("zqCamera"), QStringLiteral("cam"), 0, QStringLiteral("Camera")));
        add(wftest::tool(QStringLiteral("zqBenchMarkMap"), QStringLiteral("bench"), 1, QStringLiteral("Map")));
        // From here on no number is passed and the list hands out the free ones in turn: a gets 2,
        // box 3, b1 4, b2 5 and c 6. Several tests rely on these numbers, so a row added in
        // between shifts their expected values.
        add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("a")));
        add(wftest::tool(BoxMethod, QStringLiteral("box")));
        add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("b1")), QStringLiteral("box"));
        add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("b2")), QStringLiteral("box"));
        // Without a current row a master node is appended, which puts c below the box and its
        // children.
        list.setCurrentItem(nullptr);
        add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("c")));
        // Leaves no row current, so a test that adds a master node without choosing a row first
        // gets it at the end.
        list.setCurrentItem(nullptr);
    }
    WFNode *add(const VXToolNode &node, const QString &parent = QString())
    {
        WFNode *row = list.addNode(node, parent, true);
        // A normal row without values is left out of the Nodes XML, so each row gets one value,
        // the parameter p holding the uuid that was passed in. A refused add returns null and must
        // not be touched here.
        if (row)
            row->setPropertyValues(wftest::kitValue(QStringLiteral("p"), node.uuid));
        return row;
    }
    WFNode *node(const QString &uuid) const { return list.findNode(uuid); }
};

} // namespace

// Each test function builds its own rows, so the functions can run alone or in another order. What
// they share is the language held by the VXI18nUtil singleton; a function that changes it has to
// set English again.
class TestWFNodeList : public QObject
{
    Q_OBJECT

private slots:
    void displayNumbers()
    {
        Fixture f;
        QVERIFY(boxRegistered);
        QCOMPARE(f.node(QStringLiteral("a"))->toolNode().displayNo, 2);
        QCOMPARE(f.node(QStringLiteral("b1"))->toolNode().displayNo, 4);
        QCOMPARE(f.node(QStringLiteral("c"))->toolNode().displayNo, 6);
        // A removed node's number is free again; the smallest gap wins.
        f.list.removeNode(f.node(QStringLiteral("box")));
        // Removing the box took b1 and b2 along, so 3, 4 and 5 are free while a holds 2 and c
        // holds 6. The new row d gets 3, and the row after it 4 rather than 7.
        WFNode *fresh = f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("d")));
        QCOMPARE(fresh->toolNode().displayNo, 3);
        QCOMPARE(f.add(wftest::tool(QStringLiteral("zqAIBD")))->toolNode().displayNo, 4);
        // Titles: the fixed nodes show the name alone.
        QCOMPARE(f.node(QStringLiteral("cam"))->displayText(true), QStringLiteral("Camera"));
        // No display name was passed for a, and its title is then the method name followed by the
        // display number. The label in the row has to show the same text as displayText.
        QCOMPARE(f.node(QStringLiteral("a"))->displayText(true), QStringLiteral("zqAIBD 2"));
        QCOMPARE(qobject_cast<WFNodeNormal *>(f.node(QStringLiteral("a")))->nameLabel()->text(),
                 QStringLiteral("zqAIBD 2"));
        // A node without uuid gets eight letters and digits as uuid and object name.
        WFNode *anon = f.add(wftest::tool(QStringLiteral("zqAIBD")));
        QCOMPARE(anon->uuid().size(), 8);
        QCOMPARE(anon->objectName(), anon->uuid());
        QCOMPARE(f.list.findNode(anon->uuid()), anon);
    }

    // The place of a new row depends on which row is current, so the steps choose one, or none,
    // before an add whose place is checked.
    void addAnchors()
    {
        Fixture f;
        QCOMPARE(rowOrder(f.list), (QStringList{"cam", "bench", "a", "box", "b1", "b2", "c"}));
        QCOMPARE(childOrder(f.node(QStringLiteral("box"))), (QStringList{"b1", "b2"}));
        // A master node while a container is current goes after its last descendant.
        f.list.setCurrentItem(f.node(QStringLiteral("box"))->listItem());
        f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("m1")));
        // With the box current, m1 goes below b2 and above c, not between the box and its first
        // child. A master row placed there would split the subtree.
        QCOMPARE(rowOrder(f.list), (QStringList{"cam", "bench", "a", "box", "b1", "b2", "m1", "c"}));
        // ... and while a child is current, after the subtree of its master ancestor.
        f.list.setCurrentItem(f.node(QStringLiteral("b1"))->listItem());
        f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("m2")));
        // Rows 0 to 2 are cam, bench and a, so the slice starts at the box. m2 lands directly
        // below b2 and pushes m1, added earlier at the same place, one row down.
        QCOMPARE(rowOrder(f.list).mid(3, 4), (QStringList{"box", "b1", "b2", "m2"}));
        // A child while a sibling is current goes right after that sibling, in both orders.
        f.list.setCurrentItem(f.node(QStringLiteral("b1"))->listItem());
        f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("b15")), QStringLiteral("box"));
        QCOMPARE(childOrder(f.node(QStringLiteral("box"))), (QStringList{"b1", "b15", "b2"}));
        QCOMPARE(rowOrder(f.list).mid(3, 4), (QStringList{"box", "b1", "b15", "b2"}));
        // Without a current row a master node goes last.
        f.list.setCurrentItem(nullptr);
        f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("z")));
        QCOMPARE(rowOrder(f.list).last(), QStringLiteral("z"));
        // Into a parent that has no row: nothing, and no change reported.
        QSignalSpy changed(&f.list, &WFNodeListWidget::listChanged);
        const int rows = f.list.count();
        // A refused add returns null and has to leave no trace: the row count and the number of
        // listChanged signals are both compared with their state before the call.
        QVERIFY(!f.list.addNode(wftest::tool(QStringLiteral("zqAIBD")), QStringLiteral("ghost")));
        QCOMPARE(f.list.count(), rows);
        QCOMPARE(changed.count(), 0);
        // Indentation by depth: a grandchild sits 50 px in.
        f.list.setCurrentItem(nullptr);
        WFNode *inner = f.add(wftest::tool(BoxMethod, QStringLiteral("inner")), QStringLiteral("box"));
        WFNode *deep = f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("deep")), QStringLiteral("inner"));
        // Each level of nesting adds 25 px: inner is a child of the box and gets 25, deep is a
        // child of inner and gets 50, and a master row such as a stays at 0.
        QCOMPARE(inner->indent(), 25);
        QCOMPARE(deep->indent(), 50);
        QCOMPARE(f.node(QStringLiteral("a"))->indent(), 0);
    }

    void collapseHidesDescendants()
    {
        Fixture f;
        WFNode *box = f.node(QStringLiteral("box"));
        // Two levels below the box are needed here: inner shows that a nested container collapses
        // with its parent, and deep that rows further down than the direct children are hidden
        // too.
        WFNode *inner = f.add(wftest::tool(BoxMethod, QStringLiteral("inner")), QStringLiteral("box"));
        WFNode *deep = f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("deep")), QStringLiteral("inner"));
        box->addExpandButton();
        QVERIFY(box->expandButton());
        box->expandButton()->click(); // collapse
        QVERIFY(!box->isExpanded());
        QVERIFY(!inner->isExpanded());
        QVERIFY(inner->listItem()->isHidden());
        QVERIFY(deep->listItem()->isHidden());
        QVERIFY(!f.node(QStringLiteral("c"))->listItem()->isHidden());
        // Expanding from code has to do what a click does: it opens inner again, which the
        // collapse had closed, so that deep shows, and it brings the checked state of the button
        // in line.
        box->setExpanded(true);
        QVERIFY(!deep->listItem()->isHidden());
        QVERIFY(box->expandButton()->isChecked());
    }

    void movesCarrySubtrees()
    {
        Fixture f;
        WFNode *box = f.node(QStringLiteral("box"));
        WFNode *b1 = f.node(QStringLiteral("b1"));
        // The first row after the benchmark map cannot move up; rows without siblings below
        // cannot move down.
        QVERIFY(!(f.node(QStringLiteral("a"))->operationFlags() & WFNode::CanMoveUp));
        // Siblings count for the move flags, not rows. The box is a sibling below a, so a can move
        // down; c is the last master row and cannot.
        QVERIFY(f.node(QStringLiteral("a"))->operationFlags() & WFNode::CanMoveDown);
        QVERIFY(!(f.node(QStringLiteral("c"))->operationFlags() & WFNode::CanMoveDown));
        QCOMPARE(f.node(QStringLiteral("cam"))->operationFlags(), 0);
        // b1 has the box above it in the list but is the first child, so it can only move down.
        // The mask leaves other operation flags out of the comparison, and the cast gives QCOMPARE
        // the same type on both sides.
        QCOMPARE(b1->operationFlags() & (WFNode::CanMoveUp | WFNode::CanMoveDown), int(WFNode::CanMoveDown));

        // The current row is put inside the subtree that is about to move, so that the check after
        // the moves shows whether the selection survives when the rows are taken out and put back.
        f.list.setCurrentItem(b1->listItem());
        QVERIFY(f.list.moveNode(box, WFNodeUp));
        QCOMPARE(rowOrder(f.list), (QStringList{"cam", "bench", "box", "b1", "b2", "a", "c"}));
        // A move passes a whole sibling. The first step down takes the box with b1 and b2 past a,
        // giving a, box, b1, b2, c, and the second takes them past c.
        QVERIFY(f.list.moveNode(box, WFNodeDown));
        QVERIFY(f.list.moveNode(box, WFNodeDown));
        QCOMPARE(rowOrder(f.list), (QStringList{"cam", "bench", "a", "c", "box", "b1", "b2"}));
        // The rows survived their re-seating; the current row stayed current and hidden
        // state carried along.
        QCOMPARE(f.list.currentNode(), b1);
        // A list widget lets go of an item's widget when the item is taken out, so a move has to
        // seat the widget again. Comparing with the old pointer shows that it is the same row and
        // not a rebuilt one, which pointers held elsewhere depend on.
        QCOMPARE(qobject_cast<WFNode *>(f.list.itemWidget(box->listItem())), box);
        QCOMPARE(f.list.count(), 7);
        // The box is now the last master row and b1 is the first child, so both moves are refused
        // with false. b1 does not leave its container to get past the box.
        QVERIFY(!f.list.moveNode(box, WFNodeDown));
        QVERIFY(!f.list.moveNode(f.node(QStringLiteral("b1")), WFNodeUp));
        // A child moves in the list and in its parent's child list.
        QVERIFY(f.list.moveNode(b1, WFNodeDown));
        QCOMPARE(childOrder(box), (QStringList{"b2", "b1"}));
        QCOMPARE(rowOrder(f.list).mid(4), (QStringList{"box", "b2", "b1"}));
        // A row the list shows keeps working after moves: its buttons still reach the list.
        QSignalSpy removeAsked(&f.list, qOverload<QString>(&WFNodeListWidget::remove));
        qobject_cast<WFNodeNormal *>(b1)->deleteButton()->click();
        QCOMPARE(removeAsked.count(), 1);
        QCOMPARE(removeAsked.at(0).at(0).toString(), QStringLiteral("b1"));
        // Events are processed so that a removal queued by the click would have happened by now.
        // b1 is still there: the delete button only makes the list emit remove with the uuid, and
        // the removal itself is left to whoever receives it.
        QCoreApplication::processEvents();
        QVERIFY(f.node(QStringLiteral("b1")));
    }

    void removalAndClearing()
    {
        WFNodeListWidget list;
        list.addNode(wftest::tool(QStringLiteral("zqCamera"), QStringLiteral("cam"), 0));
        list.addNode(wftest::tool(QStringLiteral("zqBenchMarkMap"), QStringLiteral("bench"), 1));
        list.addNode(wftest::tool(BoxMethod, QStringLiteral("cond")));
        for (const QString &branch : {QStringLiteral("br1"), QStringLiteral("br2")}) {
            // With no current row a branch goes below all that its siblings hold, so br2 follows
            // br12 instead of landing among the tools of br1.
            list.setCurrentItem(nullptr);
            list.addNode(wftest::tool(BoxMethod, branch), QStringLiteral("cond"), false);
            // The tools are named after their branch, br11 and br12 under br1, br21 and br22 under
            // br2, so the expected orders below can be read from the uuids.
            for (int i = 1; i <= 2; ++i)
                list.addNode(wftest::tool(QStringLiteral("zqAIBD"), branch + QString::number(i)), branch, false);
        }
        list.addNode(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("tail")), QString(), false);
        QCOMPARE(rowOrder(list),
                 (QStringList{"cam", "bench", "cond", "br1", "br11", "br12", "br2", "br21", "br22", "tail"}));
        QSignalSpy changed(&list, &WFNodeListWidget::listChanged);
        const QStringList removed = list.removeNode(list.findNode(QStringLiteral("cond")));
        // The removal runs from the last descendant up to the container itself, the exact reverse
        // of the row order. No row is removed while it still has children, and the returned uuids
        // keep that order.
        QCOMPARE(removed, (QStringList{"br22", "br21", "br2", "br12", "br11", "br1", "cond"}));
        // listChanged comes once for each removed row: cond, two branches and four tools make
        // seven. A receiver therefore runs several times during one call.
        QCOMPARE(changed.count(), 7);
        QCOMPARE(rowOrder(list), (QStringList{"cam", "bench", "tail"}));
        QVERIFY(!list.findNode(QStringLiteral("br1")));

        changed.clear();
        list.clearNodes();
        // clearNodes keeps the camera and the benchmark map, which a workflow starts with, and the
        // method count still knows the camera. clearAll further down takes these two away as well,
        // and their uuids are then no longer found.
        QCOMPARE(rowOrder(list), (QStringList{"cam", "bench"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.methodCounts().value(QStringLiteral("zqCamera")), 1);
        list.clearAll();
        QCOMPARE(list.count(), 0);
        QVERIFY(!list.findNode(QStringLiteral("cam")));
    }

    void nodesXmlWithOverride()
    {
        Fixture f;
        // A normal row without values is left out.
        f.add(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("empty")))->setPropertyValues(VXPropertyValue());
        QString xml;
        QVERIFY(f.list.toXml(xml));
        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        QCOMPARE(doc.documentElement().attribute(QStringLiteral("Uuid")), QStringLiteral("master"));
        // elementsByTagName also finds nested elements and lists them in document order, so b1 and
        // b2 appear between the box and c as they do in the list.
        const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("Node"));
        QStringList written;
        for (int i = 0; i < nodes.size(); ++i)
            written << nodes.at(i).toElement().attribute(QStringLiteral("Uuid")) + QLatin1Char('=')
                           + nodes.at(i).toElement().attribute(QStringLiteral("Index"));
        // One counter runs through the children; the empty row took no index it kept.
        QCOMPARE(written, (QStringList{"cam=1", "bench=2", "a=3", "box=4", "b1=5", "b2=6", "c=7"}));
        // The quotes are part of the search text, so it matches a complete attribute value and not
        // the word inside some other text.
        QVERIFY(!xml.contains(QLatin1String("\"empty\"")));
        // Index and DisplayNo are separate numbers: the camera is written with index 1 and keeps
        // display number 0.
        QCOMPARE(nodes.at(0).toElement().attribute(QStringLiteral("DisplayNo")), QStringLiteral("0"));

        // A test of b1 with edited values ends at b1 and writes those values.
        VXNodeData override(f.node(QStringLiteral("b1"))->toolNode());
        override.values = wftest::kitValue(QStringLiteral("p"), QStringLiteral("edited"));
        QVERIFY(f.list.toXml(xml, override));
        QVERIFY(doc.setContent(xml));
        const QDomNodeList tested = doc.elementsByTagName(QStringLiteral("Node"));
        // The five are cam, bench, a, box and b1. The match inside the box ends the child loop and
        // then the master loop, so neither b2 nor c is written.
        QCOMPARE(tested.size(), 5);
        QCOMPARE(tested.at(4).toElement().attribute(QStringLiteral("Uuid")), QStringLiteral("b1"));
        QVERIFY(xml.contains(QLatin1String("edited")));
        QVERIFY(!xml.contains(QLatin1String("\"b2\"")));
        // An override of the first master row writes that row only.
        QVERIFY(f.list.toXml(xml, VXNodeData(f.node(QStringLiteral("cam"))->toolNode())));
        QVERIFY(doc.setContent(xml));
        QCOMPARE(doc.elementsByTagName(QStringLiteral("Node")).size(), 1);
    }

    void nodesXmlReadBack()
    {
        Fixture f;
        QString xml;
        QVERIFY(f.list.toXml(xml));
        WFNodeListWidget copy;
        QVERIFY(copy.fromXml(xml));
        QCOMPARE(rowOrder(copy), rowOrder(f.list));
        QCOMPARE(childOrder(copy.findNode(QStringLiteral("box"))), (QStringList{"b1", "b2"}));
        // Loading leaves the last loaded row current, so a node added next goes below it.
        QCOMPARE(copy.currentNode(), copy.findNode(QStringLiteral("c")));
        // The display number is read from the XML and not handed out again.
        QCOMPARE(copy.findNode(QStringLiteral("b2"))->toolNode().displayNo, 5);
        QString again;
        QVERIFY(copy.toXml(again));
        // Writing the copy gives the same text character for character, so uuids, numbers, values
        // and nesting all survive a round trip.
        QCOMPARE(again, xml);

        // Texts with markup characters come back as they were.
        f.node(QStringLiteral("b1"))->setPropertyValues(
            wftest::kitValue(QStringLiteral("text"), QStringLiteral("a<b & \"c\""), "char*"));
        QVERIFY(f.list.toXml(xml));
        WFNodeListWidget texts;
        QVERIFY(texts.fromXml(xml));
        // Looks a value up by parameter, group and page, the three keys under which the kit values
        // are stored. The uuid has to be in the list, since the row found is used without a check.
        auto kitText = [&texts](const char *uuid, const char *param) {
            return texts.findNode(QLatin1String(uuid))
                ->propertyItem(QLatin1String(param), QStringLiteral("zqKitInputs"), QStringLiteral("ID_Page_Setting"))
                .value.toString();
        };
        QCOMPARE(kitText("b1", "text"), QString("a<b & \"c\""));

        // A group whose own node has no row to go under is skipped with its tools; the rest
        // loads.
        const QString orphan = QStringLiteral(
            "<Nodes Uuid=\"master\">"
            "<Node Index=\"1\" Method=\"zqAIBD\" DisplayName=\"A\" DisplayNo=\"2\" Uuid=\"a\"><Property/></Node>"
            "<Node Index=\"2\" Method=\"zqConditionNode\" DisplayName=\"C\" Uuid=\"lost\">"
            "<Nodes Uuid=\"br\" Index=\"3\" Method=\"zqBranchNode\" DisplayName=\"B\" DisplayNo=\"4\">"
            "<Property/>"
            "<Node Index=\"4\" Method=\"zqAIBD\" DisplayName=\"T\" Uuid=\"t\"><Property/></Node>"
            "</Nodes></Node>"
            "<Node Index=\"5\" Method=\"zqAIBD\" DisplayName=\"Z\" Uuid=\"z\"><Property/></Node>"
            "</Nodes>");
        WFNodeListWidget partial;
        QVERIFY(partial.fromXml(orphan));
        // The whole group is gone, its branch and its tool t included: t is not lifted to the
        // master level. The load still counts as a success, and z, which comes after the group, is
        // read.
        QCOMPARE(rowOrder(partial), (QStringList{"a", "z"}));

        WFNodeListWidget bad;
        // Text that does not parse and a root element of another name are both refused, and
        // neither leaves rows behind.
        QVERIFY(!bad.fromXml(QStringLiteral("<Nodes Uuid=\"master\"><Node")));
        QVERIFY(!bad.fromXml(QStringLiteral("<Other Uuid=\"master\"/>")));
        QCOMPARE(bad.count(), 0);
    }

    void optionLists()
    {
        Fixture f;
        // One number and one image let the type filters be told apart: "int|float|char*" lets
        // count through and holds img back, while "ZQ_IMAGE_INFO" does the opposite. An offered
        // value is the node's uuid and the output id joined by #, as in a#count.
        const VXParamMaps outputs{{{"id", "count"}, {"name", "Count"}, {"type", "int"}},
                                  {{"id", "img"}, {"name", "Image"}, {"type", "ZQ_IMAGE_INFO"}}};
        f.node(QStringLiteral("a"))->setFunctionParams({}, outputs);
        // c lies below b2 and has the same outputs as a, so an option list for b2 that contained
        // c#count would show that the search runs past the asking node.
        f.node(QStringLiteral("c"))->setFunctionParams({}, outputs);
        auto refs = [](const QVariantList &options) {
            QStringList out;
            for (const QVariant &v : options)
                out << v.value<VXFeatureInfo>().value + QLatin1Char('=') + v.value<VXFeatureInfo>().text.toString();
            return out;
        };
        // Outputs of the nodes above only; the camera image only for an image filter.
        QCOMPARE(refs(f.list.availableInputs(QStringLiteral("b2"), QStringLiteral("int|float|char*"))),
                 (QStringList{"a#count=zqAIBD 2.Count"}));
        const QStringList images = refs(f.list.availableInputs(QStringLiteral("c"), QStringLiteral("ZQ_IMAGE_INFO")));
        // The two are the camera image and the image of a. c has an image output too, but a node
        // is not offered its own outputs.
        QCOMPARE(images.size(), 2);
        QVERIFY(images.at(0).startsWith(QLatin1String("ZQ_INPUT_IMAGE=")));
        QVERIFY(!images.at(0).contains(QLatin1String("#IDS_")));
        QCOMPARE(images.at(1), QStringLiteral("a#img=zqAIBD 2.Image"));
        QVERIFY(f.list.availableInputs(QStringLiteral("ghost"), QStringLiteral("int")).isEmpty());
        // The workflow's input and the camera tool's output "Camera image" read apart, in
        // each language the camera's catalogue comes in.
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("zh_cn")}) {
            // The catalogue is read from the source tree through a path set at build time, so this
            // test needs the sources in place when it runs.
            QFile catalogue(QStringLiteral(VX_SOURCE_DIR "/data/models/VXS-VC200/zqkit/%1/function_params.json").arg(language));
            QVERIFY(catalogue.open(QIODevice::ReadOnly));
            const QString cameraOutput = QJsonDocument::fromJson(catalogue.readAll())
                                             .object()["zqCamera"].toObject()["output_params"].toArray()
                                             .at(0).toObject()["name"].toString();
            QVERIFY(!cameraOutput.isEmpty());
            VXI18nUtil::instance()->loadLanguage(language);
            const QString input = VXI18nUtil::translate(QStringLiteral("#IDS_CameraImage"));
            // English is set again before the comparison, because a failing QVERIFY2 returns from
            // the function at once and would leave the other language in place for the tests that
            // compare English texts.
            VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
            QVERIFY2(input != cameraOutput, qPrintable(language + ": " + input));
        }
        // Containers (kind 3 here) are no source of inputs.
        QVERIFY(!f.list.nodesBefore(QStringLiteral("c")).contains(f.node(QStringLiteral("box"))));
        // A container is left out, but the tools inside it still count as sources for the nodes
        // below.
        QVERIFY(f.list.nodesBefore(QStringLiteral("c")).contains(f.node(QStringLiteral("b1"))));
    }

    // A stored input value is a reference and a label separated by a colon, and the indicator
    // shows the label: "x#a:A" and "y#b:B" give "A/B". NULL means unbound. In the state columns 1
    // is bound, 0 is unbound and -1 means the indicator is not shown.
    void inputIndicators_data()
    {
        QTest::addColumn<QStringList>("images");  // values of image inputs, in key order
        QTest::addColumn<QString>("position");    // pos_correct value, or "-" for none
        QTest::addColumn<int>("imageState");      // -1 hidden
        QTest::addColumn<QString>("sourceText");
        QTest::addColumn<int>("positionState");   // -1 hidden
        QTest::newRow("bound") << QStringList{"ZQ_INPUT_IMAGE:Camera image"} << "-" << 1 << "Camera image" << -1;
        QTest::newRow("two") << QStringList{"x#a:A", "y#b:B"} << "-" << 1 << "A/B" << -1;
        QTest::newRow("unbound") << QStringList{"NULL"} << "-" << 0 << "Not configured" << -1;
        QTest::newRow("pos null") << QStringList{} << "NULL:NULL" << -1 << "" << 0;
        QTest::newRow("pos empty") << QStringList{} << "" << -1 << "" << 0;
        QTest::newRow("pos set") << QStringList{} << "n#ctx:Locator" << -1 << "" << 1;
    }

    void inputIndicators()
    {
        QFETCH(QStringList, images);
        QFETCH(QString, position);
        QFETCH(int, imageState);
        QFETCH(QString, sourceText);
        QFETCH(int, positionState);
        VXPropertyValue values;
        // The reference points into the nested map of page, group and parameter, so inserting into
        // the group fills values itself.
        auto &group = values[QStringLiteral("ID_Page_Setting")][QStringLiteral("zqKitInputs")];
        for (int i = 0; i < images.size(); ++i) {
            _tagVXPropertyParam p;
            p.value = images.at(i);
            p.type = QStringLiteral("ZQ_IMAGE_INFO");
            group.insert(QStringLiteral("img%1").arg(i), p);
        }
        // A dash means the parameter does not exist at all. An empty position is different: the
        // parameter is there without a target, and the indicator then shows as not set.
        if (position != QLatin1String("-")) {
            _tagVXPropertyParam p;
            p.value = position;
            p.type = QStringLiteral("zqLocatorContext");
            group.insert(QStringLiteral("pos_correct"), p);
        }
        WFNodeNormal row;
        row.setToolNode(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("n"), 2));
        row.setPropertyValues(values);
        // The row itself is never shown, so isVisible would be false for every part of it.
        // isHidden asks for the widget's own state and works here.
        QCOMPARE(!row.imageSourceIndicator()->isHidden(), imageState != -1);
        QCOMPARE(!row.positionIndicator()->isHidden(), positionState != -1);
        QCOMPARE(!row.inputIndicators()->isHidden(), imageState != -1 || positionState != -1);
        if (imageState != -1) {
            QCOMPARE(row.imageSourceIndicator()->text(), sourceText);
            QCOMPARE(row.imageSourceIndicator()->currentIconPath().endsWith(QLatin1String("inputimg_correct.svg")),
                     imageState == 1);
        }
        if (positionState != -1)
            QCOMPARE(row.positionIndicator()->currentIconPath().endsWith(QLatin1String("input_correct.svg")),
                     positionState == 1);
    }

    // A row off screen builds its indicators when it shows, from the last values it got; a row
    // on screen at once.
    void inputIndicatorsOfHiddenRow()
    {
        auto values = [](const QString &image) {
            VXPropertyValue v;
            _tagVXPropertyParam p;
            p.value = image;
            p.type = QStringLiteral("ZQ_IMAGE_INFO");
            v[QStringLiteral("ID_Page_Setting")][QStringLiteral("zqKitInputs")].insert(QStringLiteral("img0"), p);
            return v;
        };
        QWidget host;
        host.resize(400, 100);
        auto *row = new WFNodeNormal(&host);
        row->setToolNode(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("n"), 2));
        row->hide();
        host.show();
        row->setPropertyValues(values(QStringLiteral("ZQ_INPUT_IMAGE:Camera image")));
        // The second set of values replaces the first while the row is still hidden, so the
        // indicator built later has to show the unbound state and not the camera image.
        row->setPropertyValues(values(QStringLiteral("NULL")));
        // The button is searched by name instead of asked for through imageSourceIndicator, which
        // inputIndicators uses on a row that was never shown. Asking for it here could build the
        // very button whose absence is checked.
        QVERIFY(!row->findChild<StateButton *>(QStringLiteral("btnImageSource")));
        row->show();
        auto *source = row->findChild<StateButton *>(QStringLiteral("btnImageSource"));
        QVERIFY(source);
        QVERIFY(source->isVisible());
        QVERIFY(source->currentIconPath().endsWith(QLatin1String("inputimg_error.svg")));
        // Elided on a narrow row, whole in the tool tip then.
        const QString full = source->text().endsWith(QChar(0x2026)) ? source->toolTip() : source->text();
        QCOMPARE(full, QStringLiteral("Not configured"));
        // Values without inputs given while hidden hide the indicators at the next show.
        row->hide();
        row->setPropertyValues(VXPropertyValue());
        row->show();
        QVERIFY(!row->inputIndicators()->isVisible());

        auto *shown = new WFNodeNormal(&host);
        shown->setToolNode(wftest::tool(QStringLiteral("zqAIBD"), QStringLiteral("m"), 3));
        // This row is on screen before it gets its values, so no show event follows that could
        // build the indicator; setPropertyValues has to do it.
        shown->show();
        shown->setPropertyValues(values(QStringLiteral("ZQ_INPUT_IMAGE:Camera image")));
        auto *bound = shown->findChild<StateButton *>(QStringLiteral("btnImageSource"));
        QVERIFY(bound);
        QVERIFY(bound->currentIconPath().endsWith(QLatin1String("inputimg_correct.svg")));
    }

    void conditionsJsonParameter()
    {
        WFNodeNormal row;
        QVERIFY(row.conditionsJson().isEmpty());
        row.setConditionsJson(QStringLiteral("{\"a\":1}"));
        QCOMPARE(row.conditionsJson(), QStringLiteral("{\"a\":1}"));
        // The text is kept as an ordinary property record of type JSON under a fixed page, group
        // and parameter id, next to the node's other values.
        const _tagVXPropertyParam record = row.propertyItem(WFNode::conditionsParamId(), WFNode::conditionsGroupId(),
                                                            WFNode::conditionsPageId());
        QCOMPARE(record.type, QStringLiteral("JSON"));
        row.setConditionsJson(QStringLiteral("{}"));
        // The group can hold several records under one id, so the number of records is checked as
        // well: a second call has to replace the first record, not add another beside it.
        QCOMPARE(row.propertyValues().value(WFNode::conditionsPageId()).value(WFNode::conditionsGroupId())
                     .values(WFNode::conditionsParamId()).size(), 1);
        QCOMPARE(row.conditionsJson(), QStringLiteral("{}"));
    }

    // The rows' picture buttons: each shows a picture; the edit button its hover and disabled
    // forms. The move buttons, never shown, are built hidden when first asked for.
    void rowButtons()
    {
        Fixture f;
        const QList<WFImageButton *> buttons = f.list.findChildren<WFImageButton *>();
        QVERIFY(!buttons.isEmpty());
        for (WFImageButton *b : buttons)
            QVERIFY2(!b->currentPicture().isNull(), qPrintable(b->objectName()));
        auto *row = qobject_cast<WFNodeNormal *>(f.node(QStringLiteral("a")));
        QVERIFY(row);
        QVERIFY(row->findChildren<WFImageButton *>(QStringLiteral("btnMoveUp")).isEmpty());
        auto *edit = qobject_cast<WFImageButton *>(row->editButton());
        QVERIFY(edit);
        // Equal cache keys mean the same shared pixmap, not just equal pixels. The comparisons
        // therefore also need WFImageButton::picture to return a stored picture for a path it has
        // loaded before.
        auto key = [](const QPixmap &p) { return p.cacheKey(); };
        QCOMPARE(key(edit->currentPicture()), key(WFImageButton::picture(":/res/images/wf_edit.svg")));
        // Setting the attribute by hand stands in for the mouse, so the hover picture can be
        // checked without a window on screen or a moved pointer.
        edit->setAttribute(Qt::WA_UnderMouse);
        QCOMPARE(key(edit->currentPicture()), key(WFImageButton::picture(":/res/images/wf_edit_hover.svg")));
        // The hover attribute was set just before, so this also shows that the disabled picture
        // takes precedence over the hover picture.
        edit->setEnabled(false);
        QCOMPARE(key(edit->currentPicture()), key(WFImageButton::picture(":/res/images/wf_edit_disable.svg")));
        // Null pixmaps all have the same cache key, so the comparison above would also hold if the
        // picture were missing on both sides. This check rules that out.
        QVERIFY(!WFImageButton::picture(":/res/images/wf_edit_disable.svg").isNull());

        QToolButton *up = row->moveUpButton();
        QVERIFY(up && row->moveDownButton());
        QCOMPARE(row->moveUpButton(), up);
        QVERIFY(up->isHidden() && row->moveDownButton()->isHidden());
        auto *box = qobject_cast<QBoxLayout *>(row->contentWidget()->layout());
        // Though built late, the move buttons take their places in front of the edit button: up
        // sits two positions before it, which leaves one between them for down.
        QCOMPARE(box->indexOf(up) + 2, box->indexOf(edit));
    }

    // The rows look as they did with a style sheet on each title and expand button, also under
    // the studio's sheets that paint plain widgets grey: the titles and the button drawn the
    // same as the old sheets drew them, the plain boxes still clear.
    void rowLooksUnderHostSheets()
    {
        QWidget host;
        // The leading dot limits the rule to plain QWidget objects and leaves subclasses out. The
        // plain boxes inside a row are what it would paint grey.
        host.setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);}"));
        auto *box = new QVBoxLayout(&host);
        auto *list = new WFNodeListWidget(&host);
        list->setStyleSheet(WFNodeListWidget::rowStyleSheet());
        box->addWidget(list);
        // This label and the tool button below are the references: each carries its own style
        // sheet and is compared pixel by pixel with its counterpart in a row. The text has to
        // equal the row's title, the display name followed by the number 3.
        auto *oldTitle = new QLabel(QStringLiteral("Blob meter 3"), &host);
        oldTitle->setStyleSheet(QStringLiteral("font-size:14px; font-weight:bold; padding-left:3px;"));
        auto *oldExpand = new QToolButton(&host);
        oldExpand->setStyleSheet(QStringLiteral("border:none; background:#edf0f6; color:#0c3484;"));
        oldExpand->setFixedSize(32, 32);
        VXIconHelper::setIcon(oldExpand, 61655, 14);
        box->addWidget(oldTitle);
        box->addWidget(oldExpand);
        host.resize(420, 500);
        WFNode *normal = list->addNode(wftest::tool(QStringLiteral("zqBlobMeter"), QStringLiteral("n"), 3, QStringLiteral("Blob meter")));
        WFNode *loop = list->addNode(wftest::tool(QStringLiteral("zqLoopNode"), QStringLiteral("l"), 4, QStringLiteral("Loop")));
        QVERIFY(normal && loop && loop->expandButton());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        auto *title = normal->findChild<QLabel *>(QStringLiteral("labName"));
        QVERIFY(title);
        QCOMPARE(title->text(), oldTitle->text());
        // Images of different sizes never compare equal, so the reference label takes the size the
        // layout gave the title. The events are then processed so that the change has settled
        // before the pictures are taken.
        oldTitle->setFixedSize(title->size());
        QCoreApplication::processEvents();
        QCOMPARE(title->grab().toImage(), oldTitle->grab().toImage());
        QCOMPARE(loop->expandButton()->grab().toImage(), oldExpand->grab().toImage());

        const QColor grey(217, 217, 217);
        // The point lies in the layout margin, outside the list. Without this check the loop below
        // could pass just because the host's sheet had no effect.
        QCOMPARE(host.grab().toImage().pixelColor(2, 2), grey); // the host's sheet is in force
        for (WFNode *row : {normal, loop}) {
            const QImage shot = row->grab().toImage();
            QVERIFY2(shot.pixelColor(row->width() / 2, 3) != grey, qPrintable(row->uuid()));
        }
    }

    void detectionBadge()
    {
        Fixture f;
        WFNode *a = f.node(QStringLiteral("a"));
        a->setDetectionStatus(1);
        QCOMPARE(a->detectionStatus(), 1);
        f.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        const QImage shot = a->grab().toImage();
        // The point lies 122 px from the right edge, so on a row 400 px wide x is 278. It is
        // measured from the right, and the badge has to keep its distance to that edge for the
        // colour to match.
        const QColor badge = shot.pixelColor(a->width() - 125 + 3, 27);
        QCOMPARE(badge, QColor(30, 200, 40));
        a->clearDetectionStatus();
        QCOMPARE(a->detectionStatus(), -1);
        // The same point is read again after clearing: the status has to go back to -1 and the
        // badge has to disappear from the drawn row too.
        QVERIFY(a->grab().toImage().pixelColor(a->width() - 125 + 3, 27) != QColor(30, 200, 40));
    }
};

WORKFLOW_TEST_MAIN(TestWFNodeList)
#include "tst_wfnodelist.moc"
