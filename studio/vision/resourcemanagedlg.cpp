/*
 * Manages the models of one operator on top of the shared group column: shows them as tiles,
 * imports them from a file, deletes them and, in pick mode, returns the double-clicked one.
 * setSelectMode() has to come first, since it supplies the service that every camera request needs
 * and starts the first read of the groups. An import runs as a task whose result updates the
 * groups in memory and, if its group is still selected, the tiles.
 */
#include "resourcemanagedlg.h"

#include "addrestask.h"
#include "importresdlg.h"
#include "resgroupitem.h"
#include "resitem.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxdeviceconnector.h"
#include "vxtr.h"
#include "vxvisionresource.h"
#include "wmessagebox.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Filled by position, so the order must match the members of Kind.
const ResManageDlgBase::Kind kModels{"AMOLST", "AMONGR", "AMODGR", "#IDS_ModelManage", "#IDS_DClicked_SelectModel",
                                     "#IDS_GetResourceGroup_failed"};
}

ResourceManageDlg::ResourceManageDlg(const QString &op, QWidget *parent)
    : ResManageDlgBase(op, QStringLiteral("ResourceManageDlg"), kModels, parent)
{
    m_headerLayout->addStretch(1);
    m_btnImport->setMinimumSize(110, 32);
    m_btnImport->setToolTipDuration(3000);
    m_headerLayout->addWidget(m_btnImport);
    m_listItems->setFrameShape(QFrame::NoFrame);
    m_panelLayout->addWidget(m_listItems, 1);
    m_label->setMinimumHeight(30);
    m_panelLayout->addWidget(m_label);
    // Connects slots such as on_btnImport_clicked() by object name, so it must run after the
    // widgets exist and have their names. In the base constructor the slots of this class would
    // not be found yet.
    QMetaObject::connectSlotsByName(this);
}

ResourceManageDlg::~ResourceManageDlg() = default;

// Passing the dialog as parent is what brings the row's delete button to eventFilter().
ResGroupItem *ResourceManageDlg::createGroupRow() { return new ResGroupItem(this); }

bool ResourceManageDlg::setSelectMode(QPointer<VXDeviceConnector> connector, bool select)
{
    // A null connector keeps the service set earlier, if there is one.
    if (connector)
        m_service = connector->visionResource();
    if (!m_service)
        return false;
    setPickMode(select);
    QPointer<ResourceManageDlg> self(this);
    // The groups are read 300 ms later, so a return of true means that reading is scheduled, not
    // that the lists are filled.
    QTimer::singleShot(300, this, [self] {
        if (!self)
            return;
        self->updateGroupList();
        qCDebug(lcVision) << "ResourceManageDlg::init...singleShot...end...";
    });
    return true;
}

void ResourceManageDlg::updateRess(const QString &groupId)
{
    // Cleared before the search, so an unknown group id leaves an empty panel.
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
    // A group can also hold models of other operators; these get no tile.
    if (!matches(info))
        return;
    auto *tile = new ResItem(m_listItems);
    // forgetItem() finds the tile by this name, and the event filter below is needed for the
    // double click that picks it.
    tile->setObjectName(info.uuid);
    tile->installEventFilter(this);
    connect(tile, &ResItem::remove, this, &ResourceManageDlg::deleteRes);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(135, 135));
    m_listItems->addItem(item);
    m_listItems->setItemWidget(item, tile);
    tile->setInfo(groupUuid, info);
}

bool ResourceManageDlg::pickTile(QObject *watched)
{
    auto *tile = qobject_cast<ResItem *>(watched);
    // Other watched objects end here, and the dialog stays open.
    if (!tile)
        return false;
    selectedGroupId = tile->groupUuid();
    selectedRes = tile->info();
    return true;
}

void ResourceManageDlg::deleteRes(const QString &groupId, const QString &resId, const QString &resName)
{
    if (!m_service || !confirmDelete("#IDS_DelModel_Tips", resName))
        return;
    QPointer<ResourceManageDlg> self(this);
    bool ok = false;
    // The question box may have outlasted the service, hence the second test. Tile and entry go
    // only after the deletion is reported as done.
    const bool deleted = m_service && m_service->deleteResource(QStringLiteral("AMODEL"), groupId, resId, &ok);
    if (self && deleted)
        forgetItem(groupId, resId);
}

void ResourceManageDlg::on_btnImport_clicked()
{
    const QString group = selectedGroupUuid();
    if (group.isEmpty()) {
        showToast(this, tr_("#IDS_SelectGroup_Tips"));
        return;
    }
    // Takes the full names, version part included, not the shortened captions.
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
    // The whole file is read into memory here, before the task is handed over.
    QByteArray data;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    showWaiting(tr_("#IDS_ImportModel_ing_Tips"), m_listItems);
    auto *task = new AddResTask(m_service, m_op, groupUuid, name, QString(), QString(), data);
    // With the dialog as context, the handler runs in the dialog's thread and is dropped if the
    // dialog is destroyed first.
    connect(task, &AddResTask::onResult, this, [this](bool ok, const QString &group, const VisionResInfo &info) {
        qCDebug(lcVision) << "ResourceManageDlg::addRes...onResult..." << ok << group << info.uuid << info.name
                          << QThread::currentThreadId();
        // The overlay goes before the message box, which blocks until it is answered.
        closeWaiting();
        if (ok) {
            rememberItem(group, info);
            // The user may have changed groups during the upload. The model is remembered either
            // way, but a tile is added only if its group is still the selected one.
            if (selectedGroupUuid() == group)
                addResItem(group, info);
        }
        WMessageBox::showMessage(tr_("#IDS_Tips"),
                                 tr_(ok ? "#IDS_ImportModel_success" : "#IDS_ImportModel_failed"),
                                 tr_("#IDS_OK") + QLatin1Char('|'), 350, this);
    });
    // Handed over only after the connection is made, so that even a quick result is not missed.
    m_service->addTask(task);
}
