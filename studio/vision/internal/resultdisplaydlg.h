#pragma once

// Chooses whose results are drawn over the run view's image: the solution's workflows with
// their nodes, the nodes drawn now ticked; on OK the ticked nodes' uuids, sorted.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"
#include "wdialogex.h"

#include <QPointer>
#include <QStringList>

class ResultDisplayTree;
class QTreeWidgetItem;
class VXDeviceConnector;

class STUDIO_VISION_TEST_EXPORT ResultDisplayDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ResultDisplayDlg(QWidget *parent = nullptr);
    ~ResultDisplayDlg() override;

    void setSolution(QPointer<VXDeviceConnector> connector, const QVector<WorkflowData> &workflows,
                     const QStringList &visibleIds);
    QStringList selectedIds() const { return m_selectedIds; }
    ResultDisplayTree *tree() const { return m_tree; }
    bool onOk() override;

private:
    void buildUi();
    void addNode(const VXNodeData &node, QTreeWidgetItem *group);

    QStringList m_selectedIds;
    ResultDisplayTree *m_tree = nullptr;
    QPointer<VXDeviceConnector> m_connector;
};
