#pragma once

#include <opencv2/core.hpp>

#include <random>

namespace aug {

// Each adds one kind of noise to an 8-bit three-channel image in place; anything else
// is reported and left unchanged.
void addGaussianNoise(cv::Mat &image, double sigma); // cv::theRNG()
void addUniformNoise(cv::Mat &image, int low, int high); // cv::theRNG()
void addPoissonNoise(cv::Mat &image, double scale); // own MT19937, random seed
void addPoissonNoise(cv::Mat &image, double scale, std::mt19937 &engine);
void addSaltAndPepperNoise(cv::Mat &image, double probability); // library generator

} // namespace aug
