#pragma once

// One workflow row of the solution editor: trigger badge, icon, name and the rename,
// settings, edit and delete buttons. Its object name is the workflow's uuid.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"

#include <QDomDocument>
#include <QWidget>

class QLabel;
class QPushButton;
class WorkflowListWidget;

class STUDIO_VISION_TEST_EXPORT WorkflowListItem : public QWidget
{
    Q_OBJECT
public:
    explicit WorkflowListItem(WorkflowListWidget *list, QWidget *parent = nullptr);
    ~WorkflowListItem() override;

    void setupUi();
    void setLayoutMode();
    void setWorkflow(const WorkflowData &workflow);
    const WorkflowData &workflow() const { return m_workflow; }
    void refresh();

    QPushButton *button(const QString &name) const;
    // The workflow's own element in the given document, parsed and copied in once per text
    // and document: saving again into the same document reuses it. Null without text.
    QDomElement workflowElement(QDomDocument &doc) const;

signals:
    void edit(QString id);
    void remove(QString id);
    void editChanged(bool changed);

public slots:
    void onRename();
    void onSettings();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    WorkflowData m_workflow;
    WorkflowListWidget *m_list = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_name = nullptr;
    mutable QDomElement m_element;
    mutable QString m_elementXml;
};
