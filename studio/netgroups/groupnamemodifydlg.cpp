/*
 * Shows a name in an edit field and hands back the edited text once it passes the name check. The
 * caller fills the field with setGroupName(); OK copies the field into m_newName and, if
 * acceptGroupName() agrees, emits comfirm, which the dialog turns into accept(). The caller then
 * reads the name through groupName().
 */
#include "groupnamemodifydlg.h"

#include "lineeditex.h"
#include "netgroupsui.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

GroupNameModifyWidget::GroupNameModifyWidget(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    m_groupNameLabel = new QLabel(tr_("#IDS_GroupName"));
    m_groupNameLabel->setObjectName(QStringLiteral("groupNameLabel"));
    m_groupNameLineEdit = new LineEditEx;
    m_groupNameLineEdit->setObjectName(QStringLiteral("groupNameLineEdit"));
    m_groupNameLineEdit->setFixedHeight(30);
    NetGroupsUi::setupGroupNameEdit(m_groupNameLineEdit);
    m_btnOK = new QPushButton(tr_("#IDS_Confirm"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setStyleSheet(VXStyle::qssPrimaryButton);
    m_btnOK->setMinimumSize(75, 32);

    // The label, field and button are made without a parent; the layout installed on this widget
    // adopts them, so they are deleted with it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    auto *row = new QHBoxLayout;
    row->addWidget(m_groupNameLabel);
    row->addWidget(m_groupNameLineEdit, 1);
    outer->addLayout(row);
    outer->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    outer->addLayout(buttons);
    connect(m_btnOK, &QPushButton::clicked, this, &GroupNameModifyWidget::on_btnOK_clicked);
}

void GroupNameModifyWidget::setGroupName(const QString &name)
{
    m_newName = name;
    // setText cuts it to the field's 30 characters.
    m_groupNameLineEdit->setText(name);
}

void GroupNameModifyWidget::on_btnOK_clicked()
{
    // Stored before the check, so a refused text also replaces the old name; that the dialog was
    // accepted is what tells the caller the name passed.
    m_newName = m_groupNameLineEdit->text();
    if (NetGroupsUi::acceptGroupName(m_newName, "#IDS_NetGroup_Name_Tips"))
        emit comfirm();
}

GroupNameModifyDlg::GroupNameModifyDlg(QWidget *parent)
    : WDialogEx(parent)
    , m_widget(new GroupNameModifyWidget)
{
    NetGroupsUi::setupDialog(this, m_widget, "#IDS_ModifyGroupName", QSize(300, 200));
    connect(m_widget, &GroupNameModifyWidget::comfirm, this, &GroupNameModifyDlg::comfirmSlot);
}
