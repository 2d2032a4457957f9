#pragma once

// One logic operation in the condition editor's list: its name, its operands' names joined
// by the operator, and a delete button.

#include "studio_workflow_global.h"
#include "wfnodesettings.h"

#include <QWidget>

class QLabel;
class QListWidgetItem;
class QToolButton;

class STUDIO_WORKFLOW_TEST_EXPORT LogicOpItem : public QWidget
{
    Q_OBJECT
public:
    explicit LogicOpItem(QWidget *parent = nullptr);
    ~LogicOpItem() override;

    void setData(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic, const LogicOpData &data);
    LogicOpData data() const { return m_data; }
    void setListItem(QListWidgetItem *item) { m_item = item; }
    QListWidgetItem *listItem() const { return m_item; }

    QLabel *nameLabel() const { return m_name; }
    QLabel *operandLabel() const { return m_operands; }
    QToolButton *deleteButton() const { return m_delete; }

signals:
    void deleteItem(const QListWidgetItem *item);

private:
    QLabel *m_name = nullptr;
    QLabel *m_operands = nullptr;
    QToolButton *m_delete = nullptr;
    QListWidgetItem *m_item = nullptr;
    LogicOpData m_data;
};
