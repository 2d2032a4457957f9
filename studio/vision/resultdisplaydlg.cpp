/*
 * Lets the user tick which nodes' results are shown, as a tree of workflows with their nodes
 * beneath. setSolution() fills the tree and ticks the nodes named in the visible ids. The tree
 * widget then holds the state while the dialog runs, and onOk() reads the ticked nodes back into
 * m_selectedIds. A dialog that is cancelled therefore still holds the ids it was given.
 */
#include "resultdisplaydlg.h"

#include "resultdisplaytree.h"
#include "resultdisplaywidget.h"
#include "visionlogging.h"
#include "vxdeviceconnector.h"
#include "vxtr.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

using VXText::tr_;

ResultDisplayDlg::ResultDisplayDlg(QWidget *parent)
    : WDialogEx(parent)
{
    buildUi();
}

ResultDisplayDlg::~ResultDisplayDlg()
{
    qCDebug(lcVision) << "ResultDisplayDlg::~ResultDisplayDlg()...";
}

void ResultDisplayDlg::buildUi()
{
    initLayout();
    setFixedSize(450, 600);
    setTitle(tr_("#IDS_ResultDisplay"));
    QWidget *content = contentWidget();
    content->setStyleSheet(QStringLiteral("QLineEdit,QComboBox,QCheckBox,QLabel{height:28px; font-size:14px;}"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(9, 9, 9, 6);
    layout->setSpacing(9);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(new QLabel(tr_("#IDS_SelectResultToShow"), content));
    m_tree = new ResultDisplayTree(content);
    m_tree->setObjectName(QStringLiteral("treeResult"));
    m_tree->setIndentation(0);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(2);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_tree->setColumnWidth(1, 30);
    layout->addWidget(m_tree, 1);
    setFooterButtons(true, true);
}

void ResultDisplayDlg::setSolution(QPointer<VXDeviceConnector> connector, const QVector<WorkflowData> &workflows,
                                   const QStringList &visibleIds)
{
    // Without a connector the tree stays empty and m_selectedIds keeps its former value.
    if (!connector)
        return;
    m_connector = connector;
    m_selectedIds = visibleIds;
    for (const WorkflowData &w : workflows) {
        ResultDisplayData data;
        data.kind = QStringLiteral("WORKFLOW");
        data.id = w.uuid;
        data.text = w.displayName;
        data.container = true;
        QTreeWidgetItem *group = m_tree->addGroupItem(data, nullptr);
        if (!group)
            continue;
        for (const WorkflowNodesData &nodes : w.nodes)
            for (const VXNodeData &node : nodes.nodes)
                addNode(node, group);
        // A workflow without nodes would offer nothing to tick. Deleting a QTreeWidgetItem also
        // takes it out of its tree.
        if (group->childCount() == 0)
            delete group;
    }
    m_tree->expandAll();
    // expandAll() reports no expansion per row: the arrows are turned here.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (auto *row = qobject_cast<ResultDisplayWidget *>(m_tree->itemWidget(m_tree->topLevelItem(i), 0)))
            row->setRotation(90);
}

// The row text joins name and number: a node named "Blob" with number 3 reads "Blob 3". The uuid,
// not this text, decides whether the row starts ticked.
void ResultDisplayDlg::addNode(const VXNodeData &node, QTreeWidgetItem *group)
{
    ResultDisplayData data;
    data.kind = QStringLiteral("NODE");
    data.id = node.uuid;
    data.text = QStringLiteral("%1 %2").arg(node.displayName).arg(node.displayNo);
    QTreeWidgetItem *row = m_tree->addNodeItem(data, group);
    if (row && m_selectedIds.contains(node.uuid))
        row->setCheckState(1, Qt::Checked);
}

// Replaces the ids passed to setSolution() rather than adding to them, so an id that matched no
// row is gone after OK. Workflow rows are not in the result, as checkedNodes() takes rows of kind
// NODE.
bool ResultDisplayDlg::onOk()
{
    // The map's keys come sorted: the selection is ordered by uuid.
    m_selectedIds = m_tree->checkedNodes().keys();
    return true;
}
