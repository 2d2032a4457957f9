// Replays a libFuzzer corpus (files or folders of files) through one fuzz target's entry
// point, so every build guards against the inputs the fuzzers once found. The targets of a
// folder share this program and register their entry points by name:
//   fuzz_<folder>_replays <target> <file or folder>...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The sanitizer options of the targets that parse JSON, given once for the whole program.
#include "jsonleakoptions.h"

using FuzzEntry = int (*)(const uint8_t *data, size_t size);

static std::map<std::string, FuzzEntry> &entries()
{
    static std::map<std::string, FuzzEntry> table;
    return table;
}

bool vxFuzzRegister(const char *name, FuzzEntry entry)
{
    entries()[name] = entry;
    return true;
}

static FuzzEntry entryPoint = nullptr;

static int runFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    entryPoint(bytes.data(), bytes.size());
    return 0;
}

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    const auto found = argc > 1 ? entries().find(argv[1]) : entries().end();
    if (found == entries().end()) {
        std::fprintf(stderr, "usage: %s <target> <corpus>...; targets:", argv[0]);
        for (const auto &entry : entries())
            std::fprintf(stderr, " %s", entry.first.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    entryPoint = found->second;
    int files = 0;
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path root(argv[i]);
        if (fs::is_directory(root)) {
            for (const auto &entry : fs::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) {
                    failures += runFile(entry.path());
                    ++files;
                }
            }
        } else {
            failures += runFile(root);
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    if (files == 0) {
        std::fprintf(stderr, "empty corpus\n");
        return 1;
    }
    return failures ? 1 : 0;
}
