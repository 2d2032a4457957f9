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
    answerDiscarded();
    m_thread->deleteLater();
    m_thread = nullptr;
}

// Requests and jobs that never ran are answered once, with failure.
namespace {
void answerFailed(const QList<_struRequest> &requests)
{
    for (const _struRequest &r : requests) {
        if (r.type == 0) {
            const auto &list = r.cmd.userDatas.list;
            for (int i = list.size() - 1; i >= 0; --i) {
                if (list[i].pfn)
                    list[i].pfn(false, QByteArray(), list[i].receiver, list[i].userData);
            }
        } else if (r.proc.result.pfn) {
            r.proc.result.pfn(false, QByteArray(), r.proc.result.receiver, r.proc.result.userData);
        }
    }
}
} // namespace

void VXDeviceCommand::answerDiscarded()
{
    QList<_struRequest> requests;
    QList<_struProcessCallback> jobs;
    m_thread->takeQueued(requests, jobs);
    answerFailed(requests);
    for (const _struProcessCallback &job : qAsConst(jobs)) {
        if (job.callback)
            job.callback(VXDeviceCommandPtr(this), VXJobResult());
    }
}

void VXDeviceCommand::clearRequests()
{
    if (!m_thread)
        return;
    QList<_struRequest> requests;
    m_thread->takeQueuedRequests(requests);
    answerFailed(requests);
}

bool VXDeviceCommand::waitImageAndStopThread()
{
    QElapsedTimer timer;
    timer.start();
    while (!m_imageReady && timer.elapsed() < 60000) {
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

namespace {
bool hasPrefix(const QString &cmd)
{
    const QChar first = cmd.isEmpty() ? QChar() : cmd.at(0);
    return first == QLatin1Char('@') || first == QLatin1Char('#');
}

QString withoutPrefix(const QString &cmd)
{
    return hasPrefix(cmd) ? cmd.mid(1) : cmd;
}

bool ackedData(const VXIndexedTags &list, const QString &cmd, QByteArray &value)
{
    const QByteArray *data = list.data(cmd);
    return data && VXParseDataStreamResult(*data, value) == DataResultAck;
}

bool ackedText(const VXIndexedTags &list, const QString &cmd, QString &text)
{
    return list.ackedText(cmd, text);
}

QByteArray ackedValue(const VXIndexedTags &list, const QString &cmd, bool base64)
{
    QByteArray value;
    if (!ackedData(list, cmd, value))
        return QByteArray();
    return base64 ? QByteArray::fromBase64(value) : value;
}
} // namespace

// ---- answer lists -------------------------------------------------------------------

void VXIndexedTags::assign(const TagList &list)
{
    m_list = list;
    rebuild();
}

void VXIndexedTags::rebuild()
{
    m_commands.clear();
    m_tags.clear();
    for (int e = 0; e < m_list.size(); ++e) {
        const auto &entry = m_list.at(e);
        // No command name splits into a tag of another length.
        if (entry.first.size() != 3)
            continue;
        if (!m_tags.contains(entry.first))
            m_tags.insert(entry.first, e);
        const SubTagList &subTags = entry.second;
        for (int s = 0; s < subTags.size(); ++s) {
            const QString key = entry.first + subTags.at(s).name;
            if (!m_commands.contains(key))
                m_commands.insert(key, positionOf(e, s));
        }
    }
}

VXIndexedTags::Position VXIndexedTags::positionOf(int entry, int subTag) const
{
    const QByteArray &data = m_list.at(entry).second.at(subTag).data;
    Position at{entry, subTag, QString(), VXCheckDataACK(data)};
    if (at.acked) {
        // Answers are nearly always ASCII, which Latin-1 reads as UTF-8 does, faster.
        const char *bytes = data.constData();
        const int size = data.size() - 1;
        int i = 0;
        while (i < size && uchar(bytes[i]) < 0x80)
            ++i;
        at.text = i == size ? QString::fromLatin1(bytes, size) : QString::fromUtf8(bytes, size);
    }
    return at;
}

const VXIndexedTags::Position *VXIndexedTags::find(const QString &key) const
{
    const auto it = m_commands.constFind(key);
    return it == m_commands.constEnd() ? nullptr : &it.value();
}

bool VXIndexedTags::update(const QString &cmd, const QByteArray &value)
{
    if (!VXUpdateTags(m_list, cmd, value))
        return false;
    // The value went into the first entry of its tag, which now holds the command's first
    // sub-tag; an entry it had to add is the last one.
    const QString joined = withoutPrefix(cmd);
    const QString tag = joined.left(3), name = joined.mid(3, 3);
    auto t = m_tags.constFind(tag);
    if (t == m_tags.constEnd())
        t = m_tags.insert(tag, m_list.size() - 1);
    const int e = t.value();
    const SubTagList &subTags = m_list.at(e).second;
    for (int s = 0; s < subTags.size(); ++s) {
        if (subTags.at(s).name == name) {
            m_commands.insert(tag + name, positionOf(e, s));
            break;
        }
    }
    return true;
}

bool VXIndexedTags::setData(const QString &cmd, const QByteArray &data)
{
    const auto it = m_commands.find(cmd.left(6));
    if (it == m_commands.end())
        return false;
    m_list[it->entry].second[it->subTag].data = data;
    *it = positionOf(it->entry, it->subTag);
    return true;
}

const VXIndexedTags::Position *VXIndexedTags::lookup(const QString &cmd) const
{
    // The plain six-letter name, the common case, is looked up without a copy.
    const bool prefixed = hasPrefix(cmd);
    if (cmd.size() != (prefixed ? 7 : 6))
        return nullptr;
    return find(prefixed ? cmd.mid(1) : cmd);
}

const QByteArray *VXIndexedTags::data(const QString &cmd) const
{
    const Position *at = lookup(cmd);
    return at ? &m_list.at(at->entry).second.at(at->subTag).data : nullptr;
}

bool VXIndexedTags::ackedText(const QString &cmd, QString &text) const
{
    const Position *at = lookup(cmd);
    if (!at || !at->acked)
        return false;
    text = at->text;
    return true;
}

bool VXIndexedTags::contains(const QString &cmd) const
{
    const QString joined = withoutPrefix(cmd);
    if (joined.size() < 3)
        return false;
    if (joined.size() == 3)
        return m_tags.contains(joined);
    return find(joined.left(6));
}

// ---- values -------------------------------------------------------------------------

QByteArray VXDeviceCommand::getValue(const QString &cmd, bool base64) const
{
    return ackedValue(m_current, cmd, base64);
}

QString VXDeviceCommand::getValueString(const QString &cmd, bool base64) const
{
    return QString::fromUtf8(getValue(cmd, base64));
}

QByteArray VXDeviceCommand::getOriginalValue(const QString &cmd, bool base64) const
{
    return ackedValue(m_range, cmd, base64);
}

QString VXDeviceCommand::getOriginalValueString(const QString &cmd, bool base64) const
{
    return QString::fromUtf8(getOriginalValue(cmd, base64));
}

QByteArray VXDeviceCommand::getThirdValue(const QString &cmd, bool base64) const
{
    return ackedValue(m_default, cmd, base64);
}

QString VXDeviceCommand::getThirdValueString(const QString &cmd, bool base64) const
{
    return QString::fromUtf8(getThirdValue(cmd, base64));
}

QVariant VXDeviceCommand::getChangedValue(const QString &cmd, ConfigLib *lib) const
{
    QVariant value;
    if (lib && lib->getValue(cmd, value))
        return value;
    for (const ChangedCmdInfo &info : m_history) {
        if (info.cmd == cmd)
            return info.value;
    }
    return QVariant();
}

QByteArray VXDeviceCommand::getEditedValue(const QString &cmd, ConfigLib *lib, bool base64) const
{
    QByteArray result;
    const QVariant changed = getChangedValue(cmd, lib);
    if (changed.isValid()) {
        if (cmd == QLatin1String("MPCADD")) {
            for (ConfigLib *l : m_configLibs) {
                const QByteArray block = l->blockText().toUtf8();
                if (block.isEmpty())
                    continue;
                if (!result.isEmpty())
                    result += '|';
                result += block;
            }
        } else {
            result = changed.toByteArray();
        }
    } else {
        result = getValue(cmd, false);
    }
    return base64 ? QByteArray::fromBase64(result) : result;
}

QString VXDeviceCommand::getEditedValueString(const QString &cmd, ConfigLib *lib, bool base64) const
{
    return QString::fromUtf8(getEditedValue(cmd, lib, base64));
}

QVariantMap VXDeviceCommand::getEditedValues(const QStringList &cmds, ConfigLib *lib) const
{
    QVariantMap map;
    for (const QString &cmd : cmds) {
        const QByteArray v = getEditedValue(cmd, lib, false);
        if (!v.isEmpty())
            map.insert(cmd, v);
    }
    return map;
}

bool VXDeviceCommand::getCmdValues(const QString &cmd, QString &range, QString &def,
                                   QString &value, ConfigLib *lib) const
{
    bool found = ackedText(m_range, cmd, range);
    found = ackedText(m_default, cmd, def) || found;
    QVariant libValue;
    if (lib && lib->getValue(cmd, libValue)) {
        value = libValue.toString();
        return true;
    }
    return ackedText(m_current, cmd, value) || found;
}

bool VXDeviceCommand::updateTagValue(const QString &cmd, const QByteArray &data)
{
    return m_current.setData(cmd, data);
}

void VXDeviceCommand::setTagLists(const TagList &current, const TagList &range, const TagList &def)
{
    m_current.assign(current);
    m_range.assign(range);
    m_default.assign(def);
}

QVariant VXDeviceCommand::storedValueVariant(const QString &cmd) const
{
    return QVariant(getValue(cmd, false));
}

// ---- capabilities -------------------------------------------------------------------

bool VXDeviceCommand::isCmdSupported(const QString &cmd) const
{
    return m_range.contains(cmd) || m_current.contains(cmd);
}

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
    return isSupportMPCADD() && !m_configLibs.isEmpty() && m_configLibs.first()->hasKey(cmd);
}

bool VXDeviceCommand::hasEnabledConfigLib() const
{
    for (ConfigLib *lib : m_configLibs) {
        if (lib->isEnabled())
            return true;
    }
    return false;
}

int VXDeviceCommand::incqfeLevel()
{
    if (m_incqfe < 0) {
        const QString text = getOriginalValueString(QStringLiteral("INCQFE"));
        m_incqfe = text == QLatin1String("1") ? 1 : text == QLatin1String("2") ? 2 : 0;
    }
    return m_incqfe;
}

QString VXDeviceCommand::configLibName(int id) const
{
    ConfigLib *lib = configLib(id);
    return lib ? lib->name() : QString();
}

QMap<int, QString> VXDeviceCommand::configLibNames() const
{
    QMap<int, QString> names;
    for (auto it = m_configLibs.cbegin(); it != m_configLibs.cend(); ++it)
        names.insert(it.key(), it.value()->name());
    return names;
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

QStringList VXDeviceCommand::configLibIdTexts() const
{
    QStringList ids;
    for (auto it = m_configLibs.cbegin(); it != m_configLibs.cend(); ++it)
        ids.append(QString::number(it.key()));
    return ids;
}

// ---- device access ------------------------------------------------------------------

EDataResult VXDeviceCommand::sendCommand(EDataProtocol protocol, const QString &command,
                                         QByteArray &value, const QByteArray &extra, int *error,
                                         int timeoutMs)
{
    if (!m_connector)
        return DataResultNak;
    return m_connector->sendCommand(protocol, command, value, extra, error, timeoutMs);
}

bool VXDeviceCommand::sendCommandParsed(EDataProtocol protocol, const QString &command,
                                        TagList &tags, int *error, int timeoutMs)
{
    if (!m_connector)
        return false;
    return m_connector->sendCommandForTags(protocol, command, tags, error, timeoutMs);
}

// ---- queue --------------------------------------------------------------------------

void VXDeviceCommand::queueQuery(const QByteArray &frame, const _struResultUserDatas &receivers, int mode)
{
    if (!m_thread || frame.isEmpty())
        return;
    _struCmdRequest request;
    request.setFrame(frame, receivers, mode);
    m_thread->addCommandRequest(request, false);
}

void VXDeviceCommand::queueQueryWithCallback(const QByteArray &frame, int mode,
                                             PFUNResultProcessing pfn, QObject *receiver,
                                             const QVariant &userData)
{
    _struResultUserDatas receivers(receiver);
    if (pfn)
        receivers.add(receiver, pfn, userData, false);
    queueQuery(frame, receivers, mode);
}

void VXDeviceCommand::queueCmdRequest(const QString &command, const QByteArray &value,
                                      const _struResultUserDatas &receivers, QChar prefix,
                                      int mode, bool skip)
{
    if (!m_thread || (command.isEmpty() && value.isEmpty()))
        return;
    QString cmd = command;
    if (cmd.startsWith(QLatin1Char('@')) || cmd.startsWith(QLatin1Char('#'))) {
        prefix = cmd.at(0);
        cmd.remove(0, 1);
    }
    _struCmdRequest request;
    if (!request.setCommand(cmd, value, receivers, prefix, mode))
        return;
    m_thread->addCommandRequest(request, skip);
}

void VXDeviceCommand::queueCmds(const QString &command, const QByteArray &value, QChar prefix,
                                int mode, PFUNResultProcessing pfn, QObject *receiver,
                                const QVariant &userData, bool skip)
{
    _struResultUserDatas receivers(receiver);
    if (pfn)
        receivers.add(receiver, pfn, userData, false);
    queueCmdRequest(command, value, receivers, prefix, mode, skip);
}

void VXDeviceCommand::requestAsync(PFUNProcessing fn, const QVariant &param,
                                   PFUNResultProcessing pfn, QObject *receiver,
                                   const QVariant &userData)
{
    if (!m_thread || !fn)
        return;
    _struProcessRequest request;
    request.fn = fn;
    request.owner = this;
    request.param = param;
    request.result = _struResultUserData{pfn, QPointer<QObject>(receiver), userData, false};
    m_thread->addRequest(request);
}

void VXDeviceCommand::processAsync(const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
                                   const std::function<void(VXDeviceCommandPtr, VXJobResult)> &callback)
{
    if (m_inlineJobs) {
        const VXJobResult result = job ? job(VXDeviceCommandPtr(this)) : VXJobResult();
        if (callback)
            callback(VXDeviceCommandPtr(this), result);
        return;
    }
    if (m_thread) {
        m_thread->addJob(job, callback);
        return;
    }
    if (callback)
        callback(VXDeviceCommandPtr(this), VXJobResult());
}

bool VXDeviceCommand::processOnce(QElapsedTimer &imageTimer, bool statistics)
{
    return m_thread && m_thread->processOnce(imageTimer, statistics);
}

bool VXDeviceCommand::startImageFetching()
{
    if (isSupportGetImage() && m_thread)
        m_thread->startImageFetching(false);
    return true;
}

bool VXDeviceCommand::requestReadImage()
{
    if (!isSupportGetImage() || !m_thread)
        return false;
    m_thread->requestReadImage();
    return true;
}

bool VXDeviceCommand::stopImageFetching()
{
    if (m_thread)
        m_thread->stopImageFetching();
    return true;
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
    for (int i = struUserData.list.size() - 1; i >= 0; --i) {
        const _struResultUserData &entry = struUserData.list.at(i);
        if (entry.pfn)
            entry.pfn(bRet, byteResponse, entry.receiver, entry.userData);
    }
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

QStringList VXDeviceCommand::pageNames() const
{
    if (m_rfid)
        return {QStringLiteral("Page RFID Communication"), QStringLiteral("Page RFID Inventory"),
                QStringLiteral("Page RFID IO"), QStringLiteral("Page RFID Tag")};
    return {QStringLiteral("Page Exposure Settings"), QStringLiteral("Page Global Settings"),
            QStringLiteral("Page Device Settings"), QStringLiteral("Page Image Save"),
            QStringLiteral("Page Interface"), QStringLiteral("Page Other"),
            QStringLiteral("Page Prefix Suffix"), QStringLiteral("Page Scanning Options"),
            QStringLiteral("1D"), QStringLiteral("2D"), QStringLiteral("Postal"), QStringLiteral("OCR")};
}
