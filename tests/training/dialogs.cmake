# The training start and main dialogs and their entry.
vx_add_test(NAME tst_trainingdialogs SOURCES tst_trainingdialogs.cpp dialogstest.h trainingtest.h
    LIBS studio_training vxtest_screens LABEL training GROUP tst_training ENV VX_RECORD_TOASTS=1)
# Kept out of the shared batch: its file-local helpers clash with a neighbour's names.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/tst_annotationpage.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
