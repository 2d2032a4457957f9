/* Test support: a pty keeps neither character size nor parity (the kernel forces CS8 and
 * clears PARENB), so a fake device on the far end cannot see what the code under test
 * asked for. Linked into a test program, this ioctl wrapper writes the requested data bits
 * and parity of every successful termios set into $VX_TTY_SHADOW_DIR/<tty path with '/'
 * as '_'>, where tests/peers/linegate.py reads them. Without the variable it only forwards.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <asm/ioctls.h>
#include <asm/termbits.h>

typedef int (*ioctl_fn)(int, unsigned long, ...);

static void shadow(int fd, unsigned cflag)
{
    const char *dir = getenv("VX_TTY_SHADOW_DIR");
    if (!dir || !*dir)
        return;
    char link[64], path[PATH_MAX], file[PATH_MAX], tmp[PATH_MAX + 8];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (!realpath(link, path))
        return;
    snprintf(file, sizeof file, "%s/", dir);
    size_t n = strlen(file);
    for (const char *p = path; *p && n + 1 < sizeof file; ++p)
        file[n++] = *p == '/' ? '_' : *p;
    file[n] = 0;
    const unsigned sizes[4] = { CS5, CS6, CS7, CS8 };
    int bits = 8;
    for (int i = 0; i < 4; ++i)
        if ((cflag & CSIZE) == sizes[i])
            bits = 5 + i;
    int parity = 0;
    if (cflag & PARENB)
        parity = (cflag & CMSPAR) ? ((cflag & PARODD) ? 3 : 4) : ((cflag & PARODD) ? 1 : 2);
    snprintf(tmp, sizeof tmp, "%s.%d", file, (int)getpid());
    FILE *f = fopen(tmp, "w");
    if (!f)
        return;
    fprintf(f, "%d %d\n", bits, parity);
    fclose(f);
    rename(tmp, file);
}

int ioctl(int fd, unsigned long request, ...)
{
    static ioctl_fn real;
    if (!real)
        real = (ioctl_fn)dlsym(RTLD_NEXT, "ioctl");
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    const int r = real(fd, request, arg);
    if (r == 0 && arg
        && (request == TCSETS || request == TCSETSW || request == TCSETSF || request == TCSETS2
            || request == TCSETSW2 || request == TCSETSF2))
        shadow(fd, ((const unsigned *)arg)[2]); /* c_cflag: third field of both layouts */
    return r;
}
