/* The far end of a modbus master stream: a libmodbus RTU context on a tty.
 *
 * The master sends function 0x42 with no length field, which libmodbus cannot frame on the
 * receiving side, so this peer cuts the byte stream into requests itself (CRC-16 residue,
 * followed by the next request's header or by a quiet line) and answers each through
 * libmodbus: slave, 0x42, the request's data byte count.
 *
 *   modbus_peer TTY
 *
 * stdout: "ready" once the tty is open, then per request "req SLAVE COUNT HEXDATA", per
 * cut that is no request "bad COUNT", and "ok" after each command.
 * stdin, one command a line:
 *   answer | quiet   answer requests (the default) or only report them
 *   send HEX         one message through libmodbus, which appends the CRC
 *   raw HEX          bytes as they are, nothing appended
 * Ends on end of input or when the tty hangs up.
 */
#include <errno.h>
#include <modbus/modbus.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { QUIET_MS = 20, MAX_FRAME = 256 };

static uint16_t crc_step(uint16_t crc, uint8_t byte)
{
    crc ^= byte;
    for (int i = 0; i < 8; ++i)
        crc = (crc & 1) ? (uint16_t)((crc >> 1) ^ 0xA001) : (uint16_t)(crc >> 1);
    return crc;
}

static int parse_hex(const char *text, uint8_t *out, int room)
{
    int n = 0;
    while (*text == ' ')
        ++text;
    while (text[0] && text[1] && text[0] != '\n' && n < room) {
        unsigned v;
        if (sscanf(text, "%2x", &v) != 1)
            break;
        out[n++] = (uint8_t)v;
        text += 2;
    }
    return n;
}

static void report_request(const uint8_t *frame, int length)
{
    printf("req %u %d ", frame[0], length - 4);
    for (int i = 2; i < length - 2; ++i)
        printf("%02x", frame[i]);
    printf("\n");
}

/* Length of the request at the front of buf (0 when none is complete yet). A candidate end
 * is a zero CRC residue; it counts when the next request's header follows, or when the line
 * has gone quiet and nothing follows. */
static int cut_request(const uint8_t *buf, int length, int quiet)
{
    uint16_t crc = 0xFFFF;
    for (int k = 1; k <= length && k <= MAX_FRAME; ++k) {
        crc = crc_step(crc, buf[k - 1]);
        if (k < 4 || crc != 0 || buf[1] != 0x42)
            continue;
        if (k == length && quiet)
            return k;
        if (k + 1 < length && buf[k] == buf[0] && buf[k + 1] == 0x42)
            return k;
    }
    return 0;
}

static void command(modbus_t *ctx, int fd, const char *line, int *answer)
{
    uint8_t bytes[512];
    if (strncmp(line, "answer", 6) == 0) {
        *answer = 1;
    } else if (strncmp(line, "quiet", 5) == 0) {
        *answer = 0;
    } else if (strncmp(line, "send ", 5) == 0) {
        const int n = parse_hex(line + 5, bytes, (int)sizeof bytes);
        if (modbus_send_raw_request(ctx, bytes, n) != n + 2)
            fprintf(stderr, "modbus_peer: send: %s\n", modbus_strerror(errno));
    } else if (strncmp(line, "raw ", 4) == 0) {
        const int n = parse_hex(line + 4, bytes, (int)sizeof bytes);
        if (write(fd, bytes, (size_t)n) != n)
            fprintf(stderr, "modbus_peer: raw: %s\n", strerror(errno));
    }
    printf("ok\n");
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: modbus_peer TTY\n");
        return 2;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    modbus_t *ctx = modbus_new_rtu(argv[1], 115200, 'N', 8, 1);
    if (!ctx || modbus_connect(ctx) != 0) {
        fprintf(stderr, "modbus_peer: %s: %s\n", argv[1], modbus_strerror(errno));
        return 1;
    }
    const int fd = modbus_get_socket(ctx);
    printf("ready\n");

    uint8_t buf[4096];
    int have = 0;
    int answer = 1;
    char line[2048];
    int pending = 0;
    for (;;) {
        struct pollfd p[2] = { { fd, POLLIN, 0 }, { 0, POLLIN, 0 } };
        const int r = poll(p, 2, have > 0 ? QUIET_MS : -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            break;
        int quiet = r == 0;
        if (p[0].revents & POLLIN) {
            const ssize_t n = read(fd, buf + have, sizeof buf - (size_t)have);
            if (n > 0)
                have += (int)n;
            if (have == (int)sizeof buf)
                quiet = 1;
        } else if (p[0].revents & (POLLHUP | POLLERR)) {
            break;
        }
        while (have > 0) {
            int k = cut_request(buf, have, quiet);
            if (k == 0 && !quiet)
                break;
            if (k == 0) {
                printf("bad %d\n", have);
                have = 0;
                break;
            }
            report_request(buf, k);
            if (answer) {
                const uint8_t reply[3] = { buf[0], 0x42, (uint8_t)(k - 4) };
                if (modbus_send_raw_request(ctx, reply, 3) != 5)
                    fprintf(stderr, "modbus_peer: answer: %s\n", modbus_strerror(errno));
            }
            memmove(buf, buf + k, (size_t)(have - k));
            have -= k;
        }
        if (p[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(0, line + pending, sizeof line - 1 - (size_t)pending);
            if (n <= 0)
                break;
            pending += (int)n;
            char *end;
            while ((end = memchr(line, '\n', (size_t)pending)) != NULL) {
                *end = '\0';
                command(ctx, fd, line, &answer);
                const int used = (int)(end - line) + 1;
                memmove(line, end + 1, (size_t)(pending - used));
                pending -= used;
            }
            if (pending == (int)sizeof line - 1)
                pending = 0; /* a line this long is no command */
        }
    }
    modbus_close(ctx);
    modbus_free(ctx);
    return 0;
}
