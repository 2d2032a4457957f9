// augment-run: fills AugConfig from the studio's augmentation settings file and runs
// imageAugFromFoder of the libaugment.so that lies beside this program.
//
//   augment-run [--train-type ID] settings.json image...
//
// ID is the project's training type: IMAGE_CLASSIFICATION, OBJECT_DETECTION (default)
// or ROTATED_OBJ_DETECTION.
#include "augment/augment.h"

#include <nlohmann/json.hpp>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Lets the library be found beside the program, whatever the working directory is. If the link
// cannot be read, the working directory itself is used.
std::string programFolder()
{
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (n <= 0)
        return ".";
    // readlink writes no terminating zero, so the length comes from its return value.
    std::string path(buffer.data(), size_t(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string trimmed(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The studio splits each value text at ',' and converts each part; a part that is not
// a number becomes 0.
std::vector<std::string> parts(const Json &settings, const char *key)
{
    std::vector<std::string> result;
    const auto it = settings.find(key);
    if (it != settings.end() && it->is_string()) {
        std::stringstream text(it->get<std::string>());
        std::string part;
        while (std::getline(text, part, ','))
            result.push_back(trimmed(part));
    }
    // Missing parts become empty strings and extra ones are dropped, so callers can index 0 to 3.
    // "10, 20, 5" gives 10, 20, 5 and an empty part, which converts to a count of 0.
    result.resize(4);
    return result;
}

int32_t toInt(const std::string &s)
{
    if (s.empty())
        return 0;
    char *end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // The whole text must be a number within int32_t: 12 passes, while 12px, 1.5 and 3000000000
    // become 0.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return int32_t(v);
}

double toDouble(const std::string &s)
{
    if (s.empty())
        return 0;
    char *end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return *end == '\0' ? v : 0;
}

AugIntRangeParams intRange(const Json &settings, const char *key)
{
    const auto p = parts(settings, key);
    return { toInt(p[0]), toInt(p[1]), toInt(p[2]), toInt(p[3]) };
}

AugRangeParams range(const Json &settings, const char *key)
{
    const auto p = parts(settings, key);
    // The bounds and the step may be fractions; the fourth part, the number of copies, may not:
    // 2.5 there becomes 0.
    return { toDouble(p[0]), toDouble(p[1]), toDouble(p[2]), toInt(p[3]) };
}

// Only a JSON true counts; the text "true" or the number 1 does not. The result is exactly 1
// because augmentImage tests for that value.
uint8_t flag(const Json &settings, const char *key)
{
    const auto it = settings.find(key);
    return it != settings.end() && it->is_boolean() && it->get<bool>() ? 1 : 0;
}

int usage()
{
    std::cerr << "usage: augment-run [--train-type IMAGE_CLASSIFICATION|OBJECT_DETECTION|"
                 "ROTATED_OBJ_DETECTION] settings.json image..."
              << std::endl;
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string trainType = "OBJECT_DETECTION";
    int arg = 1;
    // The option is seen only as the first argument and only with a value behind it.
    if (arg + 1 < argc && std::string(argv[arg]) == "--train-type") {
        trainType = argv[arg + 1];
        arg += 2;
    }
    if (argc - arg < 2)
        return usage();
    int32_t taskKind;
    if (trainType == "IMAGE_CLASSIFICATION")
        taskKind = 0;
    else if (trainType == "OBJECT_DETECTION" || trainType == "ROTATED_OBJ_DETECTION")
        taskKind = 1;
    else
        return usage();

    Json settings;
    {
        std::ifstream in(argv[arg]);
        if (!in) {
            std::cerr << "augment-run: cannot open " << argv[arg] << std::endl;
            return 1;
        }
        // With exceptions off, a parse error yields a discarded value, which is not an object, so
        // one test covers malformed text and other JSON types.
        settings = Json::parse(in, nullptr, false);
        if (!settings.is_object()) {
            std::cerr << "augment-run: " << argv[arg] << " is not a JSON object" << std::endl;
            return 1;
        }
    }
    const auto pathIt = settings.find("path");
    if (pathIt == settings.end() || !pathIt->is_string()) {
        std::cerr << "augment-run: the settings have no \"path\"" << std::endl;
        return 1;
    }
    // The config holds just a pointer into this string, so it must outlive the run.
    const std::string outputRoot = pathIt->get<std::string>();

    AugConfig config {};
    config.outputRoot = outputRoot.c_str();
    config.taskKind = taskKind;
    // Key names differ from the operations here: trainType holds the translation settings,
    // unrelated to --train-type, and affine holds those for perspective.
    config.translationEnabled = flag(settings, "trainTypeChecked");
    config.rotationEnabled = flag(settings, "rotationChecked");
    config.perspectiveEnabled = flag(settings, "affineChecked");
    config.brightnessEnabled = flag(settings, "brightnessChecked");
    config.contrastEnabled = flag(settings, "contrastChecked");
    config.noiseEnabled = flag(settings, "noiseChecked");
    config.translation = intRange(settings, "trainType");
    config.rotation = intRange(settings, "rotation");
    config.perspective = intRange(settings, "affine");
    config.brightness = range(settings, "brightness");
    config.contrast = range(settings, "contrast");
    const AugIntRangeParams n = intRange(settings, "noise");
    config.noise = { n.minValue, n.maxValue, n.step, n.count };

    const std::string library = programFolder() + "/libaugment.so";
    // RTLD_NOW makes unresolved symbols fail here, not in the middle of a run.
    void *handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "augment-run: " << ::dlerror() << std::endl;
        return 1;
    }
    using Run = int32_t (*)(const char *const *, int32_t, const AugConfig *, int32_t *);
    // The name must match the exported symbol letter for letter, and the compiler cannot check Run
    // against its real signature.
    const auto run = reinterpret_cast<Run>(::dlsym(handle, "imageAugFromFoder"));
    if (!run) {
        std::cerr << "augment-run: " << ::dlerror() << std::endl;
        return 1;
    }

    std::vector<const char *> paths(argv + arg + 1, argv + argc);
    int32_t counter = 0;
    // The counter starts at 0, so afterwards it is the number of copies written.
    const int32_t result = run(paths.data(), int32_t(paths.size()), &config, &counter);
    std::cout << "result " << result << " copies " << counter << std::endl;
    ::dlclose(handle);
    return result == AUG_OK ? 0 : 1;
}
