#include "vxdevicecommand.h"

#include "configlib.h"
#include "devicelogging.h"
#include "vxblockingcall.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "waitworker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

VXDeviceCommand::VXDeviceCommand(QPointer<VXDeviceConnector> connector, QObject *parent)
    : QObject(parent), m_connector(connector)
{
    qRegisterMetaType<VXDeviceCommandPtr>("VXDeviceCommandPtr");
    qRegisterMetaType<ChangedCmdInfo>("ChangedCmdInfo");
    createThread();
}

VXDeviceCommand::~VXDeviceCommand()
{
    qCDebug(lcDevice) << "VXDeviceCommand::~VXDeviceCommand...";
    stopThread();
}

bool VXDeviceCommand::onModelThread(const std::function<void()> &fn)
{
    if (m_stopping)
        return false;
    if (QThread::currentThread() == thread()) {
        fn();
        return true;
    }
    return vxBlockingCall(this, [this, &fn] {
        if (!m_stopping)
            fn();
    });
}

// ---- thread -------------------------------------------------------------------------

void VXDeviceCommand::createThread()
{
    m_thread = new VXDeviceCommandThread;
    if (m_connector)
        m_thread->setConnector(m_connector.data());
    connectThread();
}

void VXDeviceCommand::connectThread()
{
    connect(m_thread, &VXDeviceCommandThread::signal_ImageData, this, &VXDeviceCommand::signal_ImageData);
    connect(m_thread, &VXDeviceCommandThread::signal_ResultProcessing, this,
            &VXDeviceCommand::slot_ResultProcessing);
    connect(m_thread, &VXDeviceCommandThread::signal_ResultGetStatistics, this,
            &VXDeviceCommand::signal_ResultGetStatistics);
    connect(m_thread, &VXDeviceCommandThread::signal_ResultProcessCallback, this,
            &VXDeviceCommand::slot_ResultProcessCallback);
}

void VXDeviceCommand::startThread(bool start)
{
    if (m_thread && m_thread->isRunning())
        return;
    if (!m_thread) {
        m_stopping = false;
        createThread();
        if (start)
            m_thread->start(QThread::InheritPriority);
        return;
    }
    m_stopping = false;
    m_thread->start(QThread::InheritPriority);
}

bool VXDeviceCommand::initialize(bool vision, bool quick)
{
    if (!m_connector)
        return false;
    m_vision = vision;
    startThread(true);
    if (quick)
        return true;
    const bool ok = syncDeviceSettings(true);
    if (!getOriginalValue(QStringLiteral("SOPQAO")).isEmpty()
        && !getOriginalValue(QStringLiteral("SOPQDB")).isEmpty() && m_connector)
        m_connector->setTimeOut7E01(10000);
    return ok;
}

bool VXDeviceCommand::initializeThread(bool vision)
{
    if (!m_connector)
        return false;
    m_vision = vision;
    startThread(true);
    return true;
}

bool VXDeviceCommand::stopThreadWorker(QPointer<QObject> object, const QVariant &)
{
    auto *model = qobject_cast<VXDeviceCommand *>(object.data());
    if (!model || !model->m_thread)
        return false;
    model->m_thread->requestStop();
    model->m_thread->wait();
    return true;
}

void VXDeviceCommand::stopThread()
{
    if (!m_thread)
        return;
    // From here no job reaches the model any more; a job blocked on it is let go.
    m_stopping = true;
    disconnect(m_thread, nullptr, this, nullptr);
    if (m_thread->isRunning())
        runWithWaiting(QString(), &VXDeviceCommand::stopThreadWorker, QPointer<QObject>(this),
                       QVariant());
    else
        m_thread->requestStop();
    // A stop nested in the wait above has already taken the thread down.
    if (!m_thread)
        return;
    m_queue.answerDiscarded();
    m_thread->deleteLater();
    m_thread = nullptr;
}

bool VXDeviceCommand::waitImageAndStopThread()
{
    QElapsedTimer timer;
    timer.start();
    while (m_images.isImageRequestRunning() && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(10);
    }
    stopThread();
    return true;
}

void VXDeviceCommand::setRfidDevice(bool rfid)
{
    m_rfid = rfid;
    m_immediate = !rfid;
}

// ---- capabilities -------------------------------------------------------------------

bool VXDeviceCommand::isSupportMPCADD()
{
    if (m_capMPCADD < 0)
        m_capMPCADD = isCmdSupported(QStringLiteral("MPCADD")) ? 1 : 0;
    return m_capMPCADD == 1;
}

bool VXDeviceCommand::isSupportMPCQL0()
{
    if (m_capMPCQL0 < 0)
        m_capMPCQL0 = getOriginalValueString(QStringLiteral("MPCQL0")) != QLatin1String("0") ? 1 : 0;
    return m_capMPCQL0 == 1;
}

bool VXDeviceCommand::hasDBGCNT()
{
    if (m_capDBGCNT < 0)
        m_capDBGCNT = isCmdSupported(QStringLiteral("DBGCNT")) ? 1 : 0;
    return m_capDBGCNT == 1;
}

void VXDeviceCommand::requestStatistics(bool reset)
{
    if (hasDBGCNT() && m_thread)
        m_thread->requestStatistics(reset);
}

bool VXDeviceCommand::isComType0()
{
    if (m_capComType0 < 0)
        m_capComType0 = m_connector && m_connector->deviceInfo(QStringLiteral("COM Type")) == QLatin1String("0") ? 1 : 0;
    return m_capComType0 == 1;
}

bool VXDeviceCommand::isSupportGetImage()
{
    if (m_capImage >= 0)
        return m_capImage == 1;
    const auto info = [this](const char *key) {
        return m_connector ? m_connector->deviceInfo(QLatin1String(key)) : QString();
    };
    bool supported = !isOffline() && isCmdSupported(QStringLiteral("IMGGET")) && !isComType0()
        && info("TranCode") != QLatin1String("1") && info("Device Type") != QLatin1String("USB Device")
        && info("Base Som") != QLatin1String("1") && info("Base Ip Address").isEmpty();
    m_capImage = supported ? 1 : 0;
    return supported;
}

bool VXDeviceCommand::isOffline() const
{
    return !m_connector || m_connector->isOffLine();
}

bool VXDeviceCommand::isDeviceRemoved() const
{
    return m_connector && VXDeviceKit::Instance()->isDeviceRemove(m_connector->deviceId());
}

bool VXDeviceCommand::isCmdInConfigLib(const QString &cmd)
{
    return isSupportMPCADD() && !m_journal.libraries().isEmpty() && m_journal.libraries().first()->hasKey(cmd);
}

int VXDeviceCommand::incqfeLevel()
{
    if (m_incqfe < 0) {
        const QString text = getOriginalValueString(QStringLiteral("INCQFE"));
        m_incqfe = text == QLatin1String("1") ? 1 : text == QLatin1String("2") ? 2 : 0;
    }
    return m_incqfe;
}

QString VXDeviceCommand::normalizeConfigLibValue(const QString &text)
{
    QByteArray result;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        ConfigLib lib(QPointer<VXDeviceCommand>(this));
        if (!lib.parseBlock(part.toUtf8()))
            continue;
        if (!result.isEmpty())
            result += '|';
        result += lib.blockText().toUtf8();
    }
    return QString::fromUtf8(result);
}

void VXDeviceCommand::slot_ResultProcessing(bool bRet, QByteArray byteResponse,
                                            _struResultUserDatas struUserData)
{
    if (bRet) {
        for (const _struResultUserData &entry : qAsConst(struUserData.list)) {
            if (entry.apply)
                addChangedCmd(entry.userData.value<ChangedCmdInfo>());
        }
    }
    for (int i = struUserData.list.size() - 1; i >= 0; --i)
        struUserData.list.at(i).answer(bRet, byteResponse);
}

void VXDeviceCommand::slot_ResultProcessCallback(VXDeviceCommandPtr devCommand,
                                                 QMap<QString, QByteArray> mapResult,
                                                 _struProcessCallback struCB)
{
    if (struCB.callback)
        struCB.callback(devCommand, mapResult);
}

// ---- import -------------------------------------------------------------------------

bool VXDeviceCommand::applyImportedCmds(const QVector<ChangedCmdInfo> &entries, QStringList &failed)
{
    // Runs as a job too: the model is read and written on its own thread, the frames go
    // out on the calling one.
    QList<QByteArray> frames;
    QVariantMap deferred;
    bool built = false;
    if (!onModelThread([&] { built = buildChangedCmdStream(entries, false, frames, deferred, &failed); }) || !built)
        return false;
    const bool result = sendChangedCmds(frames, failed, false, false, false);
    onModelThread([&] { recordAccepted(entries, failed, deferred, false); });
    return result;
}

bool VXDeviceCommand::recordImportRebootCmds(const QVector<ChangedCmdInfo> &entries, bool blockSignals)
{
    QVariantMap map;
    for (int i = entries.size() - 1; i >= 0; --i) {
        const ChangedCmdInfo &e = entries.at(i);
        if (e.reboot != 1)
            continue;
        map.insert(e.cmd, e.value);
        addChangedCmd(e);
    }
    if (!map.isEmpty())
        emit cmdValueChanged_ImportReboot(map, blockSignals);
    return true;
}
