# Form descriptions and form controls of the training dialogs, and the parameter dialog.
target_sources(studio_training PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/controlattr.h ${CMAKE_CURRENT_LIST_DIR}/controlattr.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controlsattrset.h ${CMAKE_CURRENT_LIST_DIR}/controlsattrset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pageitemidset.h ${CMAKE_CURRENT_LIST_DIR}/pageitemidset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controlbasewidget.h ${CMAKE_CURRENT_LIST_DIR}/controlbasewidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lineeditwidget.h ${CMAKE_CURRENT_LIST_DIR}/lineeditwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/comboboxwidget.h ${CMAKE_CURRENT_LIST_DIR}/comboboxwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dataaugmentationparamwidget.h ${CMAKE_CURRENT_LIST_DIR}/dataaugmentationparamwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controlbasewidgetfactory.h ${CMAKE_CURRENT_LIST_DIR}/controlbasewidgetfactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vxparamsettingdlg.h ${CMAKE_CURRENT_LIST_DIR}/vxparamsettingdlg.cpp
)
