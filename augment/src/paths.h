#pragma once

#include <string>

namespace aug {

// True when the text after the last '.' (or the whole path) is a known image suffix.
bool isImagePath(const std::string &path);
// Text after the last '.', case kept; empty without a '.' or when it is the first byte.
std::string fileExtension(const std::string &path);
// The image path up to its last '.', followed by ".json".
std::string annotationPathFor(const std::string &imagePath);
// A root with a backslash anywhere keeps using backslashes, otherwise '/'.
char outputSeparator(const std::string &outputRoot);
std::string subFolderPath(const std::string &outputRoot, const char *name);
// Makes one directory level (never recursively), reporting on stdout/stderr.
bool ensureOutputDir(const std::string &path);

} // namespace aug
