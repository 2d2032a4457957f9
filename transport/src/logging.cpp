#include "logging.h"

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/time.h>
#include <unistd.h>

#include "../os/os.h"

namespace vxds {

namespace {

std::atomic<int> g_log_level { 0 };
std::atomic<int> g_file_level { 0 };
std::atomic<int> g_wait_limit { -1 };

std::mutex g_narrow_lock; // logout_line
std::mutex g_wide_lock;   // logout_line_u
std::mutex g_error_lock;  // logout_line_err, logout_line_socket_err
std::mutex g_file_lock;   // the log file, shared by all writers

std::atomic<bool> g_file_sink_off { false };

constexpr size_t k_max_line = 8192;

void write_fd_all(int fd, const std::string &s)
{
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

void emit(int level, const std::string &line)
{
    write_fd_all(2, line); // the debugger output of this platform
    if (level > g_file_level.load() || g_file_sink_off.load())
        return;
    const std::string path = log_path();
    if (path.empty())
        return;
    std::lock_guard<std::mutex> guard(g_file_lock);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (!g_file_sink_off.exchange(true))
            write_fd_all(2, "VXDataStream: cannot write the log file " + path + ": "
                                + std::strerror(errno) + ", file logging is off\n");
        return;
    }
    write_fd_all(fd, line);
    ::close(fd);
}

} // namespace

int wait_limit() { return g_wait_limit.load(); }

std::string log_path()
{
    // A function-local static: the load-time constructor asks for it before this file's
    // globals may have been constructed (static links put that object first).
    static const std::string path = vxos::sibling_path(vxos::module_path(), ".log");
    return path;
}

std::string settings_path()
{
    const char *env = std::getenv("VX_DATASTREAM_INI");
    if (env && *env)
        return env;
    static const std::string path = vxos::sibling_path(vxos::module_path(), ".ini");
    return path;
}

static bool key_equal(const std::string &a, const char *b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

static std::string trim(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

bool profile_text(const std::string &text, const char *section, const char *key,
                  std::string &value)
{
    constexpr size_t k_max_profile_line = 8192;
    bool in_section = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const size_t length = end - pos;
        const size_t start = pos;
        pos = end + 1;
        if (length > k_max_profile_line)
            continue;
        const std::string line = trim(text.substr(start, length));
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            in_section = close != std::string::npos
                && key_equal(trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!in_section)
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || !key_equal(trim(line.substr(0, eq)), key))
            continue;
        value = trim(line.substr(eq + 1)); // first key wins
        return true;
    }
    return false;
}

int profile_int(const std::string &text, const char *section, const char *key, int def)
{
    std::string value;
    if (!profile_text(text, section, key, value))
        return def;
    // Leading digits count, anything else gives 0.
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    long long v = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        v = v * 10 + (value[i++] - '0');
        if (v > (long long)INT_MAX + 1)
            v = (long long)INT_MAX + 1;
    }
    v = negative ? -v : v;
    if (v > INT_MAX)
        v = INT_MAX;
    return int(v);
}

static std::string settings_text()
{
    const std::string path = settings_path();
    if (path.empty())
        return {};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string setting_text(const char *key, const std::string &def)
{
    std::string value;
    return profile_text(settings_text(), "main", key, value) ? value : def;
}

int setting(const char *key, int def)
{
    const int value = profile_int(settings_text(), "main", key, def);
    VXLOG(5, "%s=%i", key, value);
    return value;
}

void reload_settings_at_load()
{
    g_wait_limit = setting("Infinite", -1);
}

std::string build_line(const char *source, int line, const std::string &message,
                       bool short_thread_id)
{
    timeval tv {};
    gettimeofday(&tv, nullptr);
    tm local {};
    localtime_r(&tv.tv_sec, &local);
    char prefix[512];
    const int n = std::snprintf(prefix, sizeof prefix,
                                short_thread_id
                                    ? "%s(%i) : [%4d-%02d-%02d %02d:%02d:%02d.%03d %X] - "
                                    : "%s(%i) : [%4d-%02d-%02d %02d:%02d:%02d.%03d %04X] - ",
                                source ? source : "", line, local.tm_year + 1900, local.tm_mon + 1,
                                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                int(tv.tv_usec / 1000), unsigned(gettid()));
    if (n < 0)
        return {};
    std::string out(prefix, size_t(n) < sizeof prefix ? size_t(n) : sizeof prefix - 1);
    const size_t room = k_max_line - 2 > out.size() ? k_max_line - 2 - out.size() : 0;
    if (message.size() <= room) {
        out += message;
    } else {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
            --cut; // never split a UTF-8 sequence
        out.append(message, 0, cut);
    }
    out += "\r\n";
    return out;
}

} // namespace vxds

using namespace vxds;

extern "C" {

void VXSetLogLevel(unsigned level)
{
    if (level <= 6)
        g_log_level = int(level);
}

void VXSetLogFileLevel(int level)
{
    const int v = (level >= 0 && level <= 6) ? level : g_file_level.load();
    g_file_level = std::min(v, g_log_level.load());
}

int logout_line(int level, const char *source, int line, const char *format, ...)
{
    if (level > g_log_level.load())
        return 0;
    va_list ap;
    va_start(ap, format);
    const std::string message = vformat(format, false, ap);
    va_end(ap);
    std::lock_guard<std::mutex> guard(g_narrow_lock);
    const std::string text = build_line(source, line, message, false);
    if (text.empty())
        return -1;
    emit(level, text);
    return 0;
}

int logout_line_u(int level, const char *source, int line, const char16_t *format, ...)
{
    if (level > g_log_level.load())
        return 0;
    const std::string fmt = to_utf8(format);
    va_list ap;
    va_start(ap, format);
    const std::string message = vformat(fmt.c_str(), true, ap);
    va_end(ap);
    std::lock_guard<std::mutex> guard(g_wide_lock);
    emit(level, build_line(source, line, message, false));
    return 0;
}

static void error_line(int level, const char *source, int line, const char *text, int error,
                       bool socket)
{
    if (level > g_log_level.load())
        return;
    char buffer[256];
    const char *msg = strerror_r(error, buffer, sizeof buffer);
    const std::string message = format("%s: ErrorNo=%x ErrorMsg=%s", text ? text : "", error, msg);
    std::lock_guard<std::mutex> guard(g_error_lock);
    emit(level, build_line(source, line, message, socket));
}

void logout_line_err(int level, const char *source, int line, const char *text)
{
    const int error = errno;
    error_line(level, source, line, text, error, false);
    errno = error;
}

void logout_line_socket_err(int level, const char *source, int line, const char *text)
{
    const int error = errno;
    error_line(level, source, line, text, error, true);
    errno = error;
}

} // extern "C"
