#pragma once

// The two OCR configuration converters: the OCR application's own form (SOP group
// document, OCR application document, locator settings) and the vision solution form.
#include "kitcore.h"

#include <tinyxml2.h>

#include <memory>
#include <string>

namespace zqkit {

// Key of the first member whose key starts with prefix; empty text when none does. A
// non-empty value that is not an object raises the JSON library's iterator error.
std::string findKeyWithPrefix(const OJson &value, const std::string &prefix);
// Compact text and its NUL into a buffer of capacity bytes; DoesNotFit when it would not fit.
void dumpJsonToBuffer(const OJson &value, char *buffer, std::size_t capacity, const std::string &entry);

// Word and value tables of the OCR parser configuration.
int checkLevelValue(const std::string &word);
int appTargetValue(const OJson &word);
std::string appTargetWord(long long value);

// {"zqGeneralOCRParser": {"struct-zqOCRParserConfig": {...}}} from the OCR application
// document at path; the defaults when it cannot be read.
OJson buildGeneralOcrParserConfig(const std::string &path);
void readMrdParserFromApps(OJson &config, const OJson &document);
void readDateParserFromApps(OJson &config, const OJson &document);
void readSingenceParserFromApps(OJson &config, const OJson &document);

std::unique_ptr<tinyxml2::XMLDocument> buildOcrSolutionXml(OJson params);

// 0 when saved, 1 when the document could not be read, changed or saved (nothing saved).
int updateOcrAppDocument(const OJson &params, const std::string &readPath, const std::string &writePath);
bool saveJsonFile(const OJson &value, const std::string &path);

void writeDateAppEntry(OJson &document, const OJson &config);
void writeMrdAppEntry(OJson &document, const OJson &config);
void writeGeneralAppEntry(OJson &document, const OJson &config);
void writeSingenceAppEntry(OJson &document, const OJson &config);

// A location "tool, key" split as the exports do: exactly two parts or nothing.
bool splitLocation(const char *text, std::string &tool, std::string &key);

} // namespace zqkit
