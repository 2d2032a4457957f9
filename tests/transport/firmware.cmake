# Firmware tests: packages from tests/peers/mkpackage.py, the boot-loader simulator on ptys
# and loopback TCP, validation scripts, the reset monitor, the discovery unit.
find_package(Qt5 REQUIRED COMPONENTS Network)
vx_add_test(NAME tst_pkgformats SOURCES tst_pkgformats.cpp LIBS VXDataStreamStatic GROUP tst_transport)
vx_add_test(NAME tst_bootloader SOURCES tst_bootloader.cpp ../common/firmwaretest.h LIBS VXDataStreamStatic util
            TIMEOUT 300 GROUP tst_transport)
vx_add_test(NAME tst_updatedriver SOURCES tst_updatedriver.cpp ../common/firmwaretest.h LIBS VXDataStreamStatic util
            TIMEOUT 300 GROUP tst_transport)
vx_add_test(NAME tst_fwscripts SOURCES tst_fwscripts.cpp ../common/firmwaretest.h LIBS VXDataStreamStatic util GROUP tst_transport)
vx_add_test(NAME tst_resetmonitor SOURCES tst_resetmonitor.cpp LIBS VXDataStreamStatic util GROUP tst_transport)
vx_add_test(NAME tst_fwidentify SOURCES tst_fwidentify.cpp ../common/firmwaretest.h LIBS VXDataStreamStatic util TIMEOUT 120 GROUP tst_transport)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME peers_bootloader_sim
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/peers/test_bootloader_sim.py)
set_tests_properties(peers_bootloader_sim PROPERTIES TIMEOUT 60 LABELS "transport;tools")
