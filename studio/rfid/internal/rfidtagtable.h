#pragma once

// The tag table of an RFID reader's settings page: tag reports merged into one row per tag
// (keyed by its EPC as hex), the distinct and read counts, and the rows written into the
// table model in batches. The model holds at most RowLimit rows; tags beyond it are still
// counted and kept for the export.

#include "studio_rfid_global.h"

#include "vxresultrecords.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QVariant>

#include <memory>
#include <vector>

class ResultOutputTableViewModel;

struct STUDIO_RFID_TEST_EXPORT RfidTagRow
{
    QString key; // parameter 4 as hex
    QString result2; // parameter 5 as hex
    QString result3; // parameter 9, signed
    QString result4; // parameter 10, unsigned
    QString result5; // parameter 11, three bytes
    QString result6; // parameter 12, signed 32 bits
    QString result7; // parameter 13, "b0-b1"
    QString pcWord; // parameter 13 as the PC word, four hex digits
    QString result9; // parameter 15 as hex
    QString firstSeen;
    QString extra; // parameter 161 as hex, never shown
    int count = 0;
    bool updated = false;
    int rowIndex = -1;
};

class STUDIO_RFID_TEST_EXPORT RfidTagTable
{
public:
    static constexpr int RowLimit = 10000;
    static constexpr int ColumnCount = 10;

    explicit RfidTagTable(ResultOutputTableViewModel *model);

    // The column headers' text keys, in column order, and their widths.
    static QStringList headerKeys();
    static QVector<int> columnWidths();

    // Two upper-case hex digits a byte; a length below 1 gives "".
    static QString hexText(const unsigned char *data, int length);
    // "hh:mm:ss" of a number of seconds.
    static QString elapsedText(qint64 seconds);
    // A record's fields merged into a row: a missing parameter keeps the row's text.
    static void mergeFields(const STRUCT_TAG_INFO &tag, RfidTagRow &row);
    // The key a record is merged under.
    static QString keyOf(const STRUCT_TAG_INFO &tag);
    // The ten cell values of a row; the time cell is firstSeen.
    static QVector<QVariant> cellsOf(const RfidTagRow &row);

    // Merges one tag record (not an end record); now is the creation time of a new row.
    // Returns true when the record made a new row.
    bool accumulate(const STRUCT_TAG_INFO &tag, const QString &now);
    // Writes the rows changed since the last refresh into the model. newRowsScrolled tells
    // whether rows were appended; a refresh that met the row limit for the first time sets
    // limitReached.
    void refresh(bool *rowsAppended, bool *limitReached);
    // Empties rows, counts and the model.
    void clear();

    int uniqueTagCount() const { return m_unique; }
    qint64 readCount() const { return m_reads; }
    int rowCount() const { return int(m_order.size()); }
    const RfidTagRow *rowAt(int i) const { return m_order[size_t(i)]; }
    const RfidTagRow *find(const QString &key) const;
    // Every row's cells in the order the tags were first seen, the rows the model could not
    // take included.
    QStringList exportCells() const;
    // The columns that hold numbers (reads, RSSI, antenna, frequency, time).
    static QVector<bool> numberColumns();

private:
    ResultOutputTableViewModel *m_model;
    std::map<QString, std::unique_ptr<RfidTagRow>> m_rows;
    std::vector<RfidTagRow *> m_order;
    QMap<QString, RfidTagRow *> m_pending;
    int m_pendingNew = 0;
    int m_unique = 0;
    qint64 m_reads = 0;
    bool m_limitTold = false;
};
