#pragma once

// Many test classes in one executable: each test file registers its class under its own file
// name (tst_x.cpp registers "tst_x") in place of defining main(), and vxtestmain.cpp runs
// the one named by the first argument. The application object each class gets is the one
// QtTest's own main macros would give it, built from the same macros of its file.

#include "vxtestrun.h"

#include <QtTest/QtTest>

// The names carry the class, so files of a unity build (several test files in one
// translation unit) do not collide.
#define VX_TEST_REGISTER_(run)                                                                 \
    namespace {                                                                                \
    const bool run##Registered = vxtest::registerTest(__FILE__, run);                          \
    }

// In place of QTEST_MAIN: QApplication, QGuiApplication or QCoreApplication, as the file's
// Qt modules decide.
#define VX_TEST_MAIN(TestObject)                                                               \
    static int vxTestRun##TestObject(int argc, char *argv[]) { QTEST_MAIN_IMPL(TestObject) }   \
    VX_TEST_REGISTER_(vxTestRun##TestObject)

// In place of QTEST_GUILESS_MAIN.
#define VX_TEST_GUILESS_MAIN(TestObject)                                                       \
    static int vxTestRun##TestObject(int argc, char *argv[])                                   \
    {                                                                                          \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                     \
        QCoreApplication app(argc, argv);                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }                                                                                          \
    VX_TEST_REGISTER_(vxTestRun##TestObject)

// In place of QTEST_APPLESS_MAIN.
#define VX_TEST_APPLESS_MAIN(TestObject)                                                       \
    static int vxTestRun##TestObject(int argc, char *argv[])                                   \
    {                                                                                          \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }                                                                                          \
    VX_TEST_REGISTER_(vxTestRun##TestObject)
