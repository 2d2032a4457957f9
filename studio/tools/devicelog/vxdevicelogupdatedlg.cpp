/*
 * Downloads the logs of the checked devices into one folder, a batch at a time. The rows come from
 * the connection registry; Start checks the folder, stores it in the settings and queues the
 * checked rows. startNextBatch() gives each row that gets its connection a thread of its own, and
 * finishDevice() counts every row off, the last one of a batch starting the next batch. The
 * counters and lists are touched only in the dialog's thread, as the workers report through queued
 * calls. While a run lasts, the dialog refuses to close.
 */
#include "vxdevicelogupdatedlg.h"

#include "toolfolders.h"

#include "toolslogging.h"
#include "vxdevicelogconnect.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogupdatingwidget.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxstyle.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using VXText::tr_;

namespace {
const QString kGroup = QStringLiteral("logUpdate");
} // namespace

bool VXDeviceLogUpdateDlg::compareIpAddress(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        if (i >= pa.size() || i >= pb.size())
            return false;
        bool oka = false, okb = false;
        const uint na = pa.at(i).toUInt(&oka, 10), nb = pb.at(i).toUInt(&okb, 10);
        if (!oka || !okb)
            return false;
        if (na != nb)
            return na < nb;
    }
    return false;
}

VXDeviceLogUpdateDlg::VXDeviceLogUpdateDlg(QWidget *parent)
    : WDialogEx(parent)
{
    VXDeviceLogConnectManager::holdRegistry();
    setObjectName(QStringLiteral("VXDeviceLogUpdateDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    initLayout();
    setTitle(tr_("#IDS_Log_Update"));
    setFixedSize(800, 700);
    QWidget *content = contentWidget();
    content->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    m_folder = VXSettings::instance()->value(QStringLiteral("dir"), kGroup, ToolFolders::downloadFolder()).toString();
    // The user may type the folder as well as pick it: what the box holds at the start is used.
    m_folderEdit = new QLineEdit(m_folder, content);
    m_folderEdit->setObjectName(QStringLiteral("editFolder"));
    m_folderEdit->setToolTip(m_folder.toHtmlEscaped());
    // textEdited is emitted for typing but not for setText(), so onSlelectPathBtnClicked() sets
    // the tooltip itself.
    connect(m_folderEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_folderEdit->setToolTip(text.toHtmlEscaped());
    });
    m_folderButton = new QPushButton(tr_("#IDS_Select_LogPath"), content);
    m_folderButton->setObjectName(QStringLiteral("btnSelectPath"));
    m_folderButton->setFixedSize(120, 50);
    m_startButton = new QPushButton(tr_("#IDS_Start"), content);
    m_startButton->setObjectName(QStringLiteral("btnStart"));
    m_startButton->setFixedSize(80, 50);
    for (QPushButton *b : { m_folderButton, m_startButton })
        b->setStyleSheet(VXStyle::qssButton);
    top->addWidget(m_folderEdit, 1);
    top->addWidget(m_folderButton);
    top->addWidget(m_startButton);
    v->addLayout(top);
    m_tree = new QTreeView(content);
    m_tree->setObjectName(QStringLiteral("treeDevices"));
    m_tree->setIconSize(QSize(48, 48));
    m_tree->setHeaderHidden(true);
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeView {   border: none;   font-size: 14px;}QTreeView::item:hover {   color: #000000;   background-color: "
        "#f0f0f0;}QTreeView::item:selected {   color: #FFFFFF;   background-color: #0c3484;}"));
    m_model = new QStandardItemModel(this);
    m_tree->setModel(m_model);
    v->addWidget(m_tree, 1);
    connect(m_folderButton, &QPushButton::clicked, this, &VXDeviceLogUpdateDlg::onSlelectPathBtnClicked);
    connect(m_startButton, &QPushButton::clicked, this, &VXDeviceLogUpdateDlg::onBeginBtnClicked);
    // The link is kept so that onStateChanged() can cut it while it sets the top item itself.
    m_itemLink = connect(m_model, &QStandardItemModel::itemChanged, this, &VXDeviceLogUpdateDlg::onItemChanged);
    // The tree gets its selection model from setModel(), so this has to come after it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VXDeviceLogUpdateDlg::onTreeSelectionChanged);
    initDeviceTree();
}

VXDeviceLogUpdateDlg::~VXDeviceLogUpdateDlg()
{
    // A parent can delete the dialog without a close event. Threads that still run are then waited
    // for without a limit, because a running QThread must not be deleted.
    for (Download &d : m_downloads) {
        if (d.thread) {
            d.thread->quit();
            d.thread->wait();
            delete d.thread;
        }
        if (d.connect)
            d.connect->release();
    }
    VXDeviceLogConnectManager::releaseRegistry();
}

void VXDeviceLogUpdateDlg::closeEvent(QCloseEvent *event)
{
    // Downloads report to this dialog: it stays until they ended.
    if (m_running) {
        event->ignore();
        return;
    }
    WDialogEx::closeEvent(event);
}

void VXDeviceLogUpdateDlg::initDeviceTree()
{
    m_allItem = new QStandardItem(tr_("#IDS_All_OnLine_Device"));
    m_allItem->setWhatsThis(QStringLiteral("allItem"));
    m_allItem->setEditable(false);
    m_allItem->setCheckable(true);
    m_allItem->setCheckState(Qt::Unchecked);
    m_model->appendRow(m_allItem);
    VXDeviceLogConnectManager *manager = VXDeviceLogConnectManager::instance();
    for (const QString &id : manager->deviceIds()) {
        const VXDeviceInfoMap info = manager->getDeviceInfo(id);
        if (info.isEmpty())
            continue;
        auto *row = new VXDeviceLogUpdatingWidget(info);
        // The object name carries the device id; startNextBatch() reads it back to find the
        // connection.
        row->setObjectName(id);
        m_rows.append(row);
        connect(row, &VXDeviceLogUpdatingWidget::stateChanged, this, &VXDeviceLogUpdateDlg::onStateChanged);
    }
    // Sorted before the tree items are made, so the tree and later the download queue follow the
    // address order. Rows that compare as equal keep the registry's order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](VXDeviceLogUpdatingWidget *a, VXDeviceLogUpdatingWidget *b) {
        return compareIpAddress(a->ipAddress(), b->ipAddress());
    });
    for (VXDeviceLogUpdatingWidget *row : qAsConst(m_rows)) {
        auto *child = new QStandardItem;
        child->setWhatsThis(QStringLiteral("devItem"));
        child->setEditable(false);
        child->setSizeHint(QSize(0, 100));
        m_allItem->appendRow(child);
        // The item must already be in the model, or its index would be invalid and the row would
        // not be placed. The tree owns the row from here on.
        m_tree->setIndexWidget(child->index(), row);
    }
    m_tree->expandAll();
}

void VXDeviceLogUpdateDlg::onStateChanged(int)
{
    int checked = 0;
    for (VXDeviceLogUpdatingWidget *row : qAsConst(m_rows))
        checked += row->isChecked() ? 1 : 0;
    // Setting the top item emits itemChanged, and onItemChanged() would copy its state to every
    // row: with 2 of 5 rows checked, the partial state would overwrite them all. The link is
    // therefore cut around the change.
    disconnect(m_itemLink);
    // Zero is tested first, so a tree without devices shows the top item unchecked rather than
    // checked.
    m_allItem->setCheckState(checked == 0 ? Qt::Unchecked : checked == m_rows.size() ? Qt::Checked : Qt::PartiallyChecked);
    m_itemLink = connect(m_model, &QStandardItemModel::itemChanged, this, &VXDeviceLogUpdateDlg::onItemChanged);
}

void VXDeviceLogUpdateDlg::onItemChanged(QStandardItem *item)
{
    if (item != m_allItem)
        return;
    // A click switches the top item between checked and unchecked; the partial state is set only
    // in onStateChanged(), while this handler is disconnected.
    for (VXDeviceLogUpdatingWidget *row : qAsConst(m_rows))
        row->setChecked(m_allItem->checkState());
}

void VXDeviceLogUpdateDlg::onTreeSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    for (const QModelIndex &i : deselected.indexes()) {
        // The row widget lies over its tree item, so the selection has to be passed on to it. The
        // top item has no widget, and the cast then gives null.
        if (auto *row = qobject_cast<VXDeviceLogUpdatingWidget *>(m_tree->indexWidget(i)))
            row->setSelected(false);
    }
    for (const QModelIndex &i : selected.indexes()) {
        if (auto *row = qobject_cast<VXDeviceLogUpdatingWidget *>(m_tree->indexWidget(i)))
            row->setSelected(true);
    }
}

void VXDeviceLogUpdateDlg::onSlelectPathBtnClicked()
{
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("opendir"), tr_("#IDS_Select_LogPath"),
                                                          QString(), this, m_folderEdit->text());
    if (chosen.size() != 1)
        return;
    const QString folder = chosen.first();
    // A folder that is refused changes neither the box nor the setting.
    if (QFileInfo(folder).isDir() && VXUIHelper::isDirWritable(folder)) {
        m_folder = folder;
        m_folderEdit->setText(folder);
        m_folderEdit->setToolTip(folder.toHtmlEscaped());
        VXSettings::instance()->setValue(QStringLiteral("dir"), folder, kGroup);
    } else {
        VXNotifier::toast(tr_("#IDS_DRI_NO_WRITE_PERMISSION"));
    }
}

void VXDeviceLogUpdateDlg::onBeginBtnClicked()
{
    // Only a whole path names a folder; a relative one would land wherever the studio runs.
    const QString typed = m_folderEdit->text().trimmed();
    if (typed.isEmpty() || QFileInfo(typed).isRelative()) {
        VXNotifier::toast(tr_("#IDS_LogFolder_NotWhole").arg(typed));
        return;
    }
    m_folder = QDir::cleanPath(typed);
    // mkpath() also succeeds for a folder that exists already, so a typed path may be new or old;
    // a new one is created here.
    if (!QDir().mkpath(m_folder) || !VXUIHelper::isDirWritable(m_folder)) {
        VXNotifier::toast(tr_("#IDS_Create_Dir_Error") + QStringLiteral(": ") + QDir::toNativeSeparators(m_folder));
        return;
    }
    // Downloads write where the setting says (the connection reads it).
    VXSettings::instance()->setValue(QStringLiteral("dir"), m_folder, kGroup);
    // The counters start over with the queue, since m_nextIndex and m_finished are positions in
    // it.
    m_queue.clear();
    m_finished = 0;
    m_nextIndex = 0;
    setControlsEnabled(false);
    for (VXDeviceLogUpdatingWidget *row : qAsConst(m_rows)) {
        if (row->isChecked()) {
            // Only rows that take part lose the result of an earlier run; the others keep theirs.
            row->clearState();
            m_queue.append(row);
        }
    }
    if (m_queue.isEmpty()) {
        setControlsEnabled(true);
        VXNotifier::toast(tr_("#IDS_Select_LogDevice"));
        return;
    }
    m_running = true;
    startNextBatch();
}

void VXDeviceLogUpdateDlg::startNextBatch()
{
    // finishDevice() comes back here after each batch, so this is where the run ends and the
    // dialog can be closed again.
    if (m_finished >= m_queue.size()) {
        m_running = false;
        setControlsEnabled(true);
        return;
    }
    m_startedInBatch = 0;
    m_finishedInBatch = 0;
    // Slots are positions in this list. Clearing it is possible because finishDevice() has joined
    // every thread of the batch before.
    m_downloads.clear();
    // One stamp serves the whole batch; it becomes part of the file names.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    // finishDevice() moves m_nextIndex on, not this loop, so here it is the start of the batch.
    // Were BatchSize 3, seven rows would run as 0 to 2, 3 to 5 and 6 alone.
    const int end = qMin(m_nextIndex + BatchSize, m_queue.size());
    QStringList ids;
    for (int i = m_nextIndex; i < end; ++i) {
        // Finish calls are queued to this same thread, so none can run before the loop ends and
        // compare against a count that is still growing.
        ++m_startedInBatch;
        VXDeviceLogUpdatingWidget *row = m_queue.at(i);
        ids << row->objectName();
        Download d;
        d.row = row;
        d.connect = VXDeviceLogConnectManager::instance()->getConnect(row->objectName());
        // The position of the entry that this pass appends; both branches below append exactly
        // one, which keeps the slots right.
        const int slot = m_downloads.size();
        if (!d.connect || !d.connect->tryAcquire()) {
            // Gone from the registry, or its log runs live: the row says so and the batch
            // counts it as finished.
            m_downloads.append(Download { {}, nullptr, row });
            // The entry just stored has no connection, so finishDevice() will not release one that
            // somebody else holds.
            row->showBusy();
            QMetaObject::invokeMethod(this, [this, slot] { finishDevice(slot); }, Qt::QueuedConnection);
            continue;
        }
        // Mode and stamp are set before the thread starts: the mode sends the received bytes to
        // the files, and the stamp is read when their names are built.
        d.connect->setMode(VXDeviceLogConnect::DownloadMode);
        d.connect->setTimeStamp(stamp);
        row->bindConnect(d.connect.data());
        QSharedPointer<VXDeviceLogConnect> conn = d.connect;
        d.thread = QThread::create([conn] { conn->downloadLog(); });
        d.thread->setObjectName(QStringLiteral("deviceLogDownload"));
        // The signal can come from the download thread, when connecting fails, or from the
        // connection's own thread; queued, it is handled in the dialog's thread either way.
        connect(d.connect.data(), &VXDeviceLogConnect::dLogUpdateFinish, this, [this, slot] { finishDevice(slot); },
                Qt::QueuedConnection);
        m_downloads.append(d);
        d.thread->start(QThread::InheritPriority);
    }
    emit batchStarted(ids);
}

void VXDeviceLogUpdateDlg::finishDevice(int slot)
{
    if (slot < 0 || slot >= m_downloads.size())
        return;
    Download &d = m_downloads[slot];
    if (d.connect) {
        // The connection lives on after the batch. Left connected, this handler would run again
        // with its old slot at the device's next download.
        disconnect(d.connect.data(), &VXDeviceLogConnect::dLogUpdateFinish, this, nullptr);
        d.connect->release();
    }
    if (d.thread) {
        // The finish signal can arrive shortly before the thread function has returned, and the
        // thread may be deleted only after that.
        d.thread->wait();
        delete d.thread;
        d.thread = nullptr;
    }
    // Rows that were busy are counted here too, or their batch would never complete.
    ++m_finishedInBatch;
    ++m_finished;
    ++m_nextIndex;
    // This must stay the last step: the next batch clears m_downloads, and the reference d is then
    // no longer valid.
    if (m_startedInBatch == m_finishedInBatch)
        startNextBatch();
}

void VXDeviceLogUpdateDlg::setControlsEnabled(bool enabled)
{
    m_folderEdit->setEnabled(enabled);
    m_folderButton->setEnabled(enabled);
    m_startButton->setEnabled(enabled);
    for (VXDeviceLogUpdatingWidget *row : qAsConst(m_rows))
        row->setEnabled(enabled);
    // The close button follows the other controls, in line with closeEvent(), which ignores a
    // close during a run.
    setCloseButtonEnabled(enabled);
}
