# The annotation view: a repaint with 500 shapes, an undo step, a picture switch.
find_package(Qt5 5.15 REQUIRED COMPONENTS Widgets)
vx_add_benchmark(NAME bench_annotation SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_annotation.cpp LIBS studio_graphics)
