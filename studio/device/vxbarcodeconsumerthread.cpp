/*
 * Turns the raw bytes of a reader into batches of records on a thread of its own. The pushing
 * thread puts chunks into a lock-free ring; run() cuts whole frames out of it by marker and
 * length, has them parsed into pending lists and emits those lists at intervals. The ring works
 * only with one pushing and one taking thread, since each index is written by one side. The
 * parser's settings are guarded by a mutex instead. tagMode and noDeviceType are read as run()
 * begins, so set them before starting the thread.
 */
#include "vxbarcodeconsumerthread.h"

#include "devicelogging.h"
#include "vxdeviceconnector.h"
#include "vxtr.h"


#include <QDebug>

#include <cstring>

using VXText::tr_;

// ---- ring -----------------------------------------------------------------------------

RingBuffer::RingBuffer() : m_data(new uchar[Capacity]())
{
}

// With write index 10 and read index 1048571 the wrap gives 10 + 1048576 - 1048571 = 15 pending
// bytes; equal indexes mean an empty ring.
quint32 RingBuffer::pending() const
{
    return (m_write.load(std::memory_order_acquire) + Capacity - m_readOwn) % Capacity;
}

QByteArray RingBuffer::peek() const
{
    const quint32 r = m_read.load(std::memory_order_acquire);
    const quint32 n = (m_write.load(std::memory_order_relaxed) + Capacity - r) % Capacity;
    const quint32 first = qMin(n, Capacity - r);
    QByteArray out(reinterpret_cast<const char *>(m_data.get() + r), int(first));
    out.append(reinterpret_cast<const char *>(m_data.get()), int(n - first));
    return out;
}

// Stores a chunk whole or not at all. A size of zero succeeds even without data; a negative size,
// or null data with any other size, fails.
bool RingBuffer::push(const char *data, int size)
{
    if (size <= 0 || !data)
        return size == 0;
    const quint32 w = m_write.load(std::memory_order_relaxed);
    // One byte stays free, so that a full ring is not mistaken for an empty one: at most 1048575
    // bytes are held. The remembered read index can only understate the room, so the shared one is
    // loaded only when the chunk seems not to fit.
    if ((w + Capacity - m_readSeen) % Capacity + quint32(size) >= Capacity) {
        m_readSeen = m_read.load(std::memory_order_acquire);
        if ((w + Capacity - m_readSeen) % Capacity + quint32(size) >= Capacity)
            return false;
    }
    const quint32 first = qMin(quint32(size), Capacity - w);
    std::memcpy(m_data.get() + w, data, first);
    std::memcpy(m_data.get(), data + first, size_t(quint32(size) - first));
    // Release order makes the copied bytes visible before the new index; the acquire load on the
    // taking side relies on it.
    m_write.store((w + quint32(size)) % Capacity, std::memory_order_release);
    return true;
}

void RingBuffer::drop(quint32 count)
{
    m_readOwn = (m_readOwn + count) % Capacity;
    publishRead();
}

namespace {
// Anything that is not a hex digit counts as 0, so a damaged length field yields a number, not an
// error, and is left to the size checks.
constexpr int hexValue(uchar c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return 10 + c - 'a';
    if (c >= 'A' && c <= 'Z')
        return 10 + c - 'A';
    return 0;
}
} // namespace

const std::array<uchar, 256> RingBuffer::s_hex = [] {
    std::array<uchar, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = uchar(hexValue(uchar(c)));
    return table;
}();

// Finds the next frame, copies it to out and returns its size. A 0 can also mean that garbage or
// an impossible frame was just skipped, so more may be found by calling again.
quint32 RingBuffer::takeSearching(const QByteArray &marker, char *out, quint32 capacity, FrameKind kind,
                                  quint64 *dropped)
{
    // Bytes needed after the marker to learn the length: two others and a four-byte number, eight
    // hex digits, or a two-byte number.
    const quint32 h = kind == BarcodeFrame ? 6 : kind == TestFrame ? 8 : 2;
    const quint32 m = quint32(marker.size());
    // The last keep bytes may begin a marker or header that is not whole yet. For VXSCAN m and h
    // are 6 and keep is 11: of 100 bytes without a marker, offsets 0 to 88 are searched, 89 bytes
    // are dropped and 11 stay.
    const quint32 keep = m + h - 1;
    // Out of whole frames at the read point: the writer gets all the room taken so far.
    publishRead();
    const quint32 read = m_readOwn;
    const uchar *data = m_data.get();
    const uchar *mark = reinterpret_cast<const uchar *>(marker.constData());
    m_writeSeen = m_write.load(std::memory_order_acquire);
    const quint32 avail = (m_writeSeen + Capacity - read) % Capacity;
    if (avail < m + h)
        return 0;
    const auto at = [data, read](quint32 offset) { return data[(read + offset) % Capacity]; };
    const auto skip = [&](quint32 n) {
        drop(n);
        if (dropped)
            *dropped += n;
    };
    const auto markerAt = [&](quint32 i) {
        for (quint32 k = 0; k < m; ++k)
            if (at(i + k) != mark[k])
                return false;
        return true;
    };
    const quint32 last = avail - (m + h); // the last offset a marker may start at
    // In a clean stream the next frame starts right here: no search.
    qint64 match = markerAt(0) ? 0 : -1;
    const uchar lead = mark[0];
    for (quint32 i = 0; i <= last && match < 0;) {
        // The lead byte is found a contiguous span at a time.
        const quint32 start = (read + i) % Capacity;
        const quint32 span = qMin(last - i + 1, Capacity - start);
        const void *hit = std::memchr(m_data.get() + start, lead, span);
        if (!hit) {
            i += span;
            continue;
        }
        i += quint32(static_cast<const uchar *>(hit) - (m_data.get() + start));
        if (markerAt(i))
            match = i;
        else
            ++i;
    }
    if (match < 0) {
        skip(avail - keep);
        return 0;
    }
    const quint32 pos = quint32(match);
    quint64 length = 0;
    if (kind == BarcodeFrame) {
        for (int k = 0; k < 4; ++k)
            length = (length << 8) | at(pos + m + 2 + k);
    } else if (kind == TestFrame) {
        quint32 value = 0;
        // The digits 0000001A give 16 * 1 + 10 = 26 in the last of the four bytes.
        for (int k = 0; k < 4; ++k)
            value = (value << 8) | quint8(16 * hexValue(at(pos + m + 2 * k)) + hexValue(at(pos + m + 2 * k + 1)));
        length = value;
    } else {
        length = (quint32(at(pos + m)) << 8) | at(pos + m + 1);
    }
    // Only the bytes up to and including the marker's first are skipped, so a real marker inside
    // the false frame is still found by a later call.
    if (length > capacity) {
        skip(pos + 1);
        return 0;
    }
    // A barcode length leaves out 12 bytes (marker 6, two others, length 4) and a tag length 7
    // (marker 4, length 2, check 1). A test length counts the whole frame, hence at least 2 + 8 =
    // 10.
    const quint64 size = kind == BarcodeFrame ? length + 12 : kind == TestFrame ? length : length + 7;
    if (size > capacity || (kind == TestFrame && size < 10)) {
        skip(pos + 1);
        return 0;
    }
    // The frame stays in the ring until its end has arrived; garbage ahead of it is counted when
    // it is taken.
    if (avail < pos + size)
        return 0;
    const quint32 start = (read + pos) % Capacity;
    const quint32 first = qMin(quint32(size), Capacity - start);
    std::memcpy(out, data + start, first);
    if (first < size)
        std::memcpy(out + first, data, size_t(quint32(size) - first));
    // Moved only after the copy, since publishing the index lets the writer reuse these bytes.
    m_readOwn = (read + pos + quint32(size)) % Capacity;
    publishRead();
    if (dropped)
        *dropped += pos;
    return quint32(size);
}

// ---- parser settings --------------------------------------------------------------------

bool BarcodeParse::passesFilter(const QList<QByteArray> &filters, const QByteArray &data)
{
    // Only an exact match of the whole data is filtered out; an empty list lets everything pass.
    for (const QByteArray &f : filters) {
        if (data == f)
            return false;
    }
    return true;
}

void BarcodeParse::setConfigLibName(int id, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_libNames.insert(id, name);
}

void BarcodeParse::setConfigLibNames(const QMap<int, QString> &names, bool flag)
{
    QMutexLocker lock(&m_mutex);
    m_libNames = names;
    // Without flag, the text from an earlier call stays as it was.
    m_libFlag = flag;
    if (flag)
        m_currentLibText = tr_("#IDS_CurrentConfigLib");
}

void BarcodeParse::setOwner(const QString &sn, const QString &ip, const QString &mac)
{
    QMutexLocker lock(&m_mutex);
    m_sn = sn;
    m_ip = ip;
    m_mac = mac;
}

void BarcodeParse::setFilterList(const QList<QByteArray> &filters)
{
    QMutexLocker lock(&m_mutex);
    m_filters = filters;
}

QList<QByteArray> BarcodeParse::filterList() const
{
    // The copy is taken under the lock, so the caller can walk it while another thread sets a new
    // list.
    QMutexLocker lock(&m_mutex);
    return m_filters;
}


// ---- consumer -----------------------------------------------------------------------

VXBarcodeConsumerThread::VXBarcodeConsumerThread(VXDeviceConnector *connector)
    : m_frame(new char[FrameCapacity]), m_connector(connector)
{
    // The signals are emitted on the worker thread, and queued connections need their argument
    // types registered.
    qRegisterMetaType<STRUCT_TAG_INFO>("STRUCT_TAG_INFO");
    qRegisterMetaType<QList<STRUCT_TAG_INFO>>("QList<STRUCT_TAG_INFO>");
    qRegisterMetaType<STRUCT_BARCODE_INFO>("STRUCT_BARCODE_INFO");
    qRegisterMetaType<QList<STRUCT_BARCODE_INFO>>("QList<STRUCT_BARCODE_INFO>");
    qRegisterMetaType<STRU_TEST_RESULT_INFO>("STRU_TEST_RESULT_INFO");
    qRegisterMetaType<QList<STRU_TEST_RESULT_INFO>>("QList<STRU_TEST_RESULT_INFO>");
}

VXBarcodeConsumerThread::~VXBarcodeConsumerThread()
{
    // run() uses the ring, the parser and the frame buffer, so it has to return before these
    // members are destroyed.
    stopRequested = true;
    wait();
    m_end.seen();
}

bool VXBarcodeConsumerThread::pushData(const char *data, int size)
{
    if (m_ring.push(data, size))
        return true;
    if (++m_refusedChunks == 1 || m_refusedChunks % 1000 == 0)
        qCDebug(lcDevice) << "VXBarcodeConsumerThread::pushData... ring full, chunks refused:"
                          << quint64(m_refusedChunks);
    return false;
}

// Reads the fields between the six header bytes and the final check byte, each as type, count and
// value. Size 7 is a frame without fields and succeeds. On false the tag may be partly filled, so
// the caller has to discard it.
bool VXBarcodeConsumerThread::parseTag(const uchar *f, int size, STRUCT_TAG_INFO &tag)
{
    if (size < 7)
        return false;
    const int end = size - 1;
    int pos = 6;
    bool saw0E = false;
    const auto fixed = [&](int count) { return pos + 2 + count <= end && f[pos + 1] == count; };
    while (pos < end) {
        const uchar type = f[pos];
        if (pos + 1 >= end)
            return false;
        switch (type) {
        case 0x04:
        case 0x05:
        case 0x0F:
        case 0xA1: {
            const int n = f[pos + 1];
            // The count is a single byte, so 255 limits nothing; the smaller limits reject a
            // longer value before it is copied.
            const int limit = type == 0x04 ? 64 : type == 0x05 ? 12 : 255;
            if (n > limit || pos + 2 + n > end)
                return false;
            uchar *dst = type == 0x04 ? tag.data04 : type == 0x05 ? tag.data05 : type == 0x0F ? tag.data0F : tag.dataA1;
            std::memcpy(dst, f + pos + 2, size_t(n));
            if (type == 0x04) { tag.len04 = n; tag.has04 = true; }
            else if (type == 0x05) { tag.len05 = n; tag.has05 = true; }
            else if (type == 0x0F) { tag.len0F = n; tag.has0F = true; }
            else { tag.lenA1 = n; tag.hasA1 = true; }
            pos += 2 + n;
            break;
        }
        case 0x09:
        case 0x0A:
        case 0x0E:
            if (!fixed(1))
                return false;
            // 0x09 alone is signed: byte 0xC4 is stored as -60.
            if (type == 0x09) { tag.value09 = qint8(f[pos + 2]); tag.has09 = true; }
            else if (type == 0x0A) { tag.value0A = f[pos + 2]; tag.has0A = true; }
            else { tag.value0E = f[pos + 2]; tag.has0E = true; saw0E = true; }
            pos += 3;
            break;
        case 0x0B:
            if (!fixed(3))
                return false;
            std::memcpy(tag.bytes0B, f + pos + 2, 3);
            tag.has0B = true;
            pos += 5;
            break;
        case 0x0C:
            if (!fixed(4))
                return false;
            std::memcpy(tag.bytes0C, f + pos + 2, 4);
            tag.has0C = true;
            pos += 6;
            break;
        case 0x0D:
            if (!fixed(2))
                return false;
            std::memcpy(tag.bytes0D, f + pos + 2, 2);
            tag.has0D = true;
            pos += 4;
            break;
        // This field ends the parse: later fields are ignored and the 0E default below is not
        // applied. Bytes 01 05 give 0x0105 = 261.
        case 0xEE:
            if (!fixed(2))
                return false;
            tag.hasEE = true;
            tag.statusEE = quint16(f[pos + 2] << 8 | f[pos + 3]);
            return true;
        default:
            return false;
        }
    }
    // The default is marked present as well, so a receiver cannot tell it from a 1 the device
    // sent.
    if (!saw0E) {
        tag.value0E = 1;
        tag.has0E = true;
    }
    return true;
}

void VXBarcodeConsumerThread::run()
{
    m_emitTimer.start();
    if (tagMode)
        runTags();
    else
        runBarcodes();
}

void VXBarcodeConsumerThread::runTags()
{
    while (!stopRequested) {
        quint64 dropped = 0;
        const quint32 size = m_ring.takeFrame(m_tagMarker, m_frame.get(), FrameCapacity, RingBuffer::TagFrame, &dropped);
        m_droppedBytes += dropped;
        if (size == 0) {
            msleep(2);
        } else {
            const auto *f = reinterpret_cast<const uchar *>(m_frame.get());
            // The check byte is the XOR of all bytes before it, marker included: AA 55 BB CC 00 00
            // gives 88, so those seven bytes are a valid frame without fields.
            uchar check = 0;
            for (quint32 i = 0; i + 1 < size; ++i)
                check ^= f[i];
            STRUCT_TAG_INFO tag;
            if (check != f[size - 1] || !parseTag(f, int(size), tag)) {
                ++m_badFrames;
                msleep(2);
            } else {
                // Past the limit the whole backlog is thrown away, not just its oldest entries,
                // and the new tag starts a fresh list.
                if (m_pendingTags.size() > MaxPendingTags) {
                    m_discardedTags += quint64(m_pendingTags.size());
                    qCDebug(lcDevice) << "VXBarcodeConsumerThread::run... tags discarded:"
                                      << m_pendingTags.size();
                    m_pendingTags.clear();
                }
                m_pendingTags.append(tag);
            }
        }
        // Checked on idle passes too, so the last tags of a burst go out without waiting for
        // another frame.
        if (!m_pendingTags.isEmpty() && m_emitTimer.elapsed() > 40) {
            emit tagsReceived(m_pendingTags);
            m_pendingTags.clear();
            m_emitTimer.start();
        }
    }
}

bool VXBarcodeConsumerThread::takesChunk(const QByteArray &chunk) const
{
    if (tagMode || resultMode != 0 || chunk.contains(m_barcodeMarker))
        return true;
    const QByteArray held = m_ring.peek();
    if (held.isEmpty())
        return false;
    // Walk the frames that start in the held bytes (a marker may straddle the chunk's start):
    // the chunk continues the first one that does not end there.
    const QByteArray joined = held + chunk;
    const int m = m_barcodeMarker.size();
    for (int at = joined.indexOf(m_barcodeMarker); at >= 0 && at < held.size();
         at = joined.indexOf(m_barcodeMarker, at + 1)) {
        // Even with the chunk added the header is not whole, so the frame is still open.
        if (joined.size() < at + m + 6)
            return true;
        quint64 length = 0;
        for (int k = 0; k < 4; ++k)
            length = (length << 8) | uchar(joined[at + m + 2 + k]);
        if (length > FrameCapacity)
            continue; // the frame search drops it
        // With a marker at 0, a length of 50 and 40 held bytes, end is 62, so the chunk continues
        // that frame.
        const qint64 end = at + qint64(length) + 12;
        if (end > held.size())
            return true;
        // The search resumes at end, so marker text inside a payload is not taken for a frame.
        at = int(end) - 1;
    }
    return false;
}

void VXBarcodeConsumerThread::runBarcodes()
{
    // Fixed for the whole run, while resultMode is read on each pass and can change the marker
    // between frames. With marked set, barcode frames are read even in mode 1 and converted just
    // before sending.
    const bool marked = noDeviceType;
    while (!stopRequested) {
        const bool test = !marked && resultMode == 1;
        quint64 dropped = 0;
        const quint32 size = test
            ? m_ring.takeFrame(m_testMarker, m_frame.get(), FrameCapacity, RingBuffer::TestFrame, &dropped)
            : m_ring.takeFrame(m_barcodeMarker, m_frame.get(), FrameCapacity, RingBuffer::BarcodeFrame, &dropped);
        m_droppedBytes += dropped;
        if (size == 0)
            msleep(1);
        else if (test)
            m_parser.parseTestFrame(m_frame.get(), int(size));
        else
            m_parser.parseFrame(m_frame.get(), int(size));
        if ((!m_parser.pendingBarcodes.isEmpty() || !m_parser.pendingTests.isEmpty()) && m_emitTimer.elapsed() > 15) {
            if (marked && resultMode == 1)
                m_parser.convertBarcodesToTestResults();
            if (!m_parser.pendingBarcodes.isEmpty()) {
                // Validity is decided at sending time, with the filters then in force; codes
                // flagged as another device's are never valid.
                const QList<QByteArray> filters = m_parser.filterList();
                for (STRUCT_BARCODE_INFO &b : m_parser.pendingBarcodes)
                    b.bValid = !b.bOtherDevice && BarcodeParse::passesFilter(filters, b.baData);
                emit batBarcodeReceived(m_parser.pendingBarcodes, m_parser.hasBQ);
                m_parser.pendingBarcodes.clear();
            }
            if (!m_parser.pendingTests.isEmpty()) {
                emit batTestResultReceived(m_parser.pendingTests, m_parser.hasBQ);
                m_parser.pendingTests.clear();
            }
            m_emitTimer.start();
        }
    }
}
