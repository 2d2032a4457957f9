/* A barcode reader's settings store over loopback TCP, in plain C, for timing runs: the
 * interpreter of the full fake reader costs more per exchange than the studio does, so a
 * benchmark that wants the studio's own time talks to this one.
 *
 * It serves the commands of a "DeviceConfiguration" table (--table PATH) on --tcp HOST:PORT,
 * accepts and ignores clients of its log port (--log-port PORT), answers short (0x7E 0x01)
 * and length (0x7E 0x07) request frames as a reader does: every answered value followed by
 * its status byte, the whole-store queries "*", "^" and "&", a set value kept and echoed.
 * A value outside the table's Minimum..Maximum is refused (NAK); an unknown command gets ENQ.
 *
 * Control lines on stdin, answers on stdout, as the full fake reader takes them:
 *   "rtt MS" and "rate BPS" pace every reply (due one round trip after its request, sent at
 *   the rate after the previous reply), each answered "OK <word>"; "stats" answers
 *   "STATS <bytes> <frames>" of the replies sent; "current [CMD ...]" answers "CURRENT" and a
 *   JSON object of the values in use; "quit" ends it.
 * Stdout starts with "READY tcp HOST:PORT log HOST:PORT", then one line per request:
 *   RX <kind> <commands> <length> <monotonic_ns>   (values never appear there). */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum { ACK = 0x06, ENQ = 0x05, NAK = 0x15 };

/* A growing byte buffer. len counts the bytes in use and cap the bytes allocated. A buffer set to
   all zeroes is valid and empty, with data still NULL, so code that may meet an untouched one has
   to check len or data first. */
typedef struct {
    char *data;
    size_t len, cap;
} Buf;

/* Doubles from 256 until the request fits, so many small adds cost few reallocations. The data may
   move, which makes any pointer into it stale after an add. Running out of memory ends the
   process, so callers need no error path. */
static void bufReserve(Buf *b, size_t extra)
{
    if (b->len + extra <= b->cap)
        return;
    size_t cap = b->cap ? b->cap : 256;
    while (cap < b->len + extra)
        cap *= 2;
    b->data = realloc(b->data, cap);
    if (!b->data) {
        perror("pacedreader");
        exit(2);
    }
    b->cap = cap;
}

/* Reserves one byte more than it adds and writes a NUL there that len does not count. Text built
   by adds alone can therefore go straight to strchr or printf, as loadTable and reportRx do. */
static void bufAdd(Buf *b, const void *p, size_t n)
{
    bufReserve(b, n + 1);
    memcpy(b->data + b->len, p, n);
    b->len += n;
    b->data[b->len] = 0;
}

static void bufStr(Buf *b, const char *s) { bufAdd(b, s, strlen(s)); }
static void bufByte(Buf *b, char c) { bufAdd(b, &c, 1); }

/* Removes n bytes from the front and keeps the storage for later adds. The terminating NUL is not
   moved along, so after a drop the contents have to be read by len until the next add. */
static void bufDrop(Buf *b, size_t n)
{
    if (n >= b->len) {
        b->len = 0;
        return;
    }
    memmove(b->data, b->data + n, b->len - n);
    b->len -= n;
}

/* ---- the settings store ------------------------------------------------------------- */

typedef struct {
    char name[7];
    /* All five strings are owned by the entry. minimum and maximum stay NULL when the table gives
       none, which accepts() takes as no limit; list and def become "" in that case, so they can be
       printed without a check. */
    char *value, *list, *def, *minimum, *maximum;
    size_t order; /* place in the table file */
} Setting;

/* Sorted by name with no duplicates once loadTable returns; findSetting's binary search and
   wholeStore's grouping both depend on that. After loading, only the value strings change. */
static Setting *settings;
static size_t settingCount;

static int byName(const void *a, const void *b)
{
    return strcmp(((const Setting *)a)->name, ((const Setting *)b)->name);
}

/* qsort need not keep equal elements in their order, so the place in the file breaks ties. The two
   comparisons give -1, 0 or 1 without subtracting unsigned numbers. */
static int byNameThenOrder(const void *a, const void *b)
{
    const Setting *x = a, *y = b;
    const int c = strcmp(x->name, y->name);
    return c ? c : (x->order > y->order) - (x->order < y->order);
}

/* Reads exactly six bytes of name, which need no terminator. The other fields of key stay unset
   because byName looks at the name alone. Returns NULL for an unknown name. */
static Setting *findSetting(const char *name)
{
    Setting key;
    memcpy(key.name, name, 6);
    key.name[6] = 0;
    return bsearch(&key, settings, settingCount, sizeof(Setting), byName);
}

/* Succeeds only when the whole string is a number: "12" passes, while "12a", an empty string and
   NULL do not. */
static int readNumber(const char *s, double *out)
{
    char *end;
    if (!s || !*s)
        return 0;
    *out = strtod(s, &end);
    return *end == 0;
}

/* A range applies only if both limits are numbers; otherwise any value is accepted, an empty one
   included. With limits 0 and 99, "007" passes and is later stored as typed, while "100", "7x" and
   "" are refused. */
static int accepts(const Setting *s, const char *value)
{
    double low, high, v;
    if (!readNumber(s->minimum, &low) || !readNumber(s->maximum, &high))
        return 1;
    return readNumber(value, &v) && v >= low && v <= high;
}

/* XML text with its five entities read and surrounding white space trimmed. */
static char *xmlText(const char *p, size_t n)
{
    while (n && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p, --n;
    while (n && (p[n - 1] == ' ' || p[n - 1] == '\t' || p[n - 1] == '\r' || p[n - 1] == '\n'))
        --n;
    static const char *const ent[][2] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
                                         {"&quot;", "\""}, {"&apos;", "'"}};
    /* Decoding can only shorten the text, so n + 1 bytes are enough. The caller owns the result. */
    char *out = malloc(n + 1), *o = out;
    /* One pass from left to right that does not look at its own output again: "&amp;lt;" becomes
       "&lt;" and not "<". An "&" that starts none of the five entities is copied unchanged. */
    for (size_t i = 0; i < n;) {
        int hit = 0;
        for (size_t e = 0; e < sizeof ent / sizeof ent[0]; ++e) {
            const size_t el = strlen(ent[e][0]);
            if (i + el <= n && memcmp(p + i, ent[e][0], el) == 0) {
                *o++ = ent[e][1][0];
                i += el;
                hit = 1;
                break;
            }
        }
        if (!hit)
            *o++ = p[i++];
    }
    *o = 0;
    return out;
}

/* Every child of the root is one command; its children CommandName, SettingsList, Default,
 * Minimum and Maximum give the setting. Names other than six characters are left out. */
static int loadTable(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return 0;
    Buf text = {0};
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        bufAdd(&text, chunk, n);
    fclose(f);
    if (!text.data)
        return 0;
    size_t cap = 64;
    settings = calloc(cap, sizeof(Setting));
    int depth = 0, sawRoot = 0;
    Setting cur;
    memset(&cur, 0, sizeof cur);
    char *curName = NULL;
    const char *textStart = NULL;
    /* depth is the number of open elements: 1 inside the root, 2 inside a command, 3 inside one of
       its fields. cur and curName collect one command until its closing tag arrives at depth 2.
       The search for "<" relies on the NUL that bufAdd keeps after the text. */
    for (const char *p = text.data; (p = strchr(p, '<'));) {
        if (!strncmp(p, "<?", 2) || !strncmp(p, "<!--", 4) || !strncmp(p, "<!", 2)) {
            const char *end = !strncmp(p, "<!--", 4) ? strstr(p, "-->") : strchr(p, '>');
            if (!end)
                break;
            p = end + 1;
            continue;
        }
        const char *close = strchr(p, '>');
        if (!close)
            break;
        const int closing = p[1] == '/';
        /* An element such as <Default/> opens nothing, so neither depth nor textStart changes and
           the field stays as if it were absent. */
        const int empty = close[-1] == '/';
        const char *tag = p + 1 + closing;
        size_t tagLen = strcspn(tag, " \t\r\n/>");
        if (closing) {
            if (depth == 3 && textStart) {
                char *value = xmlText(textStart, (size_t)(p - textStart));
                char **field = NULL;
                if (tagLen == 11 && !strncmp(tag, "CommandName", 11))
                    field = &curName;
                else if (tagLen == 12 && !strncmp(tag, "SettingsList", 12))
                    field = &cur.list;
                else if (tagLen == 7 && !strncmp(tag, "Default", 7))
                    field = &cur.def;
                else if (tagLen == 7 && !strncmp(tag, "Minimum", 7))
                    field = &cur.minimum;
                else if (tagLen == 7 && !strncmp(tag, "Maximum", 7))
                    field = &cur.maximum;
                if (field) {
                    /* If a command repeats a field, the last one wins and the earlier string is
                       released here. */
                    free(*field);
                    *field = value;
                } else {
                    free(value);
                }
            }
            if (depth == 2) {
                if (curName && strlen(curName) == 6) {
                    if (settingCount == cap)
                        settings = realloc(settings, (cap *= 2) * sizeof(Setting));
                    memcpy(cur.name, curName, 7);
                    if (!cur.def)
                        cur.def = strdup("");
                    if (!cur.list)
                        cur.list = strdup("");
                    cur.value = strdup(cur.def);
                    /* The strings now belong to the table entry. That is why cur is cleared below
                       without freeing them, while the branch for a rejected name has to free them
                       itself. */
                    settings[settingCount++] = cur;
                } else {
                    free(cur.list), free(cur.def), free(cur.minimum), free(cur.maximum);
                }
                free(curName);
                curName = NULL;
                memset(&cur, 0, sizeof cur);
            }
            --depth;
            textStart = NULL;
        } else {
            if (depth == 0) {
                if (tagLen != 19 || strncmp(tag, "DeviceConfiguration", 19))
                    return 0;
                sawRoot = 1;
            }
            if (!empty) {
                ++depth;
                textStart = close + 1;
            }
        }
        p = close + 1;
    }
    free(text.data);
    /* A later entry of the same name replaces the earlier one: sorted by name and then by
     * place in the file, the last of each run of one name is kept. */
    for (size_t i = 0; i < settingCount; ++i)
        settings[i].order = i;
    qsort(settings, settingCount, sizeof(Setting), byNameThenOrder);
    size_t kept = 0;
    for (size_t i = 0; i < settingCount; ++i) {
        if (i + 1 < settingCount && !strcmp(settings[i].name, settings[i + 1].name))
            continue;
        /* kept never runs ahead of i, so the array can be compacted in place. */
        settings[kept++] = settings[i];
    }
    settingCount = kept;
    return sawRoot;
}

/* ---- answers -------------------------------------------------------------------------- */

/* Entries of one answer text: a full name starts a tag, a later name of the same tag adds
 * "," and its sub-tag, any other adds ";" and its full name. */
typedef struct {
    Buf *text;
    /* First three letters of the latest full name written. It means nothing until any is set,
       which also keeps a separator from being put before the first entry. */
    char tag[4];
    int any;
} Grouper;

/* After "ABCDEF", the name "ABCXYZ" is written as ",XYZ", whereas "QRSTUV" is written as
   ";QRSTUV". The caller adds the value and status byte after the label. */
static void groupLabel(Grouper *g, const char *name)
{
    if (g->any && !memcmp(g->tag, name, 3)) {
        bufByte(g->text, ',');
        bufAdd(g->text, name + 3, 3);
        return;
    }
    if (g->any)
        bufByte(g->text, ';');
    bufAdd(g->text, name, 6);
    memcpy(g->tag, name, 3);
    g->any = 1;
}

/* Since the table is sorted by name, settings that share a tag are neighbours and come out as one
   group. Values 1, 2 and 3 for ABCDEF, ABCXYZ and QRSTUV give "ABCDEF1,XYZ2;QRSTUV3;", with an ACK
   after each value. */
static void wholeStore(Buf *text, char marker)
{
    Grouper g = {text, {0}, 0};
    for (size_t i = 0; i < settingCount; ++i) {
        const Setting *s = &settings[i];
        groupLabel(&g, s->name);
        bufStr(text, marker == '*' ? s->value : marker == '^' ? s->list : s->def);
        bufByte(text, ACK);
    }
    bufByte(text, ';');
}

/* One command: its six-letter name and the value that follows. */
static void answerCommand(Grouper *g, const char *cmd, size_t n, Buf *names)
{
    char name[7] = {0};
    memcpy(name, cmd, n < 6 ? n : 6);
    if (names->len)
        bufByte(names, ',');
    bufStr(names, name);
    /* Too short to hold a name: the answer carries six spaces in its place and a NAK, while names
       still records the piece as received. */
    if (n < 6) {
        groupLabel(g, "      ");
        bufByte(g->text, NAK);
        return;
    }
    groupLabel(g, name);
    Setting *s = findSetting(name);
    if (!s) {
        bufByte(g->text, ENQ);
        return;
    }
    /* What follows the name decides the action: "*", "^" and "&" read the value in use, the list
       and the default, and anything else is an attempt to set. A bare name gives an empty value,
       which is also a set: refused if the setting has a numeric range, otherwise stored as empty. */
    char *value = strndup(cmd + 6, n - 6);
    if (!strcmp(value, "*")) {
        bufStr(g->text, s->value);
    } else if (!strcmp(value, "^")) {
        bufStr(g->text, s->list);
    } else if (!strcmp(value, "&")) {
        bufStr(g->text, s->def);
    } else if (accepts(s, value)) {
        free(s->value);
        /* The store takes over the string, and clearing value turns the free below into a no-op. */
        s->value = value;
        value = NULL;
        bufStr(g->text, s->value);
    } else {
        /* A refused value is echoed with NAK and the stored one is left alone. Returning here
           keeps the ACK at the end from following it. */
        bufStr(g->text, value);
        bufByte(g->text, NAK);
        free(value);
        return;
    }
    free(value);
    bufByte(g->text, ACK);
}

/* The text of a short frame: commands between ";", sub-tags of one tag after ",". */
static void answerShort(const char *body, size_t n, Buf *text, Buf *names)
{
    if (n == 1 && (body[0] == '*' || body[0] == '^' || body[0] == '&')) {
        wholeStore(text, body[0]);
        bufByte(names, body[0]);
        return;
    }
    /* One Grouper serves the whole frame, so answers are grouped by the names as they come,
       whichever separators the request used. */
    Grouper g = {text, {0}, 0};
    size_t i = 0;
    while (i < n) {
        size_t groupEnd = i;
        while (groupEnd < n && body[groupEnd] != ';')
            ++groupEnd;
        char tag[3];
        int haveTag = 0;
        for (size_t j = i; j < groupEnd;) {
            size_t pieceEnd = j;
            while (pieceEnd < groupEnd && body[pieceEnd] != ',')
                ++pieceEnd;
            if (pieceEnd > j) {
                /* The first piece of a group is a full command and supplies the tag for the rest:
                   "ABCDEF1,XYZ2" is answered as ABCDEF1 and ABCXYZ2. If that piece has fewer than
                   three bytes there is no tag yet, so the next piece is again read as a full
                   command. Empty pieces are skipped. */
                if (!haveTag) {
                    memcpy(tag, body + j, pieceEnd - j < 3 ? pieceEnd - j : 3);
                    haveTag = pieceEnd - j >= 3;
                    answerCommand(&g, body + j, pieceEnd - j, names);
                } else {
                    const size_t len = pieceEnd - j;
                    char *cmd = malloc(len + 3);
                    memcpy(cmd, tag, 3);
                    memcpy(cmd + 3, body + j, len);
                    answerCommand(&g, cmd, len + 3, names);
                    free(cmd);
                }
            }
            j = pieceEnd + 1;
        }
        i = groupEnd + 1;
    }
}

/* ---- links and pacing ------------------------------------------------------------------ */

typedef struct {
    int fd;
    int log; /* a log-port client: read and ignored */
    Buf in;
} Client;

/* A reply waiting for its time. The entry owns data; fd becomes -1 when the client leaves first. */
typedef struct Pending {
    int fd;
    long long due;
    Buf data;
    struct Pending *next;
} Pending;

static Client clients[64];
static int clientCount;
static Pending *pendingHead, *pendingTail;
/* rateBps is in bytes per second, with 0 meaning no rate limit. pacedUntil is the moment on the
   monotonic clock when the last rate-limited reply is through. It is shared by all clients, so
   they compete for one line. */
static long long rttNs, rateBps, pacedUntil, bytesOut, framesOut;

static long long nowNs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* Takes over the storage of data and leaves it empty, so the caller must not free it. Both
   counters rise here rather than at the send, so "stats" includes replies that are still waiting. */
static void queueReply(int fd, Buf *data)
{
    long long due = nowNs() + rttNs;
    /* With a round trip of 10 ms and a rate of 1000, take two 100-byte replies to requests at 0
       and 5 ms. The first is due at 10 + 100 = 110 ms. The second could start at 15 ms but waits
       for the first, so it is due at 110 + 100 = 210 ms. */
    if (rateBps > 0) {
        if (pacedUntil > due)
            due = pacedUntil;
        due += (long long)((double)data->len * 1e9 / (double)rateBps);
        pacedUntil = due;
    }
    bytesOut += (long long)data->len;
    ++framesOut;
    Pending *p = calloc(1, sizeof *p);
    p->fd = fd;
    p->due = due;
    p->data = *data;
    memset(data, 0, sizeof *data);
    if (pendingTail)
        pendingTail->next = p;
    else
        pendingHead = p;
    pendingTail = p;
}

/* Client sockets are blocking, so this returns once the kernel has taken all the bytes or the
   connection has failed. The loop covers sends that take only part of the data. */
static void sendAll(int fd, const char *p, size_t n)
{
    while (n) {
        ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return; /* the client went away; its close is seen on the next read */
        p += w;
        n -= (size_t)w;
    }
}

/* Looks only at the head and stops at the first reply that is not yet due. Replies thus leave in
   the order they were queued, even if a lowered round trip gives a later one an earlier time. */
static void flushDue(void)
{
    const long long now = nowNs();
    while (pendingHead && pendingHead->due <= now) {
        Pending *p = pendingHead;
        pendingHead = p->next;
        if (!pendingHead)
            pendingTail = NULL;
        if (p->fd >= 0)
            sendAll(p->fd, p->data.data, p->data.len);
        free(p->data.data);
        free(p);
    }
}

/* names has no data at all when the request held no command, hence the empty string. The flush
   lets the reader of stdout see the line at once, before the reply is even queued. */
static void reportRx(int kind, const Buf *names, size_t length)
{
    printf("RX %d %s %zu %lld\n", kind, names->len ? names->data : "", length, nowNs());
    fflush(stdout);
}

static const char *memfind(const char *h, size_t hn, const char *n, size_t nn)
{
    return memmem(h, hn, n, nn);
}

/* Takes every complete request in the client's buffer. */
static void takeRequests(Client *c)
{
    /* Each round removes one request or some unusable bytes from the front; an incomplete request
       stays in the buffer until more input arrives. The early returns leak nothing, as text, names
       and frame are still empty at those points. */
    for (;;) {
        const char *start = memchr(c->in.data, 0x7e, c->in.len);
        if (!start) {
            c->in.len = 0;
            return;
        }
        bufDrop(&c->in, (size_t)(start - c->in.data));
        if (c->in.len < 2)
            return;
        const unsigned char kind = (unsigned char)c->in.data[1];
        Buf text = {0}, names = {0}, frame = {0};
        if (kind == 0x01) {
            if (c->in.len < 6)
                return;
            const char *end = memfind(c->in.data + 6, c->in.len - 6, ";\x03", 2);
            if (!end)
                return;
            const size_t frameLen = (size_t)(end - c->in.data) + 2;
            /* The smallest frame is a six-byte head, one prefix byte and the two closing bytes, 9
               in all. On a mismatch only the 0x7E is dropped, so the search resumes at the next
               0x7E, which may lie inside the rejected bytes. */
            if (frameLen < 9 || memcmp(c->in.data + 2, "0000", 4)) {
                bufDrop(&c->in, 1);
                continue;
            }
            const char prefix = c->in.data[6];
            answerShort(c->in.data + 7, frameLen - 9, &text, &names);
            /* The literal is split because a hex escape takes in all hex digits that follow it:
               written as one, the zeros would become part of \x01. */
            bufAdd(&frame, "\x02\x01" "0000", 6);
            bufByte(&frame, prefix == '#' ? '#' : '@');
            bufAdd(&frame, text.data ? text.data : "", text.len);
            bufAdd(&frame, ";\x03", 2);
            reportRx(1, &names, frameLen);
            bufDrop(&c->in, frameLen);
        } else if (kind == 0x07) {
            if (c->in.len < 6)
                return;
            const unsigned char *b = (const unsigned char *)c->in.data;
            /* The length is little-endian. Reading through unsigned char keeps bytes of 0x80 and
               above from being sign-extended. */
            const size_t l = (size_t)b[2] | (size_t)b[3] << 8 | (size_t)b[4] << 16 | (size_t)b[5] << 24;
            /* L counts the bytes after the length field, or one more when the sender's text
             * ended in ";" before framing. */
            size_t frameLen = 0;
            /* With l = 10, a 16-byte frame closing at offsets 14 and 15 fits the first case, and a
               15-byte one closing at 13 and 14 fits the second. If neither fits, the code waits
               until 16 bytes are there; after that frameLen stays 0 and the search moves on by one
               byte. */
            if (l >= 2 && c->in.len >= 6 + l && !memcmp(c->in.data + 4 + l, ";\x03", 2))
                frameLen = 6 + l;
            else if (l >= 3 && c->in.len >= 5 + l && !memcmp(c->in.data + 3 + l, ";\x03", 2))
                frameLen = 5 + l;
            else if (c->in.len < 6 + l)
                return;
            if (frameLen < 9) {
                bufDrop(&c->in, 1);
                continue;
            }
            const char prefix = c->in.data[6];
            Grouper g = {&text, {0}, 0};
            /* The whole body is a single command here, so its value may contain "," and ";", which
               a short frame would split on. */
            answerCommand(&g, c->in.data + 7, frameLen - 9, &names);
            /* Counts the prefix, the text and the two closing bytes. For the text "ABCDEF5" plus
               ACK that is 1 + 8 + 2 = 11, in a frame of 17 bytes. */
            const unsigned int out = (unsigned int)(1 + text.len + 2);
            const char head[6] = {0x02, 0x07, (char)(out & 0xff), (char)(out >> 8 & 0xff),
                                  (char)(out >> 16 & 0xff), (char)(out >> 24 & 0xff)};
            bufAdd(&frame, head, 6);
            bufByte(&frame, prefix == '#' ? '#' : '@');
            bufAdd(&frame, text.data ? text.data : "", text.len);
            bufAdd(&frame, ";\x03", 2);
            reportRx(7, &names, frameLen);
            bufDrop(&c->in, frameLen);
        } else {
            bufDrop(&c->in, 1);
            continue;
        }
        free(text.data);
        free(names.data);
        /* frame is not freed with the other two: the queue takes its storage, and flushDue
           releases it after sending. */
        queueReply(c->fd, &frame);
    }
}

/* The kernel may give the closed descriptor's number to the next client, so waiting replies are
   detached first; otherwise they would reach the wrong connection. The last client moves into the
   free slot, which changes its index. */
static void dropClient(int i)
{
    for (Pending *p = pendingHead; p; p = p->next)
        if (p->fd == clients[i].fd)
            p->fd = -1;
    close(clients[i].fd);
    free(clients[i].in.data);
    clients[i] = clients[--clientCount];
}

static int listenOn(const char *host, int port, int *bound)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    if (inet_pton(AF_INET, host, &a.sin_addr) != 1 || (ntohl(a.sin_addr.s_addr) >> 24) != 127) {
        fprintf(stderr, "pacedreader: %s is no loopback address\n", host);
        exit(2);
    }
    if (bind(fd, (struct sockaddr *)&a, sizeof a) || listen(fd, 8)) {
        perror("pacedreader: listen");
        exit(2);
    }
    /* With port 0 the kernel picks a free one. Reading the address back gives the real number for
       the READY line. */
    socklen_t len = sizeof a;
    getsockname(fd, (struct sockaddr *)&a, &len);
    *bound = ntohs(a.sin_port);
    return fd;
}

static void jsonString(const char *s)
{
    putchar('"');
    for (; *s; ++s) {
        const unsigned char ch = (unsigned char)*s;
        if (ch == '"' || ch == '\\')
            printf("\\%c", ch);
        else if (ch < 0x20)
            printf("\\u%04x", ch);
        else
            putchar(ch);
    }
    putchar('"');
}

/* One control line; 0 when it asks to quit. */
static int control(char *line)
{
    char *arg = strchr(line, ' ');
    if (arg)
        *arg++ = 0;
    if (!strcmp(line, "quit"))
        return 0;
    if (!strcmp(line, "rtt")) {
        /* A missing argument means 0. Replies already queued keep the time they were given. */
        rttNs = (arg ? atoll(arg) : 0) * 1000000LL;
        printf("OK rtt\n");
    } else if (!strcmp(line, "rate")) {
        rateBps = arg ? atoll(arg) : 0;
        printf("OK rate\n");
    } else if (!strcmp(line, "stats")) {
        printf("STATS %lld %lld\n", bytesOut, framesOut);
    } else if (!strcmp(line, "current")) {
        printf("CURRENT {");
        int first = 1;
        for (size_t i = 0; i < settingCount; ++i) {
            /* Without names every setting is printed. With names, the output still follows the
               order of the table, and names not in it are left out. */
            int wanted = !arg || !*arg;
            for (char *w = arg; !wanted && w && *w;) {
                const size_t len = strcspn(w, " ");
                wanted = len == 6 && !memcmp(w, settings[i].name, 6);
                w += len;
                w += strspn(w, " ");
            }
            if (!wanted)
                continue;
            printf(first ? "" : ",");
            jsonString(settings[i].name);
            putchar(':');
            jsonString(settings[i].value);
            first = 0;
        }
        printf("}\n");
    } else {
        printf("ERR unknown control %s\n", line);
    }
    fflush(stdout);
    return 1;
}

int main(int argc, char **argv)
{
    const char *table = NULL, *tcp = NULL;
    int logPort = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--table"))
            table = argv[i + 1];
        else if (!strcmp(argv[i], "--tcp"))
            tcp = argv[i + 1];
        else if (!strcmp(argv[i], "--log-port"))
            logPort = atoi(argv[i + 1]);
        else {
            fprintf(stderr, "pacedreader: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!table || !tcp || !strchr(tcp, ':')) {
        fprintf(stderr, "usage: pacedreader --table PATH --tcp HOST:PORT [--log-port PORT]\n");
        return 2;
    }
    if (!loadTable(table)) {
        fprintf(stderr, "pacedreader: %s is no DeviceConfiguration\n", table);
        return 2;
    }
    /* sendAll already suppresses the signal for sockets; this covers writes to a stdout whose
       reader has gone. */
    signal(SIGPIPE, SIG_IGN);
    /* A reply is due to the microsecond: the kernel's default slack of 50 us on every timed
     * wait would be counted against the studio. */
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    char host[64];
    snprintf(host, sizeof host, "%.*s", (int)(strchr(tcp, ':') - tcp), tcp);
    int tcpPort = 0, boundLog = 0;
    const int tcpFd = listenOn(host, atoi(strchr(tcp, ':') + 1), &tcpPort);
    const int logFd = logPort >= 0 ? listenOn(host, logPort, &boundLog) : -1;
    if (logFd >= 0)
        printf("READY tcp %s:%d log %s:%d\n", host, tcpPort, host, boundLog);
    else
        printf("READY tcp %s:%d\n", host, tcpPort);
    fflush(stdout);

    Buf control_in = {0};
    for (;;) {
        /* Room for stdin, two listeners and the 64 clients that fit in clients, so the two sizes
           have to change together. */
        struct pollfd fds[67];
        int n = 0;
        fds[n++] = (struct pollfd){0, POLLIN, 0};
        fds[n++] = (struct pollfd){tcpFd, POLLIN, 0};
        if (logFd >= 0)
            fds[n++] = (struct pollfd){logFd, POLLIN, 0};
        const int firstClient = n;
        for (int i = 0; i < clientCount; ++i)
            fds[n++] = (struct pollfd){clients[i].fd, POLLIN, 0};
        struct timespec wait, *waitp = NULL;
        /* Sleeps until the oldest reply is due, or without limit when none is waiting. ppoll takes
           nanoseconds, where poll would round to whole milliseconds. */
        if (pendingHead) {
            long long left = pendingHead->due - nowNs();
            if (left < 0)
                left = 0;
            wait.tv_sec = left / 1000000000LL;
            wait.tv_nsec = left % 1000000000LL;
            waitp = &wait;
        }
        if (ppoll(fds, (nfds_t)n, waitp, NULL) < 0 && errno != EINTR) {
            perror("pacedreader: poll");
            return 2;
        }
        /* Replies that came due during the wait go out before any new input is handled, so that
           work does not delay them. */
        flushDue();
        if (fds[0].revents) {
            char chunk[4096];
            const ssize_t r = read(0, chunk, sizeof chunk);
            if (r <= 0)
                return 0; /* the test went away */
            bufAdd(&control_in, chunk, (size_t)r);
            char *nl;
            /* One read may bring several lines or part of one; an unfinished line stays in
               control_in for the next read. */
            while ((nl = memchr(control_in.data, '\n', control_in.len))) {
                *nl = 0;
                if (nl > control_in.data && nl[-1] == '\r')
                    nl[-1] = 0;
                const int goOn = control(control_in.data);
                bufDrop(&control_in, (size_t)(nl - control_in.data) + 1);
                if (!goOn)
                    return 0;
            }
        }
        for (int l = 1; l < firstClient; ++l) {
            if (!(fds[l].revents & POLLIN))
                continue;
            const int fd = accept4(fds[l].fd, NULL, NULL, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            /* A connection beyond the limit is accepted and closed at once. Left in the backlog,
               it would keep the listener readable and the loop would spin. */
            if (clientCount == (int)(sizeof clients / sizeof clients[0])) {
                close(fd);
                continue;
            }
            /* Without this, Nagle's algorithm could hold back a small reply and distort the
               timing. */
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            clients[clientCount++] = (Client){fd, fds[l].fd == logFd, {0}};
        }
        /* Walk back so a dropped client's slot, refilled from the end, is not skipped. */
        for (int i = n - 1; i >= firstClient; --i) {
            if (!fds[i].revents)
                continue;
            /* Looked up by descriptor because dropClient moves entries around. Accepting is
               finished before this walk, so a number closed during it cannot already belong to a
               new client. */
            int at = -1;
            for (int k = 0; k < clientCount; ++k)
                if (clients[k].fd == fds[i].fd)
                    at = k;
            if (at < 0)
                continue;
            char chunk[65536];
            const ssize_t r = recv(fds[i].fd, chunk, sizeof chunk, 0);
            if (r <= 0) {
                dropClient(at);
                continue;
            }
            /* Log clients are still read, since unread input would wake the poll again and again
               and a close would go unnoticed. */
            if (clients[at].log)
                continue;
            bufAdd(&clients[at].in, chunk, (size_t)r);
            takeRequests(&clients[at]);
        }
        /* With no delay set, the replies just queued are already due and leave now instead of
           after another poll. */
        flushDue();
    }
}
