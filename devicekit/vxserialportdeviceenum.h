#pragma once
// One discovery pass over the maker's USB interfaces and the PC's serial ports: each
// candidate is opened with a temporary connector and asked who it is; the devices that
// answered are handed to the kit in one table.

#include "vxdevicekittypes.h"

#include <QMap>
#include <QSharedPointer>
#include <QThread>

#include <atomic>
#include <functional>

class VXDeviceConnectorPrivate;
struct DeviceEntry;
struct SerialSettings;

// Sends one frame and fills the reply; 0 when the device answered.
using DSQuerySend = std::function<int(const QByteArray &frame, QByteArray &reply)>;

// Identification of an open device; false when it gave neither a system nor a base
// answer.
VXDEVICEKIT_INTERNAL bool VXQueryDeviceInfo(
    VXDeviceConnectorPrivate *connector, VXDeviceInfoMap &info);
VXDEVICEKIT_INTERNAL bool VXQueryDeviceInfo(const DSQuerySend &send, VXDeviceInfoMap &info);
// "key: value" lines split at CR LF; the value trimmed, lines without ":" skipped.
VXDEVICEKIT_INTERNAL void VXReadKeyValueLines(const QByteArray &text, VXDeviceInfoMap &info);

class VXDEVICEKIT_INTERNAL VXSerialPortDeviceEnum : public QThread
{
    Q_OBJECT
public:
    static constexpr int kCapacity = 256;
    static constexpr int kQueryTimeoutMs = 60000;
    static constexpr int kDetectAnswerMs = 100;

    // What a pass calls; tests replace the parts they stand in for.
    struct Backend
    {
        std::function<int(DeviceEntry *, int)> enumUsb;
        std::function<int(SerialSettings *, int)> enumSerial;
        std::function<int(SerialSettings *, int, int)> detect;
        std::function<QString(int)> usbSerialPath;
        // Opens and identifies one candidate; the default uses a temporary connector.
        std::function<bool(const DeviceEntry &, VXDeviceInfoMap &)> identifyUsb;
        std::function<bool(const SerialSettings &, VXDeviceInfoMap &)> identifySerial;
    };
    static Backend defaultBackend();

    explicit VXSerialPortDeviceEnum(QObject *parent = nullptr);
    ~VXSerialPortDeviceEnum() override;

    void setDelayEnumTime(int ms) { m_delayMs.store(ms); }
    int delayEnumTime() const { return m_delayMs.load(); }
    void requestStop() { m_stop.store(true); }
    void setBackend(const Backend &backend) { m_backend = backend; }
    // The time the last pass slept before it started.
    int lastDelaySlept() const { return m_slept.load(); }

    // A pass's table owns its records: a table the kit never receives (it went away with
    // the result still queued) frees them when the last reference goes.
    using Result = QSharedPointer<DSEnumDeviceSetting>;
    static Result newResult();

signals:
    void deviceEnumEnd(const VXSerialPortDeviceEnum::Result &result);

protected:
    void run() override;

private:
    void usbPass(DSEnumDeviceSetting &result);
    void serialPass(DSEnumDeviceSetting &result);
    bool identifySerialPort(const SerialSettings &settings, DSEnumDeviceSetting &result);

    std::atomic<bool> m_stop { false };
    std::atomic<int> m_delayMs { 0 };
    std::atomic<int> m_slept { 0 };
    QMap<QString, QString> m_comPortPaths;
    Backend m_backend;
};

Q_DECLARE_METATYPE(DSEnumDeviceSetting *)
Q_DECLARE_METATYPE(VXSerialPortDeviceEnum::Result)
