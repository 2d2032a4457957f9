/*
 * Reads and writes the XML of solutions, workflows and their node lists. Reading goes mostly
 * through a stream reader in one pass, with a DOM route for texts that name a document type; node
 * lists come out flat, each group carrying the uuid of its parent. Writing goes the other way:
 * buildWorkflow lets NodeWriter turn the node tree into numbered elements, either for the whole
 * workflow or up to a node under test. The stream and DOM readers of the same data must agree, so
 * a change to one belongs in the other as well.
 */
#include "vxsolutiondoc.h"

#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxuihelper.h"

#include <QDomDocument>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

// Written by VXSolution_New and compared as exact text by VXSolution_Check and
// VXSolution_SolutionParts; a solution with another value is refused.
const char *const kVersion = "1.0";

// Element texts cut out of a parsed document keep four blanks per level.
QString elementText(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, 4);
    return text;
}

bool parseText(const QString &xml, QDomDocument &doc)
{
    return !xml.isEmpty() && doc.setContent(xml);
}

// The value in missing stands for an absent Index or DisplayNo, so that it can be told from a real
// 0. NodeWriter leaves out a negative DisplayNo, so an absent one stays absent when written again.
// An absent Type leaves node.type as it was.
void readNodeAttributes(const QDomElement &e, VXNodeData &node, int missing)
{
    node.method = e.attribute(QStringLiteral("Method"));
    node.uuid = e.attribute(QStringLiteral("Uuid"));
    node.displayName = e.attribute(QStringLiteral("DisplayName"));
    node.index = e.hasAttribute(QStringLiteral("Index")) ? e.attribute(QStringLiteral("Index")).toInt()
                                                         : missing;
    if (e.hasAttribute(QStringLiteral("DisplayNo")))
        node.displayNo = e.attribute(QStringLiteral("DisplayNo")).toInt();
    else
        node.displayNo = missing;
    if (e.hasAttribute(QStringLiteral("Type")))
        node.type = e.attribute(QStringLiteral("Type"));
}

bool readValues(const QDomElement &property, VXPropertyValue &values)
{
    values.clear();
    // The value reader takes text, so the element is written out first and parsed again.
    // NodesStreamReader::property avoids this detour.
    return VXPropertyWidget::importXml(elementText(property), values);
}

// ---- reading in one pass -------------------------------------------------------------

// A "Nodes" element read with a stream reader, as the DOM readers above read it (which
// children count, in which order, which fail the whole), without building a document and
// without writing each "Property" out to read it again. A parameter whose text is only
// blanks keeps them (a DOM drops such texts).
class NodesStreamReader
{
public:
    NodesStreamReader(const QString &xml, bool withValues) : m_reader(xml), m_withValues(withValues)
    {
        // Names are compared as they stand in the text, and a prefix needs no declaration.
        m_reader.setNamespaceProcessing(false);
    }

    bool read(QVector<WorkflowNodesData> &out, const QString &parentUuid)
    {
        if (!nextStart())
            return false;
        if (m_reader.name() != QLatin1String("Nodes"))
            return finish(false);
        // Groups are gathered here and handed over after the whole document has been read, so a
        // failure halfway leaves out as it was.
        QVector<WorkflowNodesData> read;
        if (!nodes(read, parentUuid))
            return false;
        // An error behind the closing tag, such as a second root element, still fails the read.
        if (!finish(true))
            return false;
        out += read;
        return true;
    }

private:
    // To the first element; false for a document without one.
    bool nextStart()
    {
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType t = m_reader.readNext();
            if (t == QXmlStreamReader::StartElement)
                return true;
            // A document type may declare entities a DOM would expand: the DOM reader takes it.
            if (t == QXmlStreamReader::DTD)
                m_dtd = true;
        }
        return false;
    }

    // The rest of the document must be well formed, as the DOM reader wants it.
    bool finish(bool ok)
    {
        while (!m_reader.atEnd())
            m_reader.readNext();
        return ok && !m_reader.hasError() && !m_dtd;
    }

    // Stream counterpart of the function of the same name above, with -1 fixed as the value for an
    // absent number.
    void readNodeAttributes(const QXmlStreamAttributes &a, VXNodeData &node) const
    {
        node.method = a.value(QLatin1String("Method")).toString();
        node.uuid = a.value(QLatin1String("Uuid")).toString();
        node.displayName = a.value(QLatin1String("DisplayName")).toString();
        node.index = a.hasAttribute(QLatin1String("Index")) ? a.value(QLatin1String("Index")).toInt() : -1;
        node.displayNo = a.hasAttribute(QLatin1String("DisplayNo")) ? a.value(QLatin1String("DisplayNo")).toInt() : -1;
        if (a.hasAttribute(QLatin1String("Type")))
            node.type = a.value(QLatin1String("Type")).toString();
    }

    // At the start of a "Nodes" element; reads it to its end.
    bool nodes(QVector<WorkflowNodesData> &out, const QString &parentUuid)
    {
        const QXmlStreamAttributes attributes = m_reader.attributes();
        WorkflowNodesData group;
        group.uuid = attributes.value(QLatin1String("Uuid")).toString();
        // A list without a uuid fails the whole read, not just this list: the false travels up
        // through node() and the outer nodes() calls to read().
        if (group.uuid.isEmpty())
            return false;
        group.parentUuid = parentUuid;
        // A "Method" attribute marks the branch of a condition. The top list and the body of a
        // loop are written by NodeWriter without one.
        const bool branch = attributes.hasAttribute(QLatin1String("Method"));
        VXNodeData branchNode;
        if (branch) {
            readNodeAttributes(attributes, branchNode);
            // For a branch an absent Index counts as 0, not as the -1 used for nodes.
            branchNode.index = attributes.value(QLatin1String("Index")).toInt();
        }
        bool propertySeen = false;
        QVector<WorkflowNodesData> nested;
        while (m_reader.readNextStartElement()) {
            const QStringRef name = m_reader.name();
            if (name == QLatin1String("Property") && branch && !propertySeen) {
                // The branch's own values: its first "Property".
                propertySeen = true;
                VXPropertyValue values;
                // property() comes first in the test because it also moves the reader past the
                // element, which must happen even when the values are not wanted. group.node is
                // filled only when they are wanted and could be read.
                if (property(values) && m_withValues) {
                    branchNode.values = values;
                    group.node = branchNode;
                }
            } else if (name == QLatin1String("Node")) {
                if (!node(group, nested))
                    return false;
            } else {
                m_reader.skipCurrentElement();
            }
        }
        if (m_reader.hasError())
            return false;
        // The group goes in ahead of those found inside it, so parents precede descendants. A top
        // list whose condition has branches B1 and B2, with a loop L inside B1, comes out as: top
        // list, B1, L, B2.
        out.append(group);
        out += nested;
        return true;
    }

    // Reads one node into group and the lists below it into nested. The node is recorded when a
    // "Property" child is met, so a node without one is not in group.nodes, though the lists below
    // it are still read.
    bool node(WorkflowNodesData &group, QVector<WorkflowNodesData> &nested)
    {
        const QXmlStreamAttributes a = m_reader.attributes();
        if (!a.hasAttribute(QLatin1String("Uuid")) || !a.hasAttribute(QLatin1String("Method"))
            || !a.hasAttribute(QLatin1String("DisplayName")) || !a.hasAttribute(QLatin1String("Index"))) {
            // A node lacking one of the four attributes is passed over with its whole content, and
            // the read goes on; it is not an error.
            m_reader.skipCurrentElement();
            return true;
        }
        VXNodeData node;
        readNodeAttributes(a, node);
        while (m_reader.readNextStartElement()) {
            const QStringRef name = m_reader.name();
            if (name == QLatin1String("Property")) {
                VXPropertyValue values;
                // Called before m_withValues is looked at, since the reader has to get past the
                // element either way.
                const bool read = property(values);
                if (!m_withValues) {
                    group.nodes.insert(node.index, node);
                } else if (read) {
                    // Values that are refused drop this node but do not fail the list.
                    node.values = values;
                    group.nodes.insert(node.index, node);
                }
            } else if (name == QLatin1String("Nodes")) {
                // The node's uuid becomes the parent of the lists below it: a condition is the
                // parent of its branches. The body of a loop carries the loop's own uuid, so there
                // uuid and parentUuid are equal.
                if (!nodes(nested, node.uuid))
                    return false;
            } else {
                m_reader.skipCurrentElement();
            }
        }
        return !m_reader.hasError();
    }

    // At the start of a "Property" element; reads it to its end. False as the value reader
    // refuses a set: nested too deep or too large.
    bool property(VXPropertyValue &values)
    {
        values.clear();
        // Start of the size measurement, just behind the start tag.
        const qint64 start = m_reader.characterOffset();
        bool ok = true;
        while (m_reader.readNextStartElement()) {
            if (m_reader.name() != QLatin1String("Page")) {
                // The call stands on the left of && so that it runs even when ok is already false;
                // the other way round the reader would stay inside the element. The argument is
                // the depth: Property is 1, Page 2, Group 3 and Param 4.
                ok = skip(2) && ok;
                continue;
            }
            const QString pageId = m_reader.attributes().value(QLatin1String("Id")).toString();
            VXPropertyGroups groups;
            while (m_reader.readNextStartElement()) {
                if (m_reader.name() != QLatin1String("Group")) {
                    ok = skip(3) && ok;
                    continue;
                }
                const QString groupId = m_reader.attributes().value(QLatin1String("Id")).toString();
                VXPropertyParams params;
                int order = 0;
                while (m_reader.readNextStartElement()) {
                    if (m_reader.name() != QLatin1String("Param")) {
                        ok = skip(4) && ok;
                        continue;
                    }
                    const QXmlStreamAttributes a = m_reader.attributes();
                    const QString id = a.value(QLatin1String("Id")).toString();
                    QString text;
                    // The text is read before the id is checked, because reading it is what takes
                    // the reader past the parameter.
                    ok = paramText(text) && ok;
                    if (id.isEmpty())
                        continue;
                    _tagVXPropertyParam record;
                    // The position counts kept parameters only: with the ids "a", "" and "b", the
                    // first gets 0 and the last 1.
                    record.order = order++;
                    record.value = QVariant(text);
                    record.type = a.value(QLatin1String("Type")).toString();
                    record.flags = a.value(QLatin1String("Flags")).toString();
                    params.insert(id, record);
                }
                // Groups without a parameter, and likewise pages without a group, leave no entry.
                if (!params.isEmpty())
                    groups.insert(groupId, params);
            }
            if (!groups.isEmpty())
                values.insert(pageId, groups);
        }
        // Size and depth are judged once the element has been read to its end. A refused set
        // therefore leaves the reader behind the element, and the caller can carry on with the
        // next one.
        if (m_reader.characterOffset() - start > VXPageLimits::maxDocumentBytes)
            ok = false;
        if (!ok)
            values.clear();
        return ok && !m_reader.hasError();
    }

    // Past the element the reader is at, which stands at depth; false when something in it
    // is nested deeper than a value set may be.
    bool skip(int depth)
    {
        bool ok = depth <= VXPageLimits::maxDepth;
        int level = depth;
        // The level is compared before it is lowered. From depth 2, a child's start tag raises it
        // to 3 and the child's end tag compares 3 with 2 and goes on; the element's own end tag
        // compares 2 with 2 and stops.
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType t = m_reader.readNext();
            if (t == QXmlStreamReader::StartElement && ++level > VXPageLimits::maxDepth)
                ok = false;
            else if (t == QXmlStreamReader::EndElement && level-- == depth)
                break;
        }
        return ok;
    }

    // A parameter's text as a DOM gives it (every text below it, blank texts between
    // elements left out), except that a text of blanks alone is kept.
    bool paramText(QString &out)
    {
        // A parameter stands at level 4, so a lower limit would refuse it whatever it holds.
        bool ok = 4 <= VXPageLimits::maxDepth;
        QString all, kept;
        bool blanksOnly = true;
        int level = 4;
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType t = m_reader.readNext();
            if (t == QXmlStreamReader::Characters) {
                const QStringRef text = m_reader.text();
                // Blanks in a CDATA section were put there on purpose and count as text.
                const bool blank = m_reader.isWhitespace() && !m_reader.isCDATA();
                all += text;
                if (!blank)
                    kept += text;
                blanksOnly = blanksOnly && blank;
            } else if (t == QXmlStreamReader::StartElement) {
                blanksOnly = false;
                if (++level > VXPageLimits::maxDepth)
                    ok = false;
            } else if (t == QXmlStreamReader::EndElement && level-- == 4) {
                break;
            }
        }
        // Two texts are built because the choice is known only at the end. Two blanks alone give
        // two blanks, while "x" and "y" in child elements with a blank between them give "xy". A
        // child element, even an empty one, ends the case of blanks alone.
        out = blanksOnly ? all : kept;
        return ok;
    }

    QXmlStreamReader m_reader;
    // When false, properties are still walked through, but nodes are recorded with their values
    // left empty.
    const bool m_withValues;
    // Set when a document type is met; finish() then refuses the document.
    bool m_dtd = false;
};

// The elements below the root of a document, each as the text it stands in there: one pass,
// no document built. False, with nothing kept, for text that is not well formed or names a
// document type (whose entities the DOM readers expand); each element comes to visit with
// the reader at its start tag and returns with it past its end tag.
template<typename Visit>
bool forEachTopElement(const QString &xml, QString *rootName, QXmlStreamAttributes *rootAttributes, Visit visit)
{
    // This is a plain text search, so the words inside a comment or CDATA section also turn the
    // text away.
    if (xml.isEmpty() || xml.contains(QLatin1String("<!DOCTYPE")))
        return false;
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    // Moves to the root itself; the loop below then steps through its direct children, provided
    // visit consumes each one completely.
    if (!reader.readNextStartElement())
        return false;
    if (rootName)
        *rootName = reader.name().toString();
    if (rootAttributes)
        *rootAttributes = reader.attributes();
    while (reader.readNextStartElement()) {
        // A start tag holds no '<' (an attribute value may not), so it begins at the last one.
        const int begin = xml.lastIndexOf(QLatin1Char('<'), int(reader.characterOffset()) - 1);
        const QString name = reader.name().toString();
        if (!visit(reader, name, begin))
            return false;
    }
    // The remainder is read too, so that an error behind the root's end tag is noticed.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The text of the element a visit started at begin, once the reader is past its end.
QString spanTo(const QString &xml, const QXmlStreamReader &reader, int begin)
{
    return xml.mid(begin, int(reader.characterOffset()) - begin);
}

bool isBlank(const QString &text)
{
    // Only the four characters XML treats as white space count, so a non-breaking space is text.
    // An empty string is blank.
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

} // namespace

// Builds a DOM document from the stream reader instead of with setContent, so that an element
// holding blanks alone keeps them. The stack named open mirrors the nesting: a start tag attaches
// an element to the one on top and pushes it, an end tag pops it.
bool VXSolution_ParseElement(const QString &xml, QDomDocument &doc)
{
    doc.clear();
    if (xml.isEmpty())
        return false;
    // The DOM reader expands the entities a document type declares; on this route blank texts are
    // dropped.
    if (xml.contains(QLatin1String("<!DOCTYPE")))
        return doc.setContent(xml);
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    // The open elements, each with its text not yet placed and whether it holds anything
    // but blanks.
    struct Open
    {
        // A QDomElement is a shared handle, so what is appended through this copy shows up in the
        // document.
        QDomElement element;
        QString text;
        bool other = false;
    };
    QVector<Open> open;
    // A run of text: kept where it is more than blanks, or where blanks are all the element
    // holds (a DOM reader drops every blank text).
    const auto placeText = [&doc](Open &o, bool closing) {
        if (o.text.isEmpty())
            return;
        // In an element holding two blanks and nothing else they become a text node when it
        // closes. With a child element between the blanks both runs are dropped: the first because
        // the element is not closing, the second because other is set by then.
        if (!isBlank(o.text)) {
            o.element.appendChild(doc.createTextNode(o.text));
            o.other = true;
        } else if (closing && !o.other) {
            o.element.appendChild(doc.createTextNode(o.text));
        }
        o.text.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QDomElement e = doc.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &a : attributes)
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            if (open.isEmpty()) {
                if (!doc.documentElement().isNull())
                    return false;
                doc.appendChild(e);
            } else {
                // Text gathered so far must be placed before the child is appended, or it would
                // end up behind it.
                placeText(open.last(), false);
                open.last().other = true;
                open.last().element.appendChild(e);
            }
            open.append(Open{e, QString(), false});
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.isEmpty())
                return false;
            placeText(open.last(), true);
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (open.isEmpty())
                break;
            // Plain text may arrive in several pieces, so it is collected and judged as one run. A
            // CDATA section becomes a node of its own and is kept even if blank.
            if (reader.isCDATA()) {
                placeText(open.last(), false);
                open.last().element.appendChild(doc.createCDATASection(reader.text().toString()));
                open.last().other = true;
            } else {
                open.last().text += reader.text();
            }
            break;
        case QXmlStreamReader::Comment:
            // Comments outside the root element are not carried over, and the same goes for
            // processing instructions.
            if (!open.isEmpty()) {
                placeText(open.last(), false);
                open.last().element.appendChild(doc.createComment(reader.text().toString()));
                open.last().other = true;
            }
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.isEmpty()) {
                placeText(open.last(), false);
                open.last().element.appendChild(doc.createProcessingInstruction(
                    reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString()));
                open.last().other = true;
            }
            break;
        default:
            break;
        }
    }
    // The reader reports bad XML only when it gets there, so elements may already have been built;
    // they are removed again.
    if (reader.hasError() || doc.documentElement().isNull()) {
        doc.clear();
        return false;
    }
    return true;
}

namespace {

// ---- writing -------------------------------------------------------------------------

struct NodeWriter
{
    QDomDocument &doc;
    // The last Index given out. One counter runs through all levels, so the numbers follow
    // document order.
    int counter = 0;
    // Uuid of the node under test; empty when the whole workflow is written.
    QString testUuid;
    VXPropertyValue editedValues;
    // Set once the node under test has been reached. The loops at every level look at it after
    // each element, so nothing behind that node is written.
    bool stopped = false;

    // The Index comes from the writer's counter; the one stored in the node is ignored, so moved
    // or removed nodes leave no gaps.
    void setNodeAttributes(QDomElement &e, const VXNodeData &node, int index) const
    {
        e.setAttribute(QStringLiteral("Index"), index);
        e.setAttribute(QStringLiteral("Method"), node.method);
        e.setAttribute(QStringLiteral("DisplayName"), node.displayName);
        if (node.displayNo >= 0)
            e.setAttribute(QStringLiteral("DisplayNo"), node.displayNo);
        if (!node.uuid.isEmpty())
            e.setAttribute(QStringLiteral("Uuid"), node.uuid);
        if (!node.type.isEmpty())
            e.setAttribute(QStringLiteral("Type"), node.type);
    }

    void appendProperty(QDomElement &e, const VXNodeData &node) const
    {
        // Values still being edited replace the stored ones for the node under test alone, and
        // only if there are any; every other node keeps its own.
        const bool underTest = !testUuid.isEmpty() && node.uuid == testUuid;
        const VXPropertyValue &values = underTest && !editedValues.isEmpty() ? editedValues : node.values;
        if (values.isEmpty())
            return;
        QString xml;
        // When the export fails nothing is added, and a node with no other content is then left
        // out by writeNode.
        if (VXPropertyWidget::exportXml(values, xml))
            VXUIHelper::appendXmlFragment(e, xml);
    }

    // Appends the nodes of one list; stops after the node under test.
    void writeList(QDomElement &parent, const QVector<VXSolutionNode> &list)
    {
        for (const VXSolutionNode &n : list) {
            writeNode(parent, n);
            if (stopped)
                return;
        }
    }

    void writeNode(QDomElement &parent, const VXSolutionNode &n)
    {
        // Remembered so that the number can be given back. An element that ends up without
        // children is not written: if A gets 1 and an empty B takes 2, the counter returns to 1
        // and the next node C gets 2.
        const int before = counter;
        QDomElement e = doc.createElement(QStringLiteral("Node"));
        setNodeAttributes(e, n.node, ++counter);
        appendProperty(e, n.node);
        const bool underTest = !testUuid.isEmpty() && n.node.uuid == testUuid;
        // The node under test is written with its values but without branches or loop body.
        if (!underTest) {
            if (n.node.method == VXTools::condition()) {
                // The branches draw on the same counter: for a condition with Index 1, its first
                // branch gets 2 and the first node in it 3. An enclosing condition still attaches
                // itself after a stop, so the path down to the node under test is kept.
                for (const VXSolutionNode &branch : n.children) {
                    writeBranch(e, branch);
                    if (stopped)
                        break;
                }
            } else if (n.node.method == VXTools::loop() && !n.children.isEmpty()) {
                QDomElement body = doc.createElement(QStringLiteral("Nodes"));
                // The body takes the loop's uuid and no further attributes, and is left out when
                // none of its nodes was written.
                body.setAttribute(QStringLiteral("Uuid"), n.node.uuid);
                writeList(body, n.children);
                if (body.hasChildNodes())
                    e.appendChild(body);
            }
        } else {
            stopped = true;
        }
        if (e.hasChildNodes())
            parent.appendChild(e);
        else
            counter = before;
    }

    void writeBranch(QDomElement &condition, const VXSolutionNode &branch)
    {
        const int before = counter;
        QDomElement e = doc.createElement(QStringLiteral("Nodes"));
        setNodeAttributes(e, branch.node, ++counter);
        appendProperty(e, branch.node);
        // A branch can be under test itself; its values are then written and its nodes are not.
        if (!testUuid.isEmpty() && branch.node.uuid == testUuid)
            stopped = true;
        else
            writeList(e, branch.children);
        if (e.hasChildNodes())
            condition.appendChild(e);
        else
            counter = before;
    }
};

void setWorkflowAttributes(QDomElement &e, const WorkflowData &w)
{
    e.setAttribute(QStringLiteral("DisplayName"), w.displayName);
    e.setAttribute(QStringLiteral("TriggerId"), w.triggerId);
    // The flag is stored as 1 or 0; the readers take exactly "1" as true.
    e.setAttribute(QStringLiteral("NeedFullResult"), w.needFullResult ? 1 : 0);
}

bool buildWorkflow(QDomDocument &doc, QDomElement &root, const WorkflowData &workflow,
                   const VXWorkflowContent &content, const QString &testUuid,
                   const VXPropertyValue &editedValues, bool withOutputs)
{
    // Checked before anything is created, so on failure root is unchanged.
    if (workflow.uuid.isEmpty())
        return false;
    QDomElement w = doc.createElement(QStringLiteral("Workflow"));
    w.setAttribute(QStringLiteral("Uuid"), workflow.uuid);
    setWorkflowAttributes(w, workflow);
    // The children are appended in the order regions, nodes, outputs. The fragments come as ready
    // XML text and are inserted as they are, without going through NodeWriter.
    if (!content.roisXml.isEmpty())
        VXUIHelper::appendXmlFragment(w, content.roisXml);
    QDomElement nodes = doc.createElement(QStringLiteral("Nodes"));
    // The top list belongs to no node but still needs a uuid, because the readers refuse a list
    // without one.
    nodes.setAttribute(QStringLiteral("Uuid"), QStringLiteral("master"));
    NodeWriter writer{doc};
    writer.testUuid = testUuid;
    writer.editedValues = editedValues;
    writer.writeList(nodes, content.nodes);
    w.appendChild(nodes);
    if (withOutputs && !content.outputsXml.isEmpty())
        VXUIHelper::appendXmlFragment(w, content.outputsXml);
    root.appendChild(w);
    return true;
}

} // namespace


namespace {

// A parser turns line breaks and tabs inside an attribute into spaces, so there they are written
// as character references; in text they can stand as they are. A carriage return is escaped in
// both places, since a parser would read it as a line feed. The text a"b becomes a&quot;b in an
// attribute and is unchanged elsewhere.
QString escaped(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case '\n': out += attribute ? QLatin1String("&#xa;") : QLatin1String("\n"); break;
        case '\r': out += QLatin1String("&#xd;"); break;
        case '\t': out += attribute ? QLatin1String("&#x9;") : QLatin1String("\t"); break;
        default: out += c;
        }
    }
    return out;
}

// The attributes of an element in the order the camera writes them; others follow by name.
QStringList attributeOrder(const QDomElement &e)
{
    static const QMap<QString, QStringList> known{
        {QStringLiteral("Solution"), {QStringLiteral("VXVision")}},
        {QStringLiteral("Workflow"), {QStringLiteral("Uuid"), QStringLiteral("DisplayName"), QStringLiteral("TriggerId"),
                                      QStringLiteral("NeedFullResult")}},
        {QStringLiteral("Node"), {QStringLiteral("Index"), QStringLiteral("Method"), QStringLiteral("DisplayName"),
                                  QStringLiteral("DisplayNo"), QStringLiteral("Uuid"), QStringLiteral("Type")}},
        {QStringLiteral("Param"), {QStringLiteral("Type"), QStringLiteral("Id"), QStringLiteral("Flags")}},
        {QStringLiteral("Config"), {QStringLiteral("Id"), QStringLiteral("Enable")}},
    };
    // "Nodes" shares the order of "Node", because a branch carries the same attributes. A tag not
    // in the table has "Id" first.
    QStringList first = known.value(e.tagName() == QLatin1String("Nodes") ? QStringLiteral("Node") : e.tagName(),
                                    {QStringLiteral("Id")});
    QStringList rest;
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (!first.contains(name))
            rest << name;
    }
    // Sorting makes the output repeatable, as the attribute map has no dependable order. A Param
    // with Zoom, Flags, Id, Alpha and Type is written as Type, Id, Flags, Alpha, Zoom.
    rest.sort();
    QStringList order;
    for (const QString &name : qAsConst(first))
        if (e.hasAttribute(name))
            order << name;
    return order + rest;
}

void writeNode(const QDomNode &node, int depth, QString &out)
{
    const QString indent(depth, QLatin1Char(' '));
    if (node.isText()) {
        out += escaped(node.nodeValue(), false);
        return;
    }
    // Line breaks and indents are left out next to a text node, because there they would become
    // part of the text when read again.
    const bool afterText = node.previousSibling().isText();
    const bool beforeText = node.nextSibling().isText();
    if (node.isComment()) {
        out += (afterText ? QString() : indent) + QStringLiteral("<!--%1-->").arg(node.nodeValue());
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out += QStringLiteral("<?%1 %2?>").arg(pi.target(), pi.data());
    } else if (node.isElement()) {
        const QDomElement e = node.toElement();
        if (!afterText)
            out += indent;
        out += QLatin1Char('<') + e.tagName();
        for (const QString &name : attributeOrder(e))
            out += QStringLiteral(" %1=\"%2\"").arg(name, escaped(e.attribute(name), true));
        if (!e.hasChildNodes()) {
            out += QLatin1String("/>");
        } else {
            out += QLatin1Char('>');
            // An element holding just a text stays on one line, while one holding elements gets a
            // line for each, indented by one blank per level.
            if (!e.firstChild().isText())
                out += QLatin1Char('\n');
            for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling())
                writeNode(child, depth + 1, out);
            // This test looks at the last child as the one above looks at the first, so the end
            // tag is not indented behind text.
            if (!e.lastChild().isText())
                out += indent;
            out += QStringLiteral("</%1>").arg(e.tagName());
        }
    } else {
        return;
    }
    if (!beforeText)
        out += QLatin1Char('\n');
}

} // namespace

QString VXSolution_Text(const QDomDocument &doc)
{
    QString out;
    // Walks the top level, so the XML declaration, kept as a processing instruction, is written
    // along with the root.
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        writeNode(n, 0, out);
    return out;
}

void VXSolution_New(QDomDocument &doc)
{
    // The declaration has to be the first node, so doc is expected to be empty.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("Solution"));
    root.setAttribute(QStringLiteral("VXVision"), QLatin1String(kVersion));
    doc.appendChild(root);
}

bool VXSolution_Check(const QDomDocument &doc)
{
    const QDomElement root = doc.documentElement();
    return root.tagName() == QLatin1String("Solution")
        && root.hasAttribute(QStringLiteral("VXVision"))
        && root.attribute(QStringLiteral("VXVision")) == QLatin1String(kVersion);
}

// Wraps one stored workflow in a complete solution document. The name, trigger and result flag
// come from the struct and overwrite those in its XML; the Uuid attribute stays as the XML has it.
bool VXSolution_Make(const WorkflowData &workflow, QString &out)
{
    if (workflow.uuid.isEmpty() || workflow.xml.isEmpty())
        return false;
    QDomDocument source;
    // This parser keeps parameter texts made of blanks alone, which setContent would drop.
    if (!VXSolution_ParseElement(workflow.xml, source))
        return false;
    QDomDocument doc;
    VXSolution_New(doc);
    QDomElement workflows = doc.createElement(QStringLiteral("Workflows"));
    doc.documentElement().appendChild(workflows);
    // A node belongs to the document that made it, so a deep copy is imported before it is
    // attached.
    QDomElement w = doc.importNode(source.documentElement(), true).toElement();
    setWorkflowAttributes(w, workflow);
    workflows.appendChild(w);
    out = doc.toString(1);
    return true;
}

// Attributes that are absent leave the members as they were, so a value set by the caller
// beforehand survives. The result depends on the uuid being filled at the end, wherever it came
// from.
bool VXSolution_ParseWorkflow(const QDomElement &element, WorkflowData &workflow)
{
    if (element.tagName() != QLatin1String("Workflow"))
        return false;
    if (element.hasAttribute(QStringLiteral("Uuid")))
        workflow.uuid = element.attribute(QStringLiteral("Uuid"));
    if (element.hasAttribute(QStringLiteral("DisplayName")))
        workflow.displayName = element.attribute(QStringLiteral("DisplayName"));
    if (element.hasAttribute(QStringLiteral("TriggerId")))
        workflow.triggerId = element.attribute(QStringLiteral("TriggerId"));
    if (element.hasAttribute(QStringLiteral("NeedFullResult")))
        workflow.needFullResult = element.attribute(QStringLiteral("NeedFullResult")) == QLatin1String("1");
    return !workflow.uuid.isEmpty();
}

bool VXSolution_ParseWorkflowXml(const QString &xml, WorkflowData &workflow)
{
    QDomDocument doc;
    if (!parseText(xml, doc) || !VXSolution_ParseWorkflow(doc.documentElement(), workflow))
        return false;
    // Stored last, so xml is replaced only when the text has been accepted; other members may
    // already have changed on false.
    workflow.xml = xml;
    return true;
}

bool VXSolution_ParseWorkflows(const QDomElement &element, QVector<WorkflowData> &workflows)
{
    if (element.tagName() != QLatin1String("Workflows"))
        return false;
    for (QDomElement e = element.firstChildElement(QStringLiteral("Workflow")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Workflow"))) {
        WorkflowData w;
        // A workflow without a uuid is passed over and the rest of the list is still read.
        if (!VXSolution_ParseWorkflow(e, w))
            continue;
        w.xml = elementText(e);
        workflows.append(w);
    }
    return true;
}

// Lists the workflows of a "Workflows" text. Results are gathered in a local list and added at the
// end, so a malformed text or a wrong root leaves the caller's list unchanged on the stream route.
bool VXSolution_GetWorkflows(const QString &xml, QVector<WorkflowData> &workflows)
{
    if (xml.contains(QLatin1String("<!DOCTYPE"))) {
        QDomDocument doc;
        return parseText(xml, doc) && VXSolution_ParseWorkflows(doc.documentElement(), workflows);
    }
    // Each workflow keeps its own text as it stands in the list.
    QString root;
    QVector<WorkflowData> read;
    const bool ok = forEachTopElement(xml, &root, nullptr, [&](QXmlStreamReader &reader, const QString &name, int begin) {
        if (name != QLatin1String("Workflow")) {
            reader.skipCurrentElement();
            return true;
        }
        const QXmlStreamAttributes a = reader.attributes();
        WorkflowData w;
        if (a.hasAttribute(QLatin1String("Uuid")))
            w.uuid = a.value(QLatin1String("Uuid")).toString();
        if (a.hasAttribute(QLatin1String("DisplayName")))
            w.displayName = a.value(QLatin1String("DisplayName")).toString();
        if (a.hasAttribute(QLatin1String("TriggerId")))
            w.triggerId = a.value(QLatin1String("TriggerId")).toString();
        if (a.hasAttribute(QLatin1String("NeedFullResult")))
            w.needFullResult = a.value(QLatin1String("NeedFullResult")) == QLatin1String("1");
        // Must come before spanTo, which cuts the text from begin to wherever the reader stands
        // now.
        reader.skipCurrentElement();
        if (w.uuid.isEmpty())
            return true;
        w.xml = spanTo(xml, reader, begin);
        read.append(w);
        return true;
    });
    if (!ok || root != QLatin1String("Workflows"))
        return false;
    workflows += read;
    return true;
}

// Maps each direct child of the root to its XML text, keyed by tag name; when a tag occurs twice
// the later one wins. The map is emptied first, so a failure leaves it empty rather than stale.
bool VXSolution_ElementParts(const QString &xml, QMap<QString, QString> &parts)
{
    parts.clear();
    if (xml.contains(QLatin1String("<!DOCTYPE"))) {
        QDomDocument doc;
        if (!parseText(xml, doc))
            return false;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            parts.insert(e.tagName(), elementText(e));
        return true;
    }
    QMap<QString, QString> read;
    if (!forEachTopElement(xml, nullptr, nullptr, [&](QXmlStreamReader &reader, const QString &name, int begin) {
            reader.skipCurrentElement();
            read.insert(name, spanTo(xml, reader, begin));
            return true;
        }))
        return false;
    parts = read;
    return true;
}

// Works like VXSolution_ElementParts, but accepts only a solution root with the expected version.
bool VXSolution_SolutionParts(const QString &xml, QMap<QString, QString> &parts)
{
    parts.clear();
    if (xml.contains(QLatin1String("<!DOCTYPE"))) {
        QDomDocument doc;
        if (!parseText(xml, doc) || !VXSolution_Check(doc))
            return false;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            parts.insert(e.tagName(), elementText(e));
        return true;
    }
    QString root;
    QXmlStreamAttributes attributes;
    QMap<QString, QString> read;
    const bool ok = forEachTopElement(xml, &root, &attributes, [&](QXmlStreamReader &reader, const QString &name, int begin) {
        reader.skipCurrentElement();
        read.insert(name, spanTo(xml, reader, begin));
        return true;
    });
    // The root is judged after the pass, with its attributes copied out earlier, because the
    // reader has moved on by then.
    if (!ok || root != QLatin1String("Solution") || !attributes.hasAttribute(QLatin1String("VXVision"))
        || attributes.value(QLatin1String("VXVision")) != QLatin1String(kVersion))
        return false;
    parts = read;
    return true;
}

bool VXSolution_FindNodes(const QString &xml, const QString &name, QString &out)
{
    QDomDocument doc;
    if (!parseText(xml, doc))
        return false;
    // Finds the first direct child with this name; elements deeper down are not searched.
    const QDomElement child = doc.documentElement().firstChildElement(name);
    if (child.isNull())
        return false;
    out = elementText(child);
    return true;
}

// DOM counterpart of NodesStreamReader, working by recursion on nested lists. Groups are appended
// at the very end, after everything below has been read, so a failure adds nothing to out.
bool VXSolution_ParseNodes(const QDomElement &element, QVector<WorkflowNodesData> &out,
                           const QString &parentUuid, bool withValues)
{
    if (element.tagName() != QLatin1String("Nodes") || element.attribute(QStringLiteral("Uuid")).isEmpty())
        return false;
    WorkflowNodesData group;
    group.uuid = element.attribute(QStringLiteral("Uuid"));
    group.parentUuid = parentUuid;
    if (element.hasAttribute(QStringLiteral("Method"))) {
        VXNodeData branch;
        readNodeAttributes(element, branch, -1);
        branch.index = element.attribute(QStringLiteral("Index")).toInt();
        const QDomElement property = element.firstChildElement(QStringLiteral("Property"));
        VXPropertyValue values;
        // As in the stream reader, the branch's own data is kept only together with values that
        // could be read.
        if (withValues && !property.isNull() && readValues(property, values)) {
            branch.values = values;
            group.node = branch;
        }
    }
    QVector<WorkflowNodesData> nested;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != QLatin1String("Node"))
            continue;
        if (!child.hasAttribute(QStringLiteral("Uuid")) || !child.hasAttribute(QStringLiteral("Method"))
            || !child.hasAttribute(QStringLiteral("DisplayName")) || !child.hasAttribute(QStringLiteral("Index")))
            continue;
        VXNodeData node;
        readNodeAttributes(child, node, -1);
        for (QDomElement part = child.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
            if (part.tagName() == QLatin1String("Property")) {
                if (!withValues) {
                    group.nodes.insert(node.index, node);
                } else {
                    VXPropertyValue values;
                    if (readValues(part, values)) {
                        node.values = values;
                        group.nodes.insert(node.index, node);
                    }
                }
            } else if (part.tagName() == QLatin1String("Nodes")) {
                // One bad list below makes the whole read fail.
                if (!VXSolution_ParseNodes(part, nested, node.uuid, withValues))
                    return false;
            }
        }
    }
    out.append(group);
    out += nested;
    return true;
}

bool VXSolution_ParseNodesXml(const QString &xml, QVector<WorkflowNodesData> &out,
                              const QString &parentUuid, bool withValues)
{
    if (xml.isEmpty())
        return false;
    if (xml.contains(QLatin1String("<!DOCTYPE"))) {
        // Entities of a document type are the DOM reader's to expand.
        QDomDocument doc;
        return doc.setContent(xml) && VXSolution_ParseNodes(doc.documentElement(), out, parentUuid, withValues);
    }
    return NodesStreamReader(xml, withValues).read(out, parentUuid);
}

// Three steps joined by &&, each run only if the one before succeeded. The workflow record is used
// just to confirm that the root is a workflow with a uuid, and the top list has no parent, hence
// the empty string.
bool VXSolution_ParseWorkflowNodes(const QString &xml, QVector<WorkflowNodesData> &out, bool withValues)
{
    WorkflowData workflow;
    QString nodes;
    return VXSolution_ParseWorkflowXml(xml, workflow)
        && VXSolution_FindNodes(xml, QStringLiteral("Nodes"), nodes)
        && VXSolution_ParseNodesXml(nodes, out, QString(), withValues);
}

bool VXSolution_WriteWorkflows(const QVector<WorkflowData> &workflows, QString &out)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Workflows"));
    doc.appendChild(root);
    for (const WorkflowData &w : workflows) {
        if (w.uuid.isEmpty())
            continue;
        QDomElement e;
        QDomDocument source;
        // Stored XML is reused with its whole content. When it is empty or cannot be parsed, the
        // workflow is still listed, as a bare element with its uuid and attributes.
        if (!w.xml.isEmpty() && parseText(w.xml, source)) {
            e = doc.importNode(source.documentElement(), true).toElement();
        } else {
            e = doc.createElement(QStringLiteral("Workflow"));
            e.setAttribute(QStringLiteral("Uuid"), w.uuid);
        }
        // Applied in both cases, so a renamed workflow is written with its new name even if its
        // stored XML has the old one.
        setWorkflowAttributes(e, w);
        root.appendChild(e);
    }
    out = doc.toString(1);
    return !out.isEmpty();
}

bool VXSolution_WriteWorkflow(const WorkflowData &workflow, const VXWorkflowContent &content, QString &out)
{
    QDomDocument doc;
    // A temporary parent, needed because buildWorkflow appends to an element; only the workflow
    // inside it is saved.
    QDomElement holder = doc.createElement(QStringLiteral("Workflows"));
    doc.appendChild(holder);
    if (!buildWorkflow(doc, holder, workflow, content, QString(), VXPropertyValue(), true))
        return false;
    // The stream adds to what out already holds, so the caller passes an empty string.
    QTextStream stream(&out);
    holder.firstChildElement().save(stream, 1);
    return true;
}

bool VXSolution_MakeTestDocument(const WorkflowData &workflow, const VXWorkflowContent &content,
                                 const QString &testUuid, const VXPropertyValue &editedValues,
                                 QString &out)
{
    QDomDocument doc;
    VXSolution_New(doc);
    QDomElement workflows = doc.createElement(QStringLiteral("Workflows"));
    doc.documentElement().appendChild(workflows);
    // With a test uuid the nodes end at that node and the outputs are left out; with an empty one
    // the complete workflow is written, outputs included. A uuid that matches no node stops
    // nothing, so the written nodes run to the end, still without outputs.
    if (!buildWorkflow(doc, workflows, workflow, content, testUuid, editedValues, testUuid.isEmpty()))
        return false;
    out = doc.toString(1);
    return true;
}
