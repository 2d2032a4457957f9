#pragma once

// Syntax check of a script text. The script is compiled as the body of a function and never
// run, so a text that would loop or touch the global object returns at once and changes
// nothing. Custom function names are remembered for the editor; they do not change the
// verdict, since calling an undeclared name is no syntax error.
//
// GUI thread only: the check keeps one engine for the process.

extern "C" {
int Vx_JSUnRegistrationAll();
int Vx_JSRegistrationFunction(const char *name);
// 1 when the first length bytes (UTF-8) compile; 0 otherwise. The third argument is unused.
int Vx_JSOK(const char *script, int length, int reserved);
}

namespace vxjs {
// The names registered so far, for tests.
int registeredCount();
bool isRegistered(const char *name);
} // namespace vxjs
