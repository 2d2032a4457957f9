// termios2 lets every rate through BOTHER; this is the only file that sees the kernel's
// termbits, which clash with <termios.h>.
#include "os.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <asm/termios.h>
#include <cerrno>
#include <linux/serial.h>

#include "../src/logging.h"

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace vxos {

bool tty_is_tty(int fd)
{
    struct termios2 t {};
    return ioctl(fd, TCGETS2, &t) == 0;
}

bool tty_make_raw(int fd)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF
                   | IXANY | IUCLC | IMAXBEL);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN | ECHOE | ECHOK);
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &t) == 0;
}

bool tty_get(int fd, TtyConfig &out)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    out.baud = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
    case CS5: out.data_bits = 5; break;
    case CS6: out.data_bits = 6; break;
    case CS7: out.data_bits = 7; break;
    default: out.data_bits = 8; break;
    }
    out.stop_code = (t.c_cflag & CSTOPB) ? 2 : 0;
    if (!(t.c_cflag & PARENB))
        out.parity = 0;
    else if (t.c_cflag & CMSPAR)
        out.parity = (t.c_cflag & PARODD) ? 3 : 4;
    else
        out.parity = (t.c_cflag & PARODD) ? 1 : 2;
    if (t.c_cflag & CRTSCTS)
        out.flow = 1;
    else if (t.c_iflag & (IXON | IXOFF))
        out.flow = 2;
    else
        out.flow = 0;
    return true;
}

bool tty_apply(int fd, const TtyConfig &c)
{
    if (c.data_bits < 5 || c.data_bits > 8 || (c.stop_code != 0 && c.stop_code != 2)
        || c.parity > 4 || c.flow > 2 || c.baud == 0)
        return false;
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = t.c_ospeed = c.baud;
    static const tcflag_t sizes[] = { CS5, CS6, CS7, CS8 };
    t.c_cflag = (t.c_cflag & ~CSIZE) | sizes[c.data_bits - 5];
    t.c_cflag = c.stop_code == 2 ? (t.c_cflag | CSTOPB) : (t.c_cflag & ~CSTOPB);
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    t.c_iflag &= ~(INPCK | IXON | IXOFF);
    switch (c.parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (c.parity)
        t.c_iflag |= INPCK;
    t.c_cflag = c.flow == 1 ? (t.c_cflag | CRTSCTS) : (t.c_cflag & ~CRTSCTS);
    if (c.flow == 2)
        t.c_iflag |= IXON | IXOFF;
    if (ioctl(fd, TCSETS2, &t) != 0)
        return false;
    // A rate the driver cannot do is an error. Character size and parity are the driver's
    // business (a pty, for one, always runs 8 bits without parity).
    TtyConfig now;
    if (!tty_get(fd, now) || now.baud != c.baud)
        return false;
    if (now != c)
        VXLOG(5, "%s: driver kept data bits %u parity %u", "tty_apply", unsigned(now.data_bits),
              unsigned(now.parity));
    return true;
}

bool tty_raise_modem_lines(int fd)
{
    int bits = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(fd, TIOCMBIS, &bits) != 0) {
        VXLOG(5, "%s %s errno=%i", "TIOCMBIS", "unsupported", errno);
        return false;
    }
    return true;
}

bool tty_flush(int fd)
{
    return ioctl(fd, TCFLSH, TCIOFLUSH) == 0;
}

int tty_queued(int fd)
{
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

uint32_t tty_error_count(int fd)
{
    struct serial_icounter_struct c {};
    if (ioctl(fd, TIOCGICOUNT, &c) != 0)
        return 0;
    return uint32_t(c.frame + c.overrun + c.parity + c.brk + c.buf_overrun);
}

} // namespace vxos
