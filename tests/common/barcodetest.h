#pragma once

// Shared start of the barcode editing tests: the main window's private folders, software.ini
// and settings (as its own tests start them), registered for the barcode test executable.

#include "mainwindowtest.h"

#define VX_BARCODE_TEST_MAIN(TestObject)                                                           \
    static int vxTestRun##TestObject(int argc, char *argv[])                                       \
    {                                                                                              \
        coretest::prepareEnvironment();                                                            \
        QApplication app(argc, argv);                                                              \
        app.setApplicationName(QStringLiteral("Quorbix"));                                         \
        mwtest::startStudioCore();                                                                 \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return vxtest::exec(&tc, argc, argv);                                                      \
    }                                                                                              \
    VX_TEST_REGISTER_(vxTestRun##TestObject)
