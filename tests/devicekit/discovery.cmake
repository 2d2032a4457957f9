# Discovery of the kit: protocol, engine, serial/USB passes, network requests, the facade.
vx_add_test(NAME tst_udpprotocol SOURCES tst_udpprotocol.cpp LIBS VXDeviceKit)
