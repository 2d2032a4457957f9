#pragma once
// The firmware-validation scripts: a registry of device and user scripts by name, and the
// call of a script's "FirmwareValidation" on each image, in the Lua sandbox.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vxlua {
class Sandbox;
}

namespace vxds {
class DataStream;
}

namespace vxds::fw {

struct UpdateBlock;

class CLuaFn
{
public:
    CLuaFn();
    virtual ~CLuaFn();
    CLuaFn(const CLuaFn &) = delete;
    CLuaFn &operator=(const CLuaFn &) = delete;
    // Runs the chunk, then function(integer, bytes, #bytes); the integral number it returns,
    // 0 for anything else or any failure.
    int call(const char *function, const std::string &source, int integer, const uint8_t *bytes,
             size_t count);

private:
    vxlua::Sandbox *m_state = nullptr;
};

// Hex text to bytes; false when a character is not a hexadecimal digit.
bool decodeHexScript(const std::string &hex, std::string &out);
// Asks the reader for the script `name` and keeps it; a failed fetch empties the entry's
// device script so a previous reader's script never judges this one.
void fetchDeviceScript(DataStream *ds, const char *name);
bool runFirmwareValidation(const UpdateBlock &block, const char *script, const char *function);

// Test hooks: the device script of an entry, and forgetting every entry.
std::string deviceScript(const char *name);
void resetScripts();

} // namespace vxds::fw
