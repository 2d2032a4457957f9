# Firmware of the kit against bootloader_sim.py and fakereader.py.
vx_add_test(NAME tst_nettransfer SOURCES tst_nettransfer.cpp ../common/firmwaretest.h
            LIBS VXDeviceKit VXDataStream Qt5::Network TIMEOUT 300 GROUP tst_devicekit)
vx_add_test(NAME tst_kitfirmware SOURCES tst_kitfirmware.cpp LIBS VXDeviceKit VXDataStream TIMEOUT 120 GROUP tst_devicekit)
vx_add_test(NAME tst_connectorfirmware SOURCES tst_connectorfirmware.cpp ../common/firmwaretest.h
            LIBS VXDeviceKit VXDataStream Qt5::Network TIMEOUT 120 GROUP tst_devicekit)
find_package(ZLIB REQUIRED)
vx_add_test(NAME tst_decodeimage SOURCES tst_decodeimage.cpp ../common/fakereaderfixture.h
            LIBS VXDeviceKit VXDataStream ZLIB::ZLIB GROUP tst_devicekit)
vx_add_test(NAME tst_kitupdate SOURCES tst_kitupdate.cpp ../common/firmwaretest.h ../common/discoveryfixture.h
            LIBS VXDeviceKit VXDataStream Qt5::Network TIMEOUT 180 GROUP tst_devicekit)
set_tests_properties(tst_kitupdate PROPERTIES RESOURCE_LOCK vx_udp_discovery)
