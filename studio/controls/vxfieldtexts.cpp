/*
 * Translates between the packed texts that hold field values and the lists, rows and pairs that
 * editors work with. In the packed forms a value stands in front of its marker, as in "1E4T", and
 * '|' separates segments. CmdFieldFormat is configured by setup, after which the same markers
 * serve for reading and, unless a format is given, for writing. The VXFieldTexts functions keep no
 * state and mostly come in pairs, one reading a form and one writing it.
 */
#include "vxfieldtexts.h"

#include "vxsplit.h"

#include <QRegularExpression>

// Tells a field that is present with an empty text from one that is missing, which cmdFieldText
// alone cannot do.
bool cmdHasField(const CmdFieldList &fields, const QString &marker)
{
    for (const auto &f : fields) {
        if (f.first == marker)
            return true;
    }
    return false;
}

QString cmdFieldText(const CmdFieldList &fields, const QString &marker)
{
    for (const auto &f : fields) {
        if (f.first == marker)
            return f.second;
    }
    return QString();
}

// ---- packed command fields ----------------------------------------------------------------

bool CmdFieldFormat::setup(const QString &rangeText, const QString &split, const QString &format)
{
    const QStringList wanted = split.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // This return comes before the lists are cleared, so markers from an earlier setup stay in
    // force.
    if (wanted.isEmpty())
        return false;
    markers.clear();
    formatMarkers.clear();
    int from = 0;
    for (const QString &marker : wanted) {
        // Searching on from the last hit keeps only markers that occur in the range in the given
        // order. Range "0-1E0-4T" with split "E|Q|T" leaves E and T; Q is passed over without
        // moving the search position.
        const int at = rangeText.indexOf(marker, from);
        if (at < 0)
            continue;
        markers.append(marker);
        from = at + marker.size();
    }
    formatMarkers = format.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (formatMarkers.isEmpty())
        formatMarkers = markers;
    return !markers.isEmpty();
}

// A field's text is what lies between the previous marker found and its own. With markers E and T,
// "1E4T" gives E=1 and T=4. A marker that is missing yields no field, and the text before the next
// one found goes to that one.
CmdFieldList CmdFieldFormat::parseSegment(const QString &segment) const
{
    CmdFieldList fields;
    int from = 0;
    for (const QString &marker : markers) {
        const int at = segment.indexOf(marker, from);
        if (at < 0)
            continue;
        fields.append({marker, segment.mid(from, at - from)});
        from = at + marker.size();
    }
    return fields;
}

// When N is itself a field marker, the number in front of it is data and must not be cut off.
bool CmdFieldFormat::stripsIndex() const { return m_indexed && !markers.contains(QStringLiteral("N")); }

QStringList CmdFieldFormat::segments(const QString &text) const
{
    QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (stripsIndex()) {
        static const QRegularExpression prefix(QStringLiteral("^[0-9]+N"));
        for (QString &part : parts)
            part.remove(prefix);
    }
    return parts;
}

QString CmdFieldFormat::readableRange(const QString &rangeText) const
{
    if (!stripsIndex())
        return rangeText;
    // The range of the page index ("0-1N") is no field's limit either.
    static const QRegularExpression prefix(QStringLiteral("^[0-9-]+N"));
    return QString(rangeText).remove(prefix);
}

// Fields come out in the order of formatMarkers, whatever their order in the list. With an index
// of 2, E=1 and T=4 become "2N1E4T"; a field with an empty text still writes its marker, a missing
// one writes nothing.
QString CmdFieldFormat::writeSegment(int index, const CmdFieldList &fields) const
{
    QString segment;
    if (m_indexed)
        segment = QString::number(index) + QLatin1Char('N');
    for (const QString &marker : formatMarkers) {
        if (cmdHasField(fields, marker))
            segment += cmdFieldText(fields, marker) + marker;
    }
    return segment;
}

// ---- multi-code rows ------------------------------------------------------------------------

namespace {
// Minimum and maximum of "a-b" (first and last part); a part that is no number gives 0.
void readRange(const VXSplit &split, const char *tag, int &from, int &to)
{
    // A single number serves as both limits, so "5" gives 5 to 5. Splitting an empty text still
    // yields one empty part, so first() and last() have an element to return and both limits
    // become 0.
    const QStringList parts = split.value(QString::fromLatin1(tag)).split(QLatin1Char('-'));
    from = parts.first().toInt();
    to = parts.last().toInt();
}
} // namespace

MultiCodeLimits VXFieldTexts::multiCodeLimits(const QString &limit)
{
    MultiCodeLimits l;
    const VXSplit split(limit, true);
    readRange(split, "ZH", l.zhMin, l.zhMax);
    readRange(split, "ZI", l.ziMin, l.ziMax);
    readRange(split, "ZJ", l.zjMin, l.zjMax);
    QStringList ids;
    if (split.toValueList(QStringLiteral("ZL"), ids)) {
        // Keyed by number for lookup, while the value keeps the id's original spelling.
        for (const QString &id : qAsConst(ids))
            l.allowed.insert(id.toInt(), id);
    }
    return l;
}

QList<MultiCodeRow> VXFieldTexts::multiCodeRows(const QString &value)
{
    QList<MultiCodeRow> rows;
    const int at = value.indexOf(QStringLiteral("ZH"));
    if (at < 0)
        return rows;
    // The split removes the closing "ZL", so it is put back for VXSplit to find the last field.
    // The row count before "ZH" and the row numbers are not read; the rows follow the order of the
    // text.
    for (const QString &part : value.mid(at + 2).split(QStringLiteral("ZL"), Qt::SkipEmptyParts)) {
        const VXSplit split(part + QStringLiteral("ZL"), true);
        MultiCodeRow row;
        row.length = split.value(QStringLiteral("ZJ")).toInt();
        row.character = split.value(QStringLiteral("ZK"));
        row.id = split.value(QStringLiteral("ZL")).toInt();
        rows.append(row);
    }
    return rows;
}

// One row with length 3, character "]" and id 5, counted from 0, gives "1ZH0ZI3ZJ]ZK5ZL".
QString VXFieldTexts::multiCodeValue(const QList<MultiCodeRow> &rows, int firstRow)
{
    QString text = QString::number(rows.size()) + QStringLiteral("ZH");
    // Wider than int, so counting on from a large firstRow does not overflow.
    qint64 number = firstRow;
    // Concatenated, not chained arg(): a "%2" in a device's character must stay text.
    for (const MultiCodeRow &r : rows) {
        text += QString::number(number++) + QStringLiteral("ZI") + QString::number(r.length) + QStringLiteral("ZJ")
                + r.character + QStringLiteral("ZK") + QString::number(r.id) + QStringLiteral("ZL");
    }
    return text;
}

// The text ends at the first zero byte: "41420043" gives "AB".
QString VXFieldTexts::hexToCharText(const QString &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

QString VXFieldTexts::charTextToHex(const QString &text) { return QString::fromLatin1(text.toLatin1().toHex()); }

// ---- print quality ----------------------------------------------------------------------------

QList<VXFieldTexts::QualityEntry> VXFieldTexts::qualityEntries(const QString &value)
{
    QList<QualityEntry> entries;
    for (const QString &part : value.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const VXSplit split(part);
        entries.append({split.value(QStringLiteral("N")), split.value(QStringLiteral("E")),
                        split.value(QStringLiteral("T"))});
    }
    return entries;
}

QString VXFieldTexts::qualityEntry(const QString &n, bool on, int grade)
{
    return n + QStringLiteral("N") + QString::number(on ? 1 : 0) + QStringLiteral("E") + QString::number(grade)
           + QStringLiteral("T");
}

// ---- lists ----------------------------------------------------------------------------------

QStringList VXFieldTexts::codeTexts(const QString &value)
{
    QStringList texts;
    for (const QString &part : value.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Parts that decode to nothing are dropped, so a text's position need not match that of
        // its part.
        const QString text = QString::fromUtf8(QByteArray::fromHex(part.toUtf8()));
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

// A '|' inside a text becomes 7C and so cannot be taken for the separator.
QString VXFieldTexts::codeTextValue(const QStringList &texts)
{
    QStringList parts;
    for (const QString &t : texts)
        parts << QString::fromLatin1(t.toUtf8().toHex().toUpper());
    return parts.join(QLatin1Char('|'));
}

QStringList VXFieldTexts::symbologyIds(const QString &value)
{
    return value.split(QLatin1Char('F'), Qt::SkipEmptyParts);
}

// Each id is closed by 'F', the last one too: ids 1 and 12 give "1F12F", and no ids give an empty
// text.
QString VXFieldTexts::symbologyValue(const QStringList &ids)
{
    QString text;
    for (const QString &id : ids)
        text += id + QLatin1Char('F');
    return text;
}
