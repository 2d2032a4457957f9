#include "logdataparseworker.h"

#include <QDateTime>
#include <QtEndian>

namespace {
const QByteArray kMagic("VXSCAN");
constexpr int kHeader = 12;
} // namespace

void registerLogDataTypes()
{
    qRegisterMetaType<stLogData>("stLogData");
    qRegisterMetaType<QList<stLogData>>("QList<stLogData>");
}

LogDataParseWorker::LogDataParseWorker(QObject *parent)
    : QObject(parent)
{
    registerLogDataTypes();
}

stLogData LogDataParseWorker::decodePayload(const char *payload, int length, const QString &time)
{
    stLogData record;
    record.time = time;
    const QString text = QString::fromUtf8(payload, length);
    for (const QStringRef &part : text.splitRef(QLatin1Char(';'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0 || eq == part.size() - 1)
            continue;
        const QStringRef key = part.left(eq);
        const QStringRef value = part.mid(eq + 1);
        if (key == QLatin1String("Log Lvl")) {
            bool ok = false;
            const int level = value.toInt(&ok, 10);
            if (ok)
                record.level = level;
        } else if (key == QLatin1String("Log Data")) {
            record.data = value.endsWith(QLatin1Char('\n')) ? value.left(value.size() - 1).toString() : value.toString();
        }
    }
    return record;
}

void LogDataParseWorker::parseFrames(const QByteArray &data, QList<stLogData> &records)
{
    m_pending.append(data);
    const int n = m_pending.size();
    if (n == 0)
        return;
    const char *bytes = m_pending.constData();
    QString time;
    int pos = 0;
    for (;;) {
        const int magic = m_pending.indexOf(kMagic, pos);
        if (magic < 0) {
            // Only the last bytes may begin a magic that the next piece completes.
            pos = qMax(pos, n - (kMagic.size() - 1));
            break;
        }
        if (n - magic < kHeader) {
            pos = magic;
            break;
        }
        if (uchar(bytes[magic + 6]) != 0x10 || uchar(bytes[magic + 7]) != 0x35) {
            pos = magic + 1;
            continue;
        }
        const quint32 length = qFromBigEndian<quint32>(bytes + magic + 8);
        if (length > quint32(MaxPayload)) {
            pos = magic + 1;
            continue;
        }
        if (quint64(n - magic) < quint64(kHeader) + length) {
            pos = magic;
            break;
        }
        if (time.isEmpty())
            time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
        records.append(decodePayload(bytes + magic + kHeader, int(length), time));
        pos = magic + kHeader + int(length);
        if (pos >= n)
            break;
    }
    m_pending.remove(0, qMin(pos, n));
    // An incomplete frame is at most 12 bytes plus 1 MiB; anything beyond is not one.
    if (m_pending.size() > MaxPending)
        m_pending.clear();
}

void LogDataParseWorker::addData(QByteArray data)
{
    QList<stLogData> records;
    parseFrames(data, records);
    if (!records.isEmpty())
        emit logDataParsed(records);
}
