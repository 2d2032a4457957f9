/*
 * Lets the user tick ungrouped devices in a tree and adds them to the target group. initDeviceTree
 * fills the tree from m_devices, treeItemChanged applies the check rules after each change, and
 * the confirm button turns the ticked rows back into indexes of m_devices for
 * NetGroupOperations::addSlaves. The dialog hears of it through comfirm, which is emitted only
 * when nothing was refused. Set the devices and the target group first, then call initDeviceTree.
 */
#include "groupadddevicedlg.h"

#include "netgroupoperations.h"
#include "netgroupslogging.h"
#include "netgroupsui.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using VXText::tr_;

GroupAddDeviceWidget::GroupAddDeviceWidget(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *box = new QGroupBox;
    box->setObjectName(QStringLiteral("groupBox"));
    m_ungroupDevTreeView = new QTreeView;
    m_ungroupDevTreeView->setObjectName(QStringLiteral("ungroupDevTreeView"));
    m_ungroupDevTreeView->header()->hide();
    m_ungroupDevTreeView->setIconSize(QSize(32, 32));
    m_ungroupDevTreeView->setStyleSheet(QStringLiteral("#ungroupDevTreeView{border-style:none;}"));
    // The model is a member of this widget, and setModel does not pass ownership to the view.
    m_ungroupDevTreeView->setModel(&m_treeModel);
    m_pushButton = new QPushButton(tr_("#IDS_Confirm"));
    m_pushButton->setObjectName(QStringLiteral("pushButton"));
    m_pushButton->setStyleSheet(VXStyle::qssPrimaryButton);
    m_pushButton->setMinimumSize(75, 32);
    auto *boxLay = new QVBoxLayout(box);
    boxLay->addWidget(m_ungroupDevTreeView, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_pushButton);
    boxLay->addLayout(row);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The group box was created without a parent; adding it to this layout makes it a child of the
    // widget, along with the tree and button inside it.
    outer->addWidget(box);
    connect(
        m_pushButton, &QPushButton::clicked, this, &GroupAddDeviceWidget::on_buttonBox_accepted);
}

void GroupAddDeviceWidget::initDeviceTree()
{
    // Filling the tree changes items, which would run the check rules on a half-built tree. On the
    // first call nothing is connected yet, and the disconnect does no harm.
    disconnect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &GroupAddDeviceWidget::treeItemChanged);
    m_ungroupDevTreeView->setModel(nullptr);
    // Deletes the items of an earlier fill, so pointers to them must not be kept across a call.
    m_treeModel.clear();
    m_ungroupDevTreeView->setModel(&m_treeModel);
    QStandardItem *top = NetGroupsUi::ungroupedTreeItem();
    top->setAutoTristate(true);
    top->setCheckState(Qt::PartiallyChecked);
    m_treeModel.invisibleRootItem()->appendRow(top);
    // Only devices whose getGrEn is "0" get a row, so a row number is not an index into m_devices.
    for (const NetGroupAttr &r : qAsConst(m_devices))
        if (r.getGrEn() == QLatin1String("0"))
            top->appendRow(NetGroupsUi::deviceTreeItem(r));
    // Connected once per fill; without the disconnect above, a second fill would make the slot run
    // twice for each change.
    connect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &GroupAddDeviceWidget::treeItemChanged);
    m_ungroupDevTreeView->expandAll();
    m_ungroupDevTreeView->show();
}

void GroupAddDeviceWidget::treeItemChanged(QStandardItem *item)
{
    if (!item)
        return;
    // The check rules may change other items, and each change would emit itemChanged and enter
    // this slot again, so the signal stays disconnected while they run.
    disconnect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &GroupAddDeviceWidget::treeItemChanged);
    qCDebug(lcNetGroups) << "item=" << item->whatsThis();
    NetGroupsUi::applyCheckRules(item, true);
    qCDebug(lcNetGroups) << "treeItemChanged";
    connect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &GroupAddDeviceWidget::treeItemChanged);
}

void GroupAddDeviceWidget::on_buttonBox_accepted()
{
    QVector<int> selected;
    // Null while the tree has not been filled; the loop condition tests it, and the selection then
    // stays empty.
    QStandardItem *top = m_treeModel.item(0);
    for (int i = 0; top && i < top->rowCount(); ++i) {
        QStandardItem *child = top->child(i);
        if (child->checkState() != Qt::Checked)
            continue;
        // Finds the device by its getSN text, which is compared with the row's whatsThis. With
        // getGrEn values "1", "0", "0", the second row stands for index 2, not 1.
        for (int j = 0; j < m_devices.size(); ++j)
            if (m_devices.at(j).getGrEn() == QLatin1String("0")
                && m_devices.at(j).getSN() == child->whatsThis())
                selected.append(j);
    }
    const char *refusal
        = NetGroupOperations::addSlaves(m_devices, selected, m_targetGroupName, m_targetGroupKey);
    // A null result means success. Otherwise the text is shown and comfirm is not emitted, so the
    // user can change the selection and try again.
    if (refusal) {
        NetGroupsUi::notice(refusal);
        return;
    }
    emit comfirm();
}

GroupAddDeviceDlg::GroupAddDeviceDlg(QWidget *parent)
    : WDialogEx(parent)
    , m_widget(new GroupAddDeviceWidget)
{
    NetGroupsUi::setupDialog(this, m_widget, "#IDS_AddDevice", QSize(800, 600));
    connect(m_widget, &GroupAddDeviceWidget::comfirm, this, &GroupAddDeviceDlg::comfirmSlot);
}
