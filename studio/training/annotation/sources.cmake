# The annotation page, its ROI label list and label rows.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/annotation/imageroilabelcombobox.h ${CMAKE_CURRENT_LIST_DIR}/imageroilabelcombobox.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/annotation/imageroilabels.h ${CMAKE_CURRENT_LIST_DIR}/imageroilabels.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/annotation/imagelabels.h ${CMAKE_CURRENT_LIST_DIR}/imagelabels.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/annotation/roilabelhistory.h ${CMAKE_CURRENT_LIST_DIR}/roilabelhistory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/annotation/imageoperwidget.h ${CMAKE_CURRENT_LIST_DIR}/imageoperwidget.cpp
)
