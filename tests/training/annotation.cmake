# The annotation page, its ROI label list and label rows.
vx_add_test(NAME tst_annotationpage SOURCES tst_annotationpage.cpp annotationtest.h trainingtest.h
    LIBS studio_training vxtest_screens LABEL training GROUP tst_training)
