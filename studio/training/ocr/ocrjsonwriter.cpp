/*
 * Turns a JSON value into indented UTF-8 text with object members ordered by key. writeValue
 * recurses through objects and arrays and passes strings and numbers to their own writers; all
 * append to one QString, converted to bytes once at the end.
 */
#include "ocrjsonwriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <QPair>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {
void writeString(const QString &text, QString &out)
{
    out += QLatin1Char('"');
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate without its partner has no UTF-8 form: escaped, it survives the trip.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Both halves are copied and the extra ++i steps over the second, which would
            // otherwise be taken for a lone surrogate on the next round.
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate()) {
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            continue;
        }
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

void writeNumber(double v, QString &out)
{
    // JSON has no notation for NaN or infinity, so these read back as null.
    if (!std::isfinite(v)) {
        out += QLatin1String("null");
        return;
    }
    // Whole values are written without a fraction, 3.0 as 3. The bound keeps the cast within
    // qint64; 1e15 itself takes the path below and comes out as 1e+15.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        out += QString::number(qint64(v));
        return;
    }
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // A shortest form without '.' or exponent would read back as an integer.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QLatin1String(".0");
    out += s;
}

// Appends at the current position; the caller has already written the indent and adds the comma or
// line break. depth is the level of the closing bracket: at depth 1, members get 8 spaces and the
// bracket 4.
void writeValue(const QJsonValue &value, int depth, QString &out)
{
    const QString inner(4 * (depth + 1), QLatin1Char(' '));
    const QString outer(4 * depth, QLatin1Char(' '));
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        if (o.isEmpty()) {
            out += QLatin1String("{}");
            return;
        }
        out += QLatin1String("{\n");
        // Sorted here: QJsonObject's own order goes astray for keys holding NUL characters.
        QVector<QPair<QString, QJsonValue>> members;
        for (auto it = o.begin(); it != o.end(); ++it)
            members.append(qMakePair(it.key(), it.value()));
        // QString's < compares UTF-16 code units, not locale order: "Z" comes before "a", and
        // "item10" before "item2".
        std::stable_sort(members.begin(), members.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (int i = 0; i < members.size(); ++i) {
            out += inner;
            writeString(members[i].first, out);
            out += QLatin1String(": ");
            writeValue(members[i].second, depth + 1, out);
            out += i + 1 < members.size() ? QLatin1String(",\n") : QLatin1String("\n");
        }
        out += outer + QLatin1Char('}');
        return;
    }
    case QJsonValue::Array: {
        const QJsonArray a = value.toArray();
        if (a.isEmpty()) {
            out += QLatin1String("[]");
            return;
        }
        out += QLatin1String("[\n");
        for (int i = 0; i < a.size(); ++i) {
            out += inner;
            writeValue(a.at(i), depth + 1, out);
            out += i + 1 < a.size() ? QLatin1String(",\n") : QLatin1String("\n");
        }
        out += outer + QLatin1Char(']');
        return;
    }
    case QJsonValue::String: writeString(value.toString(), out); return;
    case QJsonValue::Double: writeNumber(value.toDouble(), out); return;
    case QJsonValue::Bool: out += value.toBool() ? QLatin1String("true") : QLatin1String("false"); return;
    // Takes null and also an undefined value, which has no JSON form of its own.
    default: out += QLatin1String("null"); return;
    }
}
} // namespace

QByteArray OcrJsonWriter::write(const QJsonValue &value)
{
    QString out;
    writeValue(value, 0, out);
    return out.toUtf8();
}
