# Shared build helpers: precompiled Qt headers, tests, benchmarks, fuzz targets, data.

# Less for the loader to read at every start: only the GNU hash table (the loader never reads
# the old one when both are there) and hash chains the linker optimises. (Packed relative
# relocations are left out: mold 1.10 writes them without the version need glibc checks for,
# and such a program does not start.) A linker without one of these keeps its default.
include(CheckLinkerFlag)
foreach(flag "-Wl,-O1" "-Wl,--hash-style=gnu")
    string(MAKE_C_IDENTIFIER "VX_LD${flag}" var)
    check_linker_flag(CXX "${flag}" ${var})
    if(${var})
        add_link_options("${flag}")
    endif()
endforeach()

# Precompiled Qt headers are off by default. GCC's header of QtCore alone is 130 MB, with
# Widgets, Network and QtTest over 220 MB; every translation unit that uses one maps and
# touches most of it, about 5 s of CPU (half of it system time, in page faults) before it
# compiles a line. That is as much as or more than parsing the few Qt headers a file
# includes itself (vxdevicecommand.cpp: 10.1 s without, 12.9 s with; vxcommoncontrols.cpp:
# 10.3 s and 10.2 s), and every header costs another 20-35 s to build.
# clang's headers are a fraction of that size and load lazily: with clang-14 a test batch
# compiles in about half the time with one (tst_device: 7.8 s against 4.2 s), so clang builds
# use them by default.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT VX_FUZZ)
    set(vx_pch_default ON)
else()
    set(vx_pch_default OFF)
endif()
option(VX_PCH "Precompiled Qt headers for the modules and tests" ${vx_pch_default})

# A header costs about as much as parsing Qt once: a target with fewer C++ sources than this
# keeps the plain headers.
set(VX_PCH_MIN_SOURCES 3)
function(_vx_pch_worth target out)
    get_target_property(sources ${target} SOURCES)
    set(count 0)
    foreach(source ${sources})
        if(source MATCHES "\\.(cpp|cc|cxx)$")
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(count LESS VX_PCH_MIN_SOURCES)
        set(${out} OFF PARENT_SCOPE)
    else()
        set(${out} ON PARENT_SCOPE)
    endif()
endfunction()

# The Qt headers that nearly every translation unit pulls in (with VX_PCH).
function(vx_qt_pch target)
    if(NOT VX_PCH)
        return()
    endif()
    get_target_property(done ${target} VX_PCH_SET)
    if(done)
        return()
    endif()
    set_target_properties(${target} PROPERTIES VX_PCH_SET ON)
    _vx_pch_worth(${target} worth)
    if(NOT worth)
        return()
    endif()
    set(headers <QtCore/QtCore>)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs MATCHES "Qt5::Widgets")
        list(APPEND headers <QtWidgets/QtWidgets>)
    elseif(libs MATCHES "Qt5::Gui")
        list(APPEND headers <QtGui/QtGui>)
    endif()
    if(libs MATCHES "Qt5::Network")
        list(APPEND headers <QtNetwork/QtNetwork>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Unity builds for libraries that grow large; each one opts in.
function(vx_unity target)
    if(VX_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
endfunction()

# Tests and their Python peers run Debian's python3, which sees the python3-* packages
# install-deps adds; a version manager's shim earlier on PATH may not, and is slow to start.
set(VX_TEST_PATH "/usr/bin:$ENV{PATH}")
# find_package(Python3) would take the first python3 on PATH, a version manager's shim among
# them (seconds to start under load, without Debian's modules).
if(EXISTS /usr/bin/python3 AND NOT DEFINED Python3_EXECUTABLE)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The python3 of the tests and their peers")
endif()

# Which of the Qt modules whose macros QtTest's headers test (QT_WIDGETS_LIB, QT_GUI_LIB,
# QT_NETWORK_LIB) a target reaches through its link libraries, as a short key.
function(_vx_qt_flavour target out)
    set(seen)
    set(queue ${target})
    set(key "")
    while(queue)
        list(POP_FRONT queue t)
        # Qt's imported targets may be unknown in this folder: the name is enough.
        foreach(module Core Widgets Gui Network)
            if(t STREQUAL "Qt5::${module}")
                string(APPEND key ${module})
            endif()
        endforeach()
        if(t IN_LIST seen OR NOT TARGET ${t})
            continue()
        endif()
        list(APPEND seen ${t})
        get_target_property(alias ${t} ALIASED_TARGET)
        if(alias)
            set(t ${alias})
        endif()
        get_target_property(type ${t} TYPE)
        set(deps)
        if(NOT type STREQUAL "INTERFACE_LIBRARY" AND t STREQUAL target)
            get_target_property(deps ${t} LINK_LIBRARIES)
        endif()
        get_target_property(ideps ${t} INTERFACE_LINK_LIBRARIES)
        foreach(d ${deps} ${ideps})
            if(d MATCHES "^\\$<LINK_ONLY:(.*)>$")
                set(d ${CMAKE_MATCH_1})
            endif()
            if(NOT d MATCHES "[$<>]" AND (TARGET ${d} OR d MATCHES "^Qt5::"))
                list(APPEND queue ${d})
            endif()
        endforeach()
    endwhile()
    if(NOT key)
        # No Qt at all (a plain C++ fuzz replay): nothing to share.
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    foreach(module Widgets Gui Network)
        if(key MATCHES ${module})
            string(APPEND flavour ${module})
        endif()
    endforeach()
    set(${out} "qt${flavour}" PARENT_SCOPE)
endfunction()

# One precompiled header (Qt, and QtTest for tests) per folder, kind and Qt flavour, shared by
# the tests there, so each test compiles only its own code; a target alone in its group keeps the
# plain headers, as its own header would cost more than it saves. GCC takes a header only where
# every macro it was built with is defined alike (it falls back to the plain headers otherwise,
# with a warning); clang refuses a mismatched header, so its builds skip this.
# kind: TEST (vx_add_test's macros and QtTest) or PLAIN (Qt alone).
# A header of a test target's own: Qt's modules of its flavour and QtTest.
function(_vx_own_test_pch target flavour)
    set(headers <QtCore/QtCore>)
    foreach(module Widgets Gui Network)
        if(flavour MATCHES ${module})
            list(APPEND headers <Qt${module}/Qt${module}>)
        endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers} <QtTest/QtTest>)
endfunction()

function(_vx_test_pch target kind)
    if(NOT VX_PCH)
        return()
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # clang cannot share one header between targets whose macros differ, but its headers
        # are small and load lazily: a test group (many files) gets one of its own.
        get_target_property(group ${target} VX_TEST_GROUP)
        _vx_pch_worth(${target} worth)
        if(group AND worth)
            _vx_qt_flavour(${target} flavour)
            _vx_own_test_pch(${target} ${flavour})
        endif()
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    # A reused header covers C++ only; a target with C files keeps the plain headers.
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        if(source MATCHES "\\.c$")
            return()
        endif()
    endforeach()
    _vx_qt_flavour(${target} flavour)
    if(NOT flavour AND kind STREQUAL "PLAIN")
        return()
    endif()
    if(NOT flavour)
        set(flavour qt)
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(TOLOWER ${kind} lower)
    string(MAKE_C_IDENTIFIER "vx_pch_${rel}_${lower}_${flavour}" holder)
    get_directory_property(groups VX_PCH_GROUPS)
    if(NOT holder IN_LIST groups)
        set_property(DIRECTORY APPEND PROPERTY VX_PCH_GROUPS ${holder})
        set_property(DIRECTORY PROPERTY VX_PCH_${holder}_KIND ${kind})
        set_property(DIRECTORY PROPERTY VX_PCH_${holder}_FLAVOUR ${flavour})
    endif()
    set_property(DIRECTORY APPEND PROPERTY VX_PCH_${holder}_TARGETS ${target})
    get_directory_property(queued VX_PCH_QUEUED)
    if(NOT queued)
        # Queued behind every target's own call, so each group is complete when it runs.
        set_property(DIRECTORY PROPERTY VX_PCH_QUEUED ON)
        cmake_language(DEFER CALL _vx_test_pch_groups)
    endif()
endfunction()

function(_vx_test_pch_groups)
    get_directory_property(groups VX_PCH_GROUPS)
    foreach(holder ${groups})
        get_directory_property(targets VX_PCH_${holder}_TARGETS)
        list(LENGTH targets count)
        get_directory_property(kind VX_PCH_${holder}_KIND)
        get_directory_property(flavour VX_PCH_${holder}_FLAVOUR)
        if(count LESS 2)
            # A test group alone in its folder compiles enough files to pay for its own.
            get_target_property(group ${targets} VX_TEST_GROUP)
            if(group)
                _vx_own_test_pch(${targets} ${flavour})
            endif()
            continue()
        endif()
        set(stub ${CMAKE_BINARY_DIR}/vx_pch/main.cpp)
        if(NOT EXISTS ${stub})
            file(WRITE ${stub} "int main() { return 0; }\n")
        endif()
        add_executable(${holder} ${stub})
        set_target_properties(${holder} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/vx_pch AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        set(libs Qt5::Core)
        set(headers <QtCore/QtCore>)
        foreach(module Widgets Gui Network)
            if(flavour MATCHES ${module})
                find_package(Qt5 REQUIRED COMPONENTS ${module})
                list(APPEND libs Qt5::${module})
                list(APPEND headers <Qt${module}/Qt${module}>)
            endif()
        endforeach()
        if(kind STREQUAL "TEST")
            find_package(Qt5 REQUIRED COMPONENTS Test)
            list(APPEND libs Qt5::Test)
            list(APPEND headers <QtTest/QtTest>)
            target_compile_definitions(${holder} PRIVATE
                VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                VX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                VX_APP_DIR="${VX_OUTPUT_DIR}")
        endif()
        target_link_libraries(${holder} PRIVATE ${libs})
        target_precompile_headers(${holder} PRIVATE ${headers})
        foreach(target ${targets})
            target_precompile_headers(${target} REUSE_FROM ${holder})
        endforeach()
    endforeach()
endfunction()

# vx_add_test_group(NAME tst_module [LIBS ...] [NO_PCH] [UNITY])
# One executable for many test classes: each vx_add_test(... GROUP tst_module) adds its sources,
# libraries and definitions to it and keeps its own CTest entry, which runs
# `tst_module <test name>` (tests/common/vxtestmain.cpp). The executable's moc, precompiled
# header and link are paid once per group, not once per test.
# UNITY compiles the test files a few at a time in one translation unit, so the Qt and QtTest
# headers are parsed once per batch; a file that cannot share one (its helpers clash with
# another file's) is marked with vx_test_alone(file).
function(vx_add_test_group)
    cmake_parse_arguments(G "NO_PCH;UNITY" "NAME" "LIBS" ${ARGN})
    _vx_test_executable(${G_NAME} "${G_NO_PCH}" ${CMAKE_SOURCE_DIR}/tests/common/vxtestmain.cpp
        ${CMAKE_SOURCE_DIR}/tests/common/vxtestregistry.h)
    set_target_properties(${G_NAME} PROPERTIES VX_TEST_GROUP ON)
    # The main needs none of Qt and compiles alone in a moment; in a batch it would only share
    # the first file's headers.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/common/vxtestmain.cpp
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    if(G_UNITY AND VX_UNITY)
        set_target_properties(${G_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    target_include_directories(${G_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
    target_link_libraries(${G_NAME} PRIVATE ${G_LIBS})
endfunction()

# Keeps test files out of their group's unity batches.
function(vx_test_alone)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Test code itself is compiled without optimisation: it calls the optimised libraries and
# mostly waits on them, and -O0 halves the compile of a test batch (8.4 s against 4.5 s for
# eight files of the main window's tests). The libraries under test keep the build's level.
option(VX_TEST_O0 "Compile test executables' own sources with -O0" ON)

# A test executable with QtTest, the test macros and (unless no_pch) its folder's header.
function(_vx_test_executable name no_pch)
    find_package(Qt5 REQUIRED COMPONENTS Test)
    add_executable(${name} ${ARGN})
    if(VX_TEST_O0)
        target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
    endif()
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    target_link_libraries(${name} PRIVATE Qt5::Test)
    target_compile_definitions(${name} PRIVATE
        VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        VX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        VX_APP_DIR="${VX_OUTPUT_DIR}")
    if(NOT no_pch)
        # Decided at the end of the folder, when the test's own link libraries are known.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _vx_test_pch ${name} TEST)")
    endif()
endfunction()

# vx_add_test(NAME tst_x SOURCES ... [LIBS ...] [TIMEOUT s] [LABEL l] [ENV k=v ...] [NO_PCH]
#             [GROUP tst_module])
# The label defaults to the folder below tests/ so `ctest -L <module>` runs one module.
# NO_PCH keeps a test off its folder's shared precompiled header. With GROUP the test's
# sources go into that vx_add_test_group executable (its main a VX_TEST_*MAIN registration)
# and the CTest entry tst_x runs that executable with the test's name.
function(vx_add_test)
    cmake_parse_arguments(T "NO_PCH" "NAME;TIMEOUT;LABEL;GROUP" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 60)
    endif()
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${VX_TEST_TIMEOUT_SCALE}")
    if(NOT T_LABEL)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
        string(REGEX REPLACE "/.*" "" T_LABEL "${rel}")
    endif()
    if(T_GROUP)
        target_sources(${T_GROUP} PRIVATE ${T_SOURCES})
        if(T_LIBS)
            target_link_libraries(${T_GROUP} PRIVATE ${T_LIBS})
        endif()
        add_test(NAME ${T_NAME} COMMAND ${T_GROUP} ${T_NAME} ${T_ARGS})
    else()
        _vx_test_executable(${T_NAME} "${T_NO_PCH}" ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
        add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABEL}"
        ENVIRONMENT "PATH=${VX_TEST_PATH};QT_QPA_PLATFORM=offscreen;VX_BROADCAST_ADDRESS=127.0.0.1;QT_LOGGING_RULES=*.debug=false;${T_ENV}")
    # A test that looks at a screen (tests/common/vxscreenaudit.h) is also labelled "screens",
    # so `ctest -L screens` runs the screen audit over every screen.
    foreach(src ${T_SOURCES})
        get_filename_component(src ${src} ABSOLUTE)
        if(src MATCHES "\\.cpp$" AND EXISTS ${src})
            file(STRINGS ${src} audits REGEX "shootScreen\\(|auditScreen\\(|saveShot\\(")
            if(audits)
                set_property(TEST ${T_NAME} APPEND PROPERTY LABELS screens)
                break()
            endif()
        endif()
    endforeach()
endfunction()

# vx_add_benchmark(NAME bench_x SOURCES ... [LIBS ...])
# Built by default, never run by ctest; bench/run.py runs them all (goal counters: bench/CMakeLists.txt).
# Benchmarks stay out of the default build (CI builds only the ones the runner's own test
# starts, listed in VX_BENCH_IN_ALL); the target `benchmarks` builds them all, and
# bench/run.py builds it before it runs them.
function(vx_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    if(B_NAME IN_LIST VX_BENCH_IN_ALL)
        add_executable(${B_NAME} ${B_SOURCES})
    else()
        add_executable(${B_NAME} EXCLUDE_FROM_ALL ${B_SOURCES})
    endif()
    if(NOT TARGET benchmarks)
        add_custom_target(benchmarks)
    endif()
    add_dependencies(benchmarks ${B_NAME})
    set_target_properties(${B_NAME} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
    target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark ${B_LIBS})
    target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/bench/common)
endfunction()

# A fuzz build instruments every library too, so the fuzzers see coverage (and sanitizer
# reports) inside the code they drive, not only in their own source file. Shared libraries
# are otherwise linked with every symbol resolved; in a sanitizer build the runtime lives in
# the executable and the libraries' calls into it resolve at load time.
# Each test's time limit is multiplied by this: code under the sanitizers runs about three
# times slower, and a test that only overruns because of that is not a failure.
if(VX_FUZZ)
    set(vx_timeout_scale 3)
else()
    set(vx_timeout_scale 1)
endif()
set(VX_TEST_TIMEOUT_SCALE ${vx_timeout_scale} CACHE STRING "Factor on every test's time limit")

if(VX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    set(VX_NO_UNDEFINED "")
else()
    set(VX_NO_UNDEFINED -Wl,--no-undefined)
endif()

# vx_add_fuzz(NAME fuzz_x SOURCES ... [LIBS ...] CORPUS dir [LABEL l])
# The sources define LLVMFuzzerTestOneInput. Every build replays the seed corpus as an
# ordinary test; VX_FUZZ adds the libFuzzer binary itself. The replays of one folder share
# one program (fuzz_<folder>_replays <name> <corpus>): each target's first source is compiled
# with its entry point renamed and registered under the target's name, into an object
# library fuzz_x_replay that the folder may give definitions and include folders as before.
# A further source that two targets of a folder compile in goes into the first one only.
function(vx_add_fuzz)
    cmake_parse_arguments(F "" "NAME;CORPUS;LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT F_LABEL)
        set(F_LABEL fuzz)
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests/fuzz ${CMAKE_CURRENT_SOURCE_DIR})
    if(rel)
        string(MAKE_C_IDENTIFIER "fuzz_${rel}_replays" group)
    else()
        set(group fuzz_replays)
    endif()
    if(NOT TARGET ${group})
        add_executable(${group} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
        set_target_properties(${group} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin AUTOMOC OFF)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _vx_test_pch ${group} PLAIN)")
    endif()
    list(GET F_SOURCES 0 main)
    get_filename_component(main ${main} ABSOLUTE)
    set(entry ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_replay_entry.cpp)
    file(CONFIGURE OUTPUT ${entry} CONTENT "// ${F_NAME}'s entry point under a name of its own, for the folder's replay program.
#include <cstddef>
#include <cstdint>
#define LLVMFuzzerTestOneInput vxFuzzEntry_${F_NAME}
#define VX_FUZZ_REPLAY_ENTRY
#include \"${main}\"
#undef LLVMFuzzerTestOneInput
bool vxFuzzRegister(const char *name, int (*entry)(const uint8_t *, size_t));
static const bool vxFuzzRegistered_${F_NAME} = vxFuzzRegister(\"${F_NAME}\", &vxFuzzEntry_${F_NAME});
")
    set(extra ${F_SOURCES})
    list(REMOVE_AT extra 0)
    set(own)
    get_target_property(taken ${group} VX_FUZZ_SOURCES)
    foreach(source ${extra})
        get_filename_component(path ${source} ABSOLUTE)
        if(NOT path IN_LIST taken)
            list(APPEND own ${path})
            set_property(TARGET ${group} APPEND PROPERTY VX_FUZZ_SOURCES ${path})
        endif()
    endforeach()
    add_library(${F_NAME}_replay OBJECT ${entry} ${own})
    target_link_libraries(${F_NAME}_replay PUBLIC ${F_LIBS})
    target_link_libraries(${group} PRIVATE ${F_NAME}_replay)
    if(VX_TESTS)
        add_test(NAME ${F_NAME}_corpus COMMAND ${group} ${F_NAME} ${F_CORPUS})
        set_tests_properties(${F_NAME}_corpus PROPERTIES TIMEOUT 120 LABELS "${F_LABEL};fuzz"
            ENVIRONMENT "PATH=${VX_TEST_PATH};QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false")
    endif()
    if(VX_FUZZ)
        add_executable(${F_NAME} ${F_SOURCES})
        set_target_properties(${F_NAME} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
        target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    endif()
endfunction()

# Keep the application folder's data in step with data/ on every build.
function(vx_copy_data src dst)
    add_custom_target(vx_data ALL
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${src} ${dst}
        COMMENT "Copying sample data into the application folder")
endfunction()

# Add every sub-folder of the current folder that has a CMakeLists.txt.
function(vx_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# vx_test_exports(target): a library's <LIB>_TEST_EXPORT declarations (reached only by the
# tests and benchmarks) are exported while those are built, and hidden in a build without them.
# Only the library's own compile needs the definition: its users always see the export macro.
function(vx_test_exports target)
    if(VX_TESTS OR VX_BENCH)
        target_compile_definitions(${target} PRIVATE VX_WITH_TESTS)
    endif()
endfunction()

# vx_internal_headers(target): the headers of the folder that no other module includes live in
# its internal/ (with the folder's own sub-folders below it). The target finds them through
# private include folders, so a module above that includes one does not build; the tests and
# benchmarks find them through _vx_test_internal_headers.
function(vx_internal_headers target)
    set(top ${CMAKE_CURRENT_SOURCE_DIR}/internal)
    # Without CONFIGURE_DEPENDS a header moved in or out would need a configure by hand.
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${top}/*.h ${top}/*.hpp)
    set(dirs)
    if(headers)
        set(dirs ${top})
        foreach(header ${headers})
            get_filename_component(dir ${header} DIRECTORY)
            list(APPEND dirs ${dir})
        endforeach()
        list(REMOVE_DUPLICATES dirs)
        target_include_directories(${target} PRIVATE ${dirs})
    endif()
    set_target_properties(${target} PROPERTIES VX_INTERNAL_DIRS "${dirs}")
    set_property(GLOBAL APPEND PROPERTY VX_INTERNAL_TARGETS ${target})
endfunction()

# The build system targets of a folder and every folder below it.
function(_vx_targets_below dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        _vx_targets_below(${sub} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every target under tests/ and bench/ (tests, their helper libraries, benchmarks, fuzz targets
# and their replays) sees the internal headers of each studio library it links, directly or
# through other libraries, and of each studio folder among its include folders (a fuzz target
# compiles a module's sources alone). Run once every folder is in.
function(_vx_test_internal_headers)
    get_property(owners GLOBAL PROPERTY VX_INTERNAL_TARGETS)
    set(targets)
    get_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
    foreach(top ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
        if(top IN_LIST subdirs)
            _vx_targets_below(${top} found)
            list(APPEND targets ${found})
        endif()
    endforeach()
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        set(dirs)
        set(seen)
        get_target_property(queue ${target} LINK_LIBRARIES)
        while(queue)
            list(POP_FRONT queue t)
            if(t MATCHES "^\\$<LINK_ONLY:(.*)>$")
                set(t ${CMAKE_MATCH_1})
            endif()
            if(t IN_LIST seen OR NOT TARGET ${t})
                continue()
            endif()
            list(APPEND seen ${t})
            get_target_property(alias ${t} ALIASED_TARGET)
            if(alias)
                set(t ${alias})
            endif()
            if(t IN_LIST owners)
                get_target_property(own ${t} VX_INTERNAL_DIRS)
                list(APPEND dirs ${own})
            endif()
            get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
            if(deps)
                list(APPEND queue ${deps})
            endif()
        endwhile()
        get_target_property(includes ${target} INCLUDE_DIRECTORIES)
        if(includes)
            foreach(owner ${owners})
                get_target_property(folder ${owner} SOURCE_DIR)
                if(folder IN_LIST includes)
                    get_target_property(own ${owner} VX_INTERNAL_DIRS)
                    list(APPEND dirs ${own})
                endif()
            endforeach()
        endif()
        if(dirs)
            list(REMOVE_DUPLICATES dirs)
            target_include_directories(${target} PRIVATE ${dirs})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vx_test_internal_headers)

# vx_add_studio_library(studio_x SOURCES ... [UNITY])
# A studio module is one shared library in the application folder, found beside the program
# through RPATH $ORIGIN. Symbols are hidden unless a declaration carries STUDIO_X_EXPORT from
# studio_x_global.h: that is the module's door (STUDIO_X_TEST_EXPORT is a door for the tests
# alone, see vx_test_exports). STUDIO_X_LIBRARY is defined while the library itself compiles. Every test and program that links a module shares one copy instead of
# linking its objects again. The Qt precompiled header is added once the folder has named the
# module's libraries. The module's floor is in VX_STUDIO_FLOORS (studio/CMakeLists.txt).
function(vx_add_studio_library name)
    cmake_parse_arguments(L "UNITY" "" "SOURCES" ${ARGN})
    vx_studio_module(${name})
    add_library(${name} SHARED ${L_SOURCES})
    string(TOUPPER ${name} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_LIBRARY)
    vx_test_exports(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    vx_internal_headers(${name})
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${VX_OUTPUT_DIR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        INSTALL_RPATH "$ORIGIN")
    # Its own functions bind inside it, and it names only the libraries it calls: fewer
    # libraries to load and fewer symbol look-ups each time a program starts.
    target_link_options(${name} PRIVATE ${VX_NO_UNDEFINED} -Wl,-Bsymbolic-functions -Wl,--as-needed)
    if(L_UNITY)
        vx_unity(${name})
    endif()
    install(TARGETS ${name} LIBRARY DESTINATION bin)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL vx_module_pch ${name})")
endfunction()

# A module of a few files would spend more on its own precompiled header than it saves, so
# with GCC every module reuses one Qt Widgets header built without any macro of ours (GCC takes
# it only where every macro it was built with is defined alike; every module links Widgets).
# Clang rejects a header built with other macros: its builds give each module its own.
function(vx_module_pch name)
    if(NOT VX_PCH)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        vx_qt_pch(${name})
        return()
    endif()
    if(NOT TARGET vx_pch_studio)
        set(stub ${CMAKE_BINARY_DIR}/vx_pch/empty.cpp)
        if(NOT EXISTS ${stub})
            file(WRITE ${stub} "// Only the precompiled header of the studio's modules.\n")
        endif()
        find_package(Qt5 REQUIRED COMPONENTS Widgets)
        add_library(vx_pch_studio STATIC ${stub})
        set_target_properties(vx_pch_studio PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        target_link_libraries(vx_pch_studio PRIVATE Qt5::Widgets)
        target_precompile_headers(vx_pch_studio PRIVATE
            <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
    endif()
    target_precompile_headers(${name} REUSE_FROM vx_pch_studio)
endfunction()

# The studio's floors (VX_STUDIO_FLOORS, studio/CMakeLists.txt) and what each module is made
# of, written once every folder is in, for the layer check (tests/toolchain/studio_layers.py).
# One line per fact: "floor <n> <module>", "module <name> <folder>", "source <name> <file>",
# "link <name> <library>", "private <name> <symbol>", and "more includes <file>", the file the
# generate step writes with each module's include folders as the build evaluates them
# ("include <name> <folder>").
function(vx_studio_module name)
    set_property(GLOBAL APPEND PROPERTY VX_STUDIO_MODULES ${name})
endfunction()

# vx_studio_private(studio_x Symbol...): names of the module's own that must not be exported.
function(vx_studio_private name)
    set_property(TARGET ${name} APPEND PROPERTY VX_STUDIO_PRIVATE ${ARGN})
endfunction()

function(vx_studio_manifest floors out)
    set(text "")
    set(n 0)
    foreach(floor ${floors})
        string(REPLACE "," ";" members "${floor}")
        foreach(m ${members})
            string(APPEND text "floor ${n} ${m}\n")
        endforeach()
        math(EXPR n "${n} + 1")
    endforeach()
    get_property(modules GLOBAL PROPERTY VX_STUDIO_MODULES)
    foreach(m ${modules})
        get_target_property(dir ${m} SOURCE_DIR)
        string(APPEND text "module ${m} ${dir}\n")
        get_target_property(sources ${m} SOURCES)
        foreach(s ${sources})
            if(s MATCHES "^\\$<")
                continue()
            endif()
            if(NOT IS_ABSOLUTE "${s}")
                set(s "${dir}/${s}")
            endif()
            string(APPEND text "source ${m} ${s}\n")
        endforeach()
        foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(libs ${m} ${prop})
            foreach(d ${libs})
                if(d)
                    string(APPEND text "link ${m} ${d}\n")
                endif()
            endforeach()
        endforeach()
        get_target_property(private ${m} VX_STUDIO_PRIVATE)
        foreach(sym ${private})
            if(sym)
                string(APPEND text "private ${m} ${sym}\n")
            endif()
        endforeach()
    endforeach()
    set(includes "")
    foreach(m ${modules})
        string(APPEND includes "$<$<BOOL:$<TARGET_PROPERTY:${m},INCLUDE_DIRECTORIES>>:include ${m} $<JOIN:$<TARGET_PROPERTY:${m},INCLUDE_DIRECTORIES>,\ninclude ${m} >\n>")
    endforeach()
    file(GENERATE OUTPUT ${out}.includes CONTENT "${includes}")
    string(APPEND text "more includes ${out}.includes\n")
    file(WRITE ${out} "${text}")
endfunction()
