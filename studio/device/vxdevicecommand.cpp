#include "vxdevicecommand.h"

#include "configlib.h"
#include "devicelogging.h"
#include "vxblockingcall.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxeditcommit.h"
#include "waitworker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDebug>
#include <QThread>

VXDeviceCommand::VXDeviceCommand(QPointer<VXDeviceConnector> connector, QObject *parent)
    : QObject(parent), m_connector(connector)
{
    qRegisterMetaType<VXDeviceCommandPtr>("VXDeviceCommandPtr");
    qRegisterMetaType<ChangedCmdInfo>("ChangedCmdInfo");
    createThread();
}

bool VXDeviceCommand::isSettingCmd(const QString &cmd) const
{
    return VXDeviceConfigs::instance()->isSettingCmd(cmd, m_rfid);
}

const VXComposedCommands *VXDeviceCommand::composedCommands() const
{
    return VXDeviceConnector::composedCommandsOf(m_connector.data());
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
    const bool ok = m_sync.syncDeviceSettings(true);
    if (!m_values.getOriginalValue(QStringLiteral("SOPQAO")).isEmpty()
        && !m_values.getOriginalValue(QStringLiteral("SOPQDB")).isEmpty() && m_connector)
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

bool VXDeviceCommand::settleEdits(int timeoutMs)
{
    VXEditCommit::finishAll();
    if (m_edits.unanswered() == 0)
        return true;
    qCDebug(lcDevice) << "VXDeviceCommand::settleEdits...waiting for" << m_edits.unanswered();
    // The user's clicks and keys wait; the device's answers and the window's timers go on.
    const QPointer<VXDeviceCommand> self(this);
    QEventLoop loop;
    connect(this, &VXDeviceCommand::editsAnswered, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (m_edits.unanswered() > 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !self || m_edits.unanswered() == 0;
}

void VXDeviceCommand::slot_ResultProcessing(bool bRet, QByteArray byteResponse,
                                            _struResultUserDatas struUserData)
{
    if (bRet) {
        // A text set to empty that the device answered with its own value was not emptied:
        // the device keeps that value, which is what the pages show; nothing is pending.
        QStringList emptied;
        for (const _struResultUserData &entry : qAsConst(struUserData.list)) {
            const ChangedCmdInfo info = entry.userData.value<ChangedCmdInfo>();
            if (entry.apply && info.value.toByteArray().isEmpty() && info.cmd != QLatin1String("DFMADD")
                && info.cmd != QLatin1String("LUAQRY") && info.cmd != QLatin1String("MPCADD"))
                emptied.append(info.cmd);
        }
        const QMap<QString, QByteArray> kept =
            keptOnEmptying(emptied, byteResponse, VXDeviceConnector::composedCommandsOf(m_connector));
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
            qCDebug(lcDevice) << "VXDeviceCommand::slot_ResultProcessing...not emptied" << it.key();
            m_values.updateTagValue(it.key(), it.value() + char(0x06));
            bRet = false;
        }
        for (const _struResultUserData &entry : qAsConst(struUserData.list)) {
            if (bRet && entry.apply)
                m_journal.addChangedCmd(entry.userData.value<ChangedCmdInfo>());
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
