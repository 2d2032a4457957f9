#include "scripts.h"

#include <algorithm>
#include <mutex>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "bootloader.h"
#include "identify.h"
#include "logging.h"
#include "luasandbox.h"

namespace vxds::fw {

namespace {

struct ScriptEntry
{
    bool use_user = false;
    std::string name;
    std::string device;
    std::string user;
};

std::mutex g_lock;
std::vector<ScriptEntry> g_scripts;

ScriptEntry *find(const std::string &name)
{
    for (ScriptEntry &e : g_scripts)
        if (e.name == name)
            return &e;
    return nullptr;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CLuaFn::CLuaFn() = default;

CLuaFn::~CLuaFn()
{
    delete m_state;
}

int CLuaFn::call(const char *function, const std::string &source, int integer,
                 const uint8_t *bytes, size_t count)
{
    vxlua::Limits limits;
    limits.instructions = uint64_t(std::max(1, setting("LuaInstructionLimit", 100000000)));
    limits.memory = (size_t(std::max(1, setting("LuaMemoryLimitMB", 64))) << 20) + 2 * count;
    delete m_state;
    m_state = new vxlua::Sandbox(limits);
    lua_State *L = m_state->state();
    int result = 0;
    std::string error;
    if (!L) {
        VXLOG(2, "Cannot run Lua code : %s", "no state");
    } else if (!m_state->run(source.data(), source.size(), "=FWULUA", &error)) {
        VXLOG(2, "Cannot run Lua code : %s", error.c_str());
    } else if (lua_getglobal(L, function) != LUA_TFUNCTION) {
        VXLOG(2, "Lua function %s not found", function);
    } else {
        lua_pushinteger(L, integer);
        lua_pushlstring(L, reinterpret_cast<const char *>(bytes), count);
        lua_pushinteger(L, lua_Integer(count));
        if (!m_state->call(3, 1, &error)) {
            VXLOG(2, "Error calling Lua function: %s", error.c_str());
        } else {
            lua_Integer value = 0;
            // a number that is not a whole one (2.5) is no verdict, so it refuses
            if (lua_type(L, -1) == LUA_TNUMBER && lua_numbertointeger(lua_tonumber(L, -1), &value)
                && lua_Number(value) == lua_tonumber(L, -1))
                result = value > INT32_MAX || value < INT32_MIN ? 1 : int(value);
            lua_pop(L, 1);
        }
    }
    delete m_state; // the state is closed exactly once, on every path
    m_state = nullptr;
    return result;
}

bool decodeHexScript(const std::string &hex, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hex_digit(hex[i]);
        if (hi < 0)
            return false;
        if (i + 1 == hex.size()) {
            out.push_back(char(hi)); // a last single digit is a byte of its own
            break;
        }
        const int lo = hex_digit(hex[i + 1]);
        if (lo < 0)
            return false;
        out.push_back(char(hi << 4 | lo));
    }
    return true;
}

void fetchDeviceScript(DataStream *ds, const char *name)
{
    std::string answer, script;
    const bool fetched = query(ds, name, answer) && decodeHexScript(answer, script);
    if (!fetched)
        VXLOG(4, "%s %s", name, "not fetched; no device script");
    std::lock_guard<std::mutex> guard(g_lock);
    if (ScriptEntry *e = find(name)) {
        e->device = fetched ? script : std::string();
    } else if (fetched) {
        g_scripts.push_back({ false, name, script, std::string() });
    }
}

bool runFirmwareValidation(const UpdateBlock &block, const char *script, const char *function)
{
    std::string source;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        const ScriptEntry *e = find(script);
        if (!e)
            return true;
        if (!e->use_user && e->device.empty())
            return true; // this reader carries no script
        source = e->use_user ? e->user : e->device;
    }
    CLuaFn fn;
    if (fn.call(function, source, int(block.kind), block.data, block.length) == 0) {
        VXLOG(3, "LUA Function: <%s> Error", function);
        return false;
    }
    return true;
}

std::string deviceScript(const char *name)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const ScriptEntry *e = find(name);
    return e ? e->device : std::string();
}

void resetScripts()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_scripts.clear();
}

} // namespace vxds::fw

extern "C" {

void vxds_write_script(const char *name, const char *source)
{
    if (!name)
        return;
    using namespace vxds::fw;
    std::lock_guard<std::mutex> guard(g_lock);
    if (ScriptEntry *e = find(name)) {
        e->user = source ? source : "";
        e->use_user = true;
    } else {
        g_scripts.push_back({ true, name, std::string(), source ? source : "" });
    }
}

int vxds_clear_script(const char *name)
{
    if (!name)
        return 0;
    using namespace vxds::fw;
    std::lock_guard<std::mutex> guard(g_lock);
    ScriptEntry *e = find(name);
    if (!e)
        return 0;
    e->use_user = false;
    return 1;
}

} // extern "C"
