// The machine's COM ports, and the line settings a reader answers at on each of them.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../os/os.h"
#include "../os/tty_ports.h"
#include "logging.h"
#include "serial.h"

namespace vxds {

namespace {

const int k_rates[9] = { 115200, 9600, 57600, 38400, 19200, 14400, 4800, 2400, 1200 };
const uint8_t k_ping = '?';
const uint8_t k_pong = '!';
const uint8_t k_frame_probe[13] = { 0x7E, 0x01, '0', '0', '0', '0', '@', '_', '_', '_', '?',
                                    0x3B, 0x03 };
const uint8_t k_frame_answer[14] = { 0x02, 0x01, '0', '0', '0', '0', '@', '_', '_', '_', '?',
                                     0x05, 0x3B, 0x03 };
const uint8_t k_old_probe[10] = { 0x7E, 0x00, 0x00, 0x05, 0x33, 0x48, 0x30, 0x34, 0x30, 0xB5 };

struct Context
{
    std::mutex lock;
    SerialSettings *cursor = nullptr;
    SerialSettings *end = nullptr;
    unsigned answer_ms = 0;
    int detect_old = 0;
    int seq_detect = 0;
    bool polling = true;
};

void reset(SerialSettings &r)
{
    r.baud = 0;
    r.data_bits = 8;
    r.stop_bits = 0;
    r.parity = 0;
    r.flow = 0;
    r.status = 0;
}

struct Step
{
    int rate;
    int parity;
};

// Standard rate scan: the two likely rates first, unless the settings ask for table order.
std::vector<Step> standard_steps(bool sequential)
{
    std::vector<Step> s;
    if (sequential) {
        for (int r : k_rates)
            for (int p : { 0, 2 })
                s.push_back({ r, p });
        return s;
    }
    for (const Step &first : { Step { 115200, 0 }, Step { 115200, 2 }, Step { 9600, 0 },
                               Step { 9600, 2 } })
        s.push_back(first);
    for (int p : { 0, 2 })
        for (int i = 2; i < 9; ++i)
            s.push_back({ k_rates[i], p });
    return s;
}

std::vector<Step> extended_steps(bool sequential)
{
    std::vector<Step> s;
    if (sequential) {
        for (int r : k_rates)
            for (int p : { 0, 1, 2 })
                s.push_back({ r, p });
        return s;
    }
    for (int r : { 115200, 9600 })
        for (int p : { 0, 1, 2 })
            s.push_back({ r, p });
    for (int p : { 0, 1, 2 })
        for (int i = 2; i < 9; ++i)
            s.push_back({ k_rates[i], p });
    return s;
}

class Probe
{
public:
    Probe(Context &c, Serial &port, SerialSettings &r, int extend)
        : m_ctx(c), m_port(port), m_rec(r), m_extend(extend)
    {
    }

    bool run()
    {
        const unsigned limit = unsigned(setting("SerialReponseTime", 2000));
        m_r = std::min(std::max(m_ctx.answer_ms, 50u), limit);
        reset(m_rec);
        m_port.close();
        std::snprintf(m_label, sizeof m_label, "[%04X COM%u]",
                      unsigned(std::hash<std::thread::id>()(std::this_thread::get_id()) & 0xFFFF),
                      unsigned(m_rec.port));
        VXLOG(5, "%s Try to open", m_label);
        int err = 0;
        if (!m_port.open(m_rec.port, true, m_ctx.polling, &err)) {
            VXLOG(2, "%s Failed to open, Error:%u", m_label, unsigned(err));
            m_rec.status = uint8_t(err ? err : VXDS_ERR_SYSTEM);
            return false;
        }
        if (m_extend & 1)
            VXLOG(5, "%s clean data beg, com_type=%i", m_label, int(m_rec.kind));
        else
            VXLOG(5, "%s clean data beg", m_label);
        m_port.drain_gaps(50, 20, 3000);
        if (m_rec.kind == 6 || m_rec.kind == 7)
            return virtual_port();
        return (m_extend & 1) ? extended() : standard();
    }

private:
    bool ping(int timeout)
    {
        uint8_t scratch[512];
        while (m_port.read_queued(scratch, sizeof scratch) > 0) {
        }
        if (!m_port.write(&k_ping, 1))
            return false;
        uint8_t answer = 0;
        return m_port.timed_read(&answer, 1, timeout) == 1 && answer == k_pong;
    }

    bool virtual_port()
    {
        VXLOG(5, "%s Virtual Serial Port", m_label);
        if (!m_port.setup(115200, 8, 0, 0)) {
            m_rec.status = 1;
            return false;
        }
        if (ping(int(std::max(m_r, 300u)))) {
            VXLOG(5, "%s baudrate = 115200", m_label);
            m_rec.baud = 115200;
        }
        VXLOG(5, "%s Virtual Serial Port End", m_label);
        return true;
    }

    int t1(int rate) const { return int(m_r) + 4 + 4 * (10000 / rate); }
    int t_frame(int factor, int rate, int parity, int stop) const
    {
        const int p = parity ? 1 : 0, s = stop == 2 ? 1 : 0;
        return int(m_r) + factor * ((10 + p + s) * 1000 / rate + 1);
    }

    enum class Answer { None, Frame, Old, Other };
    Answer frame_answer(int rate, int parity_found, int stop)
    {
        if (!m_port.write(k_frame_probe, sizeof k_frame_probe))
            return Answer::Other; // the caller decides what a failed write means
        uint8_t in[4096];
        const int n = m_port.timed_read(in, sizeof in, t_frame(32, rate, parity_found, stop));
        if (n == 0)
            return Answer::None;
        if (n == int(sizeof k_frame_answer) && !std::memcmp(in, k_frame_answer, sizeof k_frame_answer))
            return Answer::Frame;
        if ((n == 1 && in[0] == '!') || (n == 2 && in[0] == 0x15 && in[1] == '!'))
            return Answer::Old;
        return Answer::Other;
    }

    // The old protocol's answer: 02 00 H L and H*256+L+1 more bytes, which are not examined.
    bool old_answer(int rate, int parity_found, int stop)
    {
        const int t3 = t_frame(24, rate, parity_found, stop);
        uint8_t head[4];
        if (m_port.timed_read(head, 4, t3) != 4 || head[0] != 0x02 || head[1] != 0x00)
            return false;
        const int n = head[2] * 256 + head[3] + 1;
        if (n > 4096) {
            m_port.drain(t3);
        } else {
            std::vector<uint8_t> rest(size_t(n) + 1);
            m_port.timed_read(rest.data(), n, t3);
        }
        return true;
    }

    void found(int data_bits, int stop, int parity)
    {
        m_rec.data_bits = uint8_t(data_bits);
        m_rec.stop_bits = uint8_t(stop);
        m_rec.parity = uint8_t(parity);
    }

    bool standard()
    {
        int rate = 0, parity = 0;
        for (const Step &s : standard_steps(m_ctx.seq_detect == 1)) {
            if (!m_port.setup(s.rate, 8, 0, s.parity)) {
                m_rec.status = 1;
                VXLOG(2, "%s Error: failed to change BaudRate:%u parity:%u", m_label,
                      unsigned(s.rate), unsigned(s.parity));
                return false;
            }
            const uint32_t errors = m_port.pending_errors();
            if (ping(t1(s.rate))) {
                rate = s.rate;
                parity = s.parity;
                // a parity or framing error while nothing was expected: even parity
                if (parity == 0 && m_port.pending_errors() != errors)
                    parity = 2;
                break;
            }
        }
        if (!rate)
            return false;
        VXLOG(5, "%s Extra detect", m_label);
        m_port.drain(20);
        m_rec.baud = rate;
        VXLOG(5, "detect stopbits and paritys. Current BaudRate:%u parity:%u\n", unsigned(rate),
              unsigned(parity));
        bool old = false;
        for (int bits = 8; bits >= 5; --bits) {
            for (int stop : { 0, 2 }) {
                for (int p = parity; p <= 2; ++p) {
                    VXLOG(5, "Change to parity:%u  stopbits:%u\n", unsigned(p), unsigned(stop));
                    if (!m_port.setup(rate, bits, stop, p))
                        return false;
                    m_port.drain(2);
                    if (!m_port.is_open())
                        return false;
                    const Answer a = frame_answer(rate, parity, stop);
                    if (!m_port.is_open())
                        return false; // the probe could not be written
                    if (a == Answer::None)
                        continue;
                    if (a == Answer::Frame) {
                        found(bits, stop, p);
                        return true;
                    }
                    if (a == Answer::Old) {
                        old = true;
                        if (m_ctx.detect_old != 1 && m_ctx.detect_old != 3)
                            return false;
                    }
                    break; // old or other answer: next stop code
                }
            }
        }
        if (!old)
            return false;
        for (int bits = 8; bits >= 5; --bits) {
            for (int stop : { 0, 2 }) {
                for (int p = parity; p <= 2; ++p) {
                    VXLOG(5, "--- Change to parity:%u  stopbits:%u\n", unsigned(p), unsigned(stop));
                    if (!m_port.setup(rate, bits, stop, p) || !m_port.is_open())
                        return false;
                    if (!m_port.write(k_old_probe, sizeof k_old_probe))
                        return false;
                    if (old_answer(rate, parity, stop)) {
                        found(bits, stop, p);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    bool extended()
    {
        const std::vector<Step> steps = extended_steps(m_ctx.seq_detect == 1);
        for (int stop : { 0, 2 }) {
            for (int bits = 8; bits >= 5; --bits) {
                for (const Step &s : steps) {
                    VXLOG(5, "COM%d baudrate=%d", int(m_rec.port), s.rate);
                    if (!m_port.setup(s.rate, bits, stop, s.parity)) {
                        m_rec.status = 1;
                        VXLOG(2, "%s Error: failed to change BaudRate:%u parity:%u", m_label,
                              unsigned(s.rate), unsigned(s.parity));
                        return false;
                    }
                    const uint32_t errors = m_port.pending_errors();
                    if (!ping(t1(s.rate)))
                        continue;
                    VXLOG(5, "%s: COM%d baurate=%d databits=%d stopbits=%d parity=%d", "Found",
                          int(m_rec.port), s.rate, bits, stop, s.parity);
                    int parity = s.parity;
                    if (parity == 0 && m_port.pending_errors() != errors)
                        parity = 2;
                    m_port.drain(20);
                    m_rec.baud = s.rate;
                    m_rec.data_bits = uint8_t(bits);
                    m_port.drain(2);
                    if (!m_port.is_open())
                        return false;
                    const Answer a = frame_answer(s.rate, parity, stop);
                    if (!m_port.is_open()) {
                        // a failed write closes the port: reopen it for the next step
                        int err = 0;
                        if (!m_port.open(m_rec.port, true, m_ctx.polling, &err))
                            return false;
                        continue;
                    }
                    if (a == Answer::Frame) {
                        m_rec.stop_bits = uint8_t(stop);
                        m_rec.parity = uint8_t(parity);
                        return true;
                    }
                    if (a == Answer::Old && (m_ctx.detect_old == 1 || m_ctx.detect_old == 3)) {
                        if (m_port.write(k_old_probe, sizeof k_old_probe)
                            && old_answer(s.rate, parity, stop)) {
                            m_rec.stop_bits = uint8_t(stop);
                            m_rec.parity = uint8_t(parity);
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    Context &m_ctx;
    Serial &m_port;
    SerialSettings &m_rec;
    int m_extend;
    unsigned m_r = 0;
    char m_label[32] = {};
};

void worker(Context *ctx)
{
    Serial port;
    const int extend = setting("SerialDetectExtend", 0);
    const int skip = setting("SkipCOM", 0);
    for (;;) {
        SerialSettings *r;
        {
            std::lock_guard<std::mutex> guard(ctx->lock);
            if (ctx->cursor >= ctx->end)
                break;
            r = ctx->cursor++;
        }
        if (skip && r->port == unsigned(skip))
            continue;
        VXLOG(5, "Detect COM%u ---{{{", unsigned(r->port));
        if ((extend & 2) && r->kind != 7)
            continue;
        if ((extend & 4) && r->kind == 7) {
            r->baud = 115200;
            r->data_bits = 8;
            r->stop_bits = 0;
            r->parity = 0;
            continue;
        }
        Probe probe(*ctx, port, *r, extend);
        if (probe.run())
            VXLOG(5, "Detect COM%u baudrate=%d databits=%d stopbits=%d parity=%d ---}}}",
                  unsigned(r->port), int(r->baud), int(r->data_bits), int(r->stop_bits),
                  int(r->parity));
        else
            VXLOG(5, "Detect COM%u Fail. ---}}}", unsigned(r->port));
    }
    port.close();
}

} // namespace

} // namespace vxds

using namespace vxds;

extern "C" {

int vxds_enum_serial_ports(SerialSettings *ports, int capacity)
{
    if (!ports || capacity <= 0)
        return 0;
    int count = 0;
    for (const vxos::TtyPort &p : vxos::tty_ports()) {
        const unsigned number = vxos::com_port_number(p.node);
        if (number == 0 || number > 65535)
            continue;
        int at = count;
        while (at > 0 && ports[at - 1].port > number)
            --at;
        if (at > 0 && ports[at - 1].port == number)
            continue; // the first port seen for a number wins
        if (count >= capacity)
            return count;
        std::memmove(ports + at + 1, ports + at, size_t(count - at) * sizeof *ports);
        std::memset(&ports[at], 0, sizeof *ports);
        ports[at].port = uint16_t(number);
        ports[at].kind = p.kind;
        ++count;
    }
    return count;
}

int vxds_detect_serial_settings(SerialSettings *ports, int count, int answer_ms)
{
    if (!ports || count <= 0)
        return 0;
    for (int i = 0; i < count; ++i)
        reset(ports[i]);
    Context ctx;
    ctx.cursor = ports;
    ctx.end = ports + count;
    ctx.answer_ms = unsigned(answer_ms);
    ctx.detect_old = setting("DetectOld", 0);
    ctx.seq_detect = setting("SeqDetect", 0);
    ctx.polling = setting("NoPollingRead", 0) == 0;
    VXLOG(5, "PollingRead:%u", unsigned(ctx.polling));
    std::vector<std::thread> workers;
    for (int i = 0; i < std::min(count, 16); ++i) {
        try {
            workers.emplace_back(worker, &ctx);
        } catch (const std::system_error &) {
            break;
        }
    }
    if (workers.empty())
        return 0;
    // The workers use the caller's array: the call ends only when every one has.
    VXLOG(6, "%s(%d)-%s WaitForMultipleObjects Begin", __FILE_NAME__, __LINE__,
          "vxds_detect_serial_settings");
    for (std::thread &t : workers)
        t.join();
    VXLOG(6, "%s(%d)-%s WaitForMultipleObjects End", __FILE_NAME__, __LINE__,
          "vxds_detect_serial_settings");
    VXLOG(5, "detect ports:%u end", unsigned(count));
    return count;
}

} // extern "C"
