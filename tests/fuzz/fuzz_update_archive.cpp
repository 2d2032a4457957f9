// Bytes as an update package: the archive checker must refuse or accept without crashing,
// and never accept a name that leaves the unpack folder.
#include "updatepackage.h"

#include <QBuffer>
#include <QByteArray>

#include <quazip.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return 0;
    VXUpdatePackage::Limits limits;
    limits.maxEntries = 1000;
    limits.maxBytes = 1 << 20;
    QList<VXUpdatePackage::Entry> entries;
    if (VXUpdatePackage::listEntries(zip, limits, &entries, nullptr)) {
        for (const VXUpdatePackage::Entry &e : entries) {
            if (e.path.isEmpty() || e.path.startsWith('/') || e.path.contains('\\')
                || e.path == ".." || e.path.startsWith("../") || e.path.contains("/../")
                || e.path.endsWith("/.."))
                std::abort();
        }
        int files = 0;
        VXUpdatePackage::extract(zip, entries, QString(), limits, &files, nullptr);
    }
    zip.close();
    return 0;
}
