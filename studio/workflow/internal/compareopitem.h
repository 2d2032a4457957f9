#pragma once

// One compare operation in the condition editor's list: its name, the expression with the
// operands' display texts, and a delete button.

#include "studio_workflow_global.h"
#include "wfnodesettings.h"

#include <QVariantList>
#include <QWidget>

class QLabel;
class QListWidgetItem;
class QToolButton;

class STUDIO_WORKFLOW_TEST_EXPORT CompareOpItem : public QWidget
{
    Q_OBJECT
public:
    explicit CompareOpItem(QWidget *parent = nullptr);
    ~CompareOpItem() override;

    void setData(const QVariantList &candidates, const CompareOpData &data);
    CompareOpData data() const { return m_data; }
    void setListItem(QListWidgetItem *item) { m_item = item; }
    QListWidgetItem *listItem() const { return m_item; }

    QLabel *nameLabel() const { return m_name; }
    QLabel *expressionLabel() const { return m_expression; }
    QToolButton *deleteButton() const { return m_delete; }

signals:
    void deleteItem(const QListWidgetItem *item);

private:
    QLabel *m_name = nullptr;
    QLabel *m_expression = nullptr;
    QToolButton *m_delete = nullptr;
    QListWidgetItem *m_item = nullptr;
    CompareOpData m_data;
};
