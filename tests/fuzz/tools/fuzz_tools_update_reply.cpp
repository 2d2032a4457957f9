// The update server's reply as the update check reads it: any bytes give a result of 1, 0 or
// -2; a result of 1 only for a complete offer; a failed read leaves every member empty; and a
// package name, when there is one, is a single file inside the download folder.
#include "vxupdateinfo.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

#include "../jsonleakoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    VXUpdateInfo info;
    const int result = VXUpdateInfo::checkResult(body, &info);
    if (result != 1 && result != 0 && result != -2)
        abort();
    if (result == -2 && (!info.code.isEmpty() || !info.AppName.isEmpty() || !info.Version.isEmpty()
                         || !info.Url.isEmpty() || !info.md5.isEmpty() || info.size != 0))
        abort();
    if (result == 1 && (info.code != QLatin1String("0000") || info.Version.isEmpty() || !info.Url.isValid()))
        abort();
    if (info.size < 0)
        abort();
    const QString name = info.packageFileName();
    if (name.isEmpty() != !info.hasSafeVersion())
        abort();
    if (!name.isEmpty()) {
        const QString folder = QStringLiteral("/nonexistent/upgrade");
        const QString target = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
        if (!target.startsWith(folder + QLatin1Char('/')) || target.mid(folder.size() + 1) != name)
            abort();
    }
    return 0;
}
