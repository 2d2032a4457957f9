/*
 * Shows the readers' groups as a tree, lets the user edit them and sends the result to the
 * devices. m_deviceList is the source for it all: an edit changes that list, mostly through
 * NetGroupOperations or a dialog's copy, and refreshGroupTree then rebuilds the rows and group
 * keys from it. Row buttons are connected when a row is first selected, and their slots find the
 * row through the sender. Saving sends the group texts, then a timer resends and counts the
 * answers that deviceNetworkGroup records, until all have come in or the polls run out.
 */
#include "groupeditwidget.h"

#include "groupadddevicedlg.h"
#include "groupeditattrdlg.h"
#include "groupnamemodifydlg.h"
#include "grouprowwidgets.h"
#include "netgroupoperations.h"
#include "netgroupslogging.h"
#include "netgroupsui.h"
#include "newnetworkgroupdlg.h"
#include "vxdeviceconfigs.h"
#include "vxdevicekit.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using VXText::tr_;

namespace {

// These tags tell the two kinds of row apart: the first pair marks the model items, the second
// names the row widgets. The static_casts further down rely on the widget names, so a row widget
// must carry the right one.
const QString kGroupItem = QStringLiteral("groupItem");
const QString kDeviceItem = QStringLiteral("deviceItem");
const QString kGroupWidget = QStringLiteral("groupItemWidget");
const QString kDeviceWidget = QStringLiteral("deviceItemWidget");
// The record fields are compared as text. "1" serves both as the enabled flag and as the master
// role, "2" as the slave role and as the default id in refreshGroupTree.
const QString kOne = QStringLiteral("1");
const QString kTwo = QStringLiteral("2");

} // namespace

CustomTreeView::CustomTreeView(QWidget *parent)
    : QTreeView(parent)
{
}

// selectItem goes out before the base class handles the press. A press on empty space sends an
// invalid index, which groupTreeViewClicked ignores.
void CustomTreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_currentIndex = indexAt(event->pos());
        emit selectItem(m_currentIndex);
    }
    QTreeView::mousePressEvent(event);
}

void CustomTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const QModelIndex at = indexAt(event->pos());
        // While dragging, the signal is sent only when the pointer reaches another row, not on
        // each pixel of movement.
        if (at != m_currentIndex) {
            m_currentIndex = at;
            emit selectItem(at);
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void CustomTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        const QModelIndex at = indexAt(event->pos());
        // The row is reported a second time on release, so a plain click selects it twice. The
        // receiver has to cope with repeats; see firstConnection.
        if (at.isValid())
            emit selectItem(at);
    }
    QTreeView::mouseReleaseEvent(event);
}

groupEditWidget::groupEditWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupEditWidget"));
    setWindowTitle(QStringLiteral("Form"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setContentsMargins(0, 0, 0, 0);
    m_newGroupBtn = new QPushButton(QStringLiteral("PushButton"));
    m_newGroupBtn->setObjectName(QStringLiteral("newGroupBtn"));
    m_groupSaveBtn = new QPushButton(QStringLiteral("PushButton"));
    m_groupSaveBtn->setObjectName(QStringLiteral("GroupSaveBtn"));
    buttons->addWidget(m_newGroupBtn);
    buttons->addWidget(m_groupSaveBtn);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *treeBox = new QVBoxLayout;
    treeBox->setObjectName(QStringLiteral("verticalLayout_3"));
    m_groupTreeView = new CustomTreeView;
    m_groupTreeView->setObjectName(QStringLiteral("groupTreeView"));
    m_groupTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    treeBox->addWidget(m_groupTreeView);
    column->addLayout(buttons, 1);
    column->addLayout(treeBox, 9);
    outer->addLayout(column);
    // The model is a member and outlives each rebuild; refreshGroupTree only detaches it for a
    // while. init comes after this because it works on the finished widgets.
    m_groupTreeView->setModel(&m_groupTreeModel);
    init();
}

groupEditWidget::~groupEditWidget()
{
    // The timer is created without a parent, so a save still running when the page goes away has
    // to be ended here. Deleting a null pointer does nothing.
    delete m_saveTimer;
    m_saveTimer = nullptr;
}

void groupEditWidget::init()
{
    m_groupTreeView->setIconSize(QSize(48, 48));
    // The tree's look without a style sheet on it: a sheet there would style every row bar
    // of every rebuild through the style sheet engine, several times slower.
    m_groupTreeView->setFrameShape(QFrame::NoFrame);
    QFont font = m_groupTreeView->font();
    font.setPixelSize(14);
    m_groupTreeView->setFont(font);
    QPalette palette = m_groupTreeView->palette();
    // Only the active and inactive colours are set, so a selected row looks the same when the
    // window loses focus.
    for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(g, QPalette::Highlight, QColor(0x0c, 0x34, 0x84));
        palette.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    m_groupTreeView->setPalette(palette);
    m_groupTreeView->header()->hide();
    // These replace the object names given in the constructor, so lookups and style rules after
    // construction have to use the new ones.
    m_newGroupBtn->setObjectName(QStringLiteral("NewNetworkGroup"));
    m_groupSaveBtn->setObjectName(QStringLiteral("SaveGroupToDevice"));
    m_newGroupBtn->setText(tr_("#IDS_NewGroup"));
    m_groupSaveBtn->setText(tr_("#IDS_SaveToDevice"));
    for (QPushButton *b : { m_newGroupBtn, m_groupSaveBtn }) {
        b->setMinimumWidth(100);
        b->setFixedHeight(35);
        b->setStyleSheet(VXStyle::qssButton);
    }
    connect(
        m_groupTreeView, &CustomTreeView::selectItem, this, &groupEditWidget::groupTreeViewClicked);
    connect(m_newGroupBtn, &QPushButton::clicked, this, &groupEditWidget::showNewGroupDlg);
    connect(m_groupSaveBtn, &QPushButton::clicked, this, &groupEditWidget::saveNewGroup);
    // Connected for the life of the page; answers that arrive outside a save are dropped in the
    // slot.
    connect(VXDeviceKit::Instance(), &VXDeviceKit::deviceNetworkGroup, this,
        &groupEditWidget::deviceNetworkGroup);
}

void groupEditWidget::setSavePolling(int intervalMs, int maxPolls)
{
    // Both values are kept at 1 or more. Together they bound the wait: 500 ms and 10 polls give up
    // after about 5 seconds. The interval is read when a save starts, the poll limit at each
    // timeout.
    m_pollIntervalMs = qMax(1, intervalMs);
    m_maxPolls = qMax(1, maxPolls);
}

// ---- tree ----

GroupNameBtnsWidget *groupEditWidget::addGroupRow(
    const QString &name, const QString &key, QStandardItem **item)
{
    auto *row = new QStandardItem(
        QIcon(QStringLiteral(":/res/icon/icon_group_tree_view_normal.png")), QString());
    row->setWhatsThis(kGroupItem);
    row->setEditable(false);
    // The item must be in the model before setIndexWidget, because row->index() is invalid until
    // then.
    m_groupTreeModel.invisibleRootItem()->appendRow(row);
    auto *w = new GroupNameBtnsWidget;
    w->setObjectName(kGroupWidget);
    w->setGroupName(name);
    w->setGroupKey(key);
    m_groupTreeView->setIndexWidget(row->index(), w);
    // The view owns the row widget once it is set; this list lets refreshGroupTree find and delete
    // it at the next rebuild.
    m_groupNameWidgets.append(w);
    *item = row;
    return w;
}

// Adds one reader under its group. The number is the position shown to the user, and the widget
// keeps the record that the button slots later read back.
GroupDeviceBtnsWidget *groupEditWidget::addDeviceRow(
    QStandardItem *groupItem, int number, const NetGroupAttr &record)
{
    auto *row = new QStandardItem(deviceIcon(record), QString());
    row->setWhatsThis(kDeviceItem);
    row->setEditable(false);
    groupItem->appendRow(row);
    auto *w = new GroupDeviceBtnsWidget;
    w->setObjectName(kDeviceWidget);
    w->setDevice(number, record);
    m_groupTreeView->setIndexWidget(row->index(), w);
    m_groupDeviceWidgets.append(w);
    return w;
}

// Throws away the rows and builds them again from m_deviceList, which it also sorts and gives new
// group keys. Row pointers, list positions and keys from before the call are void afterwards, so
// callers copy the record they need first.
void groupEditWidget::refreshGroupTree()
{
    // The model goes first: the view lets go of its row widgets then, and none it still
    // holds is deleted under it.
    QItemSelectionModel *oldSelection = m_groupTreeView->selectionModel();
    m_groupTreeView->setModel(nullptr);
    QItemSelectionModel *emptySelection = m_groupTreeView->selectionModel();
    for (GroupNameBtnsWidget *w : qAsConst(m_groupNameWidgets)) {
        // The selection must not point at a deleted widget. After a rebuild no row is selected
        // until reselectDevice or a click picks one.
        if (m_selectedRowWidget == w)
            m_selectedRowWidget = nullptr;
        delete w;
    }
    m_groupNameWidgets.clear();
    for (GroupDeviceBtnsWidget *w : qAsConst(m_groupDeviceWidgets)) {
        if (m_selectedRowWidget == w)
            m_selectedRowWidget = nullptr;
        delete w;
    }
    m_groupDeviceWidgets.clear();
    m_groupTreeModel.clear();
    m_groupTreeView->setModel(&m_groupTreeModel);
    // The view makes a selection model per model it is given and keeps the old ones.
    delete oldSelection;
    // The two may be the same object, and deleting it twice would crash.
    if (emptySelection != oldSelection)
        delete emptySelection;

    std::sort(m_deviceList.begin(), m_deviceList.end(), groupOrderLess);
    // Working copy from which each placed reader is removed. The grouped readers left at the end
    // have no matching master and get rows of their own below.
    QVector<NetGroupAttr> remaining = m_deviceList;
    int groupCounter = 0;
    bool hasUngrouped = false;

    for (int i = 0; i < m_deviceList.size(); ++i) {
        NetGroupAttr &candidate = m_deviceList[i];
        if (candidate.getGrEn() != kOne) {
            // Only "0" counts as ungrouped; a record with another value is neither grouped nor
            // offered for adding.
            hasUngrouped |= candidate.getGrEn() == QLatin1String("0");
            continue;
        }
        // Only masters open a group here. Slaves are reached through their master's slave list.
        if (candidate.getGrRole() != kOne)
            continue;
        // The running number keeps groups of the same name apart: two groups called "Hall" may get
        // "Hall0" and "Hall1". It depends on the order of the list, so a key holds only until the
        // next rebuild.
        const QString key = candidate.getGrName() + QString::number(groupCounter++);
        candidate.setGroupKey(key);
        // Copied after the key is set, so that the master's row carries the key as well.
        const NetGroupAttr master = candidate;
        QVector<NetGroupAttr> members { master };
        QStandardItem *groupItem = nullptr;
        GroupNameBtnsWidget *groupRow = addGroupRow(master.getGrName(), key, &groupItem);
        for (int r = 0; r < remaining.size(); ++r) {
            if (remaining.at(r).isSameDevice(master)) {
                remaining.removeAt(r);
                break;
            }
        }
        // A slave joins only if both sides agree: the master lists its serial number and MAC
        // address, and the slave names this master's MAC address and serial number. A reader that
        // fails one of these stays in the working copy and ends up among the rows without a
        // master.
        for (const NetGroupSlave &entry : master.getSlaves()) {
            qCDebug(lcNetGroups) << "slaveItem ip=" << entry.getIp();
            for (int r = 0; r < remaining.size(); ++r) {
                const NetGroupAttr &s = remaining.at(r);
                if (s.getGrRole() != kTwo || s.getGrEn() != kOne
                    || s.getSerialNumber() != entry.getSn() || s.getMacAddress() != entry.getMac()
                    || s.getGrMstMac() != master.getMacAddress()
                    || s.getGrMstSn() != master.getSerialNumber())
                    continue;
                qCDebug(lcNetGroups) << "slaveDevItem ip=" << s.getIpAddress()
                                     << "slaveDevItem master ip=" << s.getGrMstIp();
                // The match was found in the working copy, but the key has to reach the real list.
                // The online state is compared too, so of two records with one serial number the
                // one in the same state is taken.
                for (NetGroupAttr &d : m_deviceList) {
                    if (d.getSN() == s.getSN() && d.isOnline() == s.isOnline()) {
                        d.setGroupKey(key);
                        members.append(d);
                        break;
                    }
                }
                // s refers into this vector, so it must not be used past this point. Leaving the
                // loop also lets one slave entry claim one reader at most.
                remaining.removeAt(r);
                break;
            }
        }
        // The count includes the master: one master with two matched slaves gives 3.
        groupRow->setTitle(master.getGrName(), members.size());
        if (members.size() > 1)
            std::stable_sort(members.begin(), members.end(), compareGroupId);
        QVector<NetGroupAttr> onlineSlaves;
        for (const NetGroupAttr &m : qAsConst(members))
            if (m.isOnline() && m.getGrRole() == kTwo)
                onlineSlaves.append(m);
        // The ends of the group are taken from the online slaves only. If those sort as 2, 3, 5,
        // the rows with id 2 and 5 get the first and last mark; a single online slave gets both.
        // With none online, both ends stay at "2".
        QString minId = kTwo;
        QString maxId = kTwo;
        if (!onlineSlaves.isEmpty()) {
            std::stable_sort(onlineSlaves.begin(), onlineSlaves.end(), compareGroupId);
            minId = onlineSlaves.first().getGrID();
            maxId = onlineSlaves.last().getGrID();
        }
        qCDebug(lcNetGroups) << "minId=" << minId << "maxId=" << maxId;
        int number = 1;
        for (const NetGroupAttr &m : qAsConst(members)) {
            qCDebug(lcNetGroups) << "dev.getGrID()=" << m.getGrID();
            GroupDeviceBtnsWidget *w = addDeviceRow(groupItem, number++, m);
            if (m.getGrID() == minId)
                w->setFirst(true);
            if (m.getGrID() == maxId)
                w->setLast(true);
        }
    }

    // Grouped readers no master row took: one row per group name, no title, not movable.
    QMap<QString, QPair<QStandardItem *, QString>> orphans;
    int orphanNumber = 1;
    for (NetGroupAttr &r : remaining) {
        if (r.getGrEn() != kOne)
            continue;
        // Without a master the name is all that ties these readers together, so masterless groups
        // of the same name share one row.
        auto it = orphans.find(r.getGrName());
        if (it == orphans.end()) {
            const QString key = r.getGrName() + QString::number(groupCounter++);
            QStandardItem *item = nullptr;
            addGroupRow(r.getGrName(), key, &item);
            it = orphans.insert(r.getGrName(), qMakePair(item, key));
        }
        const QString key = it.value().second;
        // r is only a copy, so the key is written to the list as well. Slots that act by key look
        // for it there.
        for (NetGroupAttr &d : m_deviceList) {
            if (d.getSN() == r.getSN()) {
                d.setGroupKey(key);
                break;
            }
        }
        r.setGroupKey(key);
        GroupDeviceBtnsWidget *w = addDeviceRow(it.value().first, orphanNumber++, r);
        // Has to be set before the row is first selected, because connectRowButtons reads it when
        // choosing which buttons to connect.
        w->setMovable(false);
    }

    m_groupTreeView->expandAll();
    m_groupTreeView->show();
    // Creating a group and adding to one both need an ungrouped reader, so all these buttons
    // follow the same flag.
    m_newGroupBtn->setEnabled(hasUngrouped);
    for (GroupNameBtnsWidget *w : qAsConst(m_groupNameWidgets))
        w->setAddDeviceEnabled(hasUngrouped);
}

// Gives the master's picture a badge and leaves the slave's plain. Other roles get an empty icon.
QIcon groupEditWidget::deviceIcon(NetGroupAttr record)
{
    const QString role = record.getGrRole();
    if (role != kOne && role != kTwo)
        return QIcon();
    const QString picture = VXDeviceConfigs::instance()->devicePicture(
        record.getProductName(), record.getProductCode());
    // Every rebuild shows the same few pictures; reading and badging them once per model
    // keeps a rebuild of hundreds of rows quick.
    static QHash<QString, QIcon> cache;
    // The role is part of the key because one picture gives two icons, with and without the badge.
    const QString key = role + picture;
    auto it = cache.constFind(key);
    if (it != cache.cend())
        return it.value();
    QIcon icon;
    if (role == kTwo)
        icon.addPixmap(QPixmap(picture), QIcon::Normal, QIcon::On);
    else
        icon.addPixmap(
            VXUIHelper::iconWithBadge(picture, QStringLiteral("://res/icon/mainDevice.png")),
            QIcon::Normal, QIcon::On);
    cache.insert(key, icon);
    return icon;
}

QList<QMap<QString, QString>> groupEditWidget::deviceInfoList() const
{
    QList<QMap<QString, QString>> out;
    out.reserve(m_deviceList.size());
    // Each record is copied on purpose: updateDeviceInfo changes the copy, which lets this method
    // stay const and leaves the list alone.
    for (NetGroupAttr r : m_deviceList) {
        r.updateDeviceInfo();
        out.append(r.getDeviceInfo());
    }
    return out;
}

bool groupEditWidget::isChanged() const
{
    // Uses the same test as the first pass of saveNewGroup, so an edit to an offline reader does
    // not count as something to save.
    return std::any_of(m_deviceList.cbegin(), m_deviceList.cend(),
        [](const NetGroupAttr &r) { return r.isChanged() && r.isOnline(); });
}

// ---- selection ----

void groupEditWidget::groupTreeViewClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    // The old row loses its selected look before the new one gets it. Its name decides the cast,
    // and the pointer is valid because refreshGroupTree clears it when the widget is deleted.
    if (m_selectedRowWidget) {
        if (m_selectedRowWidget->objectName() == kGroupWidget)
            static_cast<GroupNameBtnsWidget *>(m_selectedRowWidget)->setSelected(false);
        else if (m_selectedRowWidget->objectName() == kDeviceWidget)
            static_cast<GroupDeviceBtnsWidget *>(m_selectedRowWidget)->setSelected(false);
    }
    QStandardItem *item = m_groupTreeModel.itemFromIndex(index);
    if (!item)
        return;
    QWidget *w = m_groupTreeView->indexWidget(index);
    // The row bar turns white for the selected look; the row under it must be the selected
    // one too, whoever asked for the selection.
    if (m_groupTreeView->currentIndex() != index)
        m_groupTreeView->setCurrentIndex(index);
    if (item->whatsThis() == kGroupItem) {
        if (auto *g = qobject_cast<GroupNameBtnsWidget *>(w)) {
            connectRowButtons(g);
            g->setSelected(true);
            m_selectedRowWidget = g;
        }
    } else if (item->whatsThis() == kDeviceItem) {
        if (auto *d = qobject_cast<GroupDeviceBtnsWidget *>(w)) {
            connectRowButtons(d);
            d->setSelected(true);
            m_selectedRowWidget = d;
        }
    }
}

// Once per row widget, whoever made its buttons first.
static bool firstConnection(QWidget *row)
{
    // The mark lives on the widget and goes with it, so rebuilt rows are connected afresh. Without
    // it, each further selection would add a connection and one click would run its slot several
    // times.
    static const char kConnected[] = "vxButtonsConnected";
    if (row->property(kConnected).toBool())
        return false;
    row->setProperty(kConnected, true);
    return true;
}

void groupEditWidget::connectRowButtons(GroupNameBtnsWidget *w)
{
    if (!firstConnection(w))
        return;
    connect(
        w->removeButton(), &QPushButton::clicked, this, &groupEditWidget::onClickGroupNameDelBtn);
    connect(w->renameButton(), &QPushButton::clicked, this,
        &groupEditWidget::onClickGroupNameRenameBtn);
    connect(w->addDeviceButton(), &QPushButton::clicked, this,
        &groupEditWidget::onClickGroupAddDeviceBtn);
}

void groupEditWidget::connectRowButtons(GroupDeviceBtnsWidget *w)
{
    if (!firstConnection(w))
        return;
    connect(w->setMasterButton(), &QPushButton::clicked, this,
        &groupEditWidget::onClickGroupDevMasterBtn);
    connect(
        w->removeButton(), &QPushButton::clicked, this, &groupEditWidget::onClickGroupDevDelBtn);
    // Rows of a group without its master can only be promoted or removed.
    if (!w->isMovable())
        return;
    connect(w->editPropertyButton(), &QPushButton::clicked, this,
        &groupEditWidget::onClickGroupDevEditAttrBtn);
    connect(w->moveUpButton(), &QPushButton::clicked, this, &groupEditWidget::onClickGroupDevUpBtn);
    connect(
        w->moveDownButton(), &QPushButton::clicked, this, &groupEditWidget::onClickGroupDevDownBtn);
}

// Finds the reader's row after a rebuild by comparing devices, since the old indexes and widgets
// are gone. If the reader has no row any more, nothing is selected.
void groupEditWidget::reselectDevice(const NetGroupAttr &device)
{
    for (int g = 0; g < m_groupTreeModel.rowCount(); ++g) {
        const QModelIndex groupIndex = m_groupTreeModel.index(g, 0);
        QWidget *gw = m_groupTreeView->indexWidget(groupIndex);
        if (!gw || gw->objectName() != kGroupWidget)
            continue;
        for (int c = 0; c < m_groupTreeModel.rowCount(groupIndex); ++c) {
            const QModelIndex index = m_groupTreeModel.index(c, 0, groupIndex);
            auto *dw = qobject_cast<GroupDeviceBtnsWidget *>(m_groupTreeView->indexWidget(index));
            if (!dw || dw->objectName() != kDeviceWidget
                || !dw->getNetGroupAttr().isSameDevice(device))
                continue;
            m_groupTreeView->selectionModel()->clearSelection();
            m_groupTreeView->selectionModel()->select(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            groupTreeViewClicked(index);
            return;
        }
    }
}

// ---- edits ----

void groupEditWidget::finishEdit()
{
    // The rebuild comes first, so the list sent out next is already sorted and reflects the new
    // grouping.
    refreshGroupTree();
    emit refreshUngroupDevList(deviceInfoList());
}

// Works only inside a slot run by a button's signal, and only while the button is a direct child
// of its row. Otherwise it returns null, and the callers do nothing.
GroupDeviceBtnsWidget *groupEditWidget::senderDeviceRow() const
{
    auto *b = qobject_cast<QWidget *>(sender());
    QWidget *row = b ? b->parentWidget() : nullptr;
    if (!row || row->objectName() != kDeviceWidget)
        return nullptr;
    return qobject_cast<GroupDeviceBtnsWidget *>(row);
}

// The same lookup for group rows; a button on a device row gives null here.
GroupNameBtnsWidget *groupEditWidget::senderGroupRow() const
{
    auto *b = qobject_cast<QWidget *>(sender());
    QWidget *row = b ? b->parentWidget() : nullptr;
    if (!row || row->objectName() != kGroupWidget)
        return nullptr;
    return qobject_cast<GroupNameBtnsWidget *>(row);
}

void groupEditWidget::showNewGroupDlg()
{
    m_newGroupDlg = new NewNetworkGroupDlg;
    // The dialog works on its own list, which is taken over only when exec returns 1, so
    // cancelling leaves the groups as they were.
    m_newGroupDlg->widget()->setDeviceList(m_deviceList);
    m_newGroupDlg->widget()->initDeviceTree();
    if (m_newGroupDlg->exec() == 1) {
        m_deviceList = m_newGroupDlg->widget()->deviceList();
        finishEdit();
    }
    delete m_newGroupDlg;
    m_newGroupDlg = nullptr;
}

// Adds a reader to the group of the selected row, be it the group's own row or one of its devices.
// Without a selection there is no target and the call is dropped.
void groupEditWidget::addDevToNetGroupSlot(QMap<QString, QString> mapDevInfos)
{
    if (!m_selectedRowWidget)
        return;
    QString name;
    QString key;
    if (m_selectedRowWidget->objectName() == kGroupWidget) {
        auto *g = static_cast<GroupNameBtnsWidget *>(m_selectedRowWidget);
        name = g->getGroupName();
        key = g->getGroupKey();
    } else {
        const NetGroupAttr r
            = static_cast<GroupDeviceBtnsWidget *>(m_selectedRowWidget)->getNetGroupAttr();
        name = r.getGrName();
        key = r.getGroupKey();
    }
    const QString sn = mapDevInfos.value(QStringLiteral("Serial Number"));
    QVector<int> candidates;
    // Only ungrouped records are candidates, so a reader already in a group is not moved by its
    // serial number alone.
    for (int i = 0; i < m_deviceList.size(); ++i)
        if (m_deviceList.at(i).getGrEn() == QLatin1String("0") && m_deviceList.at(i).getSN() == sn)
            candidates.append(i);
    // A non-null result is the key of the message that says why the readers were refused; the tree
    // is then left as it is.
    if (const char *refusal = NetGroupOperations::addSlaves(m_deviceList, candidates, name, key)) {
        NetGroupsUi::notice(refusal);
        return;
    }
    finishEdit();
}

void groupEditWidget::onClickGroupDevDelBtn()
{
    GroupDeviceBtnsWidget *row = senderDeviceRow();
    if (!row)
        return;
    NetGroupOperations::removeDevice(m_deviceList, row->getNetGroupAttr());
    finishEdit();
}

void groupEditWidget::onClickGroupDevMasterBtn()
{
    GroupDeviceBtnsWidget *row = senderDeviceRow();
    if (!row)
        return;
    // The record is copied because finishEdit deletes the row it came from.
    const NetGroupAttr record = row->getNetGroupAttr();
    const bool hadMaster = NetGroupOperations::setMaster(m_deviceList, record);
    finishEdit();
    // The reader is selected again only if the group already had a master before the change.
    if (hadMaster)
        reselectDevice(record);
}

void groupEditWidget::onClickGroupDevEditAttrBtn()
{
    GroupDeviceBtnsWidget *row = senderDeviceRow();
    if (!row)
        return;
    GroupEditAttrDlg dlg;
    dlg.widget()->setGroupAttr(row->getNetGroupAttr());
    if (dlg.exec() != 1)
        return;
    const NetGroupAttr edited = dlg.widget()->groupAttr();
    NetGroupOperations::applyAttributes(m_deviceList, edited);
    // Editing attributes updates just this row, under the number it already has. No rebuild takes
    // place, so the row pointer stays valid and the selection is kept.
    row->setDevice(row->index(), edited);
}

void groupEditWidget::onClickGroupDevUpBtn()
{
    moveSenderRow(true);
}

void groupEditWidget::onClickGroupDevDownBtn()
{
    moveSenderRow(false);
}

void groupEditWidget::moveSenderRow(bool up)
{
    GroupDeviceBtnsWidget *row = senderDeviceRow();
    if (!row)
        return;
    const NetGroupAttr record = row->getNetGroupAttr();
    if (!NetGroupOperations::moveSlave(m_deviceList, record, up))
        return;
    // Only numbers changed: the ungrouped list stays as it is.
    refreshGroupTree();
    // Selecting the moved reader again lets the user press the button repeatedly to move it
    // several places.
    reselectDevice(record);
}

void groupEditWidget::onClickGroupNameDelBtn()
{
    if (GroupNameBtnsWidget *row = senderGroupRow())
        NetGroupOperations::removeGroup(m_deviceList, row->getGroupKey());
    finishEdit();
}

void groupEditWidget::onClickGroupNameRenameBtn()
{
    GroupNameBtnsWidget *row = senderGroupRow();
    if (!row)
        return;
    // Key and name are copied now, as the rebuild in finishEdit deletes the row. The key says
    // which group is meant when two share a name.
    const QString key = row->getGroupKey();
    const QString oldName = row->getGroupName();
    GroupNameModifyDlg dlg;
    dlg.widget()->setGroupName(oldName);
    if (dlg.exec() != 1)
        return;
    if (NetGroupOperations::renameGroup(m_deviceList, key, oldName, dlg.widget()->groupName()))
        finishEdit();
}

void groupEditWidget::onClickGroupAddDeviceBtn()
{
    GroupNameBtnsWidget *row = senderGroupRow();
    if (!row)
        return;
    GroupAddDeviceDlg dlg;
    dlg.widget()->setDeviceList(m_deviceList);
    dlg.widget()->setGroupName(row->getGroupName());
    dlg.widget()->setGroupKey(row->getGroupKey());
    // The tree in the dialog is built last, after the list, name and key it may draw on are in
    // place.
    dlg.widget()->initDeviceTree();
    if (dlg.exec() != 1)
        return;
    m_deviceList = dlg.widget()->deviceList();
    finishEdit();
}

// ---- save ----

void groupEditWidget::collectGroup(const QString &key, QStringList *texts)
{
    // Queues a whole group that has no pending edits. Unlike the first pass of saveNewGroup it
    // takes offline readers too, and one that never answers makes the save end as failed.
    for (NetGroupAttr &r : m_deviceList) {
        if (r.getGrEn() != kOne || r.getGroupKey() != key)
            continue;
        // Flag and result are set before the copy goes into m_savingList, because onTimeout reads
        // that copy and a changed entry with result 0 means no answer yet.
        r.setChanged(true);
        r.setSaveResult(0);
        texts->append(r.toGroupText());
        m_savingList.append(r);
    }
}

// Sends the changed online readers. If there are none, it sends the selected row's group again as
// it stands, so a group can be written to its readers without an edit.
void groupEditWidget::saveNewGroup()
{
    if (m_saveTimer)
        return; // the overlay covers the page; a second save would share the first one's state
    m_savingList.clear();
    QStringList texts;
    for (NetGroupAttr &r : m_deviceList) {
        if (!r.isChanged() || !r.isOnline())
            continue;
        texts.append(r.toGroupText());
        r.setSaveResult(0);
        m_savingList.append(r);
    }
    if (texts.isEmpty()) {
        QString key;
        if (m_selectedRowWidget && m_selectedRowWidget->objectName() == kGroupWidget)
            key = static_cast<GroupNameBtnsWidget *>(m_selectedRowWidget)->getGroupKey();
        else if (m_selectedRowWidget && m_selectedRowWidget->objectName() == kDeviceWidget)
            key = static_cast<GroupDeviceBtnsWidget *>(m_selectedRowWidget)
                      ->getNetGroupAttr()
                      .getGroupKey();
        if (m_selectedRowWidget)
            collectGroup(key, &texts);
        // Nothing selected, or a row no grouped record belongs to: nothing would be sent,
        // so nothing is reported as saved either.
        if (texts.isEmpty()) {
            NetGroupsUi::notice("#IDS_SaveConfig_Nothing");
            return;
        }
    }
    // The texts are kept as they are now, since each poll sends these same texts again.
    m_groupInfoList = texts;
    qCDebug(lcNetGroups) << "groupInfoList=" << m_groupInfoList;
    m_sendRefusalLogged = false;
    sendAll();
    VXNotifier::showWaitting(
        tr_("#IDS_Config_Saving"), QString());
    m_saveTimeoutCount = 0;
    // A non-null timer is also the sign that a save is running: it blocks a second save and lets
    // deviceNetworkGroup accept answers.
    m_saveTimer = new QTimer;
    connect(m_saveTimer, &QTimer::timeout, this, &groupEditWidget::onTimeout);
    m_saveTimer->start(m_pollIntervalMs);
}

// Sends the whole set each time, including texts whose readers have answered. A refused send is
// logged once per save and does not end it; the next poll tries again.
void groupEditWidget::sendAll()
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    for (const QString &text : qAsConst(m_groupInfoList)) {
        const int rc = kit->setDeviceNetworkGroup(text);
        if (rc != 0 && !m_sendRefusalLogged) {
            m_sendRefusalLogged = true;
            qCWarning(lcNetGroups) << "group text not sent, code" << rc << ":" << text;
        }
    }
}

void groupEditWidget::deviceNetworkGroup(QString device_sn, QString device_mac, int result)
{
    // An answer after its save ended would mark a later edit as saved.
    if (!m_saveTimer)
        return;
    // Entries are matched by serial number and MAC address together. As texts are resent, a reader
    // may answer more than once, and its latest answer replaces the earlier one.
    for (NetGroupAttr &entry : m_savingList) {
        if (entry.getSerialNumber() != device_sn || entry.getMacAddress() != device_mac)
            continue;
        entry.setChanged(false);
        // 0 is no answer, 1 is saved and 2 is refused; any result other than 1 is stored as 2.
        entry.setSaveResult(result == 1 ? 1 : 2);
        // An answer settles the reader's record whatever it says: a refusal is named in the
        // save's result, and leaving the page does not ask to send it once more.
        for (NetGroupAttr &r : m_deviceList) {
            // The master's data must match as well, so a record that has been given another master
            // since the save began keeps its changed flag.
            if (r.getSerialNumber() == entry.getSerialNumber()
                && r.getMacAddress() == entry.getMacAddress()
                && r.getGrMstIp() == entry.getGrMstIp() && r.getGrMstMac() == entry.getGrMstMac()
                && r.getGrMstSn() == entry.getGrMstSn()) {
                r.setChanged(false);
                break;
            }
        }
        return;
    }
}

// Counts the answers so far, then finishes, resends or gives up. m_savingList is never empty here,
// since saveNewGroup stops before starting the timer when there is nothing to send.
void groupEditWidget::onTimeout()
{
    ++m_saveTimeoutCount;
    int answered = 0;
    int failed = 0;
    for (const NetGroupAttr &e : qAsConst(m_savingList)) {
        if (e.isChanged() || e.getSaveResult() == 0)
            continue;
        ++answered;
        qCDebug(lcNetGroups) << "sn=" << e.getSerialNumber() << "state=" << e.getSaveResult();
        failed += e.getSaveResult() == 2;
    }
    // One refusal is enough to report the save as failed, but only after the others have answered
    // too.
    if (answered == m_savingList.size()) {
        endSave(failed == 0);
        return;
    }
    // The resend comes before the limit check, so with a limit of 3 polls each text goes out up to
    // 4 times, counting the first send.
    sendAll();
    if (m_saveTimeoutCount >= m_maxPolls)
        endSave(false);
}

void groupEditWidget::endSave(bool success)
{
    VXNotifier::closeWaitting();
    if (success) {
        NetGroupsUi::notice("#IDS_SaveGroup_Success");
    } else {
        // The readers that refused or never answered, by the name the tree shows.
        QStringList names;
        for (const NetGroupAttr &e : qAsConst(m_savingList)) {
            if (e.getSaveResult() == 1 && !e.isChanged())
                continue;
            // The serial number stands in for a missing alias, and a name shared by several
            // readers is listed once.
            const QString name = e.getAlias().isEmpty() ? e.getSerialNumber() : e.getAlias();
            if (!names.contains(name))
                names.append(name);
        }
        QString text = tr_("#IDS_SaveGroup_Fail");
        if (!names.isEmpty())
            text += tr_("#IDS_SaveGroup_NotSavedOn").arg(names.join(QStringLiteral(", ")));
        VXNotifier::toast(text, 3000, 12, -1, -1);
    }
    m_saveTimer->stop();
    // endSave runs inside the timer's own timeout signal, so the timer may only be deleted later.
    // Clearing the pointer at once allows the next save and shuts out late answers.
    m_saveTimer->deleteLater();
    m_saveTimer = nullptr;
}
