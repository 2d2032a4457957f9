#pragma once

// Operations that take a connection over from its thread for a while: image decoding on
// the device and the firmware checks and updates, with their progress.

#include "vxdevicekit_global.h"
#include "vxdevicekittypes.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>

class IDataStreamReadWrite;
struct UpdateStatus;

// What the operations use of their connection. The connection implements it.
class VXFirmwareConnection
{
public:
    virtual ~VXFirmwareConnection() = default;
    // Null while no device is open.
    virtual IDataStreamReadWrite *adaptor() const = 0;
    // Stops the connection thread: until startThread the adaptor is the caller's alone.
    virtual void takeOver() = 0;
    virtual void startThread() = 0;
    // A request through the connection's queue; answers with the connection's error codes.
    virtual int sendBinaryMessage(const QByteArray &frame, QByteArray &reply, int timeoutMs) = 0;
    // The longest wait for the reader's acknowledgement of a whole image.
    virtual int imageAckMs() const = 0;
};

class VXDEVICEKIT_INTERNAL VXConnectorFirmware
{
public:
    explicit VXConnectorFirmware(VXFirmwareConnection &connection)
        : m_connection(connection)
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
    // The steps begun since the last take. The kit's own transfers note each step as it
    // begins; a transfer of the transport library is seen only through the polls.
    QVector<VXFirmwareStep> takeSteps();
    // An update runs: the connection thread neither probes nor reconnects meanwhile.
    bool isUpdating() const { return m_firmwareBusy.load(); }
    int queryCommand(const QString &command, QString &value);
    int sendCommand(const QString &command, const QByteArray &value, QByteArray &reply);
    void setFrameSizeLimited(int size);

private:
    UpdateStatus *updateState();
    void noteStep(int index, int kind, int step);

    VXFirmwareConnection &m_connection;
    std::atomic<bool> m_firmwareBusy{false};
    std::atomic<bool> m_decodeBusy{false};
    UpdateStatus *m_updateState = nullptr;
    QMutex m_stepsLock;
    QVector<VXFirmwareStep> m_steps;
    VXFirmwareStep m_lastStep;
    bool m_anyStep = false;
    // the transfer notes its own steps: polls add none
    std::atomic<bool> m_stepsNoted{false};
};
