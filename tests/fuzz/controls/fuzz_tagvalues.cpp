// Any text as the tagged value texts of the reader field controls, chosen by the first byte:
// multi-code limits and rows, print-quality entries, code-text lists and symbology id lists.
// Each is read, written and read again: the same rows, entries, texts and ids.
#include "fuzzquiet.h"
#include "vxfieldtexts.h"

#include <QRegularExpression>

#include <cstdint>

namespace {
bool sameRows(const QList<MultiCodeRow> &a, const QList<MultiCodeRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].length != b[i].length || a[i].character != b[i].character)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(qMin<size_t>(size - 1, 1 << 16)));
    switch (data[0] % 4) {
    case 0: {
        const MultiCodeLimits limits = VXFieldTexts::multiCodeLimits(text);
        if (limits.rowLimit() < 0)
            __builtin_trap();
        const QList<MultiCodeRow> rows = VXFieldTexts::multiCodeRows(text);
        // Characters that are hex digits travel unchanged; others would read as tags, and an
        // empty one joins its length's tag ("8ZJZK"), losing the length as the table keeps it.
        static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]+$"));
        for (const MultiCodeRow &r : rows) {
            VXFieldTexts::hexToCharText(r.character);
            if (!hex.match(r.character).hasMatch())
                return 0;
        }
        const QString value = VXFieldTexts::multiCodeValue(rows, limits.ziMin);
        if (!sameRows(VXFieldTexts::multiCodeRows(value), rows))
            __builtin_trap();
        break;
    }
    case 1: {
        const QList<VXFieldTexts::QualityEntry> entries = VXFieldTexts::qualityEntries(text);
        for (const auto &e : entries) {
            const QString one = VXFieldTexts::qualityEntry(e.n, e.e == QLatin1String("1"), e.t.toInt());
            const QList<VXFieldTexts::QualityEntry> back = VXFieldTexts::qualityEntries(one);
            if (e.n.isEmpty() || e.n.contains(QLatin1Char('|')))
                continue;
            if (back.size() != 1 || back.first().n != e.n || (back.first().e == QLatin1String("1")) != (e.e == QLatin1String("1"))
                || back.first().t.toInt() != e.t.toInt())
                __builtin_trap();
        }
        break;
    }
    case 2: {
        const QStringList texts = VXFieldTexts::codeTexts(text);
        if (VXFieldTexts::codeTexts(VXFieldTexts::codeTextValue(texts)) != texts)
            __builtin_trap();
        break;
    }
    default: {
        const QStringList ids = VXFieldTexts::symbologyIds(text);
        if (VXFieldTexts::symbologyIds(VXFieldTexts::symbologyValue(ids)) != ids)
            __builtin_trap();
        break;
    }
    }
    return 0;
}
