#include "luasandbox.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <lua-cjson.h>
}

namespace vxlua {

namespace {

constexpr int k_step = 1000;
const char k_registry_key = 0;

Sandbox *sandbox_of(lua_State *L)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &k_registry_key);
    auto *s = static_cast<Sandbox *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return s;
}

void *allocator(void *ud, void *ptr, size_t old_size, size_t new_size)
{
    return static_cast<Sandbox *>(ud)->allocate(ptr, old_size, new_size);
}

void hook(lua_State *L, lua_Debug *)
{
    Sandbox *s = sandbox_of(L);
    s->count_step();
    if (s->dead())
        luaL_error(L, "%s", s->limit_hit());
}

// load() for text only: a string chunk, or a reader function whose pieces are joined.
int safe_load(lua_State *L)
{
    size_t length = 0;
    std::string joined;
    const char *chunk = nullptr;
    if (lua_type(L, 1) == LUA_TSTRING) {
        chunk = lua_tolstring(L, 1, &length);
    } else if (lua_type(L, 1) == LUA_TFUNCTION) {
        for (;;) {
            lua_pushvalue(L, 1);
            lua_call(L, 0, 1);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            size_t n = 0;
            const char *piece = lua_tolstring(L, -1, &n);
            if (!piece || n == 0) {
                lua_pop(L, 1);
                break;
            }
            joined.append(piece, n);
            lua_pop(L, 1);
        }
        chunk = joined.data();
        length = joined.size();
    } else {
        return luaL_argerror(L, 1, "string or function expected");
    }
    const char *name = luaL_optstring(L, 2, "=(load)");
    const int env = !lua_isnone(L, 4) ? 4 : 0;
    if (luaL_loadbufferx(L, chunk, length, name, "t") != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (env) {
        lua_pushvalue(L, env);
        if (!lua_setupvalue(L, -2, 1))
            lua_pop(L, 1);
    }
    return 1;
}

// require knows one module, the cjson linked into this library.
int safe_require(lua_State *L)
{
    const char *name = luaL_checkstring(L, 1);
    if (std::strcmp(name, "cjson") != 0)
        return luaL_error(L, "module '%s' not available", name);
    luaL_requiref(L, "cjson", luaopen_cjson, 0);
    return 1;
}

// pcall and xpcall may not swallow a cap: once one is hit the error goes on up.
int finish_pcall(lua_State *L, int status, lua_KContext extra)
{
    if (status != LUA_OK && status != LUA_YIELD) {
        if (sandbox_of(L)->dead())
            return lua_error(L);
        lua_pushboolean(L, 0);
        lua_pushvalue(L, -2);
        return 2;
    }
    return lua_gettop(L) - int(extra);
}

int safe_pcall(lua_State *L)
{
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, finish_pcall);
    return finish_pcall(L, status, 0);
}

int safe_xpcall(lua_State *L)
{
    const int n = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    lua_rotate(L, 3, 2);
    const int status = lua_pcallk(L, n - 2, LUA_MULTRET, 2, 2, finish_pcall);
    return finish_pcall(L, status, 2);
}

void open_library(lua_State *L, const char *name, lua_CFunction open)
{
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
}

} // namespace

Sandbox::Sandbox(const Limits &limits) : m_limits(limits)
{
    m_state = lua_newstate(allocator, this);
    if (!m_state)
        return;
    lua_State *L = m_state;
    lua_pushlightuserdata(L, this);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &k_registry_key);
    open_library(L, LUA_GNAME, luaopen_base);
    open_library(L, LUA_STRLIBNAME, luaopen_string);
    open_library(L, LUA_TABLIBNAME, luaopen_table);
    open_library(L, LUA_MATHLIBNAME, luaopen_math);
    open_library(L, LUA_UTF8LIBNAME, luaopen_utf8);
    for (const char *name : { "dofile", "loadfile" }) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_register(L, "load", safe_load);
    lua_register(L, "require", safe_require);
    lua_register(L, "pcall", safe_pcall);
    lua_register(L, "xpcall", safe_xpcall);
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
    lua_sethook(L, hook, LUA_MASKCOUNT, k_step);
}

Sandbox::~Sandbox()
{
    if (m_state)
        lua_close(m_state);
}

void *Sandbox::allocate(void *ptr, size_t old_size, size_t new_size)
{
    const size_t old_bytes = ptr ? old_size : 0;
    if (new_size == 0) {
        std::free(ptr);
        m_used -= old_bytes;
        return nullptr;
    }
    if (new_size > old_bytes && new_size - old_bytes > m_limits.memory - std::min(m_used, m_limits.memory)) {
        if (!m_limit && m_state)
            m_limit = "memory limit";
        return nullptr;
    }
    void *p = std::realloc(ptr, new_size);
    if (p)
        m_used = m_used - old_bytes + new_size;
    return p;
}

void Sandbox::count_step()
{
    m_steps += k_step;
    if (m_steps >= m_limits.instructions && !m_limit)
        m_limit = "instruction limit";
}

bool Sandbox::run(const char *source, size_t length, const char *chunk_name, std::string *error)
{
    if (!m_state) {
        if (error)
            *error = "no Lua state";
        return false;
    }
    if (luaL_loadbufferx(m_state, source, length, chunk_name, "t") != LUA_OK) {
        if (error)
            *error = lua_tostring(m_state, -1) ? lua_tostring(m_state, -1) : "load failed";
        lua_pop(m_state, 1);
        return false;
    }
    return call(0, 0, error);
}

bool Sandbox::call(int nargs, int nresults, std::string *error)
{
    if (lua_pcall(m_state, nargs, nresults, 0) == LUA_OK)
        return true;
    if (error) {
        if (m_limit)
            *error = m_limit;
        else if (const char *text = lua_tostring(m_state, -1))
            *error = text;
        else
            *error = "error object is not a string";
    }
    lua_pop(m_state, 1);
    return false;
}

} // namespace vxlua
