#pragma once

// The Solution document: the XML text a camera keeps one solution in, with its readers and
// writers. Stateless; a false result leaves the output in a partial state.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"

#include <QMap>
#include <QString>
#include <QVector>

class QDomDocument;
class QDomElement;

// A node of a workflow as the writer takes it: a condition's branches, or a loop's body,
// are its children.
struct STUDIO_VISION_EXPORT VXSolutionNode
{
    VXNodeData node;
    QVector<VXSolutionNode> children;
};

STUDIO_VISION_TEST_EXPORT void VXSolution_New(QDomDocument &doc);
// The element of a text read into doc as a DOM reader reads it, except that an element
// holding only blanks keeps them (a parameter's text of spaces); false for text that is not
// well formed.
STUDIO_VISION_EXPORT bool VXSolution_ParseElement(const QString &xml, QDomDocument &doc);
// The document's text as the camera writes it: one element a line, one blank of indent a
// level, texts inline, attributes in the camera's order ("Type" before "Id"), so a document
// read and written back unchanged is the same text.
STUDIO_VISION_TEST_EXPORT QString VXSolution_Text(const QDomDocument &doc);
STUDIO_VISION_TEST_EXPORT bool VXSolution_Check(const QDomDocument &doc);
STUDIO_VISION_EXPORT bool VXSolution_Make(const WorkflowData &workflow, QString &out);
STUDIO_VISION_TEST_EXPORT bool VXSolution_ParseWorkflow(const QDomElement &element, WorkflowData &workflow);
STUDIO_VISION_TEST_EXPORT bool VXSolution_ParseWorkflowXml(const QString &xml, WorkflowData &workflow);
STUDIO_VISION_TEST_EXPORT bool VXSolution_ParseWorkflows(const QDomElement &element,
                                                    QVector<WorkflowData> &workflows);
// The workflows of a "Workflows" element, each with its element's text as it stands there.
STUDIO_VISION_TEST_EXPORT bool VXSolution_GetWorkflows(const QString &xml, QVector<WorkflowData> &workflows);
// The texts of a Solution's elements by name (of two of a name, the later), as they stand in
// the document; false and none for text that is not a Solution of this version.
STUDIO_VISION_TEST_EXPORT bool VXSolution_SolutionParts(const QString &xml, QMap<QString, QString> &parts);
// The same for the elements below any root (of a "Workflow": its "ROIs", "Nodes", "Outputs").
STUDIO_VISION_EXPORT bool VXSolution_ElementParts(const QString &xml, QMap<QString, QString> &parts);
STUDIO_VISION_EXPORT bool VXSolution_FindNodes(const QString &xml, const QString &name, QString &out);
STUDIO_VISION_TEST_EXPORT bool VXSolution_ParseNodes(const QDomElement &element,
                                                QVector<WorkflowNodesData> &out,
                                                const QString &parentUuid, bool withValues);
STUDIO_VISION_EXPORT bool VXSolution_ParseNodesXml(const QString &xml, QVector<WorkflowNodesData> &out,
                                                   const QString &parentUuid, bool withValues);
STUDIO_VISION_TEST_EXPORT bool VXSolution_ParseWorkflowNodes(const QString &xml,
                                                        QVector<WorkflowNodesData> &out,
                                                        bool withValues);

// The "Workflows" element of a workflow list; false when nothing was written.
STUDIO_VISION_TEST_EXPORT bool VXSolution_WriteWorkflows(const QVector<WorkflowData> &workflows,
                                                    QString &out);

// What a workflow's "Workflow" element is built from.
struct STUDIO_VISION_EXPORT VXWorkflowContent
{
    QVector<VXSolutionNode> nodes;
    QString roisXml;      // the "ROIs" element, or empty
    QString outputsXml;   // the workflow's "Outputs" element, or empty
};

// A workflow's "Workflow" element text with its nodes numbered in document order.
STUDIO_VISION_TEST_EXPORT bool VXSolution_WriteWorkflow(const WorkflowData &workflow,
                                                   const VXWorkflowContent &content, QString &out);

// The one-workflow document that tests the node named by testUuid: every list ends with
// that node, which carries editedValues when they are not empty; no "Outputs".
STUDIO_VISION_TEST_EXPORT bool VXSolution_MakeTestDocument(const WorkflowData &workflow,
                                                      const VXWorkflowContent &content,
                                                      const QString &testUuid,
                                                      const VXPropertyValue &editedValues,
                                                      QString &out);
