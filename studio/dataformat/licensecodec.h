#pragma once
#include "studio_dataformat_global.h"

// The driving-licence output setting of a reader ("DLPSET"): the pickable entries (data
// elements of two tables, separator bytes) and the value text that encodes an ordered
// selection of them with the advanced and extract switches.

#include <QList>
#include <QString>

#include <cstdint>

struct STUDIO_DATAFORMAT_EXPORT LicenseCodeEntry
{
    int32_t kind = 0; // 0 first field table, 1 second field table, 2 separator byte
    char text[128] = {};
    uint8_t code = 0; // element code 5..58, or the separator byte
};

using LicenseCodeSelection = QList<LicenseCodeEntry *>;

class STUDIO_DATAFORMAT_EXPORT LicenseCodeTables
{
public:
    static constexpr int FirstCount = 34;
    static constexpr int SecondCount = 20;
    static constexpr int SeparatorCount = 256;
    // The longest value text whose payload count (three digits) can still carry it.
    static constexpr int MaxValueLength = 4 + 2 * 999 + 1;

    LicenseCodeTables() { init(); }
    LicenseCodeTables(const LicenseCodeTables &) = delete;
    LicenseCodeTables &operator=(const LicenseCodeTables &) = delete;
    void init();

    LicenseCodeEntry first[FirstCount];
    LicenseCodeEntry second[SecondCount];
    LicenseCodeEntry separators[SeparatorCount];

    // First entry with the code: kind 2 in the separator table, else the first field
    // table, then the second; null when none has it.
    LicenseCodeEntry *entryByCode(int kind, int code);

    static QString encodeValue(const LicenseCodeSelection &selection, const QString &extra, bool advanced,
                               bool extract);
    // Refills the selection; a switch whose block is read is set. True when the text was
    // read to its end, false when it stopped early (what was read before stays).
    bool decodeValue(const QString &text, LicenseCodeSelection &selection, bool &advanced, bool &extract);
    // The empty selection with both switches off: 00045d005e00.
    static QString emptyValue() { return encodeValue({}, QString(), false, false); }
};
