/*
 * Makes augmented copies of annotated images: moved, rotated, warped in perspective, or with
 * changed brightness, contrast or noise. A run goes from augmentPaths to augmentImage for each
 * image path, from there to one function per enabled operation, and each of these hands its
 * CopyMaker to runFrame. The frame does the reading, naming, writing and counting; the maker draws
 * its values in plan, which must come before prefix and render because both may use what it
 * stored. One counter, owned by the caller, numbers the copies of all operations and images.
 */
#include "operations.h"

#include "annotation.h"
#include "barrier.h"
#include "geometry.h"
#include "imagefiles.h"
#include "noise.h"
#include "paths.h"
#include "random.h"
#include "ranges.h"

#include <opencv2/imgcodecs.hpp>

#include <array>
#include <iostream>
#include <string>

namespace aug {

namespace {

// What one operation adds to the common frame: its draws, its shape rule and its image.
class CopyMaker
{
public:
    virtual ~CopyMaker() = default;
    // Zero or less makes no copies, yet the image and annotation are still read and checked.
    virtual int32_t count() const = 0;
    // Checked before the image is read; false after reporting the range.
    virtual bool rangeUsable() { return true; }
    // Draws the copy's values and, given shapes, applies the shape rule to them.
    // False when no shape is left for the copy.
    virtual bool plan(cv::Size size, Json *shapes) = 0;
    virtual std::string prefix() const = 0;
    virtual void render(const cv::Mat &src, cv::Mat &dst) const = 0;
    virtual const char *writeFailedMessage() const = 0;
    virtual const char *noShapeMessage() const { return ""; }
};

int32_t reportInvalidAnnotation(const std::string &path)
{
    std::cerr << "Invalid annotation file: " << path << std::endl;
    return AUG_ERR_ANNOTATION_INVALID;
}

// Stops at the first failure and returns its code; copies written before that stay on disk and
// stay counted. The pointers are used unchecked, so the caller must have tested them.
int32_t runFrame(
    const char *imagePath, const char *outDir, int32_t *counter, Form form, CopyMaker &maker)
{
    ensureRandomSeeded();
    const int32_t count = maker.count();
    // For the ranged makers the check also stores the range size that the draws divide by, so it
    // has to precede plan. With no copies to make, a bad range is not an error.
    if (count > 0 && !maker.rangeUsable())
        return AUG_ERR_ARGUMENT;

    const std::string source(imagePath);
    const std::string extension = fileExtension(source);
    cv::Mat image;
    if (!readImage(source, image)) {
        std::cerr << "Error: Image not found or the path is incorrect" << std::endl;
        return AUG_ERR_IMAGE_READ;
    }

    const std::string annotationPath = annotationPathFor(source);
    Json annotation;
    switch (loadAnnotation(annotationPath, annotation)) {
    case LoadResult::OpenFailed:
        std::cerr << "Failed to open JSON file: " << annotationPath << std::endl;
        return AUG_ERR_ANNOTATION_OPEN;
    case LoadResult::Invalid:
        return reportInvalidAnnotation(annotationPath);
    case LoadResult::Ok:
        break;
    }

    const bool detection = form == Form::Detection;
    if (detection && !shapesValid(annotation))
        return reportInvalidAnnotation(annotationPath);
    const auto shapesMember = annotation.find("shapes");
    const bool hasShapes = shapesMember != annotation.end();
    // A copy, because annotation["shapes"] is overwritten for each output. Starting over from it
    // keeps changes from adding up: shifts of 15 and then 10 would otherwise leave the second
    // copy's shapes at 25. Without a "shapes" member plan gets a null value, and nothing is
    // written back.
    const Json sourceShapes = detection && hasShapes ? *shapesMember : Json();

    const std::string folder(outDir);
    for (int32_t i = 0; i < count; ++i) {
        Json shapes;
        if (detection)
            shapes = sourceShapes;
        // Planning comes before naming and rendering since it settles the noise kind and the
        // matrix. One copy left without shapes ends the operation, even if more copies were still
        // to come.
        if (!maker.plan(image.size(), detection ? &shapes : nullptr)) {
            std::cerr << maker.noShapeMessage() << std::endl;
            return AUG_ERR_ANNOTATION_WRITE;
        }

        // With the counter at 7, a translation of a .png gives translation-7.png and
        // translation-7.json. The counter runs on across operations and images, so names stay
        // distinct until it wraps.
        const std::string name = maker.prefix() + std::to_string(*counter);
        annotation["imagePath"] = name + "." + extension;
        if (detection && hasShapes)
            annotation["shapes"] = std::move(shapes);
        // The text is complete before anything of the copy reaches the disk.
        std::string text;
        // nlohmann::json throws while dumping if, for instance, a string is not valid UTF-8.
        // Caught here, before the image is written, this case leaves no image behind without its
        // annotation.
        try {
            text = dumpAnnotation(annotation);
        } catch (const Json::exception &) {
            return reportInvalidAnnotation(annotationPath);
        }

        cv::Mat &copy = copyBuffer();
        maker.render(image, copy);
        const std::string imageFile = folder + "/" + name + "." + extension;
        if (!writeImage(imageFile, copy)) {
            std::cerr << maker.writeFailedMessage() << imageFile << std::endl;
            return AUG_ERR_IMAGE_WRITE;
        }
        // The counter moves on only after both files are written. It is raised as uint32_t, so
        // passing INT32_MAX wraps to a negative number instead of overflowing a signed type.
        const std::string jsonFile = folder + "/" + name + ".json";
        if (!writeTextFile(jsonFile, text)) {
            std::cerr << "Failed to save updated JSON file: " << jsonFile << std::endl;
            return AUG_ERR_ANNOTATION_WRITE;
        }
        *counter = static_cast<int32_t>(static_cast<uint32_t>(*counter) + 1u);
    }
    return AUG_OK;
}

class GeometricMaker : public CopyMaker
{
public:
    explicit GeometricMaker(const AugIntRangeParams &p)
        : m_params(p)
    {
    }
    int32_t count() const override { return m_params.count; }
    bool rangeUsable() override
    {
        m_size = rangeSize(m_params);
        return m_size > 0;
    }

protected:
    int32_t draw() const { return drawValue(m_params, m_size); }
    AugIntRangeParams m_params;
    int64_t m_size = 0;
};

class TranslationMaker : public GeometricMaker
{
public:
    using GeometricMaker::GeometricMaker;
    bool plan(cv::Size size, Json *shapes) override
    {
        // Two statements, because C++ leaves the order of evaluating function arguments open; dx
        // takes the earlier generator value. From 10 to 20 in steps of 5 there are 3 values, and a
        // raw draw of 41 gives 10 + (41 % 3) * 5 = 20.
        const int32_t dx = draw();
        const int32_t dy = draw();
        m_matrix = translationMatrix(dx, dy);
        return !shapes || transformShapesDropping(*shapes, m_matrix, CornerPrecision::Double, size);
    }
    std::string prefix() const override { return "translation-"; }
    void render(const cv::Mat &src, cv::Mat &dst) const override
    {
        warpAffineWhite(src, dst, m_matrix);
    }
    const char *writeFailedMessage() const override { return "Failed to save translated image: "; }
    const char *noShapeMessage() const override
    {
        return "No valid shapes remaining after translation.";
    }

private:
    cv::Matx23d m_matrix;
};

class RotationMaker : public GeometricMaker
{
public:
    using GeometricMaker::GeometricMaker;
    bool plan(cv::Size size, Json *shapes) override
    {
        m_matrix = rotationMatrix(size, draw());
        return !shapes || transformShapesDropping(*shapes, m_matrix, CornerPrecision::Single, size);
    }
    std::string prefix() const override { return "rotation-"; }
    void render(const cv::Mat &src, cv::Mat &dst) const override
    {
        // The same matrix moved the shapes in plan, which keeps labels and pixels together.
        warpAffineWhite(src, dst, m_matrix);
    }
    const char *writeFailedMessage() const override { return "Failed to save rotated image: "; }
    const char *noShapeMessage() const override
    {
        return "No valid shapes remaining after rotation.";
    }

private:
    cv::Matx23d m_matrix;
};

class PerspectiveMaker : public GeometricMaker
{
public:
    using GeometricMaker::GeometricMaker;
    bool plan(cv::Size size, Json *shapes) override
    {
        // Eight separate draws in index order, taken even when the range holds a single value, so
        // each copy uses up eight generator values.
        std::array<int, 8> insets {};
        for (int &inset : insets)
            inset = draw();
        m_matrix = perspectiveMatrix(size, insets);
        return !shapes || transformShapesPerspective(*shapes, m_matrix, size);
    }
    std::string prefix() const override { return "perspective-"; }
    void render(const cv::Mat &src, cv::Mat &dst) const override
    {
        warpPerspectiveWhite(src, dst, m_matrix);
    }
    const char *writeFailedMessage() const override { return "Failed to save transformed image: "; }
    const char *noShapeMessage() const override
    {
        return "No valid shapes remaining after perspective transform.";
    }

private:
    cv::Matx33d m_matrix;
};

// Brightness and contrast: one value per copy, applied as convertTo(scale, offset).
class LinearMaker : public CopyMaker
{
public:
    LinearMaker(const AugRangeParams &p, bool contrast)
        : m_params(p)
        , m_contrast(contrast)
    {
    }
    int32_t count() const override { return m_params.count; }
    bool rangeUsable() override
    {
        m_size = rangeSize(m_params);
        return m_size > 0;
    }
    bool plan(cv::Size size, Json *shapes) override
    {
        m_value = drawValue(m_params, m_size);
        // No pixel changes place, so the shapes pass only through the rectangle rule and a copy is
        // never refused.
        if (shapes)
            applyRectangleRule(*shapes, size.width, size.height);
        return true;
    }
    std::string prefix() const override { return m_contrast ? "contrast-" : "brightness-"; }
    void render(const cv::Mat &src, cv::Mat &dst) const override
    {
        // Type -1 keeps the source depth, and convertTo saturates: in 8 bits, contrast 1.2 turns
        // 200 into 240 and 220 into 255, while brightness 15 turns 250 into 255.
        if (m_contrast)
            src.convertTo(dst, -1, m_value, 0);
        else
            src.convertTo(dst, -1, 1, m_value);
    }
    const char *writeFailedMessage() const override
    {
        return m_contrast ? "Failed to save contrast image: " : "Failed to save brightness image: ";
    }

private:
    AugRangeParams m_params;
    bool m_contrast;
    int64_t m_size = 0;
    double m_value = 0;
};

class NoiseMaker : public CopyMaker
{
public:
    explicit NoiseMaker(const AugNoiseParams &p)
        : m_params(p)
    {
    }
    int32_t count() const override { return m_params.count; }
    bool plan(cv::Size size, Json *shapes) override
    {
        struct Tier
        {
            double sigma[2], scale[2], probability[2];
        };
        // Weak to strong. Scale falls while the others rise because Poisson counts are drawn
        // around value * scale and then divided by scale again: the smaller it is, the coarser the
        // result.
        static const Tier tiers[3] = {
            { { 0.5, 10 }, { 0.1, 1.0 }, { 0.01, 0.05 } },
            { { 10, 50 }, { 0.05, 0.1 }, { 0.05, 0.1 } },
            { { 50, 100 }, { 0.01, 0.05 }, { 0.1, 0.3 } },
        };
        // Both limits are inclusive: high 10 takes the first tier, 11 and 50 the second, 51 the
        // third. The low bound has no say here.
        const Tier &t = tiers[m_params.high <= 10 ? 0 : m_params.high <= 50 ? 1 : 2];
        // All three strengths are drawn although render uses at most one, so every copy takes four
        // generator values in a fixed order. The benchmark replays this order to repeat the same
        // draws.
        m_sigma = drawBetween(t.sigma[0], t.sigma[1]);
        m_scale = drawBetween(t.scale[0], t.scale[1]);
        m_probability = drawBetween(t.probability[0], t.probability[1]);
        // The generator has 32768 possible values, a multiple of 4, so the kinds are equally
        // likely.
        m_kind = nextRand() % 4;
        if (shapes)
            applyRectangleRule(*shapes, size.width, size.height);
        return true;
    }
    std::string prefix() const override
    {
        // Indexed by m_kind, so the order must match the switch in render.
        static const char *const prefixes[4]
            = { "noise-gaussian-", "noise-uniform-", "noise-poisson-", "noise-salt-and-pepper-" };
        return prefixes[m_kind];
    }
    void render(const cv::Mat &src, cv::Mat &dst) const override
    {
        // The noise functions work in place, and src is needed unchanged for the next copy.
        src.copyTo(dst);
        switch (m_kind) {
        case 0:
            addGaussianNoise(dst, m_sigma);
            break;
        case 1:
            addUniformNoise(dst, m_params.low, m_params.high);
            break;
        case 2:
            // This overload seeds its own engine at random, so seeding the library generator
            // repeats the drawn scale but not the pixels.
            addPoissonNoise(dst, m_scale);
            break;
        default:
            addSaltAndPepperNoise(dst, m_probability);
            break;
        }
    }
    const char *writeFailedMessage() const override { return "Failed to save noise image: "; }

private:
    AugNoiseParams m_params;
    double m_sigma = 0, m_scale = 0, m_probability = 0;
    int m_kind = 0;
};

} // namespace

int32_t translation(const char *imagePath, const char *outDir, const AugIntRangeParams *params,
    int32_t *counter, Form form)
{
    TranslationMaker maker(*params);
    return runFrame(imagePath, outDir, counter, form, maker);
}

int32_t rotation(const char *imagePath, const char *outDir, const AugIntRangeParams *params,
    int32_t *counter, Form form)
{
    RotationMaker maker(*params);
    return runFrame(imagePath, outDir, counter, form, maker);
}

int32_t perspective(const char *imagePath, const char *outDir, const AugIntRangeParams *params,
    int32_t *counter, Form form)
{
    PerspectiveMaker maker(*params);
    return runFrame(imagePath, outDir, counter, form, maker);
}

int32_t brightness(const char *imagePath, const char *outDir, const AugRangeParams *params,
    int32_t *counter, Form form)
{
    LinearMaker maker(*params, false);
    return runFrame(imagePath, outDir, counter, form, maker);
}

int32_t contrast(const char *imagePath, const char *outDir, const AugRangeParams *params,
    int32_t *counter, Form form)
{
    LinearMaker maker(*params, true);
    return runFrame(imagePath, outDir, counter, form, maker);
}

int32_t noise(const char *imagePath, const char *outDir, const AugNoiseParams *params,
    int32_t *counter, Form form)
{
    NoiseMaker maker(*params);
    return runFrame(imagePath, outDir, counter, form, maker);
}

int32_t augmentImage(const char *imagePath, const AugConfig *config, int32_t *counter)
{
    if (!imagePath || !config || !counter || !config->outputRoot)
        return AUG_ERR_ARGUMENT;
    if (config->taskKind != 0 && config->taskKind != 1)
        return AUG_ERR_ARGUMENT;
    const Form form = config->taskKind == 1 ? Form::Detection : Form::Classification;
    const std::string root(config->outputRoot);

    struct Step
    {
        uint8_t enabled;
        const char *folder;
        int32_t (*run)(const char *, const char *, const AugConfig &, int32_t *, Form);
    };
    // Steps run in this order, which also decides how counter numbers are shared out. Rotation
    // writes to a folder named rotate, though its files start with rotation-.
    const Step steps[] = {
        { config->translationEnabled, "translation",
            [](const char *p, const char *o, const AugConfig &c, int32_t *n, Form f) {
                return translation(p, o, &c.translation, n, f);
            } },
        { config->rotationEnabled, "rotate",
            [](const char *p, const char *o, const AugConfig &c, int32_t *n, Form f) {
                return rotation(p, o, &c.rotation, n, f);
            } },
        { config->perspectiveEnabled, "perspective",
            [](const char *p, const char *o, const AugConfig &c, int32_t *n, Form f) {
                return perspective(p, o, &c.perspective, n, f);
            } },
        { config->brightnessEnabled, "brightness",
            [](const char *p, const char *o, const AugConfig &c, int32_t *n, Form f) {
                return brightness(p, o, &c.brightness, n, f);
            } },
        { config->contrastEnabled, "contrast",
            [](const char *p, const char *o, const AugConfig &c, int32_t *n, Form f) {
                return contrast(p, o, &c.contrast, n, f);
            } },
        { config->noiseEnabled, "noise",
            [](const char *p, const char *o, const AugConfig &c, int32_t *n, Form f) {
                return noise(p, o, &c.noise, n, f);
            } },
    };
    for (const Step &step : steps) {
        // Only exactly 1 enables a step; other non-zero values leave it off.
        if (step.enabled != 1)
            continue;
        const std::string folder = subFolderPath(root, step.folder);
        if (!ensureOutputDir(folder))
            return AUG_ERR_OUTPUT_DIR;
        // The precise code is dropped here, so the cause survives only in the stderr text; steps
        // after the failed one are skipped for this image.
        if (step.run(imagePath, folder.c_str(), *config, counter, form) != AUG_OK)
            return AUG_ERR_ARGUMENT;
    }
    return AUG_OK;
}

int32_t augmentPaths(
    const char *const *imagePaths, int32_t pathCount, const AugConfig *config, int32_t *counter)
{
    if (!imagePaths || !config || !counter || pathCount <= 0 || !config->outputRoot)
        return AUG_ERR_ARGUMENT;
    // Checked in full before any work, so a null at the end of the list means that nothing is
    // written at all.
    for (int32_t i = 0; i < pathCount; ++i) {
        if (!imagePaths[i])
            return AUG_ERR_ARGUMENT;
    }
    seedRandomFromEntropy();
    bool allDone = true;
    for (int32_t i = 0; i < pathCount; ++i) {
        const char *path = imagePaths[i];
        if (!isImagePath(path)) {
            std::cerr << path << " is not image path! " << std::endl;
            allDone = false;
            continue;
        }
        // One image's failure, whatever it is, must not end the run.
        const int32_t result = guarded([&] { return augmentImage(path, config, counter); });
        // A bad taskKind also ends up here, image by image, so the run returns AUG_ERR_SOME_FAILED
        // for it, not AUG_ERR_ARGUMENT.
        if (result != AUG_OK) {
            std::cerr << path << " augment failed... " << std::endl;
            allDone = false;
        }
    }
    return allDone ? AUG_OK : AUG_ERR_SOME_FAILED;
}

} // namespace aug
