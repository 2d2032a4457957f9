#pragma once

#include "studio_controls_global.h"

#include <QByteArray>

// Compiles a Lua 5.4 text chunk without running it: 0 when it compiles, else Lua's status.
// Bytes after the first zero byte are not part of the script; binary chunks are refused.
STUDIO_CONTROLS_TEST_EXPORT int vxLuaCompile(const QByteArray &script);
