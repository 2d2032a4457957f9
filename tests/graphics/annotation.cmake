# Annotation view tests; the LabelMe checker and the arc values are Python beside them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
vx_add_test(NAME tst_annotationshapes SOURCES tst_annotationshapes.cpp ../common/annotationfixtures.h
    LIBS studio_graphics GROUP tst_graphics)
vx_add_test(NAME tst_annotationkit SOURCES tst_annotationkit.cpp annotationstorefixture.h
    LIBS studio_graphics GROUP tst_graphics)
vx_add_test(NAME tst_annotationview SOURCES tst_annotationview.cpp
    LIBS studio_graphics vx_annotationviewer_window vxtest_screens GROUP tst_graphics)
vx_add_test(NAME tst_annotationocr SOURCES tst_annotationocr.cpp
    LIBS studio_graphics vx_annotationviewer_window vxtest_screens GROUP tst_graphics)
vx_add_test(NAME tst_annotatione2e SOURCES tst_annotatione2e.cpp
    LIBS studio_graphics vx_annotationviewer_window GROUP tst_graphics)
