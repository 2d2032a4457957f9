# Discovery of the kit: protocol, engine, serial/USB passes, network requests, the facade.
vx_add_test(NAME tst_udpprotocol SOURCES tst_udpprotocol.cpp LIBS VXDeviceKit)
vx_add_test(NAME tst_kitinterface SOURCES tst_kitinterface.cpp kitfixture.h LIBS VXDeviceKit)
vx_add_test(NAME tst_kitinstance SOURCES tst_kitinstance.cpp LIBS VXDeviceKit)
