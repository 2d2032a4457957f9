// "localsetting.xml" as the local settings dialog reads it: any bytes parse without a crash,
// the same way twice, and give entries only for a "Controls" document, each option list split
// at "|" with no separator left in an option.
#include "vxlocalctrlinfo.h"

#include <QDomDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), int(size));
    const QList<VXLocalCtrlInfo> rows = VXLocalCtrlInfo::parse(xml);
    if (!rows.isEmpty()) {
        QDomDocument doc;
        if (!doc.setContent(xml) || doc.documentElement().tagName() != QLatin1String("Controls"))
            abort();
    }
    const QList<VXLocalCtrlInfo> again = VXLocalCtrlInfo::parse(xml);
    if (again.size() != rows.size())
        abort();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].ConfigNode != again[i].ConfigNode || rows[i].Values != again[i].Values)
            abort();
        for (const QString &v : rows[i].Values) {
            if (v.contains(QLatin1Char('|')))
                abort();
        }
    }
    return 0;
}
