# The training image tree.
vx_add_test(NAME tst_imagetree SOURCES tst_imagetree.cpp trainingtest.h LIBS studio_training vxtest_screens
    LABEL training GROUP tst_training)
# Its file-local helpers (tr_, picture, search) would clash with other files' in a batch.
vx_test_alone(tst_imagetree.cpp)
