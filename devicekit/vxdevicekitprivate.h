#pragma once

#include "vxdevicekittypes.h"

#include <QByteArray>
#include <QObject>
#include <QList>
#include <QPair>
#include <QPointer>

#include <QHash>
#include <memory>
#include <mutex>


// The kit's implementation: device tables, one connection per device and port type, and
// the calls forwarded to a connection. Lives in the thread that created it; the
// per-connection calls may come from any thread.
class VXBroadcastDeviceEnum;
class VXSerialPortDeviceEnum;

class VXDEVICEKIT_INTERNAL VXDeviceKitPrivate : public QObject
{
    Q_OBJECT
public:
    explicit VXDeviceKitPrivate(QObject *parent = nullptr);
    ~VXDeviceKitPrivate() override;

    bool connectToDevice(const QString &deviceId, EConnectType connectType, bool reconnect,
                         EDevicePortType portType);
    bool connectToDevice(const QString &name, quint16 comPort, quint32 baudRate,
                         quint8 dataBits, quint8 stopBits, quint8 parity);
    bool connectToDevice_Cmd(const QString &deviceId, const QString &channel);
    bool connectToOffLineDevice(const QString &deviceId, const QString &configFile,
                                const QString &offLineFile);
    bool disconnectFromDevice(const QString &deviceId, EDevicePortType portType);
    bool disconnectFromDeviceEx(const QString &deviceId, EDevicePortType portType);

    QString sendBinaryMessage(const QString &deviceId, const QByteArray &frame,
                              const DSReplyCallback &callback, QObject *context, int timeoutMs,
                              EDevicePortType portType);
    int sendBinaryMessage(const QString &deviceId, const QByteArray &frame, QByteArray &reply,
                          int timeoutMs, EDevicePortType portType);
    bool cancelRequest(const QString &deviceId, const QString &msgId, EDevicePortType portType);
    void cancelAllRequests(const QString &deviceId, EDevicePortType portType);
    int setTimeOut_7E01(const QString &deviceId, int ms);
    bool watchLateReplies(const QString &deviceId, const QString &command);
    bool isConnected(const QString &deviceId);
    bool isDeviceRemove(const QString &deviceId);
    void dbtDeviceArrival(bool arrived, bool removed, const QString &path);
    void startKeepAlive(const QString &deviceId, int intervalMs);
    void stopKeepAlive(const QString &deviceId);
    void logRecv(const QString &deviceId);
    bool logQuery(const QString &deviceId);
    void stopLogRecv(const QString &deviceId);
    bool decodeImage(const QString &deviceId, const QByteArray &image, int width, int height,
                     QByteArray &result, int *count);
    bool updateFirmwareFile(const QString &deviceId, const QString &path, int mode,
                            unsigned *error);
    int checkUpdateFirmwareInfo(const QString &deviceId, const QString &path);
    bool getUpdateFirmwareState(const QString &deviceId, int &blockIndex, int &blockKind,
                                int &phase, int &progress);
    QVector<VXFirmwareStep> takeUpdateFirmwareSteps(const QString &deviceId);
    bool getPakInfo(const QString &path, QString &productModel, QString &hardwareName,
                    QString &version, unsigned *size);
    bool getPakInfo(const QString &path, QString &info);

    // Discovery control and the device lists.
    bool startDeviceScan(EScanType type, int refreshMs);
    bool refreshDeviceScan(EScanType type);
    bool stopDeviceScan(EScanType type);
    void pauseBroadcastDeviceEnum(bool pause);
    void pauseBroadcastDeviceCheckOffLine(bool pause);
    void setRefreshTime(int seconds);
    void setCheckDeviceAliveTime(int seconds);
    void setDelayEnumTime(int ms);
    int enumDevicesUsbAndNet(QList<QString> &names);
    int getAllNetDevices(QMap<QString, VXDeviceInfoMap> &devices);

    // Network devices without a connection.
    int addDevice(const QString &ip, const QString &port);
    int blinkNotify(const VXDeviceInfoMap &info);
    int changeDeviceAlias(const VXDeviceInfoMap &info);
    int changeDeviceNetwork(const VXDeviceInfoMap &info);
    int setDeviceNetworkGroup(const QString &text);

    DSConnectorPtr findConnector(const QString &deviceId, int portType);
    bool addConnection(const DSDeviceHandle &handle, int portType);
    bool removeConnection(const QString &deviceId, int portType);
    DSDeviceHandleList connections(int portType);

    // The id discovery files a device under: its serial number with ":USB<n>" (one number
    // per interface path for the life of the process) or ":COM<port>", else its MAC
    // address, else its serial number.
    static QString makeDeviceId(const VXDeviceInfoMap &info, const QString &path);

    // Lists the USB interfaces for enumDevicesUsbAndNet; tests put a list of their own.
    using UsbEnumerator = int (*)(DeviceEntry *entries, int capacity);
    static void setUsbEnumerator(UsbEnumerator enumerator);

    VXBroadcastDeviceEnum *broadcastEnum() const;
    VXSerialPortDeviceEnum *serialEnum() const;

    // The tables (filled by discovery; tests fill them directly).
    DSDeviceSettingMap m_localDevices;
    DSDeviceSettingMap m_netDevices;
    QMap<QString, DeviceEntry *> m_usbChannels;
    QMap<QString, QPair<QString, int>> m_netChannels;
    int m_aliveTime = 120;

signals:
    void deviceUpdated(const QString &device_id, const VXDeviceInfoMap &device_info);
    void deviceConnectChanged(const QString &device_id, bool connected);
    void deviceNetworkChanged(const QString &device_sn, const QString &device_mac, int result);
    void deviceAliasChanged(const QString &device_sn, const QString &device_mac, int result);
    void deviceNetworkGroup(const QString &device_sn, const QString &device_mac, int result);
    void messageReceived(const QString &device_id, const QByteArray &data);
    void barcodeReceived(const QString &device_id, const QByteArray &data);
    void lateReplyReceived(const QString &device_id, const QString &command, const QByteArray &data);
    void logDataReceived(const QString &device_id, const QByteArray &data);
    void logDisconnect(const QString &device_id);
    void serialPortDeviceEnumEnd();
    void deviceOffLine(const QString &device_id);

protected slots:
    void OnBroadcastDeviceUpdated(const QString &device_id, const VXDeviceInfoMap &devInfos);
    void onSerialPortDeviceEnumEnd(DSEnumDeviceSetting *pDeviceSetting);

private:
    friend class VXDeviceKitPrivateTest;
    void startSerialEnum();
    void pruneNetworkDevices(EScanType type);
    void splitBaseDevice(const QString &id, const VXDeviceInfoMap &info);

    DSDeviceHandleList &listOf(int portType);
    DSConnectorPtr newConnector();
    void fileCommandConnection(const DSDeviceHandle &handle);

    static UsbEnumerator s_usbEnumerator;
    QPointer<VXSerialPortDeviceEnum> m_serialEnum;
    QPointer<VXBroadcastDeviceEnum> m_broadcastEnum;
    std::mutex m_connectionsLock;
    // What each offline device's store holds, by device id: opened again in this run, the
    // device answers those values. Shared with the stores' keepers, which run on the
    // connectors' threads and may outlive the kit.
    struct OffLineKept
    {
        std::mutex lock;
        QHash<QString, QHash<QString, QString>> values;
    };
    std::shared_ptr<OffLineKept> m_offLineKept = std::make_shared<OffLineKept>();
    DSDeviceHandleList m_dataConnections;
    DSDeviceHandleList m_logConnections;
};
