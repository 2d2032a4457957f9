#pragma once

// The registry a group executable's main() runs its test classes from (vxtestmain.cpp). It
// needs no Qt: the main compiles without QtTest's headers, which the test files parse anyway.

namespace vxtest {

using RunFunction = int (*)(int argc, char **argv);

// Returns true so a file-scope constant can hold the call.
bool registerTest(const char *sourceFile, RunFunction run);

} // namespace vxtest
