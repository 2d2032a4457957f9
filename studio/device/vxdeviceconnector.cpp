#include "vxdeviceconnector.h"

#include "devicelogging.h"
#include "os/secretprotector.h"
#include "vxbarcodeconsumerthread.h"
#include "vxconfig.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdevicekit.h"
#include "vxdevicequeue.h"
#include "vxdeviceresource.h"
#include "vxdeviceservice.h"
#include "vxdeviceservices.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxjson.h"
#include "vxsettings.h"
#include "vxuihelper.h"
#include "vxusbevents.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>

#include <memory>

namespace {
const QString kDeviceType = QStringLiteral("Device Type");

QByteArray loginFrame(const QString &user, const QString &password)
{
    QJsonObject request;
    request.insert(QStringLiteral("usrName"), user);
    request.insert(QStringLiteral("usrPwd"), password);
    const QByteArray data = QByteArrayLiteral("USRLGI") + jsonObjectToBytes(request, QJsonDocument::Compact);
    return VXMakeDataStreamCmd(data, DataProtocolLength, true);
}
} // namespace

VXDeviceConnector::VXDeviceConnector(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<DeviceState>("DeviceState");
    qRegisterMetaType<QList<STRUCT_TAG_INFO>>("QList<STRUCT_TAG_INFO>");
    qRegisterMetaType<QList<STRUCT_BARCODE_INFO>>("QList<STRUCT_BARCODE_INFO>");
    qRegisterMetaType<QList<STRU_TEST_RESULT_INFO>>("QList<STRU_TEST_RESULT_INFO>");
    m_command = new VXDeviceCommand(QPointer<VXDeviceConnector>(this), this);
    connect(m_command.data(), &VXDeviceCommand::cmdChanged, this, [this](const QStringList &cmds) {
        static const QStringList filterCmds{QStringLiteral("NGRENA"), QStringLiteral("NGRSET"),
                                            QStringLiteral("TSUENA"), QStringLiteral("TSUSET")};
        for (const QString &c : cmds)
            if (filterCmds.contains(c))
                return refreshFilterList();
    });
    setObjectName(VXUIHelper::createUuid());
    VXDeviceKit *kit = VXDeviceKit::Instance();
    connect(VXUsbEvents::instance(), &VXUsbEvents::deviceArrival, this,
        [](bool bAdd, bool bRemove, const QString &strUsbPath) {
            VXDeviceKit::Instance()->dbtDeviceArrival(bAdd, bRemove, strUsbPath);
        });
    connect(kit, &VXDeviceKit::deviceConnectChanged, this, &VXDeviceConnector::OnDeviceConnectChanged);
    connect(kit, &VXDeviceKit::messageReceived, this, &VXDeviceConnector::OnMessageReceived);
    connect(kit, &VXDeviceKit::barcodeReceived, this, &VXDeviceConnector::OnBarcodeReceived);
    connect(kit, &VXDeviceKit::lateReplyReceived, this,
        [this](const QString &deviceId, const QString &command, const QByteArray &frame) {
            if (deviceId != m_deviceId)
                return;
            QByteArray value;
            const EDataResult r = VXGetDataStreamResult(frame, command, value, QString(), DataProtocolShort, &m_composed);
            qCDebug(lcDevice) << "VXDeviceConnector late reply" << command << "result" << int(r);
            emit lateReplyReceived(command, r == DataResultAck, r == DataResultAck ? value : QByteArray());
        });
}

VXDeviceConnector::~VXDeviceConnector()
{
    qCDebug(lcDevice) << "VXDeviceConnector::~VXDeviceConnector..." << m_deviceId << this;
    // Services send through this connector from threads of their own, which they end when
    // they go: they go while it is whole, not among its children once it is half gone.
    for (const QPointer<VXDeviceService> &service : qAsConst(m_services))
        delete service.data();
    m_services.clear();
    stopWorkers();
}

// ---- device information -------------------------------------------------------------

void VXDeviceConnector::applyRfidFlag()
{
    m_rfid = isRfidDevice();
    if (m_command)
        m_command->setRfidDevice(m_rfid);
    if (m_consumer)
        m_consumer->tagMode = m_rfid;
}

void VXDeviceConnector::applyOwnerIdentity()
{
    if (m_consumer && !m_info.contains(kDeviceType))
        m_consumer->parser().setOwner(m_info.value(QStringLiteral("Serial Number")),
                                      m_info.value(QStringLiteral("Ip Address")),
                                      m_info.value(QStringLiteral("MAC Address")));
}

void VXDeviceConnector::updateDeviceInfo(const QString &deviceId, const VXDeviceInfoMap &info)
{
    m_deviceId = deviceId;
    m_info = info;
    m_state = DeviceStateLoggedOut;
    applyRfidFlag();
    applyOwnerIdentity();
}

bool VXDeviceConnector::isSameDevice(const QString &deviceId, const VXDeviceInfoMap &info) const
{
    if (deviceId != m_deviceId)
        return false;
    const bool mine = m_info.contains(kDeviceType), theirs = info.contains(kDeviceType);
    if (!mine && !theirs)
        return true;
    return mine && theirs && m_info.value(kDeviceType) == info.value(kDeviceType);
}

bool VXDeviceConnector::updateDeviceInfoIfSame(const QString &deviceId, const VXDeviceInfoMap &info)
{
    if (!isSameDevice(deviceId, info))
        return false;
    m_info = info;
    applyRfidFlag();
    applyOwnerIdentity();
    return true;
}

QString VXDeviceConnector::productName() const
{
    const QString name = m_info.value(QStringLiteral("Product Name"));
    return name.isEmpty() ? QStringLiteral("UNKNOW") : name;
}

bool VXDeviceConnector::isVisionDevice() const
{
    return m_info.value(QStringLiteral("ZQI SUPPORT")) == QLatin1String("1");
}

bool VXDeviceConnector::isRfidDevice() const
{
    return m_info.value(QStringLiteral("rfid")) == QLatin1String("1");
}

bool VXDeviceConnector::isOffLine() const
{
    return m_info.contains(QStringLiteral("offLine"));
}

bool VXDeviceConnector::lacksDeviceType() const
{
    return !m_info.contains(kDeviceType);
}

bool VXDeviceConnector::isComDevice() const
{
    return m_deviceId.contains(QLatin1String(":COM"));
}

// ---- connecting ---------------------------------------------------------------------

bool VXDeviceConnector::connectDevice(bool reconnect, bool startConsumer)
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    if (isOffLine()) {
        m_noDeviceType = false;
        // An offline RFID reader answers from the RFID folder's file and reports its tags
        // like a connected one: its consumer reads them.
        const bool rfid = isRfidDevice();
        const QString offLineFile = (rfid ? VXConfig::rfidSettingDir() : VXConfig::barcodeSettingDir())
                                    + QLatin1String("/offLineCfg.xml");
        const bool ok = kit->connectToOffLineDevice(m_deviceId, m_info.value(QStringLiteral("offLine_xml")), offLineFile);
        if (ok && rfid && startConsumer)
            createConsumerThread();
        return ok;
    }
    if (m_info.value(QStringLiteral("Is Connected To Configtool")) == QLatin1String("1"))
        return false;
    const bool ok = kit->connectToDevice(m_deviceId, static_cast<EConnectType>(0), reconnect,
                                         CommandPort);
    m_noDeviceType = !m_info.contains(kDeviceType);
    if (startConsumer)
        createConsumerThread();
    if (m_consumer)
        m_consumer->noDeviceType = m_noDeviceType;
    return ok;
}

bool VXDeviceConnector::connectForUpgrade()
{
    if (m_info.value(QStringLiteral("Is Connected To Configtool")) == QLatin1String("1"))
        return false;
    const bool ok = VXDeviceKit::Instance()->connectToDevice(m_deviceId, static_cast<EConnectType>(1),
                                                             true, CommandPort);
    m_noDeviceType = false;
    return ok;
}

bool VXDeviceConnector::connectCommandChannel(const QString &channel)
{
    m_noDeviceType = (!channel.startsWith(QLatin1String("DataPipe"))
                      && !channel.startsWith(QLatin1String("HidPos")))
        || channel.startsWith(QLatin1String("Usb"));
    const bool ok = VXDeviceKit::Instance()->connectToDevice_Cmd(m_deviceId, channel);
    if (m_noDeviceType) {
        createConsumerThread();
        m_consumer->noDeviceType = true;
    }
    return ok;
}

bool VXDeviceConnector::connectSerial(quint16 comPort, quint32 baudRate, quint8 dataBits,
                                      quint8 stopBits, quint8 parity)
{
    return VXDeviceKit::Instance()->connectToDevice(m_deviceId, comPort, baudRate, dataBits,
                                                    stopBits, parity);
}

void VXDeviceConnector::createConsumerThread()
{
    if (m_consumer)
        return;
    m_consumer = new VXBarcodeConsumerThread(this);
    connect(m_consumer, &VXBarcodeConsumerThread::batBarcodeReceived, this,
            &VXDeviceConnector::batBarcodeReceived);
    connect(m_consumer, &VXBarcodeConsumerThread::batTestResultReceived, this,
            &VXDeviceConnector::batTestResultReceived);
    connect(m_consumer, &VXBarcodeConsumerThread::tagsReceived, this, &VXDeviceConnector::tagsReceived);
    m_consumer->parser().hasBQ = m_command
        && (m_command->values().isCmdSupported(QStringLiteral("INCCQP"))
            || m_command->values().isCmdSupported(QStringLiteral("INCCQS")));
    applyRfidFlag();
    applyOwnerIdentity();
    refreshFilterList();
}

// The failed-read texts, built here from the model and handed to the parser as a copy, so
// the consumer thread never reads the model.
void VXDeviceConnector::refreshFilterList()
{
    if (!m_consumer)
        return;
    QList<QByteArray> filters;
    if (m_command
        && m_command->values().getValueString(QStringLiteral("NGRENA")) == QLatin1String("1")) {
        const QByteArray ng
            = QByteArray::fromHex(m_command->values().getValue(QStringLiteral("NGRSET")));
        filters.append(ng);
        if (m_command->values().getValueString(QStringLiteral("TSUENA")) == QLatin1String("1"))
            filters.append(
                ng + QByteArray::fromHex(m_command->values().getValue(QStringLiteral("TSUSET"))));
    }
    m_consumer->parser().setFilterList(filters);
}

void VXDeviceConnector::stopWorkers()
{
    if (m_consumer) {
        disconnect(m_consumer, nullptr, this, nullptr);
        m_consumer->requestStop();
        QElapsedTimer timer;
        timer.start();
        while (m_consumer->isRunning() && timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            QThread::msleep(10);
        }
        m_consumer->deleteLater();
        m_consumer = nullptr;
    }
    if (m_command)
        m_command->stopThread();
}

void VXDeviceConnector::disconnectDevice(bool stopThreads)
{
    if (stopThreads)
        stopWorkers();
    m_closing = true;
    VXDeviceKit::Instance()->disconnectFromDeviceEx(m_deviceId, CommandPort);
    m_closing = false;
    m_linkLost = false;
}

void VXDeviceConnector::stopAndDisconnect()
{
    stopWorkers();
    m_closing = true;
    VXDeviceKit::Instance()->disconnectFromDevice(m_deviceId, CommandPort);
    m_closing = false;
    m_linkLost = false;
}

// ---- login --------------------------------------------------------------------------

namespace {
QVariantMap loginProperties(const QJsonObject &props)
{
    QVariantMap map;
    for (auto it = props.constBegin(); it != props.constEnd(); ++it)
        if (!it.key().isEmpty())
            map.insert(it.key(), it.value().toVariant());
    return map;
}
} // namespace

int VXDeviceConnector::failLogin(int code)
{
    stopWorkers();
    m_closing = true;
    VXDeviceKit::Instance()->disconnectFromDeviceEx(m_deviceId, CommandPort);
    m_closing = false;
    m_linkLost = false;
    m_sessionLost.store(false);
    m_cameraSession = false;
    // A failed login is never "still logged in" from an earlier success.
    m_state = DeviceStateLoggedOut;
    return code;
}

int VXDeviceConnector::login(const QString &user, const QString &password, bool remember)
{
    if (!m_connected)
        return failLogin(-1);
    const bool vision = isVisionDevice();
    // Before the first sync: its answers already carry the model's composed values.
    seedComposedCommands();
    if (!m_command || !m_command->initialize(vision, false))
        return failLogin(-2);
    if (vision) {
        m_sessionLost.store(false);
        m_cameraSession = false;
        const QByteArray frame = loginFrame(user, password);
        QPointer<VXDeviceConnector> self(this);
        QByteArray reply, value;
        EDataResult result = DataResultNak;
        const int code = VXDeviceKit::Instance()->sendBinaryMessage(m_deviceId, frame, reply,
                                                                    ExchangeTimeoutMs, CommandPort);
        if (code == 0)
            result = VXGetDataStreamResult(reply, QStringLiteral("USRLGI"), value, QString(),
                                           DataProtocolLength, &m_composed);
        if (!self)
            return -2;
        if (result != DataResultAck)
            return failLogin(-2);
        qCDebug(lcDevice) << "VXDeviceConnector::login...USRLGI..." << value.size() << "bytes";
        m_deviceProperties = loginProperties(jsonObjectFromBytes(value));
        VXSettings *settings = VXSettings::instance();
        settings->setValue(QStringLiteral("account"), user, m_deviceId);
        const QString secretId = m_deviceId + QLatin1String("/password");
        const QString sealed = remember ? SecretProtector::protect(password, secretId) : QString();
        if (!sealed.isEmpty())
            settings->setValue(QStringLiteral("password"), sealed, m_deviceId);
        else
            settings->remove(m_deviceId, QStringLiteral("password"));
        for (const auto &entry : VXDeviceServices::loginServices()) {
            QPointer<VXDeviceService> &service = m_services[entry.first];
            if (!service && entry.second)
                service = entry.second(this);
            if (service && !service->init())
                return failLogin(-3);
        }
        VXDeviceKit::Instance()->startKeepAlive(m_deviceId, 5000);
        // Held for this session only: a camera whose link drops forgets the login.
        m_sessionUser = user;
        m_sessionPassword = password;
        m_cameraSession = true;
    }
    if (!m_resource)
        m_resource = new VXDeviceResource(QPointer<VXDeviceConnector>(this), this);
    if (!m_resource->init())
        return failLogin(-4);
    refreshFilterList();
    m_state = DeviceStateLoggedIn;
    emit deviceStateChanged(m_state);
    return 0;
}

void VXDeviceConnector::seedComposedCommands()
{
    // An offline device answers from its own description; a connected one is described by
    // its model's entry in the catalogue.
    QString description = isOffLine() ? m_info.value(QStringLiteral("offLine_xml")) : QString();
    VXModelInfo model;
    if (!isOffLine() && VXDeviceConfigs::instance()->findDevice(productName(), model))
        description = model.xml;
    for (const QString &command : VXDeviceConfigs::composedCommandsIn(description))
        m_composed.add(command);
}

bool VXDeviceConnector::logout()
{
    bool result = false;
    if (m_connected && m_state == DeviceStateLoggedIn) {
        if (isVisionDevice()) {
            VXDeviceKit::Instance()->stopKeepAlive(m_deviceId);
            sendCommandAsync(
                DataProtocolLength, QStringLiteral("USRLGO"),
                [](const QString &msgId, EDataResult r, int code, const QByteArray &, QObject *) {
                    qCDebug(lcDevice) << "VXDeviceConnector::logout()..." << msgId << r << code;
                },
                this, QByteArray(), ExchangeTimeoutMs);
            QThread::msleep(300);
        }
        result = true;
    }
    m_sessionLost.store(false);
    m_cameraSession = false;
    m_sessionUser.clear();
    m_sessionPassword.clear();
    m_state = DeviceStateLoggedOut;
    emit deviceStateChanged(m_state);
    return result;
}

// ---- sending ------------------------------------------------------------------------

bool VXDeviceConnector::sendBinary(const QByteArray &frame, QByteArray &reply, int *error,
                                   int timeoutMs)
{
    if (m_sessionLost.load()) {
        if (error)
            *error = kSessionLostCode;
        return false;
    }
    const int code = VXDeviceKit::Instance()->sendBinaryMessage(m_deviceId, frame, reply,
                                                                timeoutMs, CommandPort);
    if (error)
        *error = code;
    return code == 0;
}

QString VXDeviceConnector::sendBinaryAsync(const QByteArray &frame, const DSReplyCallback &callback,
                                           QObject *context, int timeoutMs)
{
    // Answered as the kit answers a send without a connection.
    if (m_sessionLost.load()) {
        if (callback)
            callback(QString(), kSessionLostCode, QByteArray(), context);
        return QString();
    }
    return VXDeviceKit::Instance()->sendBinaryMessage(m_deviceId, frame, callback, context,
                                                      timeoutMs, CommandPort);
}

EDataResult VXDeviceConnector::sendCommand(EDataProtocol protocol, const QString &command,
                                           QByteArray &value, const QByteArray &extra, int *error,
                                           int timeoutMs)
{
    QByteArray data = command.toUtf8();
    if (!extra.isEmpty())
        data += extra;
    QByteArray reply;
    if (!sendBinary(VXMakeDataStreamCmd(data, protocol, true), reply, error, timeoutMs))
        return DataResultNak;
    return VXGetDataStreamResult(reply, command, value, QString(), protocol, &m_composed);
}

bool VXDeviceConnector::sendCommandForTags(EDataProtocol protocol, const QString &command,
                                           TagList &tags, int *error, int timeoutMs)
{
    QByteArray reply;
    if (!sendBinary(VXMakeDataStreamCmd(command.toUtf8(), protocol, true), reply, error, timeoutMs))
        return false;
    VXDataStreamParser parser(reply, DataTypeAnswer, &m_composed);
    if (parser.isValid())
        tags = parser.getTagList();
    return true;
}

bool VXDeviceConnector::sendCommandForTagMap(EDataProtocol protocol, const QString &command,
                                             QMap<QString, QByteArray> &map, int *error,
                                             int timeoutMs)
{
    QByteArray reply;
    if (!sendBinary(VXMakeDataStreamCmd(command.toUtf8(), protocol, true), reply, error, timeoutMs))
        return false;
    VXDataStreamParser parser(reply, DataTypeAnswer, &m_composed);
    if (!parser.isValid())
        return false;
    map = parser.getTagMap(true);
    return !map.isEmpty();
}

QString VXDeviceConnector::sendCommandAsync(EDataProtocol protocol, const QString &command,
                                            const VXCommandCallback &callback, QObject *context,
                                            const QByteArray &extra, int timeoutMs)
{
    QByteArray data = command.toUtf8();
    if (!extra.isEmpty())
        data += extra;
    QPointer<VXDeviceConnector> self(this);
    auto wrapped = [self, protocol, command, callback](const QString &msgId, int code,
                                                       const QByteArray &reply, QObject *ctx) {
        if (!self)
            return;
        EDataResult result = DataResultNak;
        QByteArray value;
        if (code == 0)
            result = VXGetDataStreamResult(reply, command, value, QString(), protocol, &self->m_composed);
        if (callback)
            callback(msgId, result, code, value, ctx);
    };
    return sendBinaryAsync(VXMakeDataStreamCmd(data, protocol, true), wrapped, context, timeoutMs);
}

// ---- forwarders ---------------------------------------------------------------------

int VXDeviceConnector::setTimeOut7E01(int ms)
{
    return VXDeviceKit::Instance()->setTimeOut_7E01(m_deviceId, ms);
}

bool VXDeviceConnector::watchLateReplies(const QString &command)
{
    return VXDeviceKit::Instance()->watchLateReplies(m_deviceId, command);
}

int VXDeviceConnector::checkUpdateFirmwareInfo(const QString &path)
{
    return VXDeviceKit::Instance()->checkUpdateFirmwareInfo(m_deviceId, path);
}

bool VXDeviceConnector::getUpdateFirmwareState(int &blockIndex, int &blockKind, int &phase,
                                               int &progress)
{
    return VXDeviceKit::Instance()->getUpdateFirmwareState(m_deviceId, blockIndex, blockKind,
                                                           phase, progress);
}

QVector<VXFirmwareStep> VXDeviceConnector::takeUpdateFirmwareSteps()
{
    return VXDeviceKit::Instance()->takeUpdateFirmwareSteps(m_deviceId);
}

bool VXDeviceConnector::updateFirmwareFile(const QString &path, int mode, unsigned *error)
{
    return VXDeviceKit::Instance()->updateFirmwareFile(m_deviceId, path, mode, error);
}

bool VXDeviceConnector::isDeviceRemove()
{
    return VXDeviceKit::Instance()->isDeviceRemove(m_deviceId);
}

bool VXDeviceConnector::decodeImage(const QByteArray &image, int width, int height,
                                    QByteArray &result, int *count)
{
    QString id = m_deviceId;
    return VXDeviceKit::Instance()->decodeImage(id, image, width, height, result, count);
}

void VXDeviceConnector::forwardDeviceArrival(bool added, bool removed, const QString &path)
{
    VXDeviceKit::Instance()->dbtDeviceArrival(added, removed, path);
}

void VXDeviceConnector::setResultMode(int mode)
{
    m_resultMode = mode;
    if (m_consumer)
        m_consumer->setResultMode(mode);
}

void VXDeviceConnector::setPrefer29158(bool on)
{
    if (m_consumer)
        m_consumer->parser().prefer29158 = on;
}

void VXDeviceConnector::setConfigLibName(int id, const QString &name)
{
    if (m_consumer)
        m_consumer->parser().setConfigLibName(id, name);
}

void VXDeviceConnector::setConfigLibNames(const QMap<int, QString> &names, bool replace)
{
    if (m_consumer)
        m_consumer->parser().setConfigLibNames(names, replace);
}

// ---- kit signals --------------------------------------------------------------------

void VXDeviceConnector::OnDeviceConnectChanged(const QString &device_id, bool connected)
{
    if (device_id != m_deviceId || connected == m_connected)
        return;
    m_connected = connected;
    if (!connected && !m_closing && m_state == DeviceStateLoggedIn) {
        m_linkLost = true;
        // The session's kind, not the information map, which a discovery pass may replace.
        if (m_cameraSession && !isOffLine()) {
            // The camera ends the session with the link: nothing but a new login may reach it
            // once the link is back, not even the keep-alive.
            m_sessionLost.store(true);
            VXDeviceKit::Instance()->stopKeepAlive(m_deviceId);
        }
    }
    emit deviceConnectChanged(connected);
    if (connected && m_linkLost) {
        m_linkLost = false;
        if (m_sessionLost.load())
            renewSession();
        else
            rereadSettings();
    }
}

void VXDeviceConnector::renewSession()
{
    qCDebug(lcDevice) << "VXDeviceConnector::renewSession...USRLGI..." << m_deviceId;
    QPointer<VXDeviceConnector> self(this);
    VXDeviceKit::Instance()->sendBinaryMessage(
        m_deviceId, loginFrame(m_sessionUser, m_sessionPassword),
        [self](const QString &, int code, const QByteArray &reply, QObject *) {
            if (!self)
                return;
            QByteArray value;
            const bool ok = code == 0
                && VXGetDataStreamResult(reply, QStringLiteral("USRLGI"), value, QString(), DataProtocolLength,
                                         &self->m_composed)
                    == DataResultAck;
            qCDebug(lcDevice) << "VXDeviceConnector::renewSession..." << ok << code;
            // The link went again before the answer: the next reconnect logs in anew.
            if (!ok && code != 0 && !self->m_connected)
                return;
            // Refused: every command stays held back; the user logs in again from the home page.
            if (ok) {
                self->m_sessionLost.store(false);
                VXDeviceKit::Instance()->startKeepAlive(self->m_deviceId, 5000);
                self->takeRenewedProperties(value);
            }
            emit self->sessionRenewed(ok);
            if (ok)
                self->rereadSettings();
        },
        this, ExchangeTimeoutMs, CommandPort);
}

// The camera that answers the new login may be another build than the one of the first: its
// properties are its own, and a resource package of another id is fetched as at a login.
void VXDeviceConnector::takeRenewedProperties(const QByteArray &loginAnswer)
{
    const QJsonObject props = jsonObjectFromBytes(loginAnswer);
    m_resourceRenewed = 0;
    if (props.isEmpty())
        return;
    const QString before = m_deviceProperties.value(QStringLiteral("resId")).toString();
    m_deviceProperties = loginProperties(props);
    const QString after = m_deviceProperties.value(QStringLiteral("resId")).toString();
    if (after == before || !m_resource)
        return;
    qCDebug(lcDevice) << "VXDeviceConnector::takeRenewedProperties...resId" << before << "->" << after;
    m_resourceRenewed = m_resource->init() ? 1 : -1;
}

// A restarted reader holds its stored values again: the model must not go on showing (and
// offering to save) temporary values the reader has forgotten.
void VXDeviceConnector::rereadSettings()
{
    if (m_state != DeviceStateLoggedIn || !m_command || m_command->isStopping() || !m_command->commandThread()
        || isOffLine())
        return;
    qCDebug(lcDevice) << "VXDeviceConnector::rereadSettings..." << m_deviceId;
    auto dropped = std::make_shared<QStringList>();
    QPointer<VXDeviceConnector> self(this);
    m_command->queue().processAsync(
        [dropped](VXDeviceCommandPtr model) {
            VXJobResult result;
            if (model && model->sync().rereadAfterReconnect(dropped.get()))
                result.insert(QStringLiteral("ok"), QByteArrayLiteral("1"));
            return result;
        },
        [self, dropped](VXDeviceCommandPtr, VXJobResult result) {
            if (self)
                emit self->settingsReread(result.contains(QStringLiteral("ok")), *dropped);
        });
}

void VXDeviceConnector::OnMessageReceived(const QString &device_id, const QByteArray &data)
{
    if (device_id == m_deviceId)
        emit messageReceived(data);
}

void VXDeviceConnector::OnBarcodeReceived(const QString &device_id, const QByteArray &data)
{
    if (device_id != m_deviceId)
        return;
    // A network reader's result stream is framed, but the text it sends without a frame (the
    // decoded text behind a trigger's reply, or pushed on its own) is a result as well.
    const bool plainText = m_noDeviceType && m_consumer && !m_consumer->takesChunk(data);
    if (!m_rfid && (!m_noDeviceType || plainText) && m_resultMode == 0) {
        STRUCT_BARCODE_INFO info = BarcodeParse::bareBarcode(data);
        if (plainText) {
            // The row names the reader the text came from, as a framed result does.
            info.strOwnerSN = m_info.value(QStringLiteral("Serial Number"));
            info.strOwnerIP = m_info.value(QStringLiteral("Ip Address"));
            info.strOwnerMAC = m_info.value(QStringLiteral("MAC Address"));
        }
        if (m_consumer)
            info.bValid = BarcodeParse::passesFilter(m_consumer->readFilterList(), data);
        emit batBarcodeReceived({info}, false);
        return;
    }
    if (!m_consumer)
        return;
    if (m_consumer->pushData(data.constData(), data.size()) && !m_consumer->isRunning())
        m_consumer->start(QThread::InheritPriority);
}
