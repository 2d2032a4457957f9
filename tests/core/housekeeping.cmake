# Image index, disk-space monitor and image saver.
find_package(Qt5 5.15 REQUIRED COMPONENTS Sql)
vx_add_test(NAME tst_sqlitedb SOURCES tst_sqlitedb.cpp coretest.h LIBS studio_core Qt5::Sql GROUP tst_core)
vx_add_test(NAME tst_diskmonitor SOURCES tst_diskmonitor.cpp coretest.h LIBS studio_core Qt5::Sql GROUP tst_core)
vx_add_test(NAME tst_imagesaver SOURCES tst_imagesaver.cpp coretest.h LIBS studio_core GROUP tst_core)
vx_add_test(NAME tst_ftpsettingdialog SOURCES tst_ftpsettingdialog.cpp coretest.h
    LIBS studio_core_ftpui studio_mainwindow GROUP tst_core_ui)
# Its main window lists network devices, so it takes a discovery answer port.
set_tests_properties(tst_ftpsettingdialog PROPERTIES RESOURCE_LOCK vx_udp_discovery)
