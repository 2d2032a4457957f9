# OCR pictures and templates, and the OCR annotation dialogs.
vx_add_test(NAME tst_ocritems SOURCES tst_ocritems.cpp ocrtest.h trainingtest.h LIBS studio_training
    LABEL training GROUP tst_training)
vx_add_test(NAME tst_ocrdialogs SOURCES tst_ocrdialogs.cpp ocrtest.h trainingtest.h LIBS studio_training
    vxtest_screens LABEL training GROUP tst_training)
