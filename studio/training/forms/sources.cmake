# Form descriptions and form controls of the training dialogs, and the parameter dialog.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/controlattr.h ${CMAKE_CURRENT_LIST_DIR}/controlattr.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/controlsattrset.h ${CMAKE_CURRENT_LIST_DIR}/controlsattrset.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/pageitemidset.h ${CMAKE_CURRENT_LIST_DIR}/pageitemidset.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/controlbasewidget.h ${CMAKE_CURRENT_LIST_DIR}/controlbasewidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/lineeditwidget.h ${CMAKE_CURRENT_LIST_DIR}/lineeditwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/comboboxwidget.h ${CMAKE_CURRENT_LIST_DIR}/comboboxwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/dataaugmentationparamwidget.h ${CMAKE_CURRENT_LIST_DIR}/dataaugmentationparamwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/controlbasewidgetfactory.h ${CMAKE_CURRENT_LIST_DIR}/controlbasewidgetfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/internal/forms/vxparamsettingdlg.h ${CMAKE_CURRENT_LIST_DIR}/vxparamsettingdlg.cpp
)
