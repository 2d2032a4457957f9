#pragma once
// The device kit's one door: find devices, connect to them, send framed commands, receive
// their pushes and logs, upgrade their firmware. A process-wide singleton that forwards
// every call to its implementation and relays its signals.

#include "vxdevicekittypes.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QString>

class VXDeviceKitPrivate;

class VXDEVICEKIT_EXPORT VXDeviceKit : public QObject
{
    Q_OBJECT
public:
    // Never null; the first call creates the kit in the calling thread.
    static VXDeviceKit *Instance();
    ~VXDeviceKit() override;

    // Connections.
    bool connectToDevice(const QString &device_id, EConnectType connect_type, bool reconnect,
        EDevicePortType port_type);
    bool connectToDevice(const QString &name, quint16 com_port, quint32 baud_rate, quint8 data_bits,
        quint8 stop_bits, quint8 parity);
    bool connectToDevice_Cmd(const QString &device_id, const QString &channel);
    bool connectToOffLineDevice(
        const QString &device_id, const QString &configFile, const QString &offLineFile);
    bool disconnectFromDevice(const QString &device_id, EDevicePortType port_type);
    bool disconnectFromDeviceEx(const QString &device_id, EDevicePortType port_type);

    // Requests on one connection; callable from any thread.
    QString sendBinaryMessage(const QString &device_id, const QByteArray &data,
        DSReplyCallback callback, QObject *context, int timeout, EDevicePortType port_type);
    int sendBinaryMessage(const QString &device_id, const QByteArray &data, QByteArray &reply,
        int timeout, EDevicePortType port_type);
    bool cancelRequest(const QString &device_id, const QString &msg_id, EDevicePortType port_type);
    void cancelAllRequests(const QString &device_id, EDevicePortType port_type);
    int setTimeOut_7E01(const QString &device_id, int ms);
    // A request of this command that ends without an answer (no reply within its wait) still
    // takes the answer that arrives later, within the request's time-out from its sending:
    // it comes as lateReplyReceived and is never taken as a later request's reply. False
    // without a command connection.
    bool watchLateReplies(const QString &device_id, const QString &command);
    bool isConnected(const QString &device_id);
    bool isDeviceRemove(const QString &device_id);
    void dbtDeviceArrival(bool arrived, bool removed, const QString &path);
    void startKeepAlive(const QString &device_id, int interval_ms);
    void stopKeepAlive(const QString &device_id);
    void logRecv(const QString &device_id);
    bool logQuery(const QString &device_id);
    void stopLogRecv(const QString &device_id);
    bool decodeImage(QString &device_id, QByteArray image, int width, int height,
        QByteArray &result, int *count);
    bool updateFirmwareFile(
        const QString &device_id, const QString &path, int mode, unsigned *error);
    int checkUpdateFirmwareInfo(const QString &device_id, const QString &path);
    bool getUpdateFirmwareState(
        const QString &device_id, int &block_index, int &block_kind, int &phase, int &progress);
    // The steps the device's update began since the last call, oldest first, also after the
    // update ended (until the next one starts): a poll misses the steps of a fast reader.
    QVector<VXFirmwareStep> takeUpdateFirmwareSteps(const QString &device_id);

    // Discovery and the device lists.
    bool startDeviceScan(EScanType type, int refresh_ms);
    bool stopDeviceScan(EScanType type);
    bool refreshDeviceScan(EScanType type);
    void pauseBroadcastDeviceEnum(bool pause);
    void pauseBroadcastDeviceCheckOffLine(bool pause);
    void setRefreshTime(int seconds);
    void setCheckDeviceAliveTime(int seconds);
    void setDelayEnumTime(int ms);
    int enumDevicesUsbAndNet(QList<QString> &names);
    // The machine's serial lines (ttyS<k> is COM k+1, other ports by the stable COM table, ptys
    // through VX_EXTRA_SERIAL_PORTS and VX_SERIAL_PORTS), each once, in ascending COM number.
    static QList<VXSerialPortInfo> serialPorts();
    // The device node the port table gives a COM number; empty when the line is gone (an
    // unplugged adapter, a closed pty).
    static QString serialPortNode(int com);
    int getAllNetDevices(QMap<QString, VXDeviceInfoMap> &devices);

    // Network devices without a connection.
    int addDevice(const QString &ip, const QString &port);
    int blinkNotify(const VXDeviceInfoMap &info);
    int changeDeviceAlias(const VXDeviceInfoMap &info);
    int changeDeviceNetwork(const VXDeviceInfoMap &info);
    int setDeviceNetworkGroup(QString text);
    // The characters of text that the network devices' code page cannot hold, each once, in
    // order; an alias or group name with any of them is not sent (it would arrive altered).
    static QString charactersDevicesCannotHold(const QString &text);

    unsigned int getKitVersion();
    unsigned int getDataStreamVersion();

    // Firmware packages.
    bool getPakInfo(const QString &path, QString &product_model, QString &hardware_name,
        QString &version, unsigned int *size);
    bool getPakInfo(const QString &path, QString &info);
    bool isIfp(const QString &path);
    bool extractIfpFile(const QString &path);

signals:
    void deviceUpdated(const QString &device_id, const VXDeviceInfoMap &device_info);
    void deviceConnectChanged(const QString &device_id, bool connected);
    void deviceNetworkChanged(const QString &device_sn, const QString &device_mac, int result);
    void deviceAliasChanged(const QString &device_sn, const QString &device_mac, int result);
    void deviceNetworkGroup(const QString &device_sn, const QString &device_mac, int result);
    void messageReceived(const QString &device_id, const QByteArray &data);
    void barcodeReceived(const QString &device_id, const QByteArray &data);
    void logDataReceived(const QString &device_id, const QByteArray &data);
    void logDisconnect(const QString &device_id);
    void serialPortDeviceEnumEnd();
    void deviceOffLine(const QString &device_id);
    // After the published ones: the reply frame of a watched command whose request had
    // given up on it (watchLateReplies).
    void lateReplyReceived(const QString &device_id, const QString &command, const QByteArray &data);

private:
    explicit VXDeviceKit(QObject *parent = nullptr);
    Q_DISABLE_COPY(VXDeviceKit)

    QPointer<VXDeviceKitPrivate> d;
};
