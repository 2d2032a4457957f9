// A settings file of the compare page read from arbitrary bytes: only plain command names
// come out, and every command the model does not know is also a file-only command.
#include "comparewidget.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    CompareCmdMap known;
    known.insert(QStringLiteral("BEPVOL"), VXPageItem{QStringLiteral("BEPVOL")});
    QMap<QString, QString> values, extra;
    const bool ok = CompareXmlWidget::parseSettings(bytes, known, values, extra);
    static const QRegularExpression name(QStringLiteral("^[A-Z0-9]{6}$"));
    if (!ok && !values.isEmpty())
        std::abort();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!name.match(it.key()).hasMatch())
            std::abort();
        if (it.key() != QLatin1String("BEPVOL") && !extra.contains(it.key()))
            std::abort();
    }
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        if (!values.contains(it.key()) || known.contains(it.key()))
            std::abort();
    return 0;
}
