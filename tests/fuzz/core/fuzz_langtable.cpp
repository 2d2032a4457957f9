// Language tables (the studio's and the device models'): damaged ones load nothing.
#include "vxi18nutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

// Puts the input in a temporary file, reused by later runs, because the loader takes a path; the
// loaded texts are not checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/table.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    // Closing flushes buffered bytes, so the loader sees the whole input.
    file.close();
    QHash<QString, QString> texts;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    VXI18nUtil::loadTable(path, &texts);
    return 0;
}
