#pragma once
// The boot-loader block protocol: switching the reader to its boot loader, parameter
// frames, erase, data frames each acknowledged with "*", completion, next block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vxdsfirmware.h"

namespace vxds {
class DataStream;
}

namespace vxds::fw {

struct UpdateBlock
{
    const uint8_t *data = nullptr;
    uint32_t length = 0;
    uint32_t kind = 0;       // 1 boot, 2 kern, 3 flah, 4 appl
    uint32_t number = 0;     // image number
    uint32_t class_bits = 0; // expanded packages: 1 << subclass
    char prefix[32] = {};    // sent before the kind code in "!FileType"
};

// Fixed switch commands.
extern const uint8_t k_upBlock[14];
extern const uint8_t k_upGrade[14];
extern const uint8_t k_upDate[13];

const char *kindCode(uint32_t kind); // "boot", "kern", "flah", "appl", else "????"

// 0x02 0x05, big-endian length, text, big-endian CRC-32 of all before.
std::vector<uint8_t> paramFrame(const std::string &text);
// 0x02, F image bytes (the last frame zero-filled), big-endian CRC-32 of both.
void dataFrame(const uint8_t *image, size_t length, size_t frame_size, std::vector<uint8_t> &out);
// A whole parameter reply: 1 accepted ("0"), 0 refused (code in *code), -1 not a valid reply.
int parseParamReply(const uint8_t *reply, size_t length, char *code);

struct ParamResult
{
    bool ok = false;
    char code = 0; // first payload byte, 0 when no valid reply came
};
ParamResult sendParam(DataStream *ds, int timeout, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

int upgrade_kernel(DataStream *ds, UpdateBlock *blocks, int main_count, UpdateStatus *status,
                   UpdateProgress *progress, bool use_upgrade, const UpdateOptions *options,
                   int ext_count);
int upgrade_kernel_efp(DataStream *ds, UpdateBlock *blocks, int main_count, int transfer_mode,
                       UpdateStatus *status, UpdateProgress *progress, bool use_upgrade,
                       const UpdateOptions *options, int ext_count);

// The data phase of one block: frames of `frame` image bytes, each acknowledged with "*",
// then the closing "*"; interval_ms 0..200 pauses before each frame. 0 or 11.
int sendDataFrames(DataStream *ds, const UpdateBlock &b, uint32_t frame, int interval_ms,
                   UpdateProgress *progress);

// Counts of bytes that arrived unasked and were dropped, for the tests.
uint64_t droppedBytes();

} // namespace vxds::fw
