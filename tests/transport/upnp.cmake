# The library's own UDP discovery unit and the fake network readers it is tested against.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME peers_fakedevice_udp
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/peers/test_fakedevice_udp.py)
set_tests_properties(peers_fakedevice_udp PROPERTIES TIMEOUT 60 LABELS "transport;devicekit")

vx_add_test(NAME tst_upnpunit SOURCES tst_upnpunit.cpp ${CMAKE_SOURCE_DIR}/tests/peers/fakedeviceudp.h
    LIBS VXDataStreamStatic GROUP tst_transport)
set_tests_properties(tst_upnpunit PROPERTIES RESOURCE_LOCK vx_udp_discovery)
