/*
 * Runs the part of a resource manager that does not depend on the kind of resource: reading,
 * listing, adding and deleting groups, and keeping the tile panel in step with the selected group.
 * m_groups holds the groups as last read, including those not listed for this operator, so rows
 * and groups are matched by uuid and not by position. Changes go to the service first and reach
 * m_groups and the lists only when they succeeded. Service calls and message boxes are followed by
 * checks, because the dialog or the service may be gone by then.
 */
#include "resmanagedlgbase.h"

#include "pushbuttonex.h"
#include "resgroupitem.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionresource.h"
#include "waittingwidget.h"
#include "wmessagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

// Kind is copied, but its members are bare pointers, so the texts must outlive the dialog, as
// literals do. Groups must not be loaded from here: createGroupRow() and showGroupItems() are pure
// virtual until the derived constructor runs.
ResManageDlgBase::ResManageDlgBase(const QString &op, const QString &name, const Kind &kind, QWidget *parent)
    : WDialogEx(parent)
    , m_op(op)
    , m_kind(kind)
{
    setObjectName(name);
    initLayout();
    buildUi();
}

ResManageDlgBase::~ResManageDlgBase() = default;

void ResManageDlgBase::buildUi()
{
    setFixedSize(1012, 694);
    setTitle(tr_(m_kind.titleKey));
    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    auto *layout = new QHBoxLayout(main);
    layout->setContentsMargins(18, 12, 18, 18);
    const ManagerColumn left = addManagerColumn(main, QStringLiteral("listGroups"), tr_("#IDS_NewGroup"), 12, 40,
                                                QMargins(8, 4, 8, 4), -1);
    m_btnNew = left.newButton;
    m_btnRefresh = left.refreshButton;
    m_listGroups = left.list;
    layout->addWidget(left.widget);

    auto *panel = new QWidget(main);
    panel->setObjectName(QStringLiteral("widgetModels"));
    panel->setStyleSheet(QStringLiteral("QWidget#widgetModels{background-color:#f0f0f0; border-radius:8px;}"));
    m_panelLayout = new QVBoxLayout(panel);
    m_panelLayout->setContentsMargins(6, 6, 6, 0);
    auto *header = new QWidget(panel);
    header->setObjectName(QStringLiteral("widget_2"));
    header->setFixedHeight(40);
    header->setStyleSheet(QStringLiteral("QWidget#widget_2{border-radius:0px;  border:0px solid #e6e7eb; border-bottom-width:1px;}"));
    m_headerLayout = new QHBoxLayout(header);
    m_headerLayout->setContentsMargins(8, 4, 8, 4);
    m_panelLayout->addWidget(header);
    m_btnImport = new QPushButton(header);
    m_btnImport->setObjectName(QStringLiteral("btnImport"));
    m_btnImport->setText(tr_("#IDS_ImportFromPC"));
    m_btnImport->setCursor(Qt::PointingHandCursor);
    m_btnImport->setStyleSheet(VXStyle::qssPrimaryButton);
    // Stays off until refreshGroupState() finds a group to import into.
    m_btnImport->setEnabled(false);
    m_listItems = new QListWidget(panel);
    m_listItems->setObjectName(QStringLiteral("listItems"));
    m_label = new QLabel(panel);
    m_label->setObjectName(QStringLiteral("label"));
    QFont f = m_label->font();
    f.setPointSize(11);
    m_label->setFont(f);
    m_label->setText(tr_(m_kind.pickHintKey));
    m_label->hide();
    layout->addWidget(panel, 1);

    connect(m_btnRefresh, &QPushButton::clicked, this, &ResManageDlgBase::updateGroupList);
    m_listGroups->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_listGroups, &QListWidget::itemSelectionChanged, this, &ResManageDlgBase::OnGroupSelectChanged);
    setupTileList(m_listItems);
}

void ResManageDlgBase::setPickMode(bool select)
{
    m_select = select;
    m_label->setVisible(select);
}

bool ResManageDlgBase::matches(const VisionResInfo &info) const
{
    return info.op.isEmpty() || info.op.compare(m_op, Qt::CaseInsensitive) == 0;
}

void ResManageDlgBase::updateGroupList()
{
    // Without a service the lists stay as they are, and no message appears.
    if (!m_service)
        return;
    QPointer<ResManageDlgBase> self(this);
    bool ok = false;
    const QList<VisionResGroup> groups = m_service->getResourceList(QString::fromLatin1(m_kind.listCommand), &ok);
    // Tests whether the dialog survived the call before any member is touched.
    if (!self)
        return;
    // A failed read empties the lists instead of leaving old groups on show. The message below
    // also appears when the read worked but no group passed the operator filter; it is held back
    // once the dialog is closing.
    setGroups(ok ? groups : QList<VisionResGroup>());
    if (!m_closing && (!ok || m_listGroups->count() == 0))
        WMessageBox::showMessage(tr_("#IDS_Tips"), tr_(m_kind.listFailedKey),
                                 tr_("#IDS_OK") + QLatin1Char('|'), 350, this);
}

void ResManageDlgBase::setGroups(const QList<VisionResGroup> &groups)
{
    m_groups = groups;
    m_listGroups->clear();
    for (const VisionResGroup &g : qAsConst(m_groups)) {
        // An empty group is listed for any operator, so that it can be filled. One holding only
        // resources of other operators is left out, though it stays in m_groups.
        bool listed = g.list.isEmpty();
        for (const VisionResInfo &r : g.list) {
            qCDebug(lcVision) << objectName() << "updateGroupList()..." << r.op << r.uuid << r.name << r.path;
            listed = listed || matches(r);
        }
        if (listed)
            addGroupItem(g);
    }
    // Clearing the list dropped the selection, so a refresh ends on the first listed group.
    refreshGroupState();
    groupsChanged();
}

void ResManageDlgBase::addGroupItem(const VisionResGroup &group)
{
    ResGroupItem *row = createGroupRow();
    // The row's object name carries the group's uuid; selection and deletion look it up there.
    row->setObjectName(group.uuid);
    row->setFixedHeight(80);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(280, 80));
    m_listGroups->addItem(item);
    m_listGroups->setItemWidget(item, row);
    // The row needs its item before updateStyle(), which reads the selection from it.
    row->setListItem(item);
    row->setName(group.name);
    row->updateStyle();
}

ResGroupItem *ResManageDlgBase::selectedGroupRow() const
{
    // Anything but exactly one selected row gives null, which selectedGroupUuid() turns into an
    // empty string.
    const QList<QListWidgetItem *> rows = m_listGroups->selectedItems();
    return rows.size() == 1 ? qobject_cast<ResGroupItem *>(m_listGroups->itemWidget(rows.first())) : nullptr;
}

QString ResManageDlgBase::selectedGroupUuid() const
{
    ResGroupItem *row = selectedGroupRow();
    return row ? row->objectName() : QString();
}

void ResManageDlgBase::setAddEnabled(bool enabled) { m_btnImport->setEnabled(enabled); }

void ResManageDlgBase::refreshGroupState()
{
    // With no group left there is nothing to import into, and tiles of a deleted group must not
    // stay behind.
    if (m_listGroups->count() == 0) {
        setAddEnabled(false);
        m_listItems->clear();
        return;
    }
    setAddEnabled(true);
    // An existing selection is kept, along with the tiles it shows.
    if (m_listGroups->selectedItems().isEmpty())
        selectGroup(m_listGroups->itemWidget(m_listGroups->item(0))->objectName());
}

void ResManageDlgBase::updateGroupStyles()
{
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<ResGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            row->updateStyle();
}

void ResManageDlgBase::selectGroup(const QString &uuid)
{
    {
        // Blocks itemSelectionChanged while rows are switched one by one; otherwise
        // OnGroupSelectChanged() could load tiles for a state in between. Styles and tiles are
        // therefore brought up to date once, by hand, after the block.
        const QSignalBlocker blocker(m_listGroups);
        for (int i = 0; i < m_listGroups->count(); ++i)
            m_listGroups->item(i)->setSelected(m_listGroups->itemWidget(m_listGroups->item(i))->objectName() == uuid);
    }
    updateGroupStyles();
    showGroupItems(uuid);
}

void ResManageDlgBase::OnGroupSelectChanged()
{
    updateGroupStyles();
    const QString uuid = selectedGroupUuid();
    // When no single group is selected, the tiles on show remain.
    if (!uuid.isEmpty())
        showGroupItems(uuid);
}

void ResManageDlgBase::on_btnNew_clicked()
{
    if (!m_service)
        return;
    // Collects the full names of the listed rows for the input dialog's check against existing
    // names.
    QStringList names;
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<ResGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            names << row->name();
    QString name;
    if (WInputDialog::getText(tr_("#IDS_NewGroup"), &name, tr_("#IDS_InputGroupName_Tips"),
                              tr_("#IDS_GroupNameIsEmpty"), 10, names, tr_("#IDS_GroupName_Exist_Tips"),
                              QSize(350, 160), this)
        != 1)
        return;
    QPointer<ResManageDlgBase> self(this);
    bool ok = false;
    // The service is tested again because it may have gone while the input dialog was open.
    const VisionResGroup group =
        m_service ? m_service->newGroup(QString::fromLatin1(m_kind.newGroupCommand), name.trimmed(), &ok) : VisionResGroup();
    if (!self)
        return;
    // A group without uuid counts as not created and is not added. A new one is selected at once,
    // which also shows its empty panel.
    if (!group.uuid.isEmpty()) {
        m_groups << group;
        addGroupItem(group);
        selectGroup(group.uuid);
    }
    refreshGroupState();
    groupsChanged();
}

bool ResManageDlgBase::eventFilter(QObject *watched, QEvent *event)
{
    // The group rows' delete buttons report here; not while the group column is locked.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && watched->objectName() == QLatin1String("ID_Delete") && m_btnNew->isEnabled()) {
        // The cast makes sure that the button really sits in a group row before anything is
        // deleted.
        if (auto *row = qobject_cast<ResGroupItem *>(watched->parent()))
            deleteGroup(row);
    } else if (event->type() == QEvent::MouseButtonDblClick && m_select && pickTile(watched)) {
        // pickTile() has already stored the choice by now, so the caller finds it as soon as the
        // dialog is accepted. Outside pick mode it is not even called.
        accept();
    }
    return WDialogEx::eventFilter(watched, event);
}

// All three texts go in through one arg() call, so a name containing "%1" is not taken for a place
// marker itself. Only a result of 1 counts as consent.
bool ResManageDlgBase::confirmDelete(const char *questionKey, const QString &name)
{
    // A question, and the name is the camera's text: escaped inside the markup.
    const QString text = QStringLiteral("%1 <font color=red><b>{%2}</b></font>%3")
                             .arg(tr_(questionKey).toHtmlEscaped(), name.toHtmlEscaped(), tr_("#IDS_QuestionMark"));
    return WMessageBox::showMessage(tr_("#IDS_Tips"), text, QString(), 350, this) == 1;
}

bool ResManageDlgBase::deleteGroup(ResGroupItem *row)
{
    if (!m_service || !row || !confirmDelete("#IDS_DeleteGroup_Tips", row->name()))
        return false;
    QPointer<ResManageDlgBase> self(this);
    // Copied now, because the row is not to be relied on after the call.
    const QString uuid = row->objectName();
    bool ok = false;
    const bool deleted = m_service && m_service->deleteGroup(QString::fromLatin1(m_kind.deleteGroupCommand), uuid, &ok);
    if (!self)
        return false;
    if (!deleted) {
        showToast(this, tr_("#IDS_DeleteGroup_Failed"));
        return false;
    }
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).uuid == uuid) {
            // The hook gets a reference into m_groups, so it has to run before the entry is
            // removed.
            groupDeleted(m_groups.at(i));
            m_groups.removeAt(i);
            break;
        }
    }
    for (int i = 0; i < m_listGroups->count(); ++i) {
        if (m_listGroups->itemWidget(m_listGroups->item(i))->objectName() == uuid) {
            // takeItem() hands the item over to the caller, who has to delete it.
            delete m_listGroups->takeItem(i);
            break;
        }
    }
    refreshGroupState();
    groupsChanged();
    return true;
}

// Adds the resource to the groups in memory, so that it shows up when its group is selected again
// without another read. The tile itself is up to the caller.
void ResManageDlgBase::rememberItem(const QString &groupId, const VisionResInfo &info)
{
    for (VisionResGroup &g : m_groups) {
        if (g.uuid == groupId) {
            g.list << info;
            break;
        }
    }
    groupsChanged();
}

void ResManageDlgBase::forgetItem(const QString &groupId, const QString &itemId)
{
    for (VisionResGroup &g : m_groups) {
        if (g.uuid != groupId)
            continue;
        for (int i = 0; i < g.list.size(); ++i) {
            if (g.list.at(i).uuid == itemId) {
                g.list.removeAt(i);
                break;
            }
        }
        break;
    }
    // Searched separately from the groups: the tile is on show only if its group is the one
    // displayed.
    for (int i = 0; i < m_listItems->count(); ++i) {
        QWidget *w = m_listItems->itemWidget(m_listItems->item(i));
        if (w && w->objectName() == itemId) {
            delete m_listItems->takeItem(i);
            break;
        }
    }
    groupsChanged();
}

void ResManageDlgBase::showWaiting(const QString &text, QWidget *host)
{
    if (!m_waiting) {
        m_waiting = new WaittingWidget(objectName(), this);
        m_waiting->setHostWidget(this, host);
        // Clears the pointer when the overlay closes by itself, so the next showWaiting() creates
        // a new one. While one is open, only its text changes.
        connect(m_waiting, &WaittingWidget::closed, this, [this] { m_waiting = nullptr; });
    }
    m_waiting->setTexts(text, QString());
}

void ResManageDlgBase::closeWaiting()
{
    if (m_waiting)
        m_waiting->close();
    m_waiting = nullptr;
}

bool ResManageDlgBase::onClose()
{
    qCDebug(lcVision) << objectName() << "onClose...";
    // Keeps updateGroupList() from raising a message over a dialog that is on its way out.
    m_closing = true;
    return true;
}
