// Entry names of zip archives: a name the check lets through never leaves the folder.
#include <QDir>
#include <QString>
#include <cstdlib>

#include "vxzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    if (!VXZip::isSafeEntryName(name))
        return 0;
    const QString root = "/unpack/here";
    const QString target = QDir::cleanPath(root + '/' + name);
    if (!target.startsWith(root + '/') && target != root)
        std::abort();
    return 0;
}
