// The main() of a test executable that holds several test classes (see vxtestregistry.h and
// vxtestrun.h).
//
//     tst_module <test name> [QtTest arguments...]
//
// runs the class registered as <test name> with argv[0] renamed to <dir>/<test name>, so the
// application name and QtTest's own output are those of a test built alone. An executable
// holding a single class runs it without the name.

#include "vxtestrun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, vxtest::RunFunction> &registry()
{
    static std::map<std::string, vxtest::RunFunction> tests;
    return tests;
}

std::string baseName(const char *path)
{
    std::string name(path);
    const std::string::size_type slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::string::size_type dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool vxtest::registerTest(const char *sourceFile, RunFunction run)
{
    const std::string name = baseName(sourceFile);
    if (!registry().emplace(name, run).second) {
        std::fprintf(stderr, "two test files register %s\n", name.c_str());
        std::abort();
    }
    return true;
}

int main(int argc, char *argv[])
{
    // QtTest answers a crash by running gdb on the process from its signal handler; with the
    // test's own threads holding locks at that moment, that run can hang until the time limit
    // (and hold the test's peers and ports that long). A crash still ends the test at once.
    setenv("QTEST_DISABLE_STACK_DUMP", "1", 0);
    // The studio keeps a record of its toasts, which the tests read, only when asked.
    setenv("VX_RECORD_TOASTS", "1", 0);
    std::map<std::string, vxtest::RunFunction> &tests = registry();
    if (argc >= 2 && tests.count(argv[1])) {
        const std::string name = argv[1];
        std::string self = argv[0];
        const std::string::size_type slash = self.find_last_of('/');
        self = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + name;
        std::vector<char *> args;
        args.push_back(&self[0]);
        for (int i = 2; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        return tests[name](argc - 1, args.data());
    }
    if (tests.size() == 1)
        return tests.begin()->second(argc, argv);
    std::fprintf(stderr, "usage: %s <test> [QtTest arguments]\ntests:\n", argv[0]);
    for (const auto &test : tests)
        std::fprintf(stderr, "  %s\n", test.first.c_str());
    return 2;
}
