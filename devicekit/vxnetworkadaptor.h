#pragma once

#include "idatastreamreadwrite.h"
#include "vxthreadend.h"

#include <memory>

class QThread;
class VXNetworkWorker;

// TCP transport of a networked device. The socket lives in the worker's own thread;
// connecting and closing are handed to it and waited for; requests are written straight to
// the socket from the calling thread, and reads take bytes from its buffer (during a firmware
// update from the socket itself).
class VXDEVICEKIT_INTERNAL VXNetworkAdaptor : public IDataStreamReadWrite
{
    Q_OBJECT
public:
    explicit VXNetworkAdaptor(QObject *parent = nullptr);
    ~VXNetworkAdaptor() override;

    bool connect_to_tcp(const QString &host, quint16 port, bool reconnect);

    bool write(const QByteArray &data) override;
    unsigned read_data(char *destination, int length, unsigned timeoutMs) override;
    int read_ex(QByteArray &output, int maxLength, unsigned firstTimeoutMs,
                unsigned nextTimeoutMs, unsigned *error) override;
    int read_until(QByteArray &output, unsigned firstTimeoutMs, unsigned nextTimeoutMs,
                   const char *terminator, int terminatorLength, unsigned *error) override;
    bool close() override;
    bool isOpen() override;
    bool updateFirmware(const QString &path, UpdateStatus *state, int option,
                        int *error) override;
    int clean(int timeoutMs) override;
    int read_some(QByteArray &output, unsigned timeoutMs) override;
    bool wakeRead() override;
    bool holdWake() override;
    void releaseWake() override;

    // Interval of the automatic reconnect attempts, for sockets made after the call.
    void setReconnectInterval(int ms);
    // How long a write may wait for a peer that takes nothing (5000 ms).
    void setWriteTimeout(int ms);
    qintptr socketDescriptor();

private:
    QThread *m_thread = nullptr;
    std::unique_ptr<VXThreadEnd> m_threadEnd;
    VXNetworkWorker *m_worker = nullptr;
};
