#pragma once

#include "studio_device_global.h"

#include "vxcomposedcommands.h"
#include "vxdatastreamtypes.h"
#include "vxdevicecommandtypes.h"
#include "vxdevicekittypes.h"
#include "vxdeviceservice.h"
#include "vxresultrecords.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <atomic>
#include <functional>

class VXDeviceCommand;
class VXDeviceResource;
class VXVisionSolution;
class VXVisionResource;
class VXBarcodeConsumerThread;

using VXCommandCallback = std::function<void(const QString &msgId, EDataResult result, int code,
                                             const QByteArray &value, QObject *context)>;

// How long one blocking request/answer exchange with a device may take before it counts as lost.
constexpr int ExchangeTimeoutMs = 60000;
// The send code of a camera whose link dropped before it was logged in again (the kit's own
// code for a send without a connection).
constexpr int kSessionLostCode = -3;

// The studio's object for one selected device: connection, login, sends and pushes.
class STUDIO_DEVICE_EXPORT VXDeviceConnector : public QObject
{
    Q_OBJECT
public:
    explicit VXDeviceConnector(QObject *parent = nullptr);
    ~VXDeviceConnector() override;

    QString deviceId() const { return m_deviceId; }
    VXDeviceInfoMap deviceInfoMap() const { return m_info; }
    QVariantMap deviceProperties() const { return m_deviceProperties; }
    // What the last renewed login did with the resource package: 0 the same id as before,
    // 1 another id, fetched (or found) and loaded, -1 another id that could not be had.
    int resourceRenewed() const { return m_resourceRenewed; }
    // A camera's session ended with its link and no new login took its place yet.
    bool sessionLost() const { return m_sessionLost.load(); }
    // Logged in as a camera (USRLGI), whatever a later discovery record says of the device.
    bool isCameraSession() const { return m_cameraSession; }
    bool isConnected() const { return m_connected; }
    DeviceState state() const { return m_state; }
    QPointer<VXDeviceCommand> command() const { return m_command; }
    QPointer<VXDeviceResource> deviceResource() const { return m_resource; }
    // The services registered with VXDeviceServices, made at the connector's first camera
    // login; the vision module's types are complete only where its headers are included.
    VXDeviceService *service(const QString &name) const { return m_services.value(name).data(); }
    template<typename T = VXVisionSolution> QPointer<T> visionSolution() const
    {
        return qobject_cast<T *>(service(QStringLiteral("VisionSolution")));
    }
    template<typename T = VXVisionResource> QPointer<T> visionResource() const
    {
        return qobject_cast<T *>(service(QStringLiteral("VisionResource")));
    }
    VXBarcodeConsumerThread *consumerThread() const { return m_consumer; }
    // The commands of this device whose values are composed (its model's, known from the
    // login on, and those the studio sent composed): its answers are read with them, and no
    // other device's are.
    const VXComposedCommands &composedCommands() const { return m_composed; }
    void registerComposedCommand(const QString &command) { m_composed.add(command); }
    static const VXComposedCommands *composedCommandsOf(const VXDeviceConnector *connector)
    {
        return connector ? &connector->m_composed : nullptr;
    }

    void updateDeviceInfo(const QString &deviceId, const VXDeviceInfoMap &info);
    bool updateDeviceInfoIfSame(const QString &deviceId, const VXDeviceInfoMap &info);
    bool isSameDevice(const QString &deviceId, const VXDeviceInfoMap &info) const;
    QString deviceInfo(const QString &key) const { return m_info.value(key); }
    QString productName() const;
    bool isVisionDevice() const;
    bool isRfidDevice() const;
    bool isOffLine() const;
    bool lacksDeviceType() const;
    bool isComDevice() const;
    QString deviceInfoText() const;
    static void translateInfoLabels(QString &text);
    static bool lookupInfo(const VXDeviceInfoMap &info, const QString &key, QString &value);

    bool connectDevice(bool reconnect, bool startConsumer);
    bool connectForUpgrade();
    bool connectCommandChannel(const QString &channel);
    bool connectSerial(quint16 comPort, quint32 baudRate, quint8 dataBits, quint8 stopBits,
                       quint8 parity);
    void disconnectDevice(bool stopThreads);
    void stopAndDisconnect();
    void stopWorkers();
    // The password is the caller's login setting; it is never logged.
    int login(const QString &user, const QString &password, bool remember);
    bool logout();

    bool sendBinary(const QByteArray &frame, QByteArray &reply, int *error, int timeoutMs);
    QString sendBinaryAsync(const QByteArray &frame, const DSReplyCallback &callback,
                            QObject *context, int timeoutMs);
    EDataResult sendCommand(EDataProtocol protocol, const QString &command, QByteArray &value,
                            const QByteArray &extra, int *error, int timeoutMs);
    bool sendCommandForTags(EDataProtocol protocol, const QString &command, TagList &tags,
                            int *error, int timeoutMs);
    bool sendCommandForTagMap(EDataProtocol protocol, const QString &command,
                              QMap<QString, QByteArray> &map, int *error, int timeoutMs);
    QString sendCommandAsync(EDataProtocol protocol, const QString &command,
                             const VXCommandCallback &callback, QObject *context,
                             const QByteArray &extra, int timeoutMs);

    int setTimeOut7E01(int ms);
    // A command whose answer is still wanted after its request gave up: it comes as
    // lateReplyReceived and is never taken as another command's answer.
    bool watchLateReplies(const QString &command);
    int checkUpdateFirmwareInfo(const QString &path);
    bool getUpdateFirmwareState(int &blockIndex, int &blockKind, int &phase, int &progress);
    // Every step the update began since the last call, also once it ended.
    QVector<VXFirmwareStep> takeUpdateFirmwareSteps();
    bool updateFirmwareFile(const QString &path, int mode, unsigned *error);
    bool isDeviceRemove();
    bool decodeImage(const QByteArray &image, int width, int height, QByteArray &result, int *count);
    void forwardDeviceArrival(bool added, bool removed, const QString &path);

    void setResultMode(int mode);
    int resultMode() const { return m_resultMode; }
    bool noDeviceType() const { return m_noDeviceType; }
    void setPrefer29158(bool on);
    void setConfigLibName(int id, const QString &name);
    void setConfigLibNames(const QMap<int, QString> &names, bool replace);

signals:
    void deviceConnectChanged(bool connected);
    void deviceStateChanged(DeviceState state);
    // The link of a logged-in device ended and came back by itself, and its settings were read
    // again (ok false: the reading failed); dropped names the pending edits let go.
    void settingsReread(bool ok, QStringList dropped);
    // A camera's link came back by itself and the studio logged in again (ok false: the
    // camera refused the login or did not answer; nothing is sent to it until a new login).
    void sessionRenewed(bool ok);
    void messageReceived(QByteArray data);
    // The answer to a watched command that came after its request had given up; ack and
    // value as sendCommand gives them.
    void lateReplyReceived(QString command, bool ack, QByteArray value);
    void tagsReceived(QList<STRUCT_TAG_INFO> lstTagsInfo);
    void batBarcodeReceived(QList<STRUCT_BARCODE_INFO> lstBarcodesInfo, bool bHasBQ);
    void batTestResultReceived(QList<STRU_TEST_RESULT_INFO> lstBarcodesInfo, bool bHasBQ);

protected slots:
    void OnDeviceConnectChanged(const QString &device_id, bool connected);
    void OnMessageReceived(const QString &device_id, const QByteArray &data);
    void OnBarcodeReceived(const QString &device_id, const QByteArray &data);

private:
    void createConsumerThread();
    void refreshFilterList();
    void applyRfidFlag();
    void applyOwnerIdentity();
    int failLogin(int code);
    void seedComposedCommands();
    void rereadSettings();
    void renewSession();
    void takeRenewedProperties(const QByteArray &loginAnswer);

    QString m_deviceId;
    VXDeviceInfoMap m_info;
    QVariantMap m_deviceProperties;
    bool m_connected = false;
    // The link ended while logged in and not at the studio's request.
    bool m_linkLost = false;
    bool m_closing = false;
    // A camera's link dropped and no new login has been answered yet: sends are refused.
    std::atomic<bool> m_sessionLost{false};
    int m_resourceRenewed = 0;
    // The login was a camera's (USRLGI): its session is renewed after a drop.
    bool m_cameraSession = false;
    QString m_sessionUser;
    QString m_sessionPassword;
    DeviceState m_state = DeviceStateFresh;
    QPointer<VXDeviceCommand> m_command;
    QPointer<VXDeviceResource> m_resource;
    QMap<QString, QPointer<VXDeviceService>> m_services;
    bool m_noDeviceType = false;
    VXBarcodeConsumerThread *m_consumer = nullptr;
    int m_resultMode = 0;
    bool m_rfid = false;
    VXComposedCommands m_composed;
};
