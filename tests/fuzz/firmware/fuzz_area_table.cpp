// Area tables of "BPIQRY"/"HPIQRY" answers, then an entry matched against them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "identify.h"

// Hands the parsed table to the block check twice, with an entry that carries the name of the
// table's first area.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const vxds::fw::AreaTable table = vxds::fw::parseAreaTable(text);
    KernelEntry entry {};
    entry.kind = VXDS_BLOCK_FLAH;
    entry.number = 1;
    std::strcpy(entry.prefix, "s");
    // front() needs at least one row, so an empty table gives an empty record name instead.
    std::strcpy(entry.record, table.empty() ? "" : table.front().name);
    int subclass = 0;
    vxds::fw::checkUpdateEFP2Block(entry, table, table, subclass);
    return 0;
}
