#include "os.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace vxos {

std::string module_path()
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void *>(&module_path), &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return info.dli_fname;
    return resolved;
}

// libVXDataStream.so(.1.2) -> libVXDataStream<ext>; other names swap their extension or
// get it appended.
std::string sibling_path(const std::string &module, const char *extension)
{
    if (module.empty())
        return {};
    const size_t slash = module.rfind('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    size_t cut = module.find(".so", name);
    while (cut != std::string::npos && cut + 3 != module.size() && module[cut + 3] != '.')
        cut = module.find(".so", cut + 1);
    if (cut == std::string::npos) {
        cut = module.rfind('.');
        if (cut == std::string::npos || cut < name)
            cut = module.size();
    }
    return module.substr(0, cut) + extension;
}

} // namespace vxos
