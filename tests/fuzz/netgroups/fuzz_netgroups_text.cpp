// Any bytes as a reader's announcement: the record reads them, writes its group text and its
// device map back, and reads a "Gr slave" value, without a crash and with the texts it writes
// well formed.
#include "netgroupattr.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkSlaves(const NetGroupAttr &r)
{
    for (const NetGroupSlave &s : r.getSlaves()) {
        for (const QString &part : s.getIp().split(QLatin1Char('.'))) {
            bool digits = !part.isEmpty();
            for (const QChar c : part)
                digits = digits && c.isDigit() && c.unicode() < 128;
            // A plain number is wrapped into 0-255; leading zeros of a small one stay.
            if (!digits)
                continue;
            QString value = part;
            while (value.size() > 1 && value.at(0) == QLatin1Char('0'))
                value.remove(0, 1);
            check(value.size() <= 3 && value.toInt() <= 255);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qInstallMessageHandler(quiet);
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 8192)));
    NetGroupAttr r;
    r.parse(bytes);
    checkSlaves(r);
    const QString text = r.toGroupText();
    check(text.isEmpty() || text.endsWith(QLatin1Char(';')));
    if (!text.isEmpty())
        check(text.startsWith(QStringLiteral("Gr ID=")));
    r.updateDeviceInfo();
    check(r.toGroupText() == text);

    // The same bytes as a slave list and as a device map's values.
    r.setSlaveList(QString::fromUtf8(bytes));
    checkSlaves(r);
    for (const NetGroupSlave &s : r.getSlaves())
        check(s.toString().count(QLatin1Char(',')) >= 2);
    const NetGroupAttr fromMap({ { QStringLiteral("Gr slave"), QString::fromUtf8(bytes) },
        { QStringLiteral("Gr En"), QStringLiteral("1") },
        { QStringLiteral("Gr Role"), QStringLiteral("1") },
        { QStringLiteral("Gr mode"), QString::fromUtf8(bytes) } });
    checkSlaves(fromMap);
    // A value holding ";" and "=" is read as further pairs (a reader's map cannot carry
    // them), which may turn the master into another form or none: whole texts all the same.
    const QString mapText = fromMap.toGroupText();
    check(mapText.isEmpty()
        || (mapText.endsWith(QLatin1Char(';')) && mapText.startsWith(QStringLiteral("Gr ID="))));
    return 0;
}
