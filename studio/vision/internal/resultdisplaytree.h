#pragma once

// The tree of the result display selection: workflow rows holding node rows, each with a
// check box in column 1; ticking a row ticks its children and sets its ancestors to
// checked, partly checked or unchecked.

#include "resultdisplaydata.h"
#include "studio_vision_global.h"

#include <QList>
#include <QMap>
#include <QTreeWidget>

class STUDIO_VISION_TEST_EXPORT ResultDisplayTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ResultDisplayTree(QWidget *parent = nullptr);

    QTreeWidgetItem *addGroupItem(const ResultDisplayData &data, QTreeWidgetItem *parent);
    QTreeWidgetItem *addNodeItem(const ResultDisplayData &data, QTreeWidgetItem *parent);
    ResultDisplayData itemData(QTreeWidgetItem *item) const;
    QList<QTreeWidgetItem *> checkedItems(const QString &kind) const;
    QMap<QString, QString> checkedNodes() const;

public slots:
    void onItemExpanded(QTreeWidgetItem *item);
    void onItemCollapsed(QTreeWidgetItem *item);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onItemChanged(QTreeWidgetItem *item, int column);

private:
    QTreeWidgetItem *addRow(const ResultDisplayData &data, QTreeWidgetItem *parent, bool group);
    void updateParentStates(QTreeWidgetItem *item);
    void markAncestorsPartial(QTreeWidgetItem *item);
    void animateArrow(QTreeWidgetItem *item, int to);
};
