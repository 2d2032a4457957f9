/*
 * Writes a table of texts as a one-sheet workbook through a spreadsheet library loaded at run
 * time. An export checks the shape of its input, then takes the library's functions from a table
 * that is filled on first use and kept for the process. The workbook is built under a passing name
 * in the target's folder and gets its real name only after the library has closed it without
 * error.
 */
#include "vxxls.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <type_traits>

#include <xlsxwriter.h>

#include <dlfcn.h>

namespace {
Q_LOGGING_CATEGORY(lcXls, "vx.platform.xls")

// The spreadsheet library bundles no zip code of its own: it calls the system's minizip, whose
// names the studio's zip library (quazip) also exports with other meanings. Loaded into a link
// namespace of its own (dlmopen), its zip calls stay in minizip; unlike RTLD_DEEPBIND this also
// works under the address sanitizer.
struct XlsxApi
{
    decltype(&::workbook_new_opt) newOpt = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::workbook_add_format) addFormat = nullptr;
    decltype(&::format_set_bold) setBold = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::worksheet_write_number) writeNumber = nullptr;
    decltype(&::workbook_close) close = nullptr;
    decltype(&::lxw_strerror) strError = nullptr;
    bool ok = false;
};

const XlsxApi &xlsx()
{
    // Runs once, on the first call. A failed load is kept too, so later exports are refused
    // without another try.
    static const XlsxApi api = [] {
        XlsxApi a;
        void *lib = nullptr;
        for (const char *name : {"libxlsxwriter.so.4", "libxlsxwriter.so"})
            if ((lib = dlmopen(LM_ID_NEWLM, name, RTLD_NOW | RTLD_LOCAL)))
                break;
        if (!lib) {
            qCWarning(lcXls) << "VXXls: cannot load the spreadsheet library:" << dlerror();
            return a;
        }
        auto sym = [lib](auto &slot, const char *name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
            return slot != nullptr;
        };
        // The chain stops at the first missing symbol and leaves the later slots null, so nothing
        // may be called through the table unless ok is true.
        a.ok = sym(a.newOpt, "workbook_new_opt") && sym(a.addWorksheet, "workbook_add_worksheet")
               && sym(a.addFormat, "workbook_add_format") && sym(a.setBold, "format_set_bold")
               && sym(a.writeString, "worksheet_write_string") && sym(a.writeNumber, "worksheet_write_number")
               && sym(a.close, "workbook_close")
               && sym(a.strError, "lxw_strerror");
        if (!a.ok)
            qCWarning(lcXls) << "VXXls: the spreadsheet library lacks a function";
        return a;
    }();
    return api;
}

// A cell text as UTF-8, cut at a code point when it is longer than a cell allows.
QByteArray cellBytes(const QString &text, int row, int column)
{
    if (text.size() <= VXXls::kMaxCellChars)
        return text.toUtf8();
    // Sizes count UTF-16 units, not bytes. When the last unit kept is the first half of a
    // surrogate pair, the cut moves from 32767 to 32766, because half a pair has no valid UTF-8
    // form.
    int cut = VXXls::kMaxCellChars;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    qCWarning(lcXls) << "VXXls: cell" << row << column << "cut from" << text.size() << "to" << cut << "characters";
    return text.left(cut).toUtf8();
}
} // namespace

bool VXXls::isPlainNumber(const QString &text)
{
    // "-12.50" matches and is stored as the number -12.5; "+3", ".5", "1e5" and a whole number of
    // 16 digits do not match and stay text.
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,15})?$"));
    return plain.match(text).hasMatch();
}

bool VXXls::exportExcel(const QString &path, const QStringList &headers, const QStringList &cells)
{
    return exportExcel(path, headers, cells, QVector<bool>());
}

bool VXXls::exportExcel(const QString &path, const QStringList &headers, const QStringList &cells,
                        const QVector<bool> &numberColumns)
{
    const int columns = headers.size();
    if (columns == 0 || path.isEmpty()) {
        qCWarning(lcXls) << "VXXls: no columns or no path";
        return false;
    }
    // With 3 headers, 6 cells make 2 rows, while 7 leave a remainder of 1 and are refused. No
    // cells at all gives a sheet with just the title row. The zero check above has to come first,
    // as it guards this division.
    if (cells.size() % columns != 0) {
        qCWarning(lcXls) << "VXXls:" << cells.size() << "cells are no whole rows of" << columns;
        return false;
    }
    const int rows = cells.size() / columns;
    if (rows > kMaxRows) {
        qCWarning(lcXls) << "VXXls:" << rows << "rows do not fit one sheet";
        return false;
    }
    const XlsxApi &api = xlsx();
    if (!api.ok)
        return false;
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) {
        qCWarning(lcXls) << "VXXls: no folder for" << path;
        return false;
    }
    // Written beside the target under a passing name, then moved over it: a failed write
    // leaves nothing behind.
    const QString partial = target.absolutePath() + QStringLiteral("/.")
                            + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".xlsx.part");
    // Holds the library's temporary files, so it must outlive the close call below; its destructor
    // removes the folder on every return.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        qCWarning(lcXls) << "VXXls: no temporary folder";
        return false;
    }
    QByteArray scratchPath = QFile::encodeName(scratch.path());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratchPath.data();
    const QByteArray fileName = QFile::encodeName(partial);
    lxw_workbook *book = api.newOpt(fileName.constData(), &options);
    if (!book) {
        qCWarning(lcXls) << "VXXls: cannot start" << partial;
        return false;
    }
    lxw_worksheet *sheet = api.addWorksheet(book, nullptr);
    lxw_format *bold = api.addFormat(book);
    api.setBold(bold);
    bool ok = sheet != nullptr;
    for (int c = 0; ok && c < columns; ++c)
        ok = api.writeString(sheet, 0, lxw_col_t(c), cellBytes(headers.at(c), 0, c).constData(), bold)
             == LXW_NO_ERROR;
    // In constant-memory mode the library flushes a row once a later one is begun, so the cells
    // must go in row after row.
    for (int i = 0; ok && i < cells.size(); ++i) {
        const QString &text = cells.at(i);
        if (text.isEmpty())
            continue; // an empty cell is no cell
        // Row 0 holds the titles: with 3 columns, cell 7 goes to row 7 / 3 + 1 = 3, column 7 % 3 =
        // 1.
        const int row = i / columns + 1;
        const int column = i % columns;
        // value() gives false past the end, so a short or empty numberColumns leaves the remaining
        // columns as text.
        if (numberColumns.value(column, false) && isPlainNumber(text))
            ok = api.writeNumber(sheet, lxw_row_t(row), lxw_col_t(column), text.toDouble(), nullptr) == LXW_NO_ERROR;
        else
            ok = api.writeString(sheet, lxw_row_t(row), lxw_col_t(column), cellBytes(text, row, column).constData(),
                                 nullptr)
                 == LXW_NO_ERROR;
    }
    // Closing also frees the workbook, so it runs after a failed cell too, and book and sheet are
    // gone afterwards.
    const lxw_error closed = api.close(book);
    if (!ok || closed != LXW_NO_ERROR) {
        qCWarning(lcXls) << "VXXls: writing" << path << "failed:" << api.strError(closed);
        QFile::remove(partial);
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        qCWarning(lcXls) << "VXXls: cannot move the workbook to" << path;
        QFile::remove(partial);
        return false;
    }
    return true;
}
