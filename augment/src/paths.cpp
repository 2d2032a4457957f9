/*
 * Works out file names and folders as plain text; only ensureOutputDir touches the file system.
 * Input paths are filtered by isImagePath, the annotation path and the extension are both cut at
 * the last '.', and each operation's output goes to the folder that subFolderPath names.
 */
#include "paths.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include <sys/stat.h>
#include <sys/types.h>

namespace aug {

bool isImagePath(const std::string &path)
{
    const auto dot = path.rfind('.');
    // Without a '.' the whole path counts, so a file named just png passes.
    std::string suffix = dot == std::string::npos ? path : path.substr(dot + 1);
    for (char &c : suffix) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    static const char *const known[]
        = { "jpg", "jpeg", "png", "bmp", "gif", "tiff", "webp", "ico" };
    for (const char *k : known) {
        if (suffix == k)
            return true;
    }
    return false;
}

std::string fileExtension(const std::string &path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::string();
    return path.substr(dot + 1);
}

std::string annotationPathFor(const std::string &imagePath)
{
    const auto dot = imagePath.rfind('.');
    return (dot == std::string::npos ? imagePath : imagePath.substr(0, dot)) + ".json";
}

char outputSeparator(const std::string &outputRoot)
{
    return outputRoot.find('\\') != std::string::npos ? '\\' : '/';
}

std::string subFolderPath(const std::string &outputRoot, const char *name)
{
    return outputRoot + outputSeparator(outputRoot) + name;
}

bool ensureOutputDir(const std::string &path)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a directory is accepted.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::cout << "Directory already exists: " << path << std::endl;
        return true;
    }
    std::cout << "Directory does not exist, creating: " << path << std::endl;
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    // Saved first, since writing to a stream may change errno. EEXIST here can mean that a plain
    // file already has the name.
    const int error = errno;
    if (error == EEXIST)
        std::cerr << "Directory already exists: " << path << std::endl;
    else
        std::cerr << "Error creating directory: " << std::strerror(error) << std::endl;
    std::cerr << "Failed to create directory: " << path << std::endl;
    return false;
}

} // namespace aug
