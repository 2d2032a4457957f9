#include "resourcemanagedlg.h"

#include "addrestask.h"
#include "importresdlg.h"
#include "pushbuttonex.h"
#include "resgroupitem.h"
#include "resitem.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxdeviceconnector.h"
#include "vxstyle.h"
#include "vxuihelper.h"
#include "vxvisionresource.h"
#include "waittingwidget.h"
#include "wmessagebox.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

ResourceManageDlg::ResourceManageDlg(const QString &op, QWidget *parent)
    : WDialogEx(parent)
    , m_op(op)
{
    setObjectName(QStringLiteral("ResourceManageDlg"));
    initLayout();
    buildUi();
    initUi();
    QMetaObject::connectSlotsByName(this);
}

ResourceManageDlg::~ResourceManageDlg() = default;

void ResourceManageDlg::buildUi()
{
    setFixedSize(1012, 694);
    setTitle(visionText("#IDS_ModelManage"));
    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    auto *layout = new QHBoxLayout(main);
    layout->setContentsMargins(18, 12, 18, 18);
    auto *left = new QWidget(main);
    left->setObjectName(QStringLiteral("widgetLeft"));
    left->setFixedWidth(300);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setSpacing(6);
    leftLayout->setContentsMargins(0, 12, 0, 0);
    auto *tools = new QWidget(left);
    tools->setObjectName(QStringLiteral("widgetTools"));
    tools->setFixedHeight(40);
    auto *toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(8, 4, 8, 4);
    m_btnNew = new PushButtonEx(tools);
    m_btnNew->setObjectName(QStringLiteral("btnNew"));
    m_btnNew->setMinimumWidth(100);
    m_btnRefresh = new QPushButton(tools);
    m_btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    m_btnRefresh->setFixedSize(32, 32);
    toolsLayout->addWidget(m_btnNew);
    toolsLayout->addStretch(1);
    toolsLayout->addWidget(m_btnRefresh);
    leftLayout->addWidget(tools);
    m_listGroups = new QListWidget(left);
    m_listGroups->setObjectName(QStringLiteral("listGroups"));
    leftLayout->addWidget(m_listGroups, 1);
    layout->addWidget(left);

    auto *models = new QWidget(main);
    models->setObjectName(QStringLiteral("widgetModels"));
    models->setStyleSheet(QStringLiteral("QWidget#widgetModels{background-color:#f0f0f0; border-radius:8px;}"));
    auto *modelsLayout = new QVBoxLayout(models);
    modelsLayout->setContentsMargins(6, 6, 6, 0);
    auto *w2 = new QWidget(models);
    w2->setObjectName(QStringLiteral("widget_2"));
    w2->setFixedHeight(40);
    w2->setStyleSheet(QStringLiteral("QWidget#widget_2{border-radius:0px;  border:0px solid #e6e7eb; border-bottom-width:1px;}"));
    auto *w2Layout = new QHBoxLayout(w2);
    w2Layout->setContentsMargins(8, 4, 8, 4);
    w2Layout->addStretch(1);
    m_btnImport = new QPushButton(w2);
    m_btnImport->setObjectName(QStringLiteral("btnImport"));
    m_btnImport->setMinimumSize(110, 32);
    m_btnImport->setToolTipDuration(3000);
    w2Layout->addWidget(m_btnImport);
    modelsLayout->addWidget(w2);
    m_listItems = new QListWidget(models);
    m_listItems->setObjectName(QStringLiteral("listItems"));
    m_listItems->setFrameShape(QFrame::NoFrame);
    modelsLayout->addWidget(m_listItems, 1);
    m_label = new QLabel(models);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumHeight(30);
    QFont f = m_label->font();
    f.setPointSize(11);
    m_label->setFont(f);
    modelsLayout->addWidget(m_label);
    layout->addWidget(models, 1);
}

void ResourceManageDlg::initUi()
{
    VXUIHelper::setupIconTextButton(m_btnNew, VXStyle::qssOutlineButton, visionText("#IDS_NewGroup"),
                                    QStringLiteral(":/res/images/add.svg"), QStringLiteral(":/res/images/add_hover.svg"),
                                    QStringLiteral(":/res/images/add.svg"));
    VXUIHelper::setupImageButton(m_btnRefresh, VXStyle::qssFramedIconButton, QStringLiteral(":/res/images/refresh.svg"),
                                 QStringLiteral(":/res/images/refresh_hover.svg"), visionText("#IDS_Refresh"));
    connect(m_btnRefresh, &QPushButton::clicked, this, &ResourceManageDlg::updateGroupList);
    setupCardList(m_listGroups);
    m_listGroups->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_listGroups, &QListWidget::itemSelectionChanged, this, &ResourceManageDlg::OnGroupSelectChanged);
    setupTileList(m_listItems);
    m_btnImport->setText(visionText("#IDS_ImportFromPC"));
    m_btnImport->setCursor(Qt::PointingHandCursor);
    m_btnImport->setStyleSheet(VXStyle::qssPrimaryButton);
    m_btnImport->setEnabled(false);
    m_label->setText(visionText("#IDS_DClicked_SelectModel"));
    m_label->hide();
}

bool ResourceManageDlg::setSelectMode(QPointer<VXDeviceConnector> connector, bool select)
{
    if (connector)
        m_service = connector->visionResource();
    if (!m_service)
        return false;
    m_select = select;
    m_label->setVisible(select);
    QPointer<ResourceManageDlg> self(this);
    QTimer::singleShot(300, this, [self] {
        if (!self)
            return;
        self->updateGroupList();
        qCDebug(lcVision) << "ResourceManageDlg::init...singleShot...end...";
    });
    return true;
}

bool ResourceManageDlg::matches(const VisionResInfo &info) const
{
    return info.op.isEmpty() || info.op.compare(m_op, Qt::CaseInsensitive) == 0;
}

void ResourceManageDlg::updateGroupList()
{
    if (!m_service)
        return;
    QPointer<ResourceManageDlg> self(this);
    bool ok = false;
    const QList<VisionResGroup> groups = m_service->getResourceList(QStringLiteral("AMOLST"), &ok);
    if (!self)
        return;
    m_groups = ok ? groups : QList<VisionResGroup>();
    m_listGroups->clear();
    for (const VisionResGroup &g : qAsConst(m_groups)) {
        bool listed = g.list.isEmpty();
        for (const VisionResInfo &r : g.list) {
            qCDebug(lcVision) << "ResourceManageDlg::updateGroupList()..." << r.op << r.uuid << r.name << r.path;
            if (matches(r)) {
                listed = true;
                break;
            }
        }
        if (listed)
            addGroupItem(g);
    }
    refreshGroupState();
    if (!m_closing && (!ok || m_listGroups->count() == 0))
        WMessageBox::showMessage(visionText("#IDS_Tips"), visionText("#IDS_GetResourceGroup_failed"),
                                 visionText("#IDS_OK") + QLatin1Char('|'), 350, this);
}

void ResourceManageDlg::addGroupItem(const VisionResGroup &group)
{
    auto *row = new ResGroupItem(this);
    row->setObjectName(group.uuid);
    row->setFixedHeight(80);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(280, 80));
    m_listGroups->addItem(item);
    m_listGroups->setItemWidget(item, row);
    row->setListItem(item);
    row->setName(group.name);
    row->updateStyle();
}

QString ResourceManageDlg::selectedGroupUuid() const
{
    const QList<QListWidgetItem *> rows = m_listGroups->selectedItems();
    QWidget *row = rows.size() == 1 ? m_listGroups->itemWidget(rows.first()) : nullptr;
    return row ? row->objectName() : QString();
}

void ResourceManageDlg::refreshGroupState()
{
    if (m_listGroups->count() == 0) {
        m_btnImport->setEnabled(false);
        m_listItems->clear();
        return;
    }
    m_btnImport->setEnabled(true);
    if (m_listGroups->selectedItems().isEmpty())
        selectGroup(m_listGroups->itemWidget(m_listGroups->item(0))->objectName());
}

void ResourceManageDlg::selectGroup(const QString &uuid)
{
    {
        const QSignalBlocker blocker(m_listGroups);
        for (int i = 0; i < m_listGroups->count(); ++i)
            m_listGroups->item(i)->setSelected(m_listGroups->itemWidget(m_listGroups->item(i))->objectName() == uuid);
    }
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<ResGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            row->updateStyle();
    updateRess(uuid);
}

void ResourceManageDlg::OnGroupSelectChanged()
{
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<ResGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            row->updateStyle();
    const QString uuid = selectedGroupUuid();
    if (!uuid.isEmpty())
        updateRess(uuid);
}

void ResourceManageDlg::updateRess(const QString &groupId)
{
    m_listItems->clear();
    for (const VisionResGroup &g : qAsConst(m_groups)) {
        if (g.uuid != groupId)
            continue;
        for (const VisionResInfo &r : g.list)
            addResItem(groupId, r);
        return;
    }
}

void ResourceManageDlg::addResItem(const QString &groupUuid, const VisionResInfo &info)
{
    if (!matches(info))
        return;
    auto *tile = new ResItem(m_listItems);
    tile->setObjectName(info.uuid);
    tile->installEventFilter(this);
    connect(tile, &ResItem::remove, this, &ResourceManageDlg::deleteRes);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(135, 135));
    m_listItems->addItem(item);
    m_listItems->setItemWidget(item, tile);
    tile->setInfo(groupUuid, info);
}

void ResourceManageDlg::on_btnNew_clicked()
{
    if (!m_service)
        return;
    QStringList names;
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<ResGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            names << row->name();
    QString name;
    if (WInputDialog::getText(visionText("#IDS_NewGroup"), &name, visionText("#IDS_InputGroupName_Tips"),
                              visionText("#IDS_GroupNameIsEmpty"), 10, names, visionText("#IDS_GroupName_Exist_Tips"),
                              QSize(350, 160), this)
        != 1)
        return;
    QPointer<ResourceManageDlg> self(this);
    bool ok = false;
    const VisionResGroup group = m_service ? m_service->newGroup(QStringLiteral("AMONGR"), name.trimmed(), &ok) : VisionResGroup();
    if (!self)
        return;
    if (!group.uuid.isEmpty()) {
        m_groups << group;
        addGroupItem(group);
        selectGroup(group.uuid);
    }
    refreshGroupState();
}

bool ResourceManageDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && watched->objectName() == QLatin1String("ID_Delete"))
        deleteGroup(watched->objectName(), qobject_cast<ResGroupItem *>(watched->parent()));
    else if (event->type() == QEvent::MouseButtonDblClick && m_select) {
        if (auto *tile = qobject_cast<ResItem *>(watched)) {
            selectedGroupId = tile->groupUuid();
            selectedRes = tile->info();
            accept();
        }
    }
    return WDialogEx::eventFilter(watched, event);
}

void ResourceManageDlg::deleteGroup(const QString &name, ResGroupItem *row)
{
    if (!m_service || !row || name != QLatin1String("ID_Delete"))
        return;
    // The name is the camera's text: escaped inside the markup.
    const QString text = QStringLiteral("%1 <font color=red><b>{%2}</b></font>")
                             .arg(visionText("#IDS_DeleteGroup_Tips"), row->name().toHtmlEscaped());
    if (WMessageBox::showMessage(visionText("#IDS_Tips"), text, QString(), 350, this) != 1)
        return;
    QPointer<ResourceManageDlg> self(this);
    QPointer<ResGroupItem> guard(row);
    const QString uuid = row->objectName();
    bool ok = false;
    const bool deleted = m_service && m_service->deleteGroup(QStringLiteral("AMODGR"), uuid, &ok);
    if (!self)
        return;
    if (deleted) {
        for (int i = 0; i < m_groups.size(); ++i) {
            if (m_groups.at(i).uuid == uuid) {
                m_groups.removeAt(i);
                break;
            }
        }
        removeListItem(m_listGroups, uuid);
        refreshGroupState();
    } else {
        showToast(this, visionText("#IDS_DeleteGroup_Failed"));
    }
}

void ResourceManageDlg::deleteRes(const QString &groupId, const QString &resId, const QString &resName)
{
    if (!m_service)
        return;
    const QString text = QStringLiteral("%1 <font color=red><b>{%2}</b></font>")
                             .arg(visionText("#IDS_DelModel_Tips"), resName.toHtmlEscaped());
    if (WMessageBox::showMessage(visionText("#IDS_Tips"), text, QString(), 350, this) != 1)
        return;
    QPointer<ResourceManageDlg> self(this);
    bool ok = false;
    const bool deleted = m_service && m_service->deleteResource(QStringLiteral("AMODEL"), groupId, resId, &ok);
    if (!self || !deleted)
        return;
    for (VisionResGroup &g : m_groups) {
        if (g.uuid != groupId)
            continue;
        for (int i = 0; i < g.list.size(); ++i) {
            if (g.list.at(i).uuid == resId) {
                g.list.removeAt(i);
                break;
            }
        }
        break;
    }
    removeListItem(m_listItems, resId);
}

bool ResourceManageDlg::removeListItem(QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        QWidget *w = list->itemWidget(list->item(i));
        if (w && w->objectName() == name) {
            delete list->takeItem(i);
            return true;
        }
    }
    return false;
}

void ResourceManageDlg::on_btnImport_clicked()
{
    const QString group = selectedGroupUuid();
    if (group.isEmpty()) {
        showToast(this, visionText("#IDS_SelectGroup_Tips"));
        return;
    }
    QStringList used;
    for (int i = 0; i < m_listItems->count(); ++i)
        if (auto *tile = qobject_cast<ResItem *>(m_listItems->itemWidget(m_listItems->item(i))))
            if (tile->groupUuid() == group)
                used << tile->info().name;
    ImportResDlg dialog(this);
    dialog.initFileRows(used);
    if (dialog.exec() != QDialog::Accepted)
        return;
    addRes(group, dialog.finalName(), dialog.pathEdit()->text());
}

void ResourceManageDlg::addRes(const QString &groupUuid, const QString &name, const QString &path)
{
    if (groupUuid.isEmpty() || name.isEmpty() || path.isEmpty() || !m_service)
        return;
    QByteArray data;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    showWaiting(visionText("#IDS_ImportModel_ing_Tips"));
    auto *task = new AddResTask(m_service, m_op, groupUuid, name, QString(), QString(), data);
    connect(task, &AddResTask::onResult, this, [this](bool ok, const QString &group, const VisionResInfo &info) {
        qCDebug(lcVision) << "ResourceManageDlg::addRes...onResult..." << ok << group << info.uuid << info.name
                          << QThread::currentThreadId();
        if (m_waiting)
            m_waiting->close();
        m_waiting = nullptr;
        if (ok) {
            for (VisionResGroup &g : m_groups) {
                if (g.uuid == group) {
                    g.list << info;
                    break;
                }
            }
            if (selectedGroupUuid() == group)
                addResItem(group, info);
        }
        WMessageBox::showMessage(visionText("#IDS_Tips"),
                                 visionText(ok ? "#IDS_ImportModel_success" : "#IDS_ImportModel_failed"),
                                 visionText("#IDS_OK") + QLatin1Char('|'), 350, this);
    });
    m_service->addTask(task);
}

void ResourceManageDlg::showWaiting(const QString &text)
{
    if (!m_waiting) {
        m_waiting = new WaittingWidget(QStringLiteral("ResourceManageDlg"), this);
        m_waiting->setHostWidget(this, m_listItems);
        connect(m_waiting, &WaittingWidget::closed, this, [this] { m_waiting = nullptr; });
    }
    m_waiting->setTexts(text, QString());
}

bool ResourceManageDlg::onClose()
{
    qCDebug(lcVision) << "ResourceManageDlg::onClose...";
    m_closing = true;
    return true;
}
