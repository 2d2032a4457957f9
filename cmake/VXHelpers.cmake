# Shared build helpers: precompiled Qt headers, tests, benchmarks, fuzz targets, data.

# The Qt headers that nearly every translation unit pulls in; compiling them once per
# target is the biggest single saving on a two-core machine.
function(vx_qt_pch target)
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

# vx_add_test(NAME tst_x SOURCES ... [LIBS ...] [TIMEOUT s] [LABEL l] [ENV k=v ...])
# The label defaults to the folder below tests/ so `ctest -L <module>` runs one module.
function(vx_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT;LABEL" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 60)
    endif()
    if(NOT T_LABEL)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
        string(REGEX REPLACE "/.*" "" T_LABEL "${rel}")
    endif()
    find_package(Qt5 REQUIRED COMPONENTS Test)
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        VX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        VX_APP_DIR="${VX_OUTPUT_DIR}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABEL}"
        ENVIRONMENT "PATH=${VX_TEST_PATH};QT_QPA_PLATFORM=offscreen;VX_BROADCAST_ADDRESS=127.0.0.1;QT_LOGGING_RULES=*.debug=false;${T_ENV}")
endfunction()

# vx_add_benchmark(NAME bench_x SOURCES ... [LIBS ...])
# Built by default, never run by ctest; bench/run.py runs them all (goal counters: bench/CMakeLists.txt).
function(vx_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${B_NAME} ${B_SOURCES})
    set_target_properties(${B_NAME} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
    target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark ${B_LIBS})
    target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/bench/common)
endfunction()

# A fuzz build instruments every library too, so the fuzzers see coverage (and sanitizer
# reports) inside the code they drive, not only in their own source file. Shared libraries
# are otherwise linked with every symbol resolved; in a sanitizer build the runtime lives in
# the executable and the libraries' calls into it resolve at load time.
if(VX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    set(VX_NO_UNDEFINED "")
else()
    set(VX_NO_UNDEFINED -Wl,--no-undefined)
endif()

# vx_add_fuzz(NAME fuzz_x SOURCES ... [LIBS ...] CORPUS dir [LABEL l])
# The sources define LLVMFuzzerTestOneInput. Every build gets a replay driver that runs
# the seed corpus as an ordinary test; VX_FUZZ adds the libFuzzer binary itself.
function(vx_add_fuzz)
    cmake_parse_arguments(F "" "NAME;CORPUS;LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT F_LABEL)
        set(F_LABEL fuzz)
    endif()
    add_executable(${F_NAME}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    set_target_properties(${F_NAME}_replay PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    if(VX_TESTS)
        add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME}_replay ${F_CORPUS})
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
