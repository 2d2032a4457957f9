// Annotation bytes through everything the library does with a source annotation:
// parsing with the stream rule, the structure checks, the shape rules of every
// operation on fresh copies, and the dump. Nothing may crash or throw.
#include "annotation.h"
#include "geometry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        std::cerr.setstate(std::ios::badbit); // the rectangle message per shape
        return true;
    }();
    (void)quiet;
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    aug::Json annotation;
    if (aug::parseAnnotation(in, annotation) != aug::LoadResult::Ok)
        return 0;
    const cv::Size frame(640, 480);
    std::string text;
    try {
        text = aug::dumpAnnotation(annotation); // classification forms write it back as read
        if (!aug::shapesValid(annotation))
            return 0;
        const auto shapes = annotation.find("shapes");
        if (shapes == annotation.end())
            return 0;
        const std::array<int, 8> insets { 20, -10, 5, 0, 40, 7, -3, 60 };
        const cv::Matx23d affine[]
            = { aug::translationMatrix(13, -7), aug::rotationMatrix(frame, 30) };
        for (int i = 0; i < 4; ++i) {
            aug::Json copy = annotation;
            aug::Json &list = copy["shapes"];
            if (i < 2)
                aug::transformShapesDropping(list, affine[i],
                    i == 0 ? aug::CornerPrecision::Double : aug::CornerPrecision::Single, frame);
            else if (i == 2)
                aug::transformShapesPerspective(list, aug::perspectiveMatrix(frame, insets), frame);
            else
                aug::applyRectangleRule(list, frame.width, frame.height);
            copy["imagePath"] = "copy-0.png";
            text = aug::dumpAnnotation(copy);
        }
    } catch (const aug::Json::exception &e) {
        // Every structure that passed the checks must be handled without a JSON error.
        std::fprintf(stderr, "escaped: %s\n", e.what());
        std::abort();
    }
    return 0;
}
