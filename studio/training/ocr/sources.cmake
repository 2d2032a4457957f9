# OCR pictures and templates, and the OCR annotation dialogs.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/vxbatchlabeldlg.h ${CMAKE_CURRENT_LIST_DIR}/vxbatchlabeldlg.cpp
)
