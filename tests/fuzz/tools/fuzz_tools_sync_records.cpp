// Pushed records, output lines and clock answers as the sync dialog takes them: the first
// byte picks the separator length and the line options, the rest is split into the record
// separator and the pushed text. No record is empty, stamp and data join back to the record,
// a CSV line parses back into its fields, and a clock answer is a valid date or none.
#include "syncrecords.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {
// The fields of one CSV line as RFC 4180 reads them.
QStringList parseCsv(const QString &line, const QString &sep)
{
    QStringList fields;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"') && cur.isEmpty()) {
            quoted = true;
        } else if (line.midRef(i).startsWith(sep)) {
            fields << cur;
            cur.clear();
            i += sep.size() - 1;
        } else {
            cur += c;
        }
    }
    fields << cur;
    return fields;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int sepLength = data[0] % 4;
    const int options = data[0] >> 2;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QString separator = QString::fromUtf8(rest.left(sepLength));
    const QString text = QString::fromUtf8(rest.mid(sepLength));
    const QStringList records = SyncRecords::splitRecords(text, separator);
    SyncRecords::LineOptions o;
    o.showSerialNumber = options & 1;
    o.showTimeStamp = options & 2;
    o.separator = SyncRecords::fieldSeparator((options >> 2) % 3);
    o.csv = true;
    for (const QString &r : records) {
        if (r.isEmpty())
            abort();
        const SyncRecords::Record rec = SyncRecords::splitStamp(r);
        const QString joined = rec.first.isEmpty() ? rec.second : rec.first + QLatin1Char(',') + rec.second;
        if (joined != r)
            abort();
        QStringList want;
        if (o.showSerialNumber)
            want << QStringLiteral("S\"N,");
        if (o.showTimeStamp)
            want << rec.first;
        want << rec.second;
        if (parseCsv(SyncRecords::buildLine(QStringLiteral("S\"N,"), rec, o), o.separator) != want)
            abort();
    }
    const QDateTime clock = SyncRecords::parseClock(rest);
    if (clock.isValid() && clock.toString(QStringLiteral("yyyyMMddhhmmss")).size() != 14)
        abort();
    SyncRecords::parseBatchMode(rest);
    return 0;
}
