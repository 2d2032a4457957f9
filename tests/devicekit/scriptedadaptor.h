#pragma once

// An adaptor that answers every write with a script of reads: each piece is handed out by
// one read, not before its due time after the write. Lets a test choose exactly how the
// device's bytes are cut into reads.

#include "idatastreamreadwrite.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QThread>

#include <atomic>

struct ScriptPiece
{
    int dueMs = 0;
    QByteArray bytes;
};

class ScriptedAdaptor : public IDataStreamReadWrite
{
public:
    explicit ScriptedAdaptor(int kind = KindSerial) { m_kind = kind; }

    // The reads that answer the next write.
    void setReply(const QList<ScriptPiece> &pieces)
    {
        QMutexLocker lock(&m_lock);
        m_next = pieces;
    }
    void setOpen(bool open) { m_open.store(open); }
    int openCalls() const { return m_openCalls.load(); }

    bool write(const QByteArray &) override
    {
        // A frame written in chunks is answered once, counted from its last chunk.
        QMutexLocker lock(&m_lock);
        if (!m_next.isEmpty())
            m_pieces = m_next;
        m_next.clear();
        m_sinceWrite.start();
        return m_open.load();
    }
    unsigned read_data(char *, int, unsigned timeoutMs) override
    {
        idle(timeoutMs);
        return 0;
    }
    int read_ex(QByteArray &output, int, unsigned firstTimeoutMs, unsigned, unsigned *) override
    {
        return readPiece(output, firstTimeoutMs);
    }
    int read_until(QByteArray &output, unsigned firstTimeoutMs, unsigned, const char *, int,
                   unsigned *) override
    {
        return readPiece(output, firstTimeoutMs);
    }
    bool close() override
    {
        m_open.store(false);
        return true;
    }
    bool isOpen() override { return m_open.load(); }
    bool open() override
    {
        ++m_openCalls;
        return false;
    }
    bool updateFirmware(const QString &, UpdateStatus *, int, int *) override { return false; }
    int clean(int) override { return 0; }

private:
    int readPiece(QByteArray &output, unsigned firstTimeoutMs)
    {
        {
            QMutexLocker lock(&m_lock);
            if (!m_pieces.isEmpty() && m_sinceWrite.elapsed() >= m_pieces.first().dueMs) {
                const QByteArray bytes = m_pieces.takeFirst().bytes;
                output += bytes;
                return bytes.size();
            }
        }
        idle(firstTimeoutMs);
        return 0;
    }
    // A read with nothing to give lasts a little, as a real one would.
    static void idle(unsigned timeoutMs) { QThread::msleep(qMin(timeoutMs, 5u)); }

    QMutex m_lock;
    QList<ScriptPiece> m_next;
    QList<ScriptPiece> m_pieces;
    QElapsedTimer m_sinceWrite;
    std::atomic<bool> m_open{true};
    std::atomic<int> m_openCalls{0};
};
