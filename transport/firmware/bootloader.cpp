#include "bootloader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <thread>

#include "datastream.h"
#include "logging.h"
#include "package.h"
#include "resetmonitor.h"

namespace vxds::fw {

const uint8_t k_upBlock[14]
    = { 0x7E, 0x00, 0x00, 0x09, 0x7E, 0x75, 0x70, 0x42, 0x6C, 0x6F, 0x63, 0x6B, 0x7E, 0xBA };
const uint8_t k_upGrade[14]
    = { 0x7E, 0x00, 0x00, 0x09, 0x7E, 0x75, 0x70, 0x47, 0x72, 0x61, 0x64, 0x65, 0x7E, 0xA6 };
const uint8_t k_upDate[13]
    = { 0x7E, 0x00, 0x00, 0x08, 0x7E, 0x75, 0x70, 0x44, 0x61, 0x74, 0x65, 0x7E, 0xC6 };

namespace {

std::atomic<uint64_t> g_dropped { 0 };

using Clock = std::chrono::steady_clock;

int elapsed_ms(Clock::time_point since)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

void sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void put_be32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t be32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Progress fields are polled by other threads: each is stored whole.
void store(int32_t &field, int value)
{
    __atomic_store_n(&field, int32_t(value), __ATOMIC_RELAXED);
}
void store8(uint8_t &field, int value)
{
    __atomic_store_n(&field, uint8_t(value), __ATOMIC_RELAXED);
}

void drop_unasked(DataStream *ds)
{
    const uint32_t n = ds->m_ring.Clear();
    if (n) {
        g_dropped += n;
        VXLOG(3, "******** Warning:  Get Unwanted Data, recv:%u  !!!!!!!!!!!!!!!!", n);
    }
}

void drain(DataStream *ds, int ms)
{
    const int n = ds->clean(ms);
    if (n > 0) {
        g_dropped += uint64_t(n);
        VXLOG(3, "******** Warning:  Get Unwanted Data, recv:%u  !!!!!!!!!!!!!!!!", unsigned(n));
    }
}

bool read_byte(DataStream *ds, int timeout, uint8_t &c)
{
    return ds->read(&c, 1, timeout, -2, nullptr, 0, nullptr) == 1;
}

bool write_bytes(DataStream *ds, const uint8_t *bytes, size_t n)
{
    return ds->write(bytes, int(n)) != 0;
}

struct Settings
{
    int kernel_response = setting("KernelResponseTimeout", 500);
    int param = setting("ParamTimeout", 2000);
    int next = setting("NextTimeout", 500);
    int exit = setting("ExitTimeout", 500);
    int send_interval = setting("FUSendInterval", -1);
    int extra_flash = std::min(std::max(setting("ExtraFlashSeconds", 0), 0), 180);
    int extra_baud = setting("ExtraBaudRate", 115200);
    int frame_size = setting("FrameSize", 0);
};

bool is_com(DataStream *ds)
{
    return ds->mode() == VXDS_TYPE_SERIAL_PATH;
}

bool set_line(DataStream *ds, int baud)
{
    return ds->setup_com(baud, 8, 0, 0, -1);
}

class Transfer
{
public:
    Transfer(DataStream *ds, UpdateBlock *blocks, int main_count, int ext_count, int mode,
             bool efp, UpdateStatus *status, UpdateProgress *progress, bool use_upgrade,
             const UpdateOptions *options)
        : m_ds(ds), m_blocks(blocks), m_main(main_count), m_ext(ext_count), m_mode(mode),
          m_efp(efp), m_status(status), m_progress(progress), m_default_upgrade(use_upgrade),
          m_options(options)
    {
    }
    int run();

private:
    int block(int n);
    int check(int n, bool ext, bool &in_kernel);
    int switch_to_loader(int n, bool ext, bool use_upgrade, bool &treat_as_main,
                         bool &skip_wait);
    int wait_loader(int n, bool use_upgrade);
    int raise_baud();
    int parameters(int n, bool ext, bool use_upgrade, uint32_t &frame);
    int send_data(const UpdateBlock &b, uint32_t frame);
    int complete(const UpdateBlock &b, bool ext, bool use_upgrade);
    int after_block(int n, bool ext, bool use_upgrade);
    bool extension(int n) const { return m_efp ? (n >= m_main && m_mode == 2) : n >= m_main; }

    DataStream *m_ds;
    UpdateBlock *m_blocks;
    int m_main, m_ext, m_mode;
    bool m_efp;
    UpdateStatus *m_status;
    UpdateProgress *m_progress;
    bool m_default_upgrade;
    const UpdateOptions *m_options;
    Settings m_settings;
    ThreadData m_monitor;
    DeviceEntry m_entry {};
    unsigned m_com = 0;
    vxos::TtyConfig m_saved {};
    bool m_saved_valid = false;
    bool m_was_in_loader = false;  // "<" to the first probe
    bool m_reconnected = false;    // a reconnect ran in the boot-loader wait
    bool m_sent_update = false;    // "~upDate~" was sent in this transfer
    bool m_close_at_end = false;   // "~upGrade~" was accepted
    bool m_baud_changed = false;
};

int Transfer::run()
{
    m_entry = m_ds->m_entry;
    m_com = m_ds->m_com_number;
    if (m_efp || m_main > 0)
        m_monitor.start(m_ds);
    int result = 0;
    for (int n = 0; n < m_main + m_ext && result == 0; ++n)
        result = block(n);
    m_monitor.stop();
    return result;
}

int Transfer::block(int n)
{
    UpdateBlock &b = m_blocks[n];
    const bool ext = extension(n);
    const bool use_upgrade = b.class_bits == 2 || (b.class_bits == 0 && m_default_upgrade);
    store(m_progress->phase, 0);
    store(m_progress->switch_progress, 0);
    if (m_status)
        store(m_status->block_index, n);
    VXLOG(4, "%s", "<<<----------------Step 1: Prepare  ---------------->>>");
    bool in_kernel = false;
    if (n == 0 || (ext && n == m_main)) {
        if (int r = check(n, ext, in_kernel))
            return r;
    }
    bool treat_as_main = !ext, skip_wait = false;
    if (in_kernel) {
        if (int r = switch_to_loader(n, ext, use_upgrade, treat_as_main, skip_wait))
            return r;
    }
    if (treat_as_main && !skip_wait && (n > 0 || in_kernel)) {
        if (int r = wait_loader(n, use_upgrade))
            return r;
    }
    if (is_com(m_ds) && !(m_options && (m_options->flags & VXDS_OPT_KEEP_BAUD))
        && (m_efp || !(ext && n > m_main))) {
        if (int r = raise_baud())
            return r;
    }
    uint32_t frame = 512;
    if (int r = parameters(n, ext, use_upgrade, frame))
        return r;
    if (int r = send_data(b, frame))
        return r;
    if (int r = complete(b, ext, use_upgrade))
        return r;
    return after_block(n, ext, use_upgrade);
}

int Transfer::check(int n, bool ext, bool &in_kernel)
{
    if (!m_ds->is_open())
        return VXDS_FW_PROTOCOL;
    if (is_com(m_ds)) {
        m_saved = m_ds->m_dcb;
        m_saved_valid = true;
    }
    VXLOG(4, "%s", "----------------Checking ----------------");
    drop_unasked(m_ds);
    const uint8_t probe = '?';
    uint8_t c = 0;
    bool check_kernel = false;
    if (!write_bytes(m_ds, &probe, 1))
        return VXDS_FW_PROTOCOL;
    if (read_byte(m_ds, m_settings.kernel_response, c)) {
        if (c == '<' && !ext) {
            m_was_in_loader = true;
            check_kernel = true;
        } else if (c == '!') {
            in_kernel = true;
        } else {
            return VXDS_FW_PROTOCOL;
        }
    } else if (ext) {
        return VXDS_FW_PROTOCOL;
    } else {
        const ParamResult r = sendParam(m_ds, m_settings.param, "!Frames:%u", 9u);
        if (r.ok)
            check_kernel = true;
        else
            in_kernel = true;
    }
    VXLOG(4, "in_kernel:%u check_kernel:%u", unsigned(in_kernel), unsigned(check_kernel));
    (void)n;
    return 0;
}

int Transfer::switch_to_loader(int n, bool ext, bool use_upgrade, bool &treat_as_main,
                               bool &skip_wait)
{
    uint8_t c = 0;
    if (ext) {
        if (!write_bytes(m_ds, k_upBlock, sizeof k_upBlock) && !m_efp)
            return VXDS_FW_PROTOCOL;
        if (read_byte(m_ds, m_settings.kernel_response, c)) {
            if (c != 0x06)
                return VXDS_FW_PROTOCOL;
            skip_wait = true;
            return 0;
        }
        if (is_com(m_ds)) {
            const int current = int(m_ds->m_dcb.baud);
            for (int baud : { m_settings.extra_baud, 9600 }) {
                if (baud == current)
                    continue;
                m_ds->setup_com(baud, -1, -1, -1, -1);
                if (!write_bytes(m_ds, k_upBlock, sizeof k_upBlock))
                    return VXDS_FW_PROTOCOL;
                if (read_byte(m_ds, m_settings.kernel_response, c)) {
                    if (c != 0x06)
                        return VXDS_FW_PROTOCOL;
                    if (m_status)
                        store8(m_status->baud_fallback, 1);
                    skip_wait = true;
                    return 0;
                }
            }
        }
        treat_as_main = true;
        if (!m_efp)
            return 0; // waits for "<" without further switch commands
    }
    if (use_upgrade) {
        if (!write_bytes(m_ds, k_upGrade, sizeof k_upGrade)) {
            if (!m_efp)
                return VXDS_FW_PROTOCOL;
        } else if (read_byte(m_ds, m_settings.kernel_response, c)) {
            if (c != 0x06)
                return VXDS_FW_PROTOCOL;
            m_close_at_end = true;
        }
    }
    if (m_blocks[n].class_bits != 2) {
        if (!write_bytes(m_ds, k_upDate, sizeof k_upDate))
            return VXDS_FW_PROTOCOL;
        m_sent_update = true;
        if (!read_byte(m_ds, m_settings.kernel_response, c))
            VXLOG(4, "cmd_upDate reponse: 0x%02X", 0u);
    }
    return 0;
}

int Transfer::wait_loader(int n, bool use_upgrade)
{
    int total = 10000, per_try = 10;
    if (n == 0) {
        total = m_options ? m_options->boot_wait_ms : 0;
        total = total == 0 ? 20000 : std::max(total, 4000);
        per_try = m_options ? m_options->try_wait_ms : 0;
        per_try = per_try <= 9 ? 10 : per_try;
    }
    if (is_com(m_ds))
        set_line(m_ds, 9600);
    drain(m_ds, 20);
    if (n == 0 && m_monitor.uses_vcom && !use_upgrade && m_sent_update
        && !(m_options && (m_options->flags & VXDS_OPT_NO_FORCE_CLOSE))) {
        VXLOG(3, "%s", "Force Close VEDED Serial Port");
        m_ds->close();
    }
    const auto t0 = Clock::now();
    bool reconnect_tried = false;
    for (;;) {
        drop_unasked(m_ds);
        const uint8_t probe = '?';
        if (!write_bytes(m_ds, &probe, 1)) {
            if (n > 0)
                return VXDS_FW_PROTOCOL;
            VXLOG(3, "write failed. close. can_reconnect:%u enable_detect_usb:%u",
                  unsigned(m_sent_update), unsigned(m_monitor.started()));
            m_ds->close();
            if (!(m_sent_update && (m_monitor.started() || m_com)) || reconnect_tried)
                return VXDS_FW_PROTOCOL;
            reconnect_tried = true;
            if (!wait_and_reconnect(m_ds, &m_monitor, m_com, m_entry, "wait_loader"))
                return VXDS_FW_PROTOCOL;
            m_reconnected = true;
            continue;
        }
        uint8_t c = 0;
        if (read_byte(m_ds, per_try, c)) {
            if (c == '<') {
                VXLOG(4, "%s=%i", "Send", elapsed_ms(t0));
                return 0;
            }
            VXLOG(3, "********** Error: Invalid Reponse ch:%02X !!!!!!!!!!", unsigned(c));
            drain(m_ds, 20);
            continue;
        }
        const int percent = int(int64_t(elapsed_ms(t0)) * 100 / total);
        store(m_progress->switch_progress, std::min(percent, 100));
        if (percent >= 100)
            return VXDS_FW_PROTOCOL;
    }
}

int Transfer::raise_baud()
{
    const int extra = m_settings.extra_baud;
    const vxos::TtyConfig &d = m_ds->m_dcb;
    if (int(d.baud) == extra && d.data_bits == 8 && d.parity == 0 && d.stop_code == 0) {
        VXLOG(4, "%s", "BaudRate is 115200. No need to change");
        return 0;
    }
    m_baud_changed = true;
    if (sendParam(m_ds, m_settings.param, "#COMM:%i,8,0,1", extra).ok) {
        sleep_ms(20);
        set_line(m_ds, extra);
        const uint8_t star = '*';
        if (!write_bytes(m_ds, &star, 1))
            return VXDS_FW_PROTOCOL;
        uint8_t c = 0;
        if (!read_byte(m_ds, 200, c) || c != '*')
            VXLOG(3, "%s", "******** Error: No reponse to change BaudRate ********");
    }
    return 0;
}

int Transfer::parameters(int n, bool ext, bool use_upgrade, uint32_t &frame)
{
    const UpdateBlock &b = m_blocks[n];
    store(m_progress->switch_progress, 100);
    store(m_progress->param_progress, 1);
    store(m_progress->phase, 1);
    drain(m_ds, 20);
    const bool fixed = m_settings.frame_size != 0;
    frame = fixed ? uint32_t(std::min(std::max(m_settings.frame_size, 32), 32747)) : 512;
    auto frames = [&] { return uint32_t((uint64_t(b.length) + frame - 1) / frame); };
    VXLOG(4, "%s", "----------------Step 2: Set parameters ----------------");
    const int t = m_settings.param;
    if (!sendParam(m_ds, t, "!DataLens:%u", b.length).ok) {
        if (!m_baud_changed)
            return VXDS_FW_PROTOCOL;
        set_line(m_ds, m_settings.extra_baud);
        drain(m_ds, 20);
        if (!sendParam(m_ds, t, "!DataLens:%u", b.length).ok)
            return VXDS_FW_PROTOCOL;
    }
    const char *code = kindCode(b.kind);
    const bool numbered
        = b.kind == VXDS_BLOCK_FLAH && (m_efp || use_upgrade || ext);
    const ParamResult type = numbered
        ? sendParam(m_ds, t, "!FileType:%s%.4s:%u", b.prefix, code, b.number)
        : sendParam(m_ds, t, "!FileType:%s%.4s", b.prefix, code);
    if (!type.ok)
        return VXDS_FW_PROTOCOL;
    if (!sendParam(m_ds, t, "!FrameSize:%u", frame).ok
        || !sendParam(m_ds, t, "!Frames:%u", frames()).ok)
        return VXDS_FW_PROTOCOL;
    const ParamResult start = sendParam(m_ds, ext ? 3000 : t, "%s", ">Start");
    if (start.ok)
        return 0;
    VXLOG(3, "    >Start reponse:%02X(%c) ", unsigned(uint8_t(start.code)),
          start.code ? start.code : ' ');
    if (!fixed && frame != 256 && (start.code == '3' || start.code == '4')) {
        frame = 256;
        if (!sendParam(m_ds, t, "!FrameSize:%u", frame).ok
            || !sendParam(m_ds, t, "!Frames:%u", frames()).ok)
            return VXDS_FW_PROTOCOL;
    }
    if (start.code == '4') {
        sendParam(m_ds, 4000, "%s", ">Erase");
        uint8_t c = 0;
        do {
            if (!read_byte(m_ds, 4000, c))
                return VXDS_FW_PROTOCOL;
        } while (c == '.');
        if (c != ';')
            return VXDS_FW_PROTOCOL;
        drain(m_ds, 20);
        return 0;
    }
    if (start.code == '3')
        return sendParam(m_ds, 150000, "%s", ">Erase").ok ? 0 : VXDS_FW_PROTOCOL;
    if (start.code == '2' && ext) {
        VXLOG(3, "Retry...   Please press reset button on the scanner in %u ms.", 10000u);
        if (m_status)
            store8(m_status->reset_prompt, 1);
        const auto t0 = Clock::now();
        for (;;) {
            const ParamResult r = sendParam(m_ds, t, "%s", ">Retry");
            if (r.ok)
                break;
            const int ms = elapsed_ms(t0);
            if (r.code != '2' || ms >= 10000) {
                if (m_status)
                    store8(m_status->reset_prompt, 0);
                return VXDS_FW_PROTOCOL;
            }
            store(m_progress->param_progress, ms * 100 / 10000);
        }
        if (m_status)
            store8(m_status->reset_prompt, 0);
        VXLOG(4, "%s=%i", "Erase", elapsed_ms(t0));
        return 0;
    }
    return VXDS_FW_PROTOCOL;
}

int Transfer::send_data(const UpdateBlock &b, uint32_t frame)
{
    store(m_progress->param_progress, 100);
    store(m_progress->send_progress, 0);
    store(m_progress->phase, 2);
    drop_unasked(m_ds);
    VXLOG(4, "%s", "----------------Step 3: Sending data ----------------");
    return sendDataFrames(m_ds, b, frame, m_settings.send_interval, m_progress);
}

int Transfer::complete(const UpdateBlock &b, bool ext, bool use_upgrade)
{
    store(m_progress->send_progress, 100);
    store(m_progress->finish_progress, 0);
    store(m_progress->phase, 3);
    VXLOG(4, "%s", "----------------Step 4: Wait Update to complete ----------------");
    const bool slow = b.kind == VXDS_BLOCK_FLAH && use_upgrade
        && ((b.number >= 9990 && b.number <= 9995) || b.number == 9998);
    const int64_t budget = int64_t(slow ? 500 : 50) * (b.length / 1024)
        + int64_t(m_settings.extra_flash) * 1000 + 3000;
    auto t0 = Clock::now();
    const auto start = t0;
    for (;;) {
        uint8_t c = 0;
        if (read_byte(m_ds, 100, c)) {
            if (c == '^')
                break;
            if (c == '*') {
                t0 = Clock::now();
                continue;
            }
            VXLOG(2, "write error reported: 0x%02X", unsigned(c));
            return VXDS_FW_WRITE_ERROR;
        }
        if (!ext && !use_upgrade)
            break;
        const int percent = int(int64_t(elapsed_ms(t0)) * 100 / budget);
        store(m_progress->finish_progress, std::min(percent, 100));
        if (percent >= 100)
            return VXDS_FW_PROTOCOL;
    }
    VXLOG(4, "%s=%i", "Program", elapsed_ms(start));
    return 0;
}

int Transfer::after_block(int n, bool ext, bool use_upgrade)
{
    const int done = n + 1;
    const uint32_t bits = m_blocks[n].class_bits;
    if (done == m_main || done == m_main + m_ext) {
        const bool exit = m_efp ? !(m_mode == 3 && (use_upgrade || ext)) : (use_upgrade || ext);
        if (exit && !sendParam(m_ds, m_settings.exit, "%s", "@Exit").ok)
            VXLOG(3, "%s", "@Exit refused");
        store(m_progress->finish_progress, 100);
        drain(m_ds, 10);
        if (m_reconnected || m_was_in_loader) {
            VXLOG(3, "%s", "Close Port and Try to reconnect");
            m_ds->close();
            // the reader must come back: a transfer that cannot reopen it has not succeeded
            if (!wait_and_reconnect(m_ds, &m_monitor, m_com, m_entry, "upgrade_kernel_impl"))
                return VXDS_FW_PROTOCOL;
        } else if (m_close_at_end) {
            VXLOG(3, "%s", "Close Port");
            m_ds->close();
        } else if (is_com(m_ds) && m_saved_valid) {
            m_ds->apply_dcb(m_saved);
            if (m_main > 0 && m_ext > 0)
                sleep_ms(1000);
        }
        return 0;
    }
    if (m_efp) {
        if (m_mode == 3) {
        } else if (m_mode == 1) {
            sendParam(m_ds, m_settings.next, "%s", "@NextDown");
        } else if (ext) {
            drain(m_ds, 100);
            sendParam(m_ds, m_settings.next, "%s", "@NextBlock");
        } else if (bits == 0 || bits == 2 || bits == 4) {
            sendParam(m_ds, m_settings.next, "%s", "@NextDown");
        }
    } else if (ext) {
        drain(m_ds, 100);
        if (!sendParam(m_ds, m_settings.next, "%s", "@NextBlock").ok)
            VXLOG(3, "%s", "@NextBlock refused");
    } else if (use_upgrade) {
        if (!sendParam(m_ds, m_settings.next, "%s", "@NextDown").ok)
            VXLOG(3, "%s", "@NextDown refused");
    }
    store(m_progress->finish_progress, 100);
    return 0;
}

int entry(DataStream *ds, UpdateBlock *blocks, int main_count, int ext_count, int mode, bool efp,
          UpdateStatus *status, UpdateProgress *progress, bool use_upgrade,
          const UpdateOptions *options)
{
    const char *name = efp ? "upgrade_kernel_efp" : "upgrade_kernel";
    VXLOG(4, "Enter %s", name);
    const int limit = efp ? 16 : 4;
    const int total = main_count + ext_count;
    if (!ds || !blocks || main_count < 0 || ext_count < 0 || total == 0 || total > limit
        || (!efp && (main_count > 4 || ext_count > 4)) || (progress && (total != 1 || status))) {
        VXLOG(2, "%s=%i", "error", VXDS_FW_INVALID);
        return VXDS_FW_INVALID;
    }
    for (int i = 0; i < total; ++i) {
        const UpdateBlock &b = blocks[i];
        if (!b.data || b.length == 0 || b.kind < 1 || b.kind > 4
            || (!efp && i >= main_count && b.kind != VXDS_BLOCK_FLAH)) {
            VXLOG(2, "%s=%i", "error", VXDS_FW_INVALID);
            return VXDS_FW_INVALID;
        }
    }
    if (!ds->is_open())
        return VXDS_FW_NOT_OPEN;
    UpdateStatus own {};
    if (!status)
        status = &own;
    std::memset(status, 0, sizeof *status);
    if (progress)
        std::memset(progress, 0, sizeof *progress);
    for (int i = 0; i < total; ++i) {
        const bool ext = efp ? (i >= main_count && mode == 2) : i >= main_count;
        status->block_kinds[i] = uint8_t(ext && (!efp || mode == 2) ? 16 : blocks[i].kind);
    }
    UpdateProgress *fields = progress ? progress : reinterpret_cast<UpdateProgress *>(status);
    Transfer t(ds, blocks, main_count, ext_count, mode, efp, status, fields, use_upgrade, options);
    const int result = t.run();
    if (result) {
        sendParam(ds, 100, "%s", "@Exit");
        VXLOG(2, "%s=%i", "error", result);
    }
    return result;
}

} // namespace

int sendDataFrames(DataStream *ds, const UpdateBlock &b, uint32_t frame, int interval_ms,
                   UpdateProgress *progress)
{
    const uint32_t frames = uint32_t((uint64_t(b.length) + frame - 1) / frame);
    std::vector<uint8_t> out;
    uint8_t c = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        if (interval_ms >= 0 && interval_ms <= 200)
            sleep_ms(interval_ms);
        if (progress)
            store(progress->send_progress, int(uint64_t(i) * 100 / frames));
        const size_t at = size_t(i) * frame;
        dataFrame(b.data + at, std::min<size_t>(frame, b.length - at), frame, out);
        if (!write_bytes(ds, out.data(), out.size()))
            return VXDS_FW_PROTOCOL;
        if (!read_byte(ds, 4000, c) || c != '*') {
            VXLOG(2, "frame %u of %u: no acknowledgement", i, frames);
            return VXDS_FW_PROTOCOL;
        }
    }
    if (!read_byte(ds, 4000, c) || c != '*')
        return VXDS_FW_PROTOCOL;
    return 0;
}

uint64_t droppedBytes()
{
    return g_dropped.load();
}

const char *kindCode(uint32_t kind)
{
    static const char *const codes[] = { "????", "boot", "kern", "flah", "appl" };
    return kind <= 4 ? codes[kind] : codes[0];
}

std::vector<uint8_t> paramFrame(const std::string &text)
{
    std::vector<uint8_t> f(4 + text.size() + 4);
    f[0] = 0x02;
    f[1] = 0x05;
    f[2] = uint8_t(text.size() >> 8);
    f[3] = uint8_t(text.size());
    std::memcpy(f.data() + 4, text.data(), text.size());
    put_be32(f.data() + 4 + text.size(), crc32(0, f.data(), 4 + text.size()));
    return f;
}

void dataFrame(const uint8_t *image, size_t length, size_t frame_size, std::vector<uint8_t> &out)
{
    out.assign(1 + frame_size + 4, 0);
    out[0] = 0x02;
    std::memcpy(out.data() + 1, image, std::min(length, frame_size));
    put_be32(out.data() + 1 + frame_size, crc32(0, out.data(), 1 + frame_size));
}

int parseParamReply(const uint8_t *reply, size_t length, char *code)
{
    if (length < 4 || reply[0] != 0x02 || reply[1] != 0x05)
        return -1;
    const size_t l = size_t(reply[2]) << 8 | reply[3];
    if (l < 1 || l > 249 || length != 4 + l + 4)
        return -1;
    if (crc32(0, reply, 4 + l) != be32(reply + 4 + l))
        return -1;
    if (code)
        *code = char(reply[4]);
    return reply[4] == '0' ? 1 : 0;
}

ParamResult sendParam(DataStream *ds, int timeout, const char *format, ...)
{
    ParamResult result;
    char text[252];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n <= 0 || n > 251)
        return result;
    VXLOG(5, "param %s", text);
    const std::vector<uint8_t> frame = paramFrame(std::string(text, size_t(n)));
    if (!write_bytes(ds, frame.data(), frame.size()))
        return result;
    uint8_t reply[4 + 249 + 4];
    // The boot-loader wait probes faster than a slow link answers: "<" to earlier probes can
    // trail in after the drain, ahead of this reply; "<" never starts a reply frame.
    int head = 0;
    for (int skipped = 0; skipped < 256 && read_byte(ds, timeout, reply[0]); ++skipped) {
        if (reply[0] != '<') {
            head = 1 + ds->read(reply + 1, 3, ds->next_timeout(), ds->next_timeout(), nullptr, 0,
                                nullptr);
            break;
        }
        ++g_dropped;
    }
    bool valid = head == 4 && reply[0] == 0x02 && reply[1] == 0x05;
    size_t l = valid ? (size_t(reply[2]) << 8 | reply[3]) : 0;
    valid = valid && l >= 1 && l <= 249;
    if (valid)
        valid = ds->read(reply + 4, int(l + 4), 500, 100, nullptr, 0, nullptr) == int(l + 4);
    char code = 0;
    if (!valid || parseParamReply(reply, 4 + l + 4, &code) < 0) {
        VXLOG(3, "param %s: no valid reply", text);
        drain(ds, 20);
        return result;
    }
    result.code = code;
    result.ok = code == '0';
    return result;
}

int upgrade_kernel(DataStream *ds, UpdateBlock *blocks, int main_count, UpdateStatus *status,
                   UpdateProgress *progress, bool use_upgrade, const UpdateOptions *options,
                   int ext_count)
{
    return entry(ds, blocks, main_count, ext_count, 0, false, status, progress, use_upgrade,
                 options);
}

int upgrade_kernel_efp(DataStream *ds, UpdateBlock *blocks, int main_count, int transfer_mode,
                       UpdateStatus *status, UpdateProgress *progress, bool use_upgrade,
                       const UpdateOptions *options, int ext_count)
{
    return entry(ds, blocks, main_count, ext_count, transfer_mode, true, status, progress,
                 use_upgrade, options);
}

} // namespace vxds::fw
