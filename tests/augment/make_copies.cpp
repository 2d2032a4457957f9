// Writes augmented copies of three annotated pictures through libaugment.so, the way the
// studio calls it, for check_copies.py to inspect: a white 640 x 480 picture with one red
// marker whose corners are the annotation's shape.
#include "augment/augment.h"

#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Draws the marker, writes the annotation beside the picture and returns the picture's path. The
// corners must be convex for the fill, and with asRectangle they must run around the shape so that
// 0 and 2 are opposite.
static std::string writePicture(const fs::path &folder, const std::string &name,
    const std::vector<cv::Point> &corners, bool asRectangle)
{
    cv::Mat image(480, 640, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::fillConvexPoly(image, corners, cv::Scalar(0, 0, 255), cv::LINE_8);
    const fs::path path = folder / name;
    cv::imwrite(path.string(), image);
    Json points = Json::array();
    if (asRectangle) {
        // Two opposite corners describe a rectangle: box.jpg gets (300, 200) and (420, 300).
        points.push_back({ corners[0].x, corners[0].y });
        points.push_back({ corners[2].x, corners[2].y });
    } else {
        for (const cv::Point &c : corners)
            points.push_back({ c.x, c.y });
    }
    const Json shape = { { "label", "marker" }, { "points", points }, { "group_id", nullptr },
        { "description", "" }, { "shape_type", asRectangle ? "rectangle" : "polygon" },
        { "flags", Json::object() } };
    const Json annotation = { { "version", "1.11.001" }, { "flags", Json::object() },
        { "shapes", Json::array({ shape }) }, { "imagePath", name }, { "imageData", nullptr },
        { "imageHeight", 480 }, { "imageWidth", 640 } };
    // The extension is replaced on a temporary copy, so path still names the picture when it is
    // returned.
    std::ofstream(fs::path(path).replace_extension(".json")) << annotation.dump(2);
    return path.string();
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: augment_make_copies folder" << std::endl;
        return 2;
    }
    const fs::path root(argv[1]);
    // Deletes the whole folder given on the command line, so the copies found afterwards come from
    // this run alone.
    fs::remove_all(root);
    fs::create_directories(root / "sources");
    fs::create_directories(root / "copies");

    const std::vector<std::string> images = {
        writePicture(root / "sources", "square.png",
            { { 200, 150 }, { 320, 150 }, { 320, 240 }, { 200, 240 } }, false),
        writePicture(root / "sources", "box.jpg",
            { { 300, 200 }, { 420, 200 }, { 420, 300 }, { 300, 300 } }, true),
        writePicture(root / "sources", "kite.png",
            { { 330, 120 }, { 430, 230 }, { 340, 330 }, { 250, 220 } }, false),
    };

    void *handle = ::dlopen(VX_APP_DIR "/libaugment.so", RTLD_NOW | RTLD_LOCAL);
    // Exit code 1 stands for a failed load or run, 2 for wrong usage.
    if (!handle) {
        std::cerr << ::dlerror() << std::endl;
        return 1;
    }
    const auto run
        = reinterpret_cast<decltype(&imageAugFromFoder)>(::dlsym(handle, "imageAugFromFoder"));
    // The config keeps only a raw pointer to this text, so the string must outlive the call to
    // run.
    const std::string out = (root / "copies").string();
    // Zeroes the whole record first, so a member not set below does not hold a random value.
    AugConfig config {};
    config.outputRoot = out.c_str();
    // 1 selects the detection form, which works on the shapes; 0 would be classification.
    config.taskKind = 1;
    config.translationEnabled = config.rotationEnabled = config.perspectiveEnabled = 1;
    config.brightnessEnabled = config.contrastEnabled = config.noiseEnabled = 1;
    // The last number in each of the six records is the copies per picture.
    config.translation = { -40, 40, 10, 5 };
    config.rotation = { -30, 30, 5, 5 };
    config.perspective = { 0, 40, 10, 5 };
    config.brightness = { -40, 40, 20, 5 };
    config.contrast = { 0.8, 1.2, 0.1, 5 };
    config.noise = { 0, 10, 0, 5 };
    // Points into the strings of images, which must stay unchanged until run has returned.
    std::vector<const char *> paths;
    for (const std::string &p : images)
        paths.push_back(p.c_str());
    int32_t counter = 0;
    const int32_t result = run(paths.data(), int32_t(paths.size()), &config, &counter);
    std::cout << "result " << result << ", " << counter << " copies" << std::endl;
    // Three pictures with six operations and five copies each make 3 * 6 * 5 = 90; a changed
    // picture list, operation or count needs a new number here.
    return result == AUG_OK && counter == 90 ? 0 : 1;
}
