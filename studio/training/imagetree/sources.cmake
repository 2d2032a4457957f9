# The training image tree.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/imagetree/filefilterproxymodel.h ${CMAKE_CURRENT_LIST_DIR}/filefilterproxymodel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/imagetree/imagetreewidget.h ${CMAKE_CURRENT_LIST_DIR}/imagetreewidget.cpp
)
