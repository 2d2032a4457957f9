# Image index, disk-space monitor and image saver.
find_package(Qt5 5.15 REQUIRED COMPONENTS Sql)
vx_add_test(NAME tst_sqlitedb SOURCES tst_sqlitedb.cpp ../common/coretest.h LIBS studio_core Qt5::Sql GROUP tst_core)
vx_add_test(NAME tst_diskmonitor SOURCES tst_diskmonitor.cpp ../common/coretest.h LIBS studio_core Qt5::Sql GROUP tst_core)
vx_add_test(NAME tst_imagesaver SOURCES tst_imagesaver.cpp ../common/coretest.h LIBS studio_core GROUP tst_core)
vx_add_test(NAME tst_ftpsettingdialog SOURCES tst_ftpsettingdialog.cpp ../common/coretest.h
    LIBS studio_core_ftpui studio_mainwindow GROUP tst_core_ui)
# Its main window scans the network on a discovery port the test found free itself.
