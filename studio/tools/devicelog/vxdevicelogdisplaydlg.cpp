/*
 * Shows the live log of one device in a table that can be filtered by level, and saves it as text.
 * One thread runs the reception, the registry relays the raw bytes to the connection's signal, a
 * parser on a second thread turns them into records, and onLogDataParsed() adds those to the
 * table. When the port drops, a third thread watches for the device and the reception is then
 * rebuilt. The connection is held exclusively from the constructor to stopReceive(), and
 * m_stopped, once set, turns late queued calls into no-ops.
 */
#include "vxdevicelogdisplaydlg.h"

#include "vxfilewrite.h"

#include "toolfolders.h"

#include "comboboxex.h"
#include "connstatecheckworker.h"
#include "devicelogtablemodel.h"
#include "logactsender.h"
#include "logdataparseworker.h"
#include "toolslogging.h"
#include "vxdevicelogconnect.h"
#include "vxdevicelogconnectmanager.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Threads are asked to end and given this long; a reader that never answers costs no more.
constexpr int kJoinMs = 2000;

// Clears the caller's pointer in either case, so a second call does nothing and a new thread can
// be put in its place.
void joinThread(QThread *&thread)
{
    if (!thread)
        return;
    // This ends only an event loop. A thread that is inside a blocking call must be told to stop
    // by other means first, as stopReceiveThread() and endCheck() do.
    thread->quit();
    if (thread->wait(kJoinMs)) {
        delete thread;
    } else {
        qCWarning(lcTools) << "a device log thread did not end in time; it is deleted when it does";
        // Deleting a QThread that still runs would abort the program, so the deletion is left to
        // its finished signal.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
    thread = nullptr;
}
} // namespace

// Reads "level:name" items separated by bars. "0:Error|1:Warn:x|junk" gives -1 for All, 0 for
// Error and 1 for Warn: text after a second colon is cut, and an item without a colon or with a
// key that is no number is skipped. A level listed twice keeps its last name.
QMap<int, QString> VXDeviceLogDisplayDlg::parseLevelNames(const QString &text)
{
    QMap<int, QString> names;
    names.insert(-1, tr_("#IDS_All"));
    for (const QString &item : text.split(QLatin1Char('|'))) {
        const int colon = item.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        bool ok = false;
        const int level = item.left(colon).toInt(&ok, 10);
        if (!ok)
            continue;
        names.insert(level, item.mid(colon + 1).section(QLatin1Char(':'), 0, 0));
    }
    return names;
}

VXDeviceLogDisplayDlg::VXDeviceLogDisplayDlg(const QString &deviceId, QWidget *parent)
    : WDialogEx(parent)
    , m_levelNames(parseLevelNames(tr_("#ID_STLIST_DBGLVL")))
    , m_deviceId(deviceId)
{
    registerLogDataTypes();
    VXDeviceLogConnectManager::holdRegistry();
    setObjectName(QStringLiteral("VXDeviceLogDisplayDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    initLayout();
    setTitle(tr_("#ID_GRPNAME_DBGLVL"));
    setMinMaxButtonsVisible(false, true);
    setMinMaxButtonsEnabled(false, true);
    setMinimumSize(1200, 700);
    QWidget *content = contentWidget();
    content->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 6, 6, 6);
    top->setSpacing(6);
    auto *label = new QLabel(tr_("#ID_FRDTEXT_DBGLVL"), content);
    label->setObjectName(QStringLiteral("labLevel"));
    m_levelBox = new ComboBoxEx(content);
    m_levelBox->setObjectName(QStringLiteral("comboLevel"));
    m_levelBox->setMinimumWidth(120);
    m_levelBox->addItem(tr_("#IDS_All"));
    auto *clear = new QPushButton(tr_("#IDS_Clear"), content);
    clear->setObjectName(QStringLiteral("btnClear"));
    auto *save = new QPushButton(tr_("#IDS_Save"), content);
    save->setObjectName(QStringLiteral("btnSave"));
    for (QPushButton *b : { clear, save }) {
        b->setMinimumSize(60, 20);
        b->setStyleSheet(VXStyle::qssButton);
    }
    top->addWidget(label);
    top->addWidget(m_levelBox);
    top->addStretch(1);
    top->addWidget(clear);
    top->addWidget(save);
    v->addLayout(top);

    m_model = new DeviceLogTableModel(m_levelNames, this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // Column 1 holds the level name, and onCurrentIndexChanged() filters by that text.
    m_proxy->setFilterKeyColumn(1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseSensitive);
    m_table = new QTableView(content);
    m_table->setObjectName(QStringLiteral("tableLog"));
    m_table->setStyleSheet(QStringLiteral("QTableView::item:hover{color:#000000;}"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(true);
    m_table->setModel(m_proxy);
    m_table->setColumnWidth(0, 180);
    m_table->setColumnWidth(1, 80);
    m_table->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_table, 1);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &i) { m_table->resizeRowToContents(i.row()); });
    // Connected after the All entry was added: that first entry changes the current index and
    // would otherwise already call the handler.
    connect(m_levelBox, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &VXDeviceLogDisplayDlg::onCurrentIndexChanged);
    connect(clear, &QPushButton::clicked, this, &VXDeviceLogDisplayDlg::cleanBtnClicked);
    connect(save, &QPushButton::clicked, this, &VXDeviceLogDisplayDlg::saveBtnClicked);
    // Closing ends the reception; the destruction that follows finds it ended.
    connect(this, &QDialog::finished, this, &VXDeviceLogDisplayDlg::stopReceive);

    m_conn = VXDeviceLogConnectManager::instance()->getConnect(m_deviceId);
    // Only one user may have the connection at a time. Without it the dialog still opens, but
    // startLogReceive() returns at once and the table stays empty.
    m_acquired = m_conn && m_conn->tryAcquire();
    if (m_conn && !m_acquired)
        qCWarning(lcTools) << "the device's log connection is in use by a download";
    createParsePair();
    startLogReceive();
}

VXDeviceLogDisplayDlg::~VXDeviceLogDisplayDlg()
{
    // Does nothing if closing already ended the reception; it matters when the dialog is destroyed
    // without having been closed.
    stopReceive();
    VXDeviceLogConnectManager::releaseRegistry();
}

void VXDeviceLogDisplayDlg::setLevelOptions(const QStringList &levels)
{
    m_levelOptions = levels;
    QSet<int> offered;
    for (const QString &l : levels)
        offered.insert(l.toInt());
    // Walking the names rather than the given list puts the entries in order of level number and
    // leaves out levels that have no name. Entries are added after All, so this is meant to be
    // called once.
    for (auto it = m_levelNames.cbegin(); it != m_levelNames.cend(); ++it) {
        if (it.key() != -1 && offered.contains(it.key()))
            m_levelBox->addItem(it.value());
    }
}

void VXDeviceLogDisplayDlg::createParsePair()
{
    if (m_parseThread)
        return;
    m_parseThread = new QThread;
    m_parseThread->setObjectName(QStringLiteral("deviceLogParse"));
    // Created without a parent, because Qt does not move an object that has one to another thread.
    // It is freed through the thread's finished signal, so m_parser must not be used once that
    // thread was joined.
    m_parser = new LogDataParseWorker;
    m_parser->moveToThread(m_parseThread);
    connect(m_parser, &LogDataParseWorker::logDataParsed, this, &VXDeviceLogDisplayDlg::onLogDataParsed,
            Qt::QueuedConnection);
    connect(m_parseThread, &QThread::finished, m_parser, &QObject::deleteLater);
    m_parseThread->start(QThread::InheritPriority);
}

void VXDeviceLogDisplayDlg::startLogReceive()
{
    if (m_stopped || !m_acquired)
        return;
    LogActSender::send(m_deviceId, true);
    // Does nothing on the first start; after a reconnect the old parser is gone and a new one is
    // needed before the links below are made.
    createParsePair();
    // Set before the reception starts, because the registry emits the bytes as a signal only in
    // this mode.
    m_conn->setMode(VXDeviceLogConnect::LiveMode);
    m_links << connect(m_conn.data(), &VXDeviceLogConnect::logDataReceived, m_parser, &LogDataParseWorker::addData,
                       Qt::QueuedConnection);
    m_links << connect(m_conn.data(), &VXDeviceLogConnect::logDisconnect, this,
                       &VXDeviceLogDisplayDlg::logDataDisconnect, Qt::QueuedConnection);
    // The thread's own reference keeps the connection alive if the thread outlasts both the join
    // time and the dialog.
    QSharedPointer<VXDeviceLogConnect> conn = m_conn;
    m_recvThread = QThread::create([conn] { conn->startLogRecv(); });
    m_recvThread->setObjectName(QStringLiteral("deviceLogReceive"));
    m_recvThread->start(QThread::InheritPriority);
}

void VXDeviceLogDisplayDlg::stopReceiveThread()
{
    // The links go first, so that nothing received while stopping is sent on to a parser that is
    // about to end.
    for (const QMetaObject::Connection &c : qAsConst(m_links))
        disconnect(c);
    m_links.clear();
    if (m_recvThread) {
        // The receiving function runs without an event loop, so this call, not quit(), is what
        // lets the join succeed.
        m_conn->stopLogRecv();
        joinThread(m_recvThread);
        emit logDataReceivedFinish();
    }
}

void VXDeviceLogDisplayDlg::endLogReceive()
{
    // A dialog that never got the connection must not switch off a log that it did not switch on.
    if (m_acquired)
        LogActSender::send(m_deviceId, false);
    stopReceiveThread();
    if (m_parseThread) {
        // Ended after the receive thread, the source of its input. The worker deletes itself with
        // the thread, so the pointer is only cleared here.
        joinThread(m_parseThread);
        m_parser = nullptr;
    }
}

void VXDeviceLogDisplayDlg::endCheck()
{
    if (m_checker)
        m_checker->stop();
    joinThread(m_checkThread);
    m_checker = nullptr;
}

void VXDeviceLogDisplayDlg::stopReceive()
{
    if (m_stopped)
        return;
    // Set before anything is torn down: a reconnect or drop that is already queued then finds it
    // and returns.
    m_stopped = true;
    endCheck();
    endLogReceive();
    if (m_conn && m_acquired) {
        // Released last, after the reception was ended, so that a download can take the connection
        // from here on.
        m_conn->release();
        m_acquired = false;
    }
}

void VXDeviceLogDisplayDlg::logDataDisconnect()
{
    if (m_stopped)
        return;
    qCInfo(lcTools) << "the device's log port dropped; waiting for it";
    stopReceiveThread();
    // One checker is enough; a further drop reported while it runs starts no second one.
    if (m_checkThread)
        return;
    const int interval = VXSettings::instance()->value(QStringLiteral("reconnectMs"), QStringLiteral("deviceLog"), 500).toInt();
    m_checker = new ConnStateCheckWorker(m_deviceId, interval);
    m_checkThread = new QThread;
    m_checkThread->setObjectName(QStringLiteral("deviceLogCheck"));
    m_checker->moveToThread(m_checkThread);
    connect(m_checkThread, &QThread::started, m_checker, &ConnStateCheckWorker::checkState);
    connect(m_checkThread, &QThread::finished, m_checker, &QObject::deleteLater);
    connect(m_checker, &ConnStateCheckWorker::reconnect, this, &VXDeviceLogDisplayDlg::onReconnect, Qt::QueuedConnection);
    m_checkThread->start(QThread::InheritPriority);
}

void VXDeviceLogDisplayDlg::onReconnect()
{
    if (m_stopped)
        return;
    // This runs in the dialog's thread, so joining the checker's thread here is not a thread
    // waiting for itself.
    endCheck();
    // The receive thread is already gone by now; this also sends the switch-off and drops the
    // parser, so the restart begins with a new one.
    endLogReceive();
    // The reader gets a moment before its log is switched on again.
    QTimer::singleShot(500, this, [this] {
        // The dialog may have been closed during the 500 ms.
        if (!m_stopped)
            startLogReceive();
    });
}

void VXDeviceLogDisplayDlg::onLogDataParsed(QList<stLogData> logDataList)
{
    // m_all keeps the records of every level, whatever the filter shows, because saving writes
    // from it. Beyond MaxRecords the oldest one goes.
    for (const stLogData &r : qAsConst(logDataList)) {
        m_all.append(r);
        if (m_all.size() > MaxRecords)
            m_all.removeFirst();
    }
    if (logDataList.isEmpty())
        return;
    // A user who scrolled up to read older lines keeps them in view; the view follows the
    // newest line again once they scroll back to the end.
    QScrollBar *bar = m_table->verticalScrollBar();
    // Taken before the append, since new rows raise the maximum and the view would no longer count
    // as being at the end.
    const bool atEnd = bar->value() >= bar->maximum();
    const int before = m_proxy->rowCount();
    const int topRow = m_table->rowAt(0);
    m_table->setUpdatesEnabled(false);
    m_model->appendLogData(logDataList);
    m_table->setUpdatesEnabled(true);
    if (atEnd) {
        m_table->scrollToBottom();
        return;
    }
    // Lines dropped from the top of a full log move the rest up: the same lines stay in view.
    const int dropped = before + logDataList.size() - m_proxy->rowCount();
    // In a log that is full at 1000 rows with no filter set, 5 new lines leave 1000 rows, so
    // dropped is 5 and the line that was at row 20 is brought to the top from row 15. An empty
    // table gives topRow -1 and is left alone.
    if (topRow >= 0 && dropped > 0 && m_proxy->rowCount() > 0)
        m_table->scrollTo(m_proxy->index(qMax(0, topRow - dropped), 0), QAbstractItemView::PositionAtTop);
}

void VXDeviceLogDisplayDlg::onCurrentIndexChanged(const QString &value)
{
    int found = -1;
    bool any = false;
    for (auto it = m_levelNames.cbegin(); it != m_levelNames.cend(); ++it) {
        if (it.value() == value) {
            found = it.key();
            any = true;
            break;
        }
    }
    // All, or a text that matches no name, sets an empty filter, which lets every row through.
    if (any && found != -1)
        m_proxy->setFilterFixedString(m_levelNames.value(found));
    else
        m_proxy->setFilterFixedString(QString());
    m_table->resizeRowsToContents();
    m_table->scrollToBottom();
}

void VXDeviceLogDisplayDlg::cleanBtnClicked()
{
    m_all.clear();
    m_model->clear();
}

void VXDeviceLogDisplayDlg::saveBtnClicked()
{
    const QString group = QStringLiteral("logSave");
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_Select_LogSaveFile"),
                                                          QStringLiteral("Log (*.txt)"), this,
                                                          ToolFolders::startFolder(group, QStringLiteral("dir")));
    if (chosen.size() != 1)
        return;
    ToolFolders::remember(group, QStringLiteral("dir"), chosen.first());
    QString text;
    // Saves all kept records, not just those shown. A record without a level is written with the
    // text of the All entry, which stands under -1, and a level without a name leaves its column
    // empty.
    for (const stLogData &r : qAsConst(m_all))
        text += r.time + QLatin1Char('\t') + m_levelNames.value(r.level) + QLatin1Char('\t') + r.data + QLatin1Char('\n');
    // Put in place only when whole: a full volume leaves the old file, and the user is told.
    const QString error = VXFileWrite::writeFile(chosen.first(), text.toUtf8());
    if (!error.isEmpty()) {
        qCWarning(lcTools).noquote() << "live log not saved:" << error;
        WMessageBox::showPlainMessage(tr_("#IDS_Tips"), tr_("#IDS_File_Write_Fail").arg(error), tr_("#IDS_MessageBox_OK"), 400);
    }
}

// The last column takes what integer division leaves over: a width of 1001 gives 200, 100 and 701,
// so the columns fill the view exactly.
void VXDeviceLogDisplayDlg::fitColumns()
{
    const int w = m_table->viewport()->width();
    m_table->setColumnWidth(0, 2 * w / 10);
    m_table->setColumnWidth(1, w / 10);
    m_table->setColumnWidth(2, w - 2 * w / 10 - w / 10);
}

void VXDeviceLogDisplayDlg::showEvent(QShowEvent *event)
{
    WDialogEx::showEvent(event);
    fitColumns();
}

void VXDeviceLogDisplayDlg::resizeEvent(QResizeEvent *event)
{
    WDialogEx::resizeEvent(event);
    fitColumns();
}
