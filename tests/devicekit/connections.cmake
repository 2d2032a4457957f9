# Tests of the kit's connections: adaptors, connector threads and the connection tables.
find_package(Qt5 5.15 REQUIRED COMPONENTS Network Xml)
vx_add_test(NAME tst_offlineadaptor SOURCES tst_offlineadaptor.cpp LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME peers_fakereader
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/peers/test_fakereader.py)
set_tests_properties(peers_fakereader PROPERTIES TIMEOUT 60 LABELS devicekit)
add_test(NAME peers_fakereader_rfid
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/peers/test_fakereader_rfid.py)
set_tests_properties(peers_fakereader_rfid PROPERTIES TIMEOUT 60 LABELS "devicekit;rfid")
add_test(NAME peers_fakecamera
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/peers/test_fakecamera.py)
set_tests_properties(peers_fakecamera PROPERTIES TIMEOUT 60 LABELS "devicekit;vision")
vx_add_test(NAME tst_networkadaptor SOURCES tst_networkadaptor.cpp ../common/fakereaderfixture.h
    LIBS VXDeviceKit VXDataStream Qt5::Network GROUP tst_devicekit)
vx_add_test(NAME tst_connector SOURCES tst_connector.cpp kitfixture.h ../common/fakereaderfixture.h
    LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_upstream SOURCES tst_upstream.cpp LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_kittables SOURCES tst_kittables.cpp kitfixture.h ../common/fakereaderfixture.h
    LIBS VXDeviceKit VXDataStream Qt5::Network GROUP tst_devicekit)
vx_add_test(NAME tst_sendpaths SOURCES tst_sendpaths.cpp kitfixture.h ../common/fakereaderfixture.h
    LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_logconnection SOURCES tst_logconnection.cpp kitfixture.h
    ../common/fakereaderfixture.h LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_serialadaptor SOURCES tst_serialadaptor.cpp ../common/fakereaderfixture.h
    LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_replyassembly SOURCES tst_replyassembly.cpp scriptedadaptor.h frames.h
    LIBS VXDeviceKit VXDataStream GROUP tst_devicekit)
vx_add_test(NAME tst_connectorlimits SOURCES tst_connectorlimits.cpp kitfixture.h
    ../common/fakereaderfixture.h LIBS VXDeviceKit VXDataStream Qt5::Network GROUP tst_devicekit)
