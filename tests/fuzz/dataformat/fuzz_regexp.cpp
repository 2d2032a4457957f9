// Patterns typed by users or stored on devices: the tokenizer keeps every character, the
// bracket search stays inside the text, and a pattern that compiles splits back into blocks
// that regenerate it exactly.
#include "regexpitem.h"
#include "regexpwidget.h"

#include "../propertypages/fuzzquiet.h"

#include <QApplication>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

// The builder's catalogue comes from a widget, whose fonts fontconfig keeps to the end.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    static int argc = 1;
    static char name[] = "fuzz_regexp";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static const RegExpCatalogue catalogue = RegExpWidget(true).catalogue();
    if (size > 4096)
        return 0;
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QStringList tokens = tokenizeRegExp(pattern);
    if (tokens.join(QString()) != pattern)
        std::abort();
    for (int i = 0; i < pattern.size(); ++i) {
        for (const auto &pair : {qMakePair(QChar('('), QChar(')')), qMakePair(QChar('['), QChar(']'))}) {
            const int end = findMatchingBracket(pattern, i, pair.first, pair.second);
            if (end != -1 && (end < i || end >= pattern.size()))
                std::abort();
        }
    }
    const QList<RegExpItem> items = parseRegExpItems(pattern, catalogue);
    if (QRegularExpression(pattern).isValid() && generateRegExpText(items) != pattern)
        std::abort();
    for (const RegExpItem &item : items)
        RegExpItem::displayText(item);
    quantifierDisplayText(pattern);
    return 0;
}
