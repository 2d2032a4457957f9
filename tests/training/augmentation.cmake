# The data augmentation dialog and its library loader, on the real libaugment.so of the
# application folder. A decoy of the same name sits on LD_LIBRARY_PATH: it must stay unused.
add_library(tst_augment_decoy SHARED augment_decoy.c)
set_target_properties(tst_augment_decoy PROPERTIES OUTPUT_NAME augment AUTOMOC OFF
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/decoy)
target_compile_definitions(tst_augment_decoy PRIVATE AUGMENT_LIBRARY)
target_include_directories(tst_augment_decoy PRIVATE ${CMAKE_SOURCE_DIR}/augment/include)
vx_add_test(NAME tst_augmentationdialog SOURCES tst_augmentationdialog.cpp trainingtest.h
    augmentationtest.h LIBS studio_training vxtest_screens LABEL training GROUP tst_training
    TIMEOUT 180 ENV LD_LIBRARY_PATH=${CMAKE_CURRENT_BINARY_DIR}/decoy)
add_dependencies(tst_training augment tst_augment_decoy)
vx_add_test(NAME tst_augmentationgrid SOURCES tst_augmentationgrid.cpp trainingtest.h
    LIBS studio_training LABEL training GROUP tst_training)
vx_test_alone(tst_augmentationdialog.cpp tst_augmentationgrid.cpp)
