#pragma once

#include "studio_device_global.h"

#include "vxresultrecords.h"
#include "vxthreadend.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>

class VXDeviceConnector;

// A single-producer, single-consumer byte ring of fixed size.
class STUDIO_DEVICE_TEST_EXPORT RingBuffer
{
public:
    enum FrameKind { BarcodeFrame, TestFrame, TagFrame };
    static constexpr quint32 Capacity = 1048576;
    static_assert((Capacity & (Capacity - 1)) == 0, "indices wrap by mask");

    RingBuffer();
    bool push(const char *data, int size);
    // Bytes not yet taken; for the reader.
    quint32 pending() const;
    // A copy of the bytes the reader has not released; for the producer, whose pushes are all
    // that writes them. It may still hold whole frames the reader has taken.
    QByteArray peek() const;
    // Size of the frame copied into out; 0 when none is whole yet. dropped counts the
    // bytes skipped as garbage or as impossible frames.
    quint32 takeFrame(const QByteArray &marker, char *out, quint32 capacity, FrameKind kind,
                      quint64 *dropped = nullptr)
    {
        // Inline, so that a caller taking small frames one after another pays no call for
        // the common case.
        if (const quint32 n = takeAtRead(marker, out, capacity, kind))
            return n;
        return takeSearching(marker, out, capacity, kind, dropped);
    }

private:
    void drop(quint32 count);
    Q_ALWAYS_INLINE quint32 takeAtRead(const QByteArray &marker, char *out, quint32 capacity, FrameKind kind);
    quint32 takeSearching(const QByteArray &marker, char *out, quint32 capacity, FrameKind kind, quint64 *dropped);
    // The value of a hex digit for every byte ('g'..'z' count on past 15, anything else is 0),
    // as the test frame's length field is read.
    static const std::array<uchar, 256> s_hex;
    // The markers are 2, 4 or 6 bytes: compared in registers, not by a library call.
    static bool sameMarker(const uchar *at, const char *marker, quint32 m)
    {
        quint32 x = 0, y = 0;
        quint16 u = 0, v = 0;
        switch (m) {
        case 2:
            std::memcpy(&u, at, 2);
            std::memcpy(&v, marker, 2);
            return u == v;
        case 4:
            std::memcpy(&x, at, 4);
            std::memcpy(&y, marker, 4);
            return x == y;
        case 6:
            std::memcpy(&x, at, 4);
            std::memcpy(&y, marker, 4);
            std::memcpy(&u, at + 4, 2);
            std::memcpy(&v, marker + 4, 2);
            return x == y && u == v;
        default:
            return std::memcmp(at, marker, m) == 0;
        }
    }

    std::unique_ptr<uchar[]> m_data;
    // The reader's own position, its last look at m_write and the position it last published,
    // on a line that only the reader touches: small frames taken one after another stall
    // neither thread.
    alignas(64) quint32 m_readOwn = 0;
    quint32 m_writeSeen = 0;
    quint32 m_readShown = 0;
    // The position the writer may fill up to, published a batch at a time and whenever the
    // reader runs out of whole frames.
    static constexpr quint32 PublishBatch = 4096;
    void publishRead()
    {
        m_readShown = m_readOwn;
        m_read.store(m_readOwn, std::memory_order_release);
    }
    alignas(64) std::atomic<quint32> m_read{0};
    alignas(64) std::atomic<quint32> m_write{0};
    // The writer's last look at m_read: free space only grows behind its back.
    alignas(64) quint32 m_readSeen = 0;
};

// A clean stream has the next frame right at the read point, mostly in one piece: taken here
// without the search and the wrapping reads of takeSearching, to the same result; 0 sends the
// caller there. The bytes up to m_writeSeen were published by an earlier acquire of m_write.
Q_ALWAYS_INLINE quint32 RingBuffer::takeAtRead(const QByteArray &marker, char *out, quint32 capacity, FrameKind kind)
{
    const quint32 h = kind == BarcodeFrame ? 6 : kind == TestFrame ? 8 : 2;
    const quint32 m = quint32(marker.size());
    const quint32 read = m_readOwn;
    const quint32 seen = (m_writeSeen - read) & (Capacity - 1);
    const uchar *at = m_data.get() + read;
    if (seen < m + h || read + m + h > Capacity || !sameMarker(at, marker.constData(), m))
        return 0;
    const uchar *head = at + m;
    quint64 size;
    if (kind == BarcodeFrame) {
        const quint64 length = quint64(head[2]) << 24 | quint64(head[3]) << 16 | quint64(head[4]) << 8 | head[5];
        if (length > capacity)
            return 0;
        size = length + 12;
    } else if (kind == TestFrame) {
        quint32 value = 0;
        for (int k = 0; k < 4; ++k)
            value = (value << 8) | quint8(16 * s_hex[head[2 * k]] + s_hex[head[2 * k + 1]]);
        size = value;
        if (size < 10)
            return 0;
    } else {
        size = ((quint32(head[0]) << 8) | head[1]) + 7;
    }
    if (size > capacity || seen < size || read + size > Capacity)
        return 0;
    // Short frames, the common case, without a library call.
    const quint32 n = quint32(size);
    if (n >= 8 && n <= 16) {
        std::memcpy(out, at, 8);
        std::memcpy(out + n - 8, at + n - 8, 8);
    } else if (n > 16 && n <= 32) {
        std::memcpy(out, at, 16);
        std::memcpy(out + n - 16, at + n - 16, 16);
    } else {
        std::memcpy(out, at, n);
    }
    m_readOwn = (read + n) & (Capacity - 1);
    if (((m_readOwn - m_readShown) & (Capacity - 1)) >= PublishBatch)
        publishRead();
    return n;
}

// Parses the result stream of one reader into records.
class STUDIO_DEVICE_TEST_EXPORT BarcodeParse
{
public:
    static bool passesFilter(const QList<QByteArray> &filters, const QByteArray &data);
    // The record of a code's bytes alone: a 0x1020 payload, or text the reader sent without a
    // frame (the decode behind a software trigger's reply, or pushed on its own).
    static STRUCT_BARCODE_INFO bareBarcode(const QByteArray &data);
    void setConfigLibName(int id, const QString &name);
    void setConfigLibNames(const QMap<int, QString> &names, bool flag);
    void setOwner(const QString &sn, const QString &ip, const QString &mac);
    void setFilterList(const QList<QByteArray> &filters);
    QList<QByteArray> filterList() const;

    bool parseFrame(const char *frame, int size);
    bool parseTestFrame(const char *frame, int size);
    bool parseJsonResult(const QByteArray &payload);
    void convertBarcodesToTestResults();
    QString configLibName(const QString &idText) const;

    std::atomic<bool> hasBQ{false};
    std::atomic<bool> prefer29158{false};
    QList<STRUCT_BARCODE_INFO> pendingBarcodes;
    QList<STRU_TEST_RESULT_INFO> pendingTests;

private:
    STRUCT_BARCODE_INFO makeBarcode(const QMap<QString, QByteArray> &tags) const;

    mutable QMutex m_mutex;
    QMap<int, QString> m_libNames;
    bool m_libFlag = false;
    QString m_currentLibText;
    QString m_sn, m_ip, m_mac;
    QList<QByteArray> m_filters;
};

// Frames and parses the bytes a reader pushes, on a thread of its own.
class STUDIO_DEVICE_TEST_EXPORT VXBarcodeConsumerThread : public QThread
{
    Q_OBJECT
public:
    static constexpr quint32 FrameCapacity = 409600;
    static constexpr int MaxPendingTags = 5000;

    explicit VXBarcodeConsumerThread(VXDeviceConnector *connector);
    ~VXBarcodeConsumerThread() override;

    bool pushData(const char *data, int size);
    void setResultMode(int mode) { resultMode = mode; }
    void requestStop() { stopRequested = true; }
    // The device texts that mark a failed read, as the connector last handed them over.
    QList<QByteArray> readFilterList() const { return m_parser.filterList(); }
    BarcodeParse &parser() { return m_parser; }
    // Whether a chunk belongs to the framed result stream: it holds a frame marker, or it
    // continues a frame whose start waits in the ring. Anything else is result text the
    // reader sent without a frame, which the frame search would drop as garbage. For the
    // thread that pushes.
    bool takesChunk(const QByteArray &chunk) const;
    static bool parseTag(const uchar *frame, int size, STRUCT_TAG_INFO &tag);

    // What was dropped, for diagnostics: refused chunks, bytes skipped, tags discarded.
    quint64 refusedChunks() const { return m_refusedChunks; }
    quint64 droppedBytes() const { return m_droppedBytes; }
    quint64 badFrames() const { return m_badFrames; }
    quint64 discardedTags() const { return m_discardedTags; }

    std::atomic<bool> stopRequested{false};
    std::atomic<int> resultMode{0};
    std::atomic<bool> tagMode{false};
    std::atomic<bool> noDeviceType{false};

signals:
    void tagsReceived(QList<STRUCT_TAG_INFO> lstTagsInfo);
    void batBarcodeReceived(QList<STRUCT_BARCODE_INFO> lstBarcodesInfo, bool bHasBQ);
    void batTestResultReceived(QList<STRU_TEST_RESULT_INFO> lstBarcodesInfo, bool bHasBQ);

protected:
    void run() override;

private:
    VXThreadEnd m_end{this};
    void runTags();
    void runBarcodes();

    RingBuffer m_ring;
    std::unique_ptr<char[]> m_frame;
    const QByteArray m_barcodeMarker = QByteArrayLiteral("VXSCAN");
    const QByteArray m_testMarker = QByteArray("\x02\x02", 2);
    const QByteArray m_tagMarker = QByteArray("\xaa\x55\xbb\xcc", 4);
    QList<STRUCT_TAG_INFO> m_pendingTags;
    QElapsedTimer m_emitTimer;
    BarcodeParse m_parser;
    QPointer<VXDeviceConnector> m_connector;
    std::atomic<quint64> m_refusedChunks{0};
    std::atomic<quint64> m_droppedBytes{0};
    std::atomic<quint64> m_badFrames{0};
    std::atomic<quint64> m_discardedTags{0};
};
