/*
 * Decodes images on the device, checks firmware files against it and installs them. Decoding and
 * updating stop the connection thread and drive the adaptor directly, while the queries of the
 * check go through the connection's request queue. For a package, the check comes first: it
 * unpacks the file into the shared IfpPackage, and the update accepts only the path held there.
 * While an update runs, its progress is polled through a shared status block, and its steps
 * collect in a locked list until they are taken.
 */
#include "vxconnectorfirmware.h"

#include "vxdeviceconnectorprivate.h"

#include "idatastreamreadwrite.h"
#include "ifppackage.h"
#include "private/vxlogging_p.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxnettransfer.h"

#include <QDebug>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <cstring>

#include "vxdsfirmware.h"

namespace {

// Silence or exactly four NUL bytes count as a refusal. The opening and closing steps of
// decodeImage use this looser test, so they go on after any other answer, even one without an ACK.
bool failedAnswer(const QByteArray &answer)
{
    return answer.isEmpty() || answer.startsWith(QByteArray(4, '\0')) && answer.size() == 4;
}

} // namespace

VXConnectorFirmware::~VXConnectorFirmware()
{
    delete m_updateState;
}

UpdateStatus *VXConnectorFirmware::updateState()
{
    // Made on first use and kept until the destructor, so the pointer handed to a transfer
    // outlives it; a poll before any update finds null and reports nothing.
    if (!m_updateState)
        m_updateState = new UpdateStatus {};
    return m_updateState;
}

void VXConnectorFirmware::setFrameSizeLimited(int size)
{
    if (!m_connection.adaptor())
        return;
    // Zero and negative sizes become 512, and 5000000 is cut to 4194304; values from 1 up to that
    // limit pass unchanged.
    m_connection.adaptor()->setFrameSize(size < 1 ? 512 : qMin(size, 4194304));
}

bool VXConnectorFirmware::decodeImage(const QByteArray &image, int width, int height,
                                           QByteArray &result, int &count)
{
    if (m_decodeBusy.load() || !m_connection.adaptor())
        return false;
    m_connection.takeOver();
    m_decodeBusy.store(true);
    // A step answered by ACK is over when the ACK comes; a refusal is whatever arrived
    // within the time.
    auto readAck = [this](unsigned firstMs, QByteArray &answer) {
        m_connection.adaptor()->read_until(answer, firstMs, kNextTimeoutDefault, "\x06", 1, nullptr);
    };
    auto exchange = [this, readAck](const QByteArray &bytes, unsigned firstMs, QByteArray &answer,
                                    bool acked) {
        answer.clear();
        if (!m_connection.adaptor()->write(bytes))
            return false;
        if (acked)
            readAck(firstMs, answer);
        else
            m_connection.adaptor()->read_ex(answer, 0, firstMs, kNextTimeoutDefault, nullptr);
        return true;
    };
    bool ok = false;
    QByteArray answer;
    // Runs once: each failed step breaks out to the common end, so the connection thread is
    // restarted and the busy flag cleared on success and failure alike.
    do {
        // The explicit length keeps the trailing NUL, which would otherwise end the string after
        // two bytes.
        if (!exchange(QByteArray("\x1B\x99\x00", 3), 300, answer, true) || failedAnswer(answer))
            break;
        QByteArray header("\x1B\x99\x01", 3);
        // Pixel count in four bytes, then width and height in two each, all little-endian. For 640
        // x 480 the count 307200 goes out as 00 B0 04 00, followed by 80 02 and E0 01.
        char field[4];
        qToLittleEndian(quint32(width) * quint32(height), field);
        header.append(field, 4);
        qToLittleEndian(quint16(width), field);
        header.append(field, 2);
        qToLittleEndian(quint16(height), field);
        header.append(field, 2);
        if (!exchange(header, 100, answer, true) || !answer.startsWith('\x06'))
            break;
        bool written = true;
        // Each chunk is preceded by a 40 ms pause; 20000 bytes go out as 8192, 8192 and 3616. A
        // failed write ends the loop before the next chunk.
        for (int at = 0; at < image.size() && written; at += 8192) {
            QThread::msleep(40);
            written = m_connection.adaptor()->write(image.mid(at, 8192));
        }
        if (!written)
            break;
        answer.clear();
        readAck(unsigned(m_connection.imageAckMs()), answer);
        if (!answer.startsWith('\x06'))
            break;
        if (!exchange(QByteArray("\x1B\x99\x02", 3), 500, answer, true) || failedAnswer(answer))
            break;
        // Here the ACK is ours and the answer is data, so it is read without stopping at 0x06, a
        // byte the data may itself contain.
        if (!exchange(QByteArray("\x06", 1), 100, answer, false) || answer.isEmpty())
            break;
        // Stored before the count is requested, so a false return can still leave result filled.
        result = answer;
        if (!exchange(QByteArray("\x1B\x99\x04", 3), 100, answer, false) || answer.isEmpty())
            break;
        // the count is four little-endian bytes: fewer is no count
        if (answer.size() < 4)
            break;
        count = int(qFromLittleEndian<quint32>(answer.constData()));
        ok = true;
    } while (false);
    m_connection.startThread();
    m_decodeBusy.store(false);
    return ok;
}

// Maps the connection's codes to the firmware ones: 0 for success, 601 for a failed write, 603 for
// a reply that does not parse, 600 for the rest. A valid reply that lacks the command gives 0 with
// an empty value.
int VXConnectorFirmware::queryCommand(const QString &command, QString &value)
{
    VXDataStreamMaker maker(DataProtocolShort);
    maker.addCmd(command, QByteArray());
    QByteArray reply;
    const int code = m_connection.sendBinaryMessage(maker.toByteArray(true), reply, 60000);
    if (code == VXDeviceConnectorPrivate::ErrOk) {
        VXDataStreamParser parser(reply, DataTypeAnswer, nullptr); // identity and buffer queries: never composed
        if (!parser.isValid())
            return 603;
        value = QString::fromUtf8(parser.getTagMap(true).value(command));
        return 0;
    }
    if (code == VXDeviceConnectorPrivate::ErrWriteFailed)
        return 601;
    if (code == VXDeviceConnectorPrivate::ErrNotCommandFrame)
        return 603;
    return 600;
}

int VXConnectorFirmware::sendCommand(const QString &command, const QByteArray &value,
                                          QByteArray &reply)
{
    // A short frame cannot carry ";", "," or 0x03 in a value (a package's JSON
    // configuration has commas): such a value goes in a length frame.
    const bool framing = value.contains(';') || value.contains(',') || value.contains('\x03');
    VXDataStreamMaker maker(framing ? DataProtocolLength : DataProtocolShort);
    maker.addCmd(command, value);
    // Returns the connection's own code, to be compared with ErrOk, unlike queryCommand, which
    // translates it.
    return m_connection.sendBinaryMessage(maker.toByteArray(true), reply, 60000);
}

int VXConnectorFirmware::checkUpdateFirmwareInfo(const QString &path)
{
    QString qrysys, basqsy, ifpchk;
    const int sysCode = queryCommand("QRYSYS", qrysys);
    const int basCode = queryCommand("BASQSY", basqsy);
    // One answered query is enough to go on; the other text then stays empty and is judged by
    // checkUpgrade.
    if (sysCode && basCode)
        return sysCode;
    queryCommand("IFPCHK", ifpchk);
    IfpPackage &package = IfpPackage::instance();
    // A plain file passes only when the device gave no IFPCHK value; a device that did gets 610.
    if (!IfpPackage::isIfp(path))
        return ifpchk.isEmpty() ? 0 : 610;
    // A package already unpacked from the same path is reused.
    if (package.packagePath() != path && !package.extract(path))
        return 604;
    const int verdict = package.checkUpgrade(qrysys, basqsy, ifpchk);
    if (verdict) {
        package.removeUnpacked();
        return verdict;
    }
    // Only on other than network links is the device asked for its buffer size. An empty or
    // non-numeric answer keeps the current frame size, while "0" ends up as 512.
    if (m_connection.adaptor() && m_connection.adaptor()->kind() != IDataStreamReadWrite::KindNetwork) {
        QByteArray reply;
        if (sendCommand("BUFQRY", "*", reply) == VXDeviceConnectorPrivate::ErrOk) {
            VXDataStreamParser parser(reply, DataTypeAnswer, nullptr); // identity and buffer queries: never composed
            if (!parser.isValid())
                return 603;
            const QByteArray size = parser.getTagMap(true).value("BUFQRY");
            bool number = false;
            const int n = size.toInt(&number);
            if (!size.isEmpty() && number)
                setFrameSizeLimited(n);
        }
    }
    if (!ifpchk.isEmpty()) {
        QByteArray reply;
        sendCommand("IFPCFG", package.configuration(), reply);
    }
    return 0;
}

bool VXConnectorFirmware::updateFirmwareFile(const QString &path, int mode, int *error)
{
    // 203 means no device is open, 204 that an update is already running; the connection thread is
    // left alone in both cases.
    if (!m_connection.adaptor() || m_firmwareBusy.load()) {
        if (error)
            *error = m_connection.adaptor() ? 204 : 203;
        return false;
    }
    m_connection.takeOver();
    *updateState() = UpdateStatus {};
    {
        // Forgetting the last step as well lets the new run record its first step even if it
        // equals the final one of the previous run.
        QMutexLocker lock(&m_stepsLock);
        m_steps.clear();
        m_anyStep = false;
    }
    const auto onStep = [this](int index, int kind, int step) { noteStep(index, kind, step); };
    m_firmwareBusy.store(true);
    bool ok = false;
    // the reader never left its application: it goes on serving requests
    bool untouched = false;
    if (IfpPackage::isIfp(path)) {
        IfpPackage &package = IfpPackage::instance();
        // Nothing has been sent to the device yet at this point, so the thread taken over above is
        // simply started again.
        if (package.packagePath() != path) {
            qCWarning(lcDeviceKit) << "VXDeviceConnectorPrivate::updateFirmwareFile..." << "package not checked";
            if (error)
                *error = 206;
            untouched = true;
        } else {
            bool switched = false;
            int code = 0;
            // The transfer reports through onStep, so polls must not add the same steps a second
            // time.
            m_stepsNoted.store(true);
            ok = runNetworkUpdate(package.firmwarePath(), package.firmwareSuffix(), m_connection.adaptor(),
                                  m_updateState, m_connection.adaptor()->frameSize(), &switched, &code, onStep);
            if (error)
                *error = code;
            untouched = !ok && !switched;
        }
    } else if (m_connection.adaptor()->kind() == IDataStreamReadWrite::KindNetwork) {
        bool switched = false;
        int code = 0;
        m_stepsNoted.store(true);
        ok = runNetworkUpdate(path, QFileInfo(path).suffix(), m_connection.adaptor(), m_updateState,
                              m_connection.adaptor()->frameSize(), &switched, &code, onStep);
        if (error)
            *error = code;
        untouched = !ok && !switched;
    } else {
        int code = 0;
        // This call takes no step callback, so the steps are recorded by getUpdateFirmwareState as
        // it is polled.
        m_stepsNoted.store(false);
        ok = m_connection.adaptor()->updateFirmware(path, m_updateState, mode, &code);
        // an adaptor that cannot update at all names no cause: a stored offline device has
        // no reader behind it
        if (!ok && code == 0)
            code = 202;
        if (error)
            *error = code;
        // The listed failures restart the connection thread: 209 gives n = 9 and does, whereas 202
        // gives n = 2 and does not. Success never restarts it here.
        const int n = code - 200;
        untouched = !ok
            && (n == 3 || (n >= 8 && n <= 10) || n == 12 || n == 14 || n == 15 || n == 17
                || n == 18 || code == 200);
    }
    // Cleared before the thread starts, because isUpdating keeps that thread from probing and
    // reconnecting.
    m_firmwareBusy.store(false);
    if (untouched)
        m_connection.startThread();
    return ok;
}

bool VXConnectorFirmware::getUpdateFirmwareState(int &index, int &kind, int &phase,
                                                      int &progress)
{
    if (!m_firmwareBusy.load() || !m_updateState)
        return false;
    const UpdateStatus &s = *m_updateState;
    // Each field is loaded on its own, so one poll may combine values from slightly different
    // moments. An index outside 0 to 15 gives kind 0 instead of reading past the array.
    index = __atomic_load_n(&s.block_index, __ATOMIC_RELAXED);
    kind = index >= 0 && index < 16 ? s.block_kinds[index] : 0;
    phase = __atomic_load_n(&s.phase, __ATOMIC_RELAXED);
    const qint32 *fields[] = { &s.switch_progress, &s.param_progress, &s.send_progress,
                               &s.finish_progress };
    // Each phase has its own counter in tenths: phase 2 with send_progress 7 gives 70. Phases out
    // of range are clamped for the lookup only, and the caller still gets the raw phase.
    progress = 10 * __atomic_load_n(fields[qBound(0, phase, 3)], __ATOMIC_RELAXED);
    if (!m_stepsNoted.load())
        noteStep(index, kind, phase);
    return true;
}

void VXConnectorFirmware::noteStep(int index, int kind, int step)
{
    QMutexLocker lock(&m_stepsLock);
    // Repeated polls of one step collapse into one entry: (0,1), (0,1), (0,2) stores two. The kind
    // is not compared, so a change of kind alone adds nothing.
    if (m_anyStep && m_lastStep.blockIndex == index && m_lastStep.step == step)
        return;
    m_lastStep = VXFirmwareStep { index, kind, step };
    m_anyStep = true;
    m_steps.append(m_lastStep);
}

QVector<VXFirmwareStep> VXConnectorFirmware::takeSteps()
{
    QMutexLocker lock(&m_stepsLock);
    QVector<VXFirmwareStep> steps;
    // Swapping empties the list under the lock, but m_lastStep stays, so a step already taken is
    // not recorded again by the next poll.
    steps.swap(m_steps);
    return steps;
}
