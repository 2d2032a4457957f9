// Any bytes as a reader's data-format text and as a command queue: reading never fails,
// converting is idempotent once read as a line, the queue splits into pieces of at least
// two characters that make up the input, checking lists a prefix of it, and every command
// of a queue that checks builds back from its split parameters and reads as words.
#include "dataformatcmdconfig.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 4096)));

    QString list;
    if (!DataFormatCmdConfig::convert(text, list))
        __builtin_trap();
    QString again;
    DataFormatCmdConfig::convert(list + QLatin1Char(';'), again);
    if (again != list)
        __builtin_trap();
    QList<DataFormatInfo> entries;
    DataFormatCmdConfig::parseDataFormats(entries, text);
    if (DataFormatCmdConfig::joinDataFormats(entries) != list)
        __builtin_trap();

    const QStringList pieces = DataFormatCmdConfig::splitCmdQueue(text);
    if (pieces.join(QString()) != text)
        __builtin_trap();
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces.at(i).size() < 2)
            __builtin_trap();
    }

    QStringList cmds;
    const bool valid = DataFormatCmdConfig::checkCmdQueue(text, cmds);
    const QString joined = cmds.join(QString());
    if (!text.startsWith(joined) || (valid && joined != text))
        __builtin_trap();
    if (valid) {
        if (DataFormatCmdConfig::splitCmdQueue(text) != cmds)
            __builtin_trap();
        static const DataFormatCmdConfig palette;
        for (const QString &c : cmds) {
            if (palette.cmdDisplayText(c).isEmpty())
                __builtin_trap();
            QString op;
            QStringList values;
            DataFormatCmdConfig::splitCmdInfo(c, op, values);
            if (DataFormatCmdConfig::buildCmdInfo(op, values) != c.toUpper())
                __builtin_trap();
        }
    }
    (void)DataFormatCmdConfig::codeDisplayText(text.left(2));
    return 0;
}
