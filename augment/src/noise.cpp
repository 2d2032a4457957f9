#include "noise.h"

#include "random.h"

#include <cmath>
#include <iostream>
#include <optional>

namespace aug {

static bool colourImage(const cv::Mat &image)
{
    if (image.type() == CV_8UC3)
        return true;
    std::cerr << "Noise needs an 8-bit three-channel image" << std::endl;
    return false;
}

void addGaussianNoise(cv::Mat &image, double sigma)
{
    if (!(sigma > 0)) {
        std::cerr << "Standard deviation must be greater than 0" << std::endl;
        return;
    }
    if (!colourImage(image))
        return;
    cv::Mat noise(image.size(), CV_32FC3);
    cv::randn(noise, cv::Scalar(0, 0, 0, 0), cv::Scalar(sigma, sigma, sigma, 0));
    cv::Mat sum;
    image.convertTo(sum, CV_32F);
    sum += noise;
    sum.convertTo(image, CV_8U);
}

void addUniformNoise(cv::Mat &image, int low, int high)
{
    if (high <= low) {
        std::cerr << "Uniform noise needs high above low" << std::endl;
        return;
    }
    if (!colourImage(image))
        return;
    cv::Mat noise(image.size(), image.type());
    cv::randu(noise, cv::Scalar(low, low, low, 0), cv::Scalar(high, high, high, 0));
    cv::Mat sum;
    image.convertTo(sum, CV_16S);
    cv::add(sum, noise, sum, cv::noArray(), CV_16S);
    cv::normalize(sum, sum, 0, 255, cv::NORM_MINMAX);
    sum.convertTo(image, CV_8U);
}

void addPoissonNoise(cv::Mat &image, double scale)
{
    std::random_device device;
    std::mt19937 engine(device());
    addPoissonNoise(image, scale, engine);
}

void addPoissonNoise(cv::Mat &image, double scale, std::mt19937 &engine)
{
    if (!(scale > 0) || !std::isfinite(scale)) {
        std::cerr << "Poisson scale must be a finite number greater than 0" << std::endl;
        return;
    }
    if (!colourImage(image))
        return;
    // One distribution per channel value: a mean of 0 (std::poisson_distribution needs
    // a positive one) always gives 0.
    std::optional<std::poisson_distribution<long long>> draws[256];
    for (int v = 0; v < 256; ++v) {
        const float lambda = static_cast<float>(v * scale);
        if (lambda > 0)
            draws[v].emplace(lambda);
    }
    const int values = image.cols * image.channels();
    for (int y = 0; y < image.rows; ++y) {
        uchar *row = image.ptr<uchar>(y);
        for (int i = 0; i < values; ++i) {
            auto &draw = draws[row[i]];
            const long long k = draw ? (*draw)(engine) : 0;
            row[i] = cv::saturate_cast<uchar>(static_cast<float>(double(k) / scale));
        }
    }
}

void addSaltAndPepperNoise(cv::Mat &image, double probability)
{
    if (!(probability >= 0 && probability <= 1)) {
        std::cerr << "Probability must be between 0 and 1" << std::endl;
        return;
    }
    if (!colourImage(image))
        return;
    for (int y = 0; y < image.rows; ++y) {
        cv::Vec3b *row = image.ptr<cv::Vec3b>(y);
        for (int x = 0; x < image.cols; ++x) {
            const double u = nextRand() / double(kRandMax);
            if (probability > u) {
                const uchar value = (nextRand() % 2 == 0) ? 0 : 255;
                row[x] = cv::Vec3b(value, value, value);
            }
        }
    }
}

} // namespace aug
