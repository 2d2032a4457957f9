#pragma once

// Edits a condition node's compare and logic operations: two lists side by side, each with
// an add button (at most ten entries each) and a delete button per entry. No footer: closing
// it applies what it shows. An operation that a logic operation, a branch or a loop still
// names cannot be deleted; the editor says who uses it.

#include "studio_workflow_global.h"
#include "wdialogex.h"
#include "wfnodesettings.h"

#include <QMap>
#include <QVariantList>

class CompareOpItem;
class LogicOpItem;
class PushButtonEx;
class QListWidget;
class QListWidgetItem;

class STUDIO_WORKFLOW_TEST_EXPORT ConditionEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    static constexpr int MaxOperations = 10;

    ConditionEditDlg();
    ~ConditionEditDlg() override;

    bool setData(const QVariantList &candidates, const QList<CompareOpData> &compare,
                 const QList<LogicOpData> &logic);
    // Users outside the node: operation id -> the names of the branches and loops naming it.
    void setExternalUsers(const QMap<QString, QStringList> &users) { m_externalUsers = users; }
    bool operations(QList<CompareOpData> &compare, QList<LogicOpData> &logic) const;

    CompareOpItem *addCompareOpItem(const CompareOpData &data);
    LogicOpItem *addLogicOpItem(const LogicOpData &data);

    PushButtonEx *addCompareButton() const { return m_addCompare; }
    PushButtonEx *addLogicButton() const { return m_addLogic; }
    QListWidget *compareList() const { return m_compareList; }
    QListWidget *logicList() const { return m_logicList; }

public slots:
    void onAddCompareOp();
    void onAddLogicOp();

protected:
    void closeEvent(QCloseEvent *e) override;

private slots:
    void onCompareOpDeleted(const QListWidgetItem *item);
    void onLogicOpDeleted(const QListWidgetItem *item);

private:
    void initUi();
    // Who still names the operation id, other than the entries about to go with it.
    QStringList usersOf(const QString &id, const QStringList &goingIds) const;
    bool refuseInUse(const QStringList &users);

    PushButtonEx *m_addCompare = nullptr;
    QListWidget *m_compareList = nullptr;
    PushButtonEx *m_addLogic = nullptr;
    QListWidget *m_logicList = nullptr;
    QVariantList m_candidates;
    QMap<QString, QStringList> m_externalUsers;
};
