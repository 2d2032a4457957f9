#include "imagefiles.h"

#include "paths.h"

#include <opencv2/imgcodecs.hpp>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aug {

namespace {

// One image after another, mostly of one size: the file's bytes, the decoded picture, the copy
// and the encoded copy stay in buffers of this thread, so that a call writes into pages it
// already has rather than faulting in some 20 MB of fresh ones for a 1920 x 1080 picture.
struct Buffers
{
    std::vector<uchar> file;
    std::vector<uchar> encoded;
    cv::Mat copy;
};

// Hands the pixels of the picture last freed to the next picture of the same size. A decode
// into a kept matrix cannot be used instead: a file that fails to decode leaves the old
// picture there, where cv::imread gives nothing.
class RecyclingAllocator : public cv::MatAllocator
{
public:
    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data0, size_t *step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data0 && step[i] != cv::Mat::AUTO_STEP)
                    total = step[i];
                else
                    step[i] = total;
            }
            total *= size_t(sizes[i]);
        }
        auto *u = new cv::UMatData(this);
        u->data = u->origdata = data0 ? static_cast<uchar *>(data0) : take(total);
        u->size = total;
        if (data0)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }
    bool allocate(cv::UMatData *u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }
    void deallocate(cv::UMatData *u) const override
    {
        if (!u)
            return;
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
            give(u->origdata, u->size);
        delete u;
    }

private:
    uchar *take(size_t size) const
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_spare && m_spareSize == size) {
                uchar *p = m_spare;
                m_spare = nullptr;
                return p;
            }
        }
        return static_cast<uchar *>(cv::fastMalloc(size));
    }
    void give(uchar *p, size_t size) const
    {
        uchar *old = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            old = m_spare;
            m_spare = p;
            m_spareSize = size;
        }
        if (old)
            cv::fastFree(old);
    }
    mutable std::mutex m_mutex;
    mutable uchar *m_spare = nullptr;
    mutable size_t m_spareSize = 0;
};

RecyclingAllocator &recycling()
{
    // Never destroyed: a matrix may go after the library's statics.
    static auto *allocator = new RecyclingAllocator;
    return *allocator;
}

Buffers &buffers()
{
    thread_local Buffers b;
    return b;
}

} // namespace

cv::Mat &copyBuffer()
{
    return buffers().copy;
}

namespace {

// The formats whose codecs read from and write to memory the same bytes as from and to a file.
bool inMemoryFormat(const std::string &extension)
{
    std::string e = extension;
    for (char &c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == "jpg" || e == "jpeg" || e == "png" || e == "bmp";
}

bool readFile(const std::string &path, std::vector<uchar> &bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

bool writeFile(const std::string &path, const std::vector<uchar> &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

// A JPEG cut short decodes from memory to grey where the file reader keeps the rows it read:
// only a JPEG that ends with its end marker is read from memory.
bool wholeFile(const std::vector<uchar> &bytes)
{
    const size_t n = bytes.size();
    if (n == 0)
        return false;
    if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return n >= 4 && bytes[n - 2] == 0xFF && bytes[n - 1] == 0xD9;
    return true;
}

} // namespace

// The picture cv::imread gives; the common formats are decoded from memory into recycled pixels.
bool readImage(const std::string &path, cv::Mat &image)
{
    try {
        Buffers &b = buffers();
        if (inMemoryFormat(fileExtension(path)) && readFile(path, b.file) && wholeFile(b.file)) {
            cv::Mat decoded;
            decoded.allocator = &recycling();
            image = cv::imdecode(b.file, cv::IMREAD_COLOR, &decoded);
        } else {
            image = cv::imread(path, cv::IMREAD_COLOR);
        }
    } catch (const cv::Exception &) {
        image.release();
    }
    return !image.empty();
}

// The file cv::imwrite writes, byte for byte.
bool writeImage(const std::string &path, const cv::Mat &image)
{
    try {
        const std::string extension = fileExtension(path);
        if (!inMemoryFormat(extension))
            return cv::imwrite(path, image);
        Buffers &b = buffers();
        return cv::imencode("." + extension, image, b.encoded) && writeFile(path, b.encoded);
    } catch (const cv::Exception &) {
        // No encoder for the extension, or the encoder gave up.
        return false;
    }
}

} // namespace aug
