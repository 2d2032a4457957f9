#pragma once

#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class VXTcpSocket;

// Owns the TCP socket in a thread of its own and gathers every received byte. The read
// slots run in the caller's thread and sleep on a condition that arriving bytes (or a
// wake) signal.
class VXDEVICEKIT_INTERNAL VXNetworkWorker : public QObject
{
    Q_OBJECT
public:
    // Above this many gathered bytes the socket is no longer read, so a reader slower than
    // the sender holds the sender back instead of growing the buffer; read again below half.
    static constexpr int kHoldReadingAbove = 16 << 20;

    VXNetworkWorker();
    ~VXNetworkWorker() override;

    // Connected state as last seen in the worker's thread; readable from any thread.
    bool isConnected() const { return m_connected.load(); }
    void wake();
    // While held, a wake is kept for a read_ex that has not begun waiting yet.
    void holdWake(bool hold);
    void setReconnectInterval(int ms) { m_reconnectIntervalMs.store(ms); }
    int bufferedSize();
    // Writes from the calling thread; false while not connected.
    bool write(const QByteArray &data);
    // How long a write may wait for a peer that takes nothing.
    void setWriteTimeout(int ms);
    // Lends the socket's reading to the calling thread until endLending: the worker's thread
    // waits meanwhile and the reads take bytes from the socket themselves, so an exchange
    // that waits for an answer to every message pays no hand-over to that thread per answer.
    // False (nothing changes) when not connected, while reading is held, when called from
    // the worker's thread or when that thread does not take the request up within a second.
    bool lendReading();
    void endLending();

signals:
    void connectChanged(bool connected);

public slots:
    bool connect_to_tcp(const QString &host, quint16 port, bool isReconnectEnable);
    bool connect_to_tcp(const QString &host, quint16 port);
    bool disconnect_from_host();
    QByteArray read_ex(unsigned reponse_time, unsigned interval, unsigned *error);
    QByteArray read_some(unsigned reponse_time);
    QByteArray read_until(unsigned reponse_time, unsigned interval, const QByteArray &pattern,
                          unsigned *error);
    unsigned read_data(char *buffer, int nBuffer, unsigned reponse_time);
    qintptr socketDescriptor();

private slots:
    void OnBinaryMessageReceived(const QByteArray &data);

private:
    void publishState();
    void waitForBytes(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline);
    void waitUntil(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline);
    // Called under the buffer lock after bytes were taken, or as a reader starts waiting
    // for more than it has.
    void releaseReading();
    // Runs in the worker's thread: hands the socket to the borrower and waits for it back.
    void serveLending();
    // A lent socket's read: what arrives within the deadline (at most a short slice, so a
    // wake is seen) is appended to the buffer. Called and returns with the lock held.
    void readLent(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline);
    // What a lent socket has received already: nobody else gathers it, so a read whose time
    // is up (or a time-out of 0) takes it in before it answers.
    void takeLentArrivals(std::unique_lock<std::mutex> &lock);

    std::mutex m_bufferLock;
    std::condition_variable m_bufferChanged;
    QByteArray m_buffer;
    VXTcpSocket *m_socket = nullptr;
    quint64 m_wakeGeneration = 0;
    bool m_wakeHeld = false;
    bool m_wakeKept = false;
    bool m_readingHeld = false;
    // Readers waiting for a pattern or a length: they take nothing until it is in, so
    // reading goes on for them past the limit.
    int m_waitingForMore = 0;
    // Changed under the buffer lock at every arrival and wake; read without it while spinning.
    std::atomic<quint64> m_changes{0};
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_writeTimeoutMs{5000};
    std::atomic<int> m_reconnectIntervalMs;
    enum class Lending { None, Asked, Lent, Refused, Returned };
    std::mutex m_lendLock;
    std::condition_variable m_lendChanged;
    Lending m_lending = Lending::None;
    // Held from a lent read's recv until its bytes are in the buffer, so reads of two
    // threads keep the order of arrival.
    std::mutex m_lentReadLock;
    std::atomic<int> m_lentFd{-1};
};
