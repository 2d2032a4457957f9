#pragma once
// Spreadsheet export: one sheet, a bold title row, then the cells row after row.
#include <QString>
#include <QStringList>
#include <QVector>

class VXXls
{
public:
    // Rows below the title row that one sheet can hold.
    static constexpr int kMaxRows = 1048575;
    // Characters one cell can hold; longer texts are cut (and logged).
    static constexpr int kMaxCellChars = 32767;

    // Writes `path` as an .xlsx workbook: `headers` as the bold first row, then `cells` cut into
    // rows of headers.size(). Refuses empty headers, a cell count that is not a whole number of
    // rows and more than kMaxRows rows. The file appears only when the workbook was written
    // whole; a failure leaves an existing file as it was.
    static bool exportExcel(const QString &path, const QStringList &headers, const QStringList &cells);
    // The same, with the cells of the columns marked in numberColumns that hold a plain
    // decimal number written as numbers (they sort and sum); any other cell stays text.
    static bool exportExcel(const QString &path, const QStringList &headers, const QStringList &cells,
                            const QVector<bool> &numberColumns);
    // A plain decimal number: an optional minus, digits, an optional fraction; no blanks,
    // no leading zeros (a code such as "0012" keeps its text).
    static bool isPlainNumber(const QString &text);
};
