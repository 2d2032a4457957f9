#pragma once

#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QObject>
#include <QString>

struct UpdateStatus;

// The byte stream under one connection: serial/USB (transport library), TCP, or the
// offline store. The connector drives it from its own thread.
class VXDEVICEKIT_INTERNAL IDataStreamReadWrite : public QObject
{
    Q_OBJECT
public:
    enum Kind { KindNone = 0, KindSerial = 1, KindNetwork = 2, KindOffLine = 3 };

    explicit IDataStreamReadWrite(QObject *parent = nullptr);
    ~IDataStreamReadWrite() override;

    virtual bool write(const QByteArray &data) = 0;
    virtual unsigned read_data(char *destination, int length, unsigned timeoutMs) = 0;
    // Both reads append what arrived to output and return the count appended.
    virtual int read_ex(QByteArray &output, int maxLength, unsigned firstTimeoutMs,
                        unsigned nextTimeoutMs, unsigned *error) = 0;
    virtual int read_until(QByteArray &output, unsigned firstTimeoutMs, unsigned nextTimeoutMs,
                           const char *terminator, int terminatorLength, unsigned *error) = 0;
    // Appends what has arrived as soon as anything has, waiting at most timeoutMs for the
    // first byte; for a long answer read piece by piece as it comes. By default a read_ex.
    virtual int read_some(QByteArray &output, unsigned timeoutMs);
    virtual bool close() = 0;
    virtual bool isOpen() = 0;
    virtual bool open();
    virtual bool updateFirmware(const QString &path, UpdateStatus *state, int option,
                                int *error) = 0;
    virtual int clean(int timeoutMs) = 0;
    // Ends a read that is waiting right now, so a queued request need not wait out an idle
    // read; a read that has not begun waiting yet is not reached. Safe from any thread.
    // False when reads of this adaptor cannot be woken.
    virtual bool wakeRead();
    // From holdWake until releaseWake, a wake also ends the next read that has not begun
    // waiting yet, so the waker need not repeat it until the read is over. False when the
    // adaptor cannot keep a wake.
    virtual bool holdWake();
    virtual void releaseWake();

    int frameSize() const { return m_frameSize; }
    void setFrameSize(int size) { m_frameSize = size; }
    int kind() const { return m_kind; }

signals:
    void connectChanged(bool connected);

protected:
    int m_frameSize = 512;
    int m_kind = KindNone;
};

// The next time-out value that selects the stream's own inter-chunk default.
constexpr unsigned kNextTimeoutDefault = unsigned(-2);
