/*
 * Builds test pictures and annotations, stores them side by side, resolves the library's entry
 * points and reads back what a call wrote or printed. A test can combine markerImage with
 * studioAnnotation and shape, save both through writeSample, call a function pointer of Library,
 * then check the result with filesIn, readJson and Capture. Library::open() has to succeed before
 * its pointers are used, as they are null until then.
 */
#pragma once

// Shared fixture pieces of the augment tests: captured standard streams, images and
// annotation files in temporary folders, and the library opened by absolute path.
#include "augment/augment.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtTest/QtTest>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace augtest {

using Json = nlohmann::json;

// Redirects file descriptors 1 and 2 into files for as long as it lives (or until
// stop()), so what the library prints can be compared.
class Capture
{
public:
    Capture()
    {
        // Text still buffered from before the capture has to leave now, or it would end up in the
        // temporary files.
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = std::tmpfile();
        m_err = std::tmpfile();
        // Copies of the original descriptors, which stop() puts back; -1 means that the capture
        // has ended.
        m_savedOut = ::dup(1);
        m_savedErr = ::dup(2);
        ::dup2(::fileno(m_out), 1);
        ::dup2(::fileno(m_err), 2);
    }
    ~Capture() { stop(); }
    // Can be called repeatedly: the first call restores the descriptors and reads the files, later
    // ones return at once. This matters because out(), err() and the destructor all come here, and
    // slurp() closes the files.
    void stop()
    {
        if (m_savedOut < 0)
            return;
        // Flush while descriptors 1 and 2 still lead to the files; after the restore, buffered
        // text would miss the capture.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_savedOut, 1);
        ::dup2(m_savedErr, 2);
        ::close(m_savedOut);
        ::close(m_savedErr);
        m_savedOut = m_savedErr = -1;
        m_stdout = slurp(m_out);
        m_stderr = slurp(m_err);
    }
    // Ends the capture of both streams, so output printed after this call is not in the text.
    const std::string &out()
    {
        stop();
        return m_stdout;
    }
    const std::string &err()
    {
        stop();
        return m_stderr;
    }

private:
    static std::string slurp(FILE *f)
    {
        std::string text;
        // The redirected descriptor shares its file position with f, so after writing it stands at
        // the end and must go back to the start.
        std::rewind(f);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
        return text;
    }
    FILE *m_out = nullptr;
    FILE *m_err = nullptr;
    int m_savedOut = -1;
    int m_savedErr = -1;
    std::string m_stdout;
    std::string m_stderr;
};

inline bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// White image with a red filled rectangle (corners inclusive).
inline cv::Mat markerImage(int width, int height, cv::Rect marker)
{
    cv::Mat image(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
    // An empty rectangle leaves the picture plain white. Colours are in BGR order, so the last
    // channel gives red.
    if (marker.area() > 0)
        cv::rectangle(image, marker, cv::Scalar(0, 0, 255), cv::FILLED);
    return image;
}

inline cv::Mat greyImage(int width, int height, int value)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(value, value, value));
}

inline Json studioAnnotation(const std::string &imageName, int width, int height, Json shapes)
{
    return Json { { "version", "1.11.001" }, { "flags", Json::object() }, { "shapes", shapes },
        { "imagePath", imageName }, { "imageData", nullptr }, { "imageHeight", height },
        { "imageWidth", width } };
}

inline Json shape(const std::string &type, Json points, const std::string &label = "part")
{
    return Json { { "label", label }, { "points", points }, { "group_id", nullptr },
        { "shape_type", type }, { "flags", Json::object() } };
}

inline void writeText(const QString &path, const std::string &text)
{
    // Binary mode keeps the bytes exactly as given, which byte comparisons rely on; an existing
    // file is replaced.
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readText(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Throws on malformed text, and also for a file that cannot be read, since that yields an empty
// string.
inline Json readJson(const QString &path)
{
    return Json::parse(readText(path));
}

// Writes the image and, unless annotation is discarded, its annotation beside it.
inline std::string writeSample(
    const QString &imagePath, const cv::Mat &image, const Json &annotation)
{
    cv::imwrite(imagePath.toStdString(), image);
    if (!annotation.is_discarded()) {
        QString json = imagePath;
        // Cuts at the last dot: "img.png" gives "img.json", while a path without a dot just gets
        // ".json" added.
        const int dot = json.lastIndexOf('.');
        json = (dot < 0 ? json : json.left(dot)) + ".json";
        writeText(json, annotation.dump(2));
    }
    return imagePath.toStdString();
}

inline QStringList filesIn(const QString &folder)
{
    // Subfolders are listed too, and sorting makes the result independent of the order the file
    // system returns.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The shipped library, opened the way the studio opens it.
struct Library
{
    void *handle = nullptr;
    // The pointer types come from the prototypes in the header, so a changed signature shows up
    // when the tests are compiled.
    decltype(&imageAugFromFoder) augFromFolder = nullptr;
    decltype(&imageAugmentation) augmentation = nullptr;
    decltype(&applyTranslation) translation = nullptr;
    decltype(&applyRotation) rotation = nullptr;
    decltype(&applyPerspectiveTransform) perspective = nullptr;
    decltype(&applyBrightness) brightness = nullptr;
    decltype(&applyContrastRatio) contrast = nullptr;
    decltype(&applyNoise) noise = nullptr;

    static QString path() { return QStringLiteral(VX_APP_DIR "/libaugment.so"); }

    bool open()
    {
        // RTLD_NOW makes unresolved functions fail here and not in the middle of a test;
        // RTLD_LOCAL keeps the library's names out of later global lookups.
        handle = ::dlopen(path().toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        augFromFolder
            = reinterpret_cast<decltype(augFromFolder)>(::dlsym(handle, "imageAugFromFoder"));
        augmentation
            = reinterpret_cast<decltype(augmentation)>(::dlsym(handle, "imageAugmentation"));
        translation = reinterpret_cast<decltype(translation)>(::dlsym(handle, "applyTranslation"));
        rotation = reinterpret_cast<decltype(rotation)>(::dlsym(handle, "applyRotation"));
        perspective
            = reinterpret_cast<decltype(perspective)>(::dlsym(handle, "applyPerspectiveTransform"));
        brightness = reinterpret_cast<decltype(brightness)>(::dlsym(handle, "applyBrightness"));
        contrast = reinterpret_cast<decltype(contrast)>(::dlsym(handle, "applyContrastRatio"));
        noise = reinterpret_cast<decltype(noise)>(::dlsym(handle, "applyNoise"));
        // One missing name is enough to fail, so after true each pointer can be called.
        return augFromFolder && augmentation && translation && rotation && perspective && brightness
            && contrast && noise;
    }
};

} // namespace augtest
