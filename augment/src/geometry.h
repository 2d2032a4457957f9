#pragma once

#include "annotation.h"

#include <opencv2/core.hpp>

#include <array>

namespace aug {

// Into 0 ... limit: above the limit becomes the limit, then anything not above 0 (NaN
// included) becomes 0.
double clampCoordinate(double value, double limit);
float clampCoordinate(float value, float limit);

// Area of the closed outline through the points truncated to integers (contourArea,
// not oriented); 0 for fewer than three points.
double shapeArea(const Json &points);

cv::Matx23d translationMatrix(int dx, int dy);
cv::Matx23d rotationMatrix(cv::Size size, double angleDegrees);
// Maps the quadrilateral given by the eight corner insets onto the whole frame.
cv::Matx33d perspectiveMatrix(cv::Size size, const std::array<int, 8> &insets);

enum class CornerPrecision { Double, Single };

// Translation and rotation: transforms and clamps every shape and drops those that kept
// no more than half of their area. False when no shape survived.
bool transformShapesDropping(
    Json &shapes, const cv::Matx23d &m, CornerPrecision precision, cv::Size size);
// Perspective: transforms and clamps every shape, drops none. False for an empty list.
bool transformShapesPerspective(Json &shapes, const cv::Matx33d &m, cv::Size size);

void warpAffineWhite(const cv::Mat &src, cv::Mat &dst, const cv::Matx23d &m);
void warpPerspectiveWhite(const cv::Mat &src, cv::Mat &dst, const cv::Matx33d &m);

} // namespace aug
