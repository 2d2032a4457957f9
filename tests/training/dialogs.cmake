# The training start and main dialogs and their entry.
vx_add_test(NAME tst_trainingdialogs SOURCES tst_trainingdialogs.cpp dialogstest.h trainingtest.h
    LIBS studio_training vxtest_screens LABEL training GROUP tst_training ENV VX_RECORD_TOASTS=1)
