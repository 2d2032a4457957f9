#include "os.h"

#include <cerrno>

namespace vxos {

int map_errno(int error)
{
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return 2;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK: // a flock held by another opener
        return 5;
    default:
        return 1;
    }
}

} // namespace vxos
