#pragma once

// Shared pieces of the kit: JSON loading with a depth bound, message lines, text
// helpers and copying into the caller's fixed-size buffers.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zqkit {

using OJson = nlohmann::ordered_json;
using SJson = nlohmann::json;

// Documents nested deeper than this are refused before anything walks them recursively.
constexpr std::size_t kMaxJsonDepth = 256;

// One line each, flushed, on the process's standard streams.
void outLine(const std::string &line);
void errLine(const std::string &line);

// Raised when a text or a list would not fit the caller's buffers.
class DoesNotFit : public std::runtime_error
{
public:
    DoesNotFit(const std::string &entry, const std::string &field)
        : std::runtime_error("does not fit: " + entry + " " + field)
    {
    }
};

// Raised for input the kit refuses outright (too deep, wrong kind).
class Malformed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Iterative: true when no value lies deeper than kMaxJsonDepth.
bool withinDepth(const OJson &value);
bool withinDepth(const SJson &value);
// Throws Malformed when the value is too deep.
void requireDepth(const OJson &value);

// Strict parse of a whole text, then the depth check.
OJson parseStrict(const std::string &text);
// Indented dump (4 blanks, UTF-8 unescaped, invalid UTF-8 refused), after the depth check.
std::string dumpIndented(const OJson &value);
std::string dumpCompact(const OJson &value);

// Whole-file strict parse; "Error opening file" / "Error parsing json: " on stderr. 0 / -1.
int loadJsonFile(const char *path, OJson &out);
// First value of the file; "11111111111" and the error on stdout. 0 / -1.
int loadJsonStream(const char *path, OJson &out);
// The same, kept while the file holds the same bytes: a tool page reads its 2 MB description
// once per complex input. Null on failure.
std::shared_ptr<const OJson> loadJsonStreamKept(const char *path);
// First value of the file, the OCR converters' messages on stdout. bytes, when given, gets
// the file's text.
bool readJsonFromFile(OJson &out, const std::string &path, std::string *bytes = nullptr);

FILE *openFileUtf8(const char *path, const char *mode);
bool writeTextFile(const std::string &path, const std::string &text);
bool readTextFile(const std::string &path, std::string &text);

std::vector<std::string> splitTrimmed(const std::string &text, char separator);
void trimSpaces(std::string &text);
std::string trimWhitespace(const std::string &text);
std::string dropTrailingSemicolon(const std::string &text);
std::string stripSuffix(const std::string &text, const std::string &suffix);
bool startsWith(const std::string &text, const std::string &prefix);

// Copies text and its NUL into a buffer of capacity bytes; throws DoesNotFit naming
// entry and field when it does not fit. A null buffer is left alone.
void copyText(char *buffer, std::size_t capacity, const std::string &text,
    const std::string &entry, const std::string &field);

// The string member of that name, or empty text when absent; Malformed for another kind.
std::string stringMember(const OJson &object, const char *name, const std::string &fallback = {});

bool isFalseLike(const OJson &value);
bool isExposedToHost(const OJson &param);

// Function lookups ignore a trailing "Json".
std::string functionKey(const std::string &name);

// Integer parsing as the kit does it everywhere: base 10, leading digits, the text's
// rest ignored; throws std::invalid_argument / std::out_of_range like std::stoi.
int parseInt(const std::string &text);
float parseFloat(const std::string &text);

} // namespace zqkit
