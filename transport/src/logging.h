#pragma once
// Internal logging and settings helpers of the transport library.
#include <cstdarg>
#include <string>

#include "vxds.h"

namespace vxds {

// The library-wide limit of every otherwise unbounded wait ("Infinite"; -1 forever).
int wait_limit();
// A finite time-out stays as it is; -1 becomes the wait limit.
inline int bounded(int ms) { return ms < 0 ? wait_limit() : ms; }

// Integer from the settings file, section "main"; logged at level 5.
int setting(const char *key, int default_value);
// A private-profile integer reader over the text of an ini file.
int profile_int(const std::string &text, const char *section, const char *key,
                int default_value);
// Text value from the settings file, section "main", or def when the key is missing.
std::string setting_text(const char *key, const std::string &def);
bool profile_text(const std::string &text, const char *section, const char *key,
                  std::string &value);
std::string settings_path();
std::string log_path();
void reload_settings_at_load();

// printf-style formatting into UTF-8. %ls and %ws take char16_t*; with wide_format (the
// format of a wide writer) a bare %s takes char16_t* too and %hs char*.
std::string vformat(const char *format, bool wide_format, va_list args);
std::string format(const char *format, ...);

std::string to_utf8(const char16_t *text, size_t max = size_t(-1));
std::string to_utf8(const std::u16string &text);
std::u16string to_utf16(const std::string &text);
size_t u16len(const char16_t *text);

// Builds one line (prefix, message, "\r\n", at most 8192 bytes, cut on a UTF-8 boundary).
std::string build_line(const char *source, int line, const std::string &message,
                       bool short_thread_id);

} // namespace vxds

#define VXLOG(level, ...) ::logout_line((level), __FILE_NAME__, __LINE__, __VA_ARGS__)
#define VXLOG_ERR(level, text) ::logout_line_err((level), __FILE_NAME__, __LINE__, (text))
