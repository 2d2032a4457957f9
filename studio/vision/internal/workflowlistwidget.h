#pragma once

// The workflows of a solution as rows, in the order their elements are written. Change
// detection compares the rows with the records last loaded or saved: names, trigger ids
// and the full-result flag, not the order nor a workflow's inner content (the workflow
// editor saves that itself).

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"

#include <QList>
#include <QMap>
#include <QVector>
#include <QWidget>

class PanelWidget;
class QDomDocument;
class QDomElement;
class WorkflowListItem;

class STUDIO_VISION_TEST_EXPORT WorkflowListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WorkflowListWidget(QWidget *parent = nullptr);
    ~WorkflowListWidget() override;

    bool fromXml(const QString &xml);
    bool toXml(QString &xml) const;
    // The "Workflows" element, made in doc.
    QDomElement toElement(QDomDocument &doc) const;
    bool isChanged() const;
    void clearChanged();

    bool addWorkflow(const QString &name, const QString &triggerId);
    WorkflowListItem *insertItem(const WorkflowData &workflow);
    bool removeWorkflow(const QString &uuid);
    bool updateWorkflow(const WorkflowData &workflow);
    void clear(bool announce);
    void relayout();

    WorkflowData workflow(const QString &uuid) const;
    WorkflowListItem *findItem(const QString &uuid) const;
    QMap<QString, QString> triggerMap() const;
    QVector<WorkflowData> workflows(const QString &uuid = QString()) const;
    QList<WorkflowListItem *> items() const { return m_items; }
    int count() const { return m_items.size(); }

signals:
    void editWorkflow(QString id);
    void removeWorkflowRequested(QString id);
    void listChanged();
    void editChanged(bool changed);

private:
    QList<WorkflowListItem *> m_items;
    QVector<WorkflowData> m_saved;
    PanelWidget *m_panel = nullptr;
};
