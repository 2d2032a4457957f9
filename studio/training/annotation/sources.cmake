# The annotation page, its ROI label list and label rows.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/imageroilabelcombobox.h ${CMAKE_CURRENT_LIST_DIR}/imageroilabelcombobox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/imageroilabels.h ${CMAKE_CURRENT_LIST_DIR}/imageroilabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/imagelabels.h ${CMAKE_CURRENT_LIST_DIR}/imagelabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/roilabelhistory.h ${CMAKE_CURRENT_LIST_DIR}/roilabelhistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/imageoperwidget.h ${CMAKE_CURRENT_LIST_DIR}/imageoperwidget.cpp
)
