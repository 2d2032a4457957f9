#pragma once

#include "vxdevicekit_global.h"

#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

struct DeviceEntry;
struct SerialSettings;
class VXDeviceConnectorPrivate;

enum EScanType { ScanLocal = 1, ScanNetwork = 2 };
enum EDevicePortType { CommandPort = 0, LogPort = 1 };
enum EConnectType { ConnectAuto = 0, ConnectStream = 1, ConnectTcp = 2 };

// The reply callback of an asynchronous request: message id, error code, reply frame and
// the caller's context object (null once destroyed).
using DSReplyCallback = std::function<void(const QString &msgId, int errcode,
                                           const QByteArray &reply, QObject *context)>;

// Everything known about a device, as key/value texts.
using VXDeviceInfoMap = QMap<QString, QString>;

// One step of a firmware update as it began: the block's place in the update, its kind
// (as getUpdateFirmwareState names it) and the step (0 switching, 1 parameters, 2 sending,
// 3 completion).
struct VXFirmwareStep
{
    int blockIndex = 0;
    int blockKind = 0;
    int step = 0;
};

// A serial line in the transport's COM numbering.
struct VXSerialPortInfo
{
    int number = 0;
    int kind = 0; // 8 standard serial, 7 USB serial, 6 virtual, 0 other
};

// One known device, owned by the table that holds it.
struct VXDEVICEKIT_INTERNAL DSDeviceSetting
{
    DSDeviceSetting();
    ~DSDeviceSetting();
    DSDeviceSetting(const DSDeviceSetting &) = delete;
    DSDeviceSetting &operator=(const DSDeviceSetting &) = delete;

    DeviceEntry *entry = nullptr;
    SerialSettings *serial = nullptr;
    VXDeviceInfoMap info;
    QString path;
};

using DSDeviceSettingMap = QMap<QString, DSDeviceSetting *>;
using DSEnumDeviceSetting = DSDeviceSettingMap;

// A connector shared by its handle and by every call forwarded to it, so a connection
// removed meanwhile stays usable until the call returns; the last holder deletes it
// (deferred, in the connector's own thread).
using DSConnectorPtr = QSharedPointer<VXDeviceConnectorPrivate>;

// One open connection.
struct DSDeviceHandle
{
    QString deviceId;
    VXDeviceInfoMap info;
    int connectType = -1;
    DSConnectorPtr connector;
    QString path;
};

using DSDeviceHandleList = QVector<DSDeviceHandle>;

Q_DECLARE_METATYPE(DSDeviceSetting *)
Q_DECLARE_METATYPE(DSDeviceHandle)
