#include "comtable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../src/logging.h"

namespace vxos {

namespace {

std::string private_tmp_dir()
{
    const std::string dir = "/tmp/vxds-" + std::to_string(unsigned(::geteuid()));
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // someone else's folder, or one others can write, is not ours to trust
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 0077))
        return {};
    return dir;
}

// The table file, locked for the life of the object.
class Locked
{
public:
    Locked()
    {
        const std::string path = com_table_path();
        if (path.empty())
            return;
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd < 0)
            VXLOG(2, "com table %s: %s", path.c_str(), std::strerror(errno));
    }
    ~Locked()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

    std::map<unsigned, std::string> read() const
    {
        std::string text;
        char buf[4096];
        ::lseek(m_fd, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;)
            text.append(buf, size_t(n));
        std::map<unsigned, std::string> table;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            const size_t space = line.find(' ');
            if (space == std::string::npos || space == 0 || space + 1 >= line.size())
                continue;
            char *stop = nullptr;
            const unsigned long n = std::strtoul(line.c_str(), &stop, 10);
            if (stop != line.c_str() + space || n < k_first_table_number || n > 65535)
                continue;
            table.emplace(unsigned(n), line.substr(space + 1));
        }
        return table;
    }

    void append(unsigned number, const std::string &key) const
    {
        const std::string line = std::to_string(number) + " " + key + "\n";
        ::lseek(m_fd, 0, SEEK_END);
        if (::write(m_fd, line.data(), line.size()) != ssize_t(line.size()))
            VXLOG(2, "com table: write failed");
    }

private:
    int m_fd = -1;
};

} // namespace

std::string com_table_path()
{
    const char *env = std::getenv("VX_COM_TABLE");
    if (env && *env)
        return env;
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (xdg && *xdg && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
        return std::string(xdg) + "/vxds-comports";
    const std::string dir = private_tmp_dir();
    return dir.empty() ? std::string() : dir + "/vxds-comports";
}

unsigned com_table_number(const std::string &key)
{
    if (key.empty() || key.find('\n') != std::string::npos)
        return 0;
    Locked file;
    if (!file.ok())
        return 0;
    const std::map<unsigned, std::string> table = file.read();
    unsigned next = k_first_table_number;
    for (const auto &row : table) {
        if (row.second == key)
            return row.first;
    }
    while (table.count(next))
        ++next;
    if (next > 65535)
        return 0;
    file.append(next, key);
    return next;
}

std::string com_table_key(unsigned number)
{
    if (number < k_first_table_number || number > 65535)
        return {};
    Locked file;
    if (!file.ok())
        return {};
    const auto table = file.read();
    const auto it = table.find(number);
    return it == table.end() ? std::string() : it->second;
}

} // namespace vxos
