#pragma once

// The value texts of the reader field controls, without widgets: the marker grammar of
// packed command fields ("0N1A200B|1N..."), the multi-code rows ("2ZH1ZI10ZJ30ZK999ZL..."),
// the print-quality entries ("0N1E3T|..."), code-text lists (hex, "|"-joined) and symbology
// id lists ("3F12F"). Readers never look past the text's end; unreadable numbers are 0.

#include "studio_controls_global.h"

#include <QList>
#include <QtGlobal>

#include <climits>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// (marker, field text) in the order read.
using CmdFieldList = QList<QPair<QString, QString>>;

STUDIO_CONTROLS_TEST_EXPORT bool cmdHasField(const CmdFieldList &fields, const QString &marker);
STUDIO_CONTROLS_TEST_EXPORT QString cmdFieldText(const CmdFieldList &fields, const QString &marker);

class STUDIO_CONTROLS_TEST_EXPORT CmdFieldFormat
{
public:
    // The split markers found in the range answer, in order; the format markers (or the
    // read ones) are written. False when no marker is found.
    bool setup(const QString &rangeText, const QString &split, const QString &format);
    CmdFieldList parseSegment(const QString &segment) const;
    // "IOCSET" segments carry their page index before "N"; with "N" among the markers it
    // reads as a field, otherwise it is dropped so the first field does not take it in.
    void setIndexed(bool indexed) { m_indexed = indexed; }
    bool indexed() const { return m_indexed; }
    QStringList segments(const QString &text) const;
    QString readableRange(const QString &rangeText) const;
    QString writeSegment(int index, const CmdFieldList &fields) const;

    QStringList markers;
    QStringList formatMarkers;

private:
    bool stripsIndex() const;
    bool m_indexed = false;
};

struct STUDIO_CONTROLS_TEST_EXPORT MultiCodeRow
{
    int id = 999;                              // 0 is "All Symbologies"
    int length = 0;
    QString character = QStringLiteral("30"); // hex digits of one Latin-1 byte
};

struct STUDIO_CONTROLS_TEST_EXPORT MultiCodeLimits
{
    int zhMin = 0, zhMax = 0, ziMin = 0, ziMax = 0, zjMin = 0, zjMax = 0;
    QMap<int, QString> allowed; // symbology id -> as written
    // Wide enough for any two bounds; never below 0.
    int rowLimit() const { return int(qBound<qint64>(0, qint64(zhMax) - zhMin, INT_MAX)); }
};

namespace VXFieldTexts {
STUDIO_CONTROLS_TEST_EXPORT MultiCodeLimits multiCodeLimits(const QString &limit);
STUDIO_CONTROLS_TEST_EXPORT QList<MultiCodeRow> multiCodeRows(const QString &value);
STUDIO_CONTROLS_TEST_EXPORT QString multiCodeValue(const QList<MultiCodeRow> &rows, int firstRow);
// Hex digits to bytes, read as Latin-1 up to the first zero byte; and back, lower case.
STUDIO_CONTROLS_TEST_EXPORT QString hexToCharText(const QString &hex);
STUDIO_CONTROLS_TEST_EXPORT QString charTextToHex(const QString &text);

struct STUDIO_CONTROLS_TEST_EXPORT QualityEntry
{
    QString n, e, t;
};
STUDIO_CONTROLS_TEST_EXPORT QList<QualityEntry> qualityEntries(const QString &value);
STUDIO_CONTROLS_TEST_EXPORT QString qualityEntry(const QString &n, bool on, int grade);

// Texts of a hex list; parts that decode to nothing are dropped.
STUDIO_CONTROLS_TEST_EXPORT QStringList codeTexts(const QString &value);
STUDIO_CONTROLS_TEST_EXPORT QString codeTextValue(const QStringList &texts);
// Symbology ids of an "F" list, and the list of ids.
STUDIO_CONTROLS_TEST_EXPORT QStringList symbologyIds(const QString &value);
STUDIO_CONTROLS_TEST_EXPORT QString symbologyValue(const QStringList &ids);
} // namespace VXFieldTexts
