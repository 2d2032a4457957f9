# The training start and main dialogs and their entry.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/dialogs/vxtrainingindexdlg.h ${CMAKE_CURRENT_LIST_DIR}/vxtrainingindexdlg.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/dialogs/vxtrainingmaindlg.h ${CMAKE_CURRENT_LIST_DIR}/vxtrainingmaindlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vxtrainingentry.h ${CMAKE_CURRENT_LIST_DIR}/vxtrainingentry.cpp
)
# The entry reads the device's product name from its connector.
target_link_libraries(studio_training PRIVATE studio_device)
