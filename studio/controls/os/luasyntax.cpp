#include "luasyntax.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

int vxLuaCompile(const QByteArray &script)
{
    const int zero = script.indexOf('\0');
    const size_t n = size_t(zero < 0 ? script.size() : zero);
    lua_State *L = luaL_newstate();
    if (!L)
        return LUA_ERRMEM;
    // Compiling needs no library; mode "t" keeps precompiled chunks out.
    const int status = luaL_loadbufferx(L, script.constData(), n, "=script", "t");
    lua_close(L);
    return status;
}
