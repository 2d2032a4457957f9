# The training start and main dialogs and their entry.
vx_add_test(NAME tst_trainingdialogs SOURCES tst_trainingdialogs.cpp dialogstest.h trainingtest.h
    LIBS studio_training vxtest_screens LABEL training GROUP tst_training ENV VX_RECORD_TOASTS=1)
# The whole way through the main window: a program of its own, as it needs the studio's upper floors.
vx_add_test_group(NAME tst_training_e2e LIBS studio_training studio_barcode studio_controls studio_vision studio_workflow studio_mainwindow
    device_testkit vxtest_screens)
vx_add_test(NAME tst_training_endtoend SOURCES tst_training_endtoend.cpp dialogstest.h trainingtest.h
    annotationtest.h augmentationtest.h LABEL training TIMEOUT 180 GROUP tst_training_e2e ENV VX_RECORD_TOASTS=1)
set_tests_properties(tst_training_endtoend PROPERTIES RESOURCE_LOCK vx_udp_discovery)
