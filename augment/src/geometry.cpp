/*
 * Builds the matrix of a translation, rotation or perspective change and applies such a matrix to
 * pixels and to annotation shapes. The warps and the shape functions both read it as source to
 * destination, so giving one matrix to both keeps the shapes on the picture content. Mapped
 * coordinates are clamped into the frame, and two-point rectangles become four-point polygons,
 * since a mapped rectangle need not stay axis-aligned. No state is held between calls.
 */
#include "geometry.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>
#include <iostream>
#include <vector>

namespace aug {

double clampCoordinate(double value, double limit)
{
    if (value > limit)
        value = limit;
    // NaN compares false with everything, so it would slip past a plain value < 0 test. A negative
    // limit also ends as 0.
    if (!(value > 0))
        value = 0;
    return value;
}

float clampCoordinate(float value, float limit)
{
    if (value > limit)
        value = limit;
    if (!(value > 0))
        value = 0;
    return value;
}

static int truncateToInt(double v)
{
    // Casting NaN or an out-of-range double to int is undefined, so those cases are settled first.
    // The rest truncate toward zero: -3.7 becomes -3.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

double shapeArea(const Json &points)
{
    if (!points.is_array() || points.size() < 3)
        return 0.0;
    std::vector<cv::Point> contour;
    contour.reserve(points.size());
    for (const Json &p : points)
        contour.emplace_back(truncateToInt(pointX(p)), truncateToInt(pointY(p)));
    return cv::contourArea(contour, false);
}

cv::Matx23d translationMatrix(int dx, int dy)
{
    return cv::Matx23d(1, 0, dx, 0, 1, dy);
}

cv::Matx23d rotationMatrix(cv::Size size, double angleDegrees)
{
    const cv::Point2f centre(size.width * 0.5f, size.height * 0.5f);
    return cv::Matx23d(cv::getRotationMatrix2D(centre, angleDegrees, 1.0));
}

cv::Matx33d perspectiveMatrix(cv::Size size, const std::array<int, 8> &r)
{
    const double w = size.width;
    const double h = size.height;
    // The corners run top-left, top-right, bottom-right, bottom-left to pair with frame, but the
    // insets hold bottom-left second, in r[2] and r[3]. In a 100 x 80 picture, r[4] = 10 and r[5]
    // = 5 put the top-right corner at (90, 5), which then maps to (100, 0).
    const cv::Point2f quad[4] = {
        { float(r[0]), float(r[1]) },
        { float(w - r[4]), float(r[5]) },
        { float(w - r[6]), float(h - r[7]) },
        { float(r[2]), float(h - r[3]) },
    };
    const cv::Point2f frame[4]
        = { { 0.f, 0.f }, { float(w), 0.f }, { float(w), float(h) }, { 0.f, float(h) } };
    return cv::Matx33d(cv::getPerspectiveTransform(quad, frame, cv::DECOMP_LU));
}

namespace {

struct Limits
{
    double x;
    double y;
};

cv::Point2d affinePoint(const cv::Matx23d &m, double x, double y)
{
    return { m(0, 0) * x + m(0, 1) * y + m(0, 2), m(1, 0) * x + m(1, 1) * y + m(1, 2) };
}

cv::Point2d perspectivePoint(const cv::Matx33d &m, double x, double y)
{
    // w can be 0 for points on the horizon line. The division then gives an infinity or NaN, which
    // the callers' clamping brings back into the frame.
    const double w = m(2, 0) * x + m(2, 1) * y + m(2, 2);
    return { (m(0, 0) * x + m(0, 1) * y + m(0, 2)) / w, (m(1, 0) * x + m(1, 1) * y + m(1, 2)) / w };
}

// The four corners of a two-point rectangle in the order the annotation convention gives.
std::array<cv::Point2d, 4> rectangleCorners(const Json &points)
{
    const double x1 = pointX(points[0]), y1 = pointY(points[0]);
    const double x2 = pointX(points[1]), y2 = pointY(points[1]);
    return { { { x1, y1 }, { x2, y1 }, { x2, y2 }, { x1, y2 } } };
}

template<typename Map>
Json mapCorners(const Json &points, Map map, CornerPrecision precision, Limits lim)
{
    Json result = Json::array();
    for (const cv::Point2d &c : rectangleCorners(points)) {
        // Single narrows the coordinates to float before the mapping and again after it, which
        // shows in the stored digits: under an identity matrix 0.1 comes out as
        // 0.10000000149011612.
        if (precision == CornerPrecision::Single) {
            const float fx = static_cast<float>(c.x), fy = static_cast<float>(c.y);
            const cv::Point2d t = map(fx, fy);
            const float x = clampCoordinate(static_cast<float>(t.x), static_cast<float>(lim.x));
            const float y = clampCoordinate(static_cast<float>(t.y), static_cast<float>(lim.y));
            result.push_back(makePoint(x, y));
        } else {
            const cv::Point2d t = map(c.x, c.y);
            result.push_back(makePoint(clampCoordinate(t.x, lim.x), clampCoordinate(t.y, lim.y)));
        }
    }
    return result;
}

template<typename Map> void mapPointsInPlace(Json &points, Map map, Limits lim)
{
    for (Json &p : points) {
        // Both coordinates are read before either is replaced. Further entries of a point are left
        // as they are.
        const cv::Point2d t = map(pointX(p), pointY(p));
        p[0] = clampCoordinate(t.x, lim.x);
        p[1] = clampCoordinate(t.y, lim.y);
    }
}

} // namespace

bool transformShapesDropping(
    Json &shapes, const cv::Matx23d &m, CornerPrecision precision, cv::Size size)
{
    if (!shapes.is_array())
        return false;
    const Limits lim { double(size.width - 1), double(size.height - 1) };
    const auto map = [&m](double x, double y) { return affinePoint(m, x, y); };
    bool survived = false;
    bool dropped = false;
    for (Json &shape : shapes) {
        Json &points = shape["points"];
        const double oldArea = shapeArea(points);
        if (isRectangle(shape)) {
            if (points.size() != 2) {
                std::cerr << kRectangleMessage << std::endl;
                continue;
            }
            points = mapCorners(points, map, precision, lim);
        } else {
            mapPointsInPlace(points, map, lim);
        }
        // The new area is taken after clamping, so whatever left the frame counts as lost. A 100 x
        // 100 polygon at the left edge moved 40 to the left keeps 6000 of 10000 and stays; moved
        // 60 it keeps 4000 and goes. A two-point line measures 0 before and after, so it is
        // dropped.
        if (shapeArea(points) > oldArea / 2) {
            shape["shape_type"] = "polygon";
            survived = true;
        } else {
            // Only marked here and filtered after the loop, as erasing would disturb the
            // iteration. A rectangle skipped for its point count is not null, so it stays in the
            // list without counting as survived.
            shape = nullptr;
            dropped = true;
        }
    }
    if (dropped) {
        Json kept = Json::array();
        for (Json &shape : shapes) {
            if (!shape.is_null())
                kept.push_back(std::move(shape));
        }
        shapes = std::move(kept);
    }
    return survived;
}

bool transformShapesPerspective(Json &shapes, const cv::Matx33d &m, cv::Size size)
{
    if (!shapes.is_array() || shapes.empty())
        return false;
    const Limits lim { double(size.width - 1), double(size.height - 1) };
    const auto map = [&m](double x, double y) { return perspectivePoint(m, x, y); };
    for (Json &shape : shapes) {
        Json &points = shape["points"];
        if (isRectangle(shape)) {
            // A rectangle with another number of points stays untouched, and the call still
            // returns true.
            if (points.size() == 2) {
                points = mapCorners(points, map, CornerPrecision::Single, lim);
                shape["shape_type"] = "polygon";
            }
        } else {
            mapPointsInPlace(points, map, lim);
        }
    }
    return true;
}

void warpAffineWhite(const cv::Mat &src, cv::Mat &dst, const cv::Matx23d &m)
{
    // Without WARP_INVERSE_MAP OpenCV takes m as source to destination. The output keeps the
    // source size, so parts moved outside are cut off.
    cv::warpAffine(
        src, dst, m, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
}

void warpPerspectiveWhite(const cv::Mat &src, cv::Mat &dst, const cv::Matx33d &m)
{
    cv::warpPerspective(
        src, dst, m, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
}

} // namespace aug
