#include "vxsolutiondoc.h"

#include "vxpropertywidget.h"
#include "vxuihelper.h"

#include <QDomDocument>
#include <QTextStream>

namespace {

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
    return VXPropertyWidget::importXml(elementText(property), values);
}

// ---- writing -------------------------------------------------------------------------

struct NodeWriter
{
    QDomDocument &doc;
    int counter = 0;
    QString testUuid;
    VXPropertyValue editedValues;
    bool stopped = false;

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
        const bool underTest = !testUuid.isEmpty() && node.uuid == testUuid;
        const VXPropertyValue &values = underTest && !editedValues.isEmpty() ? editedValues : node.values;
        if (values.isEmpty())
            return;
        QString xml;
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
        const int before = counter;
        QDomElement e = doc.createElement(QStringLiteral("Node"));
        setNodeAttributes(e, n.node, ++counter);
        appendProperty(e, n.node);
        const bool underTest = !testUuid.isEmpty() && n.node.uuid == testUuid;
        if (!underTest) {
            if (n.node.method == VXTools::condition()) {
                for (const VXSolutionNode &branch : n.children) {
                    writeBranch(e, branch);
                    if (stopped)
                        break;
                }
            } else if (n.node.method == VXTools::loop() && !n.children.isEmpty()) {
                QDomElement body = doc.createElement(QStringLiteral("Nodes"));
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
    e.setAttribute(QStringLiteral("NeedFullResult"), w.needFullResult ? 1 : 0);
}

bool buildWorkflow(QDomDocument &doc, QDomElement &root, const WorkflowData &workflow,
                   const VXWorkflowContent &content, const QString &testUuid,
                   const VXPropertyValue &editedValues, bool withOutputs)
{
    if (workflow.uuid.isEmpty())
        return false;
    QDomElement w = doc.createElement(QStringLiteral("Workflow"));
    w.setAttribute(QStringLiteral("Uuid"), workflow.uuid);
    setWorkflowAttributes(w, workflow);
    if (!content.roisXml.isEmpty())
        VXUIHelper::appendXmlFragment(w, content.roisXml);
    QDomElement nodes = doc.createElement(QStringLiteral("Nodes"));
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
    QStringList first = known.value(e.tagName() == QLatin1String("Nodes") ? QStringLiteral("Node") : e.tagName(),
                                    {QStringLiteral("Id")});
    QStringList rest;
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (!first.contains(name))
            rest << name;
    }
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
            if (!e.firstChild().isText())
                out += QLatin1Char('\n');
            for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling())
                writeNode(child, depth + 1, out);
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
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        writeNode(n, 0, out);
    return out;
}

void VXSolution_New(QDomDocument &doc)
{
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

bool VXSolution_Make(const WorkflowData &workflow, QString &out)
{
    if (workflow.uuid.isEmpty() || workflow.xml.isEmpty())
        return false;
    QDomDocument source;
    if (!parseText(workflow.xml, source))
        return false;
    QDomDocument doc;
    VXSolution_New(doc);
    QDomElement workflows = doc.createElement(QStringLiteral("Workflows"));
    doc.documentElement().appendChild(workflows);
    QDomElement w = doc.importNode(source.documentElement(), true).toElement();
    setWorkflowAttributes(w, workflow);
    workflows.appendChild(w);
    out = doc.toString(1);
    return true;
}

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
        if (!VXSolution_ParseWorkflow(e, w))
            continue;
        w.xml = elementText(e);
        workflows.append(w);
    }
    return true;
}

bool VXSolution_GetWorkflows(const QString &xml, QVector<WorkflowData> &workflows)
{
    QDomDocument doc;
    if (!parseText(xml, doc))
        return false;
    return VXSolution_ParseWorkflows(doc.documentElement(), workflows);
}

bool VXSolution_FindNodes(const QString &xml, const QString &name, QString &out)
{
    QDomDocument doc;
    if (!parseText(xml, doc))
        return false;
    const QDomElement child = doc.documentElement().firstChildElement(name);
    if (child.isNull())
        return false;
    out = elementText(child);
    return true;
}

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
    QDomDocument doc;
    if (!parseText(xml, doc))
        return false;
    return VXSolution_ParseNodes(doc.documentElement(), out, parentUuid, withValues);
}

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
        if (!w.xml.isEmpty() && parseText(w.xml, source)) {
            e = doc.importNode(source.documentElement(), true).toElement();
        } else {
            e = doc.createElement(QStringLiteral("Workflow"));
            e.setAttribute(QStringLiteral("Uuid"), w.uuid);
        }
        setWorkflowAttributes(e, w);
        root.appendChild(e);
    }
    out = doc.toString(1);
    return !out.isEmpty();
}

bool VXSolution_WriteWorkflow(const WorkflowData &workflow, const VXWorkflowContent &content, QString &out)
{
    QDomDocument doc;
    QDomElement holder = doc.createElement(QStringLiteral("Workflows"));
    doc.appendChild(holder);
    if (!buildWorkflow(doc, holder, workflow, content, QString(), VXPropertyValue(), true))
        return false;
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
    if (!buildWorkflow(doc, workflows, workflow, content, testUuid, editedValues, testUuid.isEmpty()))
        return false;
    out = doc.toString(1);
    return true;
}
