#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace aug {

using Json = nlohmann::json;

// Deeper documents are refused: copying and dumping a value both recurse.
constexpr int kMaxAnnotationDepth = 64;

extern const char *const kRectangleMessage;

enum class LoadResult { Ok, OpenFailed, Invalid };

// Reads the first JSON value of the file (BOM skipped, trailing text ignored) and
// accepts only an object within the depth limit whose numbers are finite.
LoadResult loadAnnotation(const std::string &path, Json &annotation);
LoadResult parseAnnotation(std::istream &in, Json &annotation);
// Checked without recursion, so any parsed document can be tested.
bool structureValid(const Json &value, int maxDepth = kMaxAnnotationDepth);
// "shapes", where present and not null, must be an array of objects with a string
// "shape_type" and a "points" array whose entries start with two numbers.
bool shapesValid(const Json &annotation);

// Sorted keys, four-space indent, UTF-8 unescaped, no final newline. Throws on
// invalid UTF-8.
std::string dumpAnnotation(const Json &annotation);
bool writeTextFile(const std::string &path, const std::string &text);

double pointX(const Json &point);
double pointY(const Json &point);
Json makePoint(double x, double y);
bool isRectangle(const Json &shape);

// Photometric detection forms: every two-point rectangle becomes its clamped
// four-corner polygon; nothing else changes.
void applyRectangleRule(Json &shapes, int width, int height);

} // namespace aug
