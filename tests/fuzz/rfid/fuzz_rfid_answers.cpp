// The RFID reader's answers: every answer reader, the tag access string read and built again,
// and a tag record filled from the bytes merged into a row. The first byte picks the reader.
#include "rfidanswers.h"
#include "rfidtagtable.h"
#include "tagaccessstring.h"

#include <QString>

#include <cstdint>
#include <cstring>

namespace {

// A record whose fields and lengths come from the input, lengths as large as the fields hold.
STRUCT_TAG_INFO recordOf(const uint8_t *data, size_t size)
{
    STRUCT_TAG_INFO t;
    // Copies at most n bytes and moves on, so the order of the calls below is the layout of the
    // input. When the input runs short the rest of dst keeps its old content, which is why flags
    // and lengths start at zero: with one byte left for lengths, the other three stay 0.
    auto take = [&](void *dst, size_t n) {
        const size_t k = n < size ? n : size;
        std::memcpy(dst, data, k);
        data += k;
        size -= k;
    };
    uint8_t flags[2] = {0, 0};
    take(flags, 2);
    t.has04 = flags[0] & 1;
    t.has05 = flags[0] & 2;
    t.has09 = flags[0] & 4;
    t.has0A = flags[0] & 8;
    t.has0B = flags[0] & 16;
    t.has0C = flags[0] & 32;
    t.has0D = flags[0] & 64;
    t.has0F = flags[0] & 128;
    t.hasA1 = flags[1] & 1;
    t.has0E = flags[1] & 2;
    uint8_t lengths[4] = {0, 0, 0, 0};
    take(lengths, 4);
    // The remainders keep len04 within 0 to 64 and len05 within 0 to 12; a byte of 100 gives 35
    // and 9. The other two lengths take the full byte, 0 to 255.
    t.len04 = lengths[0] % 65;
    t.len05 = lengths[1] % 13;
    t.len0F = lengths[2];
    t.lenA1 = lengths[3];
    // Each array is filled to its full size whatever its length field says, so a length never
    // shifts the fields after it.
    take(t.data04, sizeof t.data04);
    take(t.data05, sizeof t.data05);
    take(&t.value09, 1);
    take(&t.value0A, 1);
    take(t.bytes0B, 3);
    take(t.bytes0C, 4);
    take(t.bytes0D, 2);
    take(&t.value0E, 1);
    take(t.data0F, sizeof t.data0F);
    take(t.dataA1, sizeof t.dataA1);
    return t;
}

} // namespace

// Uses the first byte as selector and the rest as text, or as raw bytes for the tag record. Where
// a case states a rule, breaking it traps; the other calls are there to show crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    switch (data[0] % 8) {
    case 0: {
        QVector<RfidAnswers::ReturnLossRow> rows;
        if (RfidAnswers::readReturnLoss(text, rows) && rows.isEmpty())
            __builtin_trap();
        break;
    }
    case 1: {
        const QVector<int> states = RfidAnswers::portStates(text);
        // Ports count from 1 and the list from 0, so portStates has to give at least 32 entries
        // for any text, even an empty one.
        for (int n = 1; n <= 32; ++n)
            RfidAnswers::portLine(n, states.at(n - 1), text, text, text);
        break;
    }
    case 2: {
        const QVector<bool> usable = RfidAnswers::usablePorts(text);
        RfidAnswers::portSelection(usable, RfidAnswers::checkedPorts(text));
        if (RfidAnswers::antennaCount(text) > RfidAnswers::MaxAntennas)
            __builtin_trap();
        break;
    }
    case 3: {
        QVector<RfidAnswers::PowerRecord> records;
        RfidAnswers::readPowerRecords(text, records);
        // Both calls share lo and hi, so chosenBounds starts from what powerRange left there.
        int lo = 0, hi = 0;
        RfidAnswers::powerRange(text, lo, hi);
        RfidAnswers::chosenBounds(text, lo, hi);
        for (const auto &r : records)
            if (RfidAnswers::scaleTop(r.reads) < r.reads)
                __builtin_trap();
        break;
    }
    case 4:
        RfidAnswers::antennaLines(text, "A", "1", "0");
        RfidAnswers::level(text);
        break;
    case 5:
    case 6: {
        // The low three bits chose the case and the next two choose the kind: 45 is case 5 (45 %
        // 8) and kind 1 (45 / 8 % 4).
        const auto kind = TagAccess::Kind(data[0] / 8 % 4);
        const TagAccess::Fields f = TagAccess::parse(kind, text);
        const QString built = TagAccess::build(kind, f);
        // What we build reads back as the same fields.
        const TagAccess::Fields back = TagAccess::parse(kind, built);
        // The comparison is with the parsed fields, not with the text, so input that parse changes
        // or drops does not trap. Only timeout and antenna are compared.
        if (back.timeout != f.timeout || back.antenna != f.antenna)
            __builtin_trap();
        TagAccess::withoutPassword(kind, text);
        TagAccess::ranges(text);
        TagAccess::succeeded(text);
        TagAccess::readData(text);
        break;
    }
    // Reached only when the remainder is 7.
    default: {
        RfidTagRow row;
        const STRUCT_TAG_INFO t = recordOf(data + 1, size - 1);
        RfidTagTable::mergeFields(t, row);
        if (RfidTagTable::keyOf(t).size() > 128 || row.result2.size() > 24)
            __builtin_trap();
        RfidTagTable::cellsOf(row);
        break;
    }
    }
    return 0;
}
