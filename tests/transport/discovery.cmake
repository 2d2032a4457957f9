# USB and serial enumeration, serial settings detection: fake sysfs trees, socat ptys and
# the line-settings fake of tests/peers.
vx_add_test(NAME tst_usbenum SOURCES tst_usbenum.cpp fakesysfs.h LIBS VXDataStreamStatic util GROUP tst_transport)
vx_add_test(NAME tst_serialenum SOURCES tst_serialenum.cpp fakesysfs.h LIBS VXDataStreamStatic util GROUP tst_transport)
vx_add_test(NAME tst_serialdetect SOURCES tst_serialdetect.cpp
    ${CMAKE_SOURCE_DIR}/tests/peers/ttyshadow.c LIBS VXDataStreamStatic util ${CMAKE_DL_LIBS}
    TIMEOUT 120 ENV VX_PEERS_DIR=${CMAKE_SOURCE_DIR}/tests/peers)

# No test of this folder sees the machine's own ports or COM table.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests/empty-sysfs)
get_property(vx_transport_tests DIRECTORY PROPERTY TESTS)
foreach(t ${vx_transport_tests})
    set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT
        "VX_SYSFS_ROOT=${CMAKE_BINARY_DIR}/tests/empty-sysfs"
        "VX_COM_TABLE=${CMAKE_BINARY_DIR}/tests/comports-${t}")
endforeach()
