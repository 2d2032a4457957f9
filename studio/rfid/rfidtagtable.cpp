/*
 * Merges tag reports into one row per key and passes changes to the table model in batches.
 * accumulate updates the stored rows and reserves indexes for new ones; refresh then inserts those
 * rows and writes the touched ones, so each batch needs a refresh after it. Rows past the model's
 * limit stay in the store, where the counts and the export still include them.
 */
#include "rfidtagtable.h"

#include "resultoutputtableviewmodel.h"

#include <map>

RfidTagTable::RfidTagTable(ResultOutputTableViewModel *model) : m_model(model) {}

// The order here is shared with columnWidths, cellsOf and numberColumns; a column moved in one
// must move in the others.
QStringList RfidTagTable::headerKeys()
{
    return {QStringLiteral("#ID_TAG_RESULT1"), QStringLiteral("#ID_TAG_RESULT8"), QStringLiteral("#ID_TAG_RESULT3"),
            QStringLiteral("#ID_TAG_RESULT4"), QStringLiteral("#ID_TAG_RESULT5"), QStringLiteral("#ID_TAG_RESULT6"),
            QStringLiteral("#ID_TAG_RESULT7"), QStringLiteral("#ID_TAG_RESULT2"), QStringLiteral("#ID_TAG_RESULT9"),
            QStringLiteral("#IDS_Log_Time")};
}

QVector<int> RfidTagTable::columnWidths() { return {220, 120, 120, 100, 120, 120, 120, 220, 120, 200}; }

QString RfidTagTable::hexText(const unsigned char *data, int length)
{
    if (length < 1 || !data)
        return QString();
    static const char digits[] = "0123456789ABCDEF";
    // Two digits a byte, so the text is filled exactly: 0x3A gives "3A".
    QString text(length * 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < length; ++i) {
        *out++ = QLatin1Char(digits[data[i] >> 4]);
        *out++ = QLatin1Char(digits[data[i] & 0x0F]);
    }
    return text;
}

QString RfidTagTable::elapsedText(qint64 s)
{
    if (s < 0)
        s = 0;
    // For example, 3725 seconds give 01:02:05. Hours are padded to two digits but may grow beyond
    // them.
    const qint64 h = s / 3600;
    const qint64 m = (s - h * 3600) / 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Tags without usable data here get the empty key and so share one row.
QString RfidTagTable::keyOf(const STRUCT_TAG_INFO &tag)
{
    return tag.has04 && tag.len04 > 0 ? hexText(tag.data04, qMin(tag.len04, 64)) : QString();
}

// Fields missing from this report keep the value of an earlier one.
void RfidTagTable::mergeFields(const STRUCT_TAG_INFO &tag, RfidTagRow &row)
{
    if (tag.has09)
        row.result3 = QString::number(int(tag.value09));
    if (tag.has0A)
        row.result4 = QString::number(uint(tag.value0A));
    // Most significant byte first: 0D F7 32 gives 915250.
    if (tag.has0B)
        row.result5 = QString::number(uint(tag.bytes0B[0]) * 65536u + uint(tag.bytes0B[1]) * 256u + uint(tag.bytes0B[2]));
    if (tag.has0C) {
        const quint32 v = quint32(tag.bytes0C[0]) << 24 | quint32(tag.bytes0C[1]) << 16 | quint32(tag.bytes0C[2]) << 8
                          | quint32(tag.bytes0C[3]);
        // Read as signed, so FF FF FF FE becomes -2.
        row.result6 = QString::number(qint32(v));
    }
    if (tag.has0D) {
        // Bytes 30 00 give "48-0" here and "3000" in pcWord.
        row.result7 = QStringLiteral("%1-%2").arg(uint(tag.bytes0D[0])).arg(uint(tag.bytes0D[1]));
        row.pcWord = hexText(tag.bytes0D, 2);
    }
    if (tag.has05 && tag.len05 > 0)
        row.result2 = hexText(tag.data05, qMin(tag.len05, 12));
    if (tag.has0F && tag.len0F > 0)
        row.result9 = hexText(tag.data0F, qMin(tag.len0F, 255));
    if (tag.hasA1 && tag.lenA1 > 0)
        row.extra = hexText(tag.dataA1, qMin(tag.lenA1, 255));
}

QVector<QVariant> RfidTagTable::cellsOf(const RfidTagRow &row)
{
    // The PC column shows the word as users read it (3000 for a 96-bit EPC), not its two bytes.
    return {row.key, QString::number(row.count), row.result3, row.result4, row.result5,
            row.result6, row.pcWord, row.result2, row.result9, row.firstSeen};
}

bool RfidTagTable::accumulate(const STRUCT_TAG_INFO &tag, const QString &now)
{
    const QString key = keyOf(tag);
    bool created = false;
    auto it = m_rows.find(key);
    if (it == m_rows.end()) {
        ++m_unique;
        auto row = std::make_unique<RfidTagRow>();
        row->firstSeen = now;
        row->key = key;
        // Keeps first-seen order for the export. The pointers stay valid because m_rows owns the
        // rows on the heap.
        m_order.push_back(row.get());
        it = m_rows.emplace(key, std::move(row)).first;
        created = true;
    }
    RfidTagRow *row = it->second.get();
    // The model takes no rows past its limit: such a tag is counted and exported only.
    if (row->rowIndex < 0 && m_model->rowCount() + m_pendingNew < RowLimit) {
        // Reserved rows are not in the model yet: with 10 shown and 2 pending, the next index is
        // 12.
        row->rowIndex = m_model->rowCount() + m_pendingNew;
        ++m_pendingNew;
    }
    m_pending.insert(key, row);
    row->updated = true;
    // A report may stand for several reads; without a count it is one.
    const int n = tag.has0E ? int(tag.value0E) : 1;
    row->count += n;
    m_reads += n;
    mergeFields(tag, *row);
    return created;
}

void RfidTagTable::refresh(bool *rowsAppended, bool *limitReached)
{
    if (rowsAppended)
        *rowsAppended = m_pendingNew > 0;
    if (limitReached)
        *limitReached = false;
    // Inserted before the loop, since new rows' indexes point past the model's current end.
    if (m_pendingNew > 0)
        m_model->insertRows(m_model->rowCount(), m_pendingNew);
    for (RfidTagRow *row : qAsConst(m_pending)) {
        if (!row->updated)
            continue;
        row->updated = false;
        if (row->rowIndex < 0) {
            // Reported once until clear(), and not used up when the caller passes no pointer.
            if (!m_limitTold && limitReached) {
                m_limitTold = true;
                *limitReached = true;
            }
            continue;
        }
        m_model->setRowData(row->rowIndex, cellsOf(*row), true);
    }
    m_pending.clear();
    m_pendingNew = 0;
}

void RfidTagTable::clear()
{
    // m_pending and m_order point into m_rows, so they are emptied before the rows are freed.
    m_pending.clear();
    m_pendingNew = 0;
    m_order.clear();
    m_rows.clear();
    m_unique = 0;
    m_reads = 0;
    m_limitTold = false;
    m_model->clear();
}

const RfidTagRow *RfidTagTable::find(const QString &key) const
{
    auto it = m_rows.find(key);
    return it == m_rows.end() ? nullptr : it->second.get();
}

QVector<bool> RfidTagTable::numberColumns()
{
    // Hex columns stay false even when their text is all digits, as in 3000.
    return {false, true, true, true, true, true, false, false, false, false};
}

QStringList RfidTagTable::exportCells() const
{
    QStringList cells;
    cells.reserve(int(m_order.size()) * ColumnCount);
    for (const RfidTagRow *row : m_order)
        for (const QVariant &v : cellsOf(*row))
            cells << v.toString();
    return cells;
}
