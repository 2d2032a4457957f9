#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace aug {

// The picture cv::imread(path, cv::IMREAD_COLOR) gives. JPEG, PNG and BMP files are read whole
// and decoded from memory, into the pixels of the last such picture freed when of its size.
bool readImage(const std::string &path, cv::Mat &image);
// The file cv::imwrite(path, image) writes, byte for byte; false where it would fail.
bool writeImage(const std::string &path, const cv::Mat &image);
// This thread's buffer for the copy an operation renders before writing it.
cv::Mat &copyBuffer();

} // namespace aug
