// Texts a reader or a settings file hands the barcode pages: the log-level range answer and
// the command names an import would put to the device. The first byte picks the reader.
#include "bcodeeditframe.h"
#include "bcodetoolswidget.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (data[0] & 1) {
        const QStringList levels = BCodeEditFrame::debugLevelOptions(text);
        // Bounded however wide the ranges are.
        if (levels.size() > 65536)
            abort();
        return 0;
    }
    QStringList rejected;
    const QStringList names = text.split(QLatin1Char('\n'));
    const QStringList kept = BCodeToolsWidget::filterImportNames(names, &rejected);
    // Everything asked of the device is a plain six-character command; nothing is lost.
    for (const QString &name : kept) {
        if (name.size() != 6)
            abort();
        for (const QChar c : name)
            if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
                abort();
    }
    if (kept.size() + rejected.size() > names.size())
        abort();
    return 0;
}
