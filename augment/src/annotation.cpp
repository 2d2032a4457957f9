/*
 * Loads an annotation document, checks it, writes it back, and turns rectangles into polygons.
 * Loading opens the file and hands the stream to the parser, which accepts a value only after a
 * structural check. The shape check is a separate step that loading does not run. The point
 * readers index into a point without testing it, so that check has to pass before they or the
 * rectangle rule are used.
 */
#include "annotation.h"

#include "geometry.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace aug {

const char *const kRectangleMessage
    = "Error: Rectangle must have exactly two points (top-left and bottom-right).";

LoadResult parseAnnotation(std::istream &in, Json &annotation)
{
    try {
        in >> annotation;
    } catch (const Json::exception &) {
        return LoadResult::Invalid;
    }
    if (!annotation.is_object() || !structureValid(annotation))
        return LoadResult::Invalid;
    return LoadResult::Ok;
}

LoadResult loadAnnotation(const std::string &path, Json &annotation)
{
    struct stat st
    {
    };
    // On Linux a stream can open a directory and fail only when read, which would come back as
    // Invalid instead of OpenFailed.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return LoadResult::OpenFailed;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return LoadResult::OpenFailed;
    return parseAnnotation(in, annotation);
}

bool structureValid(const Json &value, int maxDepth)
{
    // The stack holds pointers into the document, so nothing is copied. The document itself counts
    // as depth 1, which puts the shapes array at 2, a shape at 3, its points at 4 and a single
    // point at 5.
    std::vector<std::pair<const Json *, int>> pending { { &value, 1 } };
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node->is_structured()) {
            if (depth > maxDepth)
                return false;
            for (const Json &child : *node)
                pending.emplace_back(&child, depth + 1);
        } else if (node->is_number_float() && !std::isfinite(node->get<double>())) {
            // Out-of-range literals parse as infinities and would be written back as null.
            return false;
        }
    }
    return true;
}

static bool isPoint(const Json &point)
{
    // The size is tested before indexing, because the const operator[] does not check bounds.
    return point.is_array() && point.size() >= 2 && point[0].is_number() && point[1].is_number();
}

bool shapesValid(const Json &annotation)
{
    const auto shapes = annotation.find("shapes");
    if (shapes == annotation.end() || shapes->is_null())
        return true;
    if (!shapes->is_array())
        return false;
    for (const Json &shape : *shapes) {
        if (!shape.is_object())
            return false;
        const auto type = shape.find("shape_type");
        if (type == shape.end() || !type->is_string())
            return false;
        const auto points = shape.find("points");
        if (points == shape.end() || !points->is_array())
            return false;
        for (const Json &point : *points) {
            if (!isPoint(point))
                return false;
        }
    }
    return true;
}

std::string dumpAnnotation(const Json &annotation)
{
    return annotation.dump(4, ' ', false, Json::error_handler_t::strict);
}

bool writeTextFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Buffered bytes may reach the disk only on close, so the state is tested afterwards; a full
    // disk would otherwise pass as success.
    out.close();
    return !out.fail();
}

double pointX(const Json &point)
{
    return point[0].get<double>();
}

double pointY(const Json &point)
{
    return point[1].get<double>();
}

Json makePoint(double x, double y)
{
    return Json::array({ x, y });
}

bool isRectangle(const Json &shape)
{
    const auto type = shape.find("shape_type");
    return type != shape.end() && type->is_string()
        && type->get_ref<const std::string &>() == "rectangle";
}

void applyRectangleRule(Json &shapes, int width, int height)
{
    if (!shapes.is_array())
        return;
    for (Json &shape : shapes) {
        if (!isRectangle(shape))
            continue;
        Json &points = shape["points"];
        if (points.size() != 2) {
            std::cerr << kRectangleMessage << std::endl;
            continue;
        }
        // All four numbers are read before points is overwritten below. In a 100 x 80 picture,
        // (10, 20) and (120, 50) become (10, 20), (99, 20), (99, 50), (10, 50).
        const double x1 = clampCoordinate(pointX(points[0]), width - 1);
        const double y1 = clampCoordinate(pointY(points[0]), height - 1);
        const double x2 = clampCoordinate(pointX(points[1]), width - 1);
        const double y2 = clampCoordinate(pointY(points[1]), height - 1);
        points = Json::array(
            { makePoint(x1, y1), makePoint(x2, y1), makePoint(x2, y2), makePoint(x1, y2) });
        shape["shape_type"] = "polygon";
    }
}

} // namespace aug
