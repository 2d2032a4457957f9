#include "bcodetoolhooks.h"

namespace {
BCodeToolHooks &hooks()
{
    static BCodeToolHooks h;
    return h;
}
} // namespace

void setBCodeToolHooks(const BCodeToolHooks &h)
{
    hooks() = h;
}

const BCodeToolHooks &bcodeToolHooks()
{
    return hooks();
}
