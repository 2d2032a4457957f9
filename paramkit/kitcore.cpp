#include "kitcore.h"

#include <algorithm>
#include <mutex>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

namespace zqkit {

void outLine(const std::string &line)
{
    std::cout << line << std::endl;
}

void errLine(const std::string &line)
{
    std::cerr << line << std::endl;
}

namespace {

template <typename J> bool depthOk(const J &root)
{
    std::vector<std::pair<const J *, std::size_t>> pending;
    pending.emplace_back(&root, 1);
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        if (depth > kMaxJsonDepth)
            return false;
        for (const auto &child : *value)
            if (child.is_structured())
                pending.emplace_back(&child, depth + 1);
    }
    return true;
}

} // namespace

bool withinDepth(const OJson &value)
{
    return depthOk(value);
}

bool withinDepth(const SJson &value)
{
    return depthOk(value);
}

void requireDepth(const OJson &value)
{
    if (!withinDepth(value))
        throw Malformed("JSON nested deeper than 256 levels");
}

OJson parseStrict(const std::string &text)
{
    OJson value = OJson::parse(text);
    requireDepth(value);
    return value;
}

std::string dumpIndented(const OJson &value)
{
    requireDepth(value);
    return value.dump(4, ' ', false, OJson::error_handler_t::strict);
}

std::string dumpCompact(const OJson &value)
{
    requireDepth(value);
    return value.dump(-1, ' ', false, OJson::error_handler_t::strict);
}

int loadJsonFile(const char *path, OJson &out)
{
    if (!path)
        return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        errLine("Error opening file");
        return -1;
    }
    try {
        OJson value = OJson::parse(in);
        requireDepth(value);
        out = std::move(value);
    } catch (const std::exception &e) {
        errLine(std::string("Error parsing json: ") + e.what());
        return -1;
    }
    return 0;
}

namespace {

int readFirstValue(std::istream &in, OJson &out)
{
    try {
        OJson value;
        in >> value;
        requireDepth(value);
        out = std::move(value);
    } catch (const std::exception &e) {
        outLine("11111111111");
        outLine(e.what());
        return -1;
    }
    return 0;
}

} // namespace

int loadJsonStream(const char *path, OJson &out)
{
    if (!path)
        return -1;
    std::ifstream in(path, std::ios::binary);
    return readFirstValue(in, out);
}

std::shared_ptr<const OJson> loadJsonStreamKept(const char *path)
{
    // Kept by content, not by file times (a coarse clock gives two quick writes one time):
    // reading and comparing the bytes costs a fraction of parsing them. A few documents,
    // for callers on several threads; the oldest goes first.
    static std::mutex mutex;
    static std::vector<std::pair<std::string, std::pair<std::string, std::shared_ptr<const OJson>>>> kept;
    constexpr std::size_t keep = 4;
    std::string text;
    if (!path || !readTextFile(path, text)) {
        OJson value;
        return loadJsonStream(path, value) == 0 ? std::make_shared<const OJson>(std::move(value)) : nullptr;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto &entry : kept)
            if (entry.first == path && entry.second.first == text)
                return entry.second.second;
    }
    auto value = std::make_shared<OJson>();
    std::istringstream in(text);
    if (readFirstValue(in, *value) != 0)
        return nullptr;
    const std::lock_guard<std::mutex> lock(mutex);
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto &e) { return e.first == path; }), kept.end());
    if (kept.size() >= keep)
        kept.erase(kept.begin());
    kept.emplace_back(path, std::make_pair(std::move(text), value));
    return value;
}

namespace {

// Whole blocks: a character at a time through the stream costs more than the read.
bool readAll(FILE *file, std::string &text)
{
    text.clear();
    char block[64 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    return !std::ferror(file);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isStructural(char c)
{
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
}

// The text without the blanks that stand beside a structural character outside strings: the
// parser takes (and keeps for its messages) every blank of an indented document one by one.
// Blanks between two other tokens stay, so no two tokens join and the parser meets the same
// tokens in the same order.
std::string withoutBlanks(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            // The string as it stands, up to its closing quote (escapes skip a character).
            std::size_t j = i + 1;
            while (j < n && text[j] != '"')
                j += text[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, n);
            out.append(text, i, j - i);
            i = j;
        } else if (isBlank(c)) {
            std::size_t j = i;
            while (j < n && isBlank(text[j]))
                ++j;
            if (!out.empty() && !isStructural(out.back()) && j < n && !isStructural(text[j]))
                out.append(text, i, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Not strict: the first value counts, whatever follows it.
OJson parseFirstValue(const std::string &text)
{
    OJson value;
    nlohmann::detail::json_sax_dom_parser<OJson> dom(value, true);
    OJson::sax_parse(text.data(), text.data() + text.size(), &dom, OJson::input_format_t::json, false);
    return value;
}

} // namespace

bool readJsonFromFile(OJson &out, const std::string &path, std::string *bytes)
{
    FILE *file = openFileUtf8(path.c_str(), "rb");
    if (!file) {
        outLine("错误：无法打开文件 '" + path + "' 进行读取");
        return false;
    }
    // Parsed from memory: the stream adapter costs more than the parse itself on indented
    // documents. A read that fails part way parses what came, as the stream did.
    std::string text;
    readAll(file, text);
    std::fclose(file);
    try {
        OJson value;
        try {
            value = parseFirstValue(withoutBlanks(text));
        } catch (const OJson::exception &) {
            // The message names the place in the file as it stands.
            value = parseFirstValue(text);
        }
        requireDepth(value);
        out = std::move(value);
    } catch (const std::exception &e) {
        outLine(std::string("错误：解析JSON文件失败 - ") + e.what());
        return false;
    }
    if (bytes)
        *bytes = std::move(text);
    return true;
}

FILE *openFileUtf8(const char *path, const char *mode)
{
    // Paths are UTF-8 bytes already; the C library takes them as they are.
    if (!path || !mode)
        return nullptr;
    return std::fopen(path, mode);
}

bool writeTextFile(const std::string &path, const std::string &text)
{
    FILE *file = openFileUtf8(path.c_str(), "wb");
    if (!file)
        return false;
    const std::size_t written = std::fwrite(text.data(), 1, text.size(), file);
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    return written == text.size() && flushed && closed;
}

bool readTextFile(const std::string &path, std::string &text)
{
    FILE *file = openFileUtf8(path.c_str(), "rb");
    if (!file)
        return false;
    const bool ok = readAll(file, text);
    std::fclose(file);
    return ok;
}

void trimSpaces(std::string &text)
{
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(' '));
}

std::string trimWhitespace(const std::string &text)
{
    static const char *const blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitTrimmed(const std::string &text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        trimSpaces(piece);
        pieces.push_back(std::move(piece));
        start = end + 1;
    }
    return pieces;
}

std::string dropTrailingSemicolon(const std::string &text)
{
    if (!text.empty() && text.back() == ';')
        return text.substr(0, text.size() - 1);
    return text;
}

std::string stripSuffix(const std::string &text, const std::string &suffix)
{
    if (text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        return text.substr(0, text.size() - suffix.size());
    return text;
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string functionKey(const std::string &name)
{
    return stripSuffix(name, "Json");
}

void copyText(char *buffer, std::size_t capacity, const std::string &text,
    const std::string &entry, const std::string &field)
{
    if (!buffer)
        return;
    if (text.size() + 1 > capacity)
        throw DoesNotFit(entry, field);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

std::string stringMember(const OJson &object, const char *name, const std::string &fallback)
{
    if (!object.is_object())
        throw Malformed(std::string("not an object where \"") + name + "\" is read");
    const auto it = object.find(name);
    if (it == object.end())
        return fallback;
    if (!it->is_string())
        throw Malformed(std::string("\"") + name + "\" is not a string");
    return it->get<std::string>();
}

bool isFalseLike(const OJson &value)
{
    if (value.is_boolean())
        return !value.get<bool>();
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() == 0;
    if (value.is_number_integer())
        return value.get<std::int64_t>() == 0;
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (char &c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text == "0" || text == "false" || text == "no";
    }
    return false;
}

bool isExposedToHost(const OJson &param)
{
    if (!param.is_object())
        return true;
    const auto it = param.find("expose_to_host");
    return it == param.end() || !isFalseLike(*it);
}

int parseInt(const std::string &text)
{
    try {
        return std::stoi(text);
    } catch (const std::invalid_argument &) {
        throw std::invalid_argument("invalid stoi argument");
    } catch (const std::out_of_range &) {
        throw std::out_of_range("stoi argument out of range");
    }
}

float parseFloat(const std::string &text)
{
    try {
        return std::stof(text);
    } catch (const std::invalid_argument &) {
        throw std::invalid_argument("invalid stof argument");
    } catch (const std::out_of_range &) {
        throw std::out_of_range("stof argument out of range");
    }
}

} // namespace zqkit
