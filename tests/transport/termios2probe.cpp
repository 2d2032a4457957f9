#include "termios2probe.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

bool readLineSettings(int fd, LineSettings *out)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    out->speed = t.c_ospeed;
    const unsigned size = t.c_cflag & CSIZE;
    out->dataBits = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
    out->twoStop = (t.c_cflag & CSTOPB) != 0;
    if (!(t.c_cflag & PARENB))
        out->parity = 0;
    else if (t.c_cflag & CMSPAR)
        out->parity = (t.c_cflag & PARODD) ? 3 : 4;
    else
        out->parity = (t.c_cflag & PARODD) ? 1 : 2;
    out->flow = (t.c_cflag & CRTSCTS) ? 1 : (t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF) ? 2 : 0;
    out->parityOdd = (t.c_cflag & PARODD) != 0;
    out->parityStick = (t.c_cflag & CMSPAR) != 0;
    out->raw = !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_oflag & OPOST);
    return true;
}
