#include "ocrannotationhook.h"

namespace {
OcrAnnotationHook::Function &hook()
{
    static OcrAnnotationHook::Function f;
    return f;
}
} // namespace

void OcrAnnotationHook::set(const Function &function)
{
    hook() = function;
}

bool OcrAnnotationHook::isSet()
{
    return bool(hook());
}

OcrAnnotationHook::Result OcrAnnotationHook::run(const QByteArray &unprocesseds, const QByteArray &templates)
{
    // A copy: the hook may be replaced while its dialog runs.
    const Function f = hook();
    return f ? f(unprocesseds, templates) : Result();
}
