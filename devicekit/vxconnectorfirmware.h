#pragma once

// Operations that take a connection over from its thread for a while: image decoding on
// the device and the firmware checks and updates, with their progress.

#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class VXDeviceConnectorPrivate;
struct UpdateStatus;

class VXDEVICEKIT_INTERNAL VXConnectorFirmware
{
public:
    explicit VXConnectorFirmware(VXDeviceConnectorPrivate &connector)
        : m_connector(connector)
    {
    }
    ~VXConnectorFirmware();
    VXConnectorFirmware(const VXConnectorFirmware &) = delete;
    VXConnectorFirmware &operator=(const VXConnectorFirmware &) = delete;

    bool decodeImage(const QByteArray &image, int width, int height, QByteArray &result,
                     int &count);
    int checkUpdateFirmwareInfo(const QString &path);
    bool updateFirmwareFile(const QString &path, int mode, int *error);
    bool getUpdateFirmwareState(int &index, int &kind, int &phase, int &progress);
    // An update runs: the connection thread neither probes nor reconnects meanwhile.
    bool isUpdating() const { return m_firmwareBusy.load(); }
    int queryCommand(const QString &command, QString &value);
    int sendCommand(const QString &command, const QByteArray &value, QByteArray &reply);
    void setFrameSizeLimited(int size);

private:
    UpdateStatus *updateState();

    VXDeviceConnectorPrivate &m_connector;
    std::atomic<bool> m_firmwareBusy{false};
    std::atomic<bool> m_decodeBusy{false};
    UpdateStatus *m_updateState = nullptr;
};
