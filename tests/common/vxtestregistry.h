#pragma once

// Many test classes in one executable: each test file registers its class under its own file
// name (tst_x.cpp registers "tst_x") in place of defining main(), and vxtestmain.cpp runs
// the one named by the first argument. The application object each class gets is the one
// QtTest's own main macros would give it, built from the same macros of its file.

#include "vxtestrun.h"

#include <QtTest/QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vxtest {

// The one studio warning that fails the running test: a page built without the device its
// controls work on (a dialog or window that was not given its context when it was made).
inline bool failsTest(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    return type == QtWarningMsg && context.category && qstrcmp(context.category, "vx.propertypages") == 0 &&
           message.startsWith(QLatin1String("page built without a device context:"));
}

inline QtMessageHandler &guardedHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void guardMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QtMessageHandler next = guardedHandler())
        next(type, context, message);
    if (!failsTest(type, context, message))
        return;
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(message), context.file ? context.file : "page build", context.line);
        return;
    }
    std::fprintf(stderr, "%s (outside a test function)\n", qPrintable(message));
    std::abort();
}

// QTest::qExec with the guard above QtTest's own message handler, which qInit installs (a
// handler installed before would be replaced). Tests that start the studio's logger put the
// guard back with the handler they keep.
inline int exec(QObject *testObject, int argc, char **argv)
{
    QTest::qInit(testObject, argc, argv);
    guardedHandler() = qInstallMessageHandler(guardMessages);
    const int failures = QTest::qRun();
    QTest::qCleanup();
    return failures;
}

} // namespace vxtest

#if defined(QT_WIDGETS_LIB)
#define VX_TEST_APPLICATION_ QApplication
#elif defined(QT_GUI_LIB)
#define VX_TEST_APPLICATION_ QGuiApplication
#else
#define VX_TEST_APPLICATION_ QCoreApplication
#endif

// The names carry the class, so files of a unity build (several test files in one
// translation unit) do not collide.
#define VX_TEST_REGISTER_(run)                                                                 \
    namespace {                                                                                \
    const bool run##Registered = vxtest::registerTest(__FILE__, run);                          \
    }

// In place of QTEST_MAIN: QApplication, QGuiApplication or QCoreApplication, as the file's
// Qt modules decide (as QTEST_MAIN_IMPL does), run through vxtest::exec.
#define VX_TEST_MAIN(TestObject)                                                               \
    static int vxTestRun##TestObject(int argc, char *argv[])                                   \
    {                                                                                          \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                     \
        VX_TEST_APPLICATION_ app(argc, argv);                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return vxtest::exec(&tc, argc, argv);                                                  \
    }                                                                                          \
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
        return vxtest::exec(&tc, argc, argv);                                                  \
    }                                                                                          \
    VX_TEST_REGISTER_(vxTestRun##TestObject)

// In place of QTEST_APPLESS_MAIN.
#define VX_TEST_APPLESS_MAIN(TestObject)                                                       \
    static int vxTestRun##TestObject(int argc, char *argv[])                                   \
    {                                                                                          \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return vxtest::exec(&tc, argc, argv);                                                  \
    }                                                                                          \
    VX_TEST_REGISTER_(vxTestRun##TestObject)
