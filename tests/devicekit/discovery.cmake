# Discovery of the kit: protocol, engine, serial/USB passes, network requests, the facade.
vx_add_test(NAME tst_udpprotocol SOURCES tst_udpprotocol.cpp LIBS VXDeviceKit)
vx_add_test(NAME tst_kitinterface SOURCES tst_kitinterface.cpp kitfixture.h LIBS VXDeviceKit)
vx_add_test(NAME tst_kitinstance SOURCES tst_kitinstance.cpp LIBS VXDeviceKit)
vx_add_test(NAME tst_discoveryengine SOURCES tst_discoveryengine.cpp discoveryfixture.h
    LIBS VXDeviceKit Qt5::Network TIMEOUT 60)
set_tests_properties(tst_discoveryengine PROPERTIES RESOURCE_LOCK vx_udp_discovery)
vx_add_test(NAME tst_netrequests SOURCES tst_netrequests.cpp discoveryfixture.h identityfixture.h
    kitfixture.h fakereaderfixture.h LIBS VXDeviceKit Qt5::Network)
set_tests_properties(tst_netrequests PROPERTIES RESOURCE_LOCK vx_udp_discovery)
