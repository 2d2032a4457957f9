# Discovery of the kit: protocol, engine, serial/USB passes, network requests, the facade.
vx_add_test(NAME tst_udpprotocol SOURCES tst_udpprotocol.cpp LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_kitinterface SOURCES tst_kitinterface.cpp kitfixture.h LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_kitinstance SOURCES tst_kitinstance.cpp LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_discoveryengine SOURCES tst_discoveryengine.cpp ../common/discoveryfixture.h
    LIBS VXDeviceKit VXDataStream Qt5::Network TIMEOUT 60 GROUP tst_devicekit)
set_tests_properties(tst_discoveryengine PROPERTIES RESOURCE_LOCK vx_udp_discovery)
vx_add_test(NAME tst_netrequests SOURCES tst_netrequests.cpp ../common/discoveryfixture.h ../common/identityfixture.h
    kitfixture.h ../common/fakereaderfixture.h LIBS VXDeviceKit VXDataStream Qt5::Network GROUP tst_devicekit)
set_tests_properties(tst_netrequests PROPERTIES RESOURCE_LOCK vx_udp_discovery)
vx_add_test(NAME tst_discoverycontrol SOURCES tst_discoverycontrol.cpp ../common/discoveryfixture.h kitfixture.h ../common/ptypair.h
    ../common/fakereaderfixture.h LIBS VXDeviceKit VXDataStream Qt5::Network GROUP tst_devicekit)
set_tests_properties(tst_discoverycontrol PROPERTIES RESOURCE_LOCK vx_udp_discovery)
vx_add_test(NAME tst_serialdiscovery SOURCES tst_serialdiscovery.cpp ../common/identityfixture.h ../common/ptypair.h
    kitfixture.h ../common/fakereaderfixture.h ${CMAKE_SOURCE_DIR}/tests/peers/ttyshadow.c
    LIBS VXDeviceKit VXDataStream ${CMAKE_DL_LIBS})
vx_add_test(NAME tst_kitmilestone SOURCES tst_kitmilestone.cpp ../common/discoveryfixture.h ../common/ptypair.h
    ../common/identityfixture.h kitfixture.h ../common/fakereaderfixture.h LIBS VXDeviceKit VXDataStream Qt5::Network GROUP tst_devicekit)
set_tests_properties(tst_kitmilestone PROPERTIES RESOURCE_LOCK vx_udp_discovery)
vx_add_test(NAME tst_kitpackages SOURCES tst_kitpackages.cpp LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)

# Discovery across two namespaces this test makes (skipped where it may not).
add_executable(discoverynetns_probe discoverynetns_probe.cpp)
set_target_properties(discoverynetns_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
target_link_libraries(discoverynetns_probe PRIVATE VXDeviceKit VXDataStream Qt5::Network)
add_test(NAME tst_discoverynetns COMMAND ${Python3_EXECUTABLE}
    ${CMAKE_CURRENT_SOURCE_DIR}/discoverynetns.py $<TARGET_FILE:discoverynetns_probe>
    ${CMAKE_SOURCE_DIR}/tests/peers/fakedevice_udp.py)
set_tests_properties(tst_discoverynetns PROPERTIES TIMEOUT 60 LABELS devicekit
    SKIP_RETURN_CODE 77 ENVIRONMENT "QT_LOGGING_RULES=*.debug=false")

# No test of the kit sees the machine's own ports or COM table.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests/empty-sysfs)
get_property(vx_devicekit_tests DIRECTORY PROPERTY TESTS)
foreach(t ${vx_devicekit_tests})
    set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT
        "VX_SYSFS_ROOT=${CMAKE_BINARY_DIR}/tests/empty-sysfs"
        "VX_COM_TABLE=${CMAKE_BINARY_DIR}/tests/comports-${t}")
endforeach()
