#pragma once
// Identifying the connected reader before an update: queries in the command language, the
// "?"/"!" probe, and the checks that match a package against the reader's area tables.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "vxdsfirmware.h"

namespace vxds {
class DataStream;
}

namespace vxds::fw {

// Length of the answer's value (copied into answer), 0 when there is no valid answer.
int queryDevice(DataStream *ds, char *answer, int size, const char *code);
int queryDevice7(DataStream *ds, char *answer, int size);
// The answer's value as text; false when there is none.
bool query(DataStream *ds, const char *code, std::string &value);
bool probeApplication(DataStream *ds, int first_timeout, int tries);
bool checkConnect(DataStream *ds);

struct AreaItem
{
    uint32_t kind = 0; // 1..4, else the raw 4-character code
    uint32_t number = 0;
    std::string name;
};
struct AreaText
{
    std::string text;
    bool flagged = false;
    bool second = false;
};
struct AreaValue
{
    uint32_t value = 0;
    bool flagged = false;
};
struct AreaRecord
{
    char name[16] = {};
    char version[48] = {};
    char code[4] = {};
    std::vector<AreaItem> first, second;
    std::vector<AreaText> texts;
    std::vector<AreaValue> values;
};
using AreaTable = std::vector<AreaRecord>;

AreaTable parseAreaTable(const std::string &text);
// Versions compare on their first 8 characters in byte order ("V1.10" < "V1.9").
int compareVersion(const char *a, const char *b);

// The reader's base-system flag, set by checkUpdateEFP and by base-system entries.
extern std::atomic<bool> g_has_base_system;

bool checkProductEFP(DataStream *ds, const char *productMod, const char *CPUMod);
bool checkUpdateEFP(DataStream *ds, const KernelInfo &info, AreaTable &base, AreaTable &system);
bool checkUpdateEFP2Block(const KernelEntry &entry, const AreaTable &base,
                          const AreaTable &system, int &subclass);

// Request bytes of a query: 0x7E 0x01 "0000" "#" code ";" 0x03.
std::string queryRequest(const char *code);

} // namespace vxds::fw
