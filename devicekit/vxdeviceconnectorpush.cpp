// What a device sends on its own (decode results and push frames) and its log connection.

#include "vxdeviceconnectorprivate.h"

#include "idatastreamreadwrite.h"
#include "private/vxframe_p.h"
#include "vxdevicekitlog.h"

namespace {

constexpr int kMaxPushFramesPerCall = 64;
constexpr int kPushBufferLimit = 10485760;
constexpr int kPushAgeMs = 60;
constexpr int kPushHoldLimit = 2048;
constexpr int kPushSliceSize = kPushBufferLimit / 2;
constexpr int kLogQueryHead = 21;
// How long the start of an answer owed to an earlier request is held for the rest of it.
constexpr int kLateHoldMs = 1000;

const QStringList &pushCommands()
{
    static const QStringList commands{QStringLiteral("RUNDAT")};
    return commands;
}

bool hasPushFrame(const QByteArray &buffer)
{
    return VXFindReplyFrame(buffer, DataProtocolPush, pushCommands()) >= 0;
}

// The answer's total length: exactly eight hex digits at offset 13 of its head.
bool readLogTotal(const QByteArray &head, qint64 &total)
{
    if (head.size() < kLogQueryHead)
        return false;
    qint64 value = 0;
    for (int i = 13; i < kLogQueryHead; ++i) {
        const char c = head.at(i);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    total = value;
    return true;
}

} // namespace

bool VXDeviceConnectorPrivate::dispatchUpStreamData(const QByteArray &bytes, bool stream)
{
    // What a log connection's device sends besides its answers is its log, also when a
    // request's read took it: it goes to the log reader's relay, never to the pushes.
    if (m_logConnection.load()) {
        if (bytes.isEmpty())
            return false;
        m_logRelay.push(bytes);
        return true;
    }
    // A backlog gathered while a reply was awaited can be far larger than the buffer's limit:
    // taken in slices, the buffer stays near its limit instead of doubling towards overflow,
    // and each frame taken off it copies only the slice's rest.
    if (bytes.size() > kPushSliceSize) {
        for (int at = 0; at < bytes.size(); at += kPushSliceSize)
            dispatchUpStreamData(bytes.mid(at, kPushSliceSize), stream);
        return true;
    }
    bool duplicate = false;
    if (bytes.isEmpty()) {
        if (m_pushBuffer.isEmpty()) {
            m_pushTimer.restart();
            return false;
        }
    } else {
        if (stream) {
            duplicate = bytes == m_lastChunk;
            m_lastChunk = bytes;
        }
        m_pushBuffer += bytes;
        m_pushTimer.restart();
    }
    takeLateReplies(m_pushBuffer);

    for (int i = 0; i < kMaxPushFramesPerCall; ++i) {
        if (!hasPushFrame(m_pushBuffer))
            break;
        QByteArray before, frame, rest;
        if (!VXSplitFirstFrame(m_pushBuffer, before, frame, rest))
            break;
        VXKIT_INFO() << "VXDeviceConnectorPrivate::dispatchUpStreamData...7E08.2-1.."
                     << before.size() << "7E08.2-2.." << frame.size() << "7E08.2-3.."
                     << rest.size();
        if (!before.isEmpty())
            emit barcodeReceived(before);
        if (frame.isEmpty()) {
            if (before.isEmpty())
                break;
            m_pushBuffer.remove(0, before.size());
            VXKIT_INFO() << "VXDeviceConnectorPrivate::dispatchUpStreamData...7E08.2-5.."
                         << m_pushBuffer.size();
            continue;
        }
        if (VXIsCompleteFrame(frame))
            emit messageReceived(frame);
        else
            VXKIT_INFO() << "VXDeviceConnectorPrivate::dispatchUpStreamData...7E08.2-4.."
                         << frame.size();
        m_pushBuffer = rest;
    }

    if (m_pushBuffer.size() > kPushBufferLimit) {
        VXKIT_DEBUG() << "VXDeviceConnectorPrivate::dispatchUpStreamData...7E08.3.."
                      << m_pushBuffer.size();
        emit barcodeReceived(m_pushBuffer);
        m_pushBuffer.clear();
    }

    if (!hasPushFrame(m_pushBuffer)
        && (!stream || duplicate || m_pushTimer.elapsed() > kPushAgeMs
            || m_pushBuffer.size() > kPushHoldLimit)) {
        // The start of an owed answer waits a while for its end; what is before it goes on.
        int late = m_late.isEmpty() ? -1 : takeLateReplies(m_pushBuffer);
        if (m_pushTimer.elapsed() > kLateHoldMs || m_pushBuffer.size() > kPushHoldLimit)
            late = -1;
        const QByteArray out = late >= 0 ? m_pushBuffer.left(late) : m_pushBuffer;
        if (!out.isEmpty())
            emit barcodeReceived(out);
        m_pushBuffer.remove(0, out.size());
    }
    return true;
}

void VXDeviceConnectorPrivate::logRecv()
{
    if (!m_adaptor)
        return;
    m_logRelay.start();
    if (!m_logRelay.isReceiving())
        return;
    for (;;) {
        if (m_logTurn.beginRead(kReadTimeoutMs)) {
            QByteArray bytes;
            const int n =
                m_adaptor->read_ex(bytes, 0, kReadTimeoutMs, kNextTimeoutDefault, nullptr);
            if (n > 0)
                m_logRelay.push(bytes);
            m_logTurn.endRead();
            if (n <= 0 && !m_adaptor->isOpen()) {
                emit logDisconnect();
                return;
            }
        }
        if (!m_logRelay.isReceiving())
            return;
    }
}

void VXDeviceConnectorPrivate::stopLogRecv()
{
    m_logRelay.stop();
}

bool VXDeviceConnectorPrivate::logQuery()
{
    if (!m_adaptor)
        return false;
    if (m_logQueryBusy.exchange(true))
        return false;
    takeOver();
    static const QByteArray request("\x7e\x01" "0000@LOGQRY;\x03", 15);
    bool ok = false;
    if (m_adaptor->write(request)) {
        qint64 total = 0;
        qint64 count = 0;
        // The head may come apart from the log: it is gathered until its 21 bytes are in.
        QByteArray head;
        bool headRead = false;
        for (;;) {
            QByteArray chunk;
            // Each piece as soon as it is there, so the log is written while it arrives.
            const int n = m_adaptor->read_some(chunk, 200);
            if (n <= 0)
                break;
            count += n;
            if (!headRead) {
                head += chunk;
                if (head.size() < kLogQueryHead)
                    continue;
                if (!readLogTotal(head, total))
                    break;
                headRead = true;
                ok = true;
                head.remove(0, kLogQueryHead);
                chunk.swap(head);
            }
            if (!chunk.isEmpty())
                emit logDataReceived(chunk);
            // The announced total counts the head: once it is in, no read waits out its
            // time-out for bytes that are not coming. A head announcing no more than itself
            // still takes the piece that follows it.
            if (count >= total && count > kLogQueryHead)
                break;
        }
    }
    m_logQueryBusy.store(false);
    // The query borrowed the connection; give it back to the thread while it is open.
    if (m_adaptor->isOpen())
        startThread();
    return ok;
}
