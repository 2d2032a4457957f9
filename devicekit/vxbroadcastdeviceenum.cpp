#include "vxbroadcastdeviceenum.h"

#include "vxdevicekitlog.h"
#include "vxudpprotocol.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTextCodec>
#include <QTimer>
#include <QUdpSocket>

#include <cstring>

using namespace VXUdpProtocol;

namespace {

// The answer port that served last; 0 until one did, or when the search found none.
std::atomic<int> g_answerPort { 0 };

qint64 monotonicMs()
{
    static QElapsedTimer *const timer = [] {
        auto *t = new QElapsedTimer;
        t->start();
        return t;
    }();
    return timer->elapsed();
}

// The IPv4 form of a datagram's source (a dual-stack socket reports IPv4-mapped IPv6).
QHostAddress plainIPv4(const QHostAddress &address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : address;
}

} // namespace

// ---- STRU_UDPDATA ------------------------------------------------------------------------

STRU_UDPDATA::STRU_UDPDATA(const QByteArray &bytes, const QHostAddress &from)
    : length(bytes.size())
    , source(from)
{
    if (length > 0) {
        data = new char[size_t(length)];
        std::memcpy(data, bytes.constData(), size_t(length));
    }
}

STRU_UDPDATA::~STRU_UDPDATA()
{
    delete[] data;
}

// ---- the parse thread ----------------------------------------------------------------------

BroadcastPparseRecvDataThread::BroadcastPparseRecvDataThread(QObject *parent)
    : QThread(parent)
{
}

BroadcastPparseRecvDataThread::~BroadcastPparseRecvDataThread()
{
    stop();
    wait();
    clear();
}

void BroadcastPparseRecvDataThread::append(STRU_UDPDATA *record)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_queue.append(record);
    m_wake.notify_one();
}

void BroadcastPparseRecvDataThread::clear()
{
    QList<STRU_UDPDATA *> dropped;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        dropped.swap(m_queue);
    }
    qDeleteAll(dropped);
}

void BroadcastPparseRecvDataThread::stop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_stop.store(true);
    m_wake.notify_all();
}

void BroadcastPparseRecvDataThread::run()
{
    QElapsedTimer quiet;
    quiet.start();
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop.load()) {
        if (!m_queue.isEmpty()) {
            STRU_UDPDATA *record = m_queue.takeFirst();
            lock.unlock();
            emit signal_parseRecvData(QSharedPointer<STRU_UDPDATA>(record));
            quiet.restart();
            lock.lock();
            continue;
        }
        const qint64 left = kIdleCheckMs - quiet.elapsed();
        if (left <= 0) {
            lock.unlock();
            emit signal_deviceAlive();
            quiet.restart();
            lock.lock();
            continue;
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(left));
    }
}

// ---- the sender ----------------------------------------------------------------------------

VXBroadcastSender::VXBroadcastSender(QObject *parent)
    : QObject(parent)
    , m_packet(kPacketSize, '\0')
{
}

VXBroadcastSender::~VXBroadcastSender()
{
    closeSockets();
}

void VXBroadcastSender::closeSockets()
{
    for (const BroadcastTarget &target : qAsConst(m_targets)) {
        target.socket->close();
        target.socket->deleteLater();
    }
    m_targets.clear();
}

void VXBroadcastSender::openSockets()
{
    closeSockets();
    m_targets = openBroadcastTargets(this);
    for (const BroadcastTarget &target : qAsConst(m_targets))
        connect(
            target.socket, &QUdpSocket::readyRead, this, &VXBroadcastSender::OnReadFromUDPSocket);
}

bool VXBroadcastSender::broadcast(const QByteArray &datagram)
{
    const DiscoveryPorts ports = discoveryPorts();
    bool all = true;
    for (const BroadcastTarget &target : qAsConst(m_targets)) {
        if (target.socket->writeDatagram(datagram, target.destination, ports.request)
            != datagram.size())
            all = false;
    }
    return all;
}

bool VXBroadcastSender::sendScan(int answerPort)
{
    if (m_sending)
        return true;
    m_sending = true;
    const QByteArray packet = buildScanRequest(answerPort, QDateTime::currentDateTime());
    m_packetLength = packet.size();
    std::memcpy(m_packet.data(), packet.constData(), size_t(m_packetLength));
    const bool sent = broadcast(packet);
    m_sending = false;
    return sent;
}

bool VXBroadcastSender::sendCommand(quint16 command, const QByteArray &body)
{
    const QByteArray packet = VXUdpProtocol::sendCommand(command, body);
    if (packet.isEmpty()) {
        VXKIT_WARN() << "discovery request refused: body of" << body.size() << "bytes";
        return false;
    }
    return broadcast(packet);
}

// ---- the engine ----------------------------------------------------------------------------

VXBroadcastDeviceEnum::VXBroadcastDeviceEnum(QObject *parent)
    : QObject(parent)
    , m_echoTimer(new QTimer)
    , m_clock(monotonicMs)
{
    qRegisterMetaType<STRU_UDPDATA *>("STRU_UDPDATA*");
    qRegisterMetaType<QSharedPointer<STRU_UDPDATA>>("QSharedPointer<STRU_UDPDATA>");
    qRegisterMetaType<VXDeviceInfoMap>("VXDeviceInfoMap");
    connect(m_echoTimer, &QTimer::timeout, this, &VXBroadcastDeviceEnum::OnEchoTimeout);
    connect(&m_parseThread, &BroadcastPparseRecvDataThread::signal_parseRecvData, this,
        &VXBroadcastDeviceEnum::slot_parseRecvData, Qt::QueuedConnection);
    connect(&m_parseThread, &BroadcastPparseRecvDataThread::signal_deviceAlive, this,
        &VXBroadcastDeviceEnum::slot_deviceAlive, Qt::QueuedConnection);
    m_parseThread.start();
}

VXBroadcastDeviceEnum::~VXBroadcastDeviceEnum()
{
    m_echoTimer->stop();
    delete m_socket;
    m_socket = nullptr;
    clearDevices();
    delete m_echoTimer;
    m_parseThread.stop();
    m_parseThread.clear();
    m_parseThread.wait();
    m_parseThread.clear();
}

int VXBroadcastDeviceEnum::answerPort()
{
    const int port = g_answerPort.load();
    return port ? port : discoveryPorts().firstAnswer;
}

int VXBroadcastDeviceEnum::echoInterval() const
{
    return m_echoTimer->isActive() ? m_echoTimer->interval() : -1;
}

void VXBroadcastDeviceEnum::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicMs);
}

VXDeviceInfoMap VXBroadcastDeviceEnum::device(const QString &id)
{
    std::unique_lock<std::mutex> lock(m_devicesLock);
    return m_devices.value(id);
}

int VXBroadcastDeviceEnum::deviceCount()
{
    std::unique_lock<std::mutex> lock(m_devicesLock);
    return m_devices.size();
}

void VXBroadcastDeviceEnum::clearDevices()
{
    std::unique_lock<std::mutex> lock(m_devicesLock);
    m_timeIndex.clear();
    m_alive.clear();
    m_devices.clear();
}

void VXBroadcastDeviceEnum::dropAnswerSocket()
{
    if (!m_socket)
        return;
    m_socket->close();
    m_socket->deleteLater();
    m_socket = nullptr;
}

bool VXBroadcastDeviceEnum::startScan(int echoMs)
{
    m_echoTimer->stop();
    dropAnswerSocket();
    clearDevices();

    auto *socket = new QUdpSocket(this);
    const DiscoveryPorts ports = discoveryPorts();
    int port = answerPort();
    if (port < ports.firstAnswer || port > ports.lastAnswer)
        port = ports.firstAnswer;
    bool bound = false;
    for (; port <= ports.lastAnswer; port += 2) {
        if (socket->bind(QHostAddress::Any, quint16(port), QUdpSocket::DontShareAddress)) {
            bound = true;
            break;
        }
    }
    if (!bound) {
        // The next start searches the whole range again.
        g_answerPort.store(0);
        VXKIT_WARN() << "discovery: no free answer port up to" << ports.lastAnswer;
        delete socket;
        return false;
    }
    g_answerPort.store(port);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
    m_socket = socket;
    connect(m_socket, &QUdpSocket::readyRead, this, &VXBroadcastDeviceEnum::OnRecvData);
    m_sender.openSockets();
    m_sender.sendScan(port);
    m_echoTimer->start(qMax(1, echoMs));
    return true;
}

void VXBroadcastDeviceEnum::stopScan()
{
    m_echoTimer->stop();
    dropAnswerSocket();
    clearDevices();
}

void VXBroadcastDeviceEnum::refreshScan()
{
    m_parseThread.clear();
    clearDevices();
    m_sender.openSockets();
    m_sender.sendScan(answerPort());
}

bool VXBroadcastDeviceEnum::pauseEnum(bool pause)
{
    {
        std::unique_lock<std::mutex> lock(m_devicesLock);
        m_timeIndex.clear();
        m_alive.clear();
    }
    m_enumPaused = pause;
    m_parseThread.setReceivePaused(pause);
    return pause;
}

void VXBroadcastDeviceEnum::pauseCheckOffLine(bool pause)
{
    m_checkPaused = pause;
}

void VXBroadcastDeviceEnum::setCheckAliveTime(int seconds)
{
    if (seconds > 5)
        m_aliveTime = seconds;
}

void VXBroadcastDeviceEnum::setRefreshTime(int seconds)
{
    if (seconds < 1)
        return;
    m_echoTimer->stop();
    m_echoTimer->start(seconds * 1000);
}

void VXBroadcastDeviceEnum::OnEchoTimeout()
{
    if (m_echoTimer->isActive())
        m_sender.sendScan(answerPort());
}

void VXBroadcastDeviceEnum::OnRecvData()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kMaxDatagram);
        if (m_parseThread.isReceivePaused() || m_parseThread.isStopping())
            continue;
        m_parseThread.append(new STRU_UDPDATA(datagram.data(), datagram.senderAddress()));
    }
}

void VXBroadcastDeviceEnum::slot_parseRecvData(const QSharedPointer<STRU_UDPDATA> &pInfo)
{
    // Paused, what was read before the pause and is still queued is dropped as well.
    if (!pInfo || m_enumPaused)
        return;
    parseRecvData(QByteArray::fromRawData(pInfo->data, pInfo->length), pInfo->source);
}

void VXBroadcastDeviceEnum::slot_deviceAlive()
{
    checkDeviceOffLine(now());
}

void VXBroadcastDeviceEnum::parseRecvData(const QByteArray &datagram, const QHostAddress &source)
{
    Answer answer;
    if (!acceptAnswer(datagram, answer))
        return;
    VXDeviceInfoMap &map = answer.map;
    const QString serial = map.value(QStringLiteral("Serial Number"));
    const QString mac = map.value(QStringLiteral("MAC Address"));
    map.insert(QStringLiteral("Serial Number"), serial);
    map.insert(QStringLiteral("MAC Address"), mac);

    switch (answer.command) {
    case NetworkResult:
    case AliasResult:
    case GroupResult: {
        int result = 0;
        if (!requestResult(answer, result))
            return;
        // Only an answer to a request this engine made counts; anyone on the subnet can
        // send a datagram.
        if (!takePending(answer.command, serial, mac)) {
            VXKIT_INFO() << "discovery: result without a matching request dropped";
            return;
        }
        VXKIT_DEBUG() << "discovery result" << Qt::hex << answer.command << serial << mac << Qt::dec
                      << result;
        if (answer.command == NetworkResult)
            emit deviceNetworkChanged(serial, mac, result);
        else if (answer.command == AliasResult)
            emit deviceAliasChanged(serial, mac, result);
        else
            emit deviceNetworkGroup(serial, mac, result);
        return;
    }
    case ScanAnswer:
    case BaseAnswer:
    case MergeAnswer:
        break;
    default:
        return;
    }

    if (answer.command == MergeAnswer) {
        std::unique_lock<std::mutex> lock(m_devicesLock);
        const VXDeviceInfoMap stored = m_devices.value(answer.deviceId);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            map.insert(it.key(), it.value());
    }
    // A device describes its own address; an answer from elsewhere is spoofed or relayed.
    const QHostAddress claimed(map.value(QStringLiteral("Ip Address")));
    if (claimed.isNull() || plainIPv4(claimed) != plainIPv4(source)) {
        VXKIT_INFO() << "discovery: answer whose source is not its address dropped"
                     << plainIPv4(source).toString();
        return;
    }
    const bool silent = map.value(QStringLiteral("Supp Gr")) == QLatin1String("1")
        && !map.contains(QStringLiteral("Gr En"));
    if (answer.command != MergeAnswer || !silent) {
        updateDevice(answer.deviceId, map);
        markDeviceAlive(answer.deviceId);
    }
    if (silent)
        return;
    emit deviceUpdated(answer.deviceId, map);
}

bool VXBroadcastDeviceEnum::updateDevice(const QString &id, const VXDeviceInfoMap &map)
{
    std::unique_lock<std::mutex> lock(m_devicesLock);
    auto it = m_devices.find(id);
    if (it != m_devices.end() && it.value() == map)
        return false;
    m_devices.insert(id, map);
    return true;
}

void VXBroadcastDeviceEnum::markDeviceAlive(const QString &id)
{
    const qint64 t = now();
    if (!m_enumPaused) {
        std::unique_lock<std::mutex> lock(m_devicesLock);
        auto it = m_alive.find(id);
        if (it != m_alive.end()) {
            if (m_timeIndex.remove(qMakePair(it.value(), id)) == 0)
                VXKIT_DEBUG() << "erase: time" << it.value() << " key: " << id << "error";
            it.value() = t;
        } else {
            m_alive.insert(id, t);
        }
        m_timeIndex.insert(qMakePair(t, id), id);
    }
    checkDeviceOffLine(t);
}

void VXBroadcastDeviceEnum::checkDeviceOffLine(qint64 t)
{
    if (m_checkPaused || m_enumPaused)
        return;
    const qint64 limit = qint64(m_aliveTime) * 1000;
    QStringList gone;
    {
        std::unique_lock<std::mutex> lock(m_devicesLock);
        while (!m_timeIndex.isEmpty() && t - m_timeIndex.firstKey().first > limit) {
            const QString id = m_timeIndex.take(m_timeIndex.firstKey());
            m_alive.remove(id);
            gone.append(id);
        }
    }
    for (const QString &id : qAsConst(gone))
        emit deviceOffLine(id);
}

void VXBroadcastDeviceEnum::dropExpiredPending(qint64 t)
{
    for (int i = m_pending.size() - 1; i >= 0; --i) {
        if (t - m_pending.at(i).at > kPendingMs)
            m_pending.removeAt(i);
    }
}

bool VXBroadcastDeviceEnum::sendRequest(
    quint16 command, quint16 resultCommand, const QByteArray &text)
{
    // Requests resent until answered add an entry each; the ones nobody answered go here.
    dropExpiredPending(now());
    if (resultCommand) {
        const VXDeviceInfoMap map = parseKeyValueText(localCodec()->toUnicode(text));
        Pending pending;
        pending.resultCommand = resultCommand;
        pending.serial = map.value(QStringLiteral("Serial Number"));
        pending.mac = map.value(QStringLiteral("MAC Address"));
        pending.anyDevice = pending.serial.isEmpty() && pending.mac.isEmpty();
        pending.at = now();
        m_pending.append(pending);
    }
    VXKIT_DEBUG() << "discovery request" << Qt::hex << command << Qt::dec << text.size() << "bytes";
    return m_sender.sendCommand(command, text);
}

bool VXBroadcastDeviceEnum::takePending(
    quint16 resultCommand, const QString &serial, const QString &mac)
{
    dropExpiredPending(now());
    for (int i = 0; i < m_pending.size(); ++i) {
        const Pending &p = m_pending.at(i);
        if (p.resultCommand != resultCommand)
            continue;
        if (p.anyDevice)
            return true;
        if (p.serial == serial && p.mac == mac) {
            m_pending.removeAt(i);
            return true;
        }
    }
    return false;
}

bool VXBroadcastDeviceEnum::sendNetworkRequest(const QByteArray &text)
{
    return sendRequest(NetworkRequest, NetworkResult, text);
}

bool VXBroadcastDeviceEnum::sendGroupRequest(const QByteArray &text)
{
    return sendRequest(GroupRequest, GroupResult, text);
}

bool VXBroadcastDeviceEnum::sendBlinkRequest(const QByteArray &text)
{
    return sendRequest(BlinkRequest, 0, text);
}

bool VXBroadcastDeviceEnum::sendAliasRequest(const QByteArray &text)
{
    return sendRequest(AliasRequest, AliasResult, text);
}
