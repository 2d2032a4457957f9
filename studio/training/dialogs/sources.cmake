# The training start and main dialogs and their entry.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/vxtrainingindexdlg.h ${CMAKE_CURRENT_LIST_DIR}/vxtrainingindexdlg.cpp
)
