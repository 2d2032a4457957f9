// Texts a reader or a settings file hands the barcode pages: the log-level range answer,
// the command names an import would put to the device, a symbology's range text read as its
// off and on values, and a library row's option list filtered by its limit and hidden
// values, the self-learning parameters with the chosen library written into them and their
// ranges, and the reader's statistics answer. The first byte picks the reader.
#include "bcodeeditframe.h"
#include "bcodetoolswidget.h"
#include "codesettingwidget.h"
#include "configlibsettingswidget.h"
#include "quickselflearning.h"
#include "quicksettingswidget.h"
#include "selflearningform.h"
#include "vxsplit.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "vxpropertyinfo.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Split, never expanded: the two values are pieces of the text, whatever its ranges say.
void symbologyOffOn(const QString &text)
{
    const QPair<QString, QString> v = CodeItem::offOnValues(text);
    if (v.first.size() > text.size() + 1 || v.second.size() > text.size() + 1)
        abort();
}

// Four texts separated by newlines: option list, limit, hidden values, current value. The
// filter keeps a subset of the options, bounded by the capped range parsers.
void libraryOptionFilter(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    const QString kept = ConfigLibSettingsWidget::filterOptions(parts.value(0), parts.value(1), parts.value(2),
                                                                parts.value(3));
    QVariantList all, left;
    parseStringList(parts.value(0), &all);
    parseStringList(kept, &left);
    if (left.size() > all.size())
        abort();
}

// Self-learning parameters ("AA0,AM1,...") get the library in front of their "AM" and
// nothing else changes; each range entry reads as two numbers or not at all.
void learningParams(const QString &text, int chooserId)
{
    const QString out = QuickSelfLearning::withConfigLib(text, chooserId);
    const int at = text.indexOf(QLatin1String("AM"));
    if (at < 0) {
        if (out != text)
            abort();
    } else if (out.mid(out.indexOf(QLatin1String("AM"))) != text.mid(at) || out.size() > text.size() + 3) {
        abort();
    }
    const VXSplit split(text, false);
    for (const char *code : {"AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI", "AJ", "AK", "AL", "AM"}) {
        const QString entry = split.value(QLatin1String(code));
        int from = 0, to = 0;
        if (SelfLearningForm::readRange(entry, &from, &to) && entry.count(QLatin1Char('-')) != 1)
            abort();
    }
}

// Whatever the answer holds, the statistics read as three numbers or not at all.
void statistics(const QByteArray &reply)
{
    int n = -1, m = -1, t = -1;
    if (QuickSettingsWidget::readStatistics(reply, nullptr, &n, &m, &t)
        && !reply.contains(QByteArrayLiteral("DBGCNT")))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (data[0] % 8 == 2) {
        symbologyOffOn(text);
        return 0;
    }
    if (data[0] % 16 == 6) {
        learningParams(text, data[0] >> 4 == 15 ? 255 : data[0] >> 4);
        return 0;
    }
    if (data[0] % 16 == 14) {
        statistics(QByteArray(reinterpret_cast<const char *>(data + 1), int(size - 1)));
        return 0;
    }
    if (data[0] % 8 == 4) {
        libraryOptionFilter(text);
        return 0;
    }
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
