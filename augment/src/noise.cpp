/*
 * Adds Gaussian, uniform, Poisson or salt-and-pepper noise to an 8-bit three-channel picture in
 * place. Each function checks its strength values and then the picture type; on a bad one it
 * prints a message and returns with the picture unchanged, so the caller gets no failure signal.
 * Gaussian and uniform noise are drawn as whole matrices by OpenCV, the other two are drawn inside
 * loops over the pixels.
 */
#include "noise.h"

#include "random.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <vector>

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
    // Summing in floats keeps negative noise and sums above 255 until the last conversion, which
    // rounds and clamps: 250 + 12.4 becomes 255 and 3 - 7.2 becomes 0.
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
    // Sums can reach 255 + 255 = 510, so they need 16 bits. The stretch uses one range for all
    // channels: with sums from 20 to 420, a sum of 100 becomes 80 / 400 * 255 = 51.
    image.convertTo(sum, CV_16S);
    cv::add(sum, noise, sum, cv::noArray(), CV_16S);
    cv::normalize(sum, sum, 0, 255, cv::NORM_MINMAX);
    sum.convertTo(image, CV_8U);
}

void addPoissonNoise(cv::Mat &image, double scale)
{
    // Seeds a new engine on each call; use the overload that takes an engine for repeatable noise.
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
    // One table of the Poisson distribution per channel value, made when the value first
    // shows: a draw is one uniform number looked up in it, where std::poisson_distribution
    // costs hundreds of nanoseconds a value at the means a bright image has. A mean of 0
    // always gives 0. The table ends where what is left is below the draw's resolution.
    std::vector<double> tables[256];
    const auto table = [&](int v) -> const std::vector<double> & {
        std::vector<double> &cdf = tables[v];
        if (!cdf.empty())
            return cdf;
        // A larger scale means weaker noise. For v = 100 and scale = 4 the mean is 400 with
        // deviation 20, and dividing the draw by 4 gives 100 with deviation 5.
        const double lambda = static_cast<float>(v * scale);
        if (!(lambda > 0)) {
            cdf.push_back(1.0);
            return cdf;
        }
        const double limit = lambda + 40 * std::sqrt(lambda) + 50;
        // Summed in logs: exp(-lambda) underflows for large means.
        double total = 0;
        for (int k = 0; k <= limit; ++k) {
            total += std::exp(k * std::log(lambda) - lambda - std::lgamma(k + 1.0));
            cdf.push_back(total);
            if (total >= 1 - 1e-15 && k > lambda)
                break;
        }
        cdf.back() = 1.0;
        return cdf;
    };
    const int values = image.cols * image.channels();
    for (int y = 0; y < image.rows; ++y) {
        uchar *row = image.ptr<uchar>(y);
        for (int i = 0; i < values; ++i) {
            const std::vector<double> &cdf = table(row[i]);
            // The engine yields 0 to 4294967295, so the added half keeps u strictly between 0 and
            // 1.
            const double u = (double(engine()) + 0.5) / 4294967296.0;
            // The last entry is left out of the search, so k cannot pass the end of the table.
            const long long k = std::upper_bound(cdf.begin(), cdf.end() - 1, u) - cdf.begin();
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
                // This second draw happens only for a hit pixel, so the number of draws used
                // depends on the earlier results.
                const uchar value = (nextRand() % 2 == 0) ? 0 : 255;
                row[x] = cv::Vec3b(value, value, value);
            }
        }
    }
}

} // namespace aug
