/*
 * Lets the user create a device group: name it, tick ungrouped devices in a tree, pick a master
 * among them and confirm. m_devices is the working set, from which initDeviceTree builds the tree.
 * Each tick runs treeItemChanged, which applies the tick rules and then updateMasterList, so
 * m_masterCandidates and the combo box list the ticked devices in the same order, and
 * m_masterIndex points into both. btnOKSlot checks the input, writes the group into m_devices and
 * emits comfirm, which the dialog connects to comfirmSlot.
 */
#include "newnetworkgroupdlg.h"

#include "comboboxex.h"
#include "groupeditattrdlg.h"
#include "lineeditex.h"
#include "netgroupslogging.h"
#include "netgroupsui.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using VXText::tr_;

NewNetworkGroupWidget::NewNetworkGroupWidget(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    m_groupNameLabel = new QLabel(tr_("#IDS_GroupName_Ex"));
    m_groupNameLabel->setObjectName(QStringLiteral("groupNameLabel"));
    m_groupNameLineEdit = new LineEditEx;
    m_groupNameLineEdit->setObjectName(QStringLiteral("groupNameLineEdit"));
    m_groupNameLineEdit->setFixedSize(300, 30);
    NetGroupsUi::setupGroupNameEdit(m_groupNameLineEdit);
    m_groupDevTreeView = new QTreeView;
    m_groupDevTreeView->setObjectName(QStringLiteral("groupDevTreeView"));
    m_groupDevTreeView->header()->hide();
    m_groupDevTreeView->setIconSize(QSize(32, 32));
    m_groupDevTreeView->setStyleSheet(
        QStringLiteral("#groupDevTreeView {   border: none;   font-size: "
                       "14px;}#groupDevTreeView::item:hover {   color: #000000;   "
                       "background-color: #f0f0f0;}#groupDevTreeView::item:selected {   color: "
                       "#FFFFFF;   background-color: #0c3484;}"));
    m_groupDevTreeView->setModel(&m_treeModel);
    m_masterDeviceLabel = new QLabel(tr_("#IDS_SetMasterDevice"));
    m_masterDeviceLabel->setObjectName(QStringLiteral("masterDeviceLabel"));
    m_masterDeviceComboBox = new ComboBoxEx;
    m_masterDeviceComboBox->setObjectName(QStringLiteral("masterDeviceComboBox"));
    m_masterDeviceComboBox->setFixedHeight(30);
    // The fixed-size box keeps its 180 pixels while the button inside is hidden, so the combo box
    // does not change width when the button appears.
    auto *attrBox = new QWidget;
    attrBox->setObjectName(QStringLiteral("widget"));
    attrBox->setFixedSize(180, 32);
    m_attrBtn
        = new QPushButton(tr_("#IDS_EditProperty"), attrBox);
    m_attrBtn->setObjectName(QStringLiteral("AttrBtn"));
    m_attrBtn->setStyleSheet(VXStyle::qssButton);
    m_attrBtn->setGeometry(10, 0, 170, 32);
    m_attrBtn->hide();
    m_okBtn = new QPushButton(tr_("#IDS_Confirm"));
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    m_okBtn->setStyleSheet(VXStyle::qssPrimaryButton);
    m_okBtn->setMinimumSize(75, 32);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 12, 20, 12);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_groupNameLabel);
    nameRow->addWidget(m_groupNameLineEdit);
    nameRow->addStretch(1);
    outer->addLayout(nameRow);
    outer->addWidget(m_groupDevTreeView, 1);
    auto *masterRow = new QHBoxLayout;
    masterRow->addWidget(m_masterDeviceLabel, 1);
    masterRow->addWidget(m_masterDeviceComboBox, 6);
    masterRow->addWidget(attrBox);
    outer->addLayout(masterRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okBtn);
    outer->addLayout(buttons);

    // Made without a parent, so the destructor has to delete it.
    m_attrDlg = new GroupEditAttrDlg;
    connect(m_okBtn, &QPushButton::clicked, this, &NewNetworkGroupWidget::btnOKSlot);
    connect(m_attrBtn, &QPushButton::clicked, this, &NewNetworkGroupWidget::btnAttrEdit);
    connect(m_masterDeviceComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &NewNetworkGroupWidget::masterDeviceComboBoxChanged);
}

NewNetworkGroupWidget::~NewNetworkGroupWidget()
{
    delete m_attrDlg;
}

bool NewNetworkGroupWidget::compareIpAddress(const NetGroupAttr &a, const NetGroupAttr &b)
{
    const QStringList pa = a.getIpAddress().split(QLatin1Char('.'));
    const QStringList pb = b.getIpAddress().split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        bool okA = false;
        bool okB = false;
        const int na = pa.value(i).toInt(&okA);
        const int nb = pb.value(i).toInt(&okB);
        if (!okA || !okB)
            return false;
        if (na != nb)
            return na < nb;
    }
    return false;
}

void NewNetworkGroupWidget::initDeviceTree()
{
    // Disconnecting first and connecting at the end leaves one connection however often the tree
    // is rebuilt; a second one would run treeItemChanged twice for a tick.
    disconnect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &NewNetworkGroupWidget::treeItemChanged);
    m_groupDevTreeView->setModel(nullptr);
    m_treeModel.clear();
    m_groupDevTreeView->setModel(&m_treeModel);
    QStandardItem *top = NetGroupsUi::ungroupedTreeItem();
    m_treeModel.invisibleRootItem()->appendRow(top);
    QVector<NetGroupAttr> ungrouped;
    // GrEn is "0" for a device in no group. btnOKSlot sets it to "1", so a device grouped there is
    // left out the next time the tree is built.
    for (const NetGroupAttr &r : qAsConst(m_devices))
        if (r.getGrEn() == QLatin1String("0"))
            ungrouped.append(r);
    // compareIpAddress is no strict order for unreadable addresses; a stable sort keeps them
    // where they were.
    std::stable_sort(ungrouped.begin(), ungrouped.end(), &NewNetworkGroupWidget::compareIpAddress);
    for (const NetGroupAttr &r : qAsConst(ungrouped))
        top->appendRow(NetGroupsUi::deviceTreeItem(r));
    connect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &NewNetworkGroupWidget::treeItemChanged);
    m_groupDevTreeView->expandAll();
    m_groupDevTreeView->show();
}

void NewNetworkGroupWidget::treeItemChanged(QStandardItem *item)
{
    if (!item)
        return;
    // The tick rules set check states themselves, and each change would emit itemChanged and come
    // back here, so the slot is off until they finish. The master list is then rebuilt once for
    // the whole change.
    disconnect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &NewNetworkGroupWidget::treeItemChanged);
    qCDebug(lcNetGroups) << "item=" << item->whatsThis();
    NetGroupsUi::applyCheckRules(item, false);
    qCDebug(lcNetGroups) << "treeItemChanged";
    connect(&m_treeModel, &QStandardItemModel::itemChanged, this,
        &NewNetworkGroupWidget::treeItemChanged);
    updateMasterList();
}

// Rebuilds the combo box and m_masterCandidates together, adding to both at once, so that a combo
// index is also a candidate index. The candidates are fresh copies from m_devices, and the first
// ticked device becomes the selected master.
void NewNetworkGroupWidget::updateMasterList()
{
    // clear() and addItem() can change the current index; with the slot still connected, it would
    // run while the two lists are half filled.
    disconnect(m_masterDeviceComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &NewNetworkGroupWidget::masterDeviceComboBoxChanged);
    m_masterDeviceComboBox->clear();
    m_masterCandidates.clear();
    QString firstText;
    QStandardItem *top = m_treeModel.item(0);
    for (int i = 0; top && i < top->rowCount(); ++i) {
        QStandardItem *child = top->child(i);
        if (child->checkState() != Qt::Checked)
            continue;
        for (const NetGroupAttr &r : qAsConst(m_devices)) {
            if (r.getGrEn() != QLatin1String("0") || r.getSN() != child->whatsThis())
                continue;
            m_masterDeviceComboBox->addItem(child->text());
            m_masterCandidates.append(r);
            if (firstText.isEmpty())
                firstText = child->text();
        }
    }
    if (!m_masterCandidates.isEmpty()) {
        m_attrBtn->show();
        m_masterDeviceComboBox->setCurrentIndex(
            qMax(0, m_masterDeviceComboBox->findText(firstText)));
        m_masterIndex = m_masterDeviceComboBox->currentIndex();
        loadMaster(m_masterIndex);
    } else {
        // With nothing ticked, -1 makes btnOKSlot ask for a master.
        m_masterIndex = -1;
        m_attrBtn->hide();
    }
    connect(m_masterDeviceComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &NewNetworkGroupWidget::masterDeviceComboBoxChanged);
}

// An index out of range, such as the -1 of an empty combo box, leaves the attribute dialog as it
// was.
void NewNetworkGroupWidget::loadMaster(int index)
{
    if (index >= 0 && index < m_masterCandidates.size())
        m_attrDlg->widget()->setGroupAttr(m_masterCandidates.at(index));
}

void NewNetworkGroupWidget::masterDeviceComboBoxChanged(int index)
{
    loadMaster(index);
    m_masterIndex = index;
}

void NewNetworkGroupWidget::btnAttrEdit()
{
    m_masterIndex = m_masterDeviceComboBox->currentIndex();
    if (m_masterIndex < 0 || m_masterIndex >= m_masterCandidates.size())
        return;
    // The dialog starts from the attributes stored in the candidate; only a result of 1 copies the
    // edited ones back to it.
    loadMaster(m_masterIndex);
    if (m_attrDlg->exec() == 1)
        m_masterCandidates[m_masterIndex] = m_attrDlg->widget()->groupAttr();
}

// The checks come before the first write to a record, so a refused name, a missing master or an
// oversized group leaves m_devices untouched.
void NewNetworkGroupWidget::btnOKSlot()
{
    m_newGroupName = m_groupNameLineEdit->text();
    if (!NetGroupsUi::acceptGroupName(m_newGroupName, "#IDS_InputGroupName_Tips"))
        return;
    if (m_masterIndex < 0 || m_masterCandidates.isEmpty()
        || m_masterIndex >= m_masterCandidates.size()) {
        NetGroupsUi::notice("#IDS_SelectMasterDevice_Tips");
        return;
    }
    const NetGroupAttr master = m_masterCandidates.at(m_masterIndex);
    // A limit of 0, which toInt also gives for unreadable text, means no limit. The count includes
    // the master: with a limit of 4, four ticked devices pass and five are refused.
    const int limit = master.getGrMax().toInt();
    if (limit != 0 && m_masterCandidates.size() > limit) {
        NetGroupsUi::notice("#IDS_Morethan_MaxNetDevices");
        return;
    }
    const NetGroupAttr attrs = m_attrDlg->widget()->groupAttr();
    // The master gets ID 1 and the slaves count up from 2 in candidate order. With A, B and C
    // ticked and B as master, the IDs are A 2, B 1 and C 3.
    int nextSlave = 2;
    int masterAt = -1;
    QVector<int> slaveAt;
    for (const NetGroupAttr &c : qAsConst(m_masterCandidates)) {
        for (int i = 0; i < m_devices.size(); ++i) {
            NetGroupAttr &r = m_devices[i];
            if (r.getGrEn() != QLatin1String("0") || r.getSN() != c.getSN())
                continue;
            r.setGrEn(QStringLiteral("1"));
            r.setGrName(m_newGroupName);
            r.setGrMstIp(master.getIpAddress());
            r.setGrMstMac(master.getMacAddress());
            r.setGrMstSn(master.getSerialNumber());
            r.setOnline(true);
            r.setChanged(true);
            if (c.getSN() == master.getSN()) {
                r.setGrID(QStringLiteral("1"));
                r.setGrRole(QStringLiteral("1"));
                r.setGrMode(attrs.getGrMode());
                r.setGrSyncMode(attrs.getGrSyncMode());
                r.setGrSyncMax(attrs.getGrSyncMax());
                r.setGrSyncMin(attrs.getGrSyncMin());
                masterAt = i;
            } else {
                r.setGrRole(QStringLiteral("2"));
                r.setGrID(QString::number(nextSlave++));
                slaveAt.append(i);
            }
            break;
        }
    }
    // The slave list waits until the member records have their new fields, because slaveEntry() is
    // called on those records and the master may come before its slaves. The saved positions still
    // hold, as nothing has been removed from m_devices yet.
    if (masterAt >= 0) {
        NetGroupAttr &m = m_devices[masterAt];
        m.setSlaveList(QString());
        for (int i : qAsConst(slaveAt))
            m.addSlave(m_devices.at(i).slaveEntry());
    }
    // Offline copies of the new members go, and so do their entries in other masters' lists.
    const NetGroupAttr newMaster = masterAt >= 0 ? m_devices.at(masterAt) : NetGroupAttr();
    // The new master was copied out first because erasing shifts positions and masterAt may then
    // point elsewhere. The new members were set online above, so the offline test spares them.
    for (const NetGroupAttr &c : qAsConst(m_masterCandidates)) {
        const int before = m_devices.size();
        m_devices.erase(
            std::remove_if(m_devices.begin(), m_devices.end(),
                [&c](const NetGroupAttr &r) { return !r.isOnline() && r.isSameDevice(c); }),
            m_devices.end());
        // Unless an offline copy was dropped, the other masters' lists stay untouched for this
        // device.
        if (m_devices.size() == before)
            continue;
        for (NetGroupAttr &other : m_devices) {
            if (other.getGrEn() != QLatin1String("1") || other.getGrRole() != QLatin1String("1")
                || other.isSameDevice(newMaster))
                continue;
            // The list is edited as a local copy and written back. Both MAC and serial number must
            // match, and at most one entry goes per list.
            QVector<NetGroupSlave> slaves = other.getSlaves();
            for (int i = 0; i < slaves.size(); ++i) {
                if (slaves.at(i).getMac() == c.getMacAddress()
                    && slaves.at(i).getSn() == c.getSerialNumber()) {
                    slaves.removeAt(i);
                    break;
                }
            }
            other.setSlaves(slaves);
            other.setChanged(true);
        }
    }
    // Emitted last, so a receiver finds m_devices and m_newGroupName complete.
    emit comfirm();
}

NewNetworkGroupDlg::NewNetworkGroupDlg(QWidget *parent)
    : WDialogEx(parent)
    , m_widget(new NewNetworkGroupWidget)
{
    NetGroupsUi::setupDialog(this, m_widget, "#IDS_NewGroup", QSize(900, 600));
    connect(m_widget, &NewNetworkGroupWidget::comfirm, this, &NewNetworkGroupDlg::comfirmSlot);
}
