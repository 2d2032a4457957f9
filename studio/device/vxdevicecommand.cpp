/*
 * Builds the pieces of a device model, runs the command thread that talks to the device, and turns
 * the thread's answers into history entries, callbacks and signals. Pieces call back through Link,
 * which forwards their questions to the model and their news to its signals. An answer arrives as
 * a queued signal in slot_ResultProcessing(), which records accepted edits before it runs the
 * callbacks. Stopping first raises m_stopping, so that onModelThread() refuses new work, then ends
 * the thread and has the queue answer what was discarded. A later start creates a new thread.
 */
#include "vxdevicecommand.h"

#include "vxdevicecapabilities.h"
#include "vxdeviceimages.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxdevicescripts.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxmodellink.h"
#include "vxsavesequence.h"
#include "vxsettingsfile.h"

#include "devicelogging.h"
#include "vxblockingcall.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "waitworker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDebug>
#include <QThread>

// What the pieces ask of the model, answered by the model.
class VXDeviceCommand::Link final : public VXModelLink
{
public:
    explicit Link(VXDeviceCommand &model) : m_model(model) {}

    QPointer<VXDeviceConnector> connector() const override { return m_model.m_connector; }
    VXDeviceCommandThread *commandThread() const override { return m_model.m_thread; }
    bool onModelThread(const std::function<void()> &fn) override { return m_model.onModelThread(fn); }
    bool isRfidDevice() const override { return m_model.m_rfid; }
    bool isImmediateMode() const override { return m_model.m_immediate; }
    bool isVision() const override { return m_model.m_vision; }
    bool isSettingCmd(const QString &cmd) const override { return m_model.isSettingCmd(cmd); }
    QObject *life() override { return &m_model; }
    VXDeviceCommandPtr handle() override { return VXDeviceCommandPtr(&m_model); }
    void cmdChanged(const QStringList &cmds, bool valueChanged) override { emit m_model.cmdChanged(cmds, valueChanged); }
    void cmdValueChanged(const QVariantMap &changed, bool blockSignals) override
    {
        emit m_model.cmdValueChanged(changed, blockSignals);
    }
    void importRebootValuesChanged(const QVariantMap &changed, bool blockSignals) override
    {
        emit m_model.cmdValueChanged_ImportReboot(changed, blockSignals);
    }
    void importResultSpecialCmds(const QStringList &cmds) override { emit m_model.signal_ImportResultSpecialCmds(cmds); }
    void configLibsImported() override { emit m_model.MPCADDImportChangeUI(); }
    // The signal carries true while the history holds entries and false once it is empty.
    void historyChanged(bool notEmpty) override { emit m_model.signal_ChangedCmdsHistoryChange(notEmpty); }
    void roiAreasChanged(const QVariantMap &changed) override { emit m_model.roiAreaAttributeChanged(changed); }
    void editsAnswered() override { emit m_model.editsAnswered(); }

private:
    VXDeviceCommand &m_model;
};

VXDeviceCommand::VXDeviceCommand(QPointer<VXDeviceConnector> connector, QObject *parent)
    : QObject(parent), m_connector(connector)
{
    m_link = std::make_unique<Link>(*this);
    m_values = std::make_unique<VXDeviceValues>();
    // m_scripts is still null here. The lambda reads it when it is called, so the journal must not
    // ask for the data formats while it is being built.
    m_journal = std::make_unique<VXEditJournal>(*m_link, *m_values, [this] { return m_scripts->currentDataFormats(); });
    m_caps = std::make_unique<VXDeviceCapabilities>(*m_link, *m_values, *m_journal);
    m_queue = std::make_unique<VXDeviceQueue>(*m_link, *m_caps);
    m_pages = std::make_unique<VXDevicePages>(*m_link, *m_values, *m_journal);
    // The buffer size comes from m_save, which is built next, so this lambda too may run only
    // after the constructor has gone past that point.
    m_scripts = std::make_unique<VXDeviceScripts>(*m_link, *m_values, *m_journal, *m_queue,
                                                  [this] { return m_save->bufferSize(); });
    m_save = std::make_unique<VXSaveSequence>(*m_link, *m_values, *m_journal, *m_scripts, *m_pages,
                                              [this] { return m_sync->syncSettingsEx(true, true); });
    m_edits = std::make_unique<VXEditSender>(*m_link, *m_values, *m_journal, *m_queue, *m_scripts, *m_save);
    m_images = std::make_unique<VXDeviceImages>(*m_link, *m_values, *m_journal, *m_caps, *m_edits);
    m_sync = std::make_unique<VXDeviceSync>(*m_link, *m_values, *m_journal, *m_caps, *m_queue, *m_pages, *m_scripts,
                                            *m_images, *m_edits);
    m_settingsFile = std::make_unique<VXSettingsFile>(*m_link, *m_values, *m_journal, *m_caps, *m_queue, *m_pages,
                                                      *m_scripts, *m_save, *m_edits);
    // Signals queued from the command thread to this object can carry these types only when they
    // are registered by name.
    qRegisterMetaType<VXDeviceCommandPtr>("VXDeviceCommandPtr");
    qRegisterMetaType<ChangedCmdInfo>("ChangedCmdInfo");
    // Creates and connects the thread but leaves it unstarted. It comes last because the slots it
    // is connected to use the pieces built above.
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

// The thread is stopped here in the body, while the pieces still exist: stopThread() calls the
// queue, and running jobs may still use the others.
VXDeviceCommand::~VXDeviceCommand()
{
    qCDebug(lcDevice) << "VXDeviceCommand::~VXDeviceCommand...";
    stopThread();
}

bool VXDeviceCommand::onModelThread(const std::function<void()> &fn)
{
    // Checked before anything is posted, so that a job on the command thread does not start
    // waiting for a model thread that is itself waiting for that job to end.
    if (m_stopping)
        return false;
    if (QThread::currentThread() == thread()) {
        fn();
        return true;
    }
    // fn is captured by reference, which holds because the caller is blocked until the call is
    // over. m_stopping is read again inside, as a stop may begin between posting the call and
    // running it.
    return vxBlockingCall(this, [this, &fn] {
        if (!m_stopping)
            fn();
    });
}

// ---- thread -------------------------------------------------------------------------

void VXDeviceCommand::createThread()
{
    // The thread object has no parent. stopThread() is what hands it to deleteLater().
    m_thread = new VXDeviceCommandThread;
    if (m_connector)
        m_thread->setConnector(m_connector.data());
    connectThread();
}

// The thread object emits from its own running thread while the model lives on another, so these
// automatic connections are queued and the slots run on the model's thread.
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

// Does nothing when the thread is already running. The start flag counts only when a new thread
// has to be created after a stop; a thread that exists but is idle, as after construction, is
// started even with false.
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
    // Cleared before the start, because onModelThread() turns every job away while it is set.
    m_stopping = false;
    m_thread->start(QThread::InheritPriority);
}

bool VXDeviceCommand::initialize(bool vision, bool quick)
{
    if (!m_connector)
        return false;
    m_vision = vision;
    startThread(true);
    // A quick start leaves the device's settings unread, so callers get true without any answer
    // list having been filled by this call.
    if (quick)
        return true;
    const bool ok = m_sync->syncDeviceSettings(true);
    // Looked at after the sync, which is what fills these answers. The connector is tested again
    // because it is a weak pointer and may have gone during the sync.
    if (!m_values->getOriginalValue(QStringLiteral("SOPQAO")).isEmpty()
        && !m_values->getOriginalValue(QStringLiteral("SOPQDB")).isEmpty() && m_connector)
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

// Runs as the work of runWithWaiting() and gets the model as a weak pointer. It asks the thread to
// stop and then blocks until it has; false means that there was no model or no thread to stop.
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
    // Cut before the wait, so that nothing the ending thread emits from here on is passed to the
    // model.
    disconnect(m_thread, nullptr, this, nullptr);
    if (m_thread->isRunning())
        runWithWaiting(QString(), &VXDeviceCommand::stopThreadWorker, QPointer<QObject>(this),
                       QVariant());
    else
        m_thread->requestStop();
    // A stop nested in the wait above has already taken the thread down.
    if (!m_thread)
        return;
    // Comes after the thread has been told to stop, so that callers whose requests will not be
    // carried out still get an answer.
    m_queue->answerDiscarded();
    m_thread->deleteLater();
    // Null is what makes the next startThread() create and connect a new thread.
    m_thread = nullptr;
}

// Gives a running image request up to 60 seconds. Events are processed between the short sleeps
// because answers reach the model as queued calls, which a plain sleep would hold up. When the
// time is over the thread is stopped all the same.
bool VXDeviceCommand::waitImageAndStopThread()
{
    QElapsedTimer timer;
    timer.start();
    while (m_images->isImageRequestRunning() && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(10);
    }
    stopThread();
    return true;
}

// Immediate mode is the opposite of the RFID flag: edits of an RFID device are gathered in the
// history instead of being sent as they are made.
void VXDeviceCommand::setRfidDevice(bool rfid)
{
    m_rfid = rfid;
    m_immediate = !rfid;
}

void VXDeviceCommand::slot_ResultProcessing(bool bRet, QByteArray byteResponse,
                                            _struResultUserDatas struUserData)
{
    if (bRet) {
        // A text set to empty that the device answered with its own value was not emptied:
        // the device keeps that value, which is what the pages show; nothing is pending.
        QStringList emptied;
        // Looks only at entries that record an edit and set an empty value. The three named
        // commands are left out, so an empty value of theirs is not held against the reply.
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
            // The stored form of an answer ends with its status byte, so 0x06 is added to the bare
            // value.
            m_values->updateTagValue(it.key(), it.value() + char(0x06));
            // One kept value turns the result of the whole batch to false: none of its edits is
            // recorded below, and each callback hears false.
            bRet = false;
        }
        for (const _struResultUserData &entry : qAsConst(struUserData.list)) {
            if (bRet && entry.apply)
                m_journal->addChangedCmd(entry.userData.value<ChangedCmdInfo>());
        }
    }
    // Callbacks run from the last added to the first: with A added before B, B is answered first.
    // They come after the recording, so they see the history already updated.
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
