// The connection thread's three send paths: write one request, read until its reply is
// complete, cut the reply out and pass every other byte on as device data.

#include "vxdeviceconnectorprivate.h"

#include "idatastreamreadwrite.h"
#include "private/vxextendreply_p.h"
#include "private/vxframe_p.h"
#include "vxdatastreamparser.h"
#include "vxdevicekitlog.h"

#include <QElapsedTimer>
#include <QThread>

#include <cmath>

namespace {

const char kSeparator[] = "***DataStream*** ---------------------------------------------";
const char kTerminator[] = ";\x03";
const QByteArray kShortHeader("\x02\x01" "0000", 6);
// Where a short frame's first command starts: after the lead-in and the prefix character.
constexpr int kCommandAt = 7;

// Position from which the buffer's tail could still grow into header, or -1.
int partialHeaderStart(const QByteArray &buffer, const QByteArray &header)
{
    const int longest = qMin(buffer.size(), header.size() - 1);
    for (int n = longest; n > 0; --n) {
        if (buffer.endsWith(header.left(n)))
            return buffer.size() - n;
    }
    return -1;
}

bool isStrictImageCommand(const QString &command, const QByteArray &payload)
{
    return command == QLatin1String("IMGJGT") || command == QLatin1String("IMGTGT")
           || command == QLatin1String("IMGBGT") || command == QLatin1String("IMGGLI")
           || (command == QLatin1String("IMGGET") && !payload.contains("3T"));
}

} // namespace

int VXDeviceConnectorPrivate::takeLateReplies(QByteArray &buffer)
{
    QList<QPair<QString, QByteArray>> taken;
    const int pending = m_late.take(buffer, taken, m_waitingCommand, m_waitingPayload);
    for (const auto &late : qAsConst(taken)) {
        VXKIT_FRAME_DEBUG() << "***DataStream*** [LATE]" << late.first << "ResponseSize:" << late.second.size();
        emit lateReplyReceived(late.first, late.second);
    }
    return pending;
}

void VXDeviceConnectorPrivate::dispatchAfterReply()
{
    // The device answered before it sent these: a backlog of pushes read with the reply
    // must not hold the reply back from its caller, nor reach the caller's thread first.
    if (m_afterReply.isEmpty())
        return;
    QByteArray rest;
    rest.swap(m_afterReply);
    dispatchUpStreamData(rest, true);
}

int VXDeviceConnectorPrivate::readEmptyLimit(int frameLength, int timeoutMs)
{
    const int sizeBased = int(std::lround(double(frameLength) * 10000.0 / 1048576.0));
    const int floor = timeoutMs >= 120000 ? 60000 : 3000;
    return qMax(floor, qMin(timeoutMs, sizeBased));
}

qint64 VXDeviceConnectorPrivate::waitResponse7E01(QByteArray &buffer, int limitMs,
                                                  int readTimeoutMs, const QString &command,
                                                  const QByteArray &payload)
{
    const bool image = isImageCommand(command);
    const bool strict = isStrictImageCommand(command, payload);
    const QStringList commands = image ? QStringList{command} : QStringList{};
    const QByteArray commandBytes = command.toLatin1();
    QElapsedTimer idle;
    QElapsedTimer overall;
    idle.start();
    overall.start();
    int emptyReads = 0;
    bool headerFound = false;
    qint64 expected = -1;
    // Bytes an idle read took after the caller wrote the request are looked at first.
    bool carried = !buffer.isEmpty();
    while (m_running.load()) {
        const int n = carried ? buffer.size()
                              : m_adaptor->read_until(buffer, unsigned(readTimeoutMs),
                                                      kNextTimeoutDefault, kTerminator, 2, nullptr);
        carried = false;
        if (n <= 0) {
            if (m_deviceRemoved.load())
                break;
            if (emptyReads == 0)
                idle.restart();
            if ((strict && idle.elapsed() >= m_imageIdleMs.load()) || idle.elapsed() >= limitMs)
                break;
            ++emptyReads;
            QThread::msleep(ulong(emptyReads * 5));
            if (!m_pushBuffer.isEmpty())
                dispatchUpStreamData(QByteArray(), true);
            continue;
        }
        emptyReads = 0;
        // An answer owed to an earlier request comes first (the device answers in order).
        const int late = headerFound ? -1 : takeLateReplies(buffer);
        if (late >= 0) {
            if (late > 0) {
                dispatchUpStreamData(buffer.left(late), true);
                buffer.remove(0, late);
            }
        } else if (!headerFound) {
            const int at = VXFindReplyFrame(buffer, DataProtocolShort, commands);
            if (at >= 0) {
                headerFound = true;
                if (at > 0) {
                    dispatchUpStreamData(buffer.left(at), false);
                    buffer.remove(0, at);
                }
            } else if (buffer.size() > 5) {
                // Keep what may be the start of the header; an image reply's header can only
                // be told once its command is in.
                int keep = 5;
                if (image) {
                    const int lead = buffer.lastIndexOf(kShortHeader.left(2));
                    if (lead >= 0 && buffer.size() - lead < 13)
                        keep = qMax(keep, buffer.size() - lead);
                }
                const int drop = buffer.size() - keep;
                dispatchUpStreamData(buffer.left(drop), true);
                buffer.remove(0, drop);
            } else {
                const int partial = partialHeaderStart(buffer, kShortHeader);
                if (partial < 0) {
                    dispatchUpStreamData(buffer, true);
                    buffer.clear();
                } else if (partial > 0) {
                    dispatchUpStreamData(buffer.left(partial), true);
                    buffer.remove(0, partial);
                }
            }
        }
        if (headerFound && !command.isEmpty() && expected == -1)
            expected = VXExtendReplyLength(buffer, commandBytes, payload);
        if (headerFound) {
            if (expected >= 0 ? buffer.size() >= expected : VXHasFrameEnd(buffer))
                return expected;
            continue;
        }
        if (!image && overall.elapsed() >= limitMs)
            break;
    }
    return expected;
}

int VXDeviceConnectorPrivate::sendMessage7E01(const DSMessageRequest &request,
                                              int readTimeoutMs, QByteArray &reply)
{
    VXKIT_FRAME_DEBUG() << kSeparator;
    VXKIT_FRAME_DEBUG() << "***DataStream***"
                  << QStringLiteral("[7E01] Send, MsgId:%1, TimeOut:%2")
                         .arg(request.msgId)
                         .arg(request.timeoutMs);
    int result = ErrNoReply;
    reply.clear();
    QString command;
    QByteArray payload;
    if (!VXCheckDataStreamCmd(request.frame, command, payload)) {
        result = ErrNotCommandFrame;
    } else {
        VXKIT_FRAME_DEBUG() << "***DataStream***"
                      << QStringLiteral("[7E01] WriteEx! WriteSize:%1").arg(request.frame.size());
        if (!(request.written ? request.writeOk : m_adaptor->write(request.frame))) {
            VXKIT_FRAME_DEBUG() << "***DataStream***"
                          << QStringLiteral("[7E01] writeEx fail! isConnected:%1")
                                 .arg(m_adaptor->isOpen() ? 1 : 0);
            result = ErrWriteFailed;
        } else {
            const bool image = isImageCommand(command);
            const int limit = image ? kImageWaitMs : m_timeOut7E01.load();
            QByteArray buffer;
            buffer.swap(m_carried);
            // The frame's first command and its value: what a reply of that command answers.
            const int valueEnd = request.frame.indexOf(';', kCommandAt + 6);
            m_waitingCommand = QString::fromLatin1(request.frame.mid(kCommandAt, 6));
            m_waitingPayload = request.frame.mid(kCommandAt + 6, valueEnd < 0 ? -1 : valueEnd - kCommandAt - 6);
            const QString first = m_waitingCommand;
            const QByteArray firstValue = m_waitingPayload;
            const qint64 expected =
                waitResponse7E01(buffer, limit, readTimeoutMs, command, payload);
            m_waitingCommand.clear();
            m_waitingPayload.clear();
            QByteArray before, frame, rest;
            if (VXSplitFirstFrame(buffer, before, frame, rest, qMax<qint64>(0, expected))
                && !frame.isEmpty()) {
                result = ErrOk;
                reply = frame;
                dispatchUpStreamData(before, false);
                m_afterReply = rest;
            } else {
                // No answer yet: the one that still comes is this request's. The frame's
                // first command follows its lead-in and prefix, as in the reply.
                if (m_late.watches(first))
                    m_late.owe(first, firstValue, request.timeoutMs);
                if (!buffer.isEmpty() && !image)
                    dispatchUpStreamData(buffer, !m_late.isEmpty());
            }
        }
    }
    VXKIT_FRAME_DEBUG() << "***DataStream***"
                  << QStringLiteral("[7E01] Finished! ErrorCode:%1, ResponseSize:%2")
                         .arg(result)
                         .arg(reply.size());
    return result;
}

int VXDeviceConnectorPrivate::sendMessage7E07(const DSMessageRequest &request,
                                              int readTimeoutMs, QByteArray &reply)
{
    VXKIT_FRAME_DEBUG() << kSeparator;
    VXKIT_FRAME_DEBUG() << "***DataStream***"
                  << QStringLiteral("[7E07] Send, MsgId:%1, TimeOut:%2")
                         .arg(request.msgId)
                         .arg(request.timeoutMs);
    int result = ErrNoReply;
    reply.clear();
    QString command;
    QByteArray payload;
    QStringList commands;
    const QByteArray &frame = request.frame;
    if (!VXCheckDataStreamCmd(frame, command, payload, &commands) || !VXIsCompleteFrame(frame)) {
        result = ErrNotCommandFrame;
    } else {
        // Large uploads go in 10240-byte chunks with a pause between them so the device
        // keeps up; a frame of one chunk goes without a pause.
        int written = request.written && request.writeOk ? frame.size() : 0;
        // A closing connection stops an upload between chunks (the frame fails).
        while (!request.written && written < frame.size() && m_running.load()) {
            const QByteArray chunk = frame.mid(written, kChunkSize);
            if (chunk.isEmpty() || !m_adaptor->write(chunk))
                break;
            written += chunk.size();
            if (written < frame.size())
                QThread::msleep(25);
        }
        VXKIT_FRAME_DEBUG() << "***DataStream***"
                      << QStringLiteral("[7E07] WriteEx! WriteSize:%1, TotalSize:%2 (%3)")
                             .arg(written)
                             .arg(frame.size())
                             .arg(commands.join(QStringLiteral(", ")));
        if (written < frame.size()) {
            VXKIT_FRAME_DEBUG() << "***DataStream***"
                          << QStringLiteral("[7E07] writeEx fail! isConnected:%1")
                                 .arg(m_adaptor->isOpen() ? 1 : 0);
            result = ErrWriteFailed;
        } else {
            const int emptyLimit = readEmptyLimit(frame.size(), request.timeoutMs);
            QElapsedTimer emptyTimer;
            QElapsedTimer overall;
            emptyTimer.start();
            overall.start();
            bool headerFound = false;
            qint64 expected = -1;
            int emptyReads = 0;
            QByteArray buffer;
            // Bytes an idle read took after the caller wrote the request are looked at first.
            buffer.swap(m_carried);
            bool carried = !buffer.isEmpty();
            while (overall.elapsed() < request.timeoutMs) {
                if (m_deviceRemoved.load() || !m_running.load() || !m_adaptor->isOpen())
                    break;
                const int n = carried ? buffer.size()
                                      : m_adaptor->read_until(buffer, unsigned(readTimeoutMs),
                                                              kNextTimeoutDefault, kTerminator, 2,
                                                              nullptr);
                carried = false;
                if (n == 0) {
                    ++emptyReads;
                    if (emptyReads == 1) {
                        emptyTimer.restart();
                        QThread::msleep(10);
                        continue;
                    }
                    if (emptyReads % 100 == 0)
                        VXKIT_FRAME_DEBUG() << "***DataStream***"
                                      << QStringLiteral("[7E07] ReadUntil fail! ReadSize==0! "
                                                        "Retry:%1, Elapsed:%2, UseTime:%3")
                                             .arg(emptyReads)
                                             .arg(emptyTimer.elapsed())
                                             .arg(overall.elapsed());
                    if (emptyTimer.elapsed() >= emptyLimit) {
                        VXKIT_FRAME_DEBUG() << "***DataStream***"
                                      << QStringLiteral("[7E07] ReadUntil fail! ReadSize==0 "
                                                        "Timeout! Timeout:%1, Elapsed:%2, "
                                                        "UseTime:%3")
                                             .arg(emptyLimit)
                                             .arg(emptyTimer.elapsed())
                                             .arg(overall.elapsed());
                        break;
                    }
                    QThread::msleep(10);
                    continue;
                }
                emptyReads = 0;
                if (!headerFound) {
                    const int at = VXFindReplyFrame(buffer, DataProtocolLength, commands);
                    if (at >= 0) {
                        headerFound = true;
                        if (at > 0) {
                            VXKIT_FRAME_DEBUG() << "***DataStream***"
                                          << QStringLiteral("[7E07] GetCmdResponsePos "
                                                            "*Prepend-Exist! Index:%1")
                                                 .arg(at);
                            dispatchUpStreamData(buffer.left(at), false);
                            buffer.remove(0, at);
                        }
                        VXKIT_FRAME_DEBUG() << "***DataStream***"
                                      << QStringLiteral("[7E07] GetCmdResponsePos Prefix-Exist! "
                                                        "Index:%1, Length:%2")
                                             .arg(at)
                                             .arg(buffer.size());
                    } else if (buffer.size() > 13) {
                        dispatchUpStreamData(buffer.left(buffer.size() - 13), true);
                        buffer.remove(0, buffer.size() - 13);
                    }
                }
                if (headerFound) {
                    if (expected == -1)
                        expected = VXFrameEndByLength(DataProtocolLength, buffer);
                    // An implausible length cannot complete; the splitter resynchronises.
                    if (expected >= VXImplausibleFrameEnd
                        || (expected >= 0 && buffer.size() >= expected))
                        break;
                }
            }
            QByteArray before, cut, rest;
            if (VXSplitFirstFrame(buffer, before, cut, rest) && !cut.isEmpty()) {
                if (VXIsCompleteFrame(cut)) {
                    result = ErrOk;
                    reply = cut;
                } else {
                    result = ErrInvalidReply;
                }
                dispatchUpStreamData(before, false);
                m_afterReply = rest;
            } else if (!buffer.isEmpty()) {
                // Bytes that belong to no reply are never lost.
                dispatchUpStreamData(buffer, false);
            }
            VXKIT_FRAME_DEBUG() << "***DataStream***"
                          << QStringLiteral("[7E07] ReadUntil! ErrorCode:%1, ReadSize:%2, "
                                            "UseTime:%3, NeedReadSize:%4, ReadEmptyTimeout:%5")
                                 .arg(result)
                                 .arg(buffer.size())
                                 .arg(overall.elapsed())
                                 .arg(expected)
                                 .arg(emptyLimit);
        }
    }
    VXKIT_FRAME_DEBUG() << "***DataStream***"
                  << QStringLiteral("[7E07] Finished! ErrorCode:%1, ResponseSize:%2")
                         .arg(result)
                         .arg(reply.size());
    return result;
}

int VXDeviceConnectorPrivate::sendMessage7Exx(const DSMessageRequest &request, int,
                                              QByteArray &reply)
{
    VXKIT_FRAME_DEBUG() << kSeparator;
    VXKIT_FRAME_DEBUG() << "***DataStream***"
                  << QStringLiteral("[7Exx] Send, MsgId:%1, TimeOut:%2")
                         .arg(request.msgId)
                         .arg(request.timeoutMs);
    reply.clear();
    const QByteArray &frame = request.frame;
    int written = 0;
    while (written < frame.size()) {
        const QByteArray chunk = frame.mid(written, kChunkSize);
        if (!m_adaptor->write(chunk))
            break;
        written += chunk.size();
    }
    VXKIT_FRAME_DEBUG() << "***DataStream***"
                  << QStringLiteral("[7Exx] WriteEx! WriteSize:%1, TotalSize:%2")
                         .arg(written)
                         .arg(frame.size());
    const int result = written == frame.size() ? ErrOk : ErrWriteFailed;
    VXKIT_FRAME_DEBUG() << "***DataStream***"
                  << QStringLiteral("[7Exx] Finished! ErrorCode:%1, ResponseSize:%2")
                         .arg(result)
                         .arg(reply.size());
    return result;
}
