# Form descriptions and form controls of the training dialogs, and the parameter dialog.
vx_add_test(NAME tst_trainingforms SOURCES tst_trainingforms.cpp trainingtest.h
    LIBS studio_training vxtest_screens LABEL training GROUP tst_training)
vx_add_test(NAME tst_paramdialog SOURCES tst_paramdialog.cpp trainingtest.h
    LIBS studio_training vxtest_screens LABEL training GROUP tst_training ENV VX_RECORD_TOASTS=1)
# The same test over a page of ten controls (the shipped six and four more).
add_test(NAME tst_paramdialog_tenfields COMMAND tst_training tst_paramdialog)
get_test_property(tst_paramdialog ENVIRONMENT paramdialog_env)
set_tests_properties(tst_paramdialog_tenfields PROPERTIES LABELS training TIMEOUT 60
    ENVIRONMENT "${paramdialog_env};VX_PARAM_TEN_FIELDS=1")
