# The annotation shape store, the training mark registry and the annotation import.
foreach(t roistore annotationimport)
    vx_add_test(NAME tst_${t} SOURCES tst_${t}.cpp trainingtest.h roistoretest.h
        LIBS studio_training vxtest_screens LABEL training GROUP tst_training)
endforeach()
