#include "vxnettransfer.h"

#include "idatastreamreadwrite.h"
#include "private/vxlogging_p.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <zlib.h>

namespace {

const char kUpGrade[] = "\x7E\x00\x00\x09\x7E\x75\x70\x47\x72\x61\x64\x65\x7E\xA6";
const char kUpDate[] = "\x7E\x00\x00\x08\x7E\x75\x70\x44\x61\x74\x65\x7E\xC6";
const char kUpBlock[] = "\x7E\x00\x00\x09\x7E\x75\x70\x42\x6C\x6F\x63\x6B\x7E\xBA";

quint32 crcOf(const char *data, int length)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data), uInt(length)));
}

QByteArray paramFrame(const QByteArray &text)
{
    QByteArray f;
    f.reserve(text.size() + 8);
    f.append('\x02').append('\x05');
    f.append(char(text.size() >> 8)).append(char(text.size()));
    f.append(text);
    char crc[4];
    qToBigEndian(crcOf(f.constData(), f.size()), crc);
    f.append(crc, 4);
    return f;
}

void store(qint32 &field, int value)
{
    __atomic_store_n(&field, qint32(value), __ATOMIC_RELAXED);
}

quint32 kindOfCode(const QByteArray &code)
{
    static const char *const codes[] = { "boot", "kern", "flah", "appl" };
    for (quint32 k = 0; k < 4; ++k)
        if (code == codes[k])
            return k + 1;
    return 0;
}

} // namespace

bool NetworkTransferBase::setup(const QString &path, IDataStreamReadWrite *adaptor,
                                UpdateStatus *status, int frameSize, StepSink onStep)
{
    m_path = path;
    m_adaptor = adaptor;
    m_status = status;
    m_onStep = std::move(onStep);
    m_frameSize = frameSize > 0 ? frameSize : 512;
    return adaptor != nullptr;
}

bool NetworkTransferBase::readExactly(char *buffer, int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    int got = 0;
    while (got < n) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        got += int(m_adaptor->read_data(buffer + got, n - got, unsigned(left)));
    }
    return true;
}

bool NetworkTransferBase::fail(int code)
{
    if (!m_error)
        m_error = code;
    return false;
}

bool NetworkTransferBase::readByte(char &c, int timeoutMs)
{
    return readExactly(&c, 1, timeoutMs);
}

void NetworkTransferBase::drain(int answersLeft)
{
    // what the reader sent unasked (the answers to the other probes) goes; once they are all
    // in nothing more is expected, else late ones are waited for a while and what comes
    // until a quiet gap goes too
    m_adaptor->clean(0);
    char scratch[256];
    unsigned n = 0;
    while ((n = m_adaptor->read_data(scratch, sizeof scratch, 0)) > 0)
        answersLeft -= int(std::count(scratch, scratch + n, '<'));
    const QDeadlineTimer patience(40);
    while (answersLeft > 0 && !patience.hasExpired()) {
        if (m_adaptor->read_data(scratch, 1, unsigned(patience.remainingTime())) == 1
            && scratch[0] == '<')
            --answersLeft;
    }
    if (answersLeft <= 0)
        return;
    while (m_adaptor->read_data(scratch, sizeof scratch, 10) > 0) {
    }
}

void NetworkTransferBase::setPhase(int phase, int progress)
{
    if (!m_status)
        return;
    store(m_status->phase, phase);
    setProgress(phase, progress);
    if (m_onStep) {
        const int index = __atomic_load_n(&m_status->block_index, __ATOMIC_RELAXED);
        m_onStep(index, index >= 0 && index < 16 ? m_status->block_kinds[index] : 0, phase);
    }
}

void NetworkTransferBase::setProgress(int phase, int progress)
{
    if (!m_status)
        return;
    qint32 *fields[] = { &m_status->switch_progress, &m_status->param_progress,
                         &m_status->send_progress, &m_status->finish_progress };
    store(*fields[qBound(0, phase, 3)], progress);
}

char NetworkTransferBase::exchange(const QByteArray &text)
{
    if (!m_adaptor->write(paramFrame(text)))
        return '1';
    char reply[4 + 249 + 4];
    if (!readExactly(reply, 4, 3000) || reply[0] != 0x02 || reply[1] != 0x05)
        return '1';
    const int length = (uchar(reply[2]) << 8) | uchar(reply[3]);
    if (length < 1 || length > 249 || !readExactly(reply + 4, length + 4, 3000))
        return '1';
    if (crcOf(reply, 4 + length) != qFromBigEndian<quint32>(reply + 4 + length))
        return '1';
    return reply[4];
}

bool NetworkTransferBase::nextExchange(const QByteArray &text)
{
    if (!m_adaptor->write(paramFrame(text)))
        return false;
    char reply[4 + 249 + 4];
    if (!readByte(reply[0], 2000))
        return false;
    if (reply[0] == 0x06)
        return true;
    if (reply[0] != 0x02 || !readExactly(reply + 1, 3, 3000) || reply[1] != 0x05)
        return false;
    const int length = (uchar(reply[2]) << 8) | uchar(reply[3]);
    if (length < 1 || length > 249 || !readExactly(reply + 4, length + 4, 3000))
        return false;
    return crcOf(reply, 4 + length) == qFromBigEndian<quint32>(reply + 4 + length)
           && reply[4] == '0';
}

bool NetworkTransferBase::run()
{
    QFile f(m_path);
    if (!m_adaptor || !f.open(QIODevice::ReadOnly)) {
        qCWarning(lcDeviceKit) << "NetworkTransfer::run..." << "cannot open" << m_path;
        return fail(215);
    }
    m_file = f.readAll();
    if (m_file.size() < 400) {
        qCWarning(lcDeviceKit) << "NetworkTransfer::run..." << "package too short" << m_file.size();
        return fail(209);
    }
    if (m_file.size() >= 10485761 && m_frameSize <= 512)
        m_frameSize = 1024;
    if (!buildBlocks()) {
        qCWarning(lcDeviceKit) << "NetworkTransfer::run..." << "package refused" << m_path;
        return fail(209);
    }
    if (m_blocks.isEmpty()) {
        qCWarning(lcDeviceKit) << "NetworkTransfer::run..." << "no block to send" << m_path;
        return fail(214);
    }
    m_adaptor->write(openingCommand());
    char c = 0;
    if (!readByte(c, 3000) || c != 0x06) {
        qCWarning(lcDeviceKit) << "NetworkTransfer::run..." << openingName() << "not accepted";
        return fail(207);
    }
    m_switched = true;
    if (!sendBlocks()) {
        // whatever failed without a cause of its own was a missing or wrong answer
        fail(211);
        exchange("@Exit");
        return false;
    }
    exchange("@Exit");
    return true;
}

bool NetworkTransferBase::sendBlock(int k)
{
    return paramStep(k) && dataStep(k);
}

bool NetworkTransferBase::paramStep(int k)
{
    const Block &b = m_blocks[k];
    if (m_status)
        store(m_status->block_index, k);
    setPhase(0, 0);
    constexpr int probes = 3;
    for (int i = 0; i < probes; ++i) {
        if (i > 0)
            QThread::msleep(10);
        if (!m_adaptor->write(QByteArray("?")))
            return false;
    }
    char c = 0;
    if (!readByte(c, 3000) || c != '<')
        return false;
    QThread::msleep(30);
    drain(probes - 1);
    setPhase(1, 0);
    const int frames = int((qint64(b.length) + m_frameSize - 1) / m_frameSize);
    const QByteArray texts[] = { "!DataLens:" + QByteArray::number(b.length),
                                 "!FrameSize:" + QByteArray::number(m_frameSize),
                                 "!Frames:" + QByteArray::number(frames), fileType(b) };
    for (const QByteArray &t : texts) {
        if (exchange(t) != '0') {
            qCWarning(lcDeviceKit) << "NetworkTransfer::paramStep..." << t.left(t.indexOf(':')) << "refused";
            return false;
        }
    }
    const char start = exchange(">Start");
    if (start == '0')
        return true;
    if (start != '4' || exchange(">Erase") != '0')
        return false;
    for (;;) {
        if (!readByte(c, 3000))
            return false;
        if (c == ';')
            return true;
    }
}

bool NetworkTransferBase::dataStep(int k)
{
    const Block &b = m_blocks[k];
    setPhase(2, 0);
    const int frames = int((qint64(b.length) + m_frameSize - 1) / m_frameSize);
    QByteArray frame(1 + m_frameSize + 4, '\0');
    for (int i = 0; i < frames; ++i) {
        setProgress(2, i * 100 / frames);
        frame.fill('\0');
        frame[0] = 0x02;
        const qint64 at = qint64(i) * m_frameSize;
        const int n = int(qMin<qint64>(m_frameSize, b.length - at));
        std::memcpy(frame.data() + 1, m_file.constData() + b.offset + at, size_t(n));
        qToBigEndian(crcOf(frame.constData(), 1 + m_frameSize), frame.data() + 1 + m_frameSize);
        char c = 0;
        if (!m_adaptor->write(frame) || !readByte(c, 2000) || c != '*') {
            setProgress(2, 100);
            // a byte other than "*" is the reader's own report of a write error
            return fail(c ? 213 : 211);
        }
    }
    setProgress(2, 100);
    setPhase(3, 0);
    const qint64 budget = qMax<qint64>(1, b.length / 1048576) * 300000;
    QDeadlineTimer deadline(budget);
    int progress = 0;
    for (;;) {
        char c = 0;
        if (readByte(c, 2000)) {
            if (c == '^') {
                setProgress(3, qMin(progress + 10, 90));
                return true;
            }
            if (c == '*')
                continue;
            setProgress(3, 100);
            return fail(213);
        }
        if (deadline.hasExpired()) {
            setProgress(3, 100);
            return false;
        }
        progress = qMin(progress + 4, 90);
        setProgress(3, progress);
    }
}

QByteArray BlockNetworkTransfer::openingCommand() const
{
    return QByteArray(kUpGrade, 14);
}

QByteArray BlockNetworkTransfer::fileType(const Block &b) const
{
    if (b.code == "flah")
        return "!FileType:" + b.code + ":" + QByteArray::number(b.number);
    return "!FileType:" + b.code;
}

bool BlockNetworkTransfer::buildBlocks()
{
    // the transport library's reader checks the trailer, its bounds and its CRC first
    KernelInfo info;
    int err = 0;
    if (!vxds_get_kernel_data_info(m_file.constData(), size_t(m_file.size()), VXDS_MEM_BIN, &info,
                                   &err)
        || info.kind != VXDS_PKG_BIN) {
        qCWarning(lcDeviceKit) << "BlockNetworkTransfer::buildBlocks..." << "not a valid .bin package" << err;
        return false;
    }
    const qint64 size = m_file.size();
    const char *table = m_file.constData() + size - 368;
    for (int i = 0; i < 4; ++i) {
        const char *e = table + 76 * i;
        Block b;
        b.offset = qFromLittleEndian<quint32>(e);
        b.length = qFromLittleEndian<quint32>(e + 4);
        b.code = QByteArray(e + 8, 4);
        if (b.length == 0 || e[12] != 0)
            continue;
        b.kind = kindOfCode(b.code);
        if (!b.kind)
            continue;
        if (qint64(b.offset) + b.length > size)
            return false;
        if (b.kind == 3)
            b.number = qFromLittleEndian<quint32>(e + 40);
        m_blocks.push_back(b);
    }
    for (int i = 1; i < m_blocks.size(); ++i)
        if (m_blocks[i].kind == 1 && m_blocks[0].kind != 1)
            std::swap(m_blocks[0], m_blocks[i]);
    if (m_status)
        for (int i = 0; i < m_blocks.size(); ++i)
            m_status->block_kinds[i] = quint8(m_blocks[i].kind);
    return true;
}

bool PakNetworkTransfer::buildBlocks()
{
    KernelInfo info;
    int err = 0;
    if (!vxds_get_kernel_data_info(m_file.constData(), size_t(m_file.size()),
                                   m_pk2 ? VXDS_MEM_PK2 : VXDS_MEM_PAK, &info, &err)
        || info.kind != VXDS_PKG_PAK) {
        qCWarning(lcDeviceKit) << "PakNetworkTransfer::buildBlocks..." << "not a valid .pak package" << err;
        return false;
    }
    static const char *const codes[] = { "", "boot", "kern", "flah", "appl" };
    for (quint32 i = 0; i < info.u.pak.block_count && i < 3; ++i) {
        const KernelBlock &k = info.u.pak.blocks[i];
        if (k.kind == 1 || k.kind > 4)
            continue;
        Block b;
        b.offset = k.offset;
        b.length = k.length;
        b.kind = k.kind;
        b.number = k.number;
        b.code = codes[k.kind];
        m_blocks.push_back(b);
    }
    if (m_status)
        for (int i = 0; i < m_blocks.size(); ++i)
            m_status->block_kinds[i] = quint8(m_blocks[i].kind);
    return true;
}

QByteArray PakNetworkTransfer::openingCommand() const
{
    return QByteArray(kUpDate, 13);
}

bool PakNetworkTransfer::sendBlocks()
{
    for (int k = 0; k < m_blocks.size(); ++k)
        if (!sendBlock(k))
            return false;
    return true;
}

bool BlockNetworkTransfer::sendBlocks()
{
    for (int k = 0; k < m_blocks.size(); ++k) {
        if (k > 0 && !nextExchange("@NextDown"))
            return false;
        if (!sendBlock(k))
            return false;
    }
    return true;
}

QByteArray NfpNetworkTransfer::openingCommand() const
{
    return QByteArray(kUpDate, 13);
}

QByteArray NfpNetworkTransfer::fileType(const Block &b) const
{
    if (b.kind == 3)
        return "!FileType:flah:" + QByteArray::number(b.number);
    return "!FileType:" + b.code;
}

bool NfpNetworkTransfer::buildBlocks()
{
    KernelInfo info;
    int err = 0;
    if (!vxds_get_kernel_data_info(m_file.constData(), size_t(m_file.size()), VXDS_MEM_NFP, &info,
                                   &err)
        || info.kind != VXDS_PKG_NFP) {
        qCWarning(lcDeviceKit) << "NfpNetworkTransfer::buildBlocks..." << "not a valid .nfp package" << err;
        return false;
    }
    static const char *const codes[] = { "", "boot", "kern", "flah", "appl" };
    const quint32 total = info.u.nfp.local_blocks + info.u.nfp.extend_blocks;
    for (quint32 i = 0; i < total && i < 16; ++i) {
        const KernelBlock &k = info.u.nfp.blocks[i];
        Block b;
        b.offset = k.offset;
        b.length = k.length;
        b.kind = k.kind;
        b.number = k.number;
        b.code = codes[k.kind <= 4 ? k.kind : 0];
        m_blocks.push_back(b);
    }
    m_local = int(info.u.nfp.local_blocks);
    return true;
}

bool NfpNetworkTransfer::sendBlocks()
{
    for (int k = 0; k < m_local; ++k) {
        if (k > 0 && !nextExchange("@NextBlock"))
            return false;
        if (!sendBlock(k))
            return false;
    }
    if (m_local < m_blocks.size()) {
        m_adaptor->write(QByteArray(kUpBlock, 14));
        char c = 0;
        readByte(c, 3000);
    }
    for (int k = m_local; k < m_blocks.size(); ++k) {
        if (k > m_local && !nextExchange("@NextBlock"))
            return false;
        if (!sendBlock(k))
            return false;
    }
    return true;
}

bool runNetworkUpdate(const QString &path, const QString &suffix, IDataStreamReadWrite *adaptor,
                      UpdateStatus *status, int frameSize, bool *switched, int *error,
                      NetworkTransferBase::StepSink onStep)
{
    std::unique_ptr<NetworkTransferBase> transfer;
    if (suffix.compare("nfp", Qt::CaseInsensitive) == 0)
        transfer.reset(new NfpNetworkTransfer);
    else if (suffix.compare("pak", Qt::CaseInsensitive) == 0)
        transfer.reset(new PakNetworkTransfer(false));
    else if (suffix.compare("pk2", Qt::CaseInsensitive) == 0)
        transfer.reset(new PakNetworkTransfer(true));
    else
        transfer.reset(new BlockNetworkTransfer);
    transfer->setup(path, adaptor, status, frameSize, std::move(onStep));
    const bool ok = transfer->run();
    if (switched)
        *switched = transfer->switched();
    if (error)
        *error = ok ? 0 : transfer->error();
    return ok;
}
