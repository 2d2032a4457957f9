#pragma once

#include "studio_device_global.h"

#include "vxresultrecords.h"
#include "vxthreadend.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

class VXDeviceConnector;

// A single-producer, single-consumer byte ring of fixed size.
class STUDIO_DEVICE_TEST_EXPORT RingBuffer
{
public:
    enum FrameKind { BarcodeFrame, TestFrame, TagFrame };
    static constexpr quint32 Capacity = 1048576;

    RingBuffer();
    bool push(const char *data, int size);
    quint32 pending() const;
    // A copy of the pending bytes; for the producer, whose pushes are all that writes them.
    QByteArray peek() const;
    // Size of the frame copied into out; 0 when none is whole yet. dropped counts the
    // bytes skipped as garbage or as impossible frames.
    quint32 takeFrame(const QByteArray &marker, char *out, quint32 capacity, FrameKind kind,
                      quint64 *dropped = nullptr);

private:
    void drop(quint32 count);

    std::unique_ptr<uchar[]> m_data;
    // The reader's and the writer's index on lines of their own: sharing one, every small
    // frame taken would stall the thread pushing (and every push the one taking).
    alignas(64) std::atomic<quint32> m_read{0};
    // The reader's last look at m_write, beside m_read: a frame already in is taken without
    // touching the writer's line.
    quint32 m_writeSeen = 0;
    alignas(64) std::atomic<quint32> m_write{0};
    // The writer's last look at m_read: free space only grows behind its back.
    alignas(64) quint32 m_readSeen = 0;
};

// Parses the result stream of one reader into records.
class STUDIO_DEVICE_TEST_EXPORT BarcodeParse
{
public:
    static bool passesFilter(const QList<QByteArray> &filters, const QByteArray &data);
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
