/* Stand-in for the studio in the updater's process tests. A plain C program, so that its
 * /proc/<pid>/exe is the file itself. It appends "started-<pid> <argc>" to the file named by
 * FAKESTUDIO_MARKERS and waits; on SIGTERM it appends "term-<pid>" and exits, unless
 * FAKESTUDIO_IGNORE_TERM=1 (ignored) or FAKESTUDIO_IGNORE_TERM=mark (it appends
 * "term-ignored-<pid>" and goes on waiting, so a test sees the signal was sent). */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char *markers;

static void mark(const char *line)
{
    if (!markers)
        return;
    int fd = open(markers, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd >= 0) {
        if (write(fd, line, strlen(line)) < 0) {
            /* nothing to do: the test sees the missing marker */
        }
        close(fd);
    }
}

static char termLine[64];
static char ignoredLine[64];

static void onIgnoredTerm(int sig)
{
    (void)sig;
    mark(ignoredLine);
}

static void onTerm(int sig)
{
    (void)sig;
    mark(termLine);
    _exit(0);
}

int main(int argc, char **argv)
{
    (void)argv;
    markers = getenv("FAKESTUDIO_MARKERS");
    snprintf(termLine, sizeof termLine, "term-%d\n", (int)getpid());
    snprintf(ignoredLine, sizeof ignoredLine, "term-ignored-%d\n", (int)getpid());
    const char *ignore = getenv("FAKESTUDIO_IGNORE_TERM");
    if (ignore && strcmp(ignore, "1") == 0)
        signal(SIGTERM, SIG_IGN);
    else if (ignore && strcmp(ignore, "mark") == 0)
        signal(SIGTERM, onIgnoredTerm);
    else
        signal(SIGTERM, onTerm);
    char started[64];
    snprintf(started, sizeof started, "started-%d %d\n", (int)getpid(), argc);
    mark(started);
    for (;;)
        pause();
}
