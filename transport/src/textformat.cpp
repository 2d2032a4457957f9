#include <cstdio>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "logging.h"

namespace vxds {

size_t u16len(const char16_t *text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

static void append_utf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string to_utf8(const char16_t *text, size_t max)
{
    std::string out;
    if (!text)
        return out;
    for (size_t i = 0; i < max && text[i]; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < max && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

std::string to_utf8(const std::u16string &text)
{
    return to_utf8(text.c_str(), text.size());
}

std::u16string to_utf16(const std::string &text)
{
    std::u16string out;
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        uint32_t c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= n + (extra == 0 ? 1 : 0)) {
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        if (extra) {
            c &= (0x3F >> extra);
            bool ok = true;
            for (int k = 1; k <= extra; ++k) {
                if (i + size_t(k) >= n || (s[i + k] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                c = (c << 6) | (s[i + k] & 0x3F);
            }
            if (!ok) {
                out += char16_t(0xFFFD);
                ++i;
                continue;
            }
        }
        i += size_t(extra) + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string vformat(const char *fmt, bool wide_format, va_list args)
{
    std::string out;
    if (!fmt)
        return out;
    va_list ap;
    va_copy(ap, args);
    char piece[512];
    for (const char *p = fmt; *p;) {
        if (*p != '%') {
            const char *next = std::strchr(p, '%');
            const size_t len = next ? size_t(next - p) : std::strlen(p);
            out.append(p, len);
            p += len;
            continue;
        }
        const char *start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string spec = "%";
        while (*p && std::strchr("-+ #0'", *p))
            spec += *p++;
        int width = -1, precision = -1;
        if (*p == '*') {
            width = va_arg(ap, int);
            spec += std::to_string(width);
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            width = 0;
            while (*p >= '0' && *p <= '9') {
                width = width * 10 + (*p - '0');
                spec += *p++;
            }
        }
        if (*p == '.') {
            spec += *p++;
            if (*p == '*') {
                precision = va_arg(ap, int);
                spec += std::to_string(precision < 0 ? 0 : precision);
                ++p;
            } else {
                std::string digits;
                while (*p >= '0' && *p <= '9')
                    digits += *p++;
                precision = digits.empty() ? 0 : std::atoi(digits.c_str());
                spec += digits;
            }
        }
        // Length modifiers, the C ones plus the wide/narrow markers of the original formats.
        enum { None, HH, H, L, LL, Z, J, T, BigL, W } len = None;
        if (p[0] == 'h' && p[1] == 'h') { len = HH; p += 2; }
        else if (*p == 'h') { len = H; ++p; }
        else if (p[0] == 'l' && p[1] == 'l') { len = LL; p += 2; }
        else if (*p == 'l') { len = L; ++p; }
        else if (*p == 'w') { len = W; ++p; }
        else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') { len = LL; p += 3; }
        else if (*p == 'z') { len = Z; ++p; }
        else if (*p == 'j') { len = J; ++p; }
        else if (*p == 't') { len = T; ++p; }
        else if (*p == 'L') { len = BigL; ++p; }
        const char conv = *p;
        if (!conv) {
            out.append(start);
            break;
        }
        ++p;
        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const bool is_signed = conv == 'd' || conv == 'i';
            std::string s = spec;
            int n = 0;
            if (len == LL || len == J || len == Z || len == T || len == L) {
                s += "ll";
                s += conv;
                long long v = (len == L) ? (is_signed ? va_arg(ap, long) : (long long)va_arg(ap, unsigned long))
                            : (len == Z) ? (long long)va_arg(ap, size_t)
                            : (len == J) ? (long long)va_arg(ap, intmax_t)
                            : (len == T) ? (long long)va_arg(ap, ptrdiff_t)
                                         : va_arg(ap, long long);
                n = std::snprintf(piece, sizeof piece, s.c_str(), v);
            } else {
                if (len == HH)
                    s += "hh";
                else if (len == H)
                    s += "h";
                s += conv;
                n = std::snprintf(piece, sizeof piece, s.c_str(), va_arg(ap, int));
            }
            if (n > 0)
                out.append(piece, size_t(n) < sizeof piece ? size_t(n) : sizeof piece - 1);
            break;
        }
        case 'c':
        case 'C': {
            const int v = va_arg(ap, int);
            std::string one;
            if (len == L || len == W || conv == 'C' || (wide_format && len != H))
                append_utf8(one, uint32_t(v) & 0xFFFF);
            else
                one = char(v);
            std::string s = spec + "s";
            const int n = std::snprintf(piece, sizeof piece, s.c_str(), one.c_str());
            if (n > 0)
                out.append(piece, size_t(n) < sizeof piece ? size_t(n) : sizeof piece - 1);
            break;
        }
        case 's':
        case 'S': {
            bool wide;
            if (len == L || len == W)
                wide = true;
            else if (len == H)
                wide = false;
            else
                wide = (conv == 'S') != wide_format;
            std::string text;
            if (wide) {
                const char16_t *w = va_arg(ap, const char16_t *);
                text = w ? to_utf8(w, precision >= 0 ? size_t(precision) : size_t(-1)) : "(null)";
            } else {
                const char *n = va_arg(ap, const char *);
                text = n ? (precision >= 0 ? std::string(n, strnlen(n, size_t(precision))) : n)
                         : "(null)";
            }
            const size_t field = width < 0 ? 0 : size_t(width);
            const bool left = spec.find('-') != std::string::npos;
            if (text.size() < field) {
                text = left ? text + std::string(field - text.size(), ' ')
                            : std::string(field - text.size(), ' ') + text;
            }
            out += text;
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            std::string s = spec;
            int n;
            if (len == BigL) {
                s += 'L';
                s += conv;
                n = std::snprintf(piece, sizeof piece, s.c_str(), va_arg(ap, long double));
            } else {
                s += conv;
                n = std::snprintf(piece, sizeof piece, s.c_str(), va_arg(ap, double));
            }
            if (n > 0)
                out.append(piece, size_t(n) < sizeof piece ? size_t(n) : sizeof piece - 1);
            break;
        }
        case 'p': {
            const int n = std::snprintf(piece, sizeof piece, "%p", va_arg(ap, void *));
            if (n > 0)
                out.append(piece, size_t(n));
            break;
        }
        case 'n':
            (void)va_arg(ap, void *); // never written through
            break;
        default:
            out.append(start, size_t(p - start));
            break;
        }
    }
    va_end(ap);
    return out;
}

std::string format(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, false, ap);
    va_end(ap);
    return s;
}

} // namespace vxds
